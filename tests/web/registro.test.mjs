// The tab's record of a run (web/registro.mjs), with no browser: what it keeps, and that a
// record written by anyone else is taken up only when every field holds. node --test
// registro.test.mjs

import assert from "node:assert/strict";
import { createHmac } from "node:crypto";
import { describe, test } from "node:test";

import { criarRegistro, daAba, daHistoria, lugarNaAba, resumir, resumirBytes } from "../../web/registro.mjs";
import { selar } from "../../web/selo.mjs";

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

const bom = { versao: VERSAO, semente: 1700000000, enviadas: [["2\n", 120], ["a\n", 300]], conferencia: [420, 12345],
              segredo: "0123456789abcdef0123456789abcdef" };
// A store of the page's own, as its entry in the history is, kept as sessionStorage's calls.
const propria = (guarda) => ({ ...daAba(guarda), propria: true });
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
        ["no secret", JSON.stringify({ ...bom, segredo: undefined }), "outra"],
        ["a secret that is no secret", com({ segredo: "0123" }), "outra"],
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
            const lido = criarRegistro(VERSAO, [propria(guarda)]).ler();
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

    // Written in both, the tab's copy sealed and with no secret; a reload that finds the tab's
    // storage empty takes the entry's copy.
    test("written in both; the entry's copy when the tab's is gone", () => {
        const entrada = historia({ outro: "de outro script" });
        const aba = armazem();
        gravarEm([daHistoria(entrada), daAba(aba)], ["1\n", "2\n"]);
        assert.equal(entrada.state.outro, undefined, "what another script put there is never copied");
        const { segredo } = JSON.parse(entrada.state[CHAVE]);
        assert.match(segredo, /^[0-9a-f]{32}$/);
        assert.ok(!aba.getItem(CHAVE).includes(segredo), "the tab's copy holds the run's secret");
        const lido = criarRegistro(VERSAO, [daHistoria(entrada), daAba(armazem())]).ler();
        assert.deepEqual(lido.enviadas, [["1\n", 0], ["2\n", 10]]);
    });

    // A browser may let a write to the entry go: the tab's copy, the same run further on, is taken
    // up under the entry's seal, and nothing else is. With no entry's copy, as on a new visit or
    // in another frame, the tab's is not the page's own: it is said, and left as it is.
    test("the entry's copy first, unless the tab's is the same run further on", () => {
        const entrada = historia();
        const aba = armazem();
        const calada = { get state() { return entrada.state; }, replaceState() {} };  // a write let go
        const registro = criarRegistro(VERSAO, [daHistoria(entrada), daAba(aba)]);
        registro.iniciar(9);
        registro.anotar("1\n", 2, 0);
        registro.escrito(bytes("x".repeat(10)));
        registro.conferir(10);
        const adiante = criarRegistro(VERSAO, [daHistoria(calada), daAba(aba)]);
        adiante.iniciar(0, criarRegistro(VERSAO, [daHistoria(entrada)]).ler());
        adiante.anotar("2\n", 2, 10);
        adiante.conferir(20);
        const ler = (deAba) => criarRegistro(VERSAO, [daHistoria(historia(structuredClone(entrada.state))),
                                                      daAba(deAba)]).ler();
        assert.equal(ler(aba).enviadas.length, 2, "the same run further on");

        const outraRun = armazem();
        gravarEm([daHistoria(historia()), daAba(outraRun)], ["1\n", "3\n", "4\n"]);
        assert.equal(ler(outraRun).enviadas.length, 1, "another run's, under another secret");
        // Another page of the origin rebuilds the run further on, guesses added, as it would
        // seal it: with no secret of the entry's, its seal is wrong.
        const { texto } = JSON.parse(aba.getItem(CHAVE));
        const forjado = JSON.parse(texto);
        forjado.enviadas.push(["z\n", 20]);
        const forjada = armazem({ [CHAVE]: JSON.stringify({ texto: JSON.stringify(forjado), selo: "0".repeat(64) }) });
        assert.equal(ler(forjada).enviadas.length, 1, "a rebuilt record");
        assert.equal(criarRegistro(VERSAO, [daHistoria(historia()), daAba(aba)]).ler(), "outra", "no entry's copy");
        assert.notEqual(aba.getItem(CHAVE), null, "another entry's copy stays");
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
        // Each frame's own entry, and its place's key in the tab.
        const aba = armazem();
        const [daTopo, daSegunda] = [historia(), historia()];
        gravarEm([daHistoria(daTopo), daAba(aba, "")], ["1\n"]);
        gravarEm([daHistoria(daSegunda), daAba(aba, "1")], ["2\n", "3\n"]);
        const ler = (entrada, lugar) => criarRegistro(VERSAO, [daHistoria(historia(structuredClone(entrada.state))),
                                                              daAba(aba, lugar)]).ler();
        assert.equal(ler(daTopo, "").enviadas.length, 1);
        assert.equal(ler(daSegunda, "1").enviadas.length, 2);
        // A new frame put in the second one's place has an entry of its own, with none of it: the
        // second frame's round is not its to take up.
        assert.equal(ler(historia(), "1"), "outra");
        assert.equal(ler(daSegunda, "1").enviadas.length, 2, "the second frame's round as it was");
        // In a frame that holds its place's lock, the tab's copy is its own, whole: it serves when
        // the page around it reloaded and the frame's entry is gone, or is the same run further on.
        const doQuadro = (lugar) => ({ ...daAba(aba, lugar), propria: true });
        gravarEm([daHistoria(historia()), doQuadro("2")], ["4\n", "5\n"]);
        assert.equal(criarRegistro(VERSAO, [daHistoria(historia()), doQuadro("2")]).ler().enviadas.length, 2);
        const velha = historia(JSON.parse(JSON.stringify({ [CHAVE]: aba.getItem(`${CHAVE} 2`) })));
        const registro = criarRegistro(VERSAO, [daHistoria({ get state() { return velha.state; }, replaceState() {} }), doQuadro("2")]);
        registro.iniciar(0, registro.ler());
        registro.anotar("6\n", 2, 20);
        registro.conferir(30);
        assert.equal(criarRegistro(VERSAO, [daHistoria(velha), doQuadro("2")]).ler().enviadas.length, 3, "further on");
    });
});

describe("a record kept as the game plays", () => {
    const bytes = (texto) => new TextEncoder().encode(texto);

    // Written when the game waits, with the output's length and hash; replicated only by the same
    // bytes.
    test("written at each wait; replicated only by the same bytes", () => {
        const guarda = armazem();
        const registro = criarRegistro(VERSAO, [propria(guarda)]);
        registro.iniciar(77);
        registro.escrito(bytes("menu: "));
        registro.conferir(6);
        assert.equal(guarda.getItem(CHAVE), null, "nothing sent, nothing kept");
        registro.anotar("2\n", 2, 6);
        registro.escrito(bytes("rodada: "));
        assert.equal(guarda.getItem(CHAVE), null, "kept only once the game has answered");
        registro.conferir(14);
        const hash = resumirBytes(bytes("menu: rodada: "));
        const { segredo } = JSON.parse(guarda.getItem(CHAVE));
        assert.deepEqual(JSON.parse(guarda.getItem(CHAVE)),
                         { versao: VERSAO, semente: 77, enviadas: [["2\n", 6]], conferencia: [14, hash], segredo });

        const lido = criarRegistro(VERSAO, [propria(guarda)]).ler();
        const replay = criarRegistro(VERSAO, [propria(guarda)]);
        replay.iniciar(0, lido);
        replay.escrito(bytes("menu: rodada: "));
        assert.equal(replay.replicado(14), true);
        const outro = criarRegistro(VERSAO, [propria(guarda)]);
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

    test("the tab's seal is HMAC-SHA-256", () => {
        for (const [chave, mensagem] of [["", ""], ["segredo", "mensagem"], ["k".repeat(64), "x"],
                                         ["k".repeat(65), "ç".repeat(300)], ["0123", "x".repeat(100_000)]]) {
            assert.equal(selar(chave, mensagem), createHmac("sha256", chave).update(mensagem).digest("hex"));
        }
    });

    test("the hash of a text is of its UTF-16 codes, and goes on from a hash given", () => {
        assert.equal(resumir(""), 0x811c9dc5);
        assert.equal(resumir("ab"), resumir("b", resumir("a")));
        assert.equal(resumir("ab"), resumirBytes(bytes("ab")));
        assert.notEqual(resumir("ç"), resumirBytes(bytes("ç")));
    });
});
