// In one browser engine: the page served over http: its worker, offline play, forged copies.

import assert from "node:assert/strict";
import { createHash } from "node:crypto";
import { readFileSync } from "node:fs";
import { afterEach, describe, test } from "node:test";

import { linha } from "../nativo.mjs";
import { servir } from "../servidor.mjs";
import {
    abrir,
    conferirNova,
    deVolta,
    fazerNaPagina,
    MOTOR,
    motor,
    NAO_PODE,
    ociosa,
    PASTA,
    reproduzir,
    semSorteio,
    usarMotor,
    vigiar,
    vistoNaPagina,
} from "./pagina.mjs";

usarMotor();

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
    // A new build on the host: the page with another title, and its worker, which holds the
    // page's hash. Then, until the kept copy has that title.
    const PAGINA_INTEIRA = readFileSync(`${PASTA}/forca.html`, "utf8");
    const resumo = (texto) => createHash("sha256").update(texto).digest("hex");
    // With `soTrabalhador`, the host is half deployed: the new worker is there, its page not yet.
    function novaVersao(titulo, { soTrabalhador = false } = {}) {
        const pagina = PAGINA_INTEIRA.replace("<title>Jogo da Forca</title>", `<title>${titulo}</title>`);
        if (!soTrabalhador) {
            servidor.trocar("forca.html", pagina);
        }
        servidor.trocar("forca-sw.js", readFileSync(`${PASTA}/forca-sw.js`, "utf8").replace(resumo(PAGINA_INTEIRA), resumo(pagina)));
    }
    // And until the new build's worker, which kept it, has taken over: a visit while the two
    // workers changed places waited on them in Chromium under load.
    const guardadaCom = (aba, titulo) => aba.esperar((t) => caches.match(location.href)
        .then((resposta) => resposta?.text()).then((texto) => texto?.includes(`<title>${t}</title>`))
        .then((kept) => kept && navigator.serviceWorker.getRegistration()).then((registro) => Boolean(registro) &&
            !registro.installing && !registro.waiting && registro.active?.state === "activated"), titulo);

    // The kept copy is the page as built, to the byte, and its worker active: the worker fills its
    // cache while it installs, and only once active does it answer a navigation. On a loaded
    // machine the gap between the two was long enough for a reload to reach the network.
    const intacta = (aba) => aba.esperar((inteira) => navigator.serviceWorker.ready
        .then(() => caches.match(location.href))
        .then((resposta) => resposta?.text()).then((texto) => texto === inteira), PAGINA_INTEIRA);

    test("the page asks for nothing but itself and its worker, and plays", async () => {
        servidor = await servir(PASTA);
        const esperado = await semSorteio(linha("1"), linha("3"));
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        // A browser asks for its icon late: idle before the game ends, since Chromium gives a page
        // whose transcript fills its column and does not overflow no idle time once the run is over.
        await ociosa(aba);
        await reproduzir(aba, esperado, [linha("1"), linha("3")]);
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
            await semRede(aba, t);
            await aba.recarregar();
            await deVolta(aba);
            await reproduzir(aba, esperado, [linha("1"), linha("3")]);
        });
    }

    // A new build on the host reaches the player at the next visit online, and then offline.
    test("a new build at the next visit, online and offline", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        novaVersao("Nova forca");
        // The old worker still serves the visit: it gives the page that the host's worker names.
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
        await guardadaCom(aba, "Nova forca");
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
        await servidor.fechar();
        await aba.recarregar();
        await aba.esperar(() => document.title === "Nova forca" && window.forca?.esperando);
    });

    // A host half deployed, its new worker before its page: the new worker cannot keep its page,
    // fails its install, and the one before goes on serving, offline too.
    test("a new worker before its page takes nothing over", async (t) => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        novaVersao("Nova forca", { soTrabalhador: true });
        const ativo = await aba.avaliar(async () => {
            const registro = await navigator.serviceWorker.ready;
            await registro.update().catch(() => {});
            while (registro.installing) {
                await new Promise((pronto) => registro.installing.addEventListener("statechange", pronto, { once: true }));
            }
            return [registro.active.scriptURL, registro.waiting];
        });
        assert.deepEqual(ativo, [(await aba.avaliar(() => navigator.serviceWorker.controller.scriptURL)), null]);
        await semRede(aba, t);
        await aba.recarregar();
        await aba.esperar(() => document.title === "Jogo da Forca" && window.forca?.esperando);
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
        await ociosa(aba);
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

    // Chromium's own check finds nothing against installing it as an app, whose id and scope are
    // the page.
    test("installable as an app, by Chromium's own check",
         { skip: MOTOR !== "chromium" && "only Chromium's DevTools protocol has an installability check" },
         async () => {
        servidor = await servir(PASTA);
        const pagina = servidor.pagina;
        assert.deepEqual(await motor.instalacao(pagina), { erros: [], id: pagina, escopo: pagina, declarado: pagina });
    });

    // The network gone: the host stops, and the browser goes offline too where its driver can.
    async function semRede(aba, t) {
        await servidor.fechar();
        if (NAO_PODE.semRede) {
            t.diagnostic(NAO_PODE.semRede);
        } else {
            await aba.semRede();
        }
    }

    // The page at its address again, in a new tab of the same browser, once it waits.
    async function voltar(aba) {
        const outra = await aba.outraVisita(servidor.pagina);
        outra.endereco = servidor.pagina;
        await outra.esperar(() => window.forca?.esperando);
        await vigiar(outra);
        return outra;
    }

    // From a host that sends Last-Modified and no Cache-Control, a new build arrives, and an
    // unchanged page costs a 304.
    test("Last-Modified and no Cache-Control: a new build, a 304",
         { skip: NAO_PODE.navegacaoPeloTrabalhador }, async () => {
        servidor = await servir(PASTA, { comoOsHosts: true });
        const aba = await abrir(servidor.pagina);
        await guardada(aba);
        const antes = servidor.respostas.length;
        let outra = await voltar(aba);
        const paginas = () => servidor.respostas.slice(antes).filter(([caminho]) => caminho === "/forca.html").map(([, status]) => status);
        // A 304 in Chromium and Firefox; WebKit may not ask at all. Never the page again.
        assert.deepEqual(paginas().filter((status) => status !== 304), [], `the unchanged page's visit downloaded it`);
        novaVersao("Nova forca");
        outra = await voltar(outra);
        await guardadaCom(outra, "Nova forca");
        outra = await voltar(outra);
        assert.equal(await outra.avaliar(() => document.title), "Nova forca");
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
            await semRede(outra, t);
            outra = await voltar(outra);
            assert.equal(await outra.avaliar(() => document.title), "Jogo da Forca");
        });
    }

    // A copy forged in the worker's cache, with conditions that the host would take, gives way to
    // the host's page at the next visit.
    test("a forged copy with the host's conditions gives way",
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

    // (a copy that another page of the origin writes into the worker's cache, and whether it is the
    // real page's body; then what the host does at the next visit)
    const forjadas = [
        ["a page of its own", false, '<!doctype html><title>Falsa</title><meta name="forca" content="jogo-da-forca">\n<!-- forca: fim -->\n',
            { "Content-Type": "text/html" }],
        ["the real page with headers that send the player away", true, PAGINA_INTEIRA,
            { "Content-Type": "text/plain", Refresh: "0; url=about:blank" }],
    ];
    const hostsQueFalham = [["answers 503", "fora do ar\n", 503], ["drops the connection", PAGINA_INTEIRA, 200, "cortado"],
                            ["answers 304", "", 304]];
    for (const [forjada, real, corpo, cabecalhos] of forjadas) {
        for (const [falha, texto, status, modo] of hostsQueFalham) {
            // The host's page where the host gives one, and never the forgery.
            test(`${forjada} forged, a host that ${falha}`,
                 { skip: NAO_PODE.navegacaoPeloTrabalhador }, async () => {
                servidor = await servir(PASTA, { comoOsHosts: true });
                const aba = await abrir(servidor.pagina);
                await intacta(aba);
                await aba.avaliar(async ([c, h]) => {
                    for (const nome of await caches.keys()) {
                        const guarda = await caches.open(nome);
                        if (await guarda.match(location.href)) {
                            await guarda.put(location.href, new Response(c, { headers: h }));
                        }
                    }
                }, [corpo, cabecalhos]);
                servidor.trocar("forca.html", texto, status, modo);
                const outra = await aba.outraVisita(servidor.pagina, { semPagina: !real });
                if (outra.falhou) {
                    return;  // the browser's own error page: no forgery
                }
                await outra.esperar(() => document.readyState === "complete");
                const [titulo, tipo] = await outra.avaliar(() => [document.title, document.contentType]);
                assert.notEqual(titulo, "Falsa");
                if (real) {
                    assert.deepEqual([titulo, tipo], ["Jogo da Forca", "text/html"]);
                    await outra.esperar(() => window.forca?.esperando);
                }
            });
        }
    }

    // A visit by a link with a query, then offline at the plain address and at the link's: the
    // page still plays at both.
    test("a link with a query, then offline at either address",
         { skip: NAO_PODE.navegacaoPeloTrabalhador }, async (t) => {
        servidor = await servir(PASTA, { pagina: "/forca.html" });
        const esperado = await semSorteio(linha("1"), linha("3"));
        const aba = await abrir(servidor.pagina);
        await intacta(aba);
        const comBusca = `${servidor.pagina}?fbclid=abc`;
        const outra = await aba.outraVisita(comBusca);
        await outra.esperar(() => navigator.serviceWorker.ready.then((registro) => {
            const daqui = registro.active.scriptURL.endsWith(encodeURIComponent(location.href));
            return daqui && caches.match(location.href);
        }).then(Boolean));
        await semRede(aba, t);
        await aba.recarregar();
        await deVolta(aba);
        await reproduzir(aba, esperado, [linha("1"), linha("3")]);
        const offline = await aba.outraVisita(comBusca);
        offline.endereco = comBusca;
        await deVolta(offline);
        await reproduzir(offline, esperado, [linha("1"), linha("3")]);
    });

    // A host that serves the page as text/plain replaces nothing: offline, the page plays.
    test("a page served as text/plain replaces nothing", async (t) => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await intacta(aba);
        servidor.trocar("forca.html", PAGINA_INTEIRA, 200, "texto");
        const outra = await aba.outraVisita(servidor.pagina);
        await outra.esperar(() => document.readyState === "complete");
        await intacta(outra);
        await semRede(outra, t);
        await outra.recarregar();
        await deVolta(outra);
        assert.equal(await outra.avaliar(() => document.contentType), "text/html");
    });

    // The worker keeps to a cache of its page's name, and a new one deletes what an older build
    // kept of this page and nothing else.
    test("the worker's cache, and an old build's deleted",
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

    // A page of the site with two frames of the page, once both wait.
    async function abrirDois() {
        const DOIS = '<!doctype html><title>Dois</title><iframe src="forca.html"></iframe><iframe src="forca.html"></iframe>';
        servidor = await servir(PASTA, { extras: { "/dois.html": DOIS } });
        const aba = await abrir(servidor.pagina);
        await aba.ir(`${servidor.endereco}/dois.html`);
        await prontas(aba);
        return aba;
    }
    const prontas = (aba) => aba.esperar(() => document.querySelectorAll("iframe").length === 2 &&
        [...document.querySelectorAll("iframe")].every((quadro) => quadro.contentWindow.forca?.esperando));
    // A line typed into the field of the frame `q`, once its game has answered it.
    async function digitarNoQuadro(aba, q, texto) {
        const esperas = await aba.avaliar((i) => document.querySelectorAll("iframe")[i].contentWindow.forca.esperas, q);
        await aba.avaliar(([i, t]) => {
            const documento = document.querySelectorAll("iframe")[i].contentDocument;
            documento.getElementById("linha").value = t;
            documento.getElementById("console").requestSubmit();
        }, [q, texto]);
        await aba.esperar(([i, n]) => {
            const forca = document.querySelectorAll("iframe")[i].contentWindow.forca;
            return forca.esperando && forca.esperas > n;
        }, [q, esperas]);
    }

    test("two frames of the page in one tab each keep their own round across a reload", async () => {
        const aba = await abrirDois();
        const saidas = () => aba.avaliar(() => [...document.querySelectorAll("iframe")].map((quadro) => quadro.contentWindow.forca.saida));
        // Each frame a round of its own, and a guess of its own letter, typed into its own field.
        for (const [i, linhas] of [[0, ["1", "2", "a"]], [1, ["1", "2", "e"]]]) {
            for (const texto of linhas) {
                await digitarNoQuadro(aba, i, texto);
            }
        }
        const antes = await saidas();
        assert.notEqual(antes[0], antes[1]);
        await aba.recarregar();
        await prontas(aba);
        assert.deepEqual(await saidas(), antes, "each frame's round, as it was");
        assert.deepEqual(await aba.avaliar(() => [...document.querySelectorAll("iframe")]
            .map((quadro) => quadro.contentDocument.getElementById("retomada").hidden)), [true, true], "no note");
    });

    // The page around the frames takes the first away and puts a new one in: the second now
    // stands first, and the new one at the second's old place, whose copy in the tab the second
    // still holds. The new frame starts afresh, and the second's round stays its own.
    test("a new frame in a live frame's place starts afresh", async () => {
        const aba = await abrirDois();
        const quadros = () => aba.avaliar(() => [...document.querySelectorAll("iframe")]
            .map((quadro) => quadro.contentWindow.forca?.esperando && quadro.contentWindow.forca.saida));
        await digitarNoQuadro(aba, 1, "2");
        await digitarNoQuadro(aba, 1, "e");
        const [, segunda] = await quadros();
        await aba.avaliar(() => {
            document.querySelector("iframe").remove();
            document.body.appendChild(document.createElement("iframe")).src = "forca.html";
        });
        await prontas(aba);
        const [agoraPrimeira, nova] = await quadros();
        assert.equal(agoraPrimeira, segunda, "the second frame's round");
        assert.ok(!nova.includes("RODADA ATUAL"), "the new frame took up another's round");
    });

    // Another page of the origin rebuilds the record, a guess further on, as it can (the same seed
    // and lines give the same bytes), and writes it in the tab for the page's return: plain, or as
    // the page seals its copy, with a seal it cannot make. The round stays as it was.
    test("a record rebuilt by another page, a guess added", { skip: NAO_PODE.antesDaPagina }, async () => {
        servidor = await servir(PASTA);
        const semente = 1_700_000_000;
        const outra = await abrir(servidor.pagina, { semente });
        for (const texto of ["2", "a", "e"]) {
            await fazerNaPagina(outra, linha(texto));
        }
        const { segredo: _, ...adiante } = JSON.parse(await outra.avaliar(() => history.state["forca.execucao"]));
        const aba = await abrir(servidor.pagina, { semente });
        for (const texto of ["2", "a"]) {
            await fazerNaPagina(aba, linha(texto));
        }
        const visto = await aba.avaliar(vistoNaPagina);
        for (const forjado of [JSON.stringify(adiante), JSON.stringify({ texto: JSON.stringify(adiante), selo: "0".repeat(64) })]) {
            await aba.ir(`${servidor.endereco}/outra.html`);
            await aba.avaliar((t) => sessionStorage.setItem("forca.execucao", t), forjado);
            await aba.voltarNaHistoria();
            await aba.recarregar();
            await deVolta(aba);
            assert.deepEqual(await aba.avaliar(vistoNaPagina), visto, "the round with a guess the player never made");
        }
    });

    // A record that another page of the site wrote in the tab starts a new game, and the page says
    // so.
    test("a record another page of the site wrote", async () => {
        servidor = await servir(PASTA);
        const aba = await abrir(servidor.pagina);
        await fazerNaPagina(aba, linha("2"));
        const versao = await aba.avaliar(() => JSON.parse(history.state["forca.execucao"]).versao);
        await aba.ir(`${servidor.endereco}/outra.html`);
        await aba.avaliar((v) => sessionStorage.setItem("forca.execucao", JSON.stringify(
            { versao: v, semente: 1, enviadas: [["2\n", "e5"]], conferencia: [0, 0] })), versao);
        await aba.ir(servidor.pagina);
        await aba.esperar(() => window.forca?.esperando && !document.getElementById("retomada").hidden, undefined, 30_000);
        await vigiar(aba);
        assert.equal(await conferirNova(aba, "another page's record"), true);
    });
});
