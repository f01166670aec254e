// In one browser engine: the statistics kept across visits, their dialog, and the session's result
// to share.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { linha, NENHUMA } from "../nativo.mjs";
import { abrir, deVolta, fazerNaPagina, ganharRodada, MOTOR, PAGINA, usarMotor } from "./pagina.mjs";

usarMotor();

const guardadas = () => JSON.parse(localStorage.getItem("forca.estatisticas"));
const figuras = () => [...document.querySelectorAll("#figuras dt")].map((termo) =>
    `${termo.textContent}: ${termo.nextElementSibling?.tagName === "DD" ? termo.nextElementSibling.textContent : ""}`);

// A page with nothing kept from another case: one engine's window may serve them all.
async function limpa(opcoes) {
    const aba = await abrir(PAGINA, opcoes);
    await aba.avaliar(() => localStorage.clear());
    await aba.recarregar();
    await deVolta(aba);
    return aba;
}

async function perder(aba) {
    for (const letra of NENHUMA) {
        await fazerNaPagina(aba, linha(letra));
    }
}

describe(`in ${MOTOR}, the statistics`, () => {
    test("kept across a reload and a new visit, each word once", async () => {
        const aba = await limpa({ tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        await ganharRodada(aba);
        await fazerNaPagina(aba, linha("s"));
        await perder(aba);
        const uma = await aba.avaliar(guardadas);
        assert.deepEqual([uma.sessoes, uma.ganhas, uma.perdidas, uma.melhorSessao], [1, 1, 1, 1]);
        assert.match(await aba.avaliar(() => document.getElementById("resumo").textContent), /^Sequência 0, recorde 1$/);
        // The reload replays the run: its words are not counted again.
        await aba.recarregar();
        await deVolta(aba);
        assert.deepEqual(await aba.avaliar(guardadas), uma);
        const outra = await aba.outraVisita(PAGINA);
        await deVolta(outra);
        await fazerNaPagina(outra, linha("2"));
        await ganharRodada(outra);
        await fazerNaPagina(outra, linha("n"));
        const duas = await outra.avaliar(guardadas);
        assert.deepEqual([duas.sessoes, duas.ganhas, duas.perdidas, duas.sequencia], [2, 2, 1, 1]);
        await outra.clicar("#estatisticas");
        await outra.esperar(() => document.getElementById("painel").open);
        const vistas = await outra.avaliar(figuras);
        assert.deepEqual(vistas.slice(0, 3), ["Sessões: 2", "Palavras acertadas: 2 de 3 (67%)", "Palavras perdidas: 1"]);
        assert.equal(await outra.avaliar(() => document.getElementById("sem-guarda").hidden), true);
        await outra.clicar("#apagar");
        assert.equal(await outra.avaliar(guardadas), null, "Apagar clears the store");
        assert.equal((await outra.avaliar(figuras))[0], "Sessões: 0");
        await outra.clicar("#fechar");
        await outra.esperar(() => document.activeElement?.id === "estatisticas");
    });

    test("a forged store is dropped, never shown as NaN", async () => {
        const aba = await limpa({ tamanho: [1280, 800] });
        await aba.avaliar(() => localStorage.setItem("forca.estatisticas",
            JSON.stringify({ sessoes: -3, ganhas: "x", perdidas: "Infinity", sequencia: 0, melhorSequencia: 0,
                             melhorSessao: 0, erros: [], contadas: [] })));
        await aba.clicar("#estatisticas");
        await aba.esperar(() => document.getElementById("painel").open);
        const texto = await aba.avaliar(() => document.getElementById("figuras").textContent);
        assert.doesNotMatch(texto, /NaN|-\d|Infinity|undefined/);
        assert.deepEqual((await aba.avaliar(figuras)).slice(0, 2), ["Sessões: 0", "Palavras acertadas: 0 de 0 (0%)"]);
    });

    // The share: the score and each word's marks, never the word, handed to the clipboard where
    // the browser has no share sheet, and the card says so.
    test("the session's result to share", async () => {
        const aba = await limpa({ tamanho: [1280, 800] });
        await aba.avaliar(() => {
            Object.defineProperty(navigator, "canShare", { value: undefined, configurable: true });
            Object.defineProperty(navigator, "clipboard", {
                value: { writeText: async (texto) => { window.textoDoTeste = texto; } }, configurable: true });
        });
        await fazerNaPagina(aba, linha("2"));
        await ganharRodada(aba);
        await fazerNaPagina(aba, linha("s"));
        await perder(aba);
        const palavras = await aba.avaliar(() => [...window.forca.saida.matchAll(/palavra(?: era)?: ([A-Z]+)/g)].map((a) => a[1]));
        await aba.clicar("#compartilhar");
        await aba.esperar(() => document.getElementById("compartilhado").textContent !== "");
        const { texto, dito } = await aba.avaliar(() => ({ texto: window.textoDoTeste,
                                                          dito: document.getElementById("compartilhado").textContent }));
        assert.equal(dito.trim(), "Copiado.");
        assert.match(texto, /^Jogo da Forca: 1 de 2 palavras\n[●○]{6} acertada\n●{6} enforcado$/);
        for (const palavra of palavras) {
            assert.ok(!texto.includes(palavra), `the shared text gives ${palavra} away`);
        }
    });
});
