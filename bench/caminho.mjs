// The walk of one line through the page: Enter on a letter typed at the letter's prompt, to the
// game's answer drawn. The page's script is bundled unminified from a tree's web/ (this one's, or
// another checkout's, to compare), sealed into a page with the build's style and game, and played
// in Chromium with its call counts on: each module of the page that runs, and how many calls of
// its functions, the game's own module apart.
//
//   cmake --workflow --preset web-testes && (cd tests/web && npm ci) &&
//       node bench/caminho.mjs [build/web-testes] [the web/ folder of any checkout]

import { execFileSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join, resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const aqui = fileURLToPath(new URL(".", import.meta.url));
const PASTA = resolve(process.argv[2] ?? join(aqui, "../build/web-testes"));
const FONTES = resolve(process.argv[3] ?? join(aqui, "../web"));
const { chromium } = await import(pathToFileURL(join(aqui, "../tests/web/node_modules/playwright-core/index.mjs")).href);

// The script's entry, as the tree's own build names it.
const entrada = readFileSync(join(FONTES, "CMakeLists.txt"), "utf8").match(/ESBUILD\}\s+(\S+\.mjs)\s+--bundle/)[1];
const temporaria = mkdtempSync(join(tmpdir(), "forca-caminho-"));
try {
    execFileSync("esbuild", [entrada, "--bundle", "--format=iife", "--log-level=warning",
                             `--outfile=${join(temporaria, "pagina.js")}`], { cwd: FONTES });
    const pagina = join(temporaria, "forca.html");
    const wasm = join(PASTA, "console/forca.wasm");
    execFileSync("python3", [join(FONTES, "selar.py"), join(FONTES, "forca.html"), join(PASTA, "web/pagina.css"),
                             join(temporaria, "pagina.js"), join(PASTA, "web/jogo.js"), wasm, pagina], { cwd: FONTES });

    const navegador = await chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium",
                                              args: ["--no-sandbox"] });
    const aba = await navegador.newPage();
    const cdp = await aba.context().newCDPSession(aba);
    await cdp.send("Debugger.enable");
    const fontes = new Map();
    cdp.on("Debugger.scriptParsed", ({ scriptId }) => fontes.set(scriptId, null));
    await cdp.send("Profiler.enable");
    await cdp.send("Profiler.startPreciseCoverage", { callCount: true, detailed: false });
    await aba.goto(pathToFileURL(pagina).href);
    const esperar = (n) => aba.waitForFunction((m) => window.forca?.esperando && window.forca.esperas > m, n);
    await esperar(0);
    await aba.fill("#linha", "2");
    await aba.press("#linha", "Enter");
    await esperar(1);
    await aba.fill("#linha", "a");
    await aba.evaluate(() => new Promise((pronto) => requestAnimationFrame(() => setTimeout(pronto))));
    await cdp.send("Profiler.takePreciseCoverage");  // counts start again from here
    await aba.press("#linha", "Enter");
    await esperar(2);
    await aba.evaluate(() => new Promise((pronto) => requestAnimationFrame(() => setTimeout(pronto))));
    const { result } = await cdp.send("Profiler.takePreciseCoverage");

    // The bundle's modules by the comments that esbuild puts before each, in its script's text.
    const modulos = {};
    for (const { scriptId, functions } of result) {
        const { scriptSource } = await cdp.send("Debugger.getScriptSource", { scriptId });
        const inicios = [...scriptSource.matchAll(/^\s*\/\/ (\S+\.mjs)$/gm)].map((m) => [m.index, m[1]]);
        if (inicios.length === 0) {
            continue;  // the game's module, or a script of the driver's
        }
        for (const { ranges } of functions) {
            const [{ startOffset, count }] = ranges;
            const modulo = inicios.filter(([inicio]) => inicio <= startOffset).at(-1)?.[1];
            if (count > 0 && modulo) {
                modulos[modulo] = (modulos[modulo] ?? 0) + count;
            }
        }
    }
    const todos = readFileSync(join(temporaria, "pagina.js"), "utf8").match(/^\s*\/\/ (\S+\.mjs)$/gm).length;
    const chamadas = Object.values(modulos).reduce((a, b) => a + b, 0);
    console.log(`${FONTES}: Enter on a letter to its answer drawn`);
    console.log(`  ${Object.keys(modulos).length} of the bundle's ${todos} modules run, in ${chamadas} calls of their functions`);
    for (const [modulo, n] of Object.entries(modulos).sort((a, b) => b[1] - a[1])) {
        console.log(`    ${String(n).padStart(5)}  ${modulo}`);
    }
    await navegador.close();
} finally {
    rmSync(temporaria, { recursive: true, force: true });
}
