// The board's source: the dialogue as a player reads it. The game's bytes are fixed line for
// line, so the page learns the round's state from the very lines it shows, and the game needs no
// second channel to the page. lerDialogo takes the game's text as it comes, in pieces of any size,
// and keeps:
//   pergunta   the question that the game last asked and that nothing has answered yet:
//              "menu", "letra", "continuar", or null
//   rodada     whether a round has begun since the page started the game
//   rodadas    how many rounds have begun
//   regras     how many times the rules have been shown, and `textoDasRegras` their lines as the
//              game last wrote them, from their title; `regrasAbertas` while they are the last
//              thing the game wrote, until the player answers the menu that follows them
//   mascara    the word as last shown, "_" for each letter still hidden
//   palavra    the word itself, once the round has ended
//   erros      the wrong guesses of the round, and `maximo`, the guesses that lose it
//   tentadas   each character guessed in the round: "certa" or "errada"; `ultima`, the last
//              guess's answer, as ["certa", letter] or ["errada", letter], or null
//   fim        how the round ended: null while it goes on, "vitoria" or "derrota"
//   todas      every word of the list has been guessed
//   acertadas  the session's words guessed, as the game counts them
//   encerrada  the session has ended: a round was lost, every word was guessed, or the game is
//              back at its menu after a round, whether or not it waits there
//   despedida  the game's farewell, once it has said it: "" before
//   finais     each end the run has come to, in order, one character each: a won word's errors
//              ("0" to "5"), "x" for a lost word, and "|" for a session's end, which the statistics
//              (estatisticas.mjs) count from

import { PERGUNTAS, PROMPTS, podeSer, tipoDe } from "./textos.mjs";

// What each line that the board follows says of the dialogue, by its kind (textos.mjs).
// A session's end, once: a loss is followed by the total, every word by the total too.
function encerrar(q) {
    if (!q.encerrada) {
        q.encerrada = true;
        q.finais += FIM_DA_SESSAO;
    }
}
export const FIM_DA_SESSAO = "|";
export const PERDIDA = "x";

const APLICAR = {
    regras: (q, linha) => {
        Object.assign(q, { regras: q.regras + 1, regrasAbertas: true, textoDasRegras: [linha.trim()] });
    },
    rodada: (q) => {
        Object.assign(q, { rodada: true, rodadas: q.rodadas + 1, mascara: "", palavra: "", erros: 0, tentadas: {},
                           fim: null, todas: false, encerrada: false, ultima: null });
    },
    acertadas: (q, linha, n) => { q.acertadas = Number(n); },
    mascara: (q, linha, letras) => { q.mascara = letras.replaceAll(" ", ""); },
    erros: (q, linha, n, maximo) => { q.erros = Number(n); q.maximo = Number(maximo); },
    certa: (q, linha, letra) => { q.tentadas[letra] = "certa"; q.ultima = ["certa", letra]; },
    errada: (q, linha, letra) => { q.tentadas[letra] = "errada"; q.ultima = ["errada", letra]; },
    vitoria: (q, linha, palavra) => {
        Object.assign(q, { palavra, mascara: palavra, fim: "vitoria", acertadas: q.acertadas + 1 });
        q.finais += String(Math.min(q.erros, 9));
    },
    derrota: (q, linha, palavra) => {
        Object.assign(q, { palavra, fim: "derrota", erros: q.maximo });
        q.finais += PERDIDA;
    },
    total: (q, linha, n) => { q.acertadas = Number(n); encerrar(q); },
    todas: (q) => { q.todas = true; encerrar(q); },
    despedida: (q, linha) => { q.despedida = linha; },
};
const REGRAS = 5;  // the lines of the rules under their title

export function criarLeitor() {
    const quadro = {
        pergunta: null, rodada: false, rodadas: 0, regras: 0, mascara: "", palavra: "", erros: 0, maximo: 6,
        tentadas: {}, ultima: null, fim: null, todas: false, acertadas: 0, encerrada: false,
        textoDasRegras: [], regrasAbertas: false, despedida: "", finais: "",
    };
    let resto = "";  // the line begun and not yet ended

    // The menu's prompt after a round: the session is over, though what was typed ahead may
    // answer it at once.
    function perguntado(pergunta) {
        if (PERGUNTAS[pergunta] === "menu" && quadro.rodada) {
            encerrar(quadro);
        }
    }

    function lerLinha(linha) {
        for (const pergunta of PROMPTS) {
            if (linha.startsWith(pergunta)) {
                perguntado(pergunta);
                quadro.regrasAbertas = false;  // a question answered: the player has gone on
                linha = linha.slice(pergunta.length);
            }
        }
        if (quadro.regrasAbertas && quadro.textoDasRegras.length <= REGRAS) {
            quadro.textoDasRegras.push(linha);
            return;
        }
        const [tipo, ...valores] = tipoDe(linha) ?? [];
        APLICAR[tipo]?.(quadro, linha, ...valores);
    }

    return function lerDialogo(texto) {
        let fim = texto.indexOf("\n");
        if (fim < 0) {
            resto += texto;
        } else {
            lerLinha(resto + texto.slice(0, fim));
            let inicio = fim + 1;
            for (fim = texto.indexOf("\n", inicio); fim >= 0; fim = texto.indexOf("\n", inicio)) {
                if (quadro.regrasAbertas || podeSer(texto, inicio)) {
                    lerLinha(texto.slice(inicio, fim));
                }
                inicio = fim + 1;
            }
            resto = texto.slice(inicio);
        }
        quadro.pergunta = PERGUNTAS[resto] ?? null;
        perguntado(resto);
        return quadro;
    };
}
