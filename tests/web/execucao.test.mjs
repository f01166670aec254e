// One run of the game on the page (web/execucao.mjs) and what it hands the game (web/entrada.mjs),
// with no browser: the run drives a small game of the same calls as the real one's module, whose
// output is buffered as a C++ stream's and flushed before a read that would wait.
// node --test execucao.test.mjs

import assert from "node:assert/strict";
import { describe, mock, test } from "node:test";

import { criarEntrada, fimDaPorcao, PORCAO } from "../../web/entrada.mjs";
import { iniciarExecucao } from "../../web/execucao.mjs";
import { criarNarrador } from "../../web/fala.mjs";
import { criarRegistro, daAba } from "../../web/registro.mjs";
import { RETOMADA_MAXIMA } from "../../web/reproducao.mjs";
import { criarSaida } from "../../web/saida.mjs";

const PROMPT = "Escolha uma opcao: ";
const utf8 = new TextEncoder();

// The game: its prompt, then for each line "Lido: <line>" and the prompt again, until the end of
// its input. `travar` makes it hang after its first prompt, as a replay that never catches up.
function jogoDeTeste({ travar = false } = {}) {
    const jogo = { execucao: null, lidas: [] };
    async function main() {
        const m = jogo.execucao;
        let buffer = "";
        const escrever = (texto) => { buffer += texto; };
        const descarregar = () => {
            if (buffer) {
                m.entregar(utf8.encode(buffer));
                buffer = "";
            }
        };
        jogo.semente = m.relogio();
        escrever(PROMPT);
        let linha = [];
        for (;;) {
            if (!m.haLinhaEsperando()) {
                descarregar();
            }
            if (travar) {
                await new Promise(() => {});
            }
            const bytes = await m.receber(4096);
            if (bytes.length === 0) {
                break;
            }
            for (const byte of bytes) {
                if (byte === 10) {
                    const lida = new TextDecoder().decode(new Uint8Array(linha));
                    jogo.lidas.push(lida);
                    escrever(`Lido: ${lida}\n${PROMPT}`);
                    linha = [];
                } else {
                    linha.push(byte);
                }
            }
        }
        escrever("\nFim.\n");
        descarregar();
        return 0;
    }
    jogo.instancia = Promise.resolve({ ccall: () => main() });
    return jogo;
}

// A view that keeps what it is told: the text, echoes marked, and what is said of each answer.
// `eventos` hears of each wait and of the end.
function pagina(eventos) {
    const vista = { texto: "", falas: [] };
    const narrar = criarNarrador();
    vista.limpar = () => { vista.texto = ""; };
    vista.acrescentar = (texto, { eco = false } = {}) => { vista.texto += eco ? `[${texto}]` : texto; };
    vista.responder = () => {};
    vista.mostrar = (resposta) => {
        if (resposta.esperando || resposta.terminada) {
            vista.falas.push(narrar(resposta));
        }
        if (resposta.esperando) {
            eventos.esperas.shift()?.();
        }
        if (resposta.terminada) {
            eventos.terminar();
        }
    };
    return vista;
}

// A store of the page's own, as its entry in the history is, kept as sessionStorage's calls.
const propria = (guarda) => ({ ...daAba(guarda), propria: true });

function armazem() {
    const itens = new Map();
    return {
        getItem: (c) => itens.get(c) ?? null,
        setItem: (c, v) => itens.set(c, v),
        removeItem: (c) => itens.delete(c),
    };
}

// A run on the test's page, with its events as promises: the next wait, the end, a replay given up.
function rodar({ jogo = jogoDeTeste(), anterior = null, guarda = armazem(), relogio = () => 1_700_000_000_500 } = {}) {
    const eventos = { esperas: [], terminou: null, desviou: null };
    const vista = pagina(eventos);
    const proxima = () => new Promise((resolver) => eventos.esperas.push(resolver));
    eventos.terminou = new Promise((resolver) => { eventos.terminar = resolver; });
    eventos.desviou = new Promise((resolver) => { eventos.desviar = resolver; });
    const registro = criarRegistro("teste", [propria(guarda)]);
    const controles = iniciarExecucao({ jogo, anterior, registro, relogio, vista, desviada: () => eventos.desviar() });
    return { controles, vista, jogo, registro, guarda, proxima, eventos };
}

// A run in which the player sent "um" and "dois", each once the game waited, and its record.
async function gravada() {
    const primeira = rodar();
    await primeira.proxima();
    for (const texto of ["um\n", "dois\n"]) {
        const espera = primeira.proxima();
        primeira.controles.enviar(texto);
        await espera;
    }
    return { primeira, anterior: criarRegistro("teste", [propria(primeira.guarda)]).ler() };
}

describe("a run", () => {
    // Each line echoed where it was sent, the game's answers after it, and the end of input ends
    // the game.
    test("echoes, answers and the end of input", async () => {
        const run = rodar();
        await run.proxima();
        assert.equal(run.jogo.semente, 1_700_000_000);
        const espera = run.proxima();
        run.controles.enviar("um\n");
        await espera;
        run.controles.enviar("");
        await run.eventos.terminou;
        assert.equal(run.vista.texto, `${PROMPT}[um\n]Lido: um\n${PROMPT}\nFim.\n`);
        assert.equal(run.controles.estado.saida, `${PROMPT}Lido: um\n${PROMPT}\nFim.\n`);
        assert.equal(run.controles.estado.esperas, 2);
        assert.deepEqual(run.vista.falas, ["Escolha uma opção:", "Lido: um. Escolha uma opção:", "Fim."], "each answer said once");
        assert.equal(run.guarda.getItem("forca.execucao"), null, "a run ended keeps no record");
    });

    test("a paste of more than one portion is answered whole before the game waits again", async () => {
        const run = rodar();
        await run.proxima();
        const linhas = Array.from({ length: 40_000 }, (_, i) => `${i % 10}`);
        const espera = run.proxima();
        run.controles.enviar(`${linhas.join("\n")}\n`);
        await espera;
        assert.deepEqual(run.jogo.lidas, linhas);
        assert.equal(run.controles.estado.esperas, 2, "one wait for the whole paste");
    });

    // Ctrl-D while the game still answers a paste: every line of it reaches the game, then the end.
    test("Ctrl-D during a paste's answer", async () => {
        const run = rodar();
        await run.proxima();
        const linhas = Array.from({ length: 40_000 }, (_, i) => `${i % 10}`);
        run.controles.enviar(`${linhas.join("\n")}\n`);
        run.controles.enviar("");
        await run.eventos.terminou;
        assert.deepEqual(run.jogo.lidas, linhas);
        assert.ok(run.vista.texto.endsWith(`Lido: 9\n${PROMPT}\nFim.\n`));
    });

    // A reload's replay writes the same bytes, echoes each line where it fell, and then takes what
    // was typed meanwhile.
    test("a reload's replay, then what was typed meanwhile", async () => {
        const { primeira, anterior } = await gravada();
        assert.deepEqual(anterior.enviadas, [["um\n", PROMPT.length], ["dois\n", 2 * PROMPT.length + "Lido: um\n".length]]);

        const segunda = rodar({ anterior, guarda: primeira.guarda, relogio: () => 0 });
        segunda.controles.enviar("tres\n");  // typed before the replay has caught up
        await segunda.proxima();
        assert.equal(segunda.jogo.semente, primeira.jogo.semente, "the record's seed, not the clock's");
        assert.deepEqual(segunda.jogo.lidas, ["um", "dois", "tres"]);
        assert.equal(segunda.vista.texto, `${primeira.vista.texto}[tres\n]Lido: tres\n${PROMPT}`);
        assert.deepEqual(segunda.vista.falas, ["Jogo retomado. Escolha uma opção:"], "the round resumed, never its history");
        const espera = segunda.proxima();
        segunda.controles.enviar("quatro\n");
        await espera;
        assert.equal(segunda.vista.falas[1], "Lido: quatro. Escolha uma opção:", "resumed once, not at every answer");
    });

    // Each portion of a paste is echoed where the game reads it: after the answers to the portion
    // before, as at a terminal.
    test("a paste of more than one portion, each echoed where it is read", async () => {
        const run = rodar();
        await run.proxima();
        const linhas = Array.from({ length: 40_000 }, (_, i) => `${i % 10}`);
        const colado = `${linhas.join("\n")}\n`;
        const espera = run.proxima();
        run.controles.enviar(colado);
        await espera;
        let esperado = PROMPT;
        for (let inicio = 0, fim; inicio < colado.length; inicio = fim) {
            fim = fimDaPorcao(colado, inicio);
            esperado += `[${colado.slice(inicio, fim)}]`;
            esperado += colado.slice(inicio, fim).split("\n").slice(0, -1).map((l) => `Lido: ${l}\n${PROMPT}`).join("");
        }
        assert.ok(colado.length > PORCAO, "one portion only");
        assert.equal(run.vista.texto, esperado);
    });

    test("a replay that strays from its record, or never catches up, is given up", async () => {
        const primeira = rodar();
        await primeira.proxima();
        const espera = primeira.proxima();
        primeira.controles.enviar("um\n");
        await espera;
        const anterior = criarRegistro("teste", [propria(primeira.guarda)]).ler();

        const [ate, hash] = anterior.conferencia;
        const outra = rodar({ anterior: { ...anterior, conferencia: [ate, hash ^ 1] } });
        await outra.eventos.desviou;

        mock.timers.enable({ apis: ["setTimeout"] });
        try {
            const parada = rodar({ anterior, jogo: jogoDeTeste({ travar: true }) });
            await new Promise(setImmediate);  // the game has started, and hangs
            let desviou = false;
            parada.eventos.desviou.then(() => { desviou = true; });
            mock.timers.tick(RETOMADA_MAXIMA - 1);
            await new Promise(setImmediate);
            assert.equal(desviou, false);
            mock.timers.tick(1);
            await parada.eventos.desviou;
            parada.controles.enviar("dois\n");
            assert.deepEqual(parada.jogo.lidas, [], "a run given up takes nothing");
        } finally {
            mock.timers.reset();
        }
    });

    // A record's lines, with their echoes where the game read: after its first prompt and after
    // its first answer. Moved anywhere else, they would show inside the game's text.
    const DEPOIS_DO_UM = 2 * PROMPT.length + "Lido: um\n".length;
    const echoes = [
        ["as the run wrote them", [PROMPT.length, DEPOIS_DO_UM], false],
        ["both where the game first read, as a paste of two lines", [PROMPT.length, PROMPT.length], false],
        ["the first before the game wrote anything", [0, DEPOIS_DO_UM], true],
        ["the first inside the prompt", [3, DEPOIS_DO_UM], true],
        ["the second inside the game's answer", [PROMPT.length, PROMPT.length + 4], true],
        ["the second just before its prompt", [PROMPT.length, DEPOIS_DO_UM - 1], true],
        ["the first only after the game read it", [DEPOIS_DO_UM, DEPOIS_DO_UM], true],
    ];
    for (const [nome, onde, desvia] of echoes) {
        test(`a record with its echoes ${nome}: ${desvia ? "given up" : "replayed"}`, async () => {
            const { anterior } = await gravada();
            anterior.enviadas = anterior.enviadas.map(([texto], i) => [texto, onde[i]]);
            const segunda = rodar({ anterior });
            const desfecho = await Promise.race([segunda.eventos.desviou.then(() => "given up"),
                                                 segunda.proxima().then(() => "replayed")]);
            assert.equal(desfecho, desvia ? "given up" : "replayed");
        });
    }

    test("lines sent before the game first asks are echoed where it reads them, and replay", async () => {
        const primeira = rodar();
        const espera = primeira.proxima();
        primeira.controles.enviar("um\n");  // while the game's module is still on its way
        await espera;
        assert.equal(primeira.vista.texto, `${PROMPT}[um\n]Lido: um\n${PROMPT}`);
        const anterior = criarRegistro("teste", [propria(primeira.guarda)]).ler();
        const segunda = rodar({ anterior, guarda: primeira.guarda });
        await segunda.proxima();
        assert.equal(segunda.vista.texto, primeira.vista.texto);
    });
});

describe("what the game is handed", () => {
    // All the game is handed, 3 bytes at a time, with what is echoed on the way put in `ecos`.
    const drenar = (entrada, ecos) => {
        let tudo = "";
        for (let bytes = entrada.tirar(3); bytes.length > 0; bytes = entrada.tirar(3)) {
            tudo += new TextDecoder().decode(bytes);
            ecos.push(...entrada.ecos());
        }
        return tudo;
    };

    // Lines in the order sent, though two pastes are the same text, each echoed as it goes.
    test("lines in the order sent, each echoed as it goes", () => {
        const ecos = [];
        const entrada = criarEntrada({ porcao: 4 });
        entrada.enviar("ab\ncd\nef\n");
        entrada.enviar("ab\ncd\nef\n");
        entrada.enviar("ç\n");
        ecos.push(...entrada.ecos());
        assert.deepEqual(ecos, [["ab\n", 3]], "only the first portion, at once");
        assert.equal(drenar(entrada, ecos), "ab\ncd\nef\nab\ncd\nef\nç\n");
        assert.deepEqual(ecos.map(([parte]) => parte).join(""), "ab\ncd\nef\nab\ncd\nef\nç\n");
        assert.deepEqual(ecos.at(-1), ["ç\n", 3], "counted in UTF-8");
        assert.equal(entrada.haLinha, false);
        entrada.enviar("");
        assert.equal(entrada.haLinha, true, "the end of the input is there to take");
        assert.equal(entrada.tirar(3).length, 0);
    });

    const porcoes = [
        // [text, from, portion, where it ends]
        ["abc", 0, 4, 3],
        ["ab\ncd\nef", 0, 4, 3],
        ["ab\ncd\nef", 3, 4, 6],
        ["abcdefgh", 0, 4, 4],
        ["abc\u{1F600}e", 0, 4, 3],  // never between the halves of a character
    ];
    for (const [texto, inicio, porcao, fim] of porcoes) {
        test(`a portion of ${JSON.stringify(texto)} from ${inicio}, of ${porcao}: to ${fim}`, () => {
            assert.equal(fimDaPorcao(texto, inicio, porcao), fim);
        });
    }

    test("the output kept is its last bytes, every one counted", () => {
        const saida = criarSaida(8);
        for (const pedaco of ["abc", "defg", "hijkl", "m"]) {
            saida.escrever(utf8.encode(pedaco));
        }
        assert.equal(saida.escritos, 13);
        assert.equal(saida.texto, "fghijklm");
    });
});
