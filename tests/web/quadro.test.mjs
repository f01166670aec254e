// What the board shows for each state of the dialogue (web/vistaDoQuadro.mjs), and where the
// arrows lead among its keys (web/navegacao.mjs), with no browser: node --test quadro.test.mjs

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { criarLeitor } from "../../web/leitor.mjs";
import { leituraDoQuadro } from "../../web/fala.mjs";
import { destinoDe } from "../../web/navegacao.mjs";
import { fimDaSessao, nomeDaTecla, reservaDe, vistaDoQuadro } from "../../web/vistaDoQuadro.mjs";

// The dialogue after the game's text `texto`, as the page reads it.
const dialogoDe = (texto) => structuredClone(criarLeitor()(texto));

const BANNER = "\n===================\n   RODADA ATUAL    \n===================\n";
const rodada = (acertadas, mascara, erros) =>
    `${BANNER}Palavras acertadas nesta sessao: ${acertadas}\n\nPalavra: ${[...mascara].join(" ")} \nErros: ${erros} de 6\nDigite uma letra: `;
const REGRAS = "           REGRAS DO JOGO          \n1. O sistema sorteia palavras secretas.\n2. Digite uma letra por vez para adivinhar.\n" +
    "3. Cada erro aumenta o contador (maximo de 6).\n4. Se vencer, voce pode continuar jogando\n   com uma nova palavra da lista!\n";
const MENU = "\n===================\n   JOGO DA FORCA   \n===================\n1 - Regras do jogo\n2 - Start\n3 - Sair do jogo\nEscolha uma opcao: ";

describe("the board for each state of the dialogue", () => {
    const casos = [
        // [where, the game's text, what the board shows: errors (drawn, and as counted), cells,
        // the end's card and its second line, question]
        ["the menu, before any round", MENU,
         { erros: [0, ""], celulas: "", situacao: ["", ""], placar: "", pergunta: "menu" }],
        ["a round begun", rodada(0, "_____", 0),
         { erros: [0, "Erros: 0 de 6"], celulas: "_____/ooooo", situacao: ["", ""], placar: "", pergunta: "letra" }],
        ["a hit and a miss", `${rodada(2, "_____", 0)}A\nMuito bem! A letra 'A' existe.\n\nPalavra: A _ _ _ _ \nErros: 0 de 6\nDigite uma letra: K\nOps! A letra 'K' nao esta na palavra.\n\nPalavra: A _ _ _ _ \nErros: 1 de 6\nDigite uma letra: `,
         { erros: [1, "Erros: 1 de 6"], celulas: "A____/aoooo", situacao: ["", ""], placar: "", pergunta: "letra", tentadas: { A: "certa", K: "errada" } }],
        ["a won word, with more to go", `${rodada(0, "NUVE_", 0)}M\nMuito bem! A letra 'M' existe.\n\nParabens! Voce acertou a palavra: NUVEM\n\nDeseja tentar outra palavra? (S/N): `,
         { erros: [0, "Erros: 0 de 6"], celulas: "NUVEM/aaaaa", situacao: ["Parabens! Voce acertou a palavra: NUVEM", "vitoria"], placar: "Erros: 0 de 6", pergunta: "continuar" }],
        ["a lost round: the word whole, its missing letters apart, the session's total below",
         `${rodada(3, "N_V__", 5)}Q\nOps! A letra 'Q' nao esta na palavra.\n\nFim de jogo! Voce foi enforcado. A palavra era: NUVEM\nTotal de palavras acertadas: 3\n${MENU}`,
         { erros: [6, "Erros: 6 de 6"], celulas: "NUVEM/apapp", situacao: ["Fim de jogo! Voce foi enforcado.", "derrota"], placar: "Total de palavras acertadas: 3", pergunta: "menu" }],
        ["no for another word: the session's end", `${rodada(0, "NUVE_", 0)}M\nParabens! Voce acertou a palavra: NUVEM\n\nDeseja tentar outra palavra? (S/N): N\n${MENU}`,
         { erros: [0, "Erros: 0 de 6"], celulas: "NUVEM/aaaaa", situacao: ["Total de palavras acertadas: 1", "resultado"], placar: "", pergunta: "menu" }],
        ["every word: the figure freed, whatever the last round's errors", `${rodada(10, "NUVE_", 2)}M\nParabens! Voce acertou a palavra: NUVEM\n\nParabens! Voce acertou todas as palavras do jogo!\n${MENU}`,
         { erros: [0, ""], celulas: "NUVEM/aaaaa", situacao: ["Parabens! Voce acertou todas as palavras do jogo!", "todas"], placar: "Total de palavras acertadas: 11", pergunta: "menu", livre: true }],
        ["the rules after a lost round: their card, and the loss's gone", `${rodada(0, "N_V__", 5)}Q\nFim de jogo! Voce foi enforcado. A palavra era: NUVEM\nTotal de palavras acertadas: 0\n${MENU}1\n${REGRAS}${MENU}`,
         { erros: [6, ""], celulas: "NUVEM/apapp", situacao: ["", ""], placar: "", pergunta: "menu", regras: REGRAS.trim().split("\n").map((l, i) => (i ? l : l.trim())) }],
        ["the farewell: the board cleared of the session", `${rodada(0, "N_V__", 1)}Q\nFim de jogo! Voce foi enforcado. A palavra era: NUVEM\nTotal de palavras acertadas: 0\n${MENU}3\n\nSaindo do jogo... Obrigado por jogar!\n`,
         { erros: [0, ""], celulas: "", situacao: ["Saindo do jogo... Obrigado por jogar!", "saida"], placar: "", pergunta: null }],
        ["between an answer and its prompt", `${rodada(0, "_____", 0)}A\nMuito bem!`,
         { erros: [0, "Erros: 0 de 6"], celulas: "_____/ooooo", situacao: ["", ""], placar: "", pergunta: null }],
    ];
    for (const [onde, texto, esperado] of casos) {
        test(onde, () => {
            const vista = vistaDoQuadro(dialogoDe(texto));
            const celulas = vista.celulas.length ? `${vista.celulas.map((c) => c.letra).join("")}/${vista.celulas.map((c) => c.tipo[0]).join("")}` : "";
            const tentadas = Object.fromEntries(Object.entries(vista.tentadas).filter(([, r]) => r));
            assert.deepEqual({
                erros: [vista.erros, vista.contagem], celulas, situacao: [vista.situacao.texto, vista.situacao.tipo],
                placar: vista.placar, pergunta: vista.pergunta, ...(esperado.tentadas ? { tentadas } : {}),
                ...(vista.livre ? { livre: true } : {}), ...(vista.regras ? { regras: vista.regras } : {}),
            }, esperado);
            assert.equal(vista.maximo, 6);
            // A mark for each guess that loses, filled for each error, while the errors are counted.
            const marcas = vista.contagem ? [vista.erros, vista.maximo - vista.erros] : [0, 0];
            assert.deepEqual([(vista.marcas.match(/●/g) ?? []).length, (vista.marcas.match(/○/g) ?? []).length], marcas);
        });
    }

    // The run's end: mid-round the game ended, with its farewell; at the menu the farewell alone.
    test("the run's end, mid-round and at the menu", () => {
        const adeus = "\nSaindo do jogo... Obrigado por jogar!\n";
        const fim = (texto) => {
            const vista = vistaDoQuadro(dialogoDe(texto), true);
            return [vista.situacao.texto, vista.situacao.tipo, vista.placar, vista.contagem];
        };
        assert.deepEqual(fim(rodada(0, "_____", 2) + adeus), ["Jogo encerrado.", "encerrado", adeus.trim(), ""]);
        assert.deepEqual(fim(MENU + adeus), [adeus.trim(), "saida", "", ""]);
        assert.deepEqual(fim(MENU), ["", "", "", ""], "a run that failed before saying anything");
        // A run that faults mid-round, with no farewell: its board and its speech say so alike.
        assert.deepEqual(fim(rodada(0, "_____", 2)), ["Jogo encerrado.", "encerrado", "", ""]);
        assert.equal(fimDaSessao(dialogoDe(rodada(0, "_____", 2)), true), "Jogo encerrado.");
    });

    test("a new round forgets the last one's letters, and keeps room for its longest end", () => {
        const dialogo = dialogoDe(`${rodada(0, "_____", 0)}K\nOps! A letra 'K' nao esta na palavra.\n${rodada(1, "________", 0)}`);
        assert.deepEqual(Object.values(vistaDoQuadro(dialogo).tentadas).filter(Boolean), []);
        const figuras = () => "Sequência 999, recorde 999";
        assert.deepEqual(reservaDe(dialogo), ["Parabens! Voce acertou todas as palavras do jogo!", "Total de palavras acertadas: 1", figuras(1)]);
        const longa = dialogoDe(rodada(0, "_".repeat(20), 0));
        assert.deepEqual(reservaDe(longa), [`Parabens! Voce acertou a palavra: ${"M".repeat(20)}`, "Total de palavras acertadas: 0", figuras(0)]);
    });

    test("a tried key's name", () => {
        for (const [letra, resultado, nome] of [["B", "errada", "B, não está na palavra"], ["A", "certa", "A, está na palavra"],
                                                ["C", undefined, null]]) {
            assert.equal(nomeDaTecla(letra, resultado), nome);
        }
    });
});
// The board's region as a screen reader reads it: the word, the misses and the errors while a
// round is on the board, its end's included, and nothing once it is cleared.
test("the board's region read", () => {
    const casos = [
        [MENU, ""],
        [rodada(0, "_____", 0), "Palavra de 5 letras: vazio, vazio, vazio, vazio, vazio. Erros: 0 de 6."],
        [`${rodada(0, "_____", 0)}A\nMuito bem! A letra 'A' existe.\n\nPalavra: A _ _ A O \nErros: 0 de 6\nDigite uma letra: E\n` +
         "Ops! A letra 'E' nao esta na palavra.\n\nPalavra: A _ _ A O \nErros: 1 de 6\nDigite uma letra: B\n" +
         "Ops! A letra 'B' nao esta na palavra.\n\nPalavra: A _ _ A O \nErros: 2 de 6\nDigite uma letra: ",
         "Palavra de 5 letras: A, vazio, vazio, A, O. Erradas: B, E. Erros: 2 de 6."],
        [`${rodada(3, "N_V__", 5)}Q\nOps! A letra 'Q' nao esta na palavra.\n\nFim de jogo! Voce foi enforcado. A palavra era: NUVEM\n` +
         `Total de palavras acertadas: 3\n${MENU}`, "Palavra de 5 letras: N, U, V, E, M. Erradas: Q. Erros: 6 de 6."],
        [`${rodada(0, "N_V__", 1)}Q\nFim de jogo! Voce foi enforcado. A palavra era: NUVEM\nTotal de palavras acertadas: 0\n${MENU}3\n\n` +
         "Saindo do jogo... Obrigado por jogar!\n", ""],
    ];
    for (const [texto, lido] of casos) {
        assert.equal(leituraDoQuadro(vistaDoQuadro(dialogoDe(texto))), lido);
    }
});


describe("the arrows among the keys", () => {
    // Seven keys a row, the last row short: A..G, H..N, O..U, V..Z, each 40 px, 50 px apart.
    const caixas = [..."ABCDEFGHIJKLMNOPQRSTUVWXYZ"].map((_, i) => ({ left: (i % 7) * 50, top: Math.floor(i / 7) * 50, width: 40, height: 40 }));
    const letra = (i) => "ABCDEFGHIJKLMNOPQRSTUVWXYZ"[i] ?? i;
    const casos = [
        ["ArrowRight", "A", "B"], ["ArrowLeft", "A", "Z"], ["ArrowRight", "Z", "A"],
        ["Home", "M", "A"], ["End", "M", "Z"],
        ["ArrowDown", "A", "H"], ["ArrowUp", "H", "A"], ["ArrowDown", "T", "Z"],
        // Past the first and the last row, the key stays: the page must not scroll instead.
        ["ArrowUp", "C", "C"], ["ArrowDown", "X", "X"],
        ["Tab", "A", -1], ["a", "A", -1],
    ];
    for (const [tecla, de, para] of casos) {
        test(`${tecla} from ${de}: ${para === -1 ? "none" : para}`, () => {
            assert.equal(letra(destinoDe(tecla, caixas, caixas.findIndex((_, i) => letra(i) === de))), para);
        });
    }

    // Down from the middle of a row takes the nearest key below, however the rows are offset.
    test("Down takes the nearest key below, rows offset", () => {
        const linhas = [{ left: 0, top: 0, width: 100, height: 40 }, { left: 200, top: 0, width: 100, height: 40 },
                        { left: 60, top: 48, width: 100, height: 40 }, { left: 170, top: 52, width: 100, height: 40 },
                        { left: 0, top: 100, width: 100, height: 40 }];
        assert.deepEqual([0, 1, 2, 3].map((i) => destinoDe("ArrowDown", linhas, i)), [2, 3, 4, 4]);
    });
});
