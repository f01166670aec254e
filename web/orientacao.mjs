// WebKit takes the rules of a new orientation without laying the page's grid out again: an iPad
// turned on its side keeps its upright board. Laying `principal` out from scratch does it; the
// focus is put back, since that loses it, and `depois` puts back what else was lost.

import { ouvir } from "./ouvir.mjs";

const REGRAS = ["(orientation: landscape) and (min-width: 40rem)", "(orientation: landscape) and (max-height: 32rem)"];

export function seguirOrientacao(principal, depois) {
    for (const regra of REGRAS) {
        ouvir(matchMedia(regra), "change", () => {
            const focada = document.activeElement;
            principal.style.display = "none";
            void principal.offsetHeight;
            principal.style.display = "";
            if (focada && focada !== document.activeElement) {
                focada.focus({ preventScroll: true });
            }
            depois();
        });
    }
}
