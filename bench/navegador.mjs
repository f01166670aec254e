// Size of forca.html, time from navigation to the first prompt, and time from Enter to the answer,
// in headless Chromium from file://.
//
//   cmake --workflow --preset web && (cd tests/web && npm ci) && node bench/navegador.mjs [forca.html]
//
// Times are measured inside the page (performance.now from its navigation), not around Playwright's
// own round trips.

import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { dirname, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";
import { gzipSync } from "node:zlib";

const aqui = dirname(fileURLToPath(import.meta.url));
const PAGINA = resolve(process.argv[2] ?? resolve(aqui, "../build/web/forca.html"));
const CARGAS = 30;
const RESPOSTAS = 1000;

let chromium;
try {
    ({ chromium } = createRequire(resolve(aqui, "../tests/web/package.json"))("playwright-core"));
} catch {
    console.error("playwright-core not found: run npm ci in tests/web");
    process.exit(1);
}

function linha(nome, valor, alvo) {
    console.log(`${nome.padEnd(58)} ${valor.padEnd(34)} ${alvo}`);
}

const mediana = (valores) => [...valores].sort((a, b) => a - b)[Math.floor(valores.length / 2)];
const percentil = (valores, p) => [...valores].sort((a, b) => a - b)[Math.ceil(valores.length * p) - 1];

// Notes, in the page, when the game starts to wait and when Enter is pressed.
function marcar() {
    window.marcas = { esperas: [], enter: [] };
    addEventListener("keydown", (evento) => {
        if (evento.key === "Enter") {
            window.marcas.enter.push(performance.now());
        }
    }, true);
    let execucao;
    Object.defineProperty(window, "forca", {
        get: () => execucao,
        set: (nova) => {
            execucao = nova;
            let esperando = nova.esperando;
            Object.defineProperty(nova, "esperando", {
                get: () => esperando,
                set: (agora) => {
                    if (agora && !esperando) {
                        window.marcas.esperas.push(performance.now());
                    }
                    esperando = agora;
                },
            });
        },
    });
}

const bytes = readFileSync(PAGINA);
const navegador = await chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium" });
try {
    const aba = await navegador.newPage();
    await aba.addInitScript(marcar);

    const cargas = [];
    for (let i = 0; i < CARGAS; i += 1) {
        await aba.goto(pathToFileURL(PAGINA).href);
        await aba.waitForFunction(() => window.marcas.esperas.length > 0);
        cargas.push(await aba.evaluate(() => window.marcas.esperas[0]));
    }

    const campo = aba.locator("#linha");
    for (let i = 0; i < RESPOSTAS; i += 1) {
        await campo.press("1");
        await campo.press("Enter");
        await aba.waitForFunction((n) => window.marcas.esperas.length > n, i + 1);
    }
    const respostas = await aba.evaluate(() => window.marcas.enter.map((enter, i) => window.marcas.esperas[i + 1] - enter));

    linha("1. size of forca.html (gzip -9)", `${(bytes.length / 1024).toFixed(1)} KiB (${(gzipSync(bytes, { level: 9 }).length / 1024).toFixed(1)} KiB)`,
          "target < 80 KB");
    linha(`2. navigation to first prompt, median of ${CARGAS} (slowest)`,
          `${mediana(cargas).toFixed(1)} ms (${Math.max(...cargas).toFixed(1)} ms)`, "target < 150 ms");
    // The first and the last hundred: an answer must not grow slower as the transcript grows.
    const [primeiras, ultimas] = [respostas.slice(0, 100), respostas.slice(-100)];
    linha(`3. Enter to answer shown, median (95th pct): first 100`,
          `${mediana(primeiras).toFixed(2)} ms (${percentil(primeiras, 0.95).toFixed(2)} ms)`, "(shown, no target)");
    linha(`   and the last 100 of ${RESPOSTAS} (${(await aba.evaluate(() => window.forca.saida.length) / 1e6).toFixed(1)} MB shown)`,
          `${mediana(ultimas).toFixed(2)} ms (${percentil(ultimas, 0.95).toFixed(2)} ms)`, "");
} finally {
    await navegador.close();
}
