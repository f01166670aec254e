// The player's side of the page: every way a line reaches the game goes through `enviar` here, to
// the run on the page (execucao.mjs): the field and Enter, Ctrl-D, a paste, the board's keys, and
// Encerrar with its dialog. At a run's end they give way to Jogar de novo.

import { ehCtrlD } from "./atalhos.mjs";
import { ouvir } from "./ouvir.mjs";
import { porId } from "./porId.mjs";

// `teclas`: the board's keys (teclas.mjs), which say what a press on them means; `anuncio`, the
// announcer, emptied for the dialog and told the board on F2; `transcrito`, the transcript;
// `recomecar()`, a new run.
export function ligarControles({ teclas, anuncio, transcrito, recomecar }) {
    const consola = porId("console");
    const linha = porId("linha");
    const encerrar = porId("encerrar");
    const novamente = porId("novamente");
    const fim = porId("fim");
    const confirmacao = porId("confirmacao");
    const rodadaPerdida = porId("rodada-perdida");
    let execucao = null;     // the run now on the page, until it ends
    let encerrando = false;  // Encerrar's dialog has ended the input, and the run has not yet ended

    // On a touch screen the page never puts the focus in the field by itself: that would raise the
    // phone's keyboard over the keys. With a mouse and a keyboard, the field follows every answer.
    function focarCampo() {
        if (!matchMedia("(pointer: coarse)").matches) {
            linha.focus();
        }
    }

    // A field that is off cannot hold the focus, so the transcript takes it instead: the keyboard
    // must still be able to scroll it.
    function ligarCampo(ligado) {
        linha.disabled = !ligado;
        if (ligado) {
            consola.removeAttribute("tabindex");
        } else {
            consola.tabIndex = 0;
        }
    }

    // A line to the game, its end included; "" ends the input, as Ctrl-D does at a terminal.
    // `desde`: when the player's event began.
    function enviar(texto, desde) {
        if (!execucao || execucao.terminada) {
            return;
        }
        execucao.enviar(texto, desde);
        if (!texto) {
            ligarCampo(false);
            encerrar.disabled = true;
        }
    }

    // `depois` once the page has been drawn twice more: what a screen reader is told by then comes
    // after what it was told before.
    const depoisDeDesenhar = (depois) => requestAnimationFrame(() => requestAnimationFrame(depois));

    // A focus given as a modal dialog closes is told to a screen reader, in Chromium, while the
    // page behind it is still inert to it, and the reader names nothing: it is given again once the
    // page is back, the focus having left it a moment (the same element focused again is no news).
    // Meanwhile the reader takes its place from the document's caret, which is left in the field:
    // it is put at the title, or the reader says that the focus left the form. A focus that the
    // player has put elsewhere meanwhile stays there.
    function focarAposDialogo(elemento, ainda) {
        requestAnimationFrame(() => {
            const dada = document.activeElement;
            if (!dada || dada === document.body || dada === elemento || dada.disabled) {
                getSelection().collapse(porId("titulo"), 0);
                dada?.blur();
                depoisDeDesenhar(() => {
                    if (ainda() && [document.body, null].includes(document.activeElement)) {
                        elemento.focus();
                    }
                });
            }
        });
    }

    // F2, wherever the focus is: the board as its region reads it (the word, the letters missed,
    // the errors), said at once. The game never sees it; the field's description tells of it.
    ouvir(document, "keydown", (evento) => {
        if (evento.key === "F2") {
            evento.preventDefault();
            anuncio.anunciar(porId("leitura").textContent || "Nenhuma rodada em curso.");
        }
    });

    // Enter, or the send key of a phone's keyboard: the line and its end.
    ouvir(consola, "submit", (evento) => {
        evento.preventDefault();
        const texto = linha.value;
        linha.value = "";
        enviar(texto + "\n");
        linha.focus();
    });

    // Ctrl-D, as at a console (atalhos.mjs): the browser's own shortcut is kept from it.
    ouvir(linha, "keydown", (evento) => {
        if (ehCtrlD(evento)) {
            evento.preventDefault();
            const texto = linha.value;
            linha.value = "";
            enviar(texto);
        }
    });

    // Pasted lines are lines: every one that ends is sent, and the last, unended, stays in the
    // field. A paste of megabytes is one string, never an array of its lines.
    ouvir(linha, "paste", (evento) => {
        const colado = evento.clipboardData ? evento.clipboardData.getData("text") : "";
        const fimDasLinhas = Math.max(colado.lastIndexOf("\n"), colado.lastIndexOf("\r")) + 1;
        if (fimDasLinhas === 0 || !execucao) {
            return;
        }
        evento.preventDefault();
        const antes = linha.value.slice(0, linha.selectionStart);
        const depois = linha.value.slice(linha.selectionEnd);
        const ultima = colado.slice(fimDasLinhas);
        linha.value = "";
        enviar(antes + colado.slice(0, fimDasLinhas).replace(/\r\n?/g, "\n"), evento.timeStamp);
        linha.value = ultima + depois;
        linha.setSelectionRange(ultima.length, ultima.length);
    });

    ouvir(consola, "click", () => {
        if (!linha.disabled && !getSelection().toString()) {
            focarCampo();
        }
    });

    // A key of the board: the line it stands for, as if typed. A key pressed from the keyboard
    // keeps the focus among the keys; a click or a tap gives it back to the field.
    ouvir(porId("teclas"), "click", (evento) => {
        const texto = teclas.apertada(evento, Boolean(execucao?.estado.esperando));
        if (texto !== null) {
            enviar(texto + "\n");
            if (evento.detail !== 0) {
                focarCampo();
            }
        }
    });

    // Encerrar ends the input, as Ctrl-D does. It always asks first, as a stray tap would end the
    // game, and says so when a round under way would be lost too. The question is Voltar's
    // description: a screen reader in Firefox names only the key that a dialog focuses, and one in
    // Chromium says a dialog's own description again beside its key's.
    ouvir(encerrar, "click", () => {
        if (!execucao) {
            return;
        }
        const { rodada, encerrada } = execucao.dialogo;
        rodadaPerdida.hidden = !(rodada && !encerrada);
        anuncio.esvaziar();
        confirmacao.showModal();
    });
    ouvir(porId("confirmar"), "click", () => {
        encerrando = true;
        confirmacao.close();
        enviar("");
    });
    // Voltar, or Escape, goes back to where the player was: on Encerrar, as a dialog should.
    ouvir(porId("voltar"), "click", () => confirmacao.close());
    ouvir(confirmacao, "close", () => {
        if (execucao && !execucao.terminada && !encerrando) {
            focarAposDialogo(encerrar, () => !confirmacao.open && execucao && !execucao.terminada);
        }
    });
    ouvir(novamente, "click", () => {
        porId("retomada").hidden = true;
        recomecar();
    });

    return {
        focarCampo,
        focarAposDialogo,

        // A run begins on the page: the field and Encerrar are the player's again.
        comecar(nova, { focar }) {
            execucao = nova;
            ligarCampo(true);
            linha.value = "";
            encerrar.disabled = false;
            encerrar.classList.remove("fora");
            // The field takes the focus from Jogar de novo once a screen reader knows it is on
            // again, and Jogar de novo goes only once the reader has been told: a reader whose
            // focus is on a key that goes takes the page's first field silently, and when the
            // field takes the focus then it names nothing.
            if (focar) {
                depoisDeDesenhar(() => {
                    focarCampo();
                    depoisDeDesenhar(() => {
                        if (execucao === nova) {
                            fim.hidden = true;
                        }
                    });
                });
            } else {
                fim.hidden = true;
            }
        },

        // The run has ended, with `ultima`, its last answer as said: Jogar de novo takes the place
        // of the field and Encerrar.
        terminar(ultima) {
            execucao = null;
            ligarCampo(false);
            const doDialogo = confirmacao.open || encerrando;
            encerrando = false;
            if (confirmacao.open) {
                confirmacao.close();
            }
            encerrar.disabled = true;
            encerrar.classList.add("fora");
            // The end's last answer is its keys' name, said once, before the key the focus is on.
            // They are a toolbar, as the other keys: a screen reader stays in its focus mode there,
            // so that what the player types after Jogar de novo reaches the game.
            fim.setAttribute("aria-label", ultima || "Fim");
            fim.hidden = false;
            if (doDialogo) {
                focarAposDialogo(novamente, () => !fim.hidden);
            } else {
                novamente.focus();
            }
            transcrito.rolarAoFim();
        },
    };
}
