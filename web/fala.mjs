// What a screen reader says of the game, with no DOM: each answer once, the text that the game
// wrote since it last waited, as a listener needs it. A screen reader is silent on "_" and on the
// banners of "=", so the word is spelled, each hidden letter said as "vazio"; of the masks, counts
// and prompts of several guesses typed at once, only the last is said; and the end of a session,
// as the board tells it, comes before the menu that follows it. Of a huge answer (a paste) only
// its end is said. The lines are known by their kinds (textos.mjs); a round brought back by a
// reload is said from the dialogue's state.

import { antesDaPalavra, LINHAS, PROMPT_DE, PROMPTS as PROMPTS_DO_JOGO, tipoDe } from "./textos.mjs";
import { fimDaSessao } from "./vistaDoQuadro.mjs";

export const LIMITE = 600;  // characters in one announcement, about
const PROMPTS = PROMPTS_DO_JOGO.map((prompt) => prompt.trimEnd());  // as they are said
const RETOMADO = "Jogo retomado.";

// The game writes no accents, and a speech synthesizer says its "nao" and "opcao" wrongly: what
// the page says is Portuguese as it is spoken. The game's bytes and the transcript keep their own.
// Each pair is a word's unaccented end and its accented one (Opcao and opcao, Voce and voce).
const ACENTOS = [["nao esta", "não está"], ["pcao", "pção"], ["oce", "ocê"], ["essao", "essão"], ["rabens", "rabéns"],
                 ["aximo", "áximo"], ["nvalida", "nválida"]];
export const falado = (texto) => ACENTOS.reduce((dito, [sem, com]) => dito.replaceAll(sem, com), texto);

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

// Where `letra` stands in the word `mascara`, as ordinals: "a 1ª e a 4ª".
function lugares(mascara, letra) {
    const onde = [...mascara].flatMap((c, i) => (c === letra ? [`a ${i + 1}ª`] : []));
    return onde.length > 1 ? `${onde.slice(0, -1).join(", ")} e ${onde.at(-1)}` : onde[0];
}

// A line of the game's text as it is said, or "" for one with nothing to say. Within a round, a
// hit says where its letter landed in `mascara`, the answer's last word, and the word says only
// how many letters are left: it is spelled whole at a new round (`nova`) and at the end.
// `tentadas` are the letters tried before the answer; `perdidas`, at a loss, those never found.
function dizer(linha, tipo, valores, { mascara, nova, tentadas, perdidas }) {
    if (tipo === "mascara") {
        const letras = valores[0].replaceAll(" ", "");
        const faltam = letras.split("_").length - 1;
        return nova ? falaDaMascara(letras) : faltam === 1 ? "Falta 1 letra." : `Faltam ${faltam} letras.`;
    }
    if (tipo === "vitoria" || tipo === "derrota") {
        return falaDaPalavra(tipo, valores[0]) + (tipo === "derrota" && perdidas ? ` Faltaram: ${perdidas}.` : "");
    }
    const texto = linha.trim().replace(/ {2,}/g, " ");
    const ja = tentadas?.[valores[0]] && (tipo === "certa" || tipo === "errada") ? `${valores[0]} já foi tentada. ` : "";
    if (tipo === "certa" && !nova && mascara?.includes(valores[0])) {
        return `${ja}${frase(texto).slice(0, -1)}: ${lugares(mascara, valores[0])}.`;
    }
    return /[^=\s]/.test(texto) ? ja + frase(texto) : "";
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
// end of the answer, from within a line. `tentadas`, the letters tried before the answer, tell a
// letter tried again; `dialogo`, the dialogue after it (leitor.mjs), a loss's letters never found.
export function falaDe(texto, fim = "", { cortada = false, tentadas, dialogo } = {}) {
    const linhas = separar(cortada ? texto.slice(texto.indexOf("\n") + 1) : texto);
    const ultimas = {};
    linhas.forEach(({ tipo }, i) => {
        ultimas[tipo] = i;
    });
    const esperando = linhas.at(-1).tipo === "prompt" ? linhas.at(-1).texto.trim() : "";
    const perdidas = dialogo?.fim === "derrota" &&
        [...new Set([...dialogo.mascara].flatMap((c, i) => (c === "_" ? [dialogo.palavra[i]] : [])))].join(", ");
    const contexto = { mascara: linhas[ultimas.mascara]?.valores[0].replaceAll(" ", ""), nova: "rodada" in ultimas, tentadas, perdidas };
    let ditas = [];
    linhas.forEach(({ tipo, valores, texto: linha }, i) => {
        if (fim && tipo === "titulo") {
            ditas.push(fim);
            fim = "";
        }
        if (tipo !== "prompt" && (!UMA_SO.has(tipo) || ultimas[tipo] === i)) {
            ditas.push(dizer(linha, tipo, valores, contexto));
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
    let tentadas = {};  // before the answer: the dialogue after it holds the answer's own
    return function narrar({ texto, cortada = false, dialogo, terminada = false, retomada = false }) {
        const fim = fimDaSessao(dialogo, terminada);
        const dito = fim === fimDito || (fim !== "" && !dialogo.todas && disseOTotal(texto));
        fimDito = fim;
        const antes = tentadas;
        tentadas = { ...dialogo.tentadas };
        return retomada && !terminada ? retomadaDe(dialogo) : falaDe(texto, dito ? "" : fim, { cortada, tentadas: antes, dialogo });
    };
}
