// What a screen reader says of the game: each answer once, when the game waits for the next line,
// in a status region of its own, so that it is said whole and in order, its prompt last. The
// transcript is no live region, so what was said is never said again. The answer is the game's
// own text, as a listener needs it: a screen reader is silent on "_" and on the banners of "=", so
// the word is spelled, each hidden letter said as "vazio"; of the masks, counts and prompts of
// several guesses typed at once, only the last is said; and the end of a session, as the board
// tells it, comes before the menu that follows it. Of a huge answer (a paste) only its end is said.

import { PROMPTS as PROMPTS_DO_JOGO } from "./leitor.mjs";

const LIMITE = 600;  // characters in one announcement, about
const PROMPTS = PROMPTS_DO_JOGO.map((prompt) => prompt.trimEnd());  // as they are said

const soletrar = (letras) => [...letras].map((letra) => (letra === "_" ? "vazio" : letra)).join(", ");

// A line of the game's text as it is said, or "" for one with nothing to say.
function dizer(linha) {
    const texto = linha.trim().replace(/ {2,}/g, " ");
    const mascara = /^Palavra: ((?:\S )*\S)$/.exec(texto);
    if (mascara) {
        const letras = mascara[1].replaceAll(" ", "");
        return `Palavra de ${letras.length} letras: ${soletrar(letras)}.`;
    }
    const fim = /^(.*(?:A palavra era|acertou a palavra)): ([A-Z]+)$/.exec(texto);
    if (fim) {
        return `${fim[1]} ${fim[2]}: ${soletrar(fim[2])}.`;
    }
    if (!/[^=\s]/.test(texto)) {
        return "";
    }
    // Each line a sentence of its own, for the pause between them.
    return texto.replace(/'(.)'/g, "$1").replace(/[^.!?:]$/, "$&.");
}

// The lines of `texto`, each prompt apart: the game writes a prompt with no line end, and what
// answers it, typed ahead, follows on its line.
function separar(texto) {
    const linhas = [];
    for (let linha of texto.split("\n")) {
        for (let prompt; (prompt = PROMPTS.find((p) => linha.startsWith(p + " ") && linha.trim() !== p));) {
            linhas.push({ tipo: "prompt", texto: prompt });
            linha = linha.slice(prompt.length + 1);
        }
        const tipo = PROMPTS.includes(linha.trim()) ? "prompt" : /^(Palavra|Erros): /.exec(linha)?.[1];
        linhas.push({ tipo, texto: linha });
    }
    return linhas;
}

// What the screen reader is to say of `texto`, the game's text since it last waited, with `fim`,
// the end of a session or of the run, if one has just come. With `cortada`, `texto` is only the
// end of the answer, from within a line.
export function falaDe(texto, fim = "", { cortada = false } = {}) {
    const linhas = separar(cortada ? texto.slice(texto.indexOf("\n") + 1) : texto);
    const ultimas = {};
    linhas.forEach(({ tipo }, i) => {
        ultimas[tipo] = i;
    });
    const esperando = linhas.at(-1).tipo === "prompt" ? linhas.at(-1).texto.trim() : "";
    let ditas = [];
    linhas.forEach(({ tipo, texto: linha }, i) => {
        if (fim && /^ *JOGO DA FORCA *$/.test(linha)) {
            ditas.push(fim);
            fim = "";
        }
        if (tipo !== "prompt" && (!tipo || ultimas[tipo] === i)) {
            ditas.push(dizer(linha));
        }
    });
    ditas = [...ditas, fim].filter(Boolean);
    // A long answer: its end, from a line's start.
    if (cortada || ditas.join(" ").length + esperando.length > LIMITE) {
        const fimDela = [];
        for (let i = ditas.length - 1; i >= 0 && [...fimDela, ditas[i], esperando].join(" ").length < LIMITE - 40; i -= 1) {
            fimDela.unshift(ditas[i]);
        }
        ditas = ["Mais texto antes, na transcrição.", ...fimDela];
    }
    return [...ditas, esperando].filter(Boolean).join(" ");
}

export function criarAnuncio(regiao) {
    return {
        // Says `fala`, in a new paragraph, so that an answer the same as the last is said too.
        anunciar(fala) {
            if (fala) {
                const paragrafo = document.createElement("p");
                paragrafo.textContent = fala;
                regiao.replaceChildren(paragrafo);
            }
        },
    };
}
