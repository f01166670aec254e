// The worker that keeps the page for play offline (web/forca-sw.js), with no browser: its script
// runs in a context of its own, with a cache storage and a host of the test's making.
// node --test trabalhador.test.mjs

import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { describe, test } from "node:test";
import { runInNewContext } from "node:vm";

const SITE = "https://escola.test/jogos/";
const PAGINA = `${SITE}forca.html`;  // the worker's scope too: the page's path
const INTEIRA = '<!doctype html><meta name="forca" content="jogo-da-forca"><p>o jogo</p>\n<!-- forca: fim -->\n';
// The worker as the build makes it for the page INTEIRA.
const CODIGO = readFileSync(new URL("../../web/forca-sw.js", import.meta.url), "utf8")
    .replace("@RESUMO@", createHash("sha256").update(INTEIRA).digest("hex"));
const GUARDA = `forca ${PAGINA}`;

// A cache storage as the browser's: caches of requests' addresses, each a copy of a Response;
// `cheio`, one with no room left, which refuses every put.
function criarCaches(inicial = {}, { cheio = false } = {}) {
    const guardas = new Map(Object.entries(inicial).map(([nome, itens]) => [nome, new Map(Object.entries(itens))]));
    const abrir = (nome) => {
        if (!guardas.has(nome)) {
            guardas.set(nome, new Map());
        }
        const itens = guardas.get(nome);
        return {
            match: async (url) => itens.get(String(url))?.clone(),
            put: async (url, resposta) => {
                if (cheio) {
                    throw new DOMException("no room left", "QuotaExceededError");
                }
                itens.set(String(url), resposta);
            },
            delete: async (url) => itens.delete(String(url)),
            keys: async () => [...itens.keys()].map((url) => ({ url })),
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

// The worker for the page at `pagina` (PAGINA, or one of its addresses), with `host(url, opcoes)`
// answering its requests. Gives its events to fire, what it asked the host, and the timeouts it
// set on its requests. The 4 s that a visit waits for the host before the kept copy answers pass
// at once; with `aTempo`, never, as for a host that answers within them.
function criarTrabalhador({ host, caches = criarCaches(), pagina = PAGINA, aTempo = false }) {
    const ouvintes = {};
    const pedidos = [];
    const prazos = [];
    const saltos = [];  // each skipWaiting(): the worker would take over
    const contexto = {
        self: {
            registration: { scope: PAGINA },
            addEventListener: (tipo, ouvinte) => { ouvintes[tipo] = ouvinte; },
            skipWaiting: async () => { saltos.push(true); },
            clients: { claim: async () => {} },
        },
        location: { href: `${SITE}forca-sw.js?pagina=${encodeURIComponent(pagina)}` },
        caches,
        fetch: async (pedido, opcoes) => {
            const url = typeof pedido === "string" ? pedido : pedido.url;
            pedidos.push({ url, opcoes });
            return host(url, opcoes);
        },
        AbortSignal: { timeout: (ms) => { prazos.push(ms); return AbortSignal.timeout(ms); } },
        setTimeout: (funcao) => (aTempo ? null : setImmediate(funcao)),
        crypto, Response, Headers, URL, TextDecoder, Uint8Array, Array, Set, Promise,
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
    return { disparar, pedidos, prazos, caches, saltos };
}

const navegar = (url = PAGINA) => ({ request: { method: "GET", url } });
// The host's answers as a browser hands them to a worker: of the same origin ("basic"), or with
// redirect: "manual" a redirect the worker cannot see into.
const comoDoHost = (resposta, tipo = "basic", status = resposta.status) =>
    Object.defineProperties(resposta, { type: { value: tipo }, status: { value: status } });
const pagina = (corpo = INTEIRA, cabecalhos = {}) =>
    comoDoHost(new Response(corpo, { status: 200, headers: { "Content-Type": "text/html", ...cabecalhos } }));
const fora = async () => { throw new TypeError("offline"); };
// A host that answers nothing while the worker's 4 s pass, then drops the connection.
const tardar = () => new Promise((_, falhar) => setTimeout(() => falhar(new TypeError("offline")), 20));
const texto = async (resposta) => resposta && resposta.type !== "error" ? resposta.text() : resposta?.type;
// What a visit was answered with: its body, its type and its headers, as a table compares them.
const comoVeio = async (resposta) => ({ corpo: await texto(resposta.clone()), status: resposta.status,
                                        cabecalhos: Object.fromEntries(resposta.headers) });
const SERVIDA = { corpo: INTEIRA, status: 200, cabecalhos: { "content-type": "text/html; charset=utf-8" } };

describe("the worker", () => {
    // Asks the host for the page, revalidating what the browser holds, follows no redirect, and
    // gives up after 60 s.
    test("asks the host for the page, and gives up after 60 s", async () => {
        const trabalhador = criarTrabalhador({ host: async () => pagina() });
        await trabalhador.disparar("install");
        const [{ url, opcoes }] = trabalhador.pedidos;
        assert.equal(url, PAGINA);
        assert.equal(opcoes.cache, "no-cache");
        assert.equal(opcoes.redirect, "manual");
        assert.ok(opcoes.signal, "a request that can be given up");
        assert.deepEqual(trabalhador.prazos, [60_000]);
        assert.deepEqual(await comoVeio(await trabalhador.caches.match(PAGINA)), SERVIDA, "kept with its own headers");
    });

    // Keeps only the page it was built with, as text/html: anything else passes through as it came,
    // unkept.
    test("keeps only the page it was built with", async () => {
        const casos = [
            ["a redirect", () => comoDoHost(new Response(null), "opaqueredirect", 0), (r) => r.type === "opaqueredirect"],
            ["a 503", () => comoDoHost(new Response("fora do ar", { status: 503 })), (r) => r.status === 503],
            ["a parking page sent as a 200", () => pagina("<p>este dominio esta a venda</p>"), (r) => r.status === 200],
            ["half the page", () => pagina(INTEIRA.slice(0, 40)), (r) => r.status === 200],
            ["another build's page", () => pagina(INTEIRA.replace("o jogo", "o jogo novo")), (r) => r.status === 200],
            ["the page as text/plain", () => pagina(INTEIRA, { "Content-Type": "text/plain" }),
                (r) => r.headers.get("Content-Type") === "text/plain"],
        ];
        for (const [nome, resposta, confere] of casos) {
            const trabalhador = criarTrabalhador({ host: async () => resposta() });
            const dada = await trabalhador.disparar("fetch", navegar());
            assert.ok(confere(dada), `${nome}: passed on as it came`);
            assert.equal(await trabalhador.caches.match(PAGINA), undefined, `${nome}: never kept`);
        }
    });

    // Once it holds the page, plays it when the host cannot, is slow or answers anything else.
    test("plays its page when the host cannot", async () => {
        const casos = [
            ["the network gone", fora],
            ["a host that takes 4 s", () => tardar()],
            ["a 503", async () => comoDoHost(new Response("fora do ar", { status: 503 }))],
            ["the page as text/plain, which is not kept", async () => pagina(INTEIRA, { "Content-Type": "text/plain" })],
            ["another build's page that no worker names", async () => pagina(INTEIRA.replace("o jogo", "o novo"))],
        ];
        for (const [nome, host] of casos) {
            const caches = criarCaches({ [GUARDA]: { [PAGINA]: pagina() } });
            const trabalhador = criarTrabalhador({ host, caches });
            assert.deepEqual(await comoVeio(await trabalhador.disparar("fetch", navegar())), SERVIDA, nome);
            assert.equal(await texto(await caches.match(PAGINA)), INTEIRA, `${nome}: the copy stays`);
        }
    });

    // A new build on the host: its page, with a worker that names it. Until that worker takes
    // over, this one serves the host's page at the next visit, and keeps its own copy.
    const NOVA = INTEIRA.replace("o jogo", "o jogo novo");
    const scriptQueNomeia = (corpo) => comoDoHost(new Response(
        CODIGO.replace(/^const RESUMO = "[0-9a-f]{64}";/m, `const RESUMO = "${createHash("sha256").update(corpo).digest("hex")}";`),
        { status: 200, headers: { "Content-Type": "text/javascript" } }));
    const hostNovo = (nomeada) => async (url) => (url.includes("forca-sw.js") ? scriptQueNomeia(nomeada) : pagina(NOVA));
    test("a new build on the host, named by its worker, at the next visit", async () => {
        const caches = criarCaches({ [GUARDA]: { [PAGINA]: pagina() } });
        const trabalhador = criarTrabalhador({ host: hostNovo(NOVA), caches, aTempo: true });
        assert.equal(await texto(await trabalhador.disparar("fetch", navegar())), NOVA);
        assert.equal(await texto(await caches.match(PAGINA)), INTEIRA, "its own copy stays, for the new worker to replace");
        // A host's page that its worker does not name is no new build: the copy answers.
        const outra = criarTrabalhador({ host: hostNovo("<p>outra</p>"), caches, aTempo: true });
        assert.deepEqual(await comoVeio(await outra.disparar("fetch", navegar())), SERVIDA);
    });

    // An install that cannot keep its page fails, and the worker does not take over.
    test("no install without its page kept", async () => {
        const casos = [
            ["a host half deployed, its page another build's", async () => pagina(NOVA), criarCaches()],
            ["a 503", async () => comoDoHost(new Response("fora do ar", { status: 503 })), criarCaches()],
            ["the network gone", fora, criarCaches()],
            ["storage full", async () => pagina(), criarCaches({}, { cheio: true })],
        ];
        for (const [nome, host, caches] of casos) {
            const trabalhador = criarTrabalhador({ host, caches });
            await assert.rejects(trabalhador.disparar("install"), undefined, nome);
            assert.deepEqual(trabalhador.saltos, [], `${nome}: it took over`);
        }
        const bom = criarTrabalhador({ host: async () => pagina() });
        await bom.disparar("install");
        assert.deepEqual(bom.saltos, [true]);
    });

    // Another page of the origin writes into the worker's cache; then the host fails, as below.
    const forjadas = [
        ["a page of its own that says it is the game",
            () => pagina('<meta name="forca" content="jogo-da-forca"><script>roubar()</script>\n<!-- forca: fim -->\n',
                         { "Last-Modified": "Fri, 01 Jan 2100 00:00:00 GMT", ETag: "*" }), false],
        ["the real page with headers that send the player away", () => pagina(INTEIRA,
            { Refresh: "0; url=https://outro.test/", "Content-Type": "text/plain", "Content-Security-Policy": "sandbox" }), true],
    ];
    const falhas = [
        ["answers 503", async () => comoDoHost(new Response("fora do ar", { status: 503 })), (r) => r.status === 503],
        ["drops the connection", fora, (r) => r.type === "error"],
        ["hangs, then drops it", () => tardar(), (r) => r.type === "error"],
        ["answers 304", async () => comoDoHost(new Response(null, { status: 304 })), (r) => r.status === 304],
    ];
    for (const [forjada, resposta, real] of forjadas) {
        for (const [falha, host, doHost] of falhas) {
            // The page, with its own headers, where it is the real one; else the host's answer.
            test(`${forjada} in its cache, a host that ${falha}`,
                 async () => {
                const caches = criarCaches({ [GUARDA]: { [PAGINA]: resposta() } });
                const dada = await criarTrabalhador({ host, caches }).disparar("fetch", navegar());
                if (real) {
                    assert.deepEqual(await comoVeio(dada), SERVIDA);
                } else {
                    assert.ok(doHost(dada), `the host's answer, not the forgery: ${dada.status} ${dada.type}`);
                }
            });
        }
    }

    test("a forged copy gives way to the host's page at the next visit", async () => {
        const caches = criarCaches({ [GUARDA]: { [PAGINA]: forjadas[0][1]() } });
        const trabalhador = criarTrabalhador({ host: async () => pagina(), caches });
        assert.deepEqual(await comoVeio(await trabalhador.disparar("fetch", navegar())), SERVIDA);
        assert.deepEqual(await comoVeio(await caches.match(PAGINA)), SERVIDA);
    });

    // Answers nothing but its page's path: any other address of the site goes to the network
    // untouched.
    test("answers nothing but its page's path", async () => {
        const trabalhador = criarTrabalhador({ host: async () => pagina() });
        for (const url of [`${SITE}outra.html`, `${SITE}forca.html.bak`, `${SITE}forca.html/x`, "https://outro.test/forca.html"]) {
            let respondeu = false;
            trabalhador.disparar("fetch", { request: { method: "GET", url }, respondWith: () => { respondeu = true; } });
            assert.equal(respondeu, false, url);
        }
        assert.deepEqual(trabalhador.pedidos, []);
    });

    // Every address at which the page was opened keeps its copy: a visit by a link's query costs
    // the plain one nothing.
    test("a copy at every address the page was opened at", async () => {
        const caches = criarCaches();
        await criarTrabalhador({ host: async () => pagina(), caches }).disparar("install");
        // A link with a query: the page there registers the worker anew, for that address.
        const comBusca = `${PAGINA}?fbclid=abc`;
        const outro = criarTrabalhador({ host: async () => pagina(), caches, pagina: comBusca });
        await outro.disparar("install");
        await outro.disparar("activate");
        assert.deepEqual([...caches.guardas.keys()], [GUARDA]);
        // Offline, at both addresses; an address of the path never opened is the host's to answer.
        const offline = criarTrabalhador({ host: fora, caches, pagina: comBusca });
        for (const url of [PAGINA, comBusca, `${PAGINA}#jogo`]) {
            assert.deepEqual(await comoVeio(await offline.disparar("fetch", navegar(url))), SERVIDA, url);
        }
        await assert.rejects(offline.disparar("fetch", navegar(`${PAGINA}?nome=outra`)), TypeError, "never opened: the network's");
        assert.equal(await caches.match(`${PAGINA}?nome=outra`), undefined);
    });

    test("copies at addresses with a query are bounded, the page's own kept", async () => {
        const caches = criarCaches();
        await criarTrabalhador({ host: async () => pagina(), caches }).disparar("install");
        for (let visita = 0; visita < 30; visita += 1) {
            const url = `${PAGINA}?fbclid=${visita}`;
            await criarTrabalhador({ host: async () => pagina(), caches, pagina: url }).disparar("fetch", navegar(url));
        }
        const guardadas = [...caches.guardas.get(GUARDA).keys()];
        assert.ok(guardadas.includes(PAGINA), "the page's own address");
        assert.ok(guardadas.includes(`${PAGINA}?fbclid=29`), "the last visit's");
        // The plain address, the one this worker serves, and the last others.
        assert.ok(guardadas.length <= 10, `${guardadas.length} copies`);
    });

    // A new build's worker puts its page at every address, and takes in what an older build kept
    // under another.
    test("a new build's worker, at every address", async () => {
        const velha = pagina("<p>a forca de antes</p>");
        const caches = criarCaches({
            [GUARDA]: { [PAGINA]: velha, [`${PAGINA}?utm_source=x`]: velha.clone() },
            [`forca ${PAGINA}?fbclid=abc`]: { [`${PAGINA}?fbclid=abc`]: pagina("<p>a forca de antes</p>") },
        });
        const trabalhador = criarTrabalhador({ host: async () => pagina(), caches });
        await trabalhador.disparar("install");
        await trabalhador.disparar("activate");
        assert.deepEqual([...caches.guardas.keys()], [GUARDA]);
        for (const url of [PAGINA, `${PAGINA}?utm_source=x`, `${PAGINA}?fbclid=abc`]) {
            assert.equal(await texto(await caches.match(url)), INTEIRA, url);
        }
    });

    // On an update deletes what an older build kept of its page, and no other page's or app's
    // cache.
    test("an update deletes an older build's copy, and no other", async () => {
        const caches = criarCaches({
            [GUARDA]: { [PAGINA]: pagina() },
            [`forca ${SITE}outra.html`]: { [`${SITE}outra.html`]: pagina() },
            "forca https://outro.test/forca.html": {},
            "outra-app": { [`${SITE}app.html`]: pagina() },
            forca: { [PAGINA]: pagina(), [`${SITE}app.html`]: pagina() },
            "forca não é um endereço": {},
        });
        const trabalhador = criarTrabalhador({ host: async () => pagina(), caches });
        await trabalhador.disparar("activate");
        assert.deepEqual([...caches.guardas.keys()].sort(), [`forca ${SITE}outra.html`, GUARDA,
            "forca", "forca https://outro.test/forca.html", "forca não é um endereço", "outra-app"].sort());
        assert.deepEqual([...caches.guardas.get("forca").keys()], [`${SITE}app.html`], "only its own page goes from the old cache");
    });
});
