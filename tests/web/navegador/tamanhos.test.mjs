// In one browser engine: the rules and the ends at every size, a tablet turned, the reader's font,
// large screens.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { linha, NENHUMA } from "../nativo.mjs";
import {
    abrirTamanho,
    acertarTudo,
    conferirLayout,
    conferirUltimaLinha,
    LETRA_GRANDE,
    medirLayout,
    naoMostra,
    TAMANHOS,
    teclasForaDeAlcance,
    ZOOM_NO_TELEFONE,
} from "./medidas.mjs";
import { abrir, fazerNaPagina, MOTOR, NAO_PODE, PAGINA, quadrosDepois, usarMotor } from "./pagina.mjs";

usarMotor();

// The rules and the ends at every size, a tablet turned, a large font, large screens.
describe(`in ${MOTOR}, the page at every size`, () => {
    for (const tamanho of TAMANHOS) {
        const { nome, desenho: minimo } = tamanho;
        const motivo = naoMostra(tamanho);
        // The rules' card in view from its title, with the prompt, then a lost round's end on the
        // board, centred under the word, the drawing as it was.
        test(`${nome}: the rules' card, then a loss's end`,
             { skip: motivo }, async () => {
            const aba = await abrirTamanho(tamanho);
            await fazerNaPagina(aba, linha("1"));
            const regras = await aba.avaliar(async () => {
                await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
                const naTela = ({ top, bottom }) => top >= -1 && bottom <= innerHeight + 1;
                const cartao = document.getElementById("regras");
                const primeira = document.createRange();
                primeira.setStart(cartao.querySelector("p").firstChild, 0);
                primeira.setEnd(cartao.querySelector("p").firstChild, 10);
                return [cartao.querySelector("h2").textContent, naTela(cartao.querySelector("h2").getBoundingClientRect()),
                        naTela(primeira.getBoundingClientRect())];
            });
            assert.deepEqual(regras, ["REGRAS DO JOGO", true, true], "the rules' title and first rule in view");
            conferirUltimaLinha(await aba.avaliar(medirLayout), "the rules");
            await fazerNaPagina(aba, linha("2"));
            await fazerNaPagina(aba, linha(NENHUMA[0]));
            const antes = await aba.avaliar(medirLayout);
            for (const letra of NENHUMA.slice(1)) {
                await fazerNaPagina(aba, linha(letra));
            }
            const depois = await aba.avaliar(medirLayout);
            conferirLayout(depois, "after a lost round", { drawing: minimo, palavra: true });
            assert.ok(Math.abs(depois.desenho - antes.desenho) <= 2, `the drawing went from ${antes.desenho} to ${depois.desenho} px`);
            const fim = await aba.avaliar(() => {
                const caixa = (id) => document.getElementById(id).getBoundingClientRect();
                const [situacao, mascara, rodada] = [caixa("situacao"), caixa("mascara"), caixa("rodada")];
                return {
                    textos: ["situacao", "placar", "mascara"].map((id) => document.getElementById(id).textContent),
                    centro: situacao.left + situacao.width / 2 - (rodada.left + rodada.width / 2),
                    folga: situacao.top - mascara.bottom,
                    palavra: window.forca.saida.match(/A palavra era: ([A-Z]+)/)[1],
                };
            });
            assert.deepEqual(fim.textos, ["Fim de jogo! Voce foi enforcado.", "Total de palavras acertadas: 0", fim.palavra]);
            assert.ok(Math.abs(fim.centro) <= 1, `the end's box is ${fim.centro} px off the centre`);
            assert.ok(fim.folga >= 4, `the end's box is ${fim.folga} px under the word`);
        });
    }

    // A tablet turned on its side and back: the board follows, and the focus stays in the field.
    test("a tablet turned on its side and back", async () => {
        const aba = await abrir(PAGINA, { tamanho: [768, 1024], telefone: !NAO_PODE.telefone });
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        for (const [largura, altura] of [[1024, 768], [768, 1024]]) {
            await aba.girar(largura, altura);
            await aba.esperar((a) => innerHeight === a, altura);
            await quadrosDepois(aba);
            const medidas = await aba.avaliar(medirLayout);
            conferirLayout(medidas, `turned to ${largura}x${altura}`, { drawing: (largura > altura ? 0.3 : 0.25) * altura });
            assert.equal(await aba.avaliar(() => document.activeElement.id), "linha");
        }
    });

    for (const tamanho of [...LETRA_GRANDE, ...ZOOM_NO_TELEFONE]) {
        const motivo = naoMostra(tamanho);
        // No text over a button at the menu, the rules, mid-round and a loss, every key reached and
        // tapped where it is, and Encerrar's buttons on the screen.
        test(`${tamanho.nome}: every key reached, no text over a button`,
             { skip: motivo }, async () => {
            const aba = await abrirTamanho(tamanho);
            const conferir = async (onde) => {
                const medidas = await aba.avaliar(medirLayout);
                conferirLayout(medidas, `${tamanho.nome}, ${onde}`, { rolar: true, tecla: tamanho.tecla });
                assert.deepEqual(medidas.sobrepostos, [], `${tamanho.nome}, ${onde}: buttons that overlap`);
            };
            await conferir("the menu");
            for (const [passo, onde] of [[linha("1"), "the rules"], [linha("2"), "a round begun"], [linha(NENHUMA[0]), "a miss"]]) {
                await fazerNaPagina(aba, passo);
                await conferir(onde);
                if (onde === "the rules") {
                    // The card whole, its title and a line of the rules at least; the rest scrolls in it.
                    const [cartao, titulo, linhaDoTexto] = await aba.avaliar(() => {
                        const regras = document.getElementById("regras");
                        return [regras.clientHeight, regras.querySelector("h2").offsetHeight,
                                parseFloat(getComputedStyle(regras.querySelector("p")).lineHeight)];
                    });
                    assert.ok(cartao >= titulo + linhaDoTexto, `${tamanho.nome}: the rules' card is ${cartao} px tall`);
                }
            }
            assert.deepEqual(await aba.avaliar(teclasForaDeAlcance), [], `${tamanho.nome}: keys covered or out of reach`);
            // Each dialog's buttons on the screen and whole in it, and nothing in it cut off sideways.
            const dialogoInteiro = (id) => {
                const dialogo = document.getElementById(id);
                const caixa = dialogo.getBoundingClientRect();
                const fora = [...dialogo.querySelectorAll("button")].filter((botao) => {
                    const { left, top, right, bottom } = botao.getBoundingClientRect();
                    return left < Math.max(0, caixa.left) || top < Math.max(0, caixa.top) ||
                        right > Math.min(innerWidth, caixa.right) || bottom > Math.min(innerHeight, caixa.bottom);
                }).map((botao) => botao.textContent);
                const largos = [...dialogo.querySelectorAll("p, dl")].filter((bloco) => bloco.scrollWidth > bloco.clientWidth + 1);
                return [...fora, ...largos.map((bloco) => `${bloco.tagName} too wide`)];
            };
            await aba.clicar("#encerrar");
            assert.deepEqual(await aba.avaliar(dialogoInteiro, "confirmacao"), [], "Encerrar's dialog cut off");
            await aba.clicar("#voltar");
            await aba.clicar("#estatisticas");
            assert.deepEqual(await aba.avaliar(dialogoInteiro, "painel"), [], "the statistics cut off");
            await aba.clicar("#fechar");
            for (const letra of NENHUMA.slice(1)) {
                await fazerNaPagina(aba, linha(letra));
            }
            await conferir("a lost round");
        });
    }

    // Zoomed in as a player zooms, in WebKit too: every word of a session within the board, and no
    // sideways scroll, whatever the engine's layout of the zoomed window.
    for (const tamanho of [[512, 384], [400, 700]]) {
        test(`${tamanho.join("x")} at 200% zoom: every word within the board`, async () => {
            const aba = await abrir(PAGINA, { tamanho, zoom: 2 });
            await acertarTudo(aba, async (onde) => {
                conferirLayout(await aba.avaliar(medirLayout), `${tamanho.join("x")} at 200% zoom, ${onde}`,
                               { rolar: true, tecla: 39 });
            });
        });
    }

    // At the reader's font size of 32 px: text twice as large, a desktop with no page scroll, a
    // tall phone with the board and the keys at once, and on a small one every key reached.
    test("at the reader's font size of 32 px",
         { skip: MOTOR === "webkit" && NAO_PODE.letra }, async (t) => {
        if (NAO_PODE.letra) {
            t.diagnostic(NAO_PODE.letra);
        }
        const medirLetra = () => parseFloat(getComputedStyle(document.getElementById("transcricao")).fontSize);
        const normal = await (await abrir(PAGINA, { tamanho: [1280, 800] })).avaliar(medirLetra);
        const grande = await abrir(PAGINA, { tamanho: [1280, 800], letra: 32 });
        assert.equal(await grande.avaliar(medirLetra), 2 * normal);
        for (const [passo, onde] of [[null, "the menu"], [linha("2"), "mid-round"], [linha("b"), "after a miss"]]) {
            if (passo) {
                await fazerNaPagina(grande, passo);
            }
            conferirLayout(await grande.avaliar(medirLayout), `1280x800 at 32 px, ${onde}`);
        }
        // Mid-round on a tall phone: the drawing, the word and every key at once, and no scroll.
        const alto = await abrir(PAGINA, { tamanho: [390, 844], letra: 32, telefone: true });
        await fazerNaPagina(alto, linha("2"));
        await fazerNaPagina(alto, linha("b"));
        const medidas = await alto.avaliar(medirLayout);
        conferirLayout(medidas, "390x844 at 32 px", { drawing: 96 });
        assert.equal(medidas.teclas.length, 26);
        for (const [nome, , , largo, alto_] of medidas.teclas) {
            assert.ok(largo >= 44 && alto_ >= 44, `390x844 at 32 px: ${nome} is ${largo}x${alto_}`);
        }
        assert.ok(await alto.avaliar(() => {
            const { top, bottom } = document.getElementById("mascara").getBoundingClientRect();
            return top >= 0 && bottom <= innerHeight;
        }), "the word is off the screen");
        const telefone = await abrir(PAGINA, { tamanho: [360, 640], letra: 32, telefone: true });
        await fazerNaPagina(telefone, linha("2"));
        conferirLayout(await telefone.avaliar(medirLayout), "360x640 at 32 px", { rolar: true });
        assert.deepEqual(await telefone.avaliar(teclasForaDeAlcance), [], "keys covered or out of reach at 32 px on a phone");
    });

    test("the word grows with the screen: on a tablet half as large again as on a phone", { skip: NAO_PODE.telefone }, async () => {
        const tamanhoDaPalavra = async (tamanho, telefone) => {
            const aba = await abrir(PAGINA, { tamanho, telefone });
            await fazerNaPagina(aba, linha("2"));
            return aba.avaliar(() => parseFloat(getComputedStyle(document.getElementById("mascara")).fontSize));
        };
        const telefone = await tamanhoDaPalavra([360, 640], true);
        const tablet = await tamanhoDaPalavra([768, 1024], true);
        assert.ok(tablet >= 1.5 * telefone, `the word is ${tablet} px on the tablet, ${telefone} px on the phone`);
    });

    // On large screens the text grows with the width, the keys are large, and the menu's prompt
    // sits by its keys.
    test("on large screens", async () => {
        const vistos = [];
        for (const tamanho of [[1280, 800], [1920, 1080], [2560, 1440]]) {
            const aba = await abrir(PAGINA, { tamanho });
            const [letra, perto] = await aba.avaliar(() => {
                const fim = document.createRange();
                fim.selectNodeContents(document.getElementById("transcricao"));
                const prompt = [...fim.getClientRects()].at(-1);
                return [parseFloat(getComputedStyle(document.getElementById("transcricao")).fontSize),
                        document.getElementById("teclas").getBoundingClientRect().top - prompt.bottom];
            });
            assert.ok(perto <= 40, `${tamanho.join("x")}: the menu's prompt is ${perto} px above its keys`);
            await fazerNaPagina(aba, linha("2"));
            vistos.push([letra, (await aba.avaliar(medirLayout)).teclas]);
        }
        assert.ok(vistos[0][0] < vistos[1][0] && vistos[1][0] < vistos[2][0], `the text is ${vistos.map(([px]) => px).join(", ")} px`);
        const [letra, teclas] = vistos[2];
        assert.ok(letra >= 20, `2560x1440: the text is ${letra} px`);
        assert.ok(teclas.every(([, , , , alto]) => alto >= 64), "2560x1440: keys under 64 px");
    });

    // Mid-round, two guesses in: keys of 56 px or more, the drawing, the word and the keys over
    // 70% of the height, and no band of a fifth of it empty above the transcript's text or under
    // the keys.
    test("large screens used", async () => {
        for (const tamanho of [[1280, 800], [1920, 1080], [2560, 1440]]) {
            const aba = await abrir(PAGINA, { tamanho });
            for (const texto of ["2", "a", "e"]) {
                await fazerNaPagina(aba, linha(texto));
            }
            const medidas = await aba.avaliar(() => {
                const caixa = (id) => document.getElementById(id).getBoundingClientRect();
                const texto = document.createRange();
                texto.selectNodeContents(document.getElementById("transcricao"));
                const console_ = caixa("console");
                const linhas = [...texto.getClientRects()].filter((r) => r.bottom > console_.top && r.height > 0);
                return { altura: innerHeight, teclas: [...document.querySelectorAll("#teclas-letra button")].map((b) => b.getBoundingClientRect().height),
                         acima: Math.min(...linhas.map((r) => r.top)) - console_.top, abaixo: innerHeight - caixa("teclas").bottom,
                         alcance: (Math.max(caixa("teclas").bottom, caixa("mascara").bottom) - caixa("desenho").top) / innerHeight };
            });
            const onde = tamanho.join("x");
            assert.ok(Math.min(...medidas.teclas) >= 56, `${onde}: keys of ${Math.min(...medidas.teclas)} px`);
            assert.ok(medidas.alcance >= 0.7, `${onde}: the board spans ${medidas.alcance} of the height`);
            for (const banda of ["acima", "abaixo"]) {
                assert.ok(medidas[banda] <= medidas.altura / 5, `${onde}: ${medidas[banda]} px empty ${banda}`);
            }
        }
    });

    // On a phone upright the console is the prompt's line, and Histórico opens it to half the
    // screen or more.
    test("the phone's console: one line, and Histórico", { skip: NAO_PODE.telefone }, async () => {
        for (const [tamanho, linhas] of [[[320, 568], 2], [[360, 640], 1], [[390, 844], 1]]) {
            const aba = await abrir(PAGINA, { tamanho, telefone: true });
            await fazerNaPagina(aba, linha("2"));
            const onde = tamanho.join("x");
            const [altura, linhaDe, visivel] = await aba.avaliar(() => {
                const consola = document.getElementById("console");
                const estilo = getComputedStyle(consola);
                const prompt = document.getElementById("linha").getBoundingClientRect();
                return [consola.clientHeight - parseFloat(estilo.paddingTop) - parseFloat(estilo.paddingBottom),
                        parseFloat(estilo.lineHeight), prompt.top >= consola.getBoundingClientRect().top];
            });
            assert.ok(altura <= linhas * linhaDe + 1, `${onde}: the console is ${altura} px, ${altura / linhaDe} lines`);
            assert.ok(visivel, `${onde}: the field is out of the console`);
            await aba.clicar("#historico");
            await aba.esperar(() => document.querySelector("main").classList.contains("historico"));
            const aberta = await aba.avaliar(() => document.getElementById("console").getBoundingClientRect().height);
            assert.ok(aberta >= tamanho[1] / 2, `${onde}: Histórico opens the console to ${aberta} px`);
        }
    });
});
