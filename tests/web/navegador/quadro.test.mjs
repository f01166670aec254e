// In one browser engine: the board and its keys.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { colar, CONTINUAR, ctrlD, LETRA, linha, MENU, NENHUMA, tecla } from "../nativo.mjs";
import {
    abrir,
    abrirPar,
    barreira,
    conferir,
    esperarToque,
    fazerNaPagina,
    MOTOR,
    NAO_PODE,
    PAGINA,
    quadrosDepois,
    reproduzir,
    usarMotor,
} from "./pagina.mjs";

usarMotor();

// What the board shows, read off the page, with the game's output so far.
function quadroNaPagina() {
    const desenho = document.getElementById("desenho");
    const teclas = document.getElementById("teclas");
    return {
        nome: desenho.getAttribute("aria-label"),
        partes: [...desenho.querySelectorAll(".parte")].filter((parte) => getComputedStyle(parte).visibility === "visible").length,
        mascara: document.getElementById("mascara").textContent,
        desligadas: [...document.querySelectorAll("#teclas-letra button")].filter((t) => t.getAttribute("aria-disabled") === "true")
            .map((t) => t.firstChild.textContent).join(""),
        grupos: [...teclas.children].filter((grupo) => grupo.matches("[role=toolbar]") && !teclas.hidden && !grupo.hidden)
            .map((grupo) => grupo.getAttribute("aria-label") ?? document.getElementById(grupo.getAttribute("aria-labelledby")).textContent),
        // Never both: the rules' card stands in the drawing's place, and an end's card in the
        // errors' line.
        regrasComDesenho: !document.getElementById("regras").hidden && desenho.getClientRects().length > 0,
        cartaoSobreErros: document.getElementById("situacao").textContent !== "" &&
            getComputedStyle(document.getElementById("erros")).visibility === "visible",
        saida: window.forca.saida,
    };
}

// What the board should show after `saida`, by the test's own reading of the dialogue, written
// apart from the page's: the round's errors and parts, its word as last shown (or whole, once it
// has ended), the letters tried, and the keys of the question that waits. Once every word is
// guessed the figure is free; the farewell clears the board.
function quadroDaSaida(saida) {
    const inicio = saida.lastIndexOf("   RODADA ATUAL");
    const rodada = inicio < 0 ? "" : saida.slice(inicio);
    const despedida = saida.endsWith("Saindo do jogo... Obrigado por jogar!\n");
    // The farewell after the session's end clears the board; one mid-round leaves the round on it.
    const limpa = despedida && (rodada === "" || rodada.includes(MENU));
    const livre = rodada.includes("acertou todas as palavras do jogo!") && !despedida;
    const erros = limpa || livre ? 0 : rodada.includes("\nFim de jogo!") ? 6 : Number(rodada.match(/.*\nErros: (\d) de 6\n/s)?.[1] ?? 0);
    const acabou = rodada.match(/(?:Voce acertou a palavra|A palavra era): ([A-Z]+)\n/);
    const mostrada = rodada.match(/.*\nPalavra: ((?:\S )+)\n/s)?.[1].replaceAll(" ", "") ?? "";
    const tentadas = new Set([...rodada.matchAll(/A letra '([A-Z])' (?:existe|nao esta)/g)].map((achado) => achado[1]));
    const pergunta = [[MENU, "Menu"], [LETRA, "Letras"], [CONTINUAR, "Outra palavra?"]].find(([p]) => saida.endsWith(p));
    return {
        nome: livre ? "Livre!" : `Erros: ${erros} de 6`,
        partes: erros,
        mascara: limpa ? "" : acabou ? acabou[1] : mostrada,
        desligadas: [...tentadas].sort().join(""),
        grupos: pergunta ? [pergunta[1]] : [],
        regrasComDesenho: false,
        cartaoSobreErros: false,
    };
}

async function conferirQuadro(aba, contexto) {
    const { saida, ...quadro } = await aba.avaliar(quadroNaPagina);
    assert.deepEqual(quadro, quadroDaSaida(saida), `${contexto}: the board is out of step with the transcript`);
    return quadro;
}

// After every step, the board says what the transcript says; after every error the drawing's name
// and picture change.
function vigiarQuadro() {
    let antes = null;
    return async (aba, i) => {
        const quadro = await conferirQuadro(aba, `after step ${i}`);
        if (await aba.avaliar(() => !document.getElementById("regras").hidden)) {
            return;  // the rules' card stands in the drawing's place
        }
        await aba.avaliar(() => document.getAnimations().forEach((animacao) => animacao.finish()));
        const retrato = await aba.retrato("#desenho");
        if (antes && quadro.partes > antes.quadro.partes) {
            assert.notEqual(quadro.nome, antes.quadro.nome);
            assert.notEqual(retrato, antes.retrato, `after step ${i} the drawing's picture is the same`);
        }
        antes = { quadro, retrato };
    };
}

describe(`in ${MOTOR}, the board and its keys`, () => {
    const meios = [["clicks on a desktop", {}]];
    if (!NAO_PODE.telefone && !NAO_PODE.toque) {
        meios.push(["taps on a phone", { telefone: true, tocar: true }]);
    }
    for (const [meio, { telefone, tocar }] of meios) {
        // A whole session played by the keys alone, by click or by touch, writes the native game's
        // bytes.
        test(`a whole session by the keys alone, by ${meio}`, async () => {
            const { nativo, aba } = await abrirPar({ telefone });
            nativo.fazer(tecla("Regras", "1"), tecla("Jogar", "2"), ...[...NENHUMA].map((letra) => tecla(letra)));
            await nativo.ate("Total de palavras acertadas: 0\n");
            nativo.fazer(tecla("Jogar", "2"));
            await nativo.acertarRodada({ jogada: tecla });
            await nativo.ate(CONTINUAR);
            nativo.fazer(tecla("Sim", "S"));
            await nativo.acertarRodada({ jogada: tecla });
            await nativo.ate(CONTINUAR);
            nativo.fazer(tecla("Não", "N"), tecla("Sair", "3"));
            const esperado = await nativo.terminar();
            await conferirQuadro(aba, "at load");
            await reproduzir(aba, esperado, nativo.passos, { tocar, durante: vigiarQuadro() });
            await conferirQuadro(aba, "after the end");
        });
    }

    // Lines from the field, a paste, repeated, accented and digits: the board follows, byte for
    // byte.
    test("the board follows the field, a paste and odd input", () =>
        conferir(async (nativo) => {
            nativo.fazer(tecla("Jogar", "2"), linha("a"), tecla("E"), colar("io\n"), linha("b"), linha("b"),
                         linha("é"), linha("7"), ctrlD());
        }, { durante: vigiarQuadro() }));

    // A double tap is one press, and a tap while the game answers or after the end sends nothing.
    test("a double tap, a tap mid-answer and after the end", async () => {
        const aba = await abrir(PAGINA);
        await aba.apertar("Regras", { duas: true });
        await barreira(aba);
        let { saida } = await aba.avaliar(quadroNaPagina);
        assert.equal(saida.split("REGRAS DO JOGO").length, 2, "the rules once");
        await fazerNaPagina(aba, tecla("Jogar", "2"));
        // Two taps in one moment: in Chromium and Firefox the second comes while the game answers
        // the first, and sends nothing; WebKit lets the game answer between them, and then the
        // second is a guess of its own. Never is one sent twice.
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.avaliar(() => ["A", "E", "A"].forEach((l) => document.querySelector(`#teclas-letra [data-linha=${l}]`).click()));
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        await barreira(aba);
        ({ saida } = await aba.avaliar(quadroNaPagina));
        assert.equal(saida.split("A letra 'A'").length, 2, "A once");
        assert.ok(saida.split("A letra 'E'").length <= 2, "E at most once");
        await conferirQuadro(aba, "after taps at once");
        await fazerNaPagina(aba, ctrlD());
        // A click is handled as it is dispatched, and a run that has ended writes nothing more.
        await aba.avaliar(() => document.querySelector("#teclas-letra [data-linha=I]").click());
        assert.equal((await aba.avaliar(quadroNaPagina)).saida, saida + "\nSaindo do jogo... Obrigado por jogar!\n");
        await conferirQuadro(aba, "after a tap after the end");
    });

    // A line sent from the field, and what moves on the board once the game has answered it: taken
    // in the first frame after the answer, when every movement it began is under way. What the
    // step before began is finished first: a miss's shake may outlast a quick answer.
    const movidas = (aba, texto) => aba.avaliar((t) => new Promise((pronto) => {
        document.getAnimations().forEach((animacao) => animacao.finish());
        const antes = window.forca.esperas;
        document.getElementById("linha").value = t;
        document.getElementById("console").requestSubmit();
        const olhar = () => {
            if (window.forca.esperas === antes) {
                requestAnimationFrame(olhar);
                return;
            }
            pronto(document.getAnimations().map(({ effect: { target } }) =>
                target.id || target.getAttribute("class")?.split(" ")[0] || target.localName));
        };
        requestAnimationFrame(olhar);
    }), texto);

    for (const calmo of [false, true]) {
        test(calmo ? "with reduced motion asked for, nothing on the board moves at a miss or a hit" :
            "a miss draws its part in and shakes the word, and a found letter lands",
             { skip: calmo && NAO_PODE.calmo }, async () => {
            const aba = await abrir(PAGINA, { calmo });
            await fazerNaPagina(aba, linha("2"));
            const vistos = { acerto: null, erro: null };
            for (const letra of "AEIOURSTNMBCDLPG") {
                const mascara = await aba.avaliar(() => document.getElementById("mascara").textContent);
                const movido = await movidas(aba, letra);
                const achou = (await aba.avaliar(() => document.getElementById("mascara").textContent)) !== mascara;
                vistos[achou ? "acerto" : "erro"] ??= movido;
                if (vistos.acerto && vistos.erro) {
                    break;
                }
            }
            // Histórico's triangle turns as it opens, unless less motion is asked for.
            const triangulo = await aba.avaliar(() => new Promise((pronto) => {
                document.getElementById("historico").click();
                requestAnimationFrame(() => pronto(document.getAnimations().length));
            }));
            if (calmo) {
                assert.deepEqual(vistos, { acerto: [], erro: [] });
                assert.equal(triangulo, 0, "Histórico's triangle turned");
                return;
            }
            assert.ok(vistos.acerto.includes("achada") && !vistos.acerto.includes("mascara"), `a hit moved ${vistos.acerto}`);
            assert.ok(vistos.erro.includes("parte") && vistos.erro.includes("mascara"), `a miss moved ${vistos.erro}`);
            assert.ok(triangulo > 0, "Histórico's triangle did not turn");
        });
    }

    test("Jogar de novo starts with a fresh board", async () => {
        const aba = await abrir(PAGINA);
        for (const passo of [tecla("Jogar", "2"), ...[...NENHUMA].map((letra) => tecla(letra))]) {
            await fazerNaPagina(aba, passo);
        }
        assert.equal((await conferirQuadro(aba, "after a lost round")).partes, 6);
        await fazerNaPagina(aba, ctrlD());
        const { partes, mascara } = await conferirQuadro(aba, "after the farewell");
        assert.deepEqual([partes, mascara], [0, ""], "the farewell clears the board");
        await esperarToque(aba);  // Jogar de novo stands where the last key tapped did
        await aba.clicar("#novamente");
        await aba.esperar(() => window.forca.esperando);
        assert.deepEqual(await conferirQuadro(aba, "in a new run"),
            { nome: "Erros: 0 de 6", partes: 0, mascara: "", desligadas: "", grupos: ["Menu"],
              regrasComDesenho: false, cartaoSobreErros: false });
        await fazerNaPagina(aba, linha("2"));
        assert.equal(await aba.avaliar(() => document.querySelector("#teclas-letra [tabindex='0']").dataset.linha), "A",
                     "the new run's first round is entered at A");
    });

    // On a phone, every key is big enough, all 26 letters are on screen and nothing scrolls
    // sideways, either way up.
    test("on a phone, either way up: every key big enough",
         { skip: NAO_PODE.telefone }, async (t) => {
        if (NAO_PODE.toque) {
            t.diagnostic(NAO_PODE.toque);
        }
        const medir = (aba) => aba.avaliar(() => ({
            teclas: [...document.querySelectorAll("#teclas button")].filter((botao) => botao.offsetParent)
                .map((botao) => {
                    const caixa = botao.getBoundingClientRect();
                    return [botao.firstChild.textContent, caixa.left, caixa.top, caixa.right, caixa.bottom];
                }),
            largura: innerWidth,
            altura: innerHeight,
            rolagem: document.documentElement.scrollWidth,
            campo: document.activeElement === document.getElementById("linha"),
        }));
        const conferirMedidas = (medidas, onde, quantas) => {
            assert.equal(medidas.teclas.length, quantas, `${onde}: keys shown`);
            for (const [nome, esquerda, topo, direita, baixo] of medidas.teclas) {
                assert.ok(direita - esquerda >= 40 && baixo - topo >= 40, `${onde}: ${nome} is ${direita - esquerda}x${baixo - topo}`);
                assert.ok(esquerda >= 0 && topo >= 0 && direita <= medidas.largura && baixo <= medidas.altura, `${onde}: ${nome} is off the screen`);
            }
            assert.ok(medidas.rolagem <= medidas.largura, `${onde}: the page is ${medidas.rolagem} px wide`);
        };
        const aba = await abrir(PAGINA, { telefone: true });
        const tocar = !NAO_PODE.toque;
        let medidas = await medir(aba);
        conferirMedidas(medidas, "the menu", 3);
        if (tocar) {
            assert.equal(medidas.campo, false, "the field took the focus at load, and so the phone's keyboard");
        }
        await fazerNaPagina(aba, tecla("Jogar", "2"), { tocar });
        await fazerNaPagina(aba, tecla("A"), { tocar });
        for (const [largura, altura] of [[360, 640], [640, 360], [360, 640]]) {
            await aba.girar(largura, altura);
            await aba.esperar(([l, a]) => innerWidth === l && innerHeight === a, [largura, altura]);
            await quadrosDepois(aba);
            medidas = await medir(aba);
            conferirMedidas(medidas, `${largura}x${altura}`, 26);
            if (tocar) {
                assert.equal(medidas.campo, false, "the field took the focus after a tap");
            }
            await conferirQuadro(aba, `turned to ${largura}x${altura}`);
        }
    });
});
