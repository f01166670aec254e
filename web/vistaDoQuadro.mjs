// What the board shows for a state of the dialogue, as lerDialogo reads it, with no DOM: the
// errors, the word's cells, the end and the score, the letter keys' results, and the keys of the
// question that waits. quadro.mjs only puts it on the page.

export const LETRAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const palavras = (n) => `${n} ${n === 1 ? "palavra acertada" : "palavras acertadas"}`;

// How the session, or the run, ended, as the board says it, once it has; "" while it goes on.
export function fimDaSessao(dialogo, terminada = false) {
    if (dialogo.todas) {
        return `Você acertou todas as ${dialogo.acertadas} palavras!`;
    }
    if (dialogo.encerrada) {
        return `Fim da sessão: ${palavras(dialogo.acertadas)}.`;
    }
    return terminada && dialogo.rodada ? "Jogo encerrado." : "";
}

// The round's end while the session goes on, the session's once it has ended, or the run's, in a
// box, with the score below it: { texto, tipo } of the box, and the score's text.
function situacaoDe(dialogo, terminada) {
    const fim = fimDaSessao(dialogo, terminada);
    if (dialogo.todas) {
        return [{ texto: fim, tipo: "todas" }, ""];
    }
    if (dialogo.encerrada && dialogo.fim === "derrota") {
        return [{ texto: `Você foi enforcado. A palavra era ${dialogo.palavra}.`, tipo: "derrota" }, fim];
    }
    if (fim) {
        return [{ texto: fim, tipo: "resultado" }, ""];
    }
    const placar = dialogo.rodada ? `Palavras acertadas: ${dialogo.acertadas}` : "";
    return dialogo.fim === "vitoria" ? [{ texto: "Você acertou a palavra!", tipo: "vitoria" }, placar] : [{ texto: "", tipo: "" }, placar];
}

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
//   erros, maximo  the drawing's parts shown, of how many
//   celulas        the word's cells, as celulasDe; `fim` the round's end, if any
//   situacao       the end's box, { texto, tipo }; placar, the score under it
//   tentadas       each letter's result in the round: "certa", "errada", or undefined
//   pergunta       the question whose keys are shown, or null between questions
export function vistaDoQuadro(dialogo, terminada = false) {
    const [situacao, placar] = situacaoDe(dialogo, terminada);
    const tentadas = {};
    for (const letra of LETRAS) {
        tentadas[letra] = dialogo.rodada ? dialogo.tentadas[letra] : undefined;
    }
    return {
        erros: dialogo.rodada ? dialogo.erros : 0,
        maximo: dialogo.maximo,
        celulas: celulasDe(dialogo),
        fim: dialogo.fim,
        situacao,
        placar,
        tentadas,
        pergunta: dialogo.pergunta,
    };
}

// The longest end the round just begun can have, a loss with a word as long as its mask: the
// texts of the box and of the line under it, whose room the board keeps.
export const reservaDe = (dialogo) => [`Você foi enforcado. A palavra era ${"M".repeat(dialogo.mascara.length)}.`,
    `Fim da sessão: ${palavras(dialogo.acertadas)}.`];
