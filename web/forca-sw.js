"use strict";
// Keeps forca.html for play offline. The page registers this worker with its own address in the
// worker's (?pagina=), and its path as the scope, so that the worker answers for that page and
// nothing else of the site it is served from, whether the host names the page by its path or by a
// query. The network comes first, revalidated each time. The kept copy answers when the network
// cannot, is slow, or answers with anything but the page.
//
// The page is the one this worker was built with: the build writes its SHA-256 here. Any page of
// the origin can read and write Cache Storage, so nothing there is trusted: a copy is served, and
// the host's answer kept, only if its body has that hash, and always with headers of the worker's
// own. A new build brings a new worker, with its page's hash; until it takes over, a host's page
// of another build is served when the host's own worker names it, as trusted as the browser's own
// update of this worker, so that a new page reaches the player at the next visit. A new worker
// takes over only once it has kept its page: an install that cannot (the host has not the page
// yet, fails, or storage is full) fails, and this one goes on serving.
//
// Every address at which the page was opened keeps its copy (a link's ?fbclid= is another address
// of the same page), in one cache of the page's path: a visit by one address never costs another
// its play offline. The page is the same bytes at each, so a new build's replaces them all.

const RESUMO = "@RESUMO@";  // the page's SHA-256, in hex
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
// The page's address without its query or fragment: the path that all its addresses share.
const semBusca = (endereco) => {
    const url = new URL(endereco);
    url.search = url.hash = "";
    return url.href;
};
const CAMINHO = semBusca(PAGINA);
const GUARDA = `forca ${CAMINHO}`;
const GUARDA_ANTIGA = "forca";  // where the first builds kept the page
const ESPERA = 4000;         // ms that a visit waits for the host before the kept copy answers
const ESPERA_MAXIMA = 60000; // ms after which the host is given up, even in the background

const hex = (bytes) => Array.from(new Uint8Array(bytes), (b) => b.toString(16).padStart(2, "0")).join("");
const daPagina = async (corpo) => hex(await crypto.subtle.digest("SHA-256", corpo)) === RESUMO;

// The page as this worker serves it: its body, and headers that no cache entry gives.
const servir = (corpo) => new Response(corpo, { status: 200, headers: { "Content-Type": "text/html; charset=utf-8" } });

// The body of `resposta` if it is the page, else null.
async function corpoDa(resposta) {
    const corpo = await resposta?.arrayBuffer().catch(() => null);
    return corpo && await daPagina(corpo) ? corpo : null;
}

// What the cache holds of the page at `endereco`, if it is the page.
async function guardada(endereco) {
    return corpoDa(await (await caches.open(GUARDA)).match(endereco));
}

// The host's answer at `endereco`, revalidating any copy the browser holds, with no redirect
// followed; null where the host cannot be reached.
async function doHost(endereco) {
    try {
        return await fetch(endereco, { cache: "no-cache", credentials: "same-origin", redirect: "manual",
                                       signal: AbortSignal.timeout(ESPERA_MAXIMA) });
    } catch {
        return null;
    }
}

// Whether `corpo`, a page of another build, is the one that the host's own worker names: that
// worker's script, asked of the host as the browser asks for an update, holds its page's hash.
async function novaDoHost(corpo) {
    const script = await doHost(location.href);
    if (script?.status !== 200 || script.type !== "basic") {
        return false;
    }
    const nomeada = (await script.text().catch(() => "")).match(/^const RESUMO = "([0-9a-f]{64})";/m)?.[1];
    return nomeada !== undefined && nomeada !== RESUMO && hex(await crypto.subtle.digest("SHA-256", corpo)) === nomeada;
}

// The page from the host: { resposta } to pass on untouched, with `corpo` when it is this build's
// page, or `nova` when it is the host's newer build.
async function buscar(endereco) {
    const resposta = await doHost(endereco);
    if (!resposta) {
        return { resposta: Response.error() };
    }
    const tipo = (resposta.headers.get("Content-Type") ?? "").split(";")[0].trim().toLowerCase();
    if (resposta.status !== 200 || resposta.type !== "basic" || tipo !== "text/html") {
        return { resposta };
    }
    const corpo = await resposta.clone().arrayBuffer().catch(() => null);
    if (corpo && await daPagina(corpo)) {
        return { resposta: servir(corpo), corpo };
    }
    return corpo && await novaDoHost(corpo) ? { resposta: servir(corpo), nova: true } : { resposta };
}

// The page kept at `enderecos`, wherever the cache has not got it already. Beside the page's own
// address, the last OUTRAS addresses with a query stay: each link's query is a copy more.
const OUTRAS = 8;
async function guardar(corpo, enderecos) {
    const guarda = await caches.open(GUARDA);
    for (const endereco of enderecos) {
        if (!await corpoDa(await guarda.match(endereco))) {
            await guarda.delete(endereco);  // a copy that is not the page gives its place to one that is
            await guarda.put(endereco, servir(corpo));
        }
    }
    const outras = (await guarda.keys()).map((pedido) => (typeof pedido === "string" ? pedido : pedido.url))
        .filter((endereco) => endereco !== PAGINA && endereco !== CAMINHO);
    for (const endereco of outras.slice(0, Math.max(0, outras.length - OUTRAS))) {
        await guarda.delete(endereco);
    }
}

// Every address of the page that the cache names: those at which it was opened.
async function enderecos() {
    const todos = new Set([PAGINA]);
    for (const pedido of await (await caches.open(GUARDA)).keys()) {
        const endereco = typeof pedido === "string" ? pedido : pedido.url;
        if (semBusca(endereco) === CAMINHO) {
            todos.add(endereco);
        }
    }
    return [...todos];
}

// Installed only with the page kept: a failed install leaves the worker before it serving.
self.addEventListener("install", (evento) => {
    evento.waitUntil((async () => {
        const { corpo } = await buscar(PAGINA);
        if (!corpo) {
            throw new Error("the host has not this build's page: the worker before this one goes on serving");
        }
        await guardar(corpo, await enderecos());
        await self.skipWaiting();
    })());
});

// What a build before this one kept of this page: its addresses join this cache, with this
// build's page, and their caches go; so does the page in the first builds' cache, and that cache
// if nothing else is in it. Any other cache is another page's or another app's.
self.addEventListener("activate", (evento) => {
    evento.waitUntil((async () => {
        const antigos = [];
        for (const nome of await caches.keys()) {
            try {
                if (nome !== GUARDA && nome.startsWith("forca ") && semBusca(nome.slice(6)) === CAMINHO) {
                    antigos.push(nome);
                }
            } catch {
                // not a page's address: not ours
            }
        }
        const corpo = await guardada(PAGINA);
        for (const nome of antigos) {
            if (corpo) {
                const chaves = await (await caches.open(nome)).keys();
                await guardar(corpo, chaves.map((pedido) => (typeof pedido === "string" ? pedido : pedido.url))
                    .filter((endereco) => semBusca(endereco) === CAMINHO));
            }
            await caches.delete(nome);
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
    const endereco = pedido.url.split("#")[0];
    if (pedido.method !== "GET" || !endereco.startsWith(CAMINHO) || semBusca(endereco) !== CAMINHO) {
        return;  // not the page: the browser fetches it as if there were no worker
    }
    evento.respondWith((async () => {
        const copia = await guardada(endereco).catch(() => null);
        if (!copia && endereco !== PAGINA) {
            return fetch(pedido);  // an address of the path at which the page was never opened
        }
        const busca = buscar(endereco);
        evento.waitUntil(busca.then(({ corpo }) => corpo && guardar(corpo, [endereco])).catch(() => {}));
        if (!copia) {
            return (await busca).resposta;
        }
        const aTempo = await Promise.race([busca, new Promise((pronto) => setTimeout(pronto, ESPERA, null))]);
        return aTempo?.corpo || aTempo?.nova ? aTempo.resposta : servir(copia);
    })());
});
