// WebKit sizes a font given in viewport or container units by the window's device pixels, not its
// CSS pixels: zoomed in, the word and the board's lines would grow twice over and run past the
// board. A probe's font of 100vw against the window's width in CSS pixels measures the factor, and
// the style divides those fonts by it (--z). Elsewhere the two agree and --z stays 1.

import { novoElemento } from "./novoElemento.mjs";
import { ouvir } from "./ouvir.mjs";

export function fatorDeZoom(fonte, largura) {
    const fator = fonte / largura;
    return Number.isFinite(fator) && fator > 0 && Math.abs(fator - 1) > 0.01 ? fator : 1;
}

// Measured at the start and whenever the window changes, as a zoom does.
export function seguirZoom(raiz = document.documentElement) {
    const sonda = novoElemento("div");
    sonda.style.cssText = "position: fixed; visibility: hidden; font-size: 100vw";
    const medir = () => {
        document.body.append(sonda);
        const fator = fatorDeZoom(parseFloat(getComputedStyle(sonda).fontSize), innerWidth);
        sonda.remove();
        if (fator === 1) {
            raiz.style.removeProperty("--z");
        } else {
            raiz.style.setProperty("--z", String(fator));
        }
    };
    medir();
    ouvir(window, "resize", medir);
}
