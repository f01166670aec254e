// What the transcript keeps (web/blocos.mjs) and when its view follows the end
// (web/seguimento.mjs), with no browser: node --test blocos.test.mjs

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { BLOCO, criarBlocos, GRUPO, gruposDe, LINHAS_NA_TELA, trechos } from "../../web/blocos.mjs";
import { criarSeguimento } from "../../web/seguimento.mjs";

// The page as transcricao.mjs keeps it, with every block filled: each block's text as it was
// handed out, in order, then the line not yet ended.
function criarPagina(modelo) {
    let noPapel = new Map();
    return {
        aplicar(mudanca) {
            if (mudanca.limpar) {
                noPapel = new Map();
            }
            mudanca.retirados.forEach((bloco) => noPapel.delete(bloco.id));
            mudanca.novos.forEach((bloco) => noPapel.set(bloco.id, []));
            for (const bloco of modelo.estado.blocos) {
                noPapel.get(bloco.id).push(...modelo.encher(bloco));
            }
            assert.deepEqual([...noPapel.keys()], modelo.estado.blocos.map((bloco) => bloco.id), "the page's blocks are the model's");
            return [...noPapel.values()].flat().concat(trechos(mudanca.aberta));
        },
    };
}
const texto = (partes) => partes.map((p) => p.texto).join("");

// The last `n` ended lines of `tudo`, and the line not yet ended after them.
function ultimasLinhas(tudo, n) {
    const linhas = tudo.split("\n");
    return linhas.slice(Math.max(0, linhas.length - 1 - n)).join("\n");
}

// A generator of the same numbers each run, so that a failure can be played again.
function sorteador(semente) {
    let x = semente;
    return (n) => {
        x = (Math.imul(x, 1103515245) + 12345) >>> 0;
        return (x >>> 8) % n;
    };
}

describe("the transcript's blocks", () => {
    // Keeps the last lines of whatever comes, as a terminal, with every echo apart and counted.
    test("keeps the last lines of whatever comes", () => {
        // Pieces of every shape, laid out at random moments: lines, pieces of lines, pastes of many
        // lines, echoes among them. What the page shows, after each layout, is always the last
        // lines of all that came, no block is much more than its size, and the lines that went are
        // counted exactly.
        for (let semente = 1; semente <= 40; semente += 1) {
            const sortear = sorteador(semente);
            const linhasNaTela = 5 + sortear(30);
            const modelo = criarBlocos({ linhasNaTela, tamanhoDoBloco: 8 + sortear(40), linhasCheias: 3 });
            const pagina = criarPagina(modelo);
            let tudo = "";
            const ecos = [];
            for (let passo = 0; passo < 60; passo += 1) {
                const partes = ["x", "ab\n", "\n", "linha\nmais\n", "sem fim", "\n\n\n\n\n\n\n\n\n\nfim\n"];
                let parte = partes[sortear(partes.length)].repeat(1 + sortear(sortear(2) ? 3 : 40));
                const eco = sortear(4) === 0;
                if (eco) {
                    parte = `eco${passo}\n`;
                    ecos.push(parte);
                }
                modelo.acrescentar(parte, eco);
                tudo += parte;
                if (sortear(3) === 0) {
                    const nada = { limpar: false, retirados: [], novos: [], aberta: modelo.estado.aberta };
                    const visto = pagina.aplicar(modelo.assentar() ?? nada);
                    const onde = `seed ${semente}, step ${passo}`;
                    // Whole blocks go, the oldest first, while the page holds more than the
                    // scrollback's lines: every line is on the page or counted as gone.
                    const linhas = tudo.split("\n").length - 1;
                    const naPagina = linhas - modelo.estado.retiradas;
                    assert.equal(texto(visto), ultimasLinhas(tudo, naPagina), onde);
                    assert.equal(modelo.estado.linhas, naPagina, onde);
                    assert.ok(naPagina <= linhasNaTela || modelo.estado.blocos.length === 1, `${onde}: ${naPagina} lines shown`);
                    for (const { texto: t, eco: e } of visto.filter((p) => p.eco)) {
                        assert.ok(e && ecos.some((eco) => eco.endsWith(t)), `${onde}: ${JSON.stringify(t)} is an echo`);
                    }
                    // Each text given once: filled again, a block gives nothing.
                    assert.deepEqual(modelo.estado.blocos.flatMap((bloco) => modelo.encher(bloco)), [], onde);
                    for (const bloco of modelo.estado.blocos.slice(0, -1)) {
                        assert.ok(bloco.linhas > 0, `${onde}: a block ends at a line end`);
                    }
                }
            }
        }
    });

    // Cut where a block is full, at a line end, and never between the pieces of one line.
    test("cut at a line end once a block is full", () => {
        const modelo = criarBlocos({ tamanhoDoBloco: 10 });
        modelo.acrescentar("um\ndois\ntres\nquatro\ncinco\nsei");
        modelo.acrescentar("s\n", false);
        modelo.acrescentar("eco\n", true);
        modelo.acrescentar("Digite: ");
        const { novos, aberta, retirados, limpar } = modelo.assentar();
        assert.deepEqual(novos.map((bloco) => texto(modelo.encher(bloco))), ["um\ndois\ntres\n", "quatro\ncinco\n", "seis\neco\n"]);
        assert.deepEqual(trechos(aberta), [{ texto: "Digite: ", eco: false }]);
        assert.deepEqual([retirados, limpar], [[], false]);
        assert.equal(modelo.assentar(), null, "nothing new, nothing to lay out");
    });

    // A paste of more lines than the scrollback takes: only its end is kept, sought from the nearer
    // end.
    test("a paste longer than the scrollback: its end", () => {
        const casos = [[LINHAS_NA_TELA + 1, 0], [LINHAS_NA_TELA * 3, 0], [LINHAS_NA_TELA + 7, 20], [100, 50]];
        for (const [linhas, ja] of casos) {
            const modelo = criarBlocos();
            const antes = "a\n".repeat(ja);
            const pagina = criarPagina(modelo);
            modelo.acrescentar(antes);
            if (ja > 0) {
                pagina.aplicar(modelo.assentar());
            }
            const paste = Array.from({ length: linhas }, (_, i) => `${i}\n`).join("");
            modelo.acrescentar(paste, true);
            const mudanca = modelo.assentar();
            const tudo = antes + paste;
            assert.equal(texto(pagina.aplicar(mudanca)), ultimasLinhas(tudo, LINHAS_NA_TELA), `${linhas} after ${ja}`);
            assert.equal(mudanca.limpar, ja > 0 && ja + linhas > LINHAS_NA_TELA, "what was shown went at once");
            assert.equal(modelo.aviso() !== "", ja + linhas > LINHAS_NA_TELA);
        }
        const modelo = criarBlocos({ linhasNaTela: 3 });
        modelo.acrescentar("1\n2\n3\n4\n5\n");
        modelo.assentar();
        assert.equal(modelo.aviso(), "A transcrição guarda as últimas 3 linhas: as 2 mais antigas saíram.");
    });

    test("with doInicio, the latest answer begins a block of its own, the anchor", () => {
        const modelo = criarBlocos();
        modelo.acrescentar("Escolha uma opcao: ");
        modelo.assentar();
        modelo.acrescentar("1\n", true);
        modelo.responder();
        modelo.acrescentar("REGRAS\nUm\nDois\n\nEscolha uma opcao: ");
        const { ancora, novos } = modelo.assentar({ doInicio: true });
        assert.equal(texto(modelo.encher(ancora)), "REGRAS\nUm\nDois\n\n");
        assert.equal(texto(modelo.encher(novos[0])), "Escolha uma opcao: 1\n");
        modelo.acrescentar("2\n", true);
        assert.equal(modelo.assentar({ doInicio: true }).ancora, null, "no answer since: no anchor");
    });

    // The newest lines are filled at once, and the rest wait, newest first, only while they hold
    // text.
    test("the newest lines filled at once, the rest later", () => {
        const modelo = criarBlocos({ tamanhoDoBloco: 4, linhasCheias: 4 });
        modelo.acrescentar("a\nb\nc\nd\ne\nf\ng\nh\n");
        modelo.assentar();
        const ids = (blocos) => blocos.map((bloco) => bloco.id);
        const { agora, depois } = modelo.aEncher();
        assert.deepEqual([ids(agora), ids(depois)], [[3, 2], [1, 0]]);
        agora.forEach((bloco) => modelo.encher(bloco));
        modelo.encher(depois[0]);
        assert.deepEqual(ids(modelo.aEncher().depois), [0], "a block once filled waits no more");
    });

    test("a block is about its size whatever the piece: a paste of 1 MiB in one line", () => {
        const modelo = criarBlocos();
        modelo.acrescentar(`${"x".repeat(1 << 20)}\nfim`);
        const { novos } = modelo.assentar();
        assert.equal(novos.length, 1, "a line is never cut");
        modelo.acrescentar(`${"y\n".repeat(BLOCO)}`);
        const tamanhos = modelo.assentar().novos.map((bloco) => bloco.tamanho);
        assert.ok(tamanhos.every((t) => t <= BLOCO + 1), tamanhos.join());
    });

    // What the page lays out after hours of play costs the browser by the elements at the top of
    // the transcript, each kept in step with the view at every frame: few blocks, grouped.
    test("a full scrollback of rounds: a few dozen blocks, at most two dozen at the top", () => {
        const modelo = criarBlocos();
        const jogada = "Digite uma letra: Muito bem! A letra 'A' existe.\n\nPalavra: _ _ _ _ _ A _ A _ A _ \nErros: 1 de 6\n";
        for (let linhas = 0; linhas < LINHAS_NA_TELA; linhas += 4) {
            modelo.acrescentar(jogada);
            modelo.acrescentar("K\n", true);
        }
        modelo.assentar();
        const blocos = modelo.estado.blocos.length;
        assert.ok(blocos >= 30 && blocos <= 120, `${blocos} blocks`);
        const grupos = gruposDe(blocos);
        assert.ok(grupos + blocos - grupos * GRUPO <= 24, `${grupos} groups and ${blocos - grupos * GRUPO} blocks at the top`);
    });

    test("groups leave the newest GRUPO to 2 GRUPO - 1 blocks in none", () => {
        const casos = [[0, 0], [GRUPO - 1, 0], [2 * GRUPO - 1, 0], [2 * GRUPO, 1], [3 * GRUPO - 1, 1], [3 * GRUPO, 2]];
        for (const [soltos, grupos] of casos) {
            assert.equal(gruposDe(soltos), grupos, `${soltos} blocks`);
        }
        for (let soltos = GRUPO; soltos < 20 * GRUPO; soltos += 1) {
            const fora = soltos - gruposDe(soltos) * GRUPO;
            assert.ok(fora >= GRUPO && fora < 2 * GRUPO, `${soltos} blocks leave ${fora}`);
        }
    });
});

describe("the view follows the end", () => {
    const rolou = (seguimento, topo, timeStamp) => seguimento.rolou({ topo, altura: 1000, visivel: 100, timeStamp });
    const casos = [
        // [what happens, ...] and whether the view then follows
        ["the browser scrolls as text grows, with no gesture", [["posto", 900], ["rolou", 500, 50]], true],
        ["the player's wheel, then a scroll up", [["mexer", "wheel", 40], ["rolou", 500, 50]], false],
        ["a finger on the transcript, then a scroll", [["mexer", "touchmove", 40], ["rolou", 300, 60]], false],
        ["Page Up, then a scroll", [["mexer", "keydown", 40, "PageUp"], ["rolou", 300, 60]], false],
        ["a letter typed is no scroll", [["mexer", "keydown", 40, "a"], ["rolou", 300, 60]], true],
        ["a gesture long before the scroll", [["mexer", "wheel", 0], ["rolou", 300, 5000]], true],
        ["a scroll to where the page put it", [["posto", 300], ["mexer", "wheel", 40], ["rolou", 300, 50]], true],
        ["away, then back at the end", [["mexer", "wheel", 40], ["rolou", 300, 50], ["rolou", 898, 60]], true],
    ];
    for (const [nome, passos, segue] of casos) {
        test(nome, () => {
            const seguimento = criarSeguimento();
            for (const [o, a, b, c] of passos) {
                if (o === "posto") {
                    seguimento.posto(a);
                } else if (o === "mexer") {
                    seguimento.mexer({ type: a, timeStamp: b, key: c });
                } else {
                    rolou(seguimento, a, b);
                }
            }
            assert.equal(seguimento.seguindo, segue);
        });
    }
});
