// What the board shows for a state of the dialogue, as lerDialogo reads it, with no DOM: the
// errors, the word's cells, the end and the score, the letter keys' results, and the keys of the
// question that waits. quadro.mjs only puts it on the page.

import { linhaDoResumo } from "./estatisticas.mjs";
import { LINHAS } from "./textos.mjs";

export const LETRAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const palavras = (n) => `${n} ${n === 1 ? "palavra acertada" : "palavras acertadas"}`;

// A run that ended with a session under way: its round, or the question after it, is lost.
const interrompida = (dialogo, terminada) => terminada && dialogo.rodada && !dialogo.encerrada;
const ENCERRADO = "Jogo encerrado.";

// How the session, or the run, ended, as the board says it, once it has; "" while it goes on.
export function fimDaSessao(dialogo, terminada = false) {
    if (dialogo.todas) {
        return `Você acertou todas as ${dialogo.acertadas} palavras!`;
    }
    if (dialogo.encerrada) {
        return `Fim da sessão: ${palavras(dialogo.acertadas)}.`;
    }
    return interrompida(dialogo, terminada) ? ENCERRADO : "";
}

// The first lines of the ends' cards, in the game's words: the loss's, without the word that
// stands in its cells.
const total = LINHAS.total.escrever;
const DERROTA = LINHAS.derrota.escrever("").replace(/ A palavra era: $/, "");
const TODAS = LINHAS.todas.escrever();
const vitoria = LINHAS.vitoria.escrever;

// The card of the board's end, if one has come: the lost round, the won word, the session's end,
// every word, Encerrar, or the game's farewell, each in the game's own words where it has them,
// and each clearing the one before. { texto, tipo } of its first line, and the text of its second.
function situacaoDe(dialogo, terminada) {
    const nenhuma = [{ texto: "", tipo: "" }, ""];
    if (terminada || dialogo.despedida) {
        if (interrompida(dialogo, true)) {
            return [{ texto: ENCERRADO, tipo: "encerrado" }, dialogo.despedida];  // mid-session
        }
        return dialogo.despedida ? [{ texto: dialogo.despedida, tipo: "saida" }, ""] : nenhuma;
    }
    if (dialogo.regrasAbertas) {
        return nenhuma;  // the rules have a card of their own
    }
    if (dialogo.todas) {
        return [{ texto: TODAS, tipo: "todas" }, total(dialogo.acertadas)];
    }
    // The word lost stands whole in its cells, the letters never found set apart: the card says
    // the rest of the game's sentence.
    if (dialogo.encerrada && dialogo.fim === "derrota") {
        return [{ texto: DERROTA, tipo: "derrota" },
            total(dialogo.acertadas)];
    }
    if (dialogo.encerrada && dialogo.rodada) {
        return [{ texto: total(dialogo.acertadas), tipo: "resultado" }, ""];
    }
    if (dialogo.fim === "vitoria") {
        return [{ texto: vitoria(dialogo.palavra), tipo: "vitoria" }, LINHAS.erros.escrever(dialogo.erros, dialogo.maximo)];
    }
    return nenhuma;
}

// A tried letter's key, as a screen reader names it: its letter and its result.
const RESULTADOS = { certa: "está na palavra", errada: "não está na palavra" };
export const nomeDaTecla = (letra, resultado) => (resultado ? `${letra}, ${RESULTADOS[resultado]}` : null);

// The word's cells: each its letter and kind. A lost round shows the whole word, the letters that
// were never found set apart.
function celulasDe(dialogo) {
    return [...dialogo.mascara].map((letra, i) => {
        if (dialogo.fim === "derrota" && letra === "_") {
            return { letra: dialogo.palavra[i], tipo: "perdida" };
        }
        return { letra, tipo: letra === "_" ? "oculta" : "achada" };
    });
}

// The ends' cards that close a session, which hold its summary.
const DA_SESSAO = new Set(["derrota", "resultado", "todas"]);
const figurasDaSessao = ({ tipo }, resumo) => (resumo && DA_SESSAO.has(tipo) ? linhaDoResumo(resumo) : "");
// The last guess's answer in the game's words, while the round is on the board.
const ultimaDe = (dialogo, naMesa) => (naMesa && dialogo.ultima ? LINHAS[dialogo.ultima[0]].escrever(dialogo.ultima[1]) : "");

// The board for `dialogo`; with `terminada`, once the run has ended; `resumo`, the statistics
// (estatisticas.mjs resumoDe), if the page keeps them.
//   rodada         the rounds begun, so that a change can be told from a new round's
//   erros, maximo  the drawing's parts shown, of how many: none once every word is guessed, the
//                  figure freed (`livre`); `contagem`, the errors as the game counts them, while
//                  a round is on the board, and `marcas`, one mark for each guess that loses,
//                  filled for each error; `ultima`, the last guess's answer in the game's words
//   celulas        the word's cells, as celulasDe; `fim` the round's end, if any
//   situacao       the end's card, { texto, tipo }; placar, its second line; sessao, at a
//                  session's end, its line of figures ("" if none)
//   regras         the rules' lines from their title, while the rules are the last thing shown
//   tentadas       each letter's result in the round: "certa", "errada", or undefined
//   pergunta       the question whose keys are shown, or null between questions
export function vistaDoQuadro(dialogo, terminada = false, resumo = null) {
    const [situacao, placar] = situacaoDe(dialogo, terminada);
    const livre = dialogo.todas && !terminada && !dialogo.despedida;
    // The farewell clears the board of the last session; the errors are counted while a round is on it.
    const saida = situacao.tipo === "saida";
    const naMesa = dialogo.rodada && !dialogo.regrasAbertas && !livre && !terminada && !dialogo.despedida;
    const tentadas = {};
    for (const letra of LETRAS) {
        tentadas[letra] = dialogo.rodada ? dialogo.tentadas[letra] : undefined;
    }
    return {
        rodada: dialogo.rodadas,
        erros: dialogo.rodada && !livre && !saida ? dialogo.erros : 0,
        maximo: dialogo.maximo,
        contagem: naMesa ? `Erros: ${dialogo.erros} de ${dialogo.maximo}` : "",
        ultima: ultimaDe(dialogo, naMesa),
        marcas: naMesa ? "●".repeat(dialogo.erros) + "○".repeat(Math.max(dialogo.maximo - dialogo.erros, 0)) : "",
        livre,
        celulas: saida ? [] : celulasDe(dialogo),
        fim: saida ? null : dialogo.fim,
        situacao,
        placar,
        sessao: figurasDaSessao(situacao, resumo),
        regras: dialogo.regrasAbertas ? dialogo.textoDasRegras : null,
        tentadas,
        pergunta: dialogo.pergunta,
    };
}

// The longest end the round just begun can have: the texts of the card's lines, whose room the
// board keeps. The longest first line of a loss, a won word as long as the mask and every word
// won; under it the won word's errors or the session's total, and the session's figures at their
// longest.
const maisLonga = (textos) => textos.reduce((a, b) => (b.length > a.length ? b : a));
export const reservaDe = (dialogo) => [maisLonga([DERROTA, TODAS, vitoria("M".repeat(dialogo.mascara.length))]),
    maisLonga([total(dialogo.acertadas), LINHAS.erros.escrever(dialogo.maximo, dialogo.maximo)]),
    linhaDoResumo({ sequencia: 999, melhorSequencia: 999 })];
