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
import { botao, colar, CONTINUAR, ctrlD, LETRA, linha, MENU, NENHUMA, Nativo, proximaLetra, SAIDA, segundo, tecla } from "./nativo.mjs";
import { servir } from "./servidor.mjs";

const MOTOR = process.env.FORCA_MOTOR ?? "chromium";
const GUARDADA = 1024 * 1024;  // the output's bytes that window.forca.saida keeps, its last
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
    // Moved on by a test across a reload, as a clock moves between two loads of the page. (A
    // blank tab, where this runs too, may have no storage at all.)
    let agora = ms;
    try {
        agora += Number(sessionStorage.getItem("forca.teste.relogio") ?? 0);
    } catch {
        // no storage: no clock moved
    }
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
async function abrir(endereco, { semente, telefone = false, escuro = false, tamanho, zoom, letra, antes = [] } = {}) {
    const scripts = NAO_PODE.antesDaPagina ? []
        : [[vigiarPagina], ...(semente === undefined ? [] : [[pararRelogio, semente * 1000 + 500]]), ...antes];
    const aba = await motor.novaAba({ telefone, escuro, tamanho, zoom, letra, antes: scripts });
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
        // The page takes a tap on a key that has just taken the place of the last one tapped, within
        // half a second, for the second half of a double tap, as no person is that quick to read
        // a new key: a player of another group's key waits out that time.
        const grupo = nome.length === 1 ? "letra" : ["Sim", "Não"].includes(nome) ? "continuar" : "menu";
        const espera = aba.ultimaTecla && aba.ultimaTecla.grupo !== grupo ? aba.ultimaTecla.quando + 550 - Date.now() : 0;
        if (espera > 0) {
            await dormir(espera);
        }
        await aba.apertar(nome, { tocar });
        aba.ultimaTecla = { grupo, quando: Date.now() };
    } else if (fim === "botao") {
        // Mid-session, Encerrar asks first, and its own Encerrar ends the input.
        await (tocar ? aba.tocar("#encerrar") : aba.clicar("#encerrar"));
        if (await aba.avaliar(() => document.getElementById("confirmacao").open)) {
            await (tocar ? aba.tocar("#confirmar") : aba.clicar("#confirmar"));
        }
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
        escritos: window.forca.escritos,
        semPrompt: window.forca.semPrompt || 0,
        erros: window.vigia.erros,
        violacoes: window.vigia.violacoes,
        recursos: performance.getEntriesByType("resource").map((r) => r.name).filter((nome) => !nome.startsWith("data:")),
    }));
    // The page keeps the output's last MiB, and counts every byte.
    const guardada = esperado.saida.slice(-GUARDADA);
    assert.equal(visto.saida, guardada, diferenca(visto.saida, guardada));
    assert.equal(visto.escritos, esperado.saida.length, "the bytes counted");
    assert.equal(status, esperado.status);
    assert.equal(visto.semPrompt, 0, "the game waited without a prompt on the page");
    assert.deepEqual([...aba.erros, ...visto.erros], [], "errors in the page");
    assert.deepEqual(visto.violacoes, [], "the page's own policy refused something");
    // The worker is told the page's address.
    const proprios = [PAGINA, aba.endereco,
                      aba.endereco && new URL(`forca-sw.js?pagina=${encodeURIComponent(aba.endereco)}`, aba.endereco).href];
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
    test("an injected handler or javascript: address never runs, refused by the page's policy", async () => {
        const aba = await abrir(PAGINA);
        await aba.avaliar(() => {
            const lugar = document.body.appendChild(document.createElement("div"));
            try {
                lugar.innerHTML = '<img src="data:," onerror="window.injetado = true">';
            } catch {
                // Trusted Types refuse markup from a string outright
            }
            const ligacao = document.body.appendChild(document.createElement("a"));
            ligacao.href = "javascript:window.injetado = true";
            ligacao.click();
        });
        await dormir(300);
        assert.equal(await aba.avaliar(() => window.injetado ?? null), null);
        assert.ok(await aba.avaliar(() => window.vigia.violacoes.length) >= 1, "the policy refused nothing");
    });

    test("a paste of 64 KiB of words at the menu is answered whole, and the transcript keeps its last 10000 lines", async () => {
        const aba = await conferir(passos(colar("palavra ".repeat(8192).trimEnd() + "\n"), linha("3")));
        // The blocks off the screen take their text a few at a time.
        await aba.esperar(() => document.getElementById("transcricao").textContent.split("\n").length > 9000).catch(() => {});
        const [aviso, tela] = await aba.avaliar(() => [document.getElementById("aparadas"),
            document.getElementById("transcricao").textContent].map((e) => (e.hidden ? "" : e.textContent ?? e)));
        assert.match(aviso, /guarda as últimas 10000 linhas: as \d+ mais antigas saíram/);
        assert.ok(tela.endsWith(MENU + "3\n" + SAIDA), tela.slice(-200));
        const linhas = tela.split("\n").length - 1;
        assert.ok(linhas <= 10000 && linhas >= 9000, `${linhas} lines on the page`);
    });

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

    test("the transcript shows the dialogue with each line echoed, the field follows the prompt, and a status says each answer", async () => {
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
        const [prompt, campo, vivos] = await aba.avaliar(() => {
            const fim = document.createRange();
            fim.selectNodeContents(document.getElementById("transcricao"));
            const caixas = fim.getClientRects();
            const caixa = (r) => ({ bottom: r.bottom, height: r.height });
            const vivo = (elemento) => [elemento.getAttribute("role"), elemento.getAttribute("aria-live"), elemento.textContent];
            return [caixa(caixas[caixas.length - 1]), caixa(document.getElementById("linha").getBoundingClientRect()),
                [vivo(document.getElementById("transcricao")).slice(0, 2), vivo(document.getElementById("anuncio"))]];
        });
        assert.ok(Math.abs(campo.bottom - prompt.bottom) < prompt.height, "the field is on the prompt's line");
        // What a screen reader hears is the status's, once an answer, not the transcript's again.
        const [transcricao, [papel, , anuncio]] = vivos;
        assert.deepEqual(transcricao, [null, null], "the transcript is a live region");
        assert.equal(papel, "status");
        assert.match(anuncio, /^Ops! A letra Q nao esta na palavra\. Palavra de (\d+) letras: (vazio, )*vazio\. Erros: 1 de 6\. Digite uma letra:$/);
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

// -- A paste of megabytes -------------------------------------------------------------------------

// The lines that the transcript shows, and those that its notice says went.
function linhasDaPagina() {
    const aviso = document.getElementById("aparadas");
    return {
        mostradas: (document.getElementById("transcricao").textContent.match(/\n/g) ?? []).length,
        idas: aviso.hidden ? 0 : Number(aviso.textContent.match(/as (\d+) mais antigas/)[1]),
    };
}

describe(`in ${MOTOR}, a paste of megabytes`, () => {
    test("8 MiB of one-letter lines at the menu: answered to its last line while the page takes its breaths, the last MiB kept of every byte counted, and the last 10000 lines shown of all, the rest counted", async () => {
        // Each "x" at the menu is answered alike, with the menu again: the native game's answer to
        // one stands for them all.
        const nativo = await Nativo.iniciar();
        const menu = nativo.lido;
        nativo.fazer(colar("x\n"));
        const resposta = await nativo.ate(MENU);
        nativo.matar();
        const vezes = 4 * 1024 * 1024;
        const novas = (texto) => texto.split("\n").length - 1;

        const aba = await abrir(PAGINA);
        await aba.avaliar(() => {
            window.pulsos = [];  // what the game had written each time the page ran a task of its own
            const bater = () => {
                window.pulsos.push(window.forca.escritos);
                setTimeout(bater, 5);
            };
            bater();
        });
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.colar("#linha", { repetir: "x\n", vezes });
        await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas, 600_000);
        const escritos = menu.length + vezes * resposta.length;
        const visto = await aba.avaliar(() => ({ escritos: window.forca.escritos, saida: window.forca.saida,
                                                 pulsos: window.pulsos }));
        assert.equal(visto.escritos, escritos, "the bytes counted");
        assert.equal(visto.saida, resposta.repeat(Math.ceil(GUARDADA / resposta.length) + 1).slice(-GUARDADA), "the last MiB kept");
        const durante = visto.pulsos.filter((n) => n > menu.length && n < escritos).length;
        assert.ok(durante >= 2, `the page ran ${durante} tasks of its own while the game answered`);
        // Once the blocks off the screen have their text: every line shown or counted.
        const total = novas(menu) + vezes * (novas(resposta) + 1);
        await aba.esperar((t) => {
            const aviso = document.getElementById("aparadas");
            const idas = aviso.hidden ? 0 : Number(aviso.textContent.match(/as (\d+) mais antigas/)[1]);
            return (document.getElementById("transcricao").textContent.match(/\n/g) ?? []).length + idas === t;
        }, total, 60_000).catch(() => {});
        const { mostradas, idas } = await aba.avaliar(linhasDaPagina);
        assert.equal(mostradas + idas, total, `${mostradas} lines shown and ${idas} gone, of ${total}`);
        assert.ok(mostradas >= 9000 && mostradas <= 10000, `${mostradas} lines shown`);
        const { fim } = await aba.avaliar(medirLayout);
        assert.ok(fim <= 1, `the transcript stops ${fim} px above its end`);
    });
});

// -- A run that survives its tab ------------------------------------------------------------------

// What a player sees of the run on the page.
function vistoNaPagina() {
    return {
        saida: window.forca.saida,
        tela: document.getElementById("transcricao").textContent,
        desenho: document.getElementById("desenho").getAttribute("aria-label"),
        esperando: window.forca.esperando,
        retomada: !document.getElementById("retomada").hidden,
    };
}

// The page back once it waits, watched again.
async function deVolta(aba) {
    await aba.esperar(() => window.forca?.esperando);
    await vigiar(aba);
}

// A fresh run: the menu, once, and nothing else.
async function conferirNova(aba, onde) {
    const { saida, retomada } = await aba.avaliar(vistoNaPagina);
    assert.ok(saida.endsWith(MENU) && saida.split(MENU).length === 2 && !saida.includes("RODADA"), `${onde}: ${saida.slice(-200)}`);
    return retomada;
}

describe(`in ${MOTOR}, a run survives its tab`, () => {
    const antes = [linha("1"), linha("2"), linha("a"), linha("e"), ctrlD("o")];
    const depois = [linha("i"), linha("u"), linha("b"), colar("s\nt\n")];
    const saidas = [
        ["a reload", (aba) => aba.recarregar()],
        // The seed is the record's, not the clock's at the reload: the page's clock says 5 s
        // later, and so does the real one where no script of the test's can stop the page's.
        ["a reload once the clock has moved on", async (aba) => {
            await aba.avaliar(() => sessionStorage.setItem("forca.teste.relogio", "5000"));
            await dormir(1100);
            await aba.recarregar();
        }],
        ["a trip to another page and back", async (aba) => {
            await aba.ir("about:blank");
            await aba.voltarNaHistoria();
        }],
    ];
    for (const [nome, sair] of saidas) {
        test(`after ${nome} mid-round, the same bytes, transcript, drawing and prompt, and the round goes on as the native game's`, async (t) => {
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
        ["a line after the last that the game answered", (registro) => ({ ...registro,
            enviadas: [...registro.enviadas, ["3\n", registro.conferencia[0]]] })],
        ["more than 64 KiB of input", (registro) => ({ ...registro,
            enviadas: [...registro.enviadas, ["x\n".repeat(33_000), registro.conferencia[0]]] })],
    ];
    for (const [nome, estragar] of estragos) {
        test(`a record with ${nome} starts a new game, and the page says so outside the transcript`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of [linha("1"), linha("2"), linha("a")]) {
                await fazerNaPagina(aba, passo);
            }
            const [chave, texto] = await aba.avaliar(() => {
                const chave = Object.keys(sessionStorage)[0];
                return [chave, sessionStorage.getItem(chave)];
            });
            const estragado = estragar(JSON.parse(texto));
            await aba.avaliar(([c, t]) => sessionStorage.setItem(c, t),
                [chave, typeof estragado === "string" ? estragado : JSON.stringify(estragado)]);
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
        grupos: [...teclas.children].filter((grupo) => grupo.matches("[role=toolbar]") && !teclas.hidden && !grupo.hidden)
            .map((grupo) => grupo.getAttribute("aria-label") ?? document.getElementById(grupo.getAttribute("aria-labelledby")).textContent),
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
        await dormir(550);  // Jogar de novo stands where the last key tapped did: see fazerNaPagina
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

// -- The layout ----------------------------------------------------------------------------------

// The sizes the page is made for, each with the least height of its drawing there, in px: phones
// either way up, a tablet, desktops, a desktop's window zoomed to 200% (in CSS px, 512x384), and
// one whose reader set a font of 32 px. Each narrower than 1000 px is a phone, touch and all.
const TAMANHOS = [
    { tamanho: [320, 568], desenho: 96 }, { tamanho: [360, 640], desenho: 120 },
    { tamanho: [640, 360], desenho: 0.35 * 360 }, { tamanho: [568, 320], desenho: 0.35 * 320 },
    { tamanho: [667, 375], desenho: 0.35 * 375 }, { tamanho: [844, 390], desenho: 0.35 * 390 },
    { tamanho: [768, 1024], desenho: 0.25 * 1024 }, { tamanho: [1280, 800], desenho: 0.3 * 800 },
    { tamanho: [1920, 1080], desenho: 0.3 * 1080 },
    { nome: "1024x768 at 200% zoom", tamanho: [512, 384], zoom: 2, desenho: 0.35 * 384 },
    { nome: "1024x768 at a 32 px font", tamanho: [1024, 768], letra: 32, desenho: 0.35 * 768 },
].map((t) => ({ nome: t.tamanho.join("x"), telefone: t.tamanho[0] < 1000 && !t.zoom, ...t }));

// Why an engine cannot show a size, if it cannot.
function naoMostra({ tamanho: [largura], telefone, letra }) {
    return (telefone && largura < 447 && NAO_PODE.telefone) || (letra && MOTOR === "webkit" && NAO_PODE.letra);
}

// A size's tab at the page, waiting at its first prompt. Where the driver cannot be a phone, a
// window as large stands in.
function abrirTamanho({ tamanho, zoom, letra, telefone }, opcoes = {}) {
    return abrir(PAGINA, { tamanho, zoom, letra, telefone: telefone && !NAO_PODE.telefone, ...opcoes });
}

// What the layout is now, read off the page: the page's own scroll, the drawing's height as drawn
// (the picture keeps its proportions inside its box), how far apart the word's letters stand up
// and down and their size against the page's rem, every button shown and those that overlap
// another or are covered, how far the transcript stands from its end, and where its last line is.
async function medirLayout() {
    // Once the page has drawn what the last step changed: the view follows the end a frame on.
    await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
    const caixa = (elemento) => elemento.getBoundingClientRect();
    const desenho = caixa(document.getElementById("desenho"));
    const letras = [...document.querySelectorAll("#mascara span")];
    const topos = letras.map((letra) => caixa(letra).top);
    const consola = document.getElementById("console");
    const botoes = [...document.querySelectorAll("button")].filter((botao) => botao.offsetParent && !botao.closest("dialog"));
    const nome = (botao) => botao.firstChild.textContent.trim();
    const sobre = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 && a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const fim = document.createRange();
    fim.selectNodeContents(document.getElementById("transcricao"));
    const linhas = [...fim.getClientRects()].filter((r) => r.width > 0);
    return {
        janela: [innerWidth, innerHeight],
        pagina: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        desenho: Math.min(desenho.height, desenho.width * 140 / 120),
        degrau: topos.length ? Math.max(...topos) - Math.min(...topos) : 0,
        palavra: { letras: letras.length, px: parseFloat(getComputedStyle(document.getElementById("mascara")).fontSize),
                   rem: parseFloat(getComputedStyle(document.documentElement).fontSize) },
        teclas: [...document.querySelectorAll("#teclas button, #fim button")].filter((botao) => botao.offsetParent)
            .map((botao) => [nome(botao), ...Object.values(caixa(botao).toJSON()).slice(0, 4)]),
        sobrepostos: botoes.flatMap((a, i) => botoes.slice(i + 1).filter((b) => sobre(caixa(a), caixa(b))).map((b) => `${nome(a)} and ${nome(b)}`)),
        cobertos: botoes.filter((botao) => {
            const { left, top, width, height } = caixa(botao);
            return !botao.contains(document.elementFromPoint(left + width / 2, top + height / 2));
        }).map(nome),
        fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
        ultimaLinha: linhas.length ? [linhas.at(-1).top, linhas.at(-1).bottom] : null,
        console: [caixa(consola).top, caixa(consola).bottom],
        situacao: document.getElementById("situacao").textContent,
    };
}

function conferirLayout(medidas, onde, { drawing, rolar = false, palavra = false } = {}) {
    const [largura, altura] = medidas.janela;
    assert.ok(medidas.pagina[0] <= largura, `${onde}: the page is ${medidas.pagina[0]} px wide`);
    if (!rolar) {
        assert.ok(medidas.pagina[1] <= altura, `${onde}: the page is ${medidas.pagina[1]} px tall, and scrolls`);
        assert.deepEqual(medidas.sobrepostos, [], `${onde}: buttons that overlap`);
        assert.deepEqual(medidas.cobertos, [], `${onde}: buttons that something covers`);
    }
    if (drawing) {
        assert.ok(medidas.desenho >= drawing, `${onde}: the drawing is ${medidas.desenho} px tall`);
    }
    assert.ok(medidas.degrau < 2, `${onde}: the word is on more than one line`);
    const { letras, px, rem } = medidas.palavra;
    if (palavra && letras > 0) {
        const menor = letras <= 6 ? 2 : 1.25;
        assert.ok(px >= menor * rem - 0.5, `${onde}: the word of ${letras} letters is ${px} px, under ${menor}rem`);
    }
    for (const [nome, x, y, largo, alto] of medidas.teclas) {
        assert.ok(largo >= 40 && alto >= 40, `${onde}: ${nome} is ${largo}x${alto}`);
        if (!rolar) {
            assert.ok(x >= 0 && y >= 0 && x + largo <= largura && y + alto <= altura, `${onde}: ${nome} is off the screen`);
        }
    }
}

// The transcript's last line in its box and on the screen.
function conferirUltimaLinha(medidas, onde) {
    const [topo, baixo] = medidas.ultimaLinha;
    assert.ok(topo >= medidas.console[0] - 1 && baixo <= medidas.console[1] + 1 && baixo <= medidas.janela[1] + 1,
              `${onde}: the transcript's last line, at ${topo}-${baixo}, is out of its box, at ${medidas.console.join("-")}`);
}

// Wins the round under way by typing, the word deduced from its mask.
async function ganharRodada(aba, depois = async () => {}) {
    for (let letra; (letra = proximaLetra(await aba.avaliar(() => window.forca.saida)));) {
        await fazerNaPagina(aba, linha(letra.toLowerCase()));
        await depois();
    }
}

// Wins every round of a session by typing, each word deduced from its mask, and says "3" at the
// menu; `depois` runs after every step, with the round.
async function acertarTudo(aba, depois) {
    await fazerNaPagina(aba, linha("2"));
    await depois("the first round", 1);
    for (let rodada = 1; ; rodada += 1) {
        await ganharRodada(aba, () => depois(`round ${rodada}`, rodada));
        if (rodada === 11) {
            break;
        }
        await fazerNaPagina(aba, linha("s"));
    }
    await fazerNaPagina(aba, linha("3"));
    await depois("the farewell");
}

describe(`in ${MOTOR}, the layout at every size`, () => {
    const esquemas = NAO_PODE.escuro ? [false] : [false, true];
    for (const tamanho of TAMANHOS) {
        const { nome, desenho: minimo } = tamanho;
        const motivo = naoMostra(tamanho) && NAO_PODE[tamanho.letra ? "letra" : "telefone"];
        for (const escuro of esquemas) {
            test(`${nome}${escuro ? " in the dark scheme" : ""}: a whole session, all 11 words, with no page scroll nor a button over another, the drawing ${Math.round(minimo)} px or more and steady through each round, the word on one line and large enough, every key on the screen, and the farewell in view`,
                 { skip: motivo }, async (t) => {
                if (tamanho.zoom && NAO_PODE.zoom) {
                    t.diagnostic(NAO_PODE.zoom);
                }
                const aba = await abrirTamanho(tamanho, { escuro });
                const primeira = await aba.avaliar(medirLayout);
                assert.deepEqual(primeira.janela, tamanho.tamanho, "the window's size");
                conferirLayout(primeira, "at the menu", { drawing: minimo, palavra: true });
                const desenhos = [];  // the drawing's height at each round's first step
                await acertarTudo(aba, async (onde, rodada) => {
                    const medidas = await aba.avaliar(medirLayout);
                    conferirLayout(medidas, onde, { drawing: minimo, palavra: true });
                    assert.ok(medidas.fim <= 1, `${onde}: the transcript stops ${medidas.fim} px above its end`);
                    if (rodada) {
                        desenhos[rodada] ??= medidas.desenho;
                        assert.ok(Math.abs(medidas.desenho - desenhos[rodada]) <= 2,
                                  `${onde}: the drawing went from ${desenhos[rodada]} to ${medidas.desenho} px`);
                    }
                });
                assert.equal(await aba.avaliar(() => window.forca.fim), 0);
                await dormir(300);
                const ultima = await aba.avaliar(medirLayout);
                assert.ok(ultima.fim <= 1, `the transcript stops ${ultima.fim} px above its farewell`);
                conferirUltimaLinha(ultima, "after the farewell");
                assert.equal(ultima.situacao, "Você acertou todas as 11 palavras!");
            });
        }
        test(`${nome}: the rules in view, then a lost round's end on the board, centred under the word, the drawing as it was`,
             { skip: motivo }, async () => {
            const aba = await abrirTamanho(tamanho);
            await fazerNaPagina(aba, linha("1"));
            const regras = await aba.avaliar(async () => {
                // The view moves in the frame that shows the answer.
                await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
                const consola = document.getElementById("console").getBoundingClientRect();
                const texto = document.getElementById("transcricao");
                const onde = (trecho) => {
                    const achado = document.createRange();
                    const caminho = document.createTreeWalker(texto, NodeFilter.SHOW_TEXT);
                    let ultimo = null;
                    for (let no; (no = caminho.nextNode());) {
                        if (no.data.includes(trecho)) {
                            ultimo = no;
                        }
                    }
                    const inicio = ultimo.data.lastIndexOf(trecho);
                    achado.setStart(ultimo, inicio);
                    achado.setEnd(ultimo, inicio + trecho.length);
                    const { top, bottom } = achado.getBoundingClientRect();
                    return top >= consola.top - 1 && bottom <= consola.bottom + 1;
                };
                return [onde("REGRAS DO JOGO"), onde("1. O sistema sorteia palavras secretas.")];
            });
            assert.deepEqual(regras, [true, true], "the rules' title and first rule in view");
            await fazerNaPagina(aba, linha("2"));
            await fazerNaPagina(aba, linha(NENHUMA[0]));
            const antes = await aba.avaliar(medirLayout);
            for (const letra of NENHUMA.slice(1)) {
                await fazerNaPagina(aba, linha(letra));
            }
            const depois = await aba.avaliar(medirLayout);
            conferirLayout(depois, "after a lost round", { drawing: minimo, palavra: true });
            assert.ok(Math.abs(depois.desenho - antes.desenho) <= 2, `the drawing went from ${antes.desenho} to ${depois.desenho} px`);
            const fim = await aba.avaliar(() => {
                const caixa = (id) => document.getElementById(id).getBoundingClientRect();
                const [situacao, mascara, rodada] = [caixa("situacao"), caixa("mascara"), caixa("rodada")];
                return {
                    textos: ["situacao", "placar"].map((id) => document.getElementById(id).textContent),
                    centro: situacao.left + situacao.width / 2 - (rodada.left + rodada.width / 2),
                    folga: situacao.top - mascara.bottom,
                    palavra: window.forca.saida.match(/A palavra era: ([A-Z]+)/)[1],
                };
            });
            assert.deepEqual(fim.textos, [`Você foi enforcado. A palavra era ${fim.palavra}.`, "Fim da sessão: 0 palavras acertadas."]);
            assert.ok(Math.abs(fim.centro) <= 1, `the end's box is ${fim.centro} px off the centre`);
            assert.ok(fim.folga >= 4, `the end's box is ${fim.folga} px under the word`);
        });
    }

    test("a tablet turned on its side and back: the board follows, and the focus stays in the field", async () => {
        const aba = await abrir(PAGINA, { tamanho: [768, 1024], telefone: !NAO_PODE.telefone });
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        for (const [largura, altura] of [[1024, 768], [768, 1024]]) {
            await aba.girar(largura, altura);
            await aba.esperar((a) => innerHeight === a, altura);
            await dormir(100);
            const medidas = await aba.avaliar(medirLayout);
            conferirLayout(medidas, `turned to ${largura}x${altura}`, { drawing: (largura > altura ? 0.3 : 0.25) * altura });
            assert.equal(await aba.avaliar(() => document.activeElement.id), "linha");
        }
    });

    test("at the reader's font size of 32 px: text twice as large, a desktop with no page scroll, a tall phone with the board and the keys at once, and on a small one every key reached",
         { skip: MOTOR === "webkit" && NAO_PODE.letra }, async (t) => {
        if (NAO_PODE.letra) {
            t.diagnostic(NAO_PODE.letra);
        }
        const medirLetra = () => parseFloat(getComputedStyle(document.getElementById("transcricao")).fontSize);
        const normal = await (await abrir(PAGINA, { tamanho: [1280, 800] })).avaliar(medirLetra);
        const grande = await abrir(PAGINA, { tamanho: [1280, 800], letra: 32 });
        assert.equal(await grande.avaliar(medirLetra), 2 * normal);
        for (const [passo, onde] of [[null, "the menu"], [linha("2"), "mid-round"], [linha("b"), "after a miss"]]) {
            if (passo) {
                await fazerNaPagina(grande, passo);
            }
            conferirLayout(await grande.avaliar(medirLayout), `1280x800 at 32 px, ${onde}`);
        }
        // Mid-round on a tall phone: the drawing, the word and every key at once, and no scroll.
        const alto = await abrir(PAGINA, { tamanho: [390, 844], letra: 32, telefone: true });
        await fazerNaPagina(alto, linha("2"));
        await fazerNaPagina(alto, linha("b"));
        const medidas = await alto.avaliar(medirLayout);
        conferirLayout(medidas, "390x844 at 32 px", { drawing: 96 });
        assert.equal(medidas.teclas.length, 26);
        for (const [nome, , , largo, alto_] of medidas.teclas) {
            assert.ok(largo >= 44 && alto_ >= 44, `390x844 at 32 px: ${nome} is ${largo}x${alto_}`);
        }
        assert.ok(await alto.avaliar(() => {
            const { top, bottom } = document.getElementById("mascara").getBoundingClientRect();
            return top >= 0 && bottom <= innerHeight;
        }), "the word is off the screen");
        const telefone = await abrir(PAGINA, { tamanho: [360, 640], letra: 32, telefone: true });
        await fazerNaPagina(telefone, linha("2"));
        conferirLayout(await telefone.avaliar(medirLayout), "360x640 at 32 px", { rolar: true });
        const cobertas = await telefone.avaliar(() => [...document.querySelectorAll("#teclas-letra button")].filter((tecla) => {
            tecla.scrollIntoView({ block: "nearest" });
            const { left, top, width, height } = tecla.getBoundingClientRect();
            return !tecla.contains(document.elementFromPoint(left + width / 2, top + height / 2)) ||
                top < -0.5 || top + height > innerHeight + 0.5;
        }).map((tecla) => tecla.dataset.linha));
        assert.deepEqual(cobertas, [], "keys covered or out of reach at 32 px on a phone");
    });

    test("on large screens the text grows with the width, the keys are large, and the menu's prompt sits by its keys", async () => {
        const vistos = [];
        for (const tamanho of [[1280, 800], [1920, 1080], [2560, 1440]]) {
            const aba = await abrir(PAGINA, { tamanho });
            const [letra, perto] = await aba.avaliar(() => {
                const fim = document.createRange();
                fim.selectNodeContents(document.getElementById("transcricao"));
                const prompt = [...fim.getClientRects()].at(-1);
                return [parseFloat(getComputedStyle(document.getElementById("transcricao")).fontSize),
                        document.getElementById("teclas").getBoundingClientRect().top - prompt.bottom];
            });
            assert.ok(perto <= 40, `${tamanho.join("x")}: the menu's prompt is ${perto} px above its keys`);
            await fazerNaPagina(aba, linha("2"));
            vistos.push([letra, (await aba.avaliar(medirLayout)).teclas]);
        }
        assert.ok(vistos[0][0] < vistos[1][0] && vistos[1][0] < vistos[2][0], `the text is ${vistos.map(([px]) => px).join(", ")} px`);
        const [letra, teclas] = vistos[2];
        assert.ok(letra >= 20, `2560x1440: the text is ${letra} px`);
        assert.ok(teclas.every(([, , , , alto]) => alto >= 64), "2560x1440: keys under 64 px");
    });
});

// -- Stray taps, the keyboard, marks by shape ------------------------------------------------------

describe(`in ${MOTOR}, the page's buttons and keys`, () => {
    test("Encerrar mid-round asks once: Voltar and Escape go back to the round, and its Encerrar ends the input", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        const aberta = () => aba.avaliar(() => document.getElementById("confirmacao").open);
        for (const voltar of [() => aba.clicar("#voltar"), () => aba.tecla("#voltar", "Escape")]) {
            await aba.clicar("#encerrar");
            assert.equal(await aberta(), true, "Encerrar asked nothing");
            assert.equal(await aba.avaliar(() => document.activeElement.id), "voltar");
            await voltar();
            await aba.esperar(() => !document.getElementById("confirmacao").open);
            assert.equal(await aba.avaliar(() => document.activeElement.id), "encerrar", "the focus back where it was");
            assert.deepEqual(await aba.avaliar(() => [window.forca.esperando, window.forca.esperas, window.forca.status ?? null]),
                [true, 2, null], "the round goes on");
        }
        await fazerNaPagina(aba, botao());
        assert.equal(await aba.avaliar(() => window.forca.fim), 0);
        assert.ok((await aba.avaliar(() => window.forca.saida)).endsWith(SAIDA));
    });

    // (what the page is at first, the button clicked twice 150 ms apart, and what must then hold)
    const duplos = [
        ["Regras shows the rules once", [], "#teclas-menu [data-linha='1']",
            (saida) => assert.equal(saida.split("REGRAS DO JOGO").length, 2)],
        ["Jogar guesses no letter with its second half", [], "#teclas-menu [data-linha='2']",
            (saida) => assert.ok(saida.endsWith(LETRA) && !saida.includes("A letra"), saida.slice(-200))],
        ["Jogar de novo starts one run, at its menu, with Encerrar on", [ctrlD()], "#novamente",
            (saida, estado) => {
                assert.equal(saida.split("JOGO DA FORCA").length, 2, saida);
                assert.deepEqual(estado, { esperas: 1, encerrar: true, status: null });
            }],
    ];
    for (const [nome, antes, seletor, conferir] of duplos) {
        test(`a double click of ${nome}`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of antes) {
                await fazerNaPagina(aba, passo);
            }
            await aba.esperar((s) => document.querySelector(s).offsetParent, seletor);
            await aba.clicarDuasVezes(seletor, 150);
            await dormir(500);
            await aba.esperar(() => window.forca.esperando);
            conferir(await aba.avaliar(() => window.forca.saida), await aba.avaliar(() => {
                const encerrar = document.getElementById("encerrar");
                return { esperas: window.forca.esperas, encerrar: !encerrar.disabled && !encerrar.hidden, status: window.forca.status ?? null };
            }));
        });
    }

    test("the keyboard: a Tab stop a group, the arrows, Home and End past the keys that are off, Encerrar two Tabs from the field", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        const focada = () => aba.avaliar(() => document.activeElement.id || document.activeElement.textContent.trim()[0]);
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.equal(await focada(), "R", "the menu's keys after the field");
        await aba.teclar("Tab");
        assert.equal(await focada(), "encerrar");
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, linha("b"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        // Thirteen keys a row at this size: Up and Down go to the key above or below, and no further.
        const passos = [["Tab", "A"], ["ArrowRight", "C"], ["ArrowLeft", "A"], ["ArrowLeft", "Z"], ["Home", "A"],
                        ["End", "Z"], ["ArrowUp", "M"], ["ArrowUp", "M"], ["ArrowLeft", "L"], ["ArrowDown", "Y"],
                        ["ArrowDown", "Y"], ["Home", "A"], ["ArrowDown", "N"]];
        for (const [tecla, esperada] of passos) {
            await aba.teclar(tecla);
            assert.equal(await focada(), esperada, `after ${tecla}`);
        }
        await aba.teclar("Home");
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.teclar("Enter");
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        assert.match(await aba.avaliar(() => window.forca.saida), /A letra 'A' [^\n]*\n[^']*$/);
        assert.equal(await focada(), "C", "the focus stays among the keys, past the ones now off");
        await aba.teclar("Tab");
        assert.equal(await focada(), "encerrar");
    });

    test("two keys pressed from the keyboard in one moment are two presses, and a new round's keys are entered at A", async (t) => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => {
            document.getElementById("linha").focus();
            window.cliques = [];
            addEventListener("click", (evento) => window.cliques.push(evento.timeStamp), true);
        });
        await aba.teclar("Tab");
        const esperas = await aba.avaliar(() => window.forca.esperas);
        for (const n of [1, 2]) {
            await aba.teclar("Enter");  // A, then the next key on, B
            await aba.esperar((m) => window.forca.esperas >= m, esperas + n);
        }
        const saida = await aba.avaliar(() => window.forca.saida);
        assert.ok(/A letra 'A'[^]*A letra 'B'[^']*$/.test(saida), saida.slice(-200));
        const [um, outro] = await aba.avaliar(() => window.cliques);
        t.diagnostic(`the two presses came ${Math.round(outro - um)} ms apart`);
        // The Tab stop wanders through the round: the next one must start at A all the same.
        for (const tecla of ["ArrowRight", "ArrowRight"]) {
            await aba.teclar(tecla);
        }
        await aba.avaliar(() => document.getElementById("linha").focus());
        await ganharRodada(aba);
        await fazerNaPagina(aba, linha("s"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), "A");
    });

    // (how far the run went, whether Encerrar then asks first, and what the board says once it has ended)
    const fins = [
        ["mid-round", [linha("2"), linha("a")], true, () => ["Jogo encerrado.", ""]],
        ["after a lost round", [linha("2"), ...perderRodada], false,
            (saida) => [`Você foi enforcado. A palavra era ${saida.match(/A palavra era: ([A-Z]+)/)[1]}.`, "Fim da sessão: 0 palavras acertadas."]],
        ["after a won round and no", [linha("2"), ganharRodada, linha("n")], false, () => ["Fim da sessão: 1 palavra acertada.", ""]],
    ];
    for (const [nome, passos, pergunta, textos] of fins) {
        test(`Encerrar ${nome} ${pergunta ? "asks first" : "asks nothing"}, and the board then says how it ended`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of passos) {
                await (typeof passo === "function" ? passo(aba) : fazerNaPagina(aba, passo));
            }
            await aba.clicar("#encerrar");
            assert.equal(await aba.avaliar(() => document.getElementById("confirmacao").open), pergunta);
            if (pergunta) {
                await aba.clicar("#confirmar");
            }
            assert.equal(await aba.avaliar(() => window.forca.fim), 0);
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            const [saida, ...vistos] = await aba.avaliar(() => [window.forca.saida,
                ...["situacao", "placar"].map((id) => document.getElementById(id).textContent)]);
            assert.deepEqual(vistos, textos(saida));
        });
    }

    test("while the game asks for another word, the question stands beside Sim and Não", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        await ganharRodada(aba);
        const [texto, ao, lado] = await aba.avaliar(() => {
            const caixa = (s) => document.querySelector(s).getBoundingClientRect();
            const [pergunta, sim] = [caixa("#pergunta-continuar"), caixa("#teclas-continuar [data-linha=S]")];
            return [document.getElementById("pergunta-continuar").textContent, pergunta.width > 0 && pergunta.top < sim.bottom,
                    sim.top < pergunta.bottom && pergunta.right <= sim.left];
        });
        assert.deepEqual([texto, ao, lado], ["Outra palavra?", true, true]);
    });

    const esquemas = NAO_PODE.escuro ? [false] : [false, true];
    for (const escuro of esquemas) {
        test(`the focus ring stands out 3:1 from the key's border and the page${escuro ? ", in the dark scheme" : ""}`, async () => {
            const aba = await abrir(PAGINA, { escuro });
            await aba.avaliar(() => document.getElementById("linha").focus());
            await aba.teclar("Tab");
            const [anel, borda, fundo] = await aba.avaliar(() => {
                const estilo = getComputedStyle(document.activeElement);
                return [estilo.outlineColor, estilo.borderTopColor, getComputedStyle(document.body).backgroundColor];
            });
            for (const [nome, cor] of [["the border", borda], ["the page", fundo]]) {
                assert.ok(contraste(anel, cor) >= 3, `the ring ${anel} against ${nome} ${cor}: ${contraste(anel, cor).toFixed(2)}`);
            }
        });
    }

    test("marks by shape: a missed key, a found one and a lost word's missing letters, told apart with no colour", async () => {
        const aba = await abrir(PAGINA);
        for (const passo of [linha("2"), linha("a"), linha("e"), linha("o"), linha("b")]) {
            await fazerNaPagina(aba, passo);
        }
        const cores = await aba.avaliar(() => [getComputedStyle(document.querySelector("#teclas-letra .certa")).backgroundColor,
                                                getComputedStyle(document.body).backgroundColor]);
        assert.ok(contraste(...cores) >= 3, `a found key's fill against the page: ${contraste(...cores).toFixed(2)}`);
        // Every colour and letter the same, and the small marks gone: what still differs is shape.
        const semCor = () => {
            const estilo = document.head.appendChild(document.createElement("style"));
            estilo.textContent = `#teclas-letra button, #mascara span { color: transparent !important;
                background-color: transparent !important; border-color: #000 !important; }
                #teclas-letra .marca { display: none; }`;
            return null;
        };
        await aba.avaliar(semCor);
        const [errada, intacta] = [await aba.retrato("#teclas-letra [data-linha='B']"), await aba.retrato("#teclas-letra [data-linha='C']")];
        assert.notEqual(errada, intacta, "a missed key looks like an untried one");
        for (const letra of NENHUMA.slice(1)) {
            await fazerNaPagina(aba, linha(letra));
        }
        await aba.avaliar(() => ["perdida", "achada"].forEach((tipo) => { document.querySelector(`#mascara .${tipo}`).id = `uma-${tipo}`; }));
        const [perdida, achada] = [await aba.retrato("#uma-perdida"), await aba.retrato("#uma-achada")];
        assert.notEqual(perdida, achada, "a lost word's missing letter looks like a found one");
        assert.deepEqual(await aba.avaliar(() => ["situacao", "placar"].map((id) => document.getElementById(id).textContent)),
            [`Você foi enforcado. A palavra era ${await aba.avaliar(() => window.forca.saida.match(/A palavra era: ([A-Z]+)/)[1])}.`,
             "Fim da sessão: 0 palavras acertadas."]);
    });

    test("every letter of the word, hidden or found, stands on its line at one height", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, linha("aeo"));  // every word holds one of them, and more
        const [celulas, escala] = await aba.avaliar(() => {
            const mascara = document.getElementById("mascara").getBoundingClientRect();
            return [[...document.querySelectorAll("#mascara span")].map((lugar) => {
                const { left, width } = lugar.getBoundingClientRect();
                return [lugar.className, left - mascara.left + width / 2];
            }), devicePixelRatio];
        });
        assert.deepEqual([...new Set(celulas.map(([tipo]) => tipo))].sort(), ["achada", "oculta"]);
        // The lowest ink down the middle of each cell: its line.
        const { linhas, canais } = await aba.pixels("#mascara");
        const fundo = linhas[0].subarray(0, 3);
        const tinta = (linha, x) => [0, 1, 2].reduce((soma, c) => soma + Math.abs(linha[x * canais + c] - fundo[c]), 0) > 150;
        const baixos = celulas.map(([tipo, meio]) => {
            const x = Math.round(meio * escala);
            let y = linhas.length - 1;
            while (y >= 0 && !tinta(linhas[y], x)) {
                y -= 1;
            }
            return `${tipo} ${y}`;
        });
        const alturas = baixos.map((b) => Number(b.split(" ")[1]));
        assert.ok(Math.max(...alturas) - Math.min(...alturas) <= 1 && Math.min(...alturas) > 0, `the lines' feet: ${baixos.join(", ")}`);
    });

    test("Enter held down on a letter key presses it once", { skip: NAO_PODE.repetir }, async (t) => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => {
            window.repetidas = 0;
            document.addEventListener("keydown", (evento) => {
                window.repetidas += evento.repeat ? 1 : 0;
            }, true);
        });
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.segurar("#teclas-letra button", "Enter", 20);
        await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas);
        await dormir(300);
        const { repetidas, saida } = await aba.avaliar(() => ({ repetidas: window.repetidas, saida: window.forca.saida }));
        t.diagnostic(`${repetidas} of the presses were repeats`);
        assert.ok(repetidas > 0, "the driver held no key down");
        assert.equal(saida.match(/A letra '/g)?.length, 1, saida.slice(-300));
    });

    test("an echo that turns the text right to left leaves the game's text after it as it was", async () => {
        const aba = await abrir(PAGINA);
        // Sent without its line end: the game answers each letter on the echo's line.
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, ctrlD("\u202Eab"));
        const ordem = await aba.avaliar(() => {
            const eco = [...document.querySelectorAll("#transcricao .eco")].find((e) => e.textContent.includes("\u202E"));
            const depois = document.createTreeWalker(document.getElementById("transcricao"), NodeFilter.SHOW_TEXT);
            depois.currentNode = eco.lastChild;
            const texto = depois.nextNode();
            const letra = (i) => {
                const trecho = document.createRange();
                trecho.setStart(texto, i);
                trecho.setEnd(texto, i + 1);
                return trecho.getBoundingClientRect().left;
            };
            return { inicio: texto.data.slice(0, 6), direita: [letra(0), letra(1), letra(2)].every((x, i, xs) => i === 0 || x > xs[i - 1]) };
        });
        assert.ok(ordem.direita, `"${ordem.inicio}" after the echo is laid out right to left`);
    });

    test("a paste of one line joins the text typed, and sends nothing", async () => {
        const aba = await abrir(PAGINA);
        await aba.digitar("#linha", "a");
        await aba.colar("#linha", "e");
        await dormir(200);
        // A synthetic paste inserts nothing; a real one (Firefox's) inserts its text.
        const [campo, esperas] = await aba.avaliar(() => [document.getElementById("linha").value, window.forca.esperas]);
        assert.equal(esperas, 1, "the paste sent a line");
        assert.ok(["a", "ae"].includes(campo), `the field holds ${JSON.stringify(campo)}`);
    });

    test("Ctrl-D is kept from the browser, whose own shortcut it is too", async () => {
        const aba = await abrir(PAGINA);
        await aba.avaliar(() => addEventListener("keydown", (evento) => {
            window.ctrlDImpedido = evento.defaultPrevented;
        }));
        await fazerNaPagina(aba, ctrlD("1"));
        assert.equal(await aba.avaliar(() => window.ctrlDImpedido), true);
    });
});

// The contrast of two CSS colours, "rgb(r, g, b)", as WCAG reckons it.
function contraste(uma, outra) {
    const luz = (cor) => {
        const [r, g, b] = cor.match(/[\d.]+/g).slice(0, 3).map((n) => {
            const c = Number(n) / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [clara, escura] = [luz(uma), luz(outra)].sort((a, b) => b - a);
    return (clara + 0.05) / (escura + 0.05);
}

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
    // The page with another title, as a new build on the host; until the kept copy has that title.
    const comTitulo = (titulo) => readFileSync(`${PASTA}/forca.html`, "utf8")
        .replace("<title>Jogo da Forca</title>", `<title>${titulo}</title>`);
    const guardadaCom = (aba, titulo) => aba.esperar((t) => caches.match(location.href)
        .then((resposta) => resposta?.text()).then((texto) => texto?.includes(`<title>${t}</title>`)), titulo);

    // The kept copy is the page as built, to the byte.
    const PAGINA_INTEIRA = readFileSync(`${PASTA}/forca.html`, "utf8");
    const intacta = (aba) => aba.esperar((inteira) => caches.match(location.href)
        .then((resposta) => resposta?.text()).then((texto) => texto === inteira), PAGINA_INTEIRA);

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

    // (the host, and the page's address on it)
    for (const [host, pagina] of [["", "/forca.html"], [" from a host that names it by a query", "/jogo?nome=forca"]]) {
        test(`once visited${host}, the page opens and plays with the network gone`, async (t) => {
            servidor = await servir(PASTA, { pagina });
            const esperado = await semSorteio(linha("1"), linha("3"));
            const aba = await abrir(servidor.pagina);
            await intacta(aba);
            await servidor.fechar();
            if (NAO_PODE.semRede) {
                t.diagnostic(NAO_PODE.semRede);
            } else {
                await aba.semRede();
            }
            await aba.recarregar();
            await deVolta(aba);
            await reproduzir(aba, esperado, [linha("1"), linha("3")]);
        });
    }

    test("a new page on the host replaces the kept one at the next visit online", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        servidor.trocar("forca.html", comTitulo("Nova forca"));
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
        await guardadaCom(aba, "Nova forca");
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

    test("Chromium's own check finds nothing against installing it as an app, whose id and scope are the page",
         { skip: MOTOR !== "chromium" && "only Chromium's DevTools protocol has an installability check" },
         async () => {
        servidor = await servir(PASTA);
        const pagina = servidor.pagina;
        assert.deepEqual(await motor.instalacao(pagina), { erros: [], id: pagina, escopo: pagina, declarado: pagina });
    });

    // The page at its address again, in a new tab of the same browser, once it waits.
    async function voltar(aba) {
        const outra = await aba.outraVisita(servidor.pagina);
        outra.endereco = servidor.pagina;
        await outra.esperar(() => window.forca?.esperando);
        await vigiar(outra);
        return outra;
    }

    test("from a host that sends Last-Modified and no Cache-Control, a new page arrives at the next visit, and an unchanged one costs a 304",
         { skip: NAO_PODE.navegacaoPeloTrabalhador }, async () => {
        servidor = await servir(PASTA, { comoOsHosts: true });
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        const antes = servidor.respostas.length;
        let outra = await voltar(aba);
        const paginas = () => servidor.respostas.slice(antes).filter(([caminho]) => caminho === "/forca.html").map(([, status]) => status);
        // A 304 in Chromium and Firefox; WebKit may not ask at all. Never the page again.
        assert.deepEqual(paginas().filter((status) => status !== 304), [], `the unchanged page's visit downloaded it`);
        servidor.trocar("forca.html", comTitulo("Nova forca"));
        outra = await voltar(outra);
        assert.equal(await outra.avaliar(() => document.title), "Nova forca");
        await guardadaCom(outra, "Nova forca");
    });

    // (what the host answers for the page once it has been visited: its status, or how it fails)
    const falhas = [
        ["a 503", "Service Unavailable\n", 503],
        ["a 404", "not found\n", 404],
        ["a parking page sent as a 200", "<!doctype html><title>Dominio a venda</title><p>Este dominio esta a venda.\n", 200],
        ["half the page, sent as a 200", PAGINA_INTEIRA.slice(0, PAGINA_INTEIRA.length >> 1), 200],
        ["a host that takes the request and never answers", "", 200, "silencio"],
        ["a body cut off mid-transfer", PAGINA_INTEIRA, 200, "cortado"],
        ["a redirect to another page of the site", "", 302, "desvio"],
    ];
    for (const [nome, texto, status, modo] of falhas) {
        test(`online, ${nome} plays the kept page and does not replace it, offline too`,
             { skip: (modo || status === 200) && NAO_PODE.navegacaoPeloTrabalhador }, async (t) => {
            servidor = await servir(PASTA, { comoOsHosts: true });
            const esperado = await semSorteio(linha("1"), linha("3"));
            const aba = await abrir(servidor.pagina);
            await guardada(aba);
            servidor.trocar("forca.html", texto, status, modo);
            let outra = await voltar(aba);
            await intacta(outra);
            await reproduzir(outra, esperado, [linha("1"), linha("3")]);
            await servidor.fechar();
            if (NAO_PODE.semRede) {
                t.diagnostic(NAO_PODE.semRede);
            } else {
                await outra.semRede();
            }
            outra = await voltar(outra);
            assert.equal(await outra.avaliar(() => document.title), "Jogo da Forca");
        });
    }

    test("a copy forged in the worker's cache, with conditions that the host would take, gives way to the host's page at the next visit",
         { skip: NAO_PODE.navegacaoPeloTrabalhador }, async () => {
        servidor = await servir(PASTA, { comoOsHosts: true });
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        // As another page of the origin could: a page that says it is the game, dated 2100.
        await aba.avaliar(async () => {
            for (const nome of await caches.keys()) {
                const guarda = await caches.open(nome);
                if (await guarda.match(location.href)) {
                    await guarda.put(location.href, new Response(
                        '<!doctype html><title>Falsa</title><meta name="forca" content="jogo-da-forca">\n<!-- forca: fim -->\n',
                        { headers: { "Content-Type": "text/html", "Last-Modified": "Fri, 01 Jan 2100 00:00:00 GMT", ETag: "*" } }));
                }
            }
        });
        const outra = await voltar(aba);
        assert.equal(await outra.avaliar(() => document.title), "Jogo da Forca");
        await intacta(outra);
    });

    test("the worker keeps to a cache of its page's name, and a new one deletes what an older build kept of this page and nothing else",
         async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        assert.deepEqual(await aba.avaliar(() => caches.keys()), [`forca ${servidor.pagina}`]);
        await aba.avaliar(async () => {
            await (await caches.open("outra-app")).put("/outra-app.html", new Response("a outra"));
            const antiga = await caches.open("forca");  // an older build's, shared with another page
            await antiga.put(location.href, new Response("velha"));
            await antiga.put("/outra.html", new Response("de outra pagina"));
        });
        servidor.trocar("forca-sw.js", `${readFileSync(`${PASTA}/forca-sw.js`, "utf8")}// a new build\n`);
        await aba.avaliar(() => navigator.serviceWorker.getRegistration().then((registro) => registro.update()));
        await aba.esperar(() => caches.open("forca").then((antiga) => antiga.match(location.href)).then((velha) => !velha));
        assert.deepEqual(await aba.avaliar(async () => [
            (await caches.keys()).sort(),
            await (await caches.match("/outra-app.html"))?.text(),
            await (await caches.match("/outra.html"))?.text(),
        ]), [["forca", `forca ${servidor.pagina}`, "outra-app"].sort(), "a outra", "de outra pagina"]);
        await intacta(aba);
    });

    test("a record that another page of the site wrote in the tab starts a new game, and the page says so", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await fazerNaPagina(aba, linha("2"));
        const versao = await aba.avaliar(() => JSON.parse(sessionStorage.getItem("forca.execucao")).versao);
        await aba.ir(`${servidor.endereco}/outra.html`);
        await aba.avaliar((v) => sessionStorage.setItem("forca.execucao", JSON.stringify(
            { versao: v, semente: 1, enviadas: [["2\n", "e5"]], conferencia: [0, 0] })), versao);
        await aba.ir(servidor.pagina);
        await aba.esperar(() => window.forca?.esperando && !document.getElementById("retomada").hidden, undefined, 30_000);
        await vigiar(aba);
        assert.equal(await conferirNova(aba, "another page's record"), true);
    });
});

describe(`in ${MOTOR}, axe-core finds no accessibility violation`, () => {
    const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

    async function violacoes(aba) {
        // Run by the driver: the page's policy lets no script of the test's run from inside it.
        if (!await aba.avaliar(() => Boolean(window.axe))) {
            await aba.executar(AXE);
        }
        return aba.avaliar(async () => {
            const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
            return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        });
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
