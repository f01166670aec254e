// In one browser engine: the page as a console: the field, the transcript, the policy, a failed
// run.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { botao, colar, ctrlD, LETRA, linha, MENU, SAIDA } from "../nativo.mjs";
import {
    abrir,
    barreira,
    conferir,
    fazerNaPagina,
    MOTOR,
    NAO_PODE,
    PAGINA,
    passos,
    perderRodada,
    transcricaoInteira,
    usarMotor,
    vigiar,
} from "./pagina.mjs";

usarMotor();

describe(`in ${MOTOR}, the page as a console`, () => {
    // An injected handler or javascript: address never runs, refused by the page's policy.
    test("an injected handler or javascript: address never runs", async () => {
        const aba = await abrir(PAGINA);
        await aba.avaliar(() => {
            const lugar = document.body.appendChild(document.createElement("div"));
            try {
                lugar.innerHTML = '<img src="data:," onerror="window.injetado = true">';
            } catch {
                // Trusted Types refuse markup from a string outright
            }
            const ligacao = document.body.appendChild(document.createElement("a"));
            ligacao.href = "javascript:window.injetado = true";
            ligacao.click();
        });
        await aba.esperar(() => window.vigia.violacoes.length >= 1);
        await barreira(aba);
        assert.equal(await aba.avaliar(() => window.injetado ?? null), null);
    });

    // A paste of 64 KiB of words at the menu is answered whole, and the transcript keeps its last
    // 10000 lines.
    test("a paste of 64 KiB of words at the menu", async () => {
        const aba = await conferir(passos(colar("palavra ".repeat(8192).trimEnd() + "\n"), linha("3")));
        // The blocks off the screen take their text a few at a time.
        await aba.esperar(transcricaoInteira);
        const [aviso, tela, saida] = await aba.avaliar(() => [document.getElementById("aparadas"),
            document.getElementById("transcricao").textContent].map((e) => (e.hidden ? "" : e.textContent ?? e))
            .concat(window.forca.saida));
        assert.match(aviso, /guarda as últimas 10000 linhas: as \d+ mais antigas saíram/);
        assert.ok(tela.endsWith(MENU + "3\n" + SAIDA), tela.slice(-200));
        const linhas = tela.split("\n").length - 1;
        assert.ok(linhas <= 10000 && linhas >= 9000, `${linhas} lines on the page`);
        // Every line in its order, the groups of older blocks too, each as tall as its blocks.
        const completa = saida.slice(0, -SAIDA.length) + "3\n" + SAIDA;
        assert.ok(completa.endsWith(tela) && completa.at(-tela.length - 1) === "\n", "the transcript's lines out of order");
        const grupos = await aba.avaliar(() => [...document.querySelectorAll("#transcricao .grupo")].map((grupo) => [
            Number(grupo.style.getPropertyValue("--linhas-do-grupo")),
            [...grupo.children].reduce((soma, bloco) => soma + Number(bloco.style.getPropertyValue("--linhas")), 0),
        ]));
        assert.ok(grupos.length > 0, "no group of blocks");
        for (const [dito, somado] of grupos) {
            assert.equal(dito, somado, "a group's height is not its blocks'");
        }
    });

    test("a paste of lines sends those that end and leaves the last in the field", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, colar("2\nq\nab"));
        assert.equal(await aba.avaliar(() => document.getElementById("linha").value), "ab");
        await fazerNaPagina(aba, linha(""));  // Enter sends what the paste left in the field
        const saida = await aba.avaliar(() => window.forca.saida);
        assert.match(saida, /'Q' nao esta[^]*'A' (existe|nao esta)[^]*'B' nao esta na palavra\.\n[^']*$/);
    });

    test("Jogar de novo starts a fresh run in the same page", async () => {
        const aba = await conferir(passos(linha("1"), linha("3")));
        const primeira = await aba.avaliar(() => window.forca.saida);
        await aba.clicar("#novamente");
        await aba.esperar(() => window.forca.esperando && !window.forca.vigiada);
        await vigiar(aba);
        // (the field takes the focus once the page has been drawn, and Jogar de novo goes after)
        await aba.esperar(() => document.getElementById("fim").hidden);
        const nova = await aba.avaliar(() => ({
            saida: window.forca.saida,
            esperas: window.forca.esperas,
            tela: document.getElementById("transcricao").textContent,
            focado: document.activeElement?.id,
        }));
        assert.equal(nova.esperas, 1);
        assert.ok(nova.saida.endsWith("\n3 - Sair do jogo\n" + MENU) && !nova.saida.includes("REGRAS"), nova.saida);
        assert.ok(primeira.includes("REGRAS"));
        assert.equal(nova.tela, nova.saida);
        assert.equal(nova.focado, "linha");
        await fazerNaPagina(aba, linha("3"));
        assert.equal(await aba.avaliar(() => window.forca.fim), 0);
        assert.ok((await aba.avaliar(() => window.forca.saida)).endsWith(MENU + SAIDA));
    });

    // The transcript shows the dialogue with each line echoed, the field follows the prompt, and a
    // status says each answer.
    test("the transcript, the field and the status", async () => {
        const aba = await abrir(PAGINA);
        // The page focuses the field in the frame after its first prompt.
        await aba.esperar(() => document.activeElement?.id === "linha");
        for (const passo of [linha("1"), linha("4"), linha("2"), linha(""), linha("q")]) {
            await fazerNaPagina(aba, passo);
        }
        const tela = await aba.avaliar(() => document.getElementById("transcricao").textContent);
        assert.ok(tela.includes(MENU + "1\n           REGRAS DO JOGO"), tela);
        // The answer is said once the keys have been still a moment.
        await aba.esperar(() => document.getElementById("anuncio").lastElementChild?.textContent.includes("Q não está"));
        assert.ok(tela.includes(MENU + "4\n\nOpcao invalida!"), tela);
        assert.ok(tela.includes(LETRA + "\nq\nOps! A letra 'Q'"), tela);
        assert.ok(tela.endsWith(LETRA), tela);
        const [prompt, campo, vivos] = await aba.avaliar(() => {
            const fim = document.createRange();
            fim.selectNodeContents(document.getElementById("transcricao"));
            const caixas = fim.getClientRects();
            const caixa = (r) => ({ bottom: r.bottom, height: r.height });
            const vivo = (elemento) => [elemento.getAttribute("role"), elemento.getAttribute("aria-live"),
                (elemento.lastElementChild ?? elemento).textContent];
            return [caixa(caixas[caixas.length - 1]), caixa(document.getElementById("linha").getBoundingClientRect()),
                [vivo(document.getElementById("transcricao")).slice(0, 2), vivo(document.getElementById("anuncio"))]];
        });
        assert.ok(Math.abs(campo.bottom - prompt.bottom) < prompt.height, "the field is on the prompt's line");
        // What a screen reader hears is the status's, once an answer, not the transcript's again.
        const [transcricao, [papel, , anuncio]] = vivos;
        assert.deepEqual(transcricao, [null, null], "the transcript is a live region");
        assert.equal(papel, "status");
        assert.match(anuncio, /(^|: )Ops! A letra Q não está na palavra\. Faltam \d+ letras\. Erros: 1 de 6\. Digite uma letra:$/);
    });

    // Histórico: closed, the last answer and the prompt under a larger board; opened, the whole
    // transcript; the field stays put.
    test("Histórico closed and opened", async () => {
        const aba = await abrir(PAGINA, { tamanho: [768, 1024] });
        for (const passo of [linha("1"), linha("2"), linha("q")]) {
            await fazerNaPagina(aba, passo);
        }
        const vista = () => aba.avaliar(async () => {
            await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
            const consola = document.getElementById("console");
            const caixa = (id) => document.getElementById(id).getBoundingClientRect();
            return {
                aberto: document.getElementById("historico").getAttribute("aria-expanded"),
                altura: consola.clientHeight,
                desenho: caixa("desenho").height,
                campo: Math.round(caixa("linha").top),
                fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
            };
        });
        const fechado = await vista();
        assert.equal(fechado.aberto, "false");
        assert.ok(fechado.fim <= 1, `closed, the transcript stops ${fechado.fim} px above its end`);
        assert.ok(fechado.altura <= 6 * 22 + 16, `closed, the transcript is ${fechado.altura} px tall`);
        await aba.clicar("#historico");
        const aberto = await vista();
        assert.equal(aberto.aberto, "true");
        assert.ok(aberto.altura > 2 * fechado.altura, `opened, the transcript is ${aberto.altura} px tall, closed ${fechado.altura}`);
        assert.ok(aberto.desenho < fechado.desenho, "the drawing gives its room to the transcript");
        assert.ok(Math.abs(aberto.campo - fechado.campo) <= 1, `the field moved from ${fechado.campo} to ${aberto.campo} px`);
        assert.ok(aberto.fim <= 1, `opened, the transcript stops ${aberto.fim} px above its end`);
        // Scrolled by the player to its top, the whole dialogue is there, from the menu on; closed
        // again, the prompt comes back into view.
        const topo = await aba.avaliar(() => new Promise((pronto) => {
            const consola = document.getElementById("console");
            consola.addEventListener("scroll", () => pronto(document.getElementById("transcricao").textContent
                .startsWith("\n===================\n   JOGO DA FORCA")), { once: true });
            consola.dispatchEvent(new WheelEvent("wheel", { deltaY: -consola.scrollTop }));
            consola.scrollTop = 0;
        }));
        assert.ok(topo, "the transcript's start");
        await aba.clicar("#historico");
        const outraVez = await vista();
        const comparado = ({ aberto, altura, desenho, fim }) => [aberto, altura, desenho, fim];
        assert.deepEqual(comparado(outraVez), comparado(fechado), "closed again, as it was");
    });

    // Histórico opened, then the rules: their card keeps the drawing's room, its title whole in it.
    test("Histórico opened, then the rules", async () => {
        const aba = await abrir(PAGINA, { tamanho: [768, 1024] });
        await aba.clicar("#historico");
        const caixa = (id) => aba.avaliar(async (id) => {
            await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
            const { top, bottom, height } = document.querySelector(id).getBoundingClientRect();
            return { top, bottom, height };
        }, id);
        const desenho = await caixa("#desenho");
        await fazerNaPagina(aba, linha("1"));
        const [cartao, titulo] = [await caixa("#regras"), await caixa("#regras h2")];
        assert.ok(cartao.height >= desenho.height - 1, `the card is ${cartao.height} px tall, the drawing was ${desenho.height}`);
        assert.ok(titulo.top >= cartao.top && titulo.bottom <= cartao.bottom, `the title at ${titulo.top}-${titulo.bottom}, the card ${cartao.top}-${cartao.bottom}`);
    });

    test("on a phone, nothing scrolls sideways and the transcript keeps to its end", { skip: NAO_PODE.telefone }, async (t) => {
        if (NAO_PODE.toque) {
            t.diagnostic(NAO_PODE.toque);
        }
        const aba = await conferir(passos(linha("1"), linha("x".repeat(500)), linha("2"), ...perderRodada,
                                          linha("1"), botao()), { telefone: true, tocar: true });
        const medidas = await aba.avaliar(async () => {
            // The view follows the end in the frame after an answer.
            await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
            const consola = document.getElementById("console");
            const novamente = document.getElementById("novamente").getBoundingClientRect();
            return {
                pagina: document.documentElement.scrollWidth,
                largura: consola.scrollWidth - consola.clientWidth,
                fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
                novamente: { bottom: novamente.bottom, height: novamente.height },
            };
        });
        assert.ok(medidas.pagina <= 360, `the page is ${medidas.pagina} px wide`);
        assert.equal(medidas.largura, 0);
        assert.ok(medidas.fim <= 1, `the transcript stops ${medidas.fim} px above its end`);
        assert.ok(medidas.novamente.bottom <= 640 && medidas.novamente.height >= 44, "the button is on screen, and big enough to tap");
    });

    // A fault of the page's own, at the game's first output and after the player has answered. Each
    // run is a new instance from criarForca, so the next run is the one that fails.
    for (const chamada of [1, 2]) {
        // A run that fails at the page's first or second delivery still offers Jogar de novo.
        test(`a run that fails at delivery ${chamada}`, async () => {
            const aba = await abrir(PAGINA);
            await fazerNaPagina(aba, ctrlD());
            await aba.avaliar((falharNa) => {
                const criar = window.criarForca;
                window.criarForca = (modulo) => {
                    const entregar = modulo.entregar;
                    let chamadas = 0;
                    modulo.entregar = (bytes) => {
                        chamadas += 1;
                        if (chamadas === falharNa) {
                            throw new Error("entregar refused");
                        }
                        entregar(bytes);
                    };
                    return criar(modulo);
                };
            }, chamada);
            await aba.clicar("#novamente");
            if (chamada > 1) {
                await aba.esperar(() => window.forca.esperando);
                await aba.digitar("#linha", "1");
                await aba.tecla("#linha", "Enter");
            }
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            const fim = await aba.avaliar(() => window.forca.fim.then((s) => `status ${s}`, (e) => String(e)));
            assert.match(fim, /entregar refused/);
            assert.equal(await aba.avaliar(() => document.activeElement?.id), "novamente");
        });
    }
});
