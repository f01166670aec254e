// forca.html played as a person would, in one browser engine, against the native game's
// dialogue: what every file of cases in this folder shares. Each case is first played on the
// native game, which also decides the words: the page then draws at the same second on its clock,
// is sent the same lines, and must write the same bytes and end with the same status.
//
//   FORCA_MOTOR=firefox FORCA_HTML=build/web/forca.html FORCA_NATIVO=.../forca \
//       node --test navegador/console.test.mjs
//
// FORCA_MOTOR is chromium (the default), firefox or webkit: see motores.mjs, and LIMITES there
// for what each engine's driver cannot do.

import assert from "node:assert/strict";
import { dirname } from "node:path";
import { after, afterEach, before } from "node:test";
import { setTimeout as dormir } from "node:timers/promises";
import { pathToFileURL } from "node:url";

import { abrirMotor, LIMITES } from "../motores.mjs";
import { REPETICAO } from "../../../web/toques.mjs";
import {
    CONTINUAR, ctrlD, dentroDoSegundo, LETRA, linha, MENU, Nativo, NENHUMA, proximaLetra, proximoSegundo, segundo,
} from "../nativo.mjs";

export const MOTOR = process.env.FORCA_MOTOR ?? "chromium";
export const GUARDADA = 1024 * 1024;  // the output's bytes that window.forca.saida keeps, its last
export const NAO_PODE = LIMITES[MOTOR];
export const PAGINA = pathToFileURL(process.env.FORCA_HTML).href;
export const PASTA = dirname(process.env.FORCA_HTML);

export let motor;
const abertas = [];

// The engine for a file of cases: started before them, each tab and native game ended after
// each case, however it ends, and the engine after them all.
export function usarMotor() {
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
}

// -- What runs in the page ------------------------------------------------------------------------

// Before the page's own scripts: the clock stopped at `ms`, which a test may move on.
export function pararRelogio(ms) {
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
export function vigiarPagina() {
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

export function vigiarExecucao(prompts) {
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

export async function vigiar(aba) {
    await aba.avaliar(vigiarPagina);
    await aba.avaliar(vigiarExecucao, [MENU, LETRA, CONTINUAR]);
}

// -- Opening the page and playing it --------------------------------------------------------------

// The page at `endereco`, waiting at its first prompt. With `semente`, its clock says that second.
export async function abrir(endereco, {
    semente, telefone = false, escuro = false, calmo = false, tamanho, zoom, letra, antes = [],
} = {}) {
    const scripts = NAO_PODE.antesDaPagina ? []
        : [[vigiarPagina], ...(semente === undefined ? [] : [[pararRelogio, semente * 1000 + 500]]), ...antes];
    const aba = await motor.novaAba({ telefone, escuro, calmo, tamanho, zoom, letra, antes: scripts });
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
export async function abrirPar(opcoes) {
    if (!NAO_PODE.antesDaPagina) {
        const nativo = await Nativo.iniciar();
        const aba = await abrir(PAGINA, { ...opcoes, semente: nativo.semente });
        const relogio = await aba.avaliar(() => (window.relogioDoTeste ? Date.now() : "not the test's"));
        assert.equal(segundo(relogio), nativo.semente, `the page's clock is the test's: ${relogio}`);
        return { nativo, aba };
    }
    const aba = await motor.novaAba(opcoes);
    abertas.push(aba);
    aba.endereco = PAGINA;
    for (let vez = 1; ; vez += 1) {
        assert.ok(vez <= 20, "twenty tries and the page never took its seed in the second the native game did");
        await proximoSegundo();
        await dentroDoSegundo();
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

// ms beyond the page's double-tap window that a player waits: the page times its taps by its own
// clock, the test by another.
export const FOLGA = 50;

// A player of another key than the one just tapped where it stood waits out the page's
// double-tap window, REPETICAO, from that tap: no person is that quick to read a new key.
export async function esperarToque(aba) {
    const espera = aba.ultimaTecla ? aba.ultimaTecla.quando + REPETICAO + FOLGA - Date.now() : 0;
    if (espera > 0) {
        await dormir(espera);
    }
}

// A barrier: a blank line sent after an action, as Enter on an empty field, and its answer awaited.
// The game skips a blank line at every question and writes nothing for it, so once the game waits
// again every press before the barrier has been taken or refused, and every line answered. The
// count is read in the same task that sends the line, so the next wait is the barrier's.
export async function barreira(aba) {
    const antes = await aba.avaliar(() => {
        const esperas = window.forca.esperas;
        document.getElementById("linha").value = "";
        document.getElementById("console").requestSubmit();
        return esperas;
    });
    await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, antes);
}

// The page has drawn the frames that follow what the test did: what it moves in the next frame
// (the transcript to its end, a turned page's layout) is done.
export const quadrosDepois = (aba) => aba.avaliar(() => new Promise((pronto) =>
    requestAnimationFrame(() => requestAnimationFrame(() => setTimeout(pronto)))));

// The browser is idle: what it was to ask for after a load, it has asked for.
export const ociosa = (aba) => aba.avaliar(() => new Promise((pronto) =>
    (window.requestIdleCallback ?? setTimeout)(() => pronto())));

// Takes the step on the page as a person would, then waits until the game has taken it.
export async function fazerNaPagina(aba, { texto, fim, nome }, { tocar = false } = {}) {
    const antes = await aba.avaliar(() => window.forca.esperas);
    if (fim === "colar") {
        await aba.colar("#linha", texto);
    } else if (fim === "tecla") {
        // The page takes a tap on a key that has just taken the place of the last one tapped,
        // within
        // its double-tap window, for the second half of a double tap: a player of another group's
        // key waits out that time.
        const grupo = nome.length === 1 ? "letra" : ["Sim", "Não"].includes(nome) ? "continuar" : "menu";
        if (aba.ultimaTecla?.grupo !== grupo) {
            await esperarToque(aba);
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
export function diferenca(obtida, esperada) {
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
export async function reproduzir(aba, esperado, passos, { tocar, durante } = {}) {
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
        relogio: window.relogioDoTeste ? Date.now() : "not the test's",
    }));
    // The page keeps the output's last MiB, and counts every byte.
    const guardada = esperado.saida.slice(-GUARDADA);
    assert.equal(visto.saida, guardada, `${diferenca(visto.saida, guardada)}\n  the page's clock: ${visto.relogio}`);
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
export async function conferir(jogar, { telefone, tocar, durante } = {}) {
    const { nativo, aba } = await abrirPar({ telefone });
    await jogar(nativo);
    await reproduzir(aba, await nativo.terminar(), nativo.passos, { tocar, durante });
    return aba;
}

// What the native game writes for steps that draw no word, which any seed gives alike.
export async function semSorteio(...passos) {
    const nativo = await Nativo.iniciar();
    nativo.fazer(...passos);
    return nativo.terminar();
}

export const passos = (...lista) => async (nativo) => nativo.fazer(...lista);
export const perderRodada = [...NENHUMA].map(linha);

// What a player sees of the run on the page.
export function vistoNaPagina() {
    return {
        saida: window.forca.saida,
        tela: document.getElementById("transcricao").textContent,
        desenho: document.getElementById("desenho").getAttribute("aria-label"),
        esperando: window.forca.esperando,
        retomada: !document.getElementById("retomada").hidden,
    };
}

// Once every block of the transcript holds its text: after a replay, those above its last lines
// are filled a few at a time, once the game waits.
export const transcricaoInteira = () => !document.querySelector("#transcricao pre.esperando, #transcricao pre.pronto:empty");

// The page back once it waits, watched again.
export async function deVolta(aba) {
    await aba.esperar(() => window.forca?.esperando);
    await vigiar(aba);
}

// A fresh run: the menu, once, and nothing else.
export async function conferirNova(aba, onde) {
    const { saida, retomada } = await aba.avaliar(vistoNaPagina);
    assert.ok(saida.endsWith(MENU) && saida.split(MENU).length === 2 && !saida.includes("RODADA"), `${onde}: ${saida.slice(-200)}`);
    return retomada;
}

// Wins the round under way by typing, the word deduced from its mask.
export async function ganharRodada(aba, depois = async () => {}) {
    for (let letra; (letra = proximaLetra(await aba.avaliar(() => window.forca.saida)));) {
        await fazerNaPagina(aba, linha(letra.toLowerCase()));
        await depois();
    }
}
