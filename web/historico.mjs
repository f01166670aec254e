// Histórico: the transcript closed to its last lines, the board taking the room, or opened whole,
// as a terminal. A disclosure button, as WAI-ARIA's pattern has it: it says whether what it
// controls is open.

import { ouvir } from "./ouvir.mjs";

export function ligarHistorico(botao, pagina, transcrito) {
    ouvir(botao, "click", () => {
        const aberto = botao.getAttribute("aria-expanded") !== "true";
        botao.setAttribute("aria-expanded", String(aberto));
        pagina.classList.toggle("historico", aberto);
        transcrito.abrir(aberto);
    });
}
