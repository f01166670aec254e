// Makes the README's pictures of the page mid-round, as a player sees it: docs/telefone.png (a
// phone, played by touch), docs/deitado.png (a phone on its side), docs/computador.png (a desktop)
// and docs/projetor.png (a large screen in the dark scheme). The page's clock is stopped at one
// second, so the draw, and so the pictures, are the same every time.
//
//   cmake --workflow --preset web && (cd tests/web && npm ci) && node docs/capturar.mjs [build/web/forca.html]

import { createRequire } from "node:module";
import { resolve } from "node:path";
import { fileURLToPath, pathToFileURL } from "node:url";

const aqui = fileURLToPath(new URL(".", import.meta.url));
const PAGINA = pathToFileURL(resolve(process.argv[2] ?? resolve(aqui, "../build/web/forca.html"))).href;
const SEGUNDO = Date.UTC(2026, 11, 18, 12, 0, 0);
const LETRAS = ["A", "E", "O", "B", "R", "K"];

const { chromium } = createRequire(resolve(aqui, "../tests/web/package.json"))("playwright-core");

const telas = [
    ["telefone.png", { viewport: { width: 360, height: 640 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ["deitado.png", { viewport: { width: 844, height: 390 }, deviceScaleFactor: 2, isMobile: true, hasTouch: true }],
    ["computador.png", { viewport: { width: 1280, height: 800 } }],
    ["projetor.png", { viewport: { width: 1920, height: 1080 }, colorScheme: "dark" }],
];

const navegador = await chromium.launch({ executablePath: process.env.CHROMIUM ?? "/usr/bin/chromium" });
try {
    for (const [arquivo, opcoes] of telas) {
        const contexto = await navegador.newContext({ colorScheme: "light", ...opcoes });
        const aba = await contexto.newPage();
        await aba.clock.setFixedTime(SEGUNDO);
        await aba.goto(PAGINA);
        await aba.waitForFunction(() => window.forca?.esperando);
        for (const nome of ["Jogar", ...LETRAS]) {
            const esperas = await aba.evaluate(() => window.forca.esperas);
            const tecla = aba.getByRole("button", { name: nome, exact: true });
            await (opcoes.hasTouch ? tecla.tap() : tecla.click());
            await aba.waitForFunction((n) => window.forca.esperas > n, esperas);
            // The page ignores a tap, within half a second, on a key that took the last one's place.
            await aba.waitForTimeout(nome === "Jogar" ? 600 : 0);
        }
        // The board at rest: what the last guess moved has landed.
        await aba.evaluate(() => Promise.all(document.getAnimations().map((animacao) => animacao.finished)));
        await aba.screenshot({ path: resolve(aqui, arquivo) });
        console.log(`docs/${arquivo}`);
        await contexto.close();
    }
} finally {
    await navegador.close();
}
