// The statistics' dialog, opened from the header (Estatísticas), and the session's end card's
// share (Compartilhar): the DOM side of estatisticas.mjs, which decides every figure and text.

import { compartilhavel, figurasDe, resumoDe, sessaoDe } from "./estatisticas.mjs";
import { novoElemento } from "./novoElemento.mjs";
import { ouvir } from "./ouvir.mjs";
import { porId } from "./porId.mjs";

// `estatisticas`, the store (criarEstatisticas); `anuncio`, the announcer, emptied for the dialog;
// `focarAposDialogo`, the controls' focus given back as a dialog closes; `finais()`, the ends of
// the run on the page.
export function ligarPainel({ estatisticas, anuncio, focarAposDialogo, finais }) {
    const painel = porId("painel");
    const figuras = porId("figuras");
    const abrir = porId("estatisticas");
    const compartilhado = porId("compartilhado");

    function preencher() {
        const { termos, erros } = figurasDe(resumoDe(estatisticas.ler()));
        const maior = Math.max(1, ...erros.map(([, n]) => n));
        figuras.textContent = "";
        for (const [termo, valor] of termos) {
            figuras.append(novoElemento("dt", { textContent: termo }),
                           novoElemento("dd", { textContent: valor }));
        }
        figuras.append(novoElemento("dt", { className: "distribuicao", textContent: "Erros por palavra acertada" }));
        for (const [rotulo, n] of erros) {
            const linha = novoElemento("dd", { className: "barra" });
            linha.style.setProperty("--parte", n / maior);
            linha.append(novoElemento("span", { textContent: `${rotulo}:` }),
                         novoElemento("span", { className: "traco" }),
                         novoElemento("span", { textContent: String(n) }));
            figuras.append(linha);
        }
        porId("sem-guarda").hidden = estatisticas.guardadas;
    }

    // What was said is gone from the status first: Chromium says it again once the dialog closes.
    ouvir(abrir, "click", () => {
        preencher();
        anuncio.esvaziar();
        painel.showModal();
    });
    ouvir(porId("fechar"), "click", () => painel.close());
    ouvir(porId("apagar"), "click", () => {
        estatisticas.apagar();
        preencher();
    });
    // Back where the player was: on Estatísticas, unless the focus went elsewhere.
    ouvir(painel, "close", () => focarAposDialogo(abrir, () => !painel.open));

    // The session's text to the phone's share sheet, or else to the clipboard; the card says which.
    ouvir(porId("compartilhar"), "click", async () => {
        const text = compartilhavel(sessaoDe(finais()));
        compartilhado.textContent = "";
        try {
            if (navigator.canShare?.({ text })) {
                await navigator.share({ text });
                compartilhado.textContent = " Compartilhado.";
            } else {
                await navigator.clipboard.writeText(text);
                compartilhado.textContent = " Copiado.";
            }
        } catch (erro) {
            // The player closed the share sheet: nothing to say.
            if (erro?.name !== "AbortError") {
                compartilhado.textContent = " Não foi possível compartilhar.";
            }
        }
    });

    return {
        // A new session's card: what was said of the last share goes with it.
        esquecer() {
            compartilhado.textContent = "";
        },
    };
}
