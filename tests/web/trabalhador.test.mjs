// The worker that keeps the page for play offline (web/forca-sw.js), with no browser: its script
// runs in a context of its own, with a cache storage and a host of the test's making.
// node --test trabalhador.test.mjs

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";
import { runInNewContext } from "node:vm";

const CODIGO = readFileSync(new URL("../../web/forca-sw.js", import.meta.url), "utf8");
const ESCOPO = "https://escola.test/jogos/";
const PAGINA = `${ESCOPO}forca.html`;
const INTEIRA = '<!doctype html><meta name="forca" content="jogo-da-forca"><p>o jogo</p>\n<!-- forca: fim -->\n';

// A cache storage as the browser's: caches of requests' addresses, each a copy of a Response.
function criarCaches(inicial = {}) {
    const guardas = new Map(Object.entries(inicial).map(([nome, itens]) => [nome, new Map(Object.entries(itens))]));
    const abrir = (nome) => {
        if (!guardas.has(nome)) {
            guardas.set(nome, new Map());
        }
        const itens = guardas.get(nome);
        return {
            match: async (url) => itens.get(String(url))?.clone(),
            put: async (url, resposta) => { itens.set(String(url), resposta); },
            delete: async (url) => itens.delete(String(url)),
            keys: async () => [...itens.keys()],
        };
    };
    return {
        guardas,
        open: async (nome) => abrir(nome),
        keys: async () => [...guardas.keys()],
        has: async (nome) => guardas.has(nome),
        delete: async (nome) => guardas.delete(nome),
        match: async (url) => {
            for (const itens of guardas.values()) {
                if (itens.has(String(url))) {
                    return itens.get(String(url)).clone();
                }
            }
            return undefined;
        },
    };
}

// The worker for the page at PAGINA, with `host(url, opcoes)` answering its requests. Gives its
// events to fire, what it asked the host, and the timeouts it set on its requests.
function criarTrabalhador({ host, caches = criarCaches() }) {
    const ouvintes = {};
    const pedidos = [];
    const prazos = [];
    const contexto = {
        self: {
            registration: { scope: ESCOPO },
            addEventListener: (tipo, ouvinte) => { ouvintes[tipo] = ouvinte; },
            skipWaiting: async () => {},
            clients: { claim: async () => {} },
        },
        location: { href: `${ESCOPO}forca-sw.js?pagina=${encodeURIComponent(PAGINA)}` },
        caches,
        fetch: async (url, opcoes) => {
            pedidos.push({ url: String(url), opcoes });
            return host(String(url), opcoes);
        },
        AbortSignal: { timeout: (ms) => { prazos.push(ms); return AbortSignal.timeout(ms); } },
        crypto, Response, Headers, URL, TextDecoder, Uint8Array, setTimeout, Promise,
    };
    runInNewContext(CODIGO, contexto);
    // An event's waitUntil and respondWith, awaited.
    const disparar = async (tipo, dados = {}) => {
        const promessas = [];
        let resposta;
        ouvintes[tipo]({ ...dados, waitUntil: (p) => promessas.push(p), respondWith: (p) => { resposta = p; } });
        const respondida = await resposta;
        await Promise.all(promessas);
        return respondida;
    };
    return { disparar, pedidos, prazos, caches };
}

const navegar = (url = PAGINA) => ({ request: { method: "GET", url } });
// The host's answers as a browser hands them to a worker: of the same origin ("basic"), or with
// redirect: "manual" a redirect the worker cannot see into.
const comoDoHost = (resposta, tipo = "basic", status = resposta.status) =>
    Object.defineProperties(resposta, { type: { value: tipo }, status: { value: status } });
const pagina = (corpo = INTEIRA, cabecalhos = {}) =>
    comoDoHost(new Response(corpo, { status: 200, headers: { "Content-Type": "text/html", ...cabecalhos } }));

describe("the worker", () => {
    test("asks the host for the page itself, never the browser's cache, follows no redirect, and gives up after 60 s", async () => {
        const trabalhador = criarTrabalhador({ host: async () => pagina() });
        await trabalhador.disparar("install");
        const [{ url, opcoes }] = trabalhador.pedidos;
        assert.equal(url, PAGINA);
        assert.equal(opcoes.cache, "no-store");
        assert.equal(opcoes.redirect, "manual");
        assert.ok(opcoes.signal, "a request that can be given up");
        assert.deepEqual(trabalhador.prazos, [60_000]);
    });

    test("keeps only this game's whole page: a redirect, an error, a parking page or half the page pass through unkept", async () => {
        const casos = [
            ["a redirect", () => comoDoHost(new Response(null), "opaqueredirect", 0), (r) => r.type === "opaqueredirect"],
            ["a 503", () => comoDoHost(new Response("fora do ar", { status: 503 })), (r) => r.status === 503],
            ["a parking page sent as a 200", () => pagina("<p>este dominio esta a venda</p>"), (r) => r.status === 200],
            ["half the page", () => pagina(INTEIRA.slice(0, 40)), (r) => r.status === 200],
        ];
        for (const [nome, resposta, confere] of casos) {
            const trabalhador = criarTrabalhador({ host: async () => resposta() });
            const dada = await trabalhador.disparar("fetch", navegar());
            assert.ok(confere(dada), `${nome}: passed on as it came`);
            assert.equal(await trabalhador.caches.match(PAGINA), undefined, `${nome}: never kept`);
        }
    });

    test("answers from its copy when the host cannot, and replaces it with the host's whole page", async () => {
        let fora = true;
        const novo = INTEIRA.replace("o jogo", "o jogo novo");
        const trabalhador = criarTrabalhador({ host: async () => (fora ? Promise.reject(new TypeError("offline")) : pagina(novo)) });
        const caches = trabalhador.caches;
        await (await caches.open(`forca ${PAGINA}`)).put(PAGINA, pagina());
        assert.equal(await (await trabalhador.disparar("fetch", navegar())).text(), INTEIRA);
        fora = false;
        await trabalhador.disparar("fetch", navegar());
        assert.equal(await (await caches.match(PAGINA)).text(), novo);
    });

    test("answers nothing but its page: another address of the site goes to the network untouched", async () => {
        const trabalhador = criarTrabalhador({ host: async () => pagina() });
        for (const url of [`${ESCOPO}outra.html`, `${ESCOPO}forca.html.bak`, "https://outro.test/forca.html"]) {
            let respondeu = false;
            trabalhador.disparar("fetch", { request: { method: "GET", url }, respondWith: () => { respondeu = true; } });
            assert.equal(respondeu, false, url);
        }
        assert.deepEqual(trabalhador.pedidos, []);
    });

    test("on an update deletes what an older build kept of its page, and no other page's or app's cache", async () => {
        const caches = criarCaches({
            [`forca ${PAGINA}`]: { [PAGINA]: pagina() },
            [`forca ${ESCOPO}outra.html`]: { [`${ESCOPO}outra.html`]: pagina() },
            "forca https://outro.test/forca.html": {},
            "outra-app": { [`${ESCOPO}app.html`]: pagina() },
            forca: { [PAGINA]: pagina(), [`${ESCOPO}app.html`]: pagina() },
            "forca não é um endereço": {},
        });
        const trabalhador = criarTrabalhador({ host: async () => pagina(), caches });
        await trabalhador.disparar("activate");
        assert.deepEqual([...caches.guardas.keys()].sort(), [`forca ${ESCOPO}outra.html`, `forca ${PAGINA}`,
            "forca", "forca https://outro.test/forca.html", "forca não é um endereço", "outra-app"].sort());
        assert.deepEqual([...caches.guardas.get("forca").keys()], [`${ESCOPO}app.html`], "only its own page goes from the old cache");
    });
});
