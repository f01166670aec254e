// How the player does, across visits: the sessions, the words won and lost, the streaks of words
// won, the best session, and what each won word cost in errors. They live in the origin's
// localStorage, and are counted from the ends that the reader keeps in order (leitor.mjs,
// `finais`), no DOM here. Each run is known by an id that its replays keep (registro.mjs), and the
// store holds how many of each recent run's ends it has counted: a reload, whose replay comes to
// the same ends again, a second tab of the same run and a new page count none twice.
//
// Any page of the origin can write the store: it is taken up only with exactly its fields, each a
// whole number in its range and all of them consistent, and within TAMANHO; anything else is
// dropped and the count starts again. Where the browser refuses the store or it is full, the
// figures are this visit's alone, and `guardadas` says so.

import { FIM_DA_SESSAO, PERDIDA } from "./leitor.mjs";

export const CHAVE_DAS_ESTATISTICAS = "forca.estatisticas";
export const ERROS = 6;         // a won word costs 0 to 5 errors: the sixth loses it
const EXECUCOES = 32;           // the runs whose ends are remembered as counted
const TAMANHO = 4096;           // characters of the stored text, at most
const MAIOR = 1e9;              // the largest count

const inteiro = (n) => Number.isInteger(n) && n >= 0 && n <= MAIOR;
const CAMPOS = "contadas,erros,ganhas,melhorSequencia,melhorSessao,perdidas,sequencia,sessoes";

export const vazias = () => ({ sessoes: 0, ganhas: 0, perdidas: 0, sequencia: 0, melhorSequencia: 0, melhorSessao: 0,
                               erros: Array(ERROS).fill(0), contadas: [] });

// Whether `lido`, as JSON.parse gave it, is a store of the page's: its fields, and each figure
// one that counting could have made.
export function validas(lido) {
    if (typeof lido !== "object" || lido === null || Array.isArray(lido) || Object.keys(lido).sort().join() !== CAMPOS) {
        return false;
    }
    const { sessoes, ganhas, perdidas, sequencia, melhorSequencia, melhorSessao, erros, contadas } = lido;
    return [sessoes, ganhas, perdidas, sequencia, melhorSequencia, melhorSessao].every(inteiro) &&
        Array.isArray(erros) && erros.length === ERROS && erros.every(inteiro) &&
        erros.reduce((a, b) => a + b, 0) === ganhas &&
        sequencia <= melhorSequencia && melhorSequencia <= ganhas && melhorSessao <= ganhas &&
        Array.isArray(contadas) && contadas.length <= EXECUCOES &&
        contadas.every((c) => Array.isArray(c) && c.length === 2 && typeof c[0] === "string" &&
                       /^[0-9a-f]{16}$/.test(c[0]) && inteiro(c[1]));
}

export function lerEstatisticas(texto) {
    if (typeof texto !== "string" || texto.length > TAMANHO) {
        return vazias();
    }
    try {
        const lido = JSON.parse(texto);
        return validas(lido) ? lido : vazias();
    } catch {
        return vazias();
    }
}

// The words won in the session whose ends `finais` holds, up to `fim`.
const ganhasNaSessao = (finais, fim) => {
    const inicio = finais.lastIndexOf(FIM_DA_SESSAO, fim - 1) + 1;
    return [...finais.slice(inicio, fim)].filter((c) => c !== PERDIDA).length;
};

// `estatisticas` with the ends of run `id` that it has not counted yet: `finais`, and with
// `terminada` a session that the run left unended counted as ended. A new object; the same one
// if there was nothing new.
export function contar(estatisticas, id, finais, terminada = false) {
    if (terminada && finais.length > 0 && !finais.endsWith(FIM_DA_SESSAO)) {
        finais += FIM_DA_SESSAO;
    }
    const contada = estatisticas.contadas.find(([outro]) => outro === id);
    const desde = contada ? contada[1] : 0;
    if (finais.length <= desde) {
        return estatisticas;
    }
    const novas = { ...estatisticas, erros: [...estatisticas.erros] };
    for (let i = desde; i < finais.length; i += 1) {
        const fim = finais[i];
        if (fim === FIM_DA_SESSAO) {
            novas.sessoes += 1;
            novas.melhorSessao = Math.max(novas.melhorSessao, ganhasNaSessao(finais, i));
        } else if (fim === PERDIDA) {
            novas.perdidas += 1;
            novas.sequencia = 0;
        } else {
            novas.ganhas += 1;
            novas.erros[Math.min(Number(fim), ERROS - 1)] += 1;
            novas.sequencia += 1;
            novas.melhorSequencia = Math.max(novas.melhorSequencia, novas.sequencia);
        }
    }
    for (const campo of ["sessoes", "ganhas", "perdidas", "sequencia", "melhorSequencia", "melhorSessao"]) {
        novas[campo] = Math.min(novas[campo], MAIOR);
    }
    novas.contadas = [[id, finais.length], ...estatisticas.contadas.filter(([outro]) => outro !== id)]
        .slice(0, EXECUCOES);
    return novas;
}

// The figures as the page shows them: the share won in whole percent, 0 with no word played.
export function resumoDe(estatisticas) {
    const { sessoes, ganhas, perdidas, sequencia, melhorSequencia, melhorSessao, erros } = estatisticas;
    const jogadas = ganhas + perdidas;
    return { sessoes, ganhas, perdidas, jogadas, sequencia, melhorSequencia, melhorSessao, erros,
             percentual: jogadas ? Math.round((100 * ganhas) / jogadas) : 0 };
}

// The session's ends in `finais`: the last session's, once it has ended, or the one under way.
export function sessaoDe(finais) {
    const fim = finais.endsWith(FIM_DA_SESSAO) ? finais.length - 1 : finais.length;
    return finais.slice(finais.lastIndexOf(FIM_DA_SESSAO, fim - 1) + 1, fim);
}

// The text to share of a session, from its ends (sessaoDe): its score, and each word's errors as
// marks, a filled one for each error, with its result. Never a word.
export function compartilhavel(sessao) {
    const ganhas = [...sessao].filter((c) => c !== PERDIDA).length;
    const linhas = [...sessao].map((fim) => (fim === PERDIDA ? `${"●".repeat(ERROS)} enforcado` :
        `${"●".repeat(Number(fim))}${"○".repeat(ERROS - Number(fim))} acertada`));
    return [`Jogo da Forca: ${ganhas} de ${sessao.length} ${sessao.length === 1 ? "palavra" : "palavras"}`, ...linhas].join("\n");
}

// The origin's localStorage, if the browser gives it.
function armazemDaOrigem() {
    try {
        return globalThis.localStorage ?? null;
    } catch {
        return null;  // refused, as where the browser keeps nothing of the origin
    }
}

// The store of `armazem` (localStorage, if the browser gives it, taken only when first used, after
// the page's first prompt): { ler(), contar(id, finais, terminada), apagar(), guardadas } with
// `guardadas` false where nothing can be kept.
export function criarEstatisticas(dado) {
    let memoria = vazias();  // this visit's, where the store fails
    let armazem;
    let guardadas;
    function abrir() {
        if (armazem === undefined) {
            armazem = dado === undefined ? armazemDaOrigem() : dado;
            guardadas = Boolean(armazem);
        }
    }

    function ler() {
        abrir();
        if (!guardadas) {
            return memoria;
        }
        try {
            return lerEstatisticas(armazem.getItem(CHAVE_DAS_ESTATISTICAS));
        } catch {
            guardadas = false;
            return memoria;
        }
    }

    function gravar(estatisticas) {
        memoria = estatisticas;
        if (guardadas) {
            try {
                armazem.setItem(CHAVE_DAS_ESTATISTICAS, JSON.stringify(estatisticas));
            } catch {
                guardadas = false;  // full or refused: the figures go on in memory
            }
        }
    }

    return {
        ler,
        contar(id, finais, terminada) {
            const antes = ler();
            const depois = contar(antes, id, finais, terminada);
            if (depois !== antes) {
                gravar(depois);
            }
            return depois;
        },
        apagar() {
            abrir();
            memoria = vazias();
            if (guardadas) {
                try {
                    armazem.removeItem(CHAVE_DAS_ESTATISTICAS);
                } catch {
                    guardadas = false;
                }
            }
        },
        get guardadas() {
            abrir();
            return guardadas;
        },
    };
}

// The session's end card's line of figures, in the page's words.
export const linhaDoResumo = ({ sequencia, melhorSequencia }) => `Sequência ${sequencia}, recorde ${melhorSequencia}`;

// The dialog's figures, as terms and their values, and the errors that each won word cost.
export function figurasDe(resumo) {
    const palavras = (n) => `${n} ${n === 1 ? "palavra" : "palavras"}`;
    return {
        termos: [
            ["Sessões", String(resumo.sessoes)],
            ["Palavras acertadas", `${resumo.ganhas} de ${resumo.jogadas} (${resumo.percentual}%)`],
            ["Palavras perdidas", String(resumo.perdidas)],
            ["Sequência atual", palavras(resumo.sequencia)],
            ["Melhor sequência", palavras(resumo.melhorSequencia)],
            ["Melhor sessão", palavras(resumo.melhorSessao)],
        ],
        erros: resumo.erros.map((n, i) => [`${i} ${i === 1 ? "erro" : "erros"}`, n]),
    };
}
