// The page's figures, each beside a baseline measured in the same run where one fits: in Chromium
// at full speed and with its CPU slowed 4x, as Lighthouse slows it for a mid-range phone, and in
// Firefox and WebKit at full speed.
//   - the sizes of forca.html and forca-sw.js;
//   - navigation to the first prompt, against the least page of the game (bench/minima.cpp: a
//     module built as the game's is that writes the menu and waits for a line), and against the
//     page's own markup and style and the game's module with the least page's script
//     (bench/marcacao.html), which is what the page costs before any script of its own runs;
//   - a tap on a letter key to the frame that shows the game's answer, against a tap on a button
//     that does nothing to its next frame, early in a run and with 10,000 lines in the transcript;
//   - Enter to the answer, early in a run and after a thousand answers;
//   - pastes of one-letter lines at the menu, to their last answer, with the longest task the page
//     ran meanwhile, and the JS heap after one of 1 MiB;
//   - a reload to the prompt that the tab's record brings back: after a whole session, after a
//     62 KiB paste against a fresh load, and of records of 8k and 32k lines.
//
//   cmake --workflow --preset web-desempenho && (cd tests/web && npm ci) &&
//       node bench/navegador.mjs [build/web-desempenho] [engine...]
//   [--partes=inicio,toques]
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
// `--partes=inicio,toques` runs those parts alone: the first prompt and the taps, say.
const ARGUMENTOS = process.argv.slice(2).filter((argumento) => !argumento.startsWith("--partes="));
const PARTES = process.argv.find((argumento) => argumento.startsWith("--partes="))?.slice(9).split(",");
const parte = (nome) => !PARTES || PARTES.includes(nome);
const PASTA = resolve(ARGUMENTOS[0] ?? resolve(aqui, "../build/web-desempenho"));
const NOMES = ARGUMENTOS.length > 1 ? ARGUMENTOS.slice(1) : Object.keys(MOTORES);
const CARGAS = 15;
const RESPOSTAS = 1000;
const TOQUES = 60;

function linha(nome, valor, alvo = "") {
    console.log(`${nome.padEnd(62)} ${valor.padEnd(40)} ${alvo}`);
}

const mediana = (valores) => [...valores].sort((a, b) => a - b)[Math.floor(valores.length / 2)];
const percentil = (valores, p) => [...valores].sort((a, b) => a - b)[Math.ceil(valores.length * p) - 1];
const ms = (valor) => `${valor.toFixed(1)} ms`;
const faixa = (valores) => `${mediana(valores).toFixed(2)} ms (${percentil(valores, 0.95).toFixed(2)} ms)`;
const vezes = (a, b) => `${(a / b).toFixed(2)}x`;
const dormir = (ms) => new Promise((resolver) => setTimeout(resolver, ms));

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
                    window.aoEsperar?.();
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

// A tab at the page, waiting at its first prompt, its CPU slowed `lento` times where it can be.
async function abrir(motor, endereco, { lento = 1, ...opcoes } = {}) {
    const aba = await motor.novaAba(opcoes);
    if (lento > 1) {
        await aba.desacelerar(lento);
    }
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando, undefined, 60_000);
    return aba;
}

async function enviar(aba, texto) {
    const n = await aba.avaliar(() => window.forca.esperas);
    await aba.digitar("#linha", texto);
    await aba.tecla("#linha", "Enter");
    await aba.esperar((antes) => window.forca.esperas > antes, n, 60_000);
}

// Navigation to the first prompt of each page of `enderecos`, `CARGAS` times each, in fresh tabs,
// the pages in turn so that the machine's moods fall on each alike: the median and the slowest.
async function primeiroPrompt(motor, enderecos, lento = 1) {
    const dentro = !LIMITES[motor.nome].antesDaPagina;
    const tempos = enderecos.map(() => []);
    for (let i = 0; i < CARGAS; i += 1) {
        for (const [j, endereco] of enderecos.entries()) {
            const aba = await motor.novaAba({ antes: dentro ? [[marcar]] : [] });
            if (lento > 1) {
                await aba.desacelerar(lento);
            }
            const antes = performance.now();
            await aba.ir(endereco);
            if (dentro) {
                await aba.esperar(() => window.marcas.esperas.length > 0, undefined, 60_000);
                tempos[j].push(await aba.avaliar(() => window.marcas.esperas[0]));
            } else {
                await aba.esperar(() => window.forca?.esperando);
                tempos[j].push(performance.now() - antes);
            }
            await aba.fechar();
        }
    }
    return tempos.map((lista) => ({ mediana: mediana(lista), pior: Math.max(...lista), dentro }));
}

// Taps on a phone, in Chromium: from each tap's touch on a letter key to the frame the page draws
// after the game's answer, and on a button that the bench puts on the page and that does nothing,
// to the frame after its click.
// With `linhas`, the transcript holds that many lines first.
async function toques(motor, endereco, { lento = 1, linhas = 0 } = {}) {
    const aba = await abrir(motor, endereco, { telefone: true });
    if (linhas) {
        await colarNaPagina(aba, "1\n", Math.ceil(linhas / 14));  // the rules and the menu: 14 lines
    }
    await aba.avaliar(marcar);
    await aba.avaliar(() => {
        const inerte = document.body.appendChild(document.createElement("button"));
        inerte.id = "inerte";
        inerte.textContent = "inerte";
        inerte.style.cssText = "position: fixed; left: 0; top: 0; z-index: 10";
        window.toques = [];
        addEventListener("pointerdown", (evento) => {
            window.toque = { inicio: evento.timeStamp, alvo: evento.target.closest("button")?.id === "inerte" ? "inerte" : "tecla" };
        }, true);
        // The frame that follows, drawn: for the button, after its click; for a key, after the
        // game's answer, once the game waits again.
        const quadroSeguinte = (toque) => requestAnimationFrame(() => {
            const canal = new MessageChannel();
            canal.port1.onmessage = () => window.toques.push({ ...toque, fim: performance.now() });
            canal.port2.postMessage(null);
        });
        addEventListener("click", () => {
            if (window.toque?.alvo === "inerte") {
                quadroSeguinte(window.toque);
            }
        });
        window.aoEsperar = () => {
            const toque = window.toque;
            if (toque?.alvo === "tecla" && !toque.respondido) {
                toque.respondido = true;
                quadroSeguinte(toque);
            }
        };
    });
    if (lento > 1) {
        await aba.desacelerar(lento);
    }
    for (let i = 0; i < TOQUES; i += 1) {
        await aba.tocar("#inerte");
        await dormir(30);
    }
    await enviar(aba, "2");
    while (await aba.avaliar(() => window.toques.filter((t) => t.alvo === "tecla").length) < TOQUES) {
        const antes = await aba.avaliar(() => window.forca.esperas);
        const letra = await aba.avaliar(() => !document.getElementById("teclas-letra").hidden &&
            document.querySelector("#teclas-letra button:not([aria-disabled=true])")?.dataset.linha);
        if (letra) {
            await aba.apertar(letra, { tocar: true });
        } else {
            await dormir(550);  // the page ignores a tap, within half a second, on a key that took the last one's place
            await aba.apertar(await aba.avaliar(() => !document.getElementById("teclas-menu").hidden) ? "Jogar" : "Sim", { tocar: true });
        }
        await aba.esperar((n) => window.forca.esperas > n, antes, 60_000);
        await dormir(30);
    }
    const marcas = await aba.avaliar(() => window.toques);
    await aba.fechar();
    const de = (alvo) => marcas.filter((t) => t.alvo === alvo).map((t) => t.fim - t.inicio);
    return { tecla: de("tecla"), inerte: de("inerte") };
}

// A paste of `vezes` times `texto` at the field, as the engine's driver can, made in the page.
async function colarNaPagina(aba, texto, vezes) {
    const antes = await aba.avaliar(() => window.forca.esperas);
    await aba.colar("#linha", { repetir: texto, vezes });
    await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, antes, 600_000);
}

// A paste of `bytes` bytes of one-letter lines at the menu: the time from the paste to the game
// waiting again with every answer written, the longest task the page ran meanwhile (Chromium's
// long tasks; elsewhere the longest a task of the page's waited for its turn), and the bytes written.
async function colagem(motor, endereco, bytes, { lento = 1, memoria = false } = {}) {
    const aba = await abrir(motor, endereco);
    await aba.avaliar(marcar);
    await aba.avaliar(() => {
        window.tarefas = [];
        if (PerformanceObserver.supportedEntryTypes.includes("longtask")) {
            new PerformanceObserver((lista) => window.tarefas.push(...lista.getEntries().map((e) => e.duration)))
                .observe({ type: "longtask" });
        } else {
            let antes = performance.now();
            const bater = () => {
                window.tarefas.push(performance.now() - antes - 5);
                antes = performance.now();
                setTimeout(bater, 5);
            };
            setTimeout(bater, 5);
        }
        addEventListener("paste", () => {
            window.colada = performance.now();
        }, true);
    });
    if (lento > 1) {
        await aba.desacelerar(lento);
    }
    await colarNaPagina(aba, "x\n", bytes / 2);
    await dormir(200);  // the last long task is reported late
    const [fim, inicio, maior, escritos] = await aba.avaliar(() => [
        window.marcas.esperas.at(-1), window.colada, Math.max(0, ...window.tarefas), window.forca.escritos,
    ]);
    const heap = memoria ? await aba.memoria() : null;
    await aba.fechar();
    return { tempo: fim - inicio, maior, escritos, heap };
}
const colado = ({ tempo, maior, escritos }) => `${ms(tempo)}, longest task ${maior.toFixed(0)} ms (${(escritos / 1e6).toFixed(1)} MB out)`;

// A tab whose record is what `preparar` leaves: the time from each reload to the prompt that its
// replay brings back, `CARGAS` times, and the record's lines.
async function retomada(motor, endereco, preparar) {
    const dentro = !LIMITES[motor.nome].antesDaPagina;
    const aba = await motor.novaAba({ antes: [[marcar]] });
    await aba.ir(endereco);
    await aba.esperar(() => window.forca?.esperando);
    await preparar(aba);
    const linhas = await aba.avaliar(() => JSON.parse(Object.values(sessionStorage)[0]).enviadas.length);
    const tamanho = await aba.avaliar(() => JSON.stringify(sessionStorage).length);
    const tempos = [];
    for (let i = 0; i < CARGAS; i += 1) {
        await aba.recarregar();
        await aba.esperar(() => window.marcas?.esperas.length > 0, undefined, 60_000);
        tempos.push(await aba.avaliar(() => window.marcas.esperas[0]));
    }
    await aba.fechar();
    return { mediana: mediana(tempos), pior: Math.max(...tempos), linhas, tamanho, dentro };
}

async function sessaoInteira(aba) {
    await enviar(aba, "2");
    for (let rodada = 1; rodada <= 11; rodada += 1) {
        for (let letra; (letra = proximaLetra(await aba.avaliar(() => window.forca.saida)));) {
            await enviar(aba, letra.toLowerCase());
        }
        if (rodada < 11) {
            await enviar(aba, "s");
        }
    }
}

// Enter to the answer on screen: the first and the last hundred of a thousand, which must not
// grow slower as the transcript grows.
async function respostas(motor, endereco) {
    const aba = await abrir(motor, endereco);
    await aba.avaliar(marcar);
    for (let i = 0; i < RESPOSTAS; i += 1) {
        await aba.digitar("#linha", "1");
        await aba.tecla("#linha", "Enter");
        await aba.esperar((n) => window.marcas.esperas.length > n, i);
    }
    const tempos = await aba.avaliar(() => window.marcas.enter.map((enter, i) => window.marcas.esperas[i] - enter));
    const mostrado = await aba.avaliar(() => window.forca.escritos);
    await aba.fechar();
    return [faixa(tempos.slice(0, 100)), faixa(tempos.slice(-100)), (mostrado / 1e6).toFixed(1)];
}

const ARQUIVO = pathToFileURL(resolve(PASTA, "forca.html")).href;  // the page from file://
const MINIMA = pathToFileURL(resolve(PASTA, "bench/minima.html")).href;
const MARCACAO = pathToFileURL(resolve(PASTA, "bench/marcacao.html")).href;  // the page's markup, the least script
const tamanho = (bytes) => `${(bytes.length / 1024).toFixed(1)} KiB (${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB)`;
linha("1. size of forca.html (gzip -9)", tamanho(readFileSync(resolve(PASTA, "forca.html"))), "target < 70,000 bytes");
linha("   and of forca-sw.js", tamanho(readFileSync(resolve(PASTA, "forca-sw.js"))));

// The first prompt with the CPU slowed `lento` times: the page, the least page, and the page's
// markup and style with the least page's script.
async function inicioLento(motor, lento, prompt) {
    const [pagina, minima, marcacao] = await primeiroPrompt(motor, [ARQUIVO, MINIMA, MARCACAO], lento);
    linha(`   from file://, CPU ${lento}x: the page`, prompt(pagina), lento === 4 ? "target <= 1.3x the least page" : "");
    linha("     the least page of the game, and the ratio", `${prompt(minima)}, ${vezes(pagina.mediana, minima.mediana)}`);
    linha("     the page's markup and style, with the least page's script",
          `${prompt(marcacao)}, ${vezes(marcacao.mediana, minima.mediana)}`);
}

const servidor = await servir(PASTA);
try {
    let n = 2;
    for (const nome of NOMES) {
        const motor = await abrirMotor(nome);
        try {
            const prompt = (medida) => `${ms(medida.mediana)} (${ms(medida.pior)})${medida.dentro ? "" : " from outside"}`;
            linha(`${n}. ${nome}: navigation to first prompt, median of ${CARGAS} (slowest)`, "");
            if (nome === "chromium" && parte("inicio")) {
                await inicioLento(motor, 1, prompt);
                await inicioLento(motor, 4, prompt);
            } else if (parte("inicio")) {
                linha("   from file://", prompt((await primeiroPrompt(motor, [ARQUIVO]))[0]));
            }
            if (parte("inicio")) {
                linha("   over http, from 127.0.0.1", prompt((await primeiroPrompt(motor, [servidor.pagina]))[0]));
            }
            if (nome === "chromium" && parte("toques")) {
                linha(`   a tap to the frame of its answer, median (slowest) of ${TOQUES}, against a button that does nothing:`, "",
                      "target <= 2x, and < 100 ms, at 4x");
                for (const [lento, linhas] of [[1, 0], [4, 0], [4, 10000]]) {
                    const { tecla, inerte } = await toques(motor, ARQUIVO, { lento, linhas });
                    linha(`     CPU ${lento}x${linhas ? `, ${linhas} lines in the transcript` : ""}: a letter key, the button`,
                          `${ms(mediana(tecla))} (${ms(Math.max(...tecla))}), ${ms(mediana(inerte))}`, vezes(mediana(tecla), mediana(inerte)));
                }
            }
            if (!PARTES && nome === "chromium") {
                const [primeiras, ultimas, mostrado] = await respostas(motor, ARQUIVO);
                linha("   Enter to answer shown, median (95th pct): first 100", primeiras, "(shown, no target)");
                linha(`     and the last 100 of ${RESPOSTAS} (${mostrado} MB shown)`, ultimas);
                linha("   a paste of one-letter lines at the menu, to its last answer:", "");
                linha("     64 KiB, CPU 1x", colado(await colagem(motor, ARQUIVO, 64 * 1024)), "target < 0.5 s, no task > 50 ms");
                linha("     64 KiB, CPU 4x", colado(await colagem(motor, ARQUIVO, 64 * 1024, { lento: 4 })), "target < 1.5 s, no task > 100 ms");
                const mib = await colagem(motor, ARQUIVO, 1024 * 1024, { memoria: true });
                linha("     1 MiB, CPU 1x", colado(mib), "target < 5 s, no task > 50 ms");
                linha("     and the JS heap after it, its garbage collected", `${(mib.heap / 1e6).toFixed(1)} MB`, "target <= 24 MB");
                linha("     8 MiB, CPU 1x", colado(await colagem(motor, ARQUIVO, 8 * 1024 * 1024)), "(answered to its last line)");
                const fresca = (await primeiroPrompt(motor, [ARQUIVO]))[0];
                const sessao = await retomada(motor, ARQUIVO, sessaoInteira);
                linha(`   a reload to the prompt its replay brings back, median of ${CARGAS} (slowest):`, "");
                linha(`     after 11 rounds won (${sessao.linhas} lines, a record of ${(sessao.tamanho / 1024).toFixed(1)} KiB)`, prompt(sessao));
                const colada = await retomada(motor, ARQUIVO, (aba) => colarNaPagina(aba, "x\n", 31 * 1024));
                linha("     after a paste of 62 KiB, against a fresh load",
                      `${prompt(colada)}, ${ms(fresca.mediana)}`, `${vezes(colada.mediana, fresca.mediana)}, target <= 2x`);
                const curta = await retomada(motor, ARQUIVO, (aba) => colarNaPagina(aba, "x\n", 8 * 1024));
                const longa = await retomada(motor, ARQUIVO, (aba) => colarNaPagina(aba, "x\n", 32 * 1024 - 1));
                linha("     a record of 32k lines against one of 8k", `${ms(longa.mediana)}, ${ms(curta.mediana)}`,
                      `${vezes(longa.mediana, curta.mediana)}, target <= 3x`);
            } else if (!PARTES) {
                const quarto = await colagem(motor, ARQUIVO, 256 * 1024);
                const inteiro = await colagem(motor, ARQUIVO, 1024 * 1024);
                linha("   a paste of one-letter lines at the menu, to its last answer:", "");
                linha("     256 KiB", colado(quarto));
                linha("     1 MiB", colado(inteiro), `${vezes(inteiro.tempo, quarto.tempo)} the time of 256 KiB: linear is 4x`);
            }
        } finally {
            await motor.fechar();
        }
        n += 1;
    }
} finally {
    await servidor.fechar();
}
