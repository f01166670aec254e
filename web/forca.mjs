// The page is the game's console: a transcript of every byte the game writes, with each line that
// the player sends echoed into it, one field for the line being typed, and the board, which reads
// the same text and offers keys for the question that waits. This module puts the page together:
// each run of the game (execucao.mjs) keeps its record (registro.mjs) and tells its view once per
// answer, which shows it in the transcript (transcricao.mjs) and on the board (quadro.mjs), and
// says it to a screen reader (fala.mjs, anuncio.mjs); the player's controls (controles.mjs) send
// the run every line.

import { criarAnuncio } from "./anuncio.mjs";
import { ligarControles } from "./controles.mjs";
import { criarEstatisticas, resumoDe } from "./estatisticas.mjs";
import { carregarJogo, iniciarExecucao } from "./execucao.mjs";
import { criarNarrador } from "./fala.mjs";
import { ligarPainel } from "./painel.mjs";
import { ligarHistorico } from "./historico.mjs";
import { anunciarApp, instalar } from "./instalacao.mjs";
import { seguirOrientacao } from "./orientacao.mjs";
import { porId } from "./porId.mjs";
import { criarQuadro } from "./quadro.mjs";
import { criarRegistro, guardasDaPagina, resumir } from "./registro.mjs";
import { criarTeclas } from "./teclas.mjs";
import { guardarToques } from "./toques.mjs";
import { criarTranscricao } from "./transcricao.mjs";
import { wasmDaPagina } from "./wasm.mjs";
import { seguirZoom } from "./zoom.mjs";

// The first run's game, before anything else: its wasm compiles meanwhile. Every run's module is
// made from the one copy of the wasm.
const wasm = wasmDaPagina(document);
const primeiroJogo = carregarJogo(wasm);

const teclas = criarTeclas();
const anuncio = criarAnuncio(porId("anuncio"), teclas.dizer);
const transcrito = criarTranscricao(porId("console"), porId("transcricao"), porId("aparadas"));
const quadro = criarQuadro(teclas);
const controles = ligarControles({ teclas, anuncio, transcrito, recomecar: () => iniciar() });
let execucao = null;
// How the player does across visits, counted from each run's ends; the store is opened once used.
const estatisticas = criarEstatisticas();
const painel = ligarPainel({ estatisticas, anuncio, focarAposDialogo: controles.focarAposDialogo,
                             finais: () => execucao?.dialogo.finais ?? "" });

// What the first prompt does not need waits for it: the page's focus, which would lay the page out
// before it, and the app's worker.
let carregada = false;
function esperou() {
    if (!carregada) {
        carregada = true;
        document.documentElement.classList.remove("carregando");
        requestAnimationFrame(controles.focarCampo);
        setTimeout(instalar);
    }
}

// The view of a run, told once per answer; its speech is the run's own. Only the run on the page
// tells its end: one left for another, or given up, tells nothing more.
function vistaDe() {
    const narrar = criarNarrador();
    let id = null;      // the run's name in the statistics, once its record has begun
    let finais = "";    // its ends, as last counted
    let resumo = null;  // the figures, as last counted
    // The run's new ends counted: none before a fresh page's first prompt, so the store waits.
    function contar({ dialogo, terminada }) {
        if (dialogo.finais === finais && !terminada) {
            return resumo;
        }
        id ??= registro.identidade();
        finais = dialogo.finais;
        resumo = resumoDe(estatisticas.contar(id, finais, terminada));
        if (!dialogo.encerrada) {
            painel.esquecer();
        }
        return resumo;
    }
    return {
        limpar: () => transcrito.limpar(),
        acrescentar: (texto, opcoes) => transcrito.acrescentar(texto, opcoes),
        responder: () => transcrito.responder(),
        mostrar(resposta) {
            const { esperando, terminada, doInicio } = resposta;
            transcrito.mostrar({ esperando: esperando || terminada, doInicio });
            quadro.mostrar({ ...resposta, estatisticas: contar(resposta) });
            if (esperando) {
                anuncio.anunciar(narrar(resposta));
                esperou();
            } else if (terminada) {
                const ultima = narrar(resposta);
                anuncio.concluir();
                execucao = null;
                controles.terminar(ultima);
            }
        },
    };
}

// The run of this tab, kept so that a reload brings it back; this build's own, named by its
// policy, which holds the hash of every script and style of the page. Set once its stores are
// known: in a frame, once its lock is had or refused.
const versao = resumir(document.querySelector("meta[http-equiv=Content-Security-Policy]")?.content ?? "");
let registro = null;

// A run: a new one, or with `anterior` the run of that record, replayed to where it was; in
// `jogo`, a module made already, or else a new one.
function iniciar(anterior = null, jogo = carregarJogo(wasm)) {
    execucao?.largar();
    execucao = iniciarExecucao({
        jogo, anterior, registro, vista: vistaDe(),
        desviada: () => {
            porId("retomada").hidden = false;
            iniciar();
        },
    });
    controles.comecar(execucao, { focar: carregada });
    window.forca = execucao.estado;
}

// The run that this tab had, where the last page left it; one of another build, or not the
// page's own, is not.
function retomar(guardas) {
    registro = criarRegistro(versao, guardas);
    const deixado = registro.ler();
    porId("retomada").hidden = deixado !== "outra";
    iniciar(deixado === "outra" ? null : deixado, primeiroJogo);
}
const guardas = guardasDaPagina();
if (guardas instanceof Promise) {
    guardas.then(retomar);
} else {
    retomar(guardas);
}

ligarHistorico(porId("historico"), document.querySelector("main"), transcrito);
guardarToques();
seguirOrientacao(document.querySelector("main"), () => transcrito.rolarAoFim());
seguirZoom();
// The manifest is read by Chromium's check of whether the page can be installed as the page loads:
// made after the first prompt, which may come after the load, it was read and still weighed as
// missing.
anunciarApp();
