// The statistics kept across visits (web/estatisticas.mjs), counted from the ends that the page's
// reader finds in the game's own lines: the figures, a run counted once however often its ends come
// back, and a store that is forged, broken, too large, refused or full.
//
//   node --test estatisticas.test.mjs

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
    CHAVE_DAS_ESTATISTICAS, compartilhavel, contar, criarEstatisticas, lerEstatisticas, resumoDe, sessaoDe, vazias,
} from "../../web/estatisticas.mjs";
import { criarLeitor } from "../../web/leitor.mjs";
import { LINHAS, PROMPT_DE } from "../../web/textos.mjs";

// The game's text of a round: its banner, `erradas` misses, and its end; then the question after it.
const e = (tipo, ...argumentos) => LINHAS[tipo].escrever(...argumentos);
function rodada(palavra, erradas, ganha, acertadas) {
    const linhas = [e("rodada"), e("acertadas", acertadas), e("mascara", "_".repeat(palavra.length)), e("erros", 0, 6)];
    for (let i = 1; i <= erradas; i += 1) {
        linhas.push(`${PROMPT_DE.letra}Q`, e("errada", "Q"), e("erros", i, 6));
    }
    if (ganha) {
        linhas.push(e("vitoria", palavra), PROMPT_DE.continuar);
    } else {
        linhas.push(e("derrota", palavra), e("total", acertadas), PROMPT_DE.menu);
    }
    return linhas.join("\n");
}
const NAO = `N\n${e("total", 2)}\n${PROMPT_DE.menu}`;
const finaisDe = (texto) => criarLeitor()(texto).finais;
const ID = "0123456789abcdef";
const OUTRO = "fedcba9876543210";

describe("the statistics count each end once", () => {
    // Two words won, with 2 errors and none, then a loss: one session.
    const sessao = finaisDe(`${PROMPT_DE.menu}2\n${rodada("NUVEM", 2, true, 0)}S\n${rodada("CASA", 0, true, 1)}S\n` +
                            rodada("BOLA", 6, false, 2));

    test("a session's counts, streaks and errors", () => {
        assert.equal(sessao, "20x|");
        assert.deepEqual(resumoDe(contar(vazias(), ID, sessao)), {
            sessoes: 1, ganhas: 2, perdidas: 1, jogadas: 3, sequencia: 0, melhorSequencia: 2, melhorSessao: 2,
            erros: [1, 0, 1, 0, 0, 0], percentual: 67 });
    });

    test("a streak goes on across sessions and runs", () => {
        const ganhas = finaisDe(`${PROMPT_DE.menu}2\n${rodada("NUVEM", 1, true, 0)}S\n${rodada("CASA", 5, true, 1)}${NAO}`);
        assert.equal(ganhas, "15|");
        const duas = contar(contar(vazias(), ID, ganhas), OUTRO, ganhas);
        assert.deepEqual([duas.sessoes, duas.sequencia, duas.melhorSequencia, duas.melhorSessao], [2, 4, 4, 2]);
    });

    test("a replay, a second tab and a reload count nothing twice", () => {
        const meio = sessao.slice(0, 2);  // a reload after two words, its replay, then the loss
        let estatisticas = contar(vazias(), ID, meio);
        assert.equal(contar(estatisticas, ID, meio), estatisticas, "the same ends again: the same object");
        estatisticas = contar(estatisticas, ID, sessao);
        assert.deepEqual(estatisticas, contar(vazias(), ID, sessao));
        assert.equal(contar(estatisticas, ID, sessao), estatisticas);
    });

    test("a run ended mid-session counts its session once", () => {
        const uma = finaisDe(`${PROMPT_DE.menu}2\n${rodada("NUVEM", 3, true, 0)}S\n`);
        const estatisticas = contar(contar(vazias(), ID, uma), ID, uma, true);
        assert.deepEqual([estatisticas.sessoes, estatisticas.ganhas, estatisticas.melhorSessao], [1, 1, 1]);
        assert.equal(contar(estatisticas, ID, uma, true), estatisticas);
    });

    test("only the last 32 runs are remembered", () => {
        let estatisticas = vazias();
        for (let i = 0; i < 40; i += 1) {
            estatisticas = contar(estatisticas, i.toString(16).padStart(16, "0"), "0|");
        }
        assert.deepEqual([estatisticas.contadas.length, estatisticas.ganhas], [32, 40]);
        assert.equal(lerEstatisticas(JSON.stringify(estatisticas)).ganhas, 40, "a full store is still taken up");
    });
});

describe("a stored value is checked", () => {
    const bom = contar(vazias(), ID, "20x|");
    const com = (mudanca) => JSON.stringify({ ...bom, ...mudanca });
    const casos = [
        ["not JSON", "{"],
        ["a figure as text", com({ ganhas: "2" })],
        ["NaN, as JSON writes it", com({ perdidas: null })],
        ["a negative count", com({ perdidas: -1 })],
        ["a fraction", com({ sessoes: 1.5 })],
        ["a field more", com({ extra: 1 })],
        ["a field less", JSON.stringify({ ...bom, sessoes: undefined })],
        ["errors that do not add up to the words won", com({ erros: [5, 0, 0, 0, 0, 0] })],
        ["a streak longer than the words won", com({ melhorSequencia: 3 })],
        ["a best session of more than the words won", com({ melhorSessao: 9 })],
        ["a run's id that is no id", com({ contadas: [["<script>", 1]] })],
        ["too many runs", com({ contadas: Array.from({ length: 33 }, (_, i) => [i.toString(16).padStart(16, "0"), 1]) })],
        ["an array", "[]"],
        ["past its size", com({ lixo: "x".repeat(5000) })],
    ];
    for (const [caso, texto] of casos) {
        test(caso, () => assert.deepEqual(lerEstatisticas(texto), vazias()));
    }
    test("a sound one is taken up", () => assert.deepEqual(lerEstatisticas(JSON.stringify(bom)), bom));
});

describe("the store", () => {
    const armazem = (falhas = {}) => {
        const itens = new Map();
        return {
            itens,
            getItem: (chave) => { if (falhas.ler) throw new Error("SecurityError"); return itens.get(chave) ?? null; },
            setItem: (chave, valor) => { if (falhas.gravar) throw new Error("QuotaExceededError"); itens.set(chave, valor); },
            removeItem: (chave) => itens.delete(chave),
        };
    };

    test("kept, read again, and cleared", () => {
        const guardado = armazem();
        criarEstatisticas(guardado).contar(ID, "2|");
        const outra = criarEstatisticas(guardado);  // the next visit
        assert.deepEqual([outra.ler().ganhas, outra.guardadas], [1, true]);
        outra.apagar();
        assert.deepEqual([guardado.itens.has(CHAVE_DAS_ESTATISTICAS), outra.ler().ganhas], [false, 0]);
    });

    test("a forged store starts again, and is written over", () => {
        const guardado = armazem();
        guardado.itens.set(CHAVE_DAS_ESTATISTICAS, JSON.stringify({ ...vazias(), ganhas: -5 }));
        const estatisticas = criarEstatisticas(guardado);
        assert.deepEqual(estatisticas.ler(), vazias());
        estatisticas.contar(ID, "1|");
        assert.equal(lerEstatisticas(guardado.itens.get(CHAVE_DAS_ESTATISTICAS)).ganhas, 1);
    });

    for (const [caso, loja] of [["refused", armazem({ ler: true })], ["full", armazem({ gravar: true })], ["none", null]]) {
        test(`${caso}: the figures are the visit's, and it says so`, () => {
            const estatisticas = criarEstatisticas(loja);
            estatisticas.contar(ID, "3|");
            estatisticas.contar(ID, "3|0");
            assert.deepEqual([estatisticas.ler().ganhas, estatisticas.guardadas], [2, false]);
        });
    }
});

test("the shared text: the score and each word's errors, never a word", () => {
    const texto = compartilhavel(sessaoDe("1|20x|"));
    assert.equal(texto, "Jogo da Forca: 2 de 3 palavras\n●●○○○○ acertada\n○○○○○○ acertada\n●●●●●● enforcado");
    assert.equal(sessaoDe("1|2"), "2", "the session under way");
});
