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
// answers it, typed ahead, follows on its line. A line indented and in lower case goes on the one
// before it, as the last rule does, and is said as one sentence with it.
function separar(texto) {
    const linhas = [];
    for (let linha of texto.split("\n")) {
        const anterior = linhas.at(-1);
        if (/^ +[a-z]/.test(linha) && anterior && !anterior.tipo) {
            anterior.texto = `${anterior.texto.trimEnd()} ${linha.trim()}`;
            continue;
        }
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

// What a round brought back by a reload says: that it was resumed, and the state as it stands, in
// the game's own lines (the word spelled, the errors, the question that waits), never the history.
export function retomadaDe(dialogo) {
    const estado = {
        letra: `Palavra: ${[...dialogo.mascara].join(" ")} \nErros: ${dialogo.erros} de ${dialogo.maximo}\nDigite uma letra: `,
        continuar: `Parabens! Voce acertou a palavra: ${dialogo.palavra}\nDeseja tentar outra palavra? (S/N): `,
        menu: "Escolha uma opcao: ",
    }[dialogo.pergunta] ?? "";
    return ["Jogo retomado.", falaDe(estado)].filter(Boolean).join(" ");
}

// The answers said and not yet gone from the region: a screen reader says each paragraph added,
// in order; one replaced before it was said, as quick answers 60 ms apart replaced each other,
// would never be. The region is not atomic, so what was said is not said again.
const GUARDADAS = 3;

// A key pressed cuts a screen reader's speech short: Enter pressed three times on a key, the
// answer to the first came between them and was never heard. An answer waits until the keys
// have been still this long, in ms.
const SOSSEGO = 250;

// How long an answer due at `agora` waits, the last key having been pressed at `ultimaTecla`.
const esperaPorSossego = (agora, ultimaTecla) => Math.max(0, ultimaTecla + SOSSEGO - agora);

export function criarAnuncio(regiao) {
    const pendentes = [];
    let ultimaTecla = -Infinity;
    let vez = null;
    regiao.ownerDocument.addEventListener("keydown", (evento) => {
        ultimaTecla = evento.timeStamp;
    }, true);
    // Each answer due, in order, in a paragraph of its own, so that one the same as the last is said too.
    function dizerPendentes({ ja = false } = {}) {
        clearTimeout(vez);
        const espera = ja ? 0 : esperaPorSossego(performance.now(), ultimaTecla);
        if (espera > 0) {
            vez = setTimeout(dizerPendentes, espera);
            return;
        }
        vez = null;
        for (const fala of pendentes.splice(0)) {
            const paragrafo = document.createElement("p");
            paragrafo.textContent = fala;
            regiao.append(paragrafo);
        }
        while (regiao.childElementCount > GUARDADAS) {
            regiao.firstElementChild.remove();
        }
    }
    return {
        // The run's last answer, which is not put in the region but said with the focus that the
        // run's end moves: a focus moved just after an answer is named before it, and cuts it short.
        ultima: "",
        anunciar(fala, { ultima = false } = {}) {
            if (ultima) {
                dizerPendentes({ ja: true });
                this.ultima = fala;
            } else if (fala) {
                pendentes.push(fala);
                if (vez === null) {
                    dizerPendentes();
                }
            }
        },
        // Nothing said is left in the region: a screen reader says again what a modal dialog
        // hid, once the dialog has closed.
        esvaziar() {
            dizerPendentes({ ja: true });
            regiao.replaceChildren();
        },
    };
}
