"use strict";
// Keeps forca.html for play offline. The page registers this worker with its own address in the
// worker's (?pagina=), and its path as the scope, so the worker answers for that one page and
// nothing else of the site it is served from, whether the host names the page by its path or by a
// query. The network comes first, revalidated each time, so that a new page on the host reaches
// the player at the next visit even where the host sends no Cache-Control and the browser would
// count its copy fresh for days. The kept copy answers when the network cannot, is slow, or
// answers with anything but this game's whole page: an error, a redirect, a body cut short, or a
// host's parking page or "soft 404" sent as a 200.
//
// Any page of the origin can read and write its Cache Storage. So the worker keeps to a cache of
// its own page's name, deletes no other, and sends the host the conditions of a revalidation only
// from its own note of what it kept, never from what the cache says: a forged entry is replaced at
// the next visit.

const PAGINA = (() => {
    const escopo = self.registration.scope;
    try {
        const pedida = new URL(new URL(location.href).searchParams.get("pagina") ?? "", escopo);
        pedida.hash = "";
        return pedida.href.startsWith(escopo) ? pedida.href : escopo;
    } catch {
        return escopo;
    }
})();
const GUARDA = `forca ${PAGINA}`;
const GUARDA_ANTIGA = "forca";  // where builds before this one kept the page
const MARCA = '<meta name="forca" content="jogo-da-forca">';
const FIM = "<!-- forca: fim -->";  // the page's very end: a page without it came cut short
const ESPERA = 4000;         // ms that a visit waits for the host before the kept copy answers
const ESPERA_MAXIMA = 60000; // ms after which the host is given up, even in the background

// What this worker kept, while it runs: the conditions to revalidate it, and its body's hash.
let nota = null;

const resumo = async (corpo) => new Uint8Array(await crypto.subtle.digest("SHA-256", corpo)).join();

async function guardada() {
    return (await caches.open(GUARDA)).match(PAGINA);
}

// The page from the host, asked of it and never of the browser's cache. Resolves to { resposta }:
// what a visit may be answered with, the kept copy where the host's is not this game's whole
// page; and with `corpo` when the host's is, to keep.
async function buscar(copia) {
    const condicoes = {};
    if (copia && nota) {
        const corpo = await copia.clone().arrayBuffer().catch(() => null);
        if (corpo && await resumo(corpo) === nota.resumo) {
            Object.assign(condicoes, nota.condicoes);
        }
    }
    const guardadaOu = (resposta) => ({ resposta: copia ?? resposta });
    let resposta;
    try {
        resposta = await fetch(PAGINA, { cache: "no-store", headers: condicoes, credentials: "same-origin",
                                       redirect: "manual", signal: AbortSignal.timeout(ESPERA_MAXIMA) });
    } catch {
        return guardadaOu(Response.error());
    }
    if (resposta.status === 304 && Object.keys(condicoes).length > 0) {
        return { resposta: copia };
    }
    if (resposta.status !== 200 || resposta.type !== "basic") {
        return guardadaOu(resposta);  // a redirect passes through untouched if nothing was kept
    }
    let corpo;
    try {
        corpo = await resposta.arrayBuffer();  // whole, or not at all
    } catch {
        return guardadaOu(Response.error());
    }
    const inteira = new Response(corpo, { status: 200, statusText: resposta.statusText, headers: resposta.headers });
    const texto = new TextDecoder().decode(corpo);
    if (!texto.includes(MARCA) || !texto.trimEnd().endsWith(FIM)) {
        return guardadaOu(inteira);
    }
    return { resposta: inteira, corpo, cabecalhos: resposta.headers };
}

async function guardar({ corpo, cabecalhos }) {
    if (!corpo) {
        return;
    }
    const condicoes = {};
    for (const [cabecalho, condicao] of [["Last-Modified", "If-Modified-Since"], ["ETag", "If-None-Match"]]) {
        const valor = cabecalhos.get(cabecalho);
        if (valor) {
            condicoes[condicao] = valor;
        }
    }
    await (await caches.open(GUARDA)).put(PAGINA, new Response(corpo, { headers: cabecalhos }));
    nota = { condicoes, resumo: await resumo(corpo) };
}

self.addEventListener("install", (evento) => {
    evento.waitUntil((async () => {
        await guardar(await buscar(null)).catch(() => {});
        await self.skipWaiting();
    })());
});

// The page's own address without its query: this worker's scope, and so the cache of any address
// that the page had before at this path.
const semBusca = (endereco) => {
    const url = new URL(endereco);
    url.search = url.hash = "";
    return url.href;
};

// What this worker kept before under another address of the page goes; so does what a build
// before this one kept of it, and that build's cache if nothing else is in it. Any other cache is
// another page's or another app's.
self.addEventListener("activate", (evento) => {
    evento.waitUntil((async () => {
        for (const nome of await caches.keys()) {
            try {
                if (nome !== GUARDA && nome.startsWith("forca ") && semBusca(nome.slice(6)) === semBusca(PAGINA)) {
                    await caches.delete(nome);
                }
            } catch {
                // not a page's address: not ours
            }
        }
        if (await caches.has(GUARDA_ANTIGA)) {
            const antiga = await caches.open(GUARDA_ANTIGA);
            await antiga.delete(PAGINA);
            if ((await antiga.keys()).length === 0) {
                await caches.delete(GUARDA_ANTIGA);
            }
        }
        await self.clients.claim();
    })());
});

self.addEventListener("fetch", (evento) => {
    const pedido = evento.request;
    if (pedido.method !== "GET" || pedido.url.split("#")[0] !== PAGINA) {
        return;  // not the page: the browser fetches it as if there were no worker
    }
    evento.respondWith((async () => {
        const copia = await guardada().catch(() => undefined);
        const busca = buscar(copia?.clone());
        evento.waitUntil(busca.then(guardar).catch(() => {}));
        if (!copia) {
            return (await busca).resposta;
        }
        const aTempo = await Promise.race([busca, new Promise((pronto) => setTimeout(pronto, ESPERA, null))]);
        return aTempo?.resposta ?? copia;
    })());
});
