// What a blind player hears: forca.html played in one browser engine by the keyboard alone, as a
// person would play it, with Orca, GNOME's screen reader, reading it. Orca runs in an X server of
// the test's own and in the D-Bus session that the test is run in, speaks Portuguese through
// speech-dispatcher and espeak-ng to a silent sound card, and writes down all that it says (a
// customization of its own, orca.py here). After each step the test waits until Orca has said the
// game's answer, has the focus where the page has it, and has been quiet for a moment, and judges
// what it said in that step: which things, not in what order they came, since that varies from
// run to run.
//
//   dbus-run-session -- env FORCA_MOTOR=firefox FORCA_HTML=build/web/forca.html \
//       node --test orca.test.mjs
//
// FORCA_MOTOR is firefox or chromium. Only one Orca can run for a user, so the engines take turns.

import assert from "node:assert/strict";
import { spawn, spawnSync } from "node:child_process";
import { copyFileSync, mkdirSync, mkdtempSync, readdirSync, readFileSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, afterEach, before, test } from "node:test";
import { setTimeout as dormir } from "node:timers/promises";
import { fileURLToPath, pathToFileURL } from "node:url";

import { falado } from "../../web/fala.mjs";
import { LETRAS } from "../../web/vistaDoQuadro.mjs";
import { abrirMotor, iniciarXvfb } from "./motores.mjs";
import { CONTINUAR, ESPERA, MENU, NENHUMA, proximaLetra, rodadaDeduzida } from "./nativo.mjs";

const MOTOR = process.env.FORCA_MOTOR ?? "firefox";
const PAGINA = pathToFileURL(process.env.FORCA_HTML).href;
const QUIETO = 1500;  // ms of silence that end what Orca says of a step
const LONGO = 650;    // characters, about the most one announcement may hold
const XDOTOOL = process.env.XDOTOOL ?? "xdotool";

const casa = mkdtempSync(join(tmpdir(), "forca-orca-"));
const falas = join(casa, "falas.jsonl");
const processos = [];
let xvfb;
let motor;
let aba;

// Every process of an Orca run carries its own FORCA_FALAS in its environment, Orca's own
// speech-dispatcher too, which leaves its parent: this run's are ended, and no other's, so that two
// checkouts can test side by side. A run ended by a signal cannot end them itself: a reaper of its
// own, outside its process group, waits for the end of its standard input, which only this
// process holds open, then ends what carries the mark and removes the run's home.
const MARCA = `FORCA_FALAS=${falas}`;
const CEIFAR = `
import os, shutil, signal, sys
sys.stdin.buffer.read()
marca = sys.argv[1].encode() + b"\\0"
for pid in filter(str.isdigit, os.listdir("/proc")):
    try:
        with open(f"/proc/{pid}/environ", "rb") as ambiente:
            if int(pid) != os.getpid() and marca in ambiente.read() + b"\\0":
                os.kill(int(pid), signal.SIGKILL)
    except OSError:
        pass  # gone already, or not ours to read
shutil.rmtree(sys.argv[2], ignore_errors=True)
`;
const ceifador = spawn("python3", ["-c", CEIFAR, MARCA, casa], { detached: true, stdio: ["pipe", "ignore", "inherit"] });
ceifador.unref();

function encerrarProcessos() {
    for (const pid of readdirSync("/proc").filter((nome) => /^\d+$/.test(nome) && Number(nome) !== process.pid)) {
        try {
            if (`${readFileSync(`/proc/${pid}/environ`, "latin1")}\0`.includes(`${MARCA}\0`)) {
                process.kill(Number(pid), "SIGKILL");
            }
        } catch {
            // gone already, or not ours to read
        }
    }
}

// Orca's world: a home of its own, Portuguese (a locale made here, so that none need be installed),
// an X display, the accessibility bus switched on, speech-dispatcher with no sound server, and
// Orca itself with the customization that writes down what it says.
before(async () => {
    assert.ok(process.env.DBUS_SESSION_BUS_ADDRESS, "run this test under dbus-run-session");
    process.env.FORCA_FALAS = falas;  // before any process of the run starts, Xvfb's too
    const local = join(casa, "locale");
    mkdirSync(local);
    const feito = spawnSync("localedef", ["-i", "pt_BR", "-f", "UTF-8", join(local, "pt_BR.UTF-8")], { stdio: "inherit" });
    assert.equal(feito.status, 0, "localedef could not make pt_BR.UTF-8");
    xvfb = await iniciarXvfb();
    Object.assign(process.env, {
        HOME: casa, XDG_CONFIG_HOME: join(casa, "config"), XDG_DATA_HOME: join(casa, "dados"), XDG_RUNTIME_DIR: join(casa, "run"),
        XDG_CACHE_HOME: join(casa, "cache"), DISPLAY: xvfb.tela, LOCPATH: local, LANG: "pt_BR.UTF-8", LC_ALL: "pt_BR.UTF-8",
        LANGUAGE: "pt_BR", FORCA_FALAS: falas,
    });
    mkdirSync(process.env.XDG_RUNTIME_DIR, { mode: 0o700 });
    const fala = join(process.env.XDG_CONFIG_HOME, "speech-dispatcher");
    mkdirSync(fala, { recursive: true });
    // With no sound server, speech-dispatcher waits for ever on its default output.
    const configuracao = readFileSync("/etc/speech-dispatcher/speechd.conf", "utf8").split("\n")
        .filter((linha) => !/^\s*(AudioOutputMethod|AudioALSADevice|DefaultModule|DefaultLanguage)\b/.test(linha));
    writeFileSync(join(fala, "speechd.conf"), [...configuracao,
        'AudioOutputMethod "alsa"', 'AudioALSADevice "null"', "DefaultModule espeak-ng", 'DefaultLanguage "pt"', ""].join("\n"));
    processos.push(spawn("/usr/libexec/at-spi-bus-launcher", ["--launch-immediately"], { stdio: "ignore" }));
    await ate(() => spawnSync("dbus-send", ["--session", "--print-reply", "--dest=org.a11y.Bus", "/org/a11y/bus",
        "org.freedesktop.DBus.Properties.Set", "string:org.a11y.Status", "string:IsEnabled", "variant:boolean:true"]).status === 0,
        "the accessibility bus never answered");
    const preferencias = join(casa, "orca");
    mkdirSync(preferencias);
    copyFileSync(fileURLToPath(new URL("orca.py", import.meta.url)), join(preferencias, "orca-customizations.py"));
    writeFileSync(falas, "");
    processos.push(spawn(process.env.ORCA ?? "orca", ["-u", preferencias], { stdio: ["ignore", "ignore", "inherit"] }));
    await ate(() => ditas().length > 0, "Orca said nothing on starting", 60_000);
    motor = await abrirMotor(MOTOR, { leitor: true });
});

after(async () => {
    await motor?.fechar();
    for (const processo of processos.reverse()) {
        processo.kill();
    }
    xvfb?.parar();
    encerrarProcessos();
    ceifador.stdin.end();
    rmSync(casa, { recursive: true, force: true });
});

// Every case plays in one tab, the window Orca first saw: in Chromium it says nothing of a page's
// status in a window opened after another. Each leaves it with nothing of its round.
afterEach(async () => {
    await aba?.avaliar(() => sessionStorage.clear()).catch(() => {});
    await aba?.ir("about:blank");
});

// The page opened in that tab, once it waits.
async function abrirPagina() {
    aba ??= await motor.novaAba();
    if (MOTOR === "firefox") {
        // Firefox opens with the focus in its address bar; a click puts it in the page, before
        // the page is there, since moving the focus after it would take Orca out of focus mode.
        // The click is waited for as it arrives in the page, the focus with it.
        await aba.avaliar(() => {
            window.clicada = false;
            addEventListener("mousedown", () => { window.clicada = true; }, { once: true, capture: true });
        });
        spawnSync(XDOTOOL, ["mousemove", "600", "400", "click", "1"]);
        await aba.esperar(() => window.clicada && document.hasFocus());
    }
    const inicio = ditas().length;
    const carga = Date.now();
    await aba.ir(PAGINA);
    await aba.esperar(() => window.forca?.esperando);
    // Orca may read a page well after it has loaded, and it is in its browse mode until then, where
    // what is typed moves through the page instead of reaching the field: until it has said the
    // menu's question, then until it has been quiet since.
    await ate(() => ditas().slice(inicio).some(({ tipo, texto }) => tipo === "fala" && texto.includes("Escolha uma opção")),
              "", 30_000).catch(() => {});  // the caller's assertion says what was heard instead
    await quieto(carga);
    // Orca must have the field, in its focus mode. On a loaded machine it may take in the page
    // only once the page has put the focus in the field, and stay in its browse mode: a player
    // would go to the field again, as the test then does, with Tab and Shift+Tab.
    const ultimo = (tipo) => ditas().slice(inicio).filter((dita) => dita.tipo === tipo).at(-1)?.texto;
    const noCampo = () => ultimo("modo") === "foco" && ultimo("foco")?.startsWith("Sua resposta");
    // Orca keeps to its browse mode while it reads the page through, which a key stops: the
    // player may need to go twice.
    for (let vez = 1; !noCampo(); vez += 1) {
        assert.ok(vez <= 3, `Orca never took the field in its focus mode: it had ${ultimo("foco")} in its ${ultimo("modo")} mode`);
        process.stderr.write(`# after the load Orca had ${ultimo("foco")} in its ${ultimo("modo")} mode: Tab and Shift+Tab\n`);
        for (const nome of ["Tab", "shift+Tab"]) {
            spawnSync(XDOTOOL, ["key", nome]);
        }
        await ate(noCampo, "", 10_000).catch(() => {});
        await quieto();
    }
    return ditas().slice(inicio).filter(({ tipo }) => tipo === "fala").map(({ texto }) => texto);
}

// Until `condicao` holds, looked at every SONDAGEM ms, or fails with `porque`.
const SONDAGEM = 100;
async function ate(condicao, porque, ms = ESPERA) {
    for (const limite = Date.now() + ms; !await condicao();) {
        assert.ok(Date.now() < limite, porque);
        await dormir(SONDAGEM);
    }
}

// Until Orca has been quiet for QUIETO ms, and since `desde`, a time in ms.
const quieto = (desde = 0) => ate(() => Date.now() - Math.max(ditas().at(-1).t * 1000, desde) > QUIETO, "Orca never fell quiet", 30_000);

// All that Orca has said so far: { t, tipo, texto }, tipo "fala" for speech, "tecla" and "letra"
// for the echo of keys and characters, "foco" for the name of what it takes the focus to be,
// "modo" for its browse ("navegacao") or focus ("foco") mode.
function ditas() {
    return readFileSync(falas, "utf8").split("\n").filter(Boolean).map((linha) => JSON.parse(linha));
}

// The name of the element that has the focus, as the page gives it; none for the page itself.
const nomeEmFoco = () => aba.avaliar(() => {
    const elemento = document.activeElement;
    return elemento === document.body ? ""
        : (elemento.getAttribute("aria-label") || elemento.labels?.[0]?.textContent || elemento.textContent).trim();
});

// Takes a step by the keyboard, as xdotool types into the window, and returns what Orca said of it,
// once the game has answered (unless `resposta` is false), Orca has said what `ouvir` looks for
// (by default the game's new prompt), Orca has taken in the focus where the page has it, and it
// has been quiet for a moment. Orca is slow on a loaded machine: it may begin after a silence
// longer than QUIETO, and a key sent before it has taken in the focus is handled as if the focus
// had not moved (in its browse mode, where the arrows and letters move through the page).
async function passo(fazer, { resposta = true, ouvir } = {}) {
    const antes = ditas().length;
    const esperas = await aba.avaliar(() => window.forca.esperas);
    const inicio = Date.now();
    for (const [comando, ...argumentos] of fazer) {
        assert.equal(spawnSync(XDOTOOL, [comando, ...(comando === "type" ? ["--delay", "60"] : []), ...argumentos]).status, 0);
    }
    if (resposta) {
        await aba.esperar((n) => window.forca.esperas > n || !document.getElementById("novamente").hidden, esperas);
        if (!ouvir) {
            const prompt = falado((await aba.avaliar(() => window.forca.saida)).trimEnd().split("\n").at(-1));
            ouvir = (texto) => texto.includes(prompt);
        }
    }
    if (ouvir) {
        await ate(() => ditas().slice(antes).some(({ tipo, texto }) => tipo === "fala" && ouvir(texto)), "", 30_000)
            .catch(() => {});  // the caller's assertion says what was heard instead
    }
    // (A key's name may grow once it is pressed, where Orca's focus stays.)
    await ate(async () => {
        const nome = await nomeEmFoco();
        const orca = ditas().filter(({ tipo }) => tipo === "foco").at(-1)?.texto.trim();
        return !nome || (orca && (orca.startsWith(nome) || nome.startsWith(orca)));
    }, "", 30_000).catch(() => {});  // the caller's assertion finds where the focus is instead
    // Quiet since the step, too: Orca may not have begun to speak of it yet.
    await quieto(inicio);
    const falas = ditas().slice(antes).filter(({ tipo }) => tipo === "fala");
    // What was heard, for the log: how long after the step Orca began, and what it said.
    const demora = falas.length > 0 ? `${Math.round(falas[0].t * 1000 - inicio)} ms` : "nothing";
    const passos = fazer.map(([, ...argumentos]) => argumentos.filter((a, i) => a !== "--delay" && argumentos[i - 1] !== "--delay").join(" "))
        .join(" ");
    process.stderr.write(`# ${JSON.stringify(passos)} → ${demora}: ${JSON.stringify(falas.map(({ texto }) => texto))}\n`);
    return falas.map(({ texto }) => texto);
}

const linha = (texto) => [["type", texto], ["key", "Return"]];
const tecla = (...nomes) => nomes.map((nome) => ["key", nome]);

// What a listener hears of a text: punctuation and "_" are silent.
const audivel = (texto) => texto.replace(/[_=.,:;!?'"()-]+/g, " ").replace(/\s+/g, " ").trim();

// The word as the game last showed it, each letter as it must be heard, hidden ones as "vazio".
function soletrada(saida) {
    const mascara = [...saida.matchAll(/\nPalavra: ((?:. )*)\n/g)].at(-1)[1].replaceAll(" ", "");
    return `Palavra de ${mascara.length} letras ${[...mascara].map((c) => (c === "_" ? "vazio" : c)).join(" ")}`;
}

// What was said of a guess, short: its result with its letter, where a hit landed, how many
// letters are left and the errors, never the word spelled, then the prompt once and last; nothing
// of an earlier step again, and nothing too long.
function conferirPalpite(ouvido, saida, anteriores, onde) {
    const letra = [...saida.matchAll(/A letra '(.)' (existe|nao esta)/g)].at(-1);
    const tudo = audivel(ouvido.join(" "));
    assert.ok(tudo.includes(falado(`A letra ${letra[1]} ${letra[2]}`)), `${onde}: no result of ${letra[1]} in ${JSON.stringify(ouvido)}`);
    const mascara = [...saida.matchAll(/\nPalavra: ((?:. )*)\n/g)].at(-1)[1].replaceAll(" ", "");
    const faltam = mascara.split("_").length - 1;
    const curta = [faltam === 1 ? "Falta 1 letra" : `Faltam ${faltam} letras`,
                   ...(letra[2] === "existe" ? [`existe a ${mascara.indexOf(letra[1]) + 1}ª`] : [])];
    for (const dito of curta) {
        assert.ok(tudo.includes(dito), `${onde}: no "${dito}" in ${JSON.stringify(ouvido)}`);
    }
    assert.ok(!tudo.includes("vazio"), `${onde}: the word spelled: ${JSON.stringify(ouvido)}`);
    const erros = [...saida.matchAll(/\nErros: (\d) de 6\n/g)].at(-1)[1];
    assert.ok(tudo.includes(`Erros ${erros} de 6`), `${onde}: no "Erros: ${erros} de 6" in ${JSON.stringify(ouvido)}`);
    conferirPrompt(ouvido, "Digite uma letra", `A letra ${letra[1]}`, onde);
    conferirNovo(ouvido, anteriores, onde);
}

// The prompt at most once in a step, and after the feedback that it follows.
function conferirPrompt(ouvido, prompt, antes, onde) {
    const vezes = ouvido.reduce((n, texto) => n + texto.split(prompt).length - 1, 0);
    assert.ok(vezes <= 1, `${onde}: "${prompt}" said ${vezes} times: ${JSON.stringify(ouvido)}`);
    const com = ouvido.find((texto) => texto.includes(prompt));
    if (com && antes) {
        assert.ok(com.includes(antes) && com.indexOf(antes) < com.indexOf(prompt), `${onde}: "${prompt}" before "${antes}": ${JSON.stringify(com)}`);
    }
}

function conferirNovo(ouvido, anteriores, onde) {
    for (const texto of ouvido) {
        assert.ok(texto.length <= LONGO, `${onde}: ${texto.length} characters at once: ${texto}`);
        assert.ok(!anteriores.has(texto) || !/[a-z]{3}/.test(texto), `${onde}: said again: ${texto}`);
        anteriores.add(texto);
    }
}

// The menu, a round by the field and the keys, hanged, and the farewell, each answer heard once.
test(`in ${MOTOR} with Orca: a whole session heard`, async () => {
    const menu = await abrirPagina();
    const saida = () => aba.avaliar(() => window.forca.saida);
    const anteriores = new Set();

    // At load, the menu's options and its question.
    for (const item of ["1 - Regras do jogo", "2 - Start", "3 - Sair do jogo", "Escolha uma opção"]) {
        assert.ok(menu.some((texto) => texto.includes(item)), `at load, no "${item}" in ${JSON.stringify(menu)}`);
    }
    conferirPrompt(menu, "Escolha uma opção", "3 - Sair do jogo", "at load");
    conferirNovo(menu, anteriores, "at load");

    // A round: the word spelled, every letter of it heard.
    let ouvido = await passo(linha("2"));
    assert.ok(audivel(ouvido.join(" ")).includes(`${soletrada(await saida())} Erros 0 de 6`), JSON.stringify(ouvido));
    conferirPrompt(ouvido, "Digite uma letra", "Erros: 0 de 6", "after 2");
    conferirNovo(ouvido, anteriores, "after 2");

    // Guesses typed in the field: a letter of the word, then one of none.
    for (const letra of [proximaLetra(await saida()), NENHUMA[0]]) {
        ouvido = await passo(linha(letra.toLowerCase()));
        conferirPalpite(ouvido, await saida(), anteriores, `after ${letra}`);
        assert.ok(!ouvido.some((texto) => texto.includes(`Digite uma letra: ${letra.toLowerCase()}`)), "the guess echoed once more");
    }

    // The keys, in Orca's focus mode: Tab to them, and Right twice moves the focus two keys on,
    // since the page's own arrows ran; then on to a letter not yet tried, and Enter presses it.
    await passo(tecla("Tab"), { resposta: false });
    const focada = () => aba.avaliar(() => [document.activeElement.dataset.linha, document.activeElement.getAttribute("aria-disabled") === "true"]);
    const [primeira] = await focada();
    assert.ok(primeira, "Tab from the field did not reach the letter keys");
    const setas = [...await passo(tecla("Right"), { resposta: false }), ...await passo(tecla("Right"), { resposta: false })];
    let [alvo, tentada] = await focada();
    assert.equal(alvo, LETRAS[(LETRAS.indexOf(primeira) + 2) % LETRAS.length],
                 `Right twice did not move the focus two keys on from ${primeira}: Orca took the arrows, and said ${JSON.stringify(setas)}`);
    while (tentada) {
        await passo(tecla("Right"), { resposta: false });
        [alvo, tentada] = await focada();
    }
    ouvido = await passo(tecla("Return"));
    assert.match(await saida(), new RegExp(`A letra '${alvo}' [^\\n]*\\n[^']*$`));
    conferirPalpite(ouvido, await saida(), anteriores, `after the key ${alvo}`);

    // Back to the field, and letters of no word until the player is hanged.
    await passo(tecla("shift+Tab"), { resposta: false });
    assert.equal(await aba.avaliar(() => document.activeElement.id), "linha");
    for (const letra of NENHUMA.slice(1)) {
        ouvido = await passo(linha(letra.toLowerCase()));
        if ((await saida()).includes("Fim de jogo!")) {
            break;
        }
        conferirPalpite(ouvido, await saida(), anteriores, `after ${letra}`);
    }
    const palavra = (await saida()).match(/A palavra era: ([A-Z]+)/)[1];
    const tudo = audivel(ouvido.join(" "));
    for (const dito of ["enforcado", `A palavra era ${palavra} ${[...palavra].join(" ")} Faltaram`, "Total de palavras acertadas 0"]) {
        assert.ok(tudo.includes(dito), `after the loss, no "${dito}" in ${JSON.stringify(ouvido)}`);
    }
    assert.equal(tudo.split("palavras acertadas").length, 2, `after the loss, the score said more than once: ${JSON.stringify(ouvido)}`);
    conferirPrompt(ouvido, "Escolha uma opção", "Total de palavras acertadas", "after the loss");
    conferirNovo(ouvido, anteriores, "after the loss");

    // Sair: the farewell, once, then the key that plays again.
    ouvido = await passo(linha("3"));
    assert.ok(ouvido.some((texto) => texto.includes("Saindo do jogo... Obrigado por jogar!")), JSON.stringify(ouvido));
    const adeus = audivel(ouvido.join(" "));
    assert.ok(adeus.split("Obrigado por jogar").length === 2 && adeus.indexOf("Obrigado por jogar") < adeus.indexOf("Jogar de novo"),
              `the farewell, once and before the key: ${JSON.stringify(ouvido)}`);
    assert.equal(await aba.avaliar(() => window.forca.fim), 0);
});

// A tried key found by the arrows, Enter three times one guess, and a reload said as resumed.
test(`in ${MOTOR} with Orca: tried keys, Enter thrice, a reload`, async () => {
    await abrirPagina();
    const saida = () => aba.avaliar(() => window.forca.saida);
    const anteriores = new Set();
    await passo(linha("2"));
    const errada = NENHUMA[0];
    await passo(linha(errada.toLowerCase()));

    // F2 says the board: the word spelled, the letters missed and the errors.
    let ouvido = await passo(tecla("F2"), { resposta: false, ouvir: (texto) => texto.includes("Erradas") });
    assert.ok(audivel(ouvido.join(" ")).includes(`${soletrada(await saida())} Erradas ${errada} Erros 1 de 6`),
              `F2: ${JSON.stringify(ouvido)}`);

    // The keys from the field: Home is A; the arrows stop on the tried key, which says what it is.
    await passo(tecla("Tab"), { resposta: false });
    await passo(tecla("Home"), { resposta: false });
    ouvido = [];
    for (let i = 0; i < LETRAS.indexOf(errada); i += 1) {
        ouvido.push(...await passo(tecla("Right"), { resposta: false }));
    }
    assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), errada,
                 `the arrows from A did not reach ${errada}: Orca took them, and said ${JSON.stringify(ouvido)}`);
    assert.ok(audivel(ouvido.join(" ")).includes(`${errada} não está na palavra`), `the tried key ${errada}: ${JSON.stringify(ouvido)}`);

    // Enter three times within 200 ms on the next key: one guess, and it is said.
    await passo(tecla("Right"), { resposta: false });
    const alvo = await aba.avaliar(() => document.activeElement.dataset.linha);
    const palpites = (texto) => texto.match(/A letra '/g)?.length ?? 0;
    const antes = palpites(await saida());
    ouvido = await passo([["key", "--delay", "60", "Return", "Return", "Return"]]);
    assert.equal(palpites(await saida()) - antes, 1, "three quick presses were more than one guess");
    conferirPalpite(ouvido, await saida(), anteriores, `after three presses on ${alvo}`);
    assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), alvo, "the focus left the key pressed");

    // A letter typed on the keys is guessed, and heard.
    const digitada = NENHUMA[1];
    ouvido = await passo(tecla(digitada.toLowerCase()));
    assert.match(await saida(), new RegExp(`A letra '${digitada}' [^\\n]*\\n[^']*$`), `${digitada} typed on the keys`);
    conferirPalpite(ouvido, await saida(), anteriores, `after ${digitada} typed on the keys`);

    // A letter typed again in the field: the game counts it, and the page says it was tried.
    await passo(tecla("shift+Tab"), { resposta: false });
    ouvido = await passo(linha(errada.toLowerCase()));
    assert.ok(audivel(ouvido.join(" ")).includes(`${errada} já foi tentada Ops A letra ${errada} não está`), JSON.stringify(ouvido));

    // Two lines typed at once, a hit and a miss: both answers said, in order, the newest state last.
    const [certa, nenhuma] = [proximaLetra(await saida()), NENHUMA[2]];
    ouvido = await passo([...linha(certa.toLowerCase()), ...linha(nenhuma.toLowerCase())],
                         { ouvir: (texto) => texto.includes(`A letra ${nenhuma}`) });
    await aba.esperar(() => window.forca.esperando);
    const erros = [...(await saida()).matchAll(/\nErros: (\d) de 6\n/g)].at(-1)[1];
    const tudo = audivel(ouvido.join(" "));
    assert.ok(tudo.indexOf(`A letra ${certa} existe`) >= 0 && tudo.indexOf(`A letra ${certa}`) < tudo.indexOf(`A letra ${nenhuma}`) &&
              tudo.endsWith(`Erros ${erros} de 6 Digite uma letra`), `two lines at once: ${JSON.stringify(ouvido)}`);

    // A reload mid-round: that the round was resumed, and where it stands, briefly.
    const inicio = ditas().length;
    const recarga = Date.now();
    await aba.recarregar();
    await aba.esperar(() => window.forca?.esperando);
    await ate(() => ditas().slice(inicio).some(({ tipo, texto }) => tipo === "fala" && texto.includes("Jogo retomado")),
              "", 30_000).catch(() => {});
    await quieto(recarga);
    ouvido = ditas().slice(inicio).filter(({ tipo }) => tipo === "fala").map(({ texto }) => texto);
    const retomada = ouvido.find((texto) => texto.includes("Jogo retomado"));
    assert.ok(retomada, `after the reload, no "Jogo retomado" in ${JSON.stringify(ouvido)}`);
    assert.ok(retomada.length < 300, `${retomada.length} characters: ${retomada}`);
    assert.ok(audivel(retomada).includes(soletrada(await saida())), `the word not spelled: ${retomada}`);
});

// Encerrar's question, Escape back to it, its outcome, then Jogar de novo and the game hears what
// is typed.
test(`in ${MOTOR} with Orca: Encerrar's dialog and Jogar de novo`, async () => {
    await abrirPagina();
    const saida = () => aba.avaliar(() => window.forca.saida);
    const focada = () => aba.avaliar(() => document.activeElement.id || document.activeElement.dataset.linha);
    await passo(linha("2"));

    // Estatísticas, past the letters' toolbar: its dialog is named and says its figures, and
    // Escape brings the focus back to the button, and nothing of the game is said again.
    await passo(tecla("Tab", "Tab"), { resposta: false });
    assert.equal(await focada(), "estatisticas");
    let ouvido = await passo(tecla("Return"), { resposta: false, ouvir: (texto) => texto.includes("Sessões") });
    let tudo = audivel(ouvido.join(" "));
    for (const dito of [/Estatísticas/, /Sessões \d+/, /Palavras acertadas \d+ de \d+/, /Sequência atual \d+/, /Fechar/]) {
        assert.match(tudo, dito, `the statistics: no ${dito} in ${JSON.stringify(ouvido)}`);
    }
    assert.equal(await focada(), "fechar");
    ouvido = await passo(tecla("Escape"), { resposta: false });
    assert.equal(await focada(), "estatisticas");
    assert.ok(ouvido.some((texto) => texto.startsWith("Estatísticas")) && !ouvido.some((texto) => /Digite uma letra|Escolha uma opção/.test(texto)),
              `after Escape, Estatísticas unnamed, or the answers again: ${JSON.stringify(ouvido)}`);
    assert.ok(!ouvido.some((texto) => texto.includes("deixando o formulário")), `after Escape, the form left: ${JSON.stringify(ouvido)}`);
    await passo(tecla("shift+Tab", "shift+Tab"), { resposta: false });
    assert.equal(await focada(), "linha");

    // From the field to Encerrar: the letters' toolbar, Estatísticas, Histórico, then the button.
    // The dialog says its question.
    await passo(tecla("Tab", "Tab", "Tab", "Tab"), { resposta: false });
    assert.equal(await focada(), "encerrar");
    ouvido = await passo(tecla("Return"), { resposta: false, ouvir: (texto) => texto.includes("se perde") });
    assert.ok(audivel(ouvido.join(" ")).includes("Encerrar o jogo A rodada em curso se perde"), `the dialog: ${JSON.stringify(ouvido)}`);

    // Escape goes back to Encerrar, and names it, and nothing of the game again.
    ouvido = await passo(tecla("Escape"), { resposta: false, ouvir: (texto) => texto.startsWith("Encerrar") });
    assert.equal(await focada(), "encerrar");
    assert.ok(ouvido.some((texto) => texto.startsWith("Encerrar")), `after Escape: ${JSON.stringify(ouvido)}`);
    assert.ok(!ouvido.some((texto) => /Digite uma letra|deixando o formulário/.test(texto)),
              `after Escape, the last answer again, or the form left: ${JSON.stringify(ouvido)}`);

    // Encerrar confirmed: the outcome, then the key that plays again, in that order.
    await passo(tecla("Return"), { resposta: false });
    await passo(tecla("Tab"), { resposta: false });
    assert.equal(await focada(), "confirmar");
    ouvido = await passo(tecla("Return"), { ouvir: (texto) => texto.includes("Jogar de novo") });
    tudo = audivel(ouvido.join(" "));
    for (const dito of ["Jogo encerrado", "Obrigado por jogar", "Jogar de novo"]) {
        assert.ok(tudo.includes(dito), `after Encerrar, no "${dito}" in ${JSON.stringify(ouvido)}`);
    }
    assert.ok(tudo.indexOf("Obrigado por jogar") < tudo.indexOf("Jogar de novo"), `the key named before the outcome: ${JSON.stringify(ouvido)}`);
    assert.equal(tudo.split("Obrigado por jogar").length, 2, `the farewell said more than once: ${JSON.stringify(ouvido)}`);
    assert.equal(await focada(), "novamente");

    // Jogar de novo: a new run, whose menu is heard, and "2" typed reaches the game.
    const inicio = ditas().length;
    await passo(tecla("Return"), { resposta: false, ouvir: (texto) => texto.includes("Escolha uma opção") });
    await aba.esperar(() => window.forca.esperando && window.forca.saida.endsWith("Escolha uma opcao: "));
    assert.equal(await focada(), "linha");
    const novo = ditas().slice(inicio).filter(({ tipo }) => tipo === "fala").map(({ texto }) => texto);
    assert.ok(novo.some((texto) => texto.includes("Escolha uma opção")), `the new run's menu unheard: ${JSON.stringify(novo)}`);
    assert.ok(novo.some((texto) => texto.startsWith("Sua resposta")), `the field unnamed after Jogar de novo: ${JSON.stringify(novo)}`);
    ouvido = await passo(linha("2"));
    assert.match(await saida(), /RODADA ATUAL/, `"2" did not reach the game: Orca said ${JSON.stringify(ouvido)}`);

    // The new run's first round: its keys are entered at A.
    ouvido = await passo(tecla("Tab"), { resposta: false });
    assert.equal(await focada(), "A");
});

// Rounds ended on the keys by Enter three times at once: one guess, its answer said first, then
// the next question's group by its name, then its key, which the later presses never reach.
test(`in ${MOTOR} with Orca: rounds ended by Enter thrice on the keys`, async () => {
    await abrirPagina();
    const saida = () => aba.avaliar(() => window.forca.saida);
    await passo(linha("2"));
    await passo(tecla("Tab"), { resposta: false });

    // The focus put on a key, as the arrows would put it there, and Enter three times on it.
    async function enterTresVezes(letra) {
        await aba.avaliar((l) => document.querySelector(`#teclas-letra [data-linha="${l}"]`).focus(), letra);
        await passo([], { resposta: false });
        const palpites = (await saida()).split("A letra '").length;
        const ouvido = await passo([["key", "--delay", "60", "Return", "Return", "Return"]]);
        assert.equal((await saida()).split("A letra '").length, palpites + 1, `three presses on ${letra} were not one guess`);
        return ouvido;
    }
    // What was heard said in this order, each once, from `ouvido`.
    function emOrdem(ouvido, ditos, onde) {
        const tudo = audivel(ouvido.join(" "));
        const lugares = ditos.map((dito) => tudo.indexOf(dito));
        const emOrdem = lugares.every((lugar, i) => lugar >= 0 && (i === 0 || lugar > lugares[i - 1]));
        assert.ok(emOrdem && tudo.split(ditos[0]).length === 2,
                  `${onde}: not ${JSON.stringify(ditos)} once and in order: ${JSON.stringify(ouvido)}`);
    }

    // Won: every letter of the word typed on the keys, the last one pressed by Enter thrice.
    for (;;) {
        const { letra, faltam } = rodadaDeduzida(await saida());
        if (faltam === 1) {
            const ouvido = await enterTresVezes(letra);
            assert.ok((await saida()).endsWith(CONTINUAR), "Sim was pressed");
            emOrdem(ouvido, ["Parabéns", "Outra palavra Sim"], "after the win");
            assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), "S");
            break;
        }
        await passo(tecla(letra.toLowerCase()));
    }

    // S typed on Sim: the new round, said before the letters' group and their first key.
    let ouvido = await passo(tecla("s"));
    emOrdem(ouvido, ["RODADA ATUAL", "Digite uma letra Letras A"], "after S");
    assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), "A");

    // Lost: letters of no word typed on the keys, the last pressed by Enter thrice.
    for (const letra of NENHUMA.slice(0, -1)) {
        await passo(tecla(letra.toLowerCase()));
    }
    const regras = (await saida()).split("REGRAS DO JOGO").length;
    ouvido = await enterTresVezes(NENHUMA.at(-1));
    assert.ok((await saida()).endsWith(MENU) && (await saida()).split("REGRAS DO JOGO").length === regras, "a key of the menu was pressed");
    emOrdem(ouvido, ["Fim de jogo", `Menu ${await aba.avaliar(() => document.activeElement.textContent)}`], "after the loss");
});

// The transcript read back from the field with the arrows, in Orca's browse mode: one line each,
// from the one before the prompt's, as the game wrote them (Chromium may say the line below after
// it, where Orca takes the two to be one); then the page read through, its answers once.
test(`in ${MOTOR} with Orca: the transcript line by line, the page read through`, async () => {
    await abrirPagina();
    await passo(linha("2"));
    await passo(linha(NENHUMA[0].toLowerCase()));
    const linhas = (await aba.avaliar(() => window.forca.saida)).trimEnd().split("\n").slice(-4, -1).reverse();

    assert.ok((await passo(tecla("Insert+a"), { resposta: false })).includes("Modo de navegação"), "Orca+A: no browse mode");
    for (const esperada of linhas) {
        const ouvido = await passo(tecla("Up"), { resposta: false });
        const ditas = MOTOR === "firefox" ? ouvido : ouvido.slice(0, 1);
        assert.equal(ditas.join(" ").trim(), esperada.trim() || "em branco.", `Up: not the line ${JSON.stringify(esperada)}: ${JSON.stringify(ouvido)}`);
    }

    // Read through from there, once the answer is said: it is the transcript's alone, and the
    // status region has let it go.
    await aba.esperar(() => document.getElementById("anuncio").childElementCount === 0);
    const lido = await passo(tecla("KP_Add"), { resposta: false });
    assert.ok(lido.length > 0 && !lido.some((texto) => texto.includes("Faltam")), `read through: ${JSON.stringify(lido)}`);
});
