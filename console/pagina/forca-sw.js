"use strict";
// Keeps forca.html for play offline. The page registers this worker with its own address as the
// scope, so the worker answers for that one page and nothing else of the site it is served from.
// The network comes first: a host's new page replaces the kept one at the first visit online, and
// the kept one answers only when the network cannot.

const PAGINA = self.registration.scope;
const GUARDA = "forca";

self.addEventListener("install", (evento) => {
  evento.waitUntil(caches.open(GUARDA).then((guarda) => guarda.add(PAGINA)).then(() => self.skipWaiting()));
});

self.addEventListener("activate", (evento) => {
  evento.waitUntil(self.clients.claim());
});

self.addEventListener("fetch", (evento) => {
  const pedido = evento.request;
  if (pedido.method !== "GET" || pedido.url.split(/[?#]/)[0] !== PAGINA) {
    return;  // not the page: the browser fetches it as if there were no worker
  }
  evento.respondWith(
    fetch(pedido).then(
      (resposta) => {
        if (resposta.ok) {
          const copia = resposta.clone();
          evento.waitUntil(caches.open(GUARDA).then((guarda) => guarda.put(PAGINA, copia)));
        }
        return resposta;
      },
      () => caches.match(PAGINA).then((guardada) => guardada || Response.error()),
    ),
  );
});
