// forca.html opened from file:// in headless Chromium and played as a person would, by typing into
// its field. Each case is first played on the native game, which also decides the words: the page
// is then given the same second on its clock, so that it draws the same words, is sent the same
// lines, and must write the same bytes and end with the same status.
//
//   FORCA_HTML=build/web/forca.html FORCA_NATIVO=.../forca CHROMIUM=/usr/bin/chromium node --test

import { spawn } from "node:child_process";
import assert from "node:assert/strict";
import { after, before, describe, test } from "node:test";
import { pathToFileURL } from "node:url";

let chromium;
try {
    ({ chromium } = await import("playwright-core"));
} catch {
    console.error("playwright-core not found: run npm ci in tests/web");
    process.exit(1);
}

const PAGINA = pathToFileURL(process.env.FORCA_HTML).href;
const NATIVO = process.env.FORCA_NATIVO;
const ESPERA = 10_000; // ms that an answer may take before the case fails

const PALAVRAS = ["PROGRAMACAO", "COMPUTADOR", "ALGORITMO", "AVIAO", "NUVEM", "VETOR",
    "MATRIZ", "SERTANEJO", "PARODIA", "VISAO", "ELEMENTO"];
const NENHUMA = "BFHKQW"; // letters of no word
const MENU = "Escolha uma opcao: ";
const LETRA = "Digite uma letra: ";
const CONTINUAR = "Deseja tentar outra palavra? (S/N): ";
const SAIDA = "\nSaindo do jogo... Obrigado por jogar!\n";

// What the player does, step by step. `texto` is what the step types; `fim` how it sends it:
// "enter" (the text and a line end), "ctrl-d" (the text alone, or on an empty field the end of the
// input), "botao" (Encerrar: the end of the input) or "colar" (pasted, line ends and all).
const linha = (texto) => ({ texto, fim: "enter" });
const ctrlD = (texto = "") => ({ texto, fim: "ctrl-d" });
const botao = () => ({ texto: "", fim: "botao" });
const colar = (texto) => ({ texto, fim: "colar" });

// The bytes that a step hands to the game; null for the end of the input.
function bytesDoPasso({ texto, fim }) {
    if (fim === "enter") {
        return Buffer.from(texto + "\n");
    }
    if (fim === "colar") {
        return Buffer.from(texto.replace(/\r\n?/g, "\n"));
    }
    return fim === "ctrl-d" && texto ? Buffer.from(texto) : null;
}

// The native game on pipes, started within one second of the clock so that its seed is known.
class Nativo {
    static async iniciar() {
        for (;;) {
            const antes = Date.now();
            const jogo = new Nativo();
            await jogo.ate(MENU);
            if (Math.floor(antes / 1000) === Math.floor(Date.now() / 1000)) {
                jogo.semente = Math.floor(antes / 1000);
                return jogo;
            }
            jogo.processo.kill();  // the second turned while it started: try again
        }
    }

    constructor() {
        this.processo = spawn(NATIVO, [], { stdio: ["pipe", "pipe", "inherit"] });
        this.lido = "";
        this.visto = 0;
        this.passos = [];
        this.avisar = null;
        this.processo.stdout.setEncoding("latin1");
        this.processo.stdout.on("data", (parte) => {
            this.lido += parte;
            if (this.avisar) {
                this.avisar();
            }
        });
        this.status = new Promise((resolver) => this.processo.on("close", resolver));
    }

    // The output since the last call up to the end of `trecho`, once it has arrived.
    async ate(trecho) {
        const limite = Date.now() + ESPERA;
        while (!this.lido.includes(trecho, this.visto)) {
            assert.ok(Date.now() < limite, `no ${JSON.stringify(trecho)} after ${JSON.stringify(this.lido.slice(-300))}`);
            await new Promise((resolver) => {
                this.avisar = resolver;
                setTimeout(resolver, 100);
            });
        }
        const fim = this.lido.indexOf(trecho, this.visto) + trecho.length;
        const lido = this.lido.slice(this.visto, fim);
        this.visto = fim;
        return lido;
    }

    fazer(...passos) {
        for (const passo of passos) {
            this.passos.push(passo);
            const bytes = bytesDoPasso(passo);
            if (bytes) {
                this.processo.stdin.write(bytes);
            } else {
                this.processo.stdin.end();
            }
        }
    }

    async terminar() {
        this.processo.stdin.end();
        const status = await this.status;
        return { saida: this.lido, status };
    }

    // Plays the round on screen to a win, deducing the word from its mask.
    async acertarRodada() {
        let tela = await this.ate(LETRA);
        const erradas = new Set();
        for (;;) {
            const mascara = [...tela.matchAll(/\nPalavra: ((?:. )*)\n/g)].at(-1)[1].replaceAll(" ", "");
            const palavra = PALAVRAS.find((p) => p.length === mascara.length && ![...p].some((c) => erradas.has(c)) &&
                [...p].every((c, i) => mascara[i] === c || (mascara[i] === "_" && !mascara.includes(c))));
            const letra = [...palavra].find((c, i) => mascara[i] === "_");
            this.fazer(linha(letra.toLowerCase()));
            const resposta = await this.ate("\n");
            if (resposta.includes("nao esta")) {
                erradas.add(letra);
            }
            if (resposta.includes("existe") && ![...palavra].some((c, i) => mascara[i] === "_" && c !== letra)) {
                await this.ate(`\nParabens! Voce acertou a palavra: ${palavra}\n`);
                return palavra;
            }
            tela = await this.ate(LETRA);
        }
    }
}

let navegador;
before(async () => {
    navegador = await chromium.launch({ executablePath: process.env.CHROMIUM });
});
after(async () => {
    await navegador?.close();
});

// The page at `semente` on its clock, with what it asks of the network and what goes wrong in it.
async function abrir(semente, contexto = {}) {
    const aba = await (await navegador.newContext(contexto)).newPage();
    const pedidos = [];
    const erros = [];
    aba.on("request", (pedido) => pedidos.push(pedido.url()));
    aba.on("pageerror", (erro) => erros.push(String(erro)));
    await aba.clock.setFixedTime(semente * 1000 + 500);
    await aba.goto(PAGINA);
    await vigiar(aba);
    await aba.waitForFunction(() => window.forca.esperando, null, { timeout: ESPERA });
    return { aba, pedidos, erros };
}

// Notes the end of the run now on the page, and checks that the game never waits unseen: each
// time it starts to wait, what it wrote last is a prompt, and the transcript shows it.
async function vigiar(aba) {
    await aba.evaluate((prompts) => {
        const run = window.forca;
        run.fim.then((status) => { run.status = status; });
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
    }, [MENU, LETRA, CONTINUAR]);
}

// Takes the step on the page as a person would, then waits until the game has taken it.
async function fazerNaPagina(aba, { texto, fim }, { tocar = false } = {}) {
    const campo = aba.locator("#linha");
    const antes = await aba.evaluate(() => window.forca.esperas);
    if (fim === "colar") {
        await campo.evaluate((elemento, colado) => {
            const dados = new DataTransfer();
            dados.setData("text/plain", colado);
            elemento.dispatchEvent(new ClipboardEvent("paste", { clipboardData: dados, bubbles: true, cancelable: true }));
        }, texto);
    } else if (fim === "botao") {
        await (tocar ? aba.tap("#encerrar") : aba.click("#encerrar"));
    } else {
        if (texto) {
            await campo.pressSequentially(texto);
        }
        await campo.press(fim === "enter" ? "Enter" : "Control+D");
    }
    await aba.waitForFunction((n) => window.forca.esperas > n || window.forca.status !== undefined, antes,
        { timeout: ESPERA });
}

// The native game's run of `jogar`, then the same steps on the page: the same bytes, the same status.
async function conferir(jogar, { contexto, tocar, durante } = {}) {
    const nativo = await Nativo.iniciar();
    await jogar(nativo);
    const esperado = await nativo.terminar();

    const { aba, pedidos, erros } = await abrir(nativo.semente, contexto);
    for (const [i, passo] of nativo.passos.entries()) {
        await fazerNaPagina(aba, passo, { tocar });
        if (durante) {
            await durante(aba, i);
        }
    }
    if (await aba.evaluate(() => window.forca.status === undefined)) {
        await fazerNaPagina(aba, ctrlD());  // the native game's input ended after its steps
    }
    const status = await aba.evaluate(() => window.forca.fim);
    const resultado = await aba.evaluate(() => ({ saida: window.forca.saida, semPrompt: window.forca.semPrompt }));
    assert.equal(resultado.saida, esperado.saida, diferenca(resultado.saida, esperado.saida));
    assert.equal(status, esperado.status);
    assert.equal(resultado.semPrompt, undefined, "the game waited without a prompt on the page");
    assert.deepEqual(erros, []);
    assert.deepEqual(pedidos, [PAGINA], "the page asks for nothing but itself");
    return aba;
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

const passos = (...lista) => async (nativo) => nativo.fazer(...lista);
const perderRodada = [...NENHUMA].map(linha);

describe("the page plays the native game's dialogue", () => {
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

    test("a page left open for hours still plays", () =>
        conferir(passos(linha("2"), linha("a"), linha("e"), ctrlD()), {
            durante: (aba, i) => i === 1 && aba.clock.fastForward("08:00:00"),
        }));
});

describe("the page as a console", () => {
    test("Jogar de novo starts a fresh run in the same page", async () => {
        const aba = await conferir(passos(linha("1"), linha("3")));
        const primeira = await aba.evaluate(() => window.forca);
        await aba.click("#novamente");
        await aba.waitForFunction(() => window.forca.esperando, null, { timeout: ESPERA });
        await vigiar(aba);
        const nova = await aba.evaluate(() => ({ saida: window.forca.saida, esperas: window.forca.esperas }));
        assert.equal(nova.esperas, 1);
        assert.ok(nova.saida.endsWith("\n3 - Sair do jogo\n" + MENU) && !nova.saida.includes("REGRAS"), nova.saida);
        assert.ok(primeira.saida.includes("REGRAS"));
        assert.equal(await aba.locator("#transcricao").textContent(), nova.saida);
        assert.ok(await aba.locator("#linha").evaluate((campo) => campo === document.activeElement));
        await fazerNaPagina(aba, linha("3"));
        assert.equal(await aba.evaluate(() => window.forca.fim), 0);
        assert.ok((await aba.evaluate(() => window.forca.saida)).endsWith(MENU + SAIDA));
    });

    test("the transcript shows the dialogue with each line echoed, and the field follows the prompt", async () => {
        const nativo = await Nativo.iniciar();
        const { aba } = await abrir(nativo.semente);
        nativo.processo.kill();
        assert.ok(await aba.locator("#linha").evaluate((campo) => campo === document.activeElement), "focused on load");
        for (const passo of [linha("1"), linha("4"), linha("2"), linha(""), linha("q")]) {
            await fazerNaPagina(aba, passo);
        }
        const tela = await aba.locator("#transcricao").textContent();
        assert.ok(tela.includes(MENU + "1\n           REGRAS DO JOGO"), tela);
        assert.ok(tela.includes(MENU + "4\n\nOpcao invalida!"), tela);
        assert.ok(tela.includes(LETRA + "\nq\nOps! A letra 'Q'"), tela);
        assert.ok(tela.endsWith(LETRA), tela);
        const [prompt, campo] = await aba.evaluate(() => {
            const fim = document.createRange();
            fim.selectNodeContents(document.getElementById("transcricao"));
            const caixas = fim.getClientRects();
            return [caixas[caixas.length - 1].toJSON(), document.getElementById("linha").getBoundingClientRect().toJSON()];
        });
        assert.ok(Math.abs(campo.bottom - prompt.bottom) < prompt.height, "the field is on the prompt's line");
        assert.equal(await aba.locator("#transcricao").getAttribute("role"), "log");
    });

    test("on a phone, nothing scrolls sideways and the transcript keeps to its end", async () => {
        const telefone = { viewport: { width: 360, height: 640 }, isMobile: true, hasTouch: true };
        const aba = await conferir(passos(linha("1"), linha("x".repeat(500)), linha("2"), ...perderRodada,
                                          linha("1"), botao()), { contexto: telefone, tocar: true });
        const medidas = await aba.evaluate(() => {
            const consola = document.getElementById("console");
            return {
                pagina: document.documentElement.scrollWidth,
                largura: consola.scrollWidth - consola.clientWidth,
                fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
                novamente: document.getElementById("novamente").getBoundingClientRect().toJSON(),
            };
        });
        assert.ok(medidas.pagina <= 360, `the page is ${medidas.pagina} px wide`);
        assert.equal(medidas.largura, 0);
        assert.ok(medidas.fim <= 1, `the transcript stops ${medidas.fim} px above its end`);
        assert.ok(medidas.novamente.bottom <= 640 && medidas.novamente.height >= 44, "the button is on screen, and big enough to tap");
    });
});
