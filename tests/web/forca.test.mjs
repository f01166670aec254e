// forca.html played as a person would, by typing into its field, in one browser engine, against
// the native game's dialogue. Each case is first played on the native game, which also decides the
// words: the page then draws at the same second on its clock, is sent the same lines, and must
// write the same bytes and end with the same status.
//
//   FORCA_MOTOR=firefox FORCA_HTML=build/web/forca.html FORCA_NATIVO=.../forca node --test
//
// FORCA_MOTOR is chromium (the default), firefox or webkit: see motores.mjs, and LIMITES there
// for what each engine's driver cannot do.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname } from "node:path";
import { after, afterEach, before, describe, test } from "node:test";
import { setTimeout as dormir } from "node:timers/promises";
import { pathToFileURL } from "node:url";

import { abrirMotor, LIMITES } from "./motores.mjs";
import { botao, colar, CONTINUAR, ctrlD, LETRA, linha, MENU, NENHUMA, Nativo, SAIDA, segundo, tecla } from "./nativo.mjs";
import { servir } from "./servidor.mjs";

const MOTOR = process.env.FORCA_MOTOR ?? "chromium";
const NAO_PODE = LIMITES[MOTOR];
const PAGINA = pathToFileURL(process.env.FORCA_HTML).href;
const PASTA = dirname(process.env.FORCA_HTML);

let motor;
const abertas = [];
before(async () => {
    motor = await abrirMotor(MOTOR);
});
afterEach(async () => {
    Nativo.matarTodos();
    for (const aba of abertas.splice(0)) {
        await aba.fechar();  // one at a time: WebKit's tabs are one session's window
    }
});
after(async () => {
    await motor?.fechar();
});

// -- What runs in the page ------------------------------------------------------------------------

// Before the page's own scripts: the clock stopped at `ms`, which a test may move on.
function pararRelogio(ms) {
    const Real = Date;
    let agora = ms;
    window.Date = class extends Real {
        constructor(...partes) {
            if (partes.length > 0) {
                super(...partes);
            } else {
                super(agora);
            }
        }

        static now() { return agora; }
    };
    window.relogioDoTeste = { avancar: (passo) => { agora += passo; } };
}

// What the test watches in the page: errors, refusals of the page's policy, and every time the
// game starts to wait, whether what it wrote last is a prompt that the transcript shows. Run
// before the page's scripts where the engine can, and again once it has loaded.
function vigiarPagina() {
    if (!window.vigia) {
        const vigia = window.vigia = { erros: [], violacoes: [] };
        addEventListener("error", (evento) => vigia.erros.push(String(evento.message)));
        addEventListener("unhandledrejection", (evento) => vigia.erros.push(String(evento.reason)));
        addEventListener("securitypolicyviolation", (evento) =>
            vigia.violacoes.push(`${evento.effectiveDirective} ${evento.blockedURI}`));
        const queixar = console.error;
        console.error = (...partes) => {
            vigia.erros.push(partes.join(" "));
            queixar.apply(console, partes);
        };
    }
}

function vigiarExecucao(prompts) {
    const run = window.forca;
    if (!run || run.vigiada) {
        return;
    }
    run.vigiada = true;
    run.fim.then((status) => { run.status = status; }, (erro) => { run.falha = String(erro); });
    const conferir = () => {
        const prompt = prompts.find((p) => run.saida.endsWith(p));
        const tela = document.getElementById("transcricao").textContent;
        if (!prompt || !tela.slice(-300).includes(prompt)) {
            run.semPrompt = (run.semPrompt || 0) + 1;
        }
    };
    let esperando = run.esperando;
    if (esperando) {
        conferir();
    }
    Object.defineProperty(run, "esperando", {
        get: () => esperando,
        set: (agora) => {
            if (agora && !esperando) {
                conferir();
            }
            esperando = agora;
        },
    });
}

async function vigiar(aba) {
    await aba.avaliar(vigiarPagina);
    await aba.avaliar(vigiarExecucao, [MENU, LETRA, CONTINUAR]);
}

// -- Opening the page and playing it --------------------------------------------------------------

// The page at `endereco`, waiting at its first prompt. With `semente`, its clock says that second.
async function abrir(endereco, { semente, telefone = false, escuro = false } = {}) {
    const scripts = NAO_PODE.antesDaPagina ? []
        : [[vigiarPagina], ...(semente === undefined ? [] : [[pararRelogio, semente * 1000 + 500]])];
    const aba = await motor.novaAba({ telefone, escuro, antes: scripts });
    abertas.push(aba);
    aba.endereco = endereco;
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    await vigiar(aba);
    return aba;
}

// The native game and the page, both seeded with the same second. Where no script can stop the
// page's clock, both start together just after the top of a second, and the pair is kept only if
// both took their seed within it.
async function abrirPar(opcoes) {
    if (!NAO_PODE.antesDaPagina) {
        const nativo = await Nativo.iniciar();
        return { nativo, aba: await abrir(PAGINA, { ...opcoes, semente: nativo.semente }) };
    }
    const aba = await motor.novaAba(opcoes);
    abertas.push(aba);
    aba.endereco = PAGINA;
    for (let vez = 1; ; vez += 1) {
        assert.ok(vez <= 20, "twenty tries and the page never took its seed in the second the native game did");
        await dormir(1005 - (Date.now() % 1000));
        const inicio = segundo(Date.now());
        const nativo = new Nativo(process.env.FORCA_NATIVO);
        await aba.ir(PAGINA);
        await aba.esperar(() => window.forca?.esperando);
        const tempos = await aba.avaliar(() => [performance.timeOrigin, performance.timeOrigin + performance.now()]);
        await nativo.ate(MENU);
        if ([...tempos, nativo.inicio, nativo.primeiraSaida].every((ms) => segundo(ms) === inicio)) {
            nativo.semente = inicio;
            await vigiar(aba);
            return { nativo, aba };
        }
        nativo.matar();
    }
}

// Takes the step on the page as a person would, then waits until the game has taken it.
async function fazerNaPagina(aba, { texto, fim, nome }, { tocar = false } = {}) {
    const antes = await aba.avaliar(() => window.forca.esperas);
    if (fim === "colar") {
        await aba.colar("#linha", texto);
    } else if (fim === "tecla") {
        await aba.apertar(nome, { tocar });
    } else if (fim === "botao") {
        await (tocar ? aba.tocar("#encerrar") : aba.clicar("#encerrar"));
    } else {
        if (texto) {
            await aba.digitar("#linha", texto);
        }
        await aba.tecla("#linha", fim === "enter" ? "Enter" : "Control+D");
    }
    await aba.esperar((n) => window.forca.esperas > n || window.forca.status !== undefined, antes);
}

// Where two transcripts part, with a little of each.
function diferenca(obtida, esperada) {
    let i = 0;
    while (i < obtida.length && obtida[i] === esperada[i]) {
        i += 1;
    }
    const trecho = (texto) => JSON.stringify(texto.slice(Math.max(0, i - 80), i + 80));
    return `the page's output parts from the native game's at byte ${i}:\n  page:   ${trecho(obtida)}\n  native: ${trecho(esperada)}`;
}

// Plays the native game's steps on the page, to the end of its input, and checks it wrote the same
// bytes with the same status, never waited without a prompt, had no error, asked the network for
// nothing and broke none of its own policy.
async function reproduzir(aba, esperado, passos, { tocar, durante } = {}) {
    for (const [i, passo] of passos.entries()) {
        await fazerNaPagina(aba, passo, { tocar });
        if (durante) {
            await durante(aba, i);
        }
    }
    if (await aba.avaliar(() => window.forca.status === undefined)) {
        await fazerNaPagina(aba, ctrlD());  // the native game's input ended after its steps
    }
    const status = await aba.avaliar(() => window.forca.fim);
    const visto = await aba.avaliar(() => ({
        saida: window.forca.saida,
        semPrompt: window.forca.semPrompt || 0,
        erros: window.vigia.erros,
        violacoes: window.vigia.violacoes,
        recursos: performance.getEntriesByType("resource").map((r) => r.name).filter((nome) => !nome.startsWith("data:")),
    }));
    assert.equal(visto.saida, esperado.saida, diferenca(visto.saida, esperado.saida));
    assert.equal(status, esperado.status);
    assert.equal(visto.semPrompt, 0, "the game waited without a prompt on the page");
    assert.deepEqual([...aba.erros, ...visto.erros], [], "errors in the page");
    assert.deepEqual(visto.violacoes, [], "the page's own policy refused something");
    const proprios = [PAGINA, aba.endereco, aba.endereco && new URL("forca-sw.js", aba.endereco).href];
    const pedidos = aba.pedidos.filter((url) => !proprios.includes(url) && !url.startsWith("data:"));
    const recursos = visto.recursos.filter((url) => !proprios.includes(url));
    assert.deepEqual([...pedidos, ...recursos], [], "the page asks for nothing but itself and its worker");
}

// The native game's run of `jogar`, then the same steps on the page.
async function conferir(jogar, { telefone, tocar, durante } = {}) {
    const { nativo, aba } = await abrirPar({ telefone });
    await jogar(nativo);
    await reproduzir(aba, await nativo.terminar(), nativo.passos, { tocar, durante });
    return aba;
}

// What the native game writes for steps that draw no word, which any seed gives alike.
async function semSorteio(...passos) {
    const nativo = await Nativo.iniciar();
    nativo.fazer(...passos);
    return nativo.terminar();
}

const passos = (...lista) => async (nativo) => nativo.fazer(...lista);
const perderRodada = [...NENHUMA].map(linha);

// -- The cases ------------------------------------------------------------------------------------

describe(`in ${MOTOR}, the page plays the native game's dialogue`, () => {
    const casos = [
        ["the rules and invalid options", passos(linha("1"), linha("0"), linha("abc"), linha("99999999999 -1"),
                                                 linha("+1"), linha("3"))],
        ["a lost round", passos(linha("2"), ...perderRodada, linha("3"))],
        ["a won round, then no", async (nativo) => {
            nativo.fazer(linha("2"));
            await nativo.acertarRodada();
            nativo.fazer(linha("n"), linha("3"));
        }],
        ["several lines typed at once while the game answers", passos(linha("1 2"), linha("aei"), linha("3"))],
        ["Enter on an empty field is a blank line", passos(linha(""), linha("  "), linha("2"), linha(""), ctrlD())],
        ["accented letters and emoji cost an error a byte", passos(linha("2"), linha("é"), linha("🙂"), ctrlD())],
        ["Ctrl-D after some text sends it without a line end", passos(ctrlD("1"), linha(""), ctrlD())],
        ["pasted lines are each a line, a huge one too",
            passos(colar("1\n4\n" + "x".repeat(100_000) + "\n2\nq\r\nw\n"), linha("3"))],
    ];
    for (const [nome, jogar] of casos) {
        test(nome, () => conferir(jogar));
    }

    for (const [fim, encerrar] of [["Ctrl-D", ctrlD], ["the Encerrar button", botao]]) {
        test(`ended input, by ${fim}, at each of the three prompts`, async () => {
            await conferir(passos(encerrar()));
            await conferir(passos(linha("2"), encerrar()));
            await conferir(async (nativo) => {
                nativo.fazer(linha("2"));
                await nativo.acertarRodada();
                await nativo.ate(CONTINUAR);
                nativo.fazer(encerrar());
            });
        });
    }

    test("Ctrl-D twice", () => conferir(passos(ctrlD(), ctrlD())));

    test("a page left open for hours still plays", { skip: NAO_PODE.antesDaPagina }, () =>
        conferir(passos(linha("2"), linha("a"), linha("e"), ctrlD()), {
            durante: (aba, i) => i === 1 && aba.avaliar(() => window.relogioDoTeste.avancar(8 * 3600 * 1000)),
        }));
});

describe(`in ${MOTOR}, the page as a console`, () => {
    test("a paste of lines sends those that end and leaves the last in the field", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, colar("2\nq\nab"));
        assert.equal(await aba.avaliar(() => document.getElementById("linha").value), "ab");
        await fazerNaPagina(aba, linha(""));  // Enter sends what the paste left in the field
        const saida = await aba.avaliar(() => window.forca.saida);
        assert.match(saida, /'Q' nao esta[^]*'A' (existe|nao esta)[^]*'B' nao esta na palavra\.\n[^']*$/);
    });

    test("Jogar de novo starts a fresh run in the same page", async () => {
        const aba = await conferir(passos(linha("1"), linha("3")));
        const primeira = await aba.avaliar(() => window.forca.saida);
        await aba.clicar("#novamente");
        await aba.esperar(() => window.forca.esperando && !window.forca.vigiada);
        await vigiar(aba);
        const nova = await aba.avaliar(() => ({
            saida: window.forca.saida,
            esperas: window.forca.esperas,
            tela: document.getElementById("transcricao").textContent,
            focado: document.activeElement?.id,
        }));
        assert.equal(nova.esperas, 1);
        assert.ok(nova.saida.endsWith("\n3 - Sair do jogo\n" + MENU) && !nova.saida.includes("REGRAS"), nova.saida);
        assert.ok(primeira.includes("REGRAS"));
        assert.equal(nova.tela, nova.saida);
        assert.equal(nova.focado, "linha");
        await fazerNaPagina(aba, linha("3"));
        assert.equal(await aba.avaliar(() => window.forca.fim), 0);
        assert.ok((await aba.avaliar(() => window.forca.saida)).endsWith(MENU + SAIDA));
    });

    test("the transcript shows the dialogue with each line echoed, and the field follows the prompt", async () => {
        const aba = await abrir(PAGINA);
        assert.equal(await aba.avaliar(() => document.activeElement?.id), "linha", "focused on load");
        for (const passo of [linha("1"), linha("4"), linha("2"), linha(""), linha("q")]) {
            await fazerNaPagina(aba, passo);
        }
        const tela = await aba.avaliar(() => document.getElementById("transcricao").textContent);
        assert.ok(tela.includes(MENU + "1\n           REGRAS DO JOGO"), tela);
        assert.ok(tela.includes(MENU + "4\n\nOpcao invalida!"), tela);
        assert.ok(tela.includes(LETRA + "\nq\nOps! A letra 'Q'"), tela);
        assert.ok(tela.endsWith(LETRA), tela);
        const [prompt, campo, papel] = await aba.avaliar(() => {
            const fim = document.createRange();
            fim.selectNodeContents(document.getElementById("transcricao"));
            const caixas = fim.getClientRects();
            const caixa = (r) => ({ bottom: r.bottom, height: r.height });
            return [caixa(caixas[caixas.length - 1]), caixa(document.getElementById("linha").getBoundingClientRect()),
                document.getElementById("transcricao").getAttribute("role")];
        });
        assert.ok(Math.abs(campo.bottom - prompt.bottom) < prompt.height, "the field is on the prompt's line");
        assert.equal(papel, "log");
    });

    test("on a phone, nothing scrolls sideways and the transcript keeps to its end", { skip: NAO_PODE.telefone }, async (t) => {
        if (NAO_PODE.toque) {
            t.diagnostic(NAO_PODE.toque);
        }
        const aba = await conferir(passos(linha("1"), linha("x".repeat(500)), linha("2"), ...perderRodada,
                                          linha("1"), botao()), { telefone: true, tocar: true });
        const medidas = await aba.avaliar(() => {
            const consola = document.getElementById("console");
            const novamente = document.getElementById("novamente").getBoundingClientRect();
            return {
                pagina: document.documentElement.scrollWidth,
                largura: consola.scrollWidth - consola.clientWidth,
                fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
                novamente: { bottom: novamente.bottom, height: novamente.height },
            };
        });
        assert.ok(medidas.pagina <= 360, `the page is ${medidas.pagina} px wide`);
        assert.equal(medidas.largura, 0);
        assert.ok(medidas.fim <= 1, `the transcript stops ${medidas.fim} px above its end`);
        assert.ok(medidas.novamente.bottom <= 640 && medidas.novamente.height >= 44, "the button is on screen, and big enough to tap");
    });

    // A fault of the page's own, at the game's first output and after the player has answered. Each
    // run is a new instance from criarForca, so the next run is the one that fails.
    for (const chamada of [1, 2]) {
        test(`a run that fails at the page's ${chamada === 1 ? "first" : "second"} delivery still offers Jogar de novo`, async () => {
            const aba = await abrir(PAGINA);
            await fazerNaPagina(aba, ctrlD());
            await aba.avaliar((falharNa) => {
                const criar = window.criarForca;
                window.criarForca = (modulo) => {
                    const entregar = modulo.entregar;
                    let chamadas = 0;
                    modulo.entregar = (bytes) => {
                        chamadas += 1;
                        if (chamadas === falharNa) {
                            throw new Error("entregar refused");
                        }
                        entregar(bytes);
                    };
                    return criar(modulo);
                };
            }, chamada);
            await aba.clicar("#novamente");
            if (chamada > 1) {
                await aba.esperar(() => window.forca.esperando);
                await aba.digitar("#linha", "1");
                await aba.tecla("#linha", "Enter");
            }
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            const fim = await aba.avaliar(() => window.forca.fim.then((s) => `status ${s}`, (e) => String(e)));
            assert.match(fim, /entregar refused/);
            assert.equal(await aba.avaliar(() => document.activeElement?.id), "novamente");
        });
    }
});

// -- The board -----------------------------------------------------------------------------------

// What the board shows, read off the page, with the game's output so far.
function quadroNaPagina() {
    const desenho = document.getElementById("desenho");
    const teclas = document.getElementById("teclas");
    return {
        nome: desenho.getAttribute("aria-label"),
        partes: [...desenho.querySelectorAll(".parte")].filter((parte) => getComputedStyle(parte).visibility === "visible").length,
        mascara: document.getElementById("mascara").textContent,
        desligadas: [...document.querySelectorAll("#teclas-letra button")].filter((t) => t.disabled)
            .map((t) => t.firstChild.textContent).join(""),
        grupos: [...teclas.children].filter((grupo) => grupo.matches("[role=group]") && !teclas.hidden && !grupo.hidden)
            .map((grupo) => grupo.getAttribute("aria-label")),
        saida: window.forca.saida,
    };
}

// What the board should show after `saida`, by the test's own reading of the dialogue, written
// apart from the page's: the round's errors and parts, its word as last shown (or whole, once it
// has ended), the letters tried, and the keys of the question that waits.
function quadroDaSaida(saida) {
    const inicio = saida.lastIndexOf("   RODADA ATUAL");
    const rodada = inicio < 0 ? "" : saida.slice(inicio);
    const erros = rodada.includes("\nFim de jogo!") ? 6 : Number(rodada.match(/.*\nErros: (\d) de 6\n/s)?.[1] ?? 0);
    const acabou = rodada.match(/(?:Voce acertou a palavra|A palavra era): ([A-Z]+)\n/);
    const mostrada = rodada.match(/.*\nPalavra: ((?:\S )+)\n/s)?.[1].replaceAll(" ", "") ?? "";
    const tentadas = new Set([...rodada.matchAll(/A letra '([A-Z])' (?:existe|nao esta)/g)].map((achado) => achado[1]));
    const pergunta = [[MENU, "Menu"], [LETRA, "Letras"], [CONTINUAR, "Outra palavra?"]].find(([p]) => saida.endsWith(p));
    return {
        nome: `Erros: ${erros} de 6`,
        partes: erros,
        mascara: acabou ? acabou[1] : mostrada,
        desligadas: [...tentadas].sort().join(""),
        grupos: pergunta ? [pergunta[1]] : [],
    };
}

async function conferirQuadro(aba, contexto) {
    const { saida, ...quadro } = await aba.avaliar(quadroNaPagina);
    assert.deepEqual(quadro, quadroDaSaida(saida), `${contexto}: the board is out of step with the transcript`);
    return quadro;
}

// After every step, the board says what the transcript says; after every error the drawing's name
// and picture change.
function vigiarQuadro() {
    let antes = null;
    return async (aba, i) => {
        const quadro = await conferirQuadro(aba, `after step ${i}`);
        const retrato = await aba.retrato("#desenho");
        if (antes && quadro.partes > antes.quadro.partes) {
            assert.notEqual(quadro.nome, antes.quadro.nome);
            assert.notEqual(retrato, antes.retrato, `after step ${i} the drawing's picture is the same`);
        }
        antes = { quadro, retrato };
    };
}

describe(`in ${MOTOR}, the board and its keys`, () => {
    const meios = [["clicks on a desktop", {}]];
    if (!NAO_PODE.telefone && !NAO_PODE.toque) {
        meios.push(["taps on a phone", { telefone: true, tocar: true }]);
    }
    for (const [meio, { telefone, tocar }] of meios) {
        test(`a whole session played by the keys alone, by ${meio}, writes the native game's bytes`, async () => {
            const { nativo, aba } = await abrirPar({ telefone });
            nativo.fazer(tecla("Regras", "1"), tecla("Jogar", "2"), ...[...NENHUMA].map((letra) => tecla(letra)));
            await nativo.ate("Total de palavras acertadas: 0\n");
            nativo.fazer(tecla("Jogar", "2"));
            await nativo.acertarRodada({ jogada: tecla });
            await nativo.ate(CONTINUAR);
            nativo.fazer(tecla("Sim", "S"));
            await nativo.acertarRodada({ jogada: tecla });
            await nativo.ate(CONTINUAR);
            nativo.fazer(tecla("Não", "N"), tecla("Sair", "3"));
            const esperado = await nativo.terminar();
            await conferirQuadro(aba, "at load");
            await reproduzir(aba, esperado, nativo.passos, { tocar, durante: vigiarQuadro() });
            await conferirQuadro(aba, "after the end");
        });
    }

    test("lines from the field, a paste, repeated, accented and digits: the board follows, byte for byte", () =>
        conferir(async (nativo) => {
            nativo.fazer(tecla("Jogar", "2"), linha("a"), tecla("E"), colar("io\n"), linha("b"), linha("b"),
                         linha("é"), linha("7"), ctrlD());
        }, { durante: vigiarQuadro() }));

    test("a double tap is one press, and a tap while the game answers or after the end sends nothing", async () => {
        const aba = await abrir(PAGINA);
        await aba.apertar("Regras", { duas: true });
        await dormir(300);
        let { saida } = await aba.avaliar(quadroNaPagina);
        assert.equal(saida.split("REGRAS DO JOGO").length, 2, "the rules once");
        await fazerNaPagina(aba, tecla("Jogar", "2"));
        // Two taps in one moment: in Chromium and Firefox the second comes while the game answers
        // the first, and sends nothing; WebKit lets the game answer between them, and then the
        // second is a guess of its own. Never is one sent twice.
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.avaliar(() => ["A", "E", "A"].forEach((l) => document.querySelector(`#teclas-letra [data-linha=${l}]`).click()));
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        await dormir(200);
        ({ saida } = await aba.avaliar(quadroNaPagina));
        assert.equal(saida.split("A letra 'A'").length, 2, "A once");
        assert.ok(saida.split("A letra 'E'").length <= 2, "E at most once");
        await conferirQuadro(aba, "after taps at once");
        await fazerNaPagina(aba, ctrlD());
        await aba.avaliar(() => document.querySelector("#teclas-letra [data-linha=I]").click());
        await dormir(200);
        assert.equal((await aba.avaliar(quadroNaPagina)).saida, saida + "\nSaindo do jogo... Obrigado por jogar!\n");
        await conferirQuadro(aba, "after a tap after the end");
    });

    test("Jogar de novo starts with a fresh board", async () => {
        const aba = await abrir(PAGINA);
        for (const passo of [tecla("Jogar", "2"), ...[...NENHUMA].map((letra) => tecla(letra)), ctrlD()]) {
            await fazerNaPagina(aba, passo);
        }
        assert.equal((await conferirQuadro(aba, "after a lost round")).partes, 6);
        await aba.clicar("#novamente");
        await aba.esperar(() => window.forca.esperando);
        assert.deepEqual(await conferirQuadro(aba, "in a new run"),
            { nome: "Erros: 0 de 6", partes: 0, mascara: "", desligadas: "", grupos: ["Menu"] });
    });

    test("on a phone, every key is big enough, all 26 letters are on screen and nothing scrolls sideways, either way up",
         { skip: NAO_PODE.telefone }, async (t) => {
        if (NAO_PODE.toque) {
            t.diagnostic(NAO_PODE.toque);
        }
        const medir = (aba) => aba.avaliar(() => ({
            teclas: [...document.querySelectorAll("#teclas button")].filter((botao) => botao.offsetParent)
                .map((botao) => {
                    const caixa = botao.getBoundingClientRect();
                    return [botao.firstChild.textContent, caixa.left, caixa.top, caixa.right, caixa.bottom];
                }),
            largura: innerWidth,
            altura: innerHeight,
            rolagem: document.documentElement.scrollWidth,
            campo: document.activeElement === document.getElementById("linha"),
        }));
        const conferirMedidas = (medidas, onde, quantas) => {
            assert.equal(medidas.teclas.length, quantas, `${onde}: keys shown`);
            for (const [nome, esquerda, topo, direita, baixo] of medidas.teclas) {
                assert.ok(direita - esquerda >= 40 && baixo - topo >= 40, `${onde}: ${nome} is ${direita - esquerda}x${baixo - topo}`);
                assert.ok(esquerda >= 0 && topo >= 0 && direita <= medidas.largura && baixo <= medidas.altura, `${onde}: ${nome} is off the screen`);
            }
            assert.ok(medidas.rolagem <= medidas.largura, `${onde}: the page is ${medidas.rolagem} px wide`);
        };
        const aba = await abrir(PAGINA, { telefone: true });
        const tocar = !NAO_PODE.toque;
        let medidas = await medir(aba);
        conferirMedidas(medidas, "the menu", 3);
        if (tocar) {
            assert.equal(medidas.campo, false, "the field took the focus at load, and so the phone's keyboard");
        }
        await fazerNaPagina(aba, tecla("Jogar", "2"), { tocar });
        await fazerNaPagina(aba, tecla("A"), { tocar });
        for (const [largura, altura] of [[360, 640], [640, 360], [360, 640]]) {
            await aba.girar(largura, altura);
            await dormir(100);
            medidas = await medir(aba);
            conferirMedidas(medidas, `${largura}x${altura}`, 26);
            if (tocar) {
                assert.equal(medidas.campo, false, "the field took the focus after a tap");
            }
            await conferirQuadro(aba, `turned to ${largura}x${altura}`);
        }
    });
});

describe(`in ${MOTOR}, served over http`, () => {
    const SO_A_PAGINA = new Set(["/forca.html", "/forca-sw.js"]);
    let servidor;
    // What the browser asked the host for besides the page and its worker.
    const alheios = () => servidor.caminhos.filter((caminho) => !SO_A_PAGINA.has(caminho));
    afterEach(async () => {
        await servidor?.fechar();
        servidor = null;
    });

    // Until the worker has taken the page into its keeping.
    const guardada = (aba) => aba.esperar(() => navigator.serviceWorker.ready
        .then((registro) => caches.match(registro.scope)).then(Boolean));

    test("the page asks for nothing but itself and its worker, and plays", async () => {
        servidor = await servir(PASTA);
        const esperado = await semSorteio(linha("1"), linha("3"));
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        await reproduzir(aba, esperado, [linha("1"), linha("3")]);
        await dormir(500);  // a browser asks for its icon late
        assert.deepEqual(alheios(), []);
        assert.ok(servidor.caminhos.includes("/forca-sw.js"), "the page registers its worker");
    });

    test("once visited, the page opens and plays with the network gone", async (t) => {
        servidor = await servir(PASTA);
        const esperado = await semSorteio(linha("1"), linha("3"));
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        await servidor.fechar();
        if (NAO_PODE.semRede) {
            t.diagnostic(NAO_PODE.semRede);
        } else {
            await aba.semRede();
        }
        await aba.recarregar();
        await aba.esperar(() => window.forca?.esperando);
        await vigiar(aba);
        await reproduzir(aba, esperado, [linha("1"), linha("3")]);
    });

    test("a new page on the host replaces the kept one at the next visit online", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        const nova = readFileSync(`${PASTA}/forca.html`, "utf8").replace("<title>Jogo da Forca</title>", "<title>Nova forca</title>");
        servidor.trocar("forca.html", nova);
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
        await aba.esperar(() => caches.match(location.href).then((guardada) => guardada.text())
            .then((texto) => texto.includes("<title>Nova forca</title>")));
        await servidor.fechar();
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
    });

    test("the browser itself refuses any request but the page's own", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await aba.avaliar((endereco) => {
            fetch(`${endereco}/buscado`).catch(() => {});
            new Image().src = `${endereco}/imagem.png`;
            const estilo = document.head.appendChild(document.createElement("link"));
            estilo.rel = "stylesheet";
            estilo.href = `${endereco}/estilo.css`;
        }, servidor.endereco);
        await aba.esperar(() => window.vigia.violacoes.length >= 3);
        const recusas = (await aba.avaliar(() => window.vigia.violacoes)).map((v) => v.split(" ")[0]).sort();
        assert.deepEqual(recusas, ["connect-src", "img-src", "style-src-elem"]);
        await dormir(200);
        assert.deepEqual(alheios(), []);
    });

    test("a host without the worker costs only the offline play", async () => {
        servidor = await servir(PASTA, { semTrabalhador: true });
        const esperado = await semSorteio(linha("1"), linha("3"));
        const aba = await abrir(servidor.pagina);
        await aba.esperar(() => performance.now() > 500);
        assert.deepEqual(await aba.avaliar(() => navigator.serviceWorker.getRegistrations().then((r) => r.length)), 0);
        await reproduzir(aba, esperado, [linha("1"), linha("3")]);
        assert.deepEqual(alheios(), []);
    });

    test("Chromium's own check finds nothing against installing it as an app",
         { skip: MOTOR !== "chromium" && "only Chromium's DevTools protocol has an installability check" },
         async () => {
        servidor = await servir(PASTA);
        assert.deepEqual(await motor.errosDeInstalacao(servidor.pagina), []);
    });
});

describe(`in ${MOTOR}, axe-core finds no accessibility violation`, () => {
    const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

    async function violacoes(aba) {
        return aba.avaliar(async (codigo) => {
            if (!window.axe) {
                const script = document.createElement("script");
                script.textContent = codigo;  // an inline script, as the page's policy allows
                document.head.append(script);
            }
            const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
            return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        }, AXE);
    }

    for (const [onde, telefone, escuro] of [["a desktop", false, false], ["a phone", true, false],
                                             ["a phone in the dark scheme", true, true]]) {
        test(`at the menu, mid-round and after the end, on ${onde}`,
             { skip: (telefone && NAO_PODE.telefone) || (escuro && NAO_PODE.escuro) }, async () => {
            const aba = await abrir(PAGINA, { telefone, escuro });
            assert.deepEqual(await violacoes(aba), [], "at the menu");
            await fazerNaPagina(aba, linha("2"));
            await fazerNaPagina(aba, linha("a"));
            assert.deepEqual(await violacoes(aba), [], "mid-round");
            await fazerNaPagina(aba, ctrlD());
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            assert.deepEqual(await violacoes(aba), [], "after the end");
        });
    }
});
