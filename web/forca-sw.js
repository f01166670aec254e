"use strict";
// Keeps forca.html for play offline. The page registers this worker with its own address as the
// scope, so the worker answers for that one page and nothing else of the site it is served from.
// The network comes first, revalidated each time, so that a new page on the host reaches the
// player at the next visit even where the host sends no Cache-Control and the browser would count
// its copy fresh for days. The kept copy answers when the network cannot, or when it answers with
// anything but this game's page: an error, or a host's parking page or "soft 404" sent as a 200.
// Only the game's page replaces the kept copy; it carries a mark of its own for that.

const PAGINA = self.registration.scope;
const GUARDA = "forca";
const MARCA = '<meta name="forca" content="jogo-da-forca">';

async function daPagina(resposta) {
  return resposta.ok && (await resposta.clone().text()).includes(MARCA);
}

// The page from the host, asked of it and never of the browser's cache, on the kept copy's own
// conditions: when the page has not changed, a 304 and the kept copy. (A "no-cache" fetch would
// leave the conditions to the browser's cache, which need not hold the page at all.) `guardada` is
// the kept copy, if any, and `nova` says the answer is the host's and not it.
async function buscar(guardada) {
  const condicoes = {};
  for (const [cabecalho, condicao] of [["Last-Modified", "If-Modified-Since"], ["ETag", "If-None-Match"]]) {
    const valor = guardada?.headers.get(cabecalho);
    if (valor) {
      condicoes[condicao] = valor;
    }
  }
  const resposta = await fetch(PAGINA, { cache: "no-store", headers: condicoes, credentials: "same-origin" })
    .catch(() => fetch(PAGINA, { cache: "no-cache", credentials: "same-origin" }));
  return resposta.status === 304 && guardada ? { resposta: guardada, nova: false } : { resposta, nova: true };
}

async function guardar(resposta) {
  const guarda = await caches.open(GUARDA);
  await guarda.put(PAGINA, resposta);
}

self.addEventListener("install", (evento) => {
  evento.waitUntil((async () => {
    const { resposta, nova } = await buscar(await caches.match(PAGINA));
    if (nova && await daPagina(resposta)) {
      await guardar(resposta);
    }
    await self.skipWaiting();
  })());
});

// What another build of this worker kept goes.
self.addEventListener("activate", (evento) => {
  evento.waitUntil((async () => {
    for (const nome of await caches.keys()) {
      if (nome !== GUARDA) {
        await caches.delete(nome);
      }
    }
    await self.clients.claim();
  })());
});

self.addEventListener("fetch", (evento) => {
  const pedido = evento.request;
  if (pedido.method !== "GET" || pedido.url.split(/[?#]/)[0] !== PAGINA) {
    return;  // not the page: the browser fetches it as if there were no worker
  }
  evento.respondWith((async () => {
    const guardada = await caches.match(PAGINA);
    const { resposta, nova } = await buscar(guardada).catch(() => ({}));
    if (resposta && !nova) {
      return resposta;  // the kept copy, unchanged on the host
    }
    if (resposta && await daPagina(resposta)) {
      evento.waitUntil(guardar(resposta.clone()));
      return resposta;
    }
    return guardada ?? resposta ?? Response.error();
  })());
});
