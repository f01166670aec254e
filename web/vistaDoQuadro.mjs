// What the board shows for a state of the dialogue, as lerDialogo reads it, with no DOM: the
// errors, the word's cells, the end and the score, the letter keys' results, and the keys of the
// question that waits. quadro.mjs only puts it on the page.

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
        return [{ texto: vitoria(dialogo.palavra), tipo: "vitoria" }, ""];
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

// The board for `dialogo`; with `terminada`, once the run has ended.
//   rodada         the rounds begun, so that a change can be told from a new round's
//   erros, maximo  the drawing's parts shown, of how many: none once every word is guessed, the
//                  figure freed (`livre`); `contagem`, the errors as the game counts them, while
//                  a round is on the board, and `marcas`, one mark for each guess that loses,
//                  filled for each error
//   celulas        the word's cells, as celulasDe; `fim` the round's end, if any
//   situacao       the end's card, { texto, tipo }; placar, its second line
//   regras         the rules' lines from their title, while the rules are the last thing shown
//   tentadas       each letter's result in the round: "certa", "errada", or undefined
//   pergunta       the question whose keys are shown, or null between questions
export function vistaDoQuadro(dialogo, terminada = false) {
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
        marcas: naMesa ? "●".repeat(dialogo.erros) + "○".repeat(Math.max(dialogo.maximo - dialogo.erros, 0)) : "",
        livre,
        celulas: saida ? [] : celulasDe(dialogo),
        fim: saida ? null : dialogo.fim,
        situacao,
        placar,
        regras: dialogo.regrasAbertas ? dialogo.textoDasRegras : null,
        tentadas,
        pergunta: dialogo.pergunta,
    };
}

// The longest end the round just begun can have: the texts of the card's two lines, whose room the
// board keeps. The longest first line of a loss, a won word as long as the mask and every word
// won, each with the total under it but the won word.
export const reservaDe = (dialogo) => [[DERROTA, TODAS, vitoria("M".repeat(dialogo.mascara.length))]
    .reduce((a, b) => (b.length > a.length ? b : a)), total(dialogo.acertadas)];
