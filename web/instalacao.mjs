// Served over https, or from localhost, the page is also an app to install, and plays offline
// once visited. Its manifest is made here, since its id, start and scope must name this very page
// (from a data: URL a relative one names nothing), and its worker keeps this page alone. A host
// that serves the page without forca-sw.js loses the offline play and nothing else. From disk, or
// over plain http from another host, the browser offers neither: the game plays all the same.

import { novoElemento } from "./novoElemento.mjs";

const TRABALHADOR = "forca-sw.js";

const servida = () => location.protocol === "http:" || location.protocol === "https:";
// A host may name the page by a query: it is part of the page's address, not of the scope.
const enderecoDaPagina = () => location.origin + location.pathname + location.search;

// The app's manifest, while the page loads: a browser weighs it as soon as the page has loaded.
export function anunciarApp() {
    if (!servida()) {
        return;
    }
    const pagina = enderecoDaPagina();
    const icone = document.querySelector("link[rel=icon]").href;
    const manifesto = {
        id: pagina, name: "Jogo da Forca", short_name: "Forca", lang: "pt-BR", start_url: pagina,
        scope: location.origin + location.pathname,
        display: "standalone", background_color: "#fdfdf8", theme_color: "#0b5cad",
        icons: ["192x192", "512x512"].map((sizes) => ({ src: icone, sizes, type: "image/svg+xml" })),
    };
    const ligacao = document.head.appendChild(novoElemento("link"));
    ligacao.rel = "manifest";
    ligacao.href = "data:application/manifest+json," + encodeURIComponent(JSON.stringify(manifesto));
}

// The worker, once the page has what it needs: it fetches the page again.
export function instalar() {
    if (!servida() || !("serviceWorker" in navigator)) {
        return;
    }
    // The worker is told the page's address, query included, which its scope alone would not say.
    // The page's policy lets no script's address through but one made by its one policy, and that
    // policy makes this one alone.
    const trabalhador = `${TRABALHADOR}?pagina=${encodeURIComponent(enderecoDaPagina())}`;
    const politica = window.trustedTypes?.createPolicy("forca-sw", {
        createScriptURL: (endereco) => {
            if (endereco !== trabalhador) {
                throw new TypeError(`no script but ${trabalhador}: ${endereco}`);
            }
            return endereco;
        },
    });
    const endereco = politica ? politica.createScriptURL(trabalhador) : trabalhador;
    navigator.serviceWorker.register(endereco, { scope: location.pathname })
        .catch((erro) => console.warn(`Jogo da Forca: no play offline, since ${TRABALHADOR} did not register: ${erro}`));
}
