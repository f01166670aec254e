// The status region that a screen reader reads: each answer said once, whole and in order, its
// prompt last, in a paragraph of its own, once the player's keys are still. What is said is
// decided in fala.mjs; this side only puts it in the region, when it may be heard.

import { LIMITE } from "./fala.mjs";
import { novoElemento } from "./novoElemento.mjs";
import { ouvir } from "./ouvir.mjs";

// The answers said and not yet gone from the region: a screen reader says each paragraph added,
// in order; one replaced before it was said, as quick answers 60 ms apart replaced each other,
// would never be. The region is not atomic, so what was said is not said again.
const GUARDADAS = 3;

// An answer leaves the region this long after it came, in ms: a screen reader has taken it in long
// before, and a player reading the page through would hear it again, after the transcript.
const LIDA = 5000;

// A key pressed cuts a screen reader's speech short: Enter pressed three times on a key, the
// answer to the first came between them and was never heard. An answer waits until the keys
// have been still this long, in ms.
const SOSSEGO = 250;

// How long an answer due at `agora` waits, the last key having been pressed at `ultimaTecla`.
const esperaPorSossego = (agora, ultimaTecla) => Math.max(0, ultimaTecla + SOSSEGO - agora);

// `dizer(texto)`: the answers said otherwise than in the region, where they move the focus; true
// where they were.
export function criarAnuncio(regiao, dizer = () => false) {
    const pendentes = [];
    let ultimaTecla = -Infinity;
    let vez = null;
    ouvir(regiao.ownerDocument, "keydown", (evento) => {
        ultimaTecla = evento.timeStamp;
    }, true);
    // The answers due, in order, in a paragraph of their own, so that one the same as the last is
    // said too. Two paragraphs added at once, Chromium says the newer first.
    function dizerPendentes({ ja = false } = {}) {
        clearTimeout(vez);
        const espera = ja ? 0 : esperaPorSossego(performance.now(), ultimaTecla);
        if (espera > 0) {
            vez = setTimeout(dizerPendentes, espera);
            return;
        }
        vez = null;
        // Of many, as many of the last as one answer may hold.
        const falas = pendentes.splice(0);
        while (falas.length > 1 && falas.join(" ").length > LIMITE) {
            falas.shift();
        }
        const texto = falas.join(" ");
        if (!dizer(texto) && texto) {
            const paragrafo = novoElemento("p", { textContent: texto });
            regiao.append(paragrafo);
            setTimeout(() => paragrafo.remove(), LIDA);
        }
        while (regiao.childElementCount > GUARDADAS) {
            regiao.firstElementChild.remove();
        }
    }
    return {
        // Called for every answer, one with nothing to say too: the focus that it moves waits.
        anunciar(fala) {
            if (fala) {
                pendentes.push(fala);
            }
            if (vez === null) {
                dizerPendentes();
            }
        },
        // The run's end: what waits is said now. Its last answer is not put in the region but said
        // with the focus that the end moves: a focus moved just after an answer is named before it,
        // and cuts it short.
        concluir() {
            dizerPendentes({ ja: true });
        },
        // Nothing said is left in the region: a screen reader says again what a modal dialog
        // hid, once the dialog has closed.
        esvaziar() {
            dizerPendentes({ ja: true });
            regiao.replaceChildren();
        },
    };
}
