// What a screen reader says of the game, with no DOM: each answer once, the text that the game
// wrote since it last waited, as a listener needs it. A screen reader is silent on "_" and on the
// banners of "=", so the word is spelled, each hidden letter said as "vazio"; of the masks, counts
// and prompts of several guesses typed at once, only the last is said; and the end of a session,
// as the board tells it, comes before the menu that follows it. Of a huge answer (a paste) only
// its end is said. The lines are known by their kinds (textos.mjs); a round brought back by a
// reload is said from the dialogue's state.

import { antesDaPalavra, LINHAS, PROMPT_DE, PROMPTS as PROMPTS_DO_JOGO, tipoDe } from "./textos.mjs";
import { fimDaSessao } from "./vistaDoQuadro.mjs";

const LIMITE = 600;  // characters in one announcement, about
const PROMPTS = PROMPTS_DO_JOGO.map((prompt) => prompt.trimEnd());  // as they are said
const RETOMADO = "Jogo retomado.";

// The game writes no accents, and a speech synthesizer says its "nao" and "opcao" wrongly: what
// the page says is Portuguese as it is spoken. The game's bytes and the transcript keep their own.
const ACENTOS = { nao: "não", esta: "está", opcao: "opção", voce: "você", sessao: "sessão", parabens: "parabéns",
                  maximo: "máximo", invalida: "inválida" };
export const falado = (texto) => texto.replace(new RegExp(`\\b(?:${Object.keys(ACENTOS).join("|")})\\b`, "gi"), (palavra) => {
    const dita = ACENTOS[palavra.toLowerCase()];
    return palavra[0] === palavra[0].toLowerCase() ? dita : dita[0].toUpperCase() + dita.slice(1);
});

const soletrar = (letras) => [...letras].map((letra) => (letra === "_" ? "vazio" : letra)).join(", ");

// The word as it stands, "_" for a hidden letter, spelled; and a line that ends in the word.
const falaDaMascara = (letras) => `Palavra de ${letras.length} letras: ${soletrar(letras)}.`;
const falaDaPalavra = (tipo, palavra) => `${antesDaPalavra(tipo)} ${palavra}: ${soletrar(palavra)}.`;
// Any other line, a sentence of its own, for the pause between them; the quotes round a letter unsaid.
const frase = (texto) => texto.replace(/'(.)'/g, "$1").replace(/[^.!?:]$/, "$&.");

// The board as a screen reader reads its region, while a round is on it: the word as it stands,
// the letters missed, and the errors; "" otherwise. `vista` is vistaDoQuadro's.
export function leituraDoQuadro({ contagem, celulas, tentadas }) {
    if (!contagem) {
        return "";
    }
    const erradas = Object.keys(tentadas).filter((letra) => tentadas[letra] === "errada");
    const mascara = celulas.map(({ letra, tipo }) => (tipo === "oculta" ? "_" : letra)).join("");
    return [falaDaMascara(mascara), erradas.length ? `Erradas: ${erradas.join(", ")}.` : "", `${contagem}.`]
        .filter(Boolean).join(" ");
}

// A line of the game's text as it is said, or "" for one with nothing to say.
function dizer(linha, tipo, valores) {
    if (tipo === "mascara") {
        return falaDaMascara(valores[0].replaceAll(" ", ""));
    }
    if (tipo === "vitoria" || tipo === "derrota") {
        return falaDaPalavra(tipo, valores[0]);
    }
    const texto = linha.trim().replace(/ {2,}/g, " ");
    return /[^=\s]/.test(texto) ? frase(texto) : "";
}

// The lines of `texto`, each prompt apart and each with its kind: the game writes a prompt with no
// line end, and what it writes next may follow on its line. A line indented and in lower case goes
// on the one before it, as the last rule does, and is said as one sentence with it.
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
        const [tipo, ...valores] = PROMPTS.includes(linha.trim()) ? ["prompt"] : tipoDe(linha) ?? [];
        linhas.push({ tipo, valores, texto: linha });
    }
    return linhas;
}

// Of each kind, only the last line is said; lines of no kind are all said.
const UMA_SO = new Set(["prompt", "mascara", "erros"]);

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
    linhas.forEach(({ tipo, valores, texto: linha }, i) => {
        if (fim && tipo === "titulo") {
            ditas.push(fim);
            fim = "";
        }
        if (tipo !== "prompt" && (!UMA_SO.has(tipo) || ultimas[tipo] === i)) {
            ditas.push(dizer(linha, tipo, valores));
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
    return falado([...ditas, esperando].filter(Boolean).join(" "));
}

// What a round brought back by a reload says: that it was resumed, and the state as it stands
// (the word spelled, the errors, the question that waits), never the history.
export function retomadaDe(dialogo) {
    const { pergunta, mascara, erros, maximo, palavra } = dialogo;
    const estado = {
        letra: () => [falaDaMascara(mascara), frase(LINHAS.erros.escrever(erros, maximo))],
        continuar: () => [falaDaPalavra("vitoria", palavra)],
        menu: () => [],
    }[pergunta]?.() ?? [];
    const prompt = pergunta ? PROMPT_DE[pergunta].trimEnd() : "";
    return falado([RETOMADO, ...estado, prompt].filter(Boolean).join(" "));
}

// Whether the game said its own total of the session in `texto`.
const disseOTotal = (texto) => texto.split("\n").some((linha) => tipoDe(linha)?.[0] === "total");

// The speech of a run, answer by answer: `narrar` is told each answer as the run tells its view,
// { texto, cortada, dialogo, terminada, retomada }, and gives what is said of it. The end of the
// session or of the run is said once, and not where the game has said it with its total.
export function criarNarrador() {
    let fimDito = "";
    return function narrar({ texto, cortada = false, dialogo, terminada = false, retomada = false }) {
        const fim = fimDaSessao(dialogo, terminada);
        const dito = fim === fimDito || (fim !== "" && !dialogo.todas && disseOTotal(texto));
        fimDito = fim;
        return retomada && !terminada ? retomadaDe(dialogo) : falaDe(texto, dito ? "" : fim, { cortada });
    };
}
