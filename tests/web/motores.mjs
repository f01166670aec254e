// The three browser engines behind one small interface, so that one table of cases runs in each:
//   chromium  Debian's chromium, through playwright-core (the DevTools protocol)
//   firefox   Debian's firefox-esr, through puppeteer-core (WebDriver BiDi)
//   webkit    WebKitGTK's MiniBrowser, through WebKitWebDriver and selenium-webdriver (classic
//             WebDriver), under an Xvfb of its own, since MiniBrowser has no headless mode
//
// A tab (Aba), at a size, a zoom and a font size of the reader's own, can go to an address, run a
// function or a script's text in the page, wait for one to hold, type into an element, press
// Enter or Ctrl-D there, click, tap and paste, press the button whose accessible name is given
// (as a screen reader finds it), take a picture of an element and read its pixels, and turn a
// phone's screen. What a driver cannot do, LIMITES says with the reason, so that a case that
// needs it can say why it is left out or done otherwise.

import { execFileSync, spawn } from "node:child_process";
import { mkdtemp, rm } from "node:fs/promises";
import { createServer } from "node:net";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { setTimeout as dormir } from "node:timers/promises";
import { inflateSync } from "node:zlib";

import { ESPERA } from "./nativo.mjs";


export const LIMITES = {
    chromium: {},
    firefox: {
        toque: "puppeteer's BiDi driver emulates no touch screen: a click stands in for each tap",
        semRede: "puppeteer's BiDi driver cannot take the network away: the server stops instead",
        escuro: "puppeteer's BiDi driver cannot emulate a colour scheme",
        letra: "Firefox takes its font size from its settings: a browser of its own is started with them",
    },
    webkit: {
        antesDaPagina: "WebKitWebDriver has no BiDi, so no script of the test's can run before the page's",
        telefone: "MiniBrowser's window cannot be made narrower than 447 px, as a phone's, nor emulate one",
        escuro: "WebDriver cannot change MiniBrowser's colour scheme once it runs",
        calmo: "WebDriver cannot ask MiniBrowser for reduced motion",
        toque: "classic WebDriver emulates no touch screen: a click stands in for each tap",
        pedidos: "classic WebDriver reports no requests: the page's resource timing and the http server stand in",
        semRede: "classic WebDriver cannot take the network away: the server stops instead",
        letra: "WebDriver cannot change MiniBrowser's font size",
        zoom: "MiniBrowser zoomed takes the rem of its media queries at the zoomed font: it lays a window out as at a large font, not as an unzoomed one of its size",
        repetir: "classic WebDriver's key actions send a key held down once, with no repeats",
        navegacaoPeloTrabalhador: "MiniBrowser's navigations under WebDriver do not go through the page's worker (their workerStart is 0), so its own cache answers them and an update's arrival cannot be seen",
    },
};

// The one argument that every function run in a page takes, as playwright allows.
const chamada = (funcao) => `return (${funcao}).apply(null, arguments)`;

async function requerer(pacote) {
    try {
        return await import(pacote);
    } catch {
        console.error(`${pacote} not found: run npm ci in tests/web`);
        process.exit(1);
    }
}

// Each tab keeps what the driver saw: the addresses asked for and the page's uncaught errors.
class Aba {
    pedidos = [];
    erros = [];
}

// A page of playwright's or puppeteer's, whose calls are alike where these tabs use them.
class AbaDePagina extends Aba {
    constructor(contexto, pagina) {
        super();
        this.contexto = contexto;
        this.pagina = pagina;
        pagina.on("request", (pedido) => this.pedidos.push(pedido.url()));
        pagina.on("pageerror", (erro) => this.erros.push(String(erro)));
    }

    ir(endereco) { return this.pagina.goto(endereco); }
    recarregar() { return this.pagina.reload(); }
    // `tecla` held down on `seletor` for `vezes` presses: the keyboard's own repeats.
    async segurar(seletor, tecla, vezes) {
        await this.pagina.focus(seletor);
        for (let vez = 0; vez < vezes; vez += 1) {
            await this.pagina.keyboard.down(tecla);
        }
        await this.pagina.keyboard.up(tecla);
    }
    voltarNaHistoria() { return this.pagina.goBack(); }
    avaliar(funcao, argumento) { return this.pagina.evaluate(funcao, argumento); }
    // A script's text run in the page by the driver itself, which the page's policy does not stop.
    executar(codigo) { return this.pagina.evaluate(codigo); }
    clicar(seletor) { return this.pagina.click(seletor); }
    teclar(tecla) { return this.pagina.keyboard.press(tecla); }
    fechar() { return this.contexto.close(); }
    // The player back at `endereco` in a new tab of the same browser, with its cache and workers.
    // The new tab goes with this one's context. `semPagina`: a visit that may get no page, only
    // the browser's own error, which the tab's `falhou` then says.
    async outraVisita(endereco, { semPagina = false } = {}) {
        const aba = new this.constructor(this.contexto, await this.contexto.newPage());
        try {
            await aba.ir(endereco);
        } catch (erro) {
            if (!semPagina) {
                throw erro;
            }
            aba.falhou = String(erro);
        }
        return aba;
    }
    // The pixels of a picture of `seletor`.
    async pixels(seletor) { return lerPng(Buffer.from(await this.retrato(seletor), "base64")); }
    // Two clicks of the mouse at the middle of what `seletor` is now, `pausa` ms apart, as a
    // double click whose second half lands on whatever the first one put there.
    async clicarDuasVezes(seletor, pausa) {
        const [x, y] = await centro(this, seletor);
        await this.pagina.mouse.click(x, y);
        await dormir(pausa);
        await this.pagina.mouse.click(x, y);
    }
}

// -- Chromium -------------------------------------------------------------------------------------

// Whether a condition to wait for answers by a promise: an async function, or a chain of then.
const assincrona = (funcao) => /^async\b|\.then\(/.test(String(funcao));

class AbaChromium extends AbaDePagina {
    // Playwright's waitForFunction takes the promise of an asynchronous condition for a truthy
    // value at once, whatever it resolves to: such a condition is tried from here, each try
    // awaited, as WebKit's are.
    async esperar(funcao, argumento, ms = ESPERA) {
        if (!assincrona(funcao)) {
            await this.pagina.waitForFunction(funcao, argumento, { timeout: ms });
            return;
        }
        const limite = Date.now() + ms;
        for (;;) {
            try {
                if (await this.pagina.evaluate(funcao, argumento)) {
                    return;
                }
            } catch (erro) {
                if (!/context was destroyed|navigat/i.test(String(erro))) {
                    throw erro;
                }
            }
            if (Date.now() > limite) {
                throw new Error(`page.waitForFunction: Timeout ${ms}ms exceeded: ${funcao}`);
            }
            await dormir(20);
        }
    }
    digitar(seletor, texto) { return this.pagina.locator(seletor).pressSequentially(texto); }
    tecla(seletor, tecla) { return this.pagina.locator(seletor).press(tecla); }
    tocar(seletor) { return this.pagina.tap(seletor); }
    colar(seletor, texto) { return colarSintetico(this, seletor, texto); }
    apertar(nome, { tocar = false, duas = false } = {}) {
        const botao = this.pagina.getByRole("button", { name: nome, exact: true });
        return duas ? botao.dblclick() : tocar ? botao.tap() : botao.click();
    }
    async retrato(seletor) { return (await this.pagina.locator(seletor).screenshot()).toString("base64"); }
    girar(largura, altura) { return this.pagina.setViewportSize({ width: largura, height: altura }); }
    semRede() { return this.contexto.setOffline(true); }
    // The page frozen, as Chromium freezes a tab in the background, then thawed.
    async congelar() {
        const sessao = await this.contexto.newCDPSession(this.pagina);
        await sessao.send("Page.setWebLifecycleState", { state: "frozen" });
        await dormir(200);
        await sessao.send("Page.setWebLifecycleState", { state: "active" });
    }
    // The page's CPU slowed `vezes` times, as Lighthouse slows it for a mid-range phone.
    async desacelerar(vezes) {
        const sessao = await this.contexto.newCDPSession(this.pagina);
        await sessao.send("Emulation.setCPUThrottlingRate", { rate: vezes });
    }
    // The page's JS heap in use, in bytes, once its garbage is collected.
    async memoria() {
        const sessao = await this.contexto.newCDPSession(this.pagina);
        await sessao.send("HeapProfiler.collectGarbage");
        return (await sessao.send("Runtime.getHeapUsage")).usedSize;
    }
    // The reader's default font size, in px, as Chromium's settings set it.
    async letra(px) {
        const sessao = await this.contexto.newCDPSession(this.pagina);
        await sessao.send("Page.setFontSizes", { fontSizes: { standard: px, fixed: px } });
    }
}

// `leitor`: the browser in a window on $DISPLAY, with its accessibility on for a screen reader.
async function chromium({ leitor = false } = {}) {
    const { chromium: playwright } = await requerer("playwright-core");
    const executablePath = process.env.CHROMIUM ?? "/usr/bin/chromium";
    const navegador = await playwright.launch({ executablePath,
        ...(leitor ? { headless: false, args: ["--force-renderer-accessibility"] } : {}) });
    return {
        nome: "chromium",
        async novaAba({ telefone = false, escuro = false, calmo = false, antes = [], tamanho, zoom, letra } = {}) {
            tamanho ??= telefone ? [360, 640] : undefined;
            const contexto = await navegador.newContext({
                reducedMotion: calmo ? "reduce" : "no-preference",
                ...(tamanho ? { viewport: { width: tamanho[0], height: tamanho[1] } } : {}),
                ...(telefone ? { isMobile: true, hasTouch: true } : {}),
                ...(zoom ? { deviceScaleFactor: zoom } : {}),
                colorScheme: escuro ? "dark" : "light",
            });
            for (const [funcao, argumento] of antes) {
                await contexto.addInitScript(funcao, argumento);
            }
            const aba = new AbaChromium(contexto, await contexto.newPage());
            if (letra) {
                await aba.letra(letra);
            }
            return aba;
        },
        // What Chromium's own check finds against installing the page at `endereco` as an app
        // (`erros`), and the app's id and scope as Chromium reads them from its manifest, beside
        // the id that the manifest itself names (Chromium takes the start's when it names none).
        // It runs in a profile of its own: an incognito context always answers "in-incognito".
        async instalacao(endereco) {
            const perfil = await mkdtemp(join(tmpdir(), "forca-perfil-"));
            const contexto = await playwright.launchPersistentContext(perfil, { executablePath });
            try {
                const pagina = contexto.pages()[0] ?? await contexto.newPage();
                await pagina.goto(endereco);
                await pagina.waitForFunction(() => window.forca?.esperando && document.querySelector("link[rel=manifest]"));
                const sessao = await contexto.newCDPSession(pagina);
                // The manifest is made and fetched after the page has loaded: ask until Chromium
                // has read it, and weighed it.
                const limite = Date.now() + ESPERA;
                for (;;) {
                    const { url, data, manifest } = await sessao.send("Page.getAppManifest");
                    const { installabilityErrors } = await sessao.send("Page.getInstallabilityErrors");
                    const lido = url && !installabilityErrors.some((erro) => erro.errorId === "no-manifest");
                    if (lido || Date.now() > limite) {
                        return {
                            erros: installabilityErrors.map((erro) => erro.errorId),
                            id: manifest?.id, escopo: manifest?.scope, declarado: data && JSON.parse(data).id,
                        };
                    }
                    await dormir(100);
                }
            } finally {
                await contexto.close();
                await rm(perfil, { recursive: true, force: true });
            }
        },
        fechar: () => navegador.close(),
    };
}

// -- Firefox --------------------------------------------------------------------------------------

class AbaFirefox extends AbaDePagina {
    async esperar(funcao, argumento, ms = ESPERA) {
        await this.pagina.waitForFunction(funcao, { timeout: ms, polling: 20 }, argumento);
    }
    digitar(seletor, texto) { return this.pagina.type(seletor, texto); }
    async tecla(seletor, tecla) {
        await this.pagina.focus(seletor);
        const [modificador, nome] = tecla.includes("+") ? tecla.split("+") : [null, tecla];
        if (modificador) {
            await this.pagina.keyboard.down(modificador);
        }
        await this.pagina.keyboard.press(nome);
        if (modificador) {
            await this.pagina.keyboard.up(modificador);
        }
    }
    tocar(seletor) { return this.clicar(seletor); }
    // puppeteer's goBack waits for a load that a page kept whole in Firefox's cache never fires.
    async voltarNaHistoria() {
        await this.pagina.evaluate(() => history.back());
    }
    async apertar(nome, { duas = false } = {}) {
        const botao = await this.pagina.$(`::-p-aria([name=${JSON.stringify(nome)}][role="button"])`);
        if (!botao) {
            throw new Error(`no button named ${nome} on the page`);
        }
        await botao.click({ count: duas ? 2 : 1 });
    }
    async retrato(seletor) { return (await this.pagina.$(seletor)).screenshot({ encoding: "base64" }); }
    girar(largura, altura) { return this.pagina.setViewport({ width: largura, height: altura }); }
    // Firefox's ClipboardEvent takes no clipboardData from a script: a synthetic paste reads "".
    // A real one does: the clipboard, then Ctrl-V.
    async colar(seletor, texto) {
        await this.pagina.evaluate((colado) => navigator.clipboard.writeText(typeof colado === "string" ? colado
            : colado.repetir.repeat(colado.vezes)), texto);
        await this.tecla(seletor, "Control+v");
    }
}

// Firefox takes the reader's default font size, in px, and reduced motion from its settings for
// the whole browser: a tab at another size, or with reduced motion, is a tab of a browser of its
// own, started with them.
async function firefox({ leitor = false } = {}) {
    const { default: puppeteer } = await requerer("puppeteer-core");
    const abrirNavegador = (letra, calmo) => puppeteer.launch({
        browser: "firefox",
        executablePath: process.env.FIREFOX ?? "/usr/bin/firefox-esr",
        headless: !leitor,
        extraPrefsFirefox: {
            ...(letra ? { "font.size.variable.x-western": letra, "font.size.monospace.x-western": letra } : {}),
            ...(leitor ? { "accessibility.force_disabled": -1 } : {}),
            ...(calmo ? { "ui.prefersReducedMotion": 1 } : {}),
        },
    });
    const navegadores = new Map([[undefined, await abrirNavegador()]]);
    return {
        nome: "firefox",
        async novaAba({ telefone = false, escuro = false, calmo = false, antes = [], tamanho, zoom, letra } = {}) {
            tamanho ??= telefone ? [360, 640] : undefined;
            const chave = calmo ? `${letra} calmo` : letra;
            if (!navegadores.has(chave)) {
                navegadores.set(chave, await abrirNavegador(letra, calmo));
            }
            const contexto = await navegadores.get(chave).createBrowserContext();
            const pagina = await contexto.newPage();
            if (tamanho) {
                const escala = zoom ? { deviceScaleFactor: zoom } : {};
                await pagina.setViewport({ width: tamanho[0], height: tamanho[1], ...escala });
            }
            if (escuro) {
                throw new Error(LIMITES.firefox.escuro);
            }

            for (const [funcao, argumento] of antes) {
                await pagina.evaluateOnNewDocument(funcao, argumento);
            }
            return new AbaFirefox(contexto, pagina);
        },
        async fechar() {
            for (const navegador of navegadores.values()) {
                await navegador.close();
            }
        },
    };
}

// -- WebKit ---------------------------------------------------------------------------------------

class AbaWebKit extends Aba {
    constructor(selenium, sessao) {
        super();
        this.selenium = selenium;
        this.sessao = sessao;
    }

    async ir(endereco) {
        await this.zoom(this.passos);
        await this.girar(...this.tamanho);
        await this.sessao.get(endereco);
    }
    // MiniBrowser zooms as a player does, from its keys: Ctrl+Plus and Ctrl+Equal are a step of
    // 1.2 each, Ctrl+0 the whole page. WebDriver's keys go to the page, so X sends them instead.
    async zoom(passos) {
        if (passos === this.motor.passos) {
            return;
        }
        const x = (...argumentos) => execFileSync(process.env.XDOTOOL ?? "xdotool", argumentos,
            { env: { ...process.env, DISPLAY: this.motor.tela }, stdio: ["ignore", "pipe", "ignore"] }).toString();
        // The barrier: the page's resize at which the window, which has no side frame, is the asked
        // zoom of the page's width.
        const escala = 1.2 ** passos;
        await this.avaliar((alvo) => {
            window.zoomFeito = new Promise((feito) => {
                addEventListener("resize", () => Math.abs(outerWidth / innerWidth - alvo) < 0.02 && feito());
            });
        }, escala);
        for (const janela of x("search", "--class", "MiniBrowser").trim().split("\n")) {
            try {
                x("windowfocus", janela);
            } catch {
                continue;  // the toplevel's inner windows take no focus
            }
            x("key", "ctrl+0", ...Array.from({ length: passos }, () => "ctrl+plus"));
        }
        await this.avaliar(() => window.zoomFeito);
        this.motor.passos = passos;
    }
    recarregar() { return this.sessao.navigate().refresh(); }
    voltarNaHistoria() { return this.sessao.navigate().back(); }
    // The window's size, less its toolbar, is the page's: a few turns until the page's is the one
    // asked.
    async girar(largura, altura) {
        const medir = () => this.avaliar(() => `${innerWidth}x${innerHeight}`);
        for (let vez = 0; vez < 8; vez += 1) {
            const dentro = await medir();
            if (dentro === `${largura}x${altura}`) {
                return;
            }
            const [x, y] = dentro.split("x").map(Number);
            const janela = await this.sessao.manage().window().getRect();
            const escala = 1.2 ** this.passos;
            const rect = { width: Math.round(janela.width + (largura - x) * escala),
                           height: Math.round(janela.height + (altura - y) * escala) };
            await this.sessao.manage().window().setRect(rect);
            // The page learns its new size a moment after the window has it.
            for (const limite = Date.now() + 1000; await medir() === dentro && Date.now() < limite;) {
                await dormir(20);
            }
        }
        throw new Error(`MiniBrowser's page would not be ${largura}x${altura}: it is ${await medir()}`);
    }
    avaliar(funcao, argumento) { return this.sessao.executeScript(chamada(funcao), argumento); }
    executar(codigo) { return this.sessao.executeScript(codigo); }
    async esperar(funcao, argumento, ms = ESPERA) {
        const limite = Date.now() + ms;
        while (!await this.avaliar(funcao, argumento)) {
            if (Date.now() > limite) {
                throw new Error(`timed out waiting for ${funcao}`);
            }
            await dormir(20);
        }
    }
    async focar(seletor) {
        await this.avaliar((s) => document.querySelector(s).focus(), seletor);
    }
    // The Actions API, not Element Send Keys, which drops what lies beyond the BMP ("a🙂b" types
    // "ab").
    async digitar(seletor, texto) {
        await this.focar(seletor);
        await this.sessao.actions().sendKeys(texto).perform();
    }
    async tecla(seletor, tecla) {
        const { Key } = this.selenium;
        await this.focar(seletor);
        const acoes = this.sessao.actions();
        if (!tecla.includes("+")) {
            await this.teclar(tecla);
        } else {
            const [, letra] = tecla.split("+");
            await acoes.keyDown(Key.CONTROL).sendKeys(letra.toLowerCase()).keyUp(Key.CONTROL).perform();
        }
    }
    async clicar(seletor) {
        await this.sessao.findElement(this.selenium.By.css(seletor)).click();
    }
    // A key, by its name in playwright's words, pressed wherever the focus is.
    teclar(tecla) {
        const { Key } = this.selenium;
        const nomes = { Enter: Key.ENTER, Escape: Key.ESCAPE, Tab: Key.TAB, Home: Key.HOME, End: Key.END,
                        Shift: Key.SHIFT, ArrowLeft: Key.ARROW_LEFT, ArrowRight: Key.ARROW_RIGHT,
                        ArrowUp: Key.ARROW_UP, ArrowDown: Key.ARROW_DOWN };
        return this.sessao.actions().sendKeys(nomes[tecla] ?? tecla).perform();
    }
    async clicarDuasVezes(seletor, pausa) {
        const [x, y] = (await centro(this, seletor)).map(Math.round);
        const { Origin } = this.selenium;
        await this.sessao.actions().move({ x, y, origin: Origin.VIEWPORT }).click().pause(pausa).click().perform();
    }
    tocar(seletor) { return this.clicar(seletor); }
    colar(seletor, texto) { return colarSintetico(this, seletor, texto); }
    // WebDriver finds no element by its accessible name: a button with that text is found, and its
    // name as WebKit's accessibility tree computes it must be that text.
    async apertar(nome, { duas = false } = {}) {
        const candidatos = await this.sessao.findElements(this.selenium.By.xpath(
            `//button[normalize-space(text()[1])=${JSON.stringify(nome)}]`));
        for (const botao of candidatos) {
            if (await botao.isDisplayed() && await botao.getAccessibleName() === nome) {
                await (duas ? this.sessao.actions().doubleClick(botao).perform() : botao.click());
                return;
            }
        }
        throw new Error(`no button named ${nome} on the page`);
    }
    // WebKitWebDriver's pictures of an element come out blank, and its window's may show a frame
    // before the last: once the page has painted twice, the window's picture, cut to the element.
    async pixels(seletor) {
        const caixa = await this.avaliar((s) => new Promise((pronto) => requestAnimationFrame(() =>
            requestAnimationFrame(() => {
                const { left, top, width, height } = document.querySelector(s).getBoundingClientRect();
                pronto([left, top, width, height].map((n) => Math.round(n * devicePixelRatio)));
            }))), seletor);
        return lerPng(Buffer.from(await this.sessao.takeScreenshot(), "base64"), caixa);
    }
    async retrato(seletor) { return Buffer.concat((await this.pixels(seletor)).linhas).toString("base64"); }
    // The next case's page starts with nothing of this one's: its tab is this one's window.
    async fechar() {
        await this.sessao.executeScript("try { sessionStorage.clear(); } catch {}");
        await this.sessao.get("about:blank");
    }
    // One window is all there is: it leaves the page, then comes back to it.
    async outraVisita(endereco) {
        await this.sessao.get("about:blank");
        await this.ir(endereco);
        return this;
    }
}

// MiniBrowser's window is never narrower than this, in px.
const MINIBROWSER_MINIMO = 447;

// A free port on 127.0.0.1, for a server we start ourselves.
export async function portaLivre() {
    const servidor = createServer();
    await new Promise((resolver) => servidor.listen(0, "127.0.0.1", resolver));
    const { port } = servidor.address();
    await new Promise((resolver) => servidor.close(resolver));
    return port;
}

// An Xvfb of our own; it names its display on the descriptor given by -displayfd.
export async function iniciarXvfb() {
    const xvfb = spawn(process.env.XVFB ?? "Xvfb", ["-displayfd", "3", "-screen", "0", "2600x1600x24", "-nolisten", "tcp"],
        { stdio: ["ignore", "ignore", "inherit", "pipe"] });
    const tela = await new Promise((resolver, rejeitar) => {
        let lido = "";
        xvfb.stdio[3].on("data", (parte) => {
            lido += parte;
            if (lido.includes("\n")) {
                resolver(`:${lido.trim()}`);
            }
        });
        xvfb.on("exit", (codigo) => rejeitar(new Error(`Xvfb ended with ${codigo}`)));
    });
    return { tela, parar: () => xvfb.kill() };
}

async function webkit() {
    const selenium = await requerer("selenium-webdriver");
    const xvfb = await iniciarXvfb();
    const porta = await portaLivre();
    const motorista = spawn(process.env.WEBKIT_WEBDRIVER ?? "WebKitWebDriver", [`--port=${porta}`],
        { stdio: ["ignore", "ignore", "inherit"], env: { ...process.env, DISPLAY: xvfb.tela } });
    const parar = () => {
        motorista.kill();
        xvfb.parar();
    };
    try {
        const endereco = `http://127.0.0.1:${porta}`;
        const limite = Date.now() + ESPERA;
        while (!await fetch(`${endereco}/status`).then((resposta) => resposta.ok, () => false)) {
            if (Date.now() > limite) {
                throw new Error("WebKitWebDriver did not start");
            }
            await dormir(50);
        }
        const sessao = await new selenium.Builder().usingServer(endereco).withCapabilities({
            browserName: "MiniBrowser",
            "webkitgtk:browserOptions": {
                binary: process.env.MINIBROWSER ?? "/usr/lib/x86_64-linux-gnu/webkit2gtk-4.1/MiniBrowser",
                args: ["--automation"],
            },
        }).build();
        await sessao.manage().setTimeouts({ script: ESPERA });
        await sessao.get("about:blank");
        const inicial = await sessao.executeScript("return [innerWidth, innerHeight]");
        return {
            nome: "webkit",
            // One session for every case: MiniBrowser takes a while to start. Each tab is the
            // session's window going to a new address.
            tela: xvfb.tela,
            passos: 0,
            // Zoomed, the page's size in CSS px is the one asked, at the nearest of MiniBrowser's steps.
            async novaAba({ telefone = false, escuro = false, calmo = false, antes = [], tamanho, zoom, letra } = {}) {
                const estreita = tamanho && tamanho[0] * (zoom ?? 1) < MINIBROWSER_MINIMO;
                if (telefone || escuro || calmo || letra || antes.length > 0 || estreita) {
                    throw new Error(escuro ? LIMITES.webkit.escuro : antes.length > 0 ? LIMITES.webkit.antesDaPagina
                        : letra ? LIMITES.webkit.letra : calmo ? LIMITES.webkit.calmo : LIMITES.webkit.telefone);
                }
                const aba = new AbaWebKit(selenium, sessao);
                aba.motor = this;
                aba.passos = zoom ? Math.round(Math.log(zoom) / Math.log(1.2)) : 0;
                aba.tamanho = tamanho ?? inicial;
                return aba;
            },
            async fechar() {
                try {
                    await sessao.quit();
                } finally {
                    parar();
                }
            },
        };
    } catch (erro) {
        parar();
        throw erro;
    }
}

// The pixels of an 8-bit, non-interlaced PNG, or of a box of it in its pixels: its rows, `canais`
// bytes a pixel.
function lerPng(png, caixa) {
    const largo = png.readUInt32BE(16);
    const [x, y, largura, altura] = caixa ?? [0, 0, largo, png.readUInt32BE(20)];
    const canais = { 0: 1, 2: 3, 4: 2, 6: 4 }[png[25]];
    const dados = [];
    for (let i = 8; i < png.length; i += 12 + png.readUInt32BE(i)) {
        if (png.toString("latin1", i + 4, i + 8) === "IDAT") {
            dados.push(png.subarray(i + 8, i + 8 + png.readUInt32BE(i)));
        }
    }
    const cru = inflateSync(Buffer.concat(dados));
    const passo = largo * canais;
    const linhas = [];
    let anterior = Buffer.alloc(passo);
    for (let linha = 0; linha < y + altura && linha * (passo + 1) < cru.length; linha += 1) {
        const filtro = cru[linha * (passo + 1)];
        const atual = Buffer.from(cru.subarray(linha * (passo + 1) + 1, (linha + 1) * (passo + 1)));
        for (let i = 0; i < passo; i += 1) {
            const a = i >= canais ? atual[i - canais] : 0;
            const b = anterior[i];
            const c = i >= canais ? anterior[i - canais] : 0;
            const p = a + b - c;
            const paeth = Math.abs(p - a) <= Math.abs(p - b) && Math.abs(p - a) <= Math.abs(p - c) ? a
                : Math.abs(p - b) <= Math.abs(p - c) ? b : c;
            atual[i] = (atual[i] + [0, a, b, (a + b) >> 1, paeth][filtro]) & 0xff;
        }
        if (linha >= y) {
            linhas.push(atual.subarray(x * canais, (x + largura) * canais));
        }
        anterior = atual;
    }
    return { largura, altura: linhas.length, canais, linhas };
}

// The middle of what `seletor` is now, in the page's coordinates.
function centro(aba, seletor) {
    return aba.avaliar((s) => {
        const { left, top, width, height } = document.querySelector(s).getBoundingClientRect();
        return [left + width / 2, top + height / 2];
    }, seletor);
}

// A paste as the browser fires it, with its text in clipboardData: what Chromium and WebKit take.
// The text is a string, or { repetir, vezes }, a string repeated, made in the page: megabytes
// need not cross the driver.
function colarSintetico(aba, seletor, texto) {
    return aba.avaliar(([s, colado]) => {
        const dados = new DataTransfer();
        dados.setData("text/plain", typeof colado === "string" ? colado : colado.repetir.repeat(colado.vezes));
        document.querySelector(s).dispatchEvent(new ClipboardEvent("paste", { clipboardData: dados, bubbles: true, cancelable: true }));
    }, [seletor, texto]);
}

export const MOTORES = { chromium, firefox, webkit };

export function abrirMotor(nome, opcoes) {
    if (!MOTORES[nome]) {
        throw new Error(`no engine ${nome}: one of ${Object.keys(MOTORES).join(", ")}`);
    }
    return MOTORES[nome](opcoes);
}
