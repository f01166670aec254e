// The page is the game's console: a transcript of every byte the game writes, with each line that
// the player sends echoed into it, one field for the line being typed, and the board, which reads
// the same text and offers keys for the question that waits. This module is the page's controls
// (the field, Enter, Ctrl-D, a paste, Encerrar and its dialog, Jogar de novo), and it wires the
// rest together: each run of the game (execucao.mjs) shows itself in the transcript
// (transcricao.mjs) and on the board (quadro.mjs), says each answer to a screen reader
// (anuncio.mjs), and keeps its record (registro.mjs).

import { criarAnuncio } from "./anuncio.mjs";
import { ehCtrlD } from "./atalhos.mjs";
import { carregarJogo, iniciarExecucao } from "./execucao.mjs";
import { ligarHistorico } from "./historico.mjs";
import { anunciarApp, instalar } from "./instalacao.mjs";
import { seguirOrientacao } from "./orientacao.mjs";
import { criarQuadro } from "./quadro.mjs";
import { criarRegistro, resumir } from "./registro.mjs";
import { guardarToques } from "./toques.mjs";
import { criarTranscricao } from "./transcricao.mjs";
import { wasmDaPagina } from "./wasm.mjs";

// The first run's game, before anything else: its wasm compiles meanwhile. Every run's module is
// made from the one copy of the wasm.
const wasm = wasmDaPagina(document);
const primeiroJogo = carregarJogo(wasm);

const consola = document.getElementById("console");
const linha = document.getElementById("linha");
const encerrar = document.getElementById("encerrar");
const novamente = document.getElementById("novamente");
const fim = document.getElementById("fim");
const confirmacao = document.getElementById("confirmacao");
const retomada = document.getElementById("retomada");
let execucao = null;  // the run now on the page, until it ends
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

// A line to the game, its end included; "" ends the input, as Ctrl-D does at a terminal. `desde`:
// when the player's event began.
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

const anuncio = criarAnuncio(document.getElementById("anuncio"));
const transcrito = criarTranscricao(consola, document.getElementById("transcricao"), document.getElementById("aparadas"));
const quadro = criarQuadro((texto, { teclado }) => {
    enviar(texto + "\n");
    if (!teclado) {
        focarCampo();
    }
});
// What the first prompt does not need waits for it: the page's focus, which would lay the page out
// before it, and the app's worker.
let carregada = false;
function esperou() {
    if (!carregada) {
        carregada = true;
        document.documentElement.classList.remove("carregando");
        requestAnimationFrame(focarCampo);
        setTimeout(instalar);
    }
}

// The run of this tab, kept so that a reload brings it back; this build's own, named by its
// policy, which holds the hash of every script and style of the page.
const registro = criarRegistro(resumir(document.querySelector("meta[http-equiv=Content-Security-Policy]")?.content ?? ""));
// The run that this tab had, where the last page left it; one of another build is not.
const deixado = registro.ler();
retomada.hidden = deixado !== "outra";
iniciar(deixado === "outra" ? null : deixado, primeiroJogo);

// A run: a new one, or with `anterior` the run of that record, replayed to where it was; in
// `jogo`, a module made already, or else a new one.
function iniciar(anterior = null, jogo = carregarJogo(wasm)) {
    ligarCampo(true);
    linha.value = "";
    encerrar.disabled = false;
    encerrar.classList.remove("fora");
    fim.hidden = true;
    if (carregada) {
        focarCampo();
    }
    execucao?.largar();
    const esta = execucao = iniciarExecucao({
        jogo, anterior, transcrito, quadro, anuncio, registro, esperou,
        desviada: () => {
            retomada.hidden = false;
            iniciar();
        },
        terminada: () => {
            if (execucao !== esta) {
                return;
            }
            execucao = null;
            ligarCampo(false);
            const doDialogo = confirmacao.open || encerrando;
            encerrando = false;
            if (confirmacao.open) {
                confirmacao.close();
            }
            encerrar.disabled = true;
            encerrar.classList.add("fora");
            // The end's last answer is its keys' name, said once, before the key the focus is
            // on. They are a toolbar, as the other keys: a screen reader stays in its focus mode
            // there, so that what the player types after Jogar de novo reaches the game.
            fim.setAttribute("aria-label", anuncio.ultima || "Fim");
            fim.hidden = false;
            if (doDialogo) {
                focarAposDialogo(novamente, () => !fim.hidden);
            } else {
                novamente.focus();
            }
            transcrito.rolarAoFim();
        },
    });
    window.forca = esta.estado;
}

// Enter, or the send key of a phone's keyboard: the line and its end.
consola.addEventListener("submit", (evento) => {
    evento.preventDefault();
    const texto = linha.value;
    linha.value = "";
    enviar(texto + "\n");
    linha.focus();
});

// Ctrl-D, as at a console (atalhos.mjs): the browser's own shortcut is kept from it.
linha.addEventListener("keydown", (evento) => {
    if (ehCtrlD(evento)) {
        evento.preventDefault();
        const texto = linha.value;
        linha.value = "";
        enviar(texto);
    }
});

// Pasted lines are lines: every one that ends is sent, and the last, unended, stays in the field.
// A paste of megabytes is one string, never an array of its lines.
linha.addEventListener("paste", (evento) => {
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

consola.addEventListener("click", () => {
    if (!linha.disabled && !getSelection().toString()) {
        focarCampo();
    }
});

// A focus given as a modal dialog closes is told to a screen reader, in Chromium, while the page
// behind it is still inert to it, and the reader names nothing: it is given again once the page
// is back, the focus having left it a moment (the same element focused again is no news). A
// focus that the player has put elsewhere meanwhile stays there.
function focarAposDialogo(elemento, ainda) {
    requestAnimationFrame(() => {
        const dada = document.activeElement;
        if (!dada || dada === document.body || dada === elemento || dada.disabled) {
            dada?.blur();
            requestAnimationFrame(() => requestAnimationFrame(() => {
                if (ainda() && [document.body, null].includes(document.activeElement)) {
                    elemento.focus();
                }
            }));
        }
    });
}

// Encerrar ends the input, as Ctrl-D does. It always asks first, as a stray tap would end the
// game, and says so when a round under way would be lost too. The question is Voltar's
// description: a screen reader in Firefox names only the key that a dialog focuses, and one in
// Chromium says a dialog's own description again beside its key's.
const rodadaPerdida = document.getElementById("rodada-perdida");
encerrar.addEventListener("click", () => {
    if (!execucao) {
        return;
    }
    const { rodada, encerrada } = execucao.dialogo;
    rodadaPerdida.hidden = !(rodada && !encerrada);
    anuncio.esvaziar();
    confirmacao.showModal();
});
document.getElementById("confirmar").addEventListener("click", () => {
    encerrando = true;
    confirmacao.close();
    enviar("");
});
// Voltar, or Escape, goes back to where the player was: on Encerrar, as a dialog should.
document.getElementById("voltar").addEventListener("click", () => confirmacao.close());
confirmacao.addEventListener("close", () => {
    if (execucao && !execucao.terminada && !encerrando) {
        focarAposDialogo(encerrar, () => !confirmacao.open && execucao && !execucao.terminada);
    }
});
novamente.addEventListener("click", () => {
    retomada.hidden = true;
    iniciar();
});

ligarHistorico(document.getElementById("historico"), document.querySelector("main"), transcrito);
guardarToques();
seguirOrientacao(document.querySelector("main"), () => transcrito.rolarAoFim());
// The manifest is read by Chromium's check of whether the page can be installed as the page loads:
// made after the first prompt, which may come after the load, it was read and still weighed as
// missing.
anunciarApp();
