// The tab's record of a run (web/registro.mjs), with no browser: what it keeps, and that a
// record written by anyone else is taken up only when every field holds. node --test
// registro.test.mjs

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { criarRegistro, daAba, daHistoria, lugarNaAba, resumir, resumirBytes } from "../../web/registro.mjs";

const CHAVE = "forca.execucao";
const VERSAO = "esta";

// A tab's storage, as sessionStorage's calls; `cheio` refuses every write.
function armazem(inicial = {}, { cheio = false } = {}) {
    const itens = new Map(Object.entries(inicial));
    return {
        itens,
        getItem: (chave) => itens.get(chave) ?? null,
        setItem(chave, valor) {
            if (cheio) {
                throw new Error("QuotaExceededError");
            }
            itens.set(chave, String(valor));
        },
        removeItem: (chave) => itens.delete(chave),
    };
}

const bom = { versao: VERSAO, semente: 1700000000, enviadas: [["2\n", 120], ["a\n", 300]], conferencia: [420, 12345] };
const com = (mudar) => JSON.stringify({ ...bom, ...mudar });

describe("a record read back", () => {
    const casos = [
        ["none", null, null],
        ["this build's", JSON.stringify(bom), bom],
        ["of another build", com({ versao: "outra" }), "outra"],
        ["not JSON", "{semente", "outra"],
        ["a list", "[1,2]", "outra"],
        ["a field more", com({ mais: 1 }), "outra"],
        ["a field less", JSON.stringify({ versao: VERSAO, semente: 1, enviadas: [["1\n", 0]] }), "outra"],
        ["a seed that is a text", com({ semente: "1700000000" }), "outra"],
        ["a seed past 32 bits", com({ semente: 2 ** 32 }), "outra"],
        ["a negative seed", com({ semente: -1 }), "outra"],
        ["no lines at all", com({ enviadas: [] }), "outra"],
        ["an empty line", com({ enviadas: [["", 10]] }), "outra"],
        ["a count that is a text", com({ enviadas: [["2\n", "120"]] }), "outra"],
        ["a count that goes down", com({ enviadas: [["2\n", 300], ["a\n", 120]] }), "outra"],
        ["a count past what the game had written", com({ enviadas: [["2\n", 421]] }), "outra"],
        ["a line that is no pair", com({ enviadas: [["2\n", 1, 2]] }), "outra"],
        ["a check of one number", com({ conferencia: [420] }), "outra"],
        ["a check that is no count", com({ conferencia: [4.5, 1] }), "outra"],
        // The limit is of UTF-8 bytes, not of the text's UTF-16 length.
        ["64 KiB of input exactly", com({ enviadas: [["x".repeat(64 * 1024 - 1) + "\n", 0]] }), "igual"],
        ["a byte past 64 KiB", com({ enviadas: [["x".repeat(64 * 1024) + "\n", 0]] }), "outra"],
        ["past 64 KiB in UTF-8, though not in UTF-16", com({ enviadas: [["ç".repeat(40 * 1024) + "\n", 0]] }), "outra"],
        ["longer than any record this build writes", com({ enviadas: [["1\n", 0]], lixo: "x".repeat(2 * 1024 * 1024) }), "outra"],
    ];
    for (const [nome, guardado, esperado] of casos) {
        test(`${nome}`, () => {
            const guarda = armazem(guardado === null ? {} : { [CHAVE]: guardado });
            const lido = criarRegistro(VERSAO, [daAba(guarda)]).ler();
            assert.deepEqual(lido, esperado === "igual" ? JSON.parse(guardado) : esperado);
            if (lido === "outra") {
                assert.equal(guarda.getItem(CHAVE), null, "a record that cannot be replayed is deleted");
            }
        });
    }

    test("storage refused outright: nothing is read or kept, and nothing throws", () => {
        const registro = criarRegistro(VERSAO, []);
        assert.equal(registro.ler(), null);
        registro.iniciar(5);
        registro.anotar("1\n", 2, 0);
        registro.conferir(10);
    });
});

// The tab's history, as the page's entry sees it.
function historia(estado = null) {
    return { state: estado, replaceState(novo) { this.state = structuredClone(novo); } };
}

describe("a record in the page's entry of the history and in the tab", () => {
    const bytes = (texto) => new TextEncoder().encode(texto);
    const gravarEm = (guardas, linhas) => {
        const registro = criarRegistro(VERSAO, guardas);
        registro.iniciar(9);
        linhas.forEach((linha, i) => registro.anotar(linha, 2, i * 10));
        registro.escrito(bytes("x".repeat(10 * linhas.length)));
        registro.conferir(10 * linhas.length);
    };

    // Written in both; a reload that finds the tab's storage empty takes the entry's copy.
    test("written in both; the entry's copy when the tab's is gone", () => {
        const entrada = historia({ outro: "de outro script" });
        const aba = armazem();
        gravarEm([daHistoria(entrada), daAba(aba)], ["1\n", "2\n"]);
        assert.equal(entrada.state.outro, undefined, "what another script put there is never copied");
        assert.equal(entrada.state[CHAVE], aba.getItem(CHAVE));
        const lido = criarRegistro(VERSAO, [daHistoria(entrada), daAba(armazem())]).ler();
        assert.deepEqual(lido.enviadas, [["1\n", 0], ["2\n", 10]]);
    });

    test("the entry's copy first, unless the tab's is the same run further on", () => {
        const [antiga, nova] = [historia(), historia()];
        gravarEm([daHistoria(antiga)], ["1\n"]);
        gravarEm([daHistoria(nova)], ["1\n", "2\n"]);
        const outraRun = historia();
        gravarEm([daHistoria(outraRun)], ["3\n", "4\n", "5\n"]);
        const casos = [
            // [the entry's, the tab's, the lines taken up]
            [antiga, nova, 2],
            [nova, antiga, 2],
            [antiga, outraRun, 1],
            [historia(), nova, 2],
        ];
        for (const [daEntrada, naAba, linhas] of casos) {
            const aba = armazem(naAba.state?.[CHAVE] ? { [CHAVE]: naAba.state[CHAVE] } : {});
            const entrada = daHistoria(historia(structuredClone(daEntrada.state)));
            const lido = criarRegistro(VERSAO, [entrada, daAba(aba)]).ler();
            assert.equal(lido.enviadas.length, linhas);
        }
    });

    test("the page's own stores: the entry's read before the tab's", () => {
        const [daEntrada, naAba] = [historia(), historia()];
        gravarEm([daHistoria(daEntrada)], ["1\n"]);
        gravarEm([daHistoria(naAba)], ["3\n", "4\n", "5\n"]);
        Object.assign(globalThis, { history: historia(structuredClone(daEntrada.state)),
                                    sessionStorage: armazem({ [CHAVE]: naAba.state[CHAVE] }) });
        try {
            assert.deepEqual(criarRegistro(VERSAO).ler().enviadas, [["1\n", 0]]);
        } finally {
            delete globalThis.history;
            delete globalThis.sessionStorage;
        }
    });

    // Ended, or forged in the entry, the record goes from both; a store that refuses leaves none.
    test("ended or forged: the record goes from both", () => {
        const entrada = historia();
        const aba = armazem();
        const guardas = [daHistoria(entrada), daAba(aba)];
        gravarEm(guardas, ["1\n"]);
        criarRegistro(VERSAO, guardas).encerrar();
        assert.deepEqual([entrada.state, aba.getItem(CHAVE)], [{}, null]);
        entrada.state = { [CHAVE]: com({ semente: -1 }) };
        aba.setItem(CHAVE, JSON.stringify(bom));
        assert.equal(criarRegistro(VERSAO, guardas).ler(), "outra");
        assert.deepEqual([entrada.state, aba.getItem(CHAVE)], [{}, null]);
        const recusa = { ...historia(), replaceState() { throw new DOMException("too often", "SecurityError"); } };
        gravarEm([daHistoria(recusa), daAba(aba)], ["1\n"]);
        assert.equal(aba.getItem(CHAVE), null, "no record rather than one that a reload finds stale");
    });

    test("each frame of the page in a tab keeps its record under a key of its place", () => {
        // A tab's windows: the top, its two frames, and a frame in the second.
        const topo = { frames: [] };
        topo.parent = topo;
        const [primeira, segunda] = [0, 1].map(() => ({ parent: topo, frames: [] }));
        topo.frames.push(primeira, segunda);
        const dentro = { parent: segunda, frames: [] };
        segunda.frames.push(dentro);
        const alheia = { get parent() { throw new DOMException("cross-origin", "SecurityError"); } };
        assert.deepEqual([topo, primeira, segunda, dentro, alheia].map(lugarNaAba), ["", "0", "1", "1.0", "?"]);
        const aba = armazem();
        gravarEm([daAba(aba, "")], ["1\n"]);
        gravarEm([daAba(aba, "1")], ["2\n", "3\n"]);
        assert.equal(criarRegistro(VERSAO, [daAba(aba, "")]).ler().enviadas.length, 1);
        assert.equal(criarRegistro(VERSAO, [daAba(aba, "1")]).ler().enviadas.length, 2);
    });
});

describe("a record kept as the game plays", () => {
    const bytes = (texto) => new TextEncoder().encode(texto);

    // Written when the game waits, with the output's length and hash; replicated only by the same
    // bytes.
    test("written at each wait; replicated only by the same bytes", () => {
        const guarda = armazem();
        const registro = criarRegistro(VERSAO, [daAba(guarda)]);
        registro.iniciar(77);
        registro.escrito(bytes("menu: "));
        registro.conferir(6);
        assert.equal(guarda.getItem(CHAVE), null, "nothing sent, nothing kept");
        registro.anotar("2\n", 2, 6);
        registro.escrito(bytes("rodada: "));
        assert.equal(guarda.getItem(CHAVE), null, "kept only once the game has answered");
        registro.conferir(14);
        const hash = resumirBytes(bytes("menu: rodada: "));
        assert.deepEqual(JSON.parse(guarda.getItem(CHAVE)), { versao: VERSAO, semente: 77, enviadas: [["2\n", 6]], conferencia: [14, hash] });

        const lido = criarRegistro(VERSAO, [daAba(guarda)]).ler();
        const replay = criarRegistro(VERSAO, [daAba(guarda)]);
        replay.iniciar(0, lido);
        replay.escrito(bytes("menu: rodada: "));
        assert.equal(replay.replicado(14), true);
        const outro = criarRegistro(VERSAO, [daAba(guarda)]);
        outro.iniciar(0, lido);
        outro.escrito(bytes("menu: rodadA: "));
        assert.equal(outro.replicado(14), false, "another hash");
        assert.equal(replay.replicado(15), false, "another length");
    });

    // Past the limit, or with storage full, no record rather than a stale one; a run ended keeps
    // none.
    test("past the limit or full: no record rather than a stale one", () => {
        const guarda = armazem();
        const registro = criarRegistro(VERSAO, [daAba(guarda)]);
        registro.iniciar(1);
        registro.anotar("1\n", 2, 0);
        registro.conferir(5);
        assert.notEqual(guarda.getItem(CHAVE), null);
        registro.anotar("x", 64 * 1024, 5);
        assert.equal(guarda.getItem(CHAVE), null);
        registro.conferir(9);
        assert.equal(guarda.getItem(CHAVE), null, "and not written again");

        const cheia = armazem({ [CHAVE]: com({}) }, { cheio: true });
        const outro = criarRegistro(VERSAO, [daAba(cheia)]);
        outro.iniciar(1);
        outro.anotar("1\n", 2, 0);
        outro.conferir(5);
        assert.equal(cheia.getItem(CHAVE), null);

        const encerrado = armazem();
        const terceiro = criarRegistro(VERSAO, [daAba(encerrado)]);
        terceiro.iniciar(1);
        terceiro.anotar("1\n", 2, 0);
        terceiro.conferir(5);
        terceiro.encerrar();
        assert.equal(encerrado.getItem(CHAVE), null);
    });

    test("the hash of a text is of its UTF-16 codes, and goes on from a hash given", () => {
        assert.equal(resumir(""), 0x811c9dc5);
        assert.equal(resumir("ab"), resumir("b", resumir("a")));
        assert.equal(resumir("ab"), resumirBytes(bytes("ab")));
        assert.notEqual(resumir("ç"), resumirBytes(bytes("ç")));
    });
});
