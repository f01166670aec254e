// The page's figures: the size of forca.html and forca-sw.js, the time from navigation to the first
// prompt from file:// and over http in each engine, and in Chromium the time from a tap on a key
// to its answer, from Enter to the answer, early in a run and after a thousand answers, from a big
// paste to its last answer, and from a reload to the prompt that a whole session's replay brings.
//
//   cmake --workflow --preset web && (cd tests/web && npm ci) && node bench/navegador.mjs [build/web] [engine...]
//
// Times are measured inside the page (performance.now from its navigation), not around the
// drivers' own round trips, wherever a script can be put in the page before its own: WebKit's
// driver cannot, so its first prompt is timed from outside, round trips included, and says so.

import { readFileSync } from "node:fs";
import { resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

import { abrirMotor, LIMITES, MOTORES } from "../tests/web/motores.mjs";
import { proximaLetra } from "../tests/web/nativo.mjs";
import { servir } from "../tests/web/servidor.mjs";

const aqui = fileURLToPath(new URL(".", import.meta.url));
const PASTA = resolve(process.argv[2] ?? resolve(aqui, "../build/web"));
const NOMES = process.argv.length > 3 ? process.argv.slice(3) : Object.keys(MOTORES);
const CARGAS = 15;
const RESPOSTAS = 1000;
const TOQUES = 200;

function linha(nome, valor, alvo = "") {
    console.log(`${nome.padEnd(58)} ${valor.padEnd(34)} ${alvo}`);
}

const mediana = (valores) => [...valores].sort((a, b) => a - b)[Math.floor(valores.length / 2)];
const percentil = (valores, p) => [...valores].sort((a, b) => a - b)[Math.ceil(valores.length * p) - 1];
const ms = (valor) => `${valor.toFixed(1)} ms`;
const faixa = (valores) => `${mediana(valores).toFixed(2)} ms (${percentil(valores, 0.95).toFixed(2)} ms)`;

// Notes, in the page, when the game starts to wait and when Enter is pressed. Before the page's
// own scripts it catches the first wait too; once the page has loaded, the ones after.
function marcar() {
    window.marcas ??= { esperas: [], enter: [] };
    addEventListener("keydown", (evento) => {
        if (evento.key === "Enter") {
            window.marcas.enter.push(performance.now());
        }
    }, true);
    const observar = (execucao) => {
        let esperando = execucao.esperando;
        Object.defineProperty(execucao, "esperando", {
            get: () => esperando,
            set: (agora) => {
                if (agora && !esperando) {
                    window.marcas.esperas.push(performance.now());
                }
                esperando = agora;
            },
        });
    };
    if (window.forca) {
        observar(window.forca);
        return;
    }
    let execucao;
    Object.defineProperty(window, "forca", {
        configurable: true,
        get: () => execucao,
        set: (nova) => {
            execucao = nova;
            observar(nova);
        },
    });
}

// Navigation to the first prompt, `CARGAS` times in fresh tabs.
async function primeiroPrompt(motor, endereco) {
    const dentro = !LIMITES[motor.nome].antesDaPagina;
    const tempos = [];
    for (let i = 0; i < CARGAS; i += 1) {
        const aba = await motor.novaAba({ antes: dentro ? [[marcar]] : [] });
        const antes = performance.now();
        await aba.ir(endereco);
        if (dentro) {
            await aba.esperar(() => window.marcas.esperas.length > 0);
            tempos.push(await aba.avaliar(() => window.marcas.esperas[0]));
        } else {
            await aba.esperar(() => window.forca?.esperando);
            tempos.push(performance.now() - antes);
        }
        await aba.fechar();
    }
    return `${ms(mediana(tempos))} (${ms(Math.max(...tempos))})${dentro ? "" : " from outside"}`;
}

// A tap on a letter key to the answer: from the touch to the click the browser makes of it, and
// from the click to the moment the game waits again, its answer on the board and in the
// transcript. A phone with a touch screen, in Chromium.
async function toques(motor, endereco) {
    const aba = await motor.novaAba({ telefone: true });
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    await aba.avaliar(marcar);
    await aba.avaliar(() => {
        window.toques = [];
        addEventListener("pointerdown", (evento) => {
            if (evento.target.closest("#teclas-letra")) {
                window.toques.push({ toque: performance.now(), esperas: window.marcas.esperas.length });
            }
        }, true);
        addEventListener("click", () => {
            const marca = window.toques.at(-1);
            if (marca && marca.clique === undefined) {
                marca.clique = performance.now();
            }
        }, true);
    });
    const visivel = (grupo) => aba.avaliar((g) => !document.getElementById("teclas").hidden
        && !document.getElementById(`teclas-${g}`).hidden, grupo);
    while (await aba.avaliar(() => window.toques.length) < TOQUES) {
        const antes = await aba.avaliar(() => window.forca.esperas);
        if (await visivel("letra")) {
            const letra = await aba.avaliar(() => document.querySelector("#teclas-letra button:enabled").dataset.linha);
            await aba.apertar(letra, { tocar: true });
        } else {
            // The page ignores a tap, within half a second, on a key that took the last one's place.
            await new Promise((resolver) => setTimeout(resolver, 550));
            await aba.apertar(await visivel("menu") ? "Jogar" : "Sim", { tocar: true });
        }
        await aba.esperar((n) => window.forca.esperas > n, antes);
    }
    const marcas = await aba.avaliar(() => window.toques.map((m) => ({ ...m, resposta: window.marcas.esperas[m.esperas] })));
    await aba.fechar();
    return [faixa(marcas.map((m) => m.clique - m.toque)), faixa(marcas.map((m) => m.resposta - m.clique)), marcas.length];
}

// A paste of `tamanho` bytes at the menu, words on one line or one word a line: the time from the
// paste to the game waiting again with every answer written, and the longest task the page ran
// meanwhile (a player can do nothing else while one runs).
async function colagem(motor, endereco, tamanho, separador) {
    const aba = await motor.novaAba();
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    await aba.avaliar(marcar);
    await aba.avaliar(() => {
        window.tarefas = [];
        new PerformanceObserver((lista) => window.tarefas.push(...lista.getEntries().map((e) => e.duration)))
            .observe({ type: "longtask" });
    });
    const texto = "palavra".concat(separador).repeat(Math.ceil(tamanho / 8)).slice(0, tamanho - 1) + "\n";
    const inicio = await aba.avaliar((colado) => {
        const dados = new DataTransfer();
        dados.setData("text/plain", colado);
        const agora = performance.now();
        window.esperasAntes = window.marcas.esperas.length;
        document.getElementById("linha").dispatchEvent(new ClipboardEvent("paste", { clipboardData: dados, bubbles: true, cancelable: true }));
        return agora;
    }, texto);
    await aba.esperar(() => window.forca.esperando && window.marcas.esperas.length > window.esperasAntes, undefined, 600_000);
    await new Promise((resolver) => setTimeout(resolver, 200));  // the last long task is reported late
    const [fim, maior, saida] = await aba.avaliar(() => [window.marcas.esperas.at(-1), Math.max(0, ...window.tarefas),
                                                         window.forca.saida.length]);
    await aba.fechar();
    return `${ms(fim - inicio)}, longest task ${ms(maior)} (${(saida / 1e6).toFixed(1)} MB out)`;
}

// A whole session of 11 rounds won, typed, then a reload: the time from the navigation to the
// prompt that the replay of the tab's record brings back, `CARGAS` times, and the record's size.
async function retomada(motor, endereco) {
    const aba = await motor.novaAba({ antes: [[marcar]] });
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    const enviar = async (texto) => {
        const n = await aba.avaliar(() => window.forca.esperas);
        await aba.digitar("#linha", texto);
        await aba.tecla("#linha", "Enter");
        await aba.esperar((antes) => window.forca.esperas > antes, n);
    };
    await enviar("2");
    for (let rodada = 1; rodada <= 11; rodada += 1) {
        for (let letra; (letra = proximaLetra(await aba.avaliar(() => window.forca.saida)));) {
            await enviar(letra.toLowerCase());
        }
        if (rodada < 11) {
            await enviar("s");
        }
    }
    const registro = await aba.avaliar(() => JSON.stringify(sessionStorage).length);
    const tempos = [];
    for (let i = 0; i < CARGAS; i += 1) {
        await aba.recarregar();
        await aba.esperar(() => window.marcas?.esperas.length > 0);
        tempos.push(await aba.avaliar(() => window.marcas.esperas[0]));
    }
    const linhas = await aba.avaliar(() => JSON.parse(Object.values(sessionStorage)[0]).enviadas.length);
    await aba.fechar();
    return [`${ms(mediana(tempos))} (${ms(Math.max(...tempos))})`, linhas, (registro / 1024).toFixed(1)];
}

// Enter to the answer on screen: the first and the last hundred of a thousand, which must not
// grow slower as the transcript grows.
async function respostas(motor, endereco) {
    const aba = await motor.novaAba();
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    await aba.avaliar(marcar);
    for (let i = 0; i < RESPOSTAS; i += 1) {
        await aba.digitar("#linha", "1");
        await aba.tecla("#linha", "Enter");
        await aba.esperar((n) => window.marcas.esperas.length > n, i);
    }
    const tempos = await aba.avaliar(() => window.marcas.enter.map((enter, i) => window.marcas.esperas[i] - enter));
    const mostrado = await aba.avaliar(() => window.forca.saida.length);
    await aba.fechar();
    return [faixa(tempos.slice(0, 100)), faixa(tempos.slice(-100)), (mostrado / 1e6).toFixed(1)];
}

const ARQUIVO = pathToFileURL(resolve(PASTA, "forca.html")).href;  // the page from file://
const pagina = readFileSync(resolve(PASTA, "forca.html"));
const trabalhador = readFileSync(resolve(PASTA, "forca-sw.js"));
const tamanho = (bytes) => `${(bytes.length / 1024).toFixed(1)} KiB (${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB)`;
linha("1. size of forca.html (gzip -9)", tamanho(pagina), "target < 80 KB");
linha("   and of forca-sw.js", tamanho(trabalhador));

const servidor = await servir(PASTA);
try {
    let n = 2;
    for (const nome of NOMES) {
        const motor = await abrirMotor(nome);
        try {
            linha(`${n}. ${nome}: navigation to first prompt, median of ${CARGAS} (slowest)`, "", "target < 150 ms");
            linha("   from file://", await primeiroPrompt(motor, ARQUIVO));
            linha("   over http, from 127.0.0.1", await primeiroPrompt(motor, servidor.pagina));
            if (nome === "chromium") {
                const [gesto, resposta, n] = await toques(motor, ARQUIVO);
                linha(`   a key's tap, median (95th pct) of ${n}: to its click`, gesto, "(the browser's own)");
                linha("   and from the click to the answer on the board", resposta, "target < 16 ms");
                const [primeiras, ultimas, mostrado] = await respostas(motor, ARQUIVO);
                linha("   Enter to answer shown, median (95th pct): first 100", primeiras, "(shown, no target)");
                linha(`   and the last 100 of ${RESPOSTAS} (${mostrado} MB shown)`, ultimas);
                linha("   a paste at the menu, to its last answer:", "", "target: 64 KiB < 1 s, lines < 1.5 s,");
                linha("", "", "1 MiB < 20 s, no task > 300 ms");
                for (const [tamanho, nome] of [[64, "64 KiB"], [256, "256 KiB"], [1024, "1 MiB"]]) {
                    linha(`     ${nome} of words on one line`, await colagem(motor, ARQUIVO, tamanho * 1024, " "));
                }
                linha("     64 KiB of lines", await colagem(motor, ARQUIVO, 64 * 1024, "\n"));
                const [tempo, linhas, tamanho] = await retomada(motor, ARQUIVO);
                linha(`   a reload after 11 rounds won (${linhas} lines, a record of ${tamanho} KiB):`, "", "target < 150 ms");
                linha(`     navigation to the prompt replayed, median of ${CARGAS} (slowest)`, tempo);
            }
        } finally {
            await motor.fechar();
        }
        n += 1;
    }
} finally {
    await servidor.fechar();
}
