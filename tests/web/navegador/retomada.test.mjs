// In one browser engine: a run survives its tab: reloads, records, storage refused.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { botao, colar, ctrlD, LETRA, linha, proximoSegundo } from "../nativo.mjs";
import {
    abrir,
    abrirPar,
    conferirNova,
    deVolta,
    fazerNaPagina,
    MOTOR,
    NAO_PODE,
    PAGINA,
    reproduzir,
    usarMotor,
    vigiar,
    vistoNaPagina,
} from "./pagina.mjs";

usarMotor();

describe(`in ${MOTOR}, a run survives its tab`, () => {
    const antes = [linha("1"), linha("2"), linha("a"), linha("e"), ctrlD("o")];
    const depois = [linha("i"), linha("u"), linha("b"), colar("s\nt\n")];
    const saidas = [
        ["a reload", (aba) => aba.recarregar()],
        // The seed is the record's, not the clock's at the reload: the page's clock says 5 s
        // later, and so does the real one where no script of the test's can stop the page's.
        ["a reload once the clock has moved on", async (aba) => {
            await aba.avaliar(() => sessionStorage.setItem("forca.teste.relogio", "5000"));
            await proximoSegundo();
            await aba.recarregar();
        }],
        // On a loaded machine Chromium brought a reloaded page an empty sessionStorage, every write
        // of the tab lost: the page's entry in the history keeps the record too.
        ["a reload that finds the tab's storage empty", async (aba) => {
            await aba.avaliar(() => sessionStorage.clear());
            await aba.recarregar();
        }],
        ["a trip to another page and back", async (aba) => {
            await aba.ir("about:blank");
            await aba.voltarNaHistoria();
        }],
    ];
    for (const [nome, sair] of saidas) {
        // The same bytes, transcript, drawing and prompt, and the round goes on as the native
        // game's.
        test(`after ${nome} mid-round`, async (t) => {
            const { nativo, aba } = await abrirPar();
            nativo.fazer(...antes, ...depois);
            const esperado = await nativo.terminar();
            for (const passo of antes) {
                await fazerNaPagina(aba, passo);
            }
            const visto = await aba.avaliar(vistoNaPagina);
            await sair(aba);
            await aba.esperar(() => window.forca?.esperando);
            const [tipo, guardada] = await aba.avaliar(() => [performance.getEntriesByType("navigation")[0]?.type,
                                                              Boolean(window.forca.vigiada)]);
            await vigiar(aba);
            t.diagnostic(`${MOTOR} came back by a ${tipo} navigation${guardada ? ", the page kept whole in its cache" : ", the run replayed"}`);
            assert.deepEqual(await aba.avaliar(vistoNaPagina), visto);
            assert.ok(visto.saida.endsWith(LETRA) && visto.esperando);
            await reproduzir(aba, esperado, depois);
        });
    }

    test("Chromium: a page frozen in the background and thawed plays on",
         { skip: MOTOR !== "chromium" && "only Chromium's DevTools protocol freezes a page" }, async () => {
        const { nativo, aba } = await abrirPar();
        nativo.fazer(...antes, ...depois);
        const esperado = await nativo.terminar();
        for (const passo of antes) {
            await fazerNaPagina(aba, passo);
        }
        await aba.congelar();
        await reproduzir(aba, esperado, depois);
    });

    // (how the run ends, and what then starts the next one)
    const fins = [
        ["the farewell", [linha("1"), linha("3")]],
        ["Encerrar mid-round", [linha("2"), linha("a"), botao()]],
        ["Ctrl-D at the menu", [ctrlD()]],
        // A record is kept up to 64 KiB of input, as UTF-8, however the lines come.
        ["a paste past 64 KiB", [linha("1"), colar("é\n".repeat(22_000))]],
    ];
    for (const [nome, passos] of fins) {
        test(`a reload after ${nome} starts a new game`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of passos) {
                await fazerNaPagina(aba, passo);
            }
            await aba.recarregar();
            await deVolta(aba);
            assert.equal(await conferirNova(aba, nome), false);
        });
    }

    test("a reload just after Jogar de novo starts a new game", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, ctrlD());
        await aba.clicar("#novamente");
        await aba.esperar(() => window.forca.esperando && !window.forca.vigiada);
        await aba.recarregar();
        await deVolta(aba);
        assert.equal(await conferirNova(aba, "Jogar de novo"), false);
    });

    // (what a test does to the record, as another build's page or a stray one would leave it)
    const estragos = [
        ["another build's", (registro) => ({ ...registro, versao: registro.versao + 1 })],
        ["a line that another run sent", (registro) => ({ ...registro, enviadas: registro.enviadas.map(([texto, onde], i) =>
            [i === 2 ? "z\n" : texto, onde]) })],
        ["an unreadable", () => "{"],
        // Any page of the origin can write a record in the tab: each of these once stopped the
        // page, or hung it, or replayed what the player never sent.
        ["a line that is null", (registro) => ({ ...registro, enviadas: [null] })],
        ["a line that is empty", (registro) => ({ ...registro, enviadas: [[]] })],
        ["a line that is a number", (registro) => ({ ...registro, enviadas: [5] })],
        ["a line's text that is an object", (registro) => ({ ...registro, enviadas: [[{ toString: 1 }, 0]] })],
        ["a count that is a text", (registro) => ({ ...registro, enviadas: registro.enviadas.map(([texto, onde], i) =>
            [texto, i === 1 ? "e5" : onde]) })],
        ["counts that go down", (registro) => ({ ...registro, enviadas: registro.enviadas.map(([texto], i, todas) =>
            [texto, todas.at(-1 - i)[1]]) })],
        ["a length and hash that are a number", (registro) => ({ ...registro, conferencia: 5 })],
        ["no length and hash", (registro) => ({ ...registro, conferencia: null })],
        ["a seed out of range", (registro) => ({ ...registro, semente: 1e300 })],
        ["a field of its own", (registro) => ({ ...registro, outro: 1 })],
        ["a line echoed inside the game's title", (registro) => ({ ...registro, enviadas: registro.enviadas.map(([texto, onde], i) =>
            [texto, i === 0 ? 5 : onde]) })],
        ["a line after the last that the game answered", (registro) => ({ ...registro,
            enviadas: [...registro.enviadas, ["3\n", registro.conferencia[0]]] })],
        ["more than 64 KiB of input", (registro) => ({ ...registro,
            enviadas: [...registro.enviadas, ["x\n".repeat(33_000), registro.conferencia[0]]] })],
    ];
    for (const [nome, estragar] of estragos) {
        // It starts a new game, and the page says so outside the transcript.
        test(`a record with ${nome}`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of [linha("1"), linha("2"), linha("a")]) {
                await fazerNaPagina(aba, passo);
            }
            // The record as the page's entry holds it, whole.
            const [chave, texto] = await aba.avaliar(() => {
                const chave = Object.keys(history.state)[0];
                return [chave, history.state[chave]];
            });
            const estragado = estragar(JSON.parse(texto));
            // Both copies the page keeps, its entry's in the history and the tab's: as any script
            // of
            // the page's origin in this tab could write them.
            await aba.avaliar(([c, t]) => {
                sessionStorage.setItem(c, t);
                history.replaceState({ ...history.state, [c]: t }, "");
            }, [chave, typeof estragado === "string" ? estragado : JSON.stringify(estragado)]);
            await aba.recarregar();
            await aba.esperar(() => window.forca?.esperando && !document.getElementById("retomada").hidden, undefined, 30_000);
            await vigiar(aba);
            assert.equal(await conferirNova(aba, nome), true);
            assert.deepEqual(aba.erros, [], "errors on the page");
            const nota = await aba.avaliar(() => document.getElementById("retomada").textContent);
            assert.ok(!(await aba.avaliar(() => document.getElementById("transcricao").textContent)).includes(nota));
        });
    }

    test("with sessionStorage refused, the page plays as ever", { skip: NAO_PODE.antesDaPagina }, async () => {
        const { nativo, aba } = await abrirPar({ antes: [[() => {
            Object.defineProperty(window, "sessionStorage", { get() { throw new DOMException("refused", "SecurityError"); } });
        }]] });
        nativo.fazer(...antes, ...depois);
        await reproduzir(aba, await nativo.terminar(), [...antes, ...depois]);
    });
});
