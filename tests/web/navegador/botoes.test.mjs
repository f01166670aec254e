// In one browser engine: the page's buttons and keys: Encerrar, stray taps, the keyboard, marks by
// shape.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { REPETICAO } from "../../../web/toques.mjs";
import { botao, ctrlD, LETRA, linha, MENU, NENHUMA, rodadaDeduzida, SAIDA } from "../nativo.mjs";
import {
    abrir,
    barreira,
    fazerNaPagina,
    ganharRodada,
    MOTOR,
    NAO_PODE,
    PAGINA,
    perderRodada,
    usarMotor,
} from "./pagina.mjs";

usarMotor();

// The contrast of two CSS colours, "rgb(r, g, b)", as WCAG reckons it.
function contraste(uma, outra) {
    const luz = (cor) => {
        const [r, g, b] = cor.match(/[\d.]+/g).slice(0, 3).map((n) => {
            const c = Number(n) / 255;
            return c <= 0.03928 ? c / 12.92 : ((c + 0.055) / 1.055) ** 2.4;
        });
        return 0.2126 * r + 0.7152 * g + 0.0722 * b;
    };
    const [clara, escura] = [luz(uma), luz(outra)].sort((a, b) => b - a);
    return (clara + 0.05) / (escura + 0.05);
}

describe(`in ${MOTOR}, the page's buttons and keys`, () => {
    // Encerrar mid-round asks once: Voltar and Escape go back to the round, and its Encerrar ends
    // the input.
    test("Encerrar mid-round: Voltar, Escape, then Encerrar", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        const aberta = () => aba.avaliar(() => document.getElementById("confirmacao").open);
        for (const voltar of [() => aba.clicar("#voltar"), () => aba.tecla("#voltar", "Escape")]) {
            await aba.clicar("#encerrar");
            assert.equal(await aberta(), true, "Encerrar asked nothing");
            assert.equal(await aba.avaliar(() => document.activeElement.id), "voltar");
            await voltar();
            await aba.esperar(() => !document.getElementById("confirmacao").open);
            // The focus back where it was, given again a moment on for a screen reader's sake.
            await aba.esperar(() => document.activeElement.id === "encerrar");
            const estado = await aba.avaliar(() => [window.forca.esperando, window.forca.esperas,
                                                    window.forca.status ?? null]);
            assert.deepEqual(estado, [true, 2, null], "the round goes on");
        }
        await fazerNaPagina(aba, botao());
        assert.equal(await aba.avaliar(() => window.forca.fim), 0);
        assert.ok((await aba.avaliar(() => window.forca.saida)).endsWith(SAIDA));
    });

    // (what the page is at first, the button clicked twice 150 ms apart, and what must then hold)
    const duplos = [
        ["Regras shows the rules once", [], "#teclas-menu [data-linha='1']",
            (saida) => assert.equal(saida.split("REGRAS DO JOGO").length, 2)],
        ["Jogar guesses no letter with its second half", [], "#teclas-menu [data-linha='2']",
            (saida) => assert.ok(saida.endsWith(LETRA) && !saida.includes("A letra"), saida.slice(-200))],
        ["Jogar de novo starts one run, at its menu, with Encerrar on", [ctrlD()], "#novamente",
            (saida, estado) => {
                assert.equal(saida.split("JOGO DA FORCA").length, 2, saida);
                // Its menu's wait, and the barrier's.
                assert.deepEqual(estado, { esperas: 2, encerrar: true, status: null });
            }],
    ];
    for (const [nome, antes, seletor, conferir] of duplos) {
        test(`a double click of ${nome}`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of antes) {
                await fazerNaPagina(aba, passo);
            }
            await aba.esperar((s) => document.querySelector(s).offsetParent, seletor);
            await aba.clicarDuasVezes(seletor, 150);
            await barreira(aba);
            conferir(await aba.avaliar(() => window.forca.saida), await aba.avaliar(() => {
                const encerrar = document.getElementById("encerrar");
                const ligado = !encerrar.disabled && !encerrar.hidden;
                return { esperas: window.forca.esperas, encerrar: ligado, status: window.forca.status ?? null };
            }));
        });
    }

    // The keyboard: a Tab stop a group, the arrows, Home and End over every key, tried ones too,
    // then Histórico and Encerrar.
    test("the keyboard: Tab stops, arrows, Home and End", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        const focada = () => aba.avaliar(() => {
            const elemento = document.activeElement;
            return elemento.id || elemento.textContent.trim()[0];
        });
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.equal(await focada(), "R", "the menu's keys after the field");
        for (const id of ["estatisticas", "historico", "encerrar"]) {
            await aba.teclar("Tab");
            assert.equal(await focada(), id);
        }
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, linha("b"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        // Nine keys a row at this size: Up and Down go to the key above or below, and no further.
        const passos = [["Tab", "A"], ["ArrowRight", "B"], ["ArrowRight", "C"], ["ArrowLeft", "B"], ["ArrowLeft", "A"],
                        ["ArrowLeft", "Z"], ["Home", "A"],
                        ["End", "Z"], ["ArrowUp", "Q"], ["ArrowUp", "H"], ["ArrowUp", "H"], ["ArrowLeft", "G"],
                        ["ArrowDown", "P"], ["ArrowDown", "Y"], ["ArrowDown", "Y"], ["Home", "A"], ["ArrowDown", "J"]];
        for (const [tecla, esperada] of passos) {
            await aba.teclar(tecla);
            assert.equal(await focada(), esperada, `after ${tecla}`);
        }
        await aba.teclar("Home");
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.teclar("Enter");
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        assert.match(await aba.avaliar(() => window.forca.saida), /A letra 'A' [^\n]*\n[^']*$/);
        assert.equal(await focada(), "A", "the focus stays on the key pressed");
        // A tried key is read with its letter and its result, and a press on it sends nothing: the
        // next answer is C's, after A's.
        const lidas = await aba.avaliar(() => ["A", "B"].map((letra) => {
            const tecla = document.querySelector(`#teclas-letra [data-linha=${letra}]`);
            return [tecla.getAttribute("aria-disabled"), tecla.getAttribute("aria-label")];
        }));
        const saidaAgora = await aba.avaliar(() => window.forca.saida);
        assert.deepEqual(lidas, ["A", "B"].map((letra) =>
            ["true", `${letra}, ${new RegExp(`A letra '${letra}' existe`).test(saidaAgora) ? "está" : "não está"} na palavra`]));
        for (const tecla of ["Enter", "ArrowRight", "Enter", "ArrowRight", "Enter"]) {
            await aba.teclar(tecla);  // A again, B, then C
        }
        await aba.esperar((n) => window.forca.esperas > n + 1, esperas);
        const saida = await aba.avaliar(() => window.forca.saida);
        assert.deepEqual([...saida.matchAll(/A letra '(.)'/g)].map((achado) => achado[1]), ["B", "A", "C"]);
        await aba.teclar("Tab");
        assert.equal(await focada(), "estatisticas");
    });

    test("the focus follows the question to its keys", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        await aba.teclar("ArrowRight");
        assert.equal(await aba.avaliar(() => document.activeElement.textContent), "Jogar");
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.teclar("Enter");
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        await aba.esperar(() => document.activeElement.dataset.linha === "A");
        // Named by the answer, the group's name, then its own.
        const nome = await aba.avaliar(() => document.activeElement.getAttribute("aria-label"));
        assert.match(nome, /^RODADA ATUAL\. .* Digite uma letra: Letras, A$/);
        // Pressed (another key first, so that Enter is no second press of Jogar's), it is named by
        // its result.
        await aba.teclar("Shift");
        await aba.teclar("Enter");
        await aba.esperar((n) => window.forca.esperas > n + 1, esperas);
        assert.match(await aba.avaliar(() => document.activeElement.getAttribute("aria-label")), /^A, (não )?está na palavra$/);
    });

    // Enter pressed twice at once on a key guesses it once, and a new round's keys are entered at
    // A.
    test("Enter twice at once on a key: one guess", async (t) => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => {
            document.getElementById("linha").focus();
            window.cliques = [];
            addEventListener("click", (evento) => window.cliques.push(evento.timeStamp), true);
        });
        await aba.teclar("Tab");
        const esperas = await aba.avaliar(() => window.forca.esperas);
        for (const tecla of ["Enter", "Enter", "ArrowRight", "Enter"]) {
            await aba.teclar(tecla);  // A, A again, which is tried now, then B
        }
        await aba.esperar((m) => window.forca.esperas >= m, esperas + 2);
        const saida = await aba.avaliar(() => window.forca.saida);
        assert.deepEqual([...saida.matchAll(/A letra '(.)'/g)].map((achado) => achado[1]), ["A", "B"]);
        const [um, outro] = await aba.avaliar(() => window.cliques);
        t.diagnostic(`the two presses came ${Math.round(outro - um)} ms apart`);
        // The Tab stop wanders through the round: the next one must start at A all the same.
        for (const tecla of ["ArrowRight", "ArrowRight"]) {
            await aba.teclar(tecla);
        }
        await aba.avaliar(() => document.getElementById("linha").focus());
        await ganharRodada(aba);
        await fazerNaPagina(aba, linha("s"));
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.equal(await aba.avaliar(() => document.activeElement.dataset.linha), "A");
    });

    // (how far the run went, whether Encerrar says a round would be lost, and the board's card once
    // it has ended: Encerrar's mid-session, else the game's farewell alone)
    const ADEUS = "Saindo do jogo... Obrigado por jogar!";
    const fins = [
        ["at the menu", [], false, [ADEUS, ""]],
        ["mid-round", [linha("2"), linha("a")], true, ["Jogo encerrado.", ADEUS]],
        ["after a lost round", [linha("2"), ...perderRodada], false, [ADEUS, ""]],
        ["after a won round and no", [linha("2"), ganharRodada, linha("n")], false, [ADEUS, ""]],
    ];
    for (const [nome, passos, perdida, textos] of fins) {
        // It asks first, saying so when a round is lost, and the board's card then ends the game.
        test(`Encerrar ${nome}`, async () => {
            const aba = await abrir(PAGINA);
            for (const passo of passos) {
                await (typeof passo === "function" ? passo(aba) : fazerNaPagina(aba, passo));
            }
            const cabeca = await aba.avaliar(() => document.querySelector("header").getBoundingClientRect().height);
            await aba.clicar("#encerrar");
            assert.deepEqual(await aba.avaliar(() => [document.getElementById("confirmacao").open,
                document.getElementById("pergunta-encerrar").innerText.trim()]),
                [true, `Encerrar o jogo?${perdida ? " A rodada em curso se perde." : ""}`]);
            await aba.clicar("#confirmar");
            assert.equal(await aba.avaliar(() => window.forca.fim), 0);
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            assert.deepEqual(await aba.avaliar(() => ["situacao", "placar"].map((id) => document.getElementById(id).textContent)), textos);
            assert.equal(await aba.avaliar(() => document.querySelector("header").getBoundingClientRect().height), cabeca,
                         "the header keeps Encerrar's room");
        });
    }

    test("while the game asks for another word, the question stands beside Sim and Não", async () => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        await ganharRodada(aba);
        const [texto, ao, lado] = await aba.avaliar(() => {
            const caixa = (s) => document.querySelector(s).getBoundingClientRect();
            const [pergunta, sim] = [caixa("#pergunta-continuar"), caixa("#teclas-continuar [data-linha=S]")];
            return [document.getElementById("pergunta-continuar").textContent, pergunta.width > 0 && pergunta.top < sim.bottom,
                    sim.top < pergunta.bottom && pergunta.right <= sim.left];
        });
        assert.deepEqual([texto, ao, lado], ["Outra palavra?", true, true]);
    });

    const esquemas = NAO_PODE.escuro ? [false] : [false, true];
    for (const escuro of esquemas) {
        // The focus ring stands out 3:1 from the key's border and from the page, in each scheme.
        test(`the focus ring at 3:1${escuro ? ", dark" : ""}`, async () => {
            const aba = await abrir(PAGINA, { escuro });
            await aba.avaliar(() => document.getElementById("linha").focus());
            await aba.teclar("Tab");
            const [anel, borda, fundo] = await aba.avaliar(() => {
                const estilo = getComputedStyle(document.activeElement);
                return [estilo.outlineColor, estilo.borderTopColor, getComputedStyle(document.body).backgroundColor];
            });
            for (const [nome, cor] of [["the border", borda], ["the page", fundo]]) {
                assert.ok(contraste(anel, cor) >= 3, `the ring ${anel} against ${nome} ${cor}: ${contraste(anel, cor).toFixed(2)}`);
            }
        });
    }

    // Marks by shape: a missed key, a found one and a lost word's missing letters, told apart with
    // no colour.
    test("marks by shape, with no colour", async () => {
        const aba = await abrir(PAGINA);
        for (const passo of [linha("2"), linha("a"), linha("e"), linha("o"), linha("b")]) {
            await fazerNaPagina(aba, passo);
        }
        const cores = await aba.avaliar(() => [getComputedStyle(document.querySelector("#teclas-letra .certa")).backgroundColor,
                                                getComputedStyle(document.body).backgroundColor]);
        assert.ok(contraste(...cores) >= 3, `a found key's fill against the page: ${contraste(...cores).toFixed(2)}`);
        // A missed key against an untried one, which is the page's colour, in light and dark: 3:1 by
        // its fill, and its letter readable on it.
        for (const escuro of NAO_PODE.escuro ? [false] : [false, true]) {
            const outra = escuro ? await abrir(PAGINA, { escuro }) : aba;
            if (escuro) {
                for (const passo of [linha("2"), linha("b")]) {
                    await fazerNaPagina(outra, passo);
                }
            }
            const [fundo, letra, pagina] = await outra.avaliar(() => {
                const estilo = getComputedStyle(document.querySelector("#teclas-letra .errada"));
                return [estilo.backgroundColor, estilo.color, getComputedStyle(document.body).backgroundColor];
            });
            const esquema = escuro ? "dark" : "light";
            assert.ok(contraste(fundo, pagina) >= 3, `${esquema}: a missed key's fill at ${contraste(fundo, pagina).toFixed(2)}:1`);
            assert.ok(contraste(letra, fundo) >= 4.5, `${esquema}: a missed key's letter at ${contraste(letra, fundo).toFixed(2)}:1`);
        }
        // Every colour and letter the same, and the small marks gone: what still differs is shape.
        const semCor = () => {
            const estilo = document.head.appendChild(document.createElement("style"));
            estilo.textContent = `#teclas-letra button, #mascara span { color: transparent !important;
                background-color: transparent !important; border-color: #000 !important; }
                #teclas-letra .marca { display: none; }`;
            return null;
        };
        await aba.avaliar(semCor);
        const [errada, intacta] = [await aba.retrato("#teclas-letra [data-linha='B']"), await aba.retrato("#teclas-letra [data-linha='C']")];
        assert.notEqual(errada, intacta, "a missed key looks like an untried one");
        for (const letra of NENHUMA.slice(1)) {
            await fazerNaPagina(aba, linha(letra));
        }
        await aba.avaliar(() => ["perdida", "achada"].forEach((tipo) => { document.querySelector(`#mascara .${tipo}`).id = `uma-${tipo}`; }));
        const [perdida, achada] = [await aba.retrato("#uma-perdida"), await aba.retrato("#uma-achada")];
        assert.notEqual(perdida, achada, "a lost word's missing letter looks like a found one");
        // The card says the loss, and the word stands whole in its cells.
        assert.deepEqual(await aba.avaliar(() => ["situacao", "placar", "mascara"].map((id) => document.getElementById(id).textContent)),
            ["Fim de jogo! Voce foi enforcado.", "Total de palavras acertadas: 0",
             await aba.avaliar(() => window.forca.saida.match(/A palavra era: ([A-Z]+)/)[1])]);
    });

    test("every letter of the word, hidden or found, stands on its line at one height", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, linha("aeo"));  // every word holds one of them, and more
        const [celulas, escala] = await aba.avaliar(() => {
            document.getAnimations().forEach((animacao) => animacao.finish());  // each letter where it lands
            const mascara = document.getElementById("mascara").getBoundingClientRect();
            return [[...document.querySelectorAll("#mascara span")].map((lugar) => {
                const { left, width } = lugar.getBoundingClientRect();
                return [lugar.className, left - mascara.left + width / 2];
            }), devicePixelRatio];
        });
        assert.deepEqual([...new Set(celulas.map(([tipo]) => tipo))].sort(), ["achada", "oculta"]);
        // The lowest ink down the middle of each cell: its line.
        const { linhas, canais } = await aba.pixels("#mascara");
        const fundo = linhas[0].subarray(0, 3);
        const diferenca = (linha, x) => [0, 1, 2].reduce((soma, c) => soma + Math.abs(linha[x * canais + c] - fundo[c]),
                                                         0);
        const tinta = (linha, x) => diferenca(linha, x) > 150;
        const baixos = celulas.map(([tipo, meio]) => {
            const x = Math.round(meio * escala);
            let y = linhas.length - 1;
            while (y >= 0 && !tinta(linhas[y], x)) {
                y -= 1;
            }
            return `${tipo} ${y}`;
        });
        const alturas = baixos.map((b) => Number(b.split(" ")[1]));
        assert.ok(Math.max(...alturas) - Math.min(...alturas) <= 1 && Math.min(...alturas) > 0, `the lines' feet: ${baixos.join(", ")}`);
    });

    test("Enter held down on a letter key presses it once", { skip: NAO_PODE.repetir }, async (t) => {
        const aba = await abrir(PAGINA);
        await fazerNaPagina(aba, linha("2"));
        await aba.avaliar(() => {
            window.repetidas = 0;
            document.addEventListener("keydown", (evento) => {
                window.repetidas += evento.repeat ? 1 : 0;
            }, true);
        });
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.segurar("#teclas-letra button", "Enter", 20);
        await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas);
        await barreira(aba);
        const { repetidas, saida } = await aba.avaliar(() => ({
            repetidas: window.repetidas, saida: window.forca.saida,
        }));
        t.diagnostic(`${repetidas} of the presses were repeats`);
        assert.ok(repetidas > 0, "the driver held no key down");
        assert.equal(saida.match(/A letra '/g)?.length, 1, saida.slice(-300));
    });

    // Enter pressed again at once after the key that ends a round: the next question's key, which
    // the page has put under the focus, is not pressed by it.
    // (the round's end, the letters typed before its last, which it returns, the next question's
    // key that takes the focus, and what pressing that key would write)
    const fimDaRodada = [
        ["won", async (aba) => {
            for (;;) {
                const { letra, faltam } = rodadaDeduzida(await aba.avaliar(() => window.forca.saida));
                if (faltam === 1) {
                    return letra;
                }
                await fazerNaPagina(aba, linha(letra));
            }
        }, "S", "RODADA ATUAL"],
        ["lost", async (aba) => {
            for (const letra of NENHUMA.slice(0, -1)) {
                await fazerNaPagina(aba, linha(letra));
            }
            return NENHUMA.at(-1);
        }, "1", "REGRAS DO JOGO"],
    ];
    for (const [nome, antes, proxima, escrito] of fimDaRodada) {
        test(`Enter again at once after the key that ${nome} the round`, async (t) => {
            const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
            await fazerNaPagina(aba, linha("2"));
            const ultima = await antes(aba);
            await aba.avaliar((letra) => {
                window.pressoes = [];
                addEventListener("keydown", (evento) => window.pressoes.push(evento.timeStamp), true);
                document.querySelector(`#teclas-letra [data-linha=${letra}]`).focus();
            }, ultima);
            const esperas = await aba.avaliar(() => window.forca.esperas);
            const vezes = () => aba.avaliar((texto) => window.forca.saida.split(texto).length, escrito);
            const antesDela = await vezes();
            for (let i = 0; i < 3; i += 1) {
                await aba.teclar("Enter");
            }
            await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas);
            await aba.esperar((linha) => document.activeElement.dataset.linha === linha, proxima);
            const [um, ...outras] = await aba.avaliar(() => window.pressoes);
            if (outras.at(-1) - um >= REPETICAO) {
                t.skip(`the presses came ${Math.round(outras.at(-1) - um)} ms after the first: no double press`);
                return;
            }
            await barreira(aba);
            assert.equal(await vezes(), antesDela, `the next question's key was pressed: ${(await aba.avaliar(() => window.forca.saida)).slice(-300)}`);
        });
    }

    // A key of the next question typed once the round's end has been answered, before the focus
    // has followed the question to its keys: it answers that question.
    test("N typed at once after the key that won the round", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        await fazerNaPagina(aba, linha("2"));
        const ultima = await fimDaRodada[0][1](aba);
        await aba.avaliar((letra) => document.querySelector(`#teclas-letra [data-linha=${letra}]`).focus(), ultima);
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.teclar("Enter");
        await aba.esperar((n) => window.forca.esperas > n, esperas);
        await aba.teclar("n");
        await aba.esperar((n) => window.forca.esperas > n + 1, esperas);
        assert.ok((await aba.avaliar(() => window.forca.saida)).endsWith(`3 - Sair do jogo\n${MENU}`), "N did not answer the question");
        await aba.esperar(() => document.activeElement.closest("#teclas-menu"));
    });

    // What a player would type in the field, typed on the keys, presses its key there: a digit on
    // the menu's, a letter on the letters, N on Sim and Não.
    test("typed on the keys: a digit, a letter, N", async () => {
        const aba = await abrir(PAGINA, { tamanho: [1280, 800] });
        const focada = () => aba.avaliar(() => document.activeElement.dataset.linha);
        const teclar = async (tecla) => {
            const esperas = await aba.avaliar(() => window.forca.esperas);
            await aba.teclar(tecla);
            await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas);
            return aba.avaliar(() => window.forca.saida);
        };
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.ok((await teclar("2")).endsWith(LETRA));
        await aba.esperar(() => document.activeElement.dataset.linha === "A");
        assert.match(await teclar("c"), /A letra 'C' [^\n]*\n[^']*$/);
        assert.equal(await focada(), "C", "the focus on the key typed");
        await ganharRodada(aba);
        await aba.avaliar(() => document.getElementById("linha").focus());
        await aba.teclar("Tab");
        assert.equal(await focada(), "S");
        assert.ok((await teclar("n")).endsWith(`(S/N): \n${"=".repeat(19)}\n   JOGO DA FORCA   \n${"=".repeat(19)}\n1 - Regras do jogo\n` +
                                               `2 - Start\n3 - Sair do jogo\n${MENU}`), "N did not answer the question");
    });

    // An echo that turns the text right to left leaves the game's text after it as it was.
    test("a right-to-left echo leaves the game's text as it was", async () => {
        const aba = await abrir(PAGINA);
        // Sent without its line end: the game answers each letter on the echo's line.
        await fazerNaPagina(aba, linha("2"));
        await fazerNaPagina(aba, ctrlD("\u202Eab"));
        const ordem = await aba.avaliar(() => {
            const eco = [...document.querySelectorAll("#transcricao .eco")].find((e) => e.textContent.includes("\u202E"));
            const depois = document.createTreeWalker(document.getElementById("transcricao"), NodeFilter.SHOW_TEXT);
            depois.currentNode = eco.lastChild;
            const texto = depois.nextNode();
            const letra = (i) => {
                const trecho = document.createRange();
                trecho.setStart(texto, i);
                trecho.setEnd(texto, i + 1);
                return trecho.getBoundingClientRect().left;
            };
            const direita = [letra(0), letra(1), letra(2)].every((x, i, xs) => i === 0 || x > xs[i - 1]);
            return { inicio: texto.data.slice(0, 6), direita };
        });
        assert.ok(ordem.direita, `"${ordem.inicio}" after the echo is laid out right to left`);
    });

    test("a paste of one line joins the text typed, and sends nothing", async () => {
        const aba = await abrir(PAGINA);
        await aba.digitar("#linha", "a");
        // Once the field has handled the paste: anything it sent would have woken the game at once.
        await aba.avaliar(() => document.getElementById("linha").addEventListener("paste", () => setTimeout(() => {
            window.colado = true;
        }), { once: true }));
        await aba.colar("#linha", "e");
        await aba.esperar(() => window.colado);
        // A synthetic paste inserts nothing; a real one (Firefox's) inserts its text.
        const [campo, esperas] = await aba.avaliar(() => [document.getElementById("linha").value, window.forca.esperas]);
        assert.equal(esperas, 1, "the paste sent a line");
        assert.ok(["a", "ae"].includes(campo), `the field holds ${JSON.stringify(campo)}`);
    });

    test("Ctrl-D is kept from the browser, whose own shortcut it is too", async () => {
        const aba = await abrir(PAGINA);
        await aba.avaliar(() => addEventListener("keydown", (evento) => {
            window.ctrlDImpedido = evento.defaultPrevented;
        }));
        await fazerNaPagina(aba, ctrlD("1"));
        assert.equal(await aba.avaliar(() => window.ctrlDImpedido), true);
    });
});
