// What the layout's cases share: the sizes the page is made for, how a tab of each is opened, what
// is measured of the layout after every step and what is checked of it.

import assert from "node:assert/strict";

import { linha } from "../nativo.mjs";
import { abrir, fazerNaPagina, ganharRodada, MOTOR, NAO_PODE, PAGINA } from "./pagina.mjs";

// The sizes the page is made for, each with the least height of its drawing there, in px: phones
// either way up, a tablet, desktops, a desktop's window zoomed to 200% (in CSS px, 512x384), and
// one whose reader set a font of 32 px. Each narrower than 1000 px is a phone, touch and all. On
// the small phones upright the board keeps room for its longest end, every word won, in two lines.
export const TAMANHOS = [
    { tamanho: [320, 568], desenho: 72 }, { tamanho: [360, 640], desenho: 112 },
    { tamanho: [640, 360], desenho: 0.35 * 360 }, { tamanho: [568, 320], desenho: 0.35 * 320 },
    { tamanho: [667, 375], desenho: 0.35 * 375 }, { tamanho: [844, 390], desenho: 0.35 * 390 },
    { tamanho: [768, 1024], desenho: 0.25 * 1024 }, { tamanho: [1280, 800], desenho: 0.3 * 800 },
    { tamanho: [1920, 1080], desenho: 0.3 * 1080 },
    { nome: "1024x768 at 200% zoom", tamanho: [512, 384], zoom: 2, desenho: 0.35 * 384 },
    { nome: "1024x768 at a 32 px font", tamanho: [1024, 768], letra: 32, desenho: 0.35 * 768 },
].map((t) => ({ nome: t.tamanho.join("x"), telefone: t.tamanho[0] < 1000 && !t.zoom, ...t }));

// Phones either way up whose reader set a font of 32 px: the drawing shrinks, to a strip if it
// must, before anything overlaps or leaves the screen, and the page may scroll where nothing else
// fits.
export const LETRA_GRANDE = [[320, 568], [360, 640], [390, 844], [568, 320], [844, 390]]
    .map((tamanho) => ({ nome: `${tamanho.join("x")} at a 32 px font`, tamanho, letra: 32, telefone: true, desenho: 0 }));

// Phones either way up zoomed to 200%: a window half as large in CSS px, where every key is at
// least 24 px, the least target that a pointer needs.
export const ZOOM_NO_TELEFONE = [[360, 640], [390, 844], [844, 390]]
    .map(([largura, altura]) => ({ nome: `${largura}x${altura} at 200% zoom`, tamanho: [largura / 2, altura / 2], zoom: 2,
                                  telefone: true, desenho: 0, tecla: 24 }));

// Why an engine cannot show a size, if it cannot.
export function naoMostra({ tamanho: [largura], telefone, letra, zoom }) {
    return (telefone && largura < 447 && NAO_PODE.telefone) || (letra && MOTOR === "webkit" && NAO_PODE.letra) ||
        (zoom && NAO_PODE.zoom);
}

// A size's tab at the page, waiting at its first prompt. Where the driver cannot be a phone, a
// window as large stands in.
export function abrirTamanho({ tamanho, zoom, letra, telefone }, opcoes = {}) {
    return abrir(PAGINA, { tamanho, zoom, letra, telefone: telefone && !NAO_PODE.telefone, ...opcoes });
}

// What the layout is now, read off the page: the page's own scroll, the drawing's height as drawn
// (the picture keeps its proportions inside its box), how far apart the word's letters stand up
// and down, how far past the board, and their size against the page's rem, every button shown and those that overlap
// another or are covered, how far the transcript stands from its end, and where its last line is.
export async function medirLayout() {
    // The layout at rest: what a miss or a found letter moves is measured where it lands.
    document.getAnimations().forEach((animacao) => animacao.finish());
    // Once the page has drawn what the last step changed: the view follows the end a frame on.
    await new Promise((pronto) => requestAnimationFrame(() => requestAnimationFrame(pronto)));
    const caixa = (elemento) => elemento.getBoundingClientRect();
    const desenho = caixa(document.getElementById("desenho"));
    const letras = [...document.querySelectorAll("#mascara span")];
    const quadro = caixa(document.getElementById("quadro"));
    const topos = letras.map((letra) => caixa(letra).top);
    const consola = document.getElementById("console");
    const botoes = [...document.querySelectorAll("button")].filter((botao) => botao.offsetParent && !botao.closest("dialog") &&
        getComputedStyle(botao).visibility !== "hidden");
    const nome = (botao) => botao.firstChild.textContent.trim();
    const sobre = (a, b) => a.left < b.right - 0.5 && b.left < a.right - 0.5 &&
        a.top < b.bottom - 0.5 && b.top < a.bottom - 0.5;
    const fim = document.createRange();
    fim.selectNodeContents(document.getElementById("transcricao"));
    const linhas = [...fim.getClientRects()].filter((r) => r.width > 0);
    return {
        janela: [innerWidth, innerHeight],
        pagina: [document.documentElement.scrollWidth, document.documentElement.scrollHeight],
        // What the page shows of itself, rounded as its size is: at a zoom of MiniBrowser's the
        // window is a fraction of a px wider than innerWidth says.
        visivel: [document.documentElement.clientWidth, document.documentElement.clientHeight],
        desenho: Math.min(desenho.height, desenho.width * 140 / 120),
        desenhoEm: Math.round(desenho.top),
        degrau: topos.length ? Math.max(...topos) - Math.min(...topos) : 0,
        // How far the word runs past the board, either side.
        palavraFora: letras.length
            ? Math.max(0, quadro.left - caixa(letras[0]).left, caixa(letras.at(-1)).right - quadro.right) : 0,
        palavra: { letras: letras.length, px: parseFloat(getComputedStyle(document.getElementById("mascara")).fontSize),
                   rem: parseFloat(getComputedStyle(document.documentElement).fontSize) },
        teclas: [...document.querySelectorAll("#teclas button, #fim button")].filter((botao) => botao.offsetParent)
            .map((botao) => [nome(botao), ...Object.values(caixa(botao).toJSON()).slice(0, 4)]),
        sobrepostos: botoes.flatMap((a, i) => botoes.slice(i + 1).filter((b) => sobre(caixa(a), caixa(b))).map((b) => `${nome(a)} and ${nome(b)}`)),
        cobertos: botoes.filter((botao) => {
            const { left, top, width, height } = caixa(botao);
            return !botao.contains(document.elementFromPoint(left + width / 2, top + height / 2));
        }).map(nome),
        // Text that lies over a button: the board's, the header's and the transcript's boxes.
        textoSobre: [...document.querySelectorAll("h1, #mascara, #erros, #situacao, #placar, #regras, #pergunta-continuar, #console")]
            .filter((texto) => texto.offsetParent && texto.textContent.trim() && getComputedStyle(texto).visibility !== "hidden" &&
                getComputedStyle(texto.closest("header") ?? texto).clipPath === "none")  // not the title kept for screen readers alone
            .flatMap((texto) => botoes.filter((botao) => !texto.contains(botao) && sobre(caixa(texto), caixa(botao)))
                .map((botao) => `#${texto.id || texto.localName} over ${nome(botao)}`)),
        fim: consola.scrollHeight - consola.clientHeight - consola.scrollTop,
        ultimaLinha: linhas.length ? [linhas.at(-1).top, linhas.at(-1).bottom] : null,
        console: [caixa(consola).top, caixa(consola).bottom],
        situacao: document.getElementById("situacao").textContent,
        livre: getComputedStyle(document.getElementById("livre")).display !== "none" &&
            document.getElementById("livre").getBoundingClientRect().width > 0,
    };
}

export function conferirLayout(medidas, onde, { drawing, rolar = false, palavra = false, tecla = 40 } = {}) {
    const [largura, altura] = medidas.janela;
    assert.ok(medidas.pagina[0] <= medidas.visivel[0], `${onde}: the page is ${medidas.pagina[0]} px wide`);
    if (!rolar) {
        assert.ok(medidas.pagina[1] <= medidas.visivel[1], `${onde}: the page is ${medidas.pagina[1]} px tall, and scrolls`);
        assert.deepEqual(medidas.sobrepostos, [], `${onde}: buttons that overlap`);
        assert.deepEqual(medidas.cobertos, [], `${onde}: buttons that something covers`);
    }
    assert.deepEqual(medidas.textoSobre, [], `${onde}: text over a button`);
    if (drawing) {
        assert.ok(medidas.desenho >= drawing, `${onde}: the drawing is ${medidas.desenho} px tall`);
    }
    assert.ok(medidas.degrau < 2, `${onde}: the word is on more than one line`);
    assert.ok(medidas.palavraFora < 1, `${onde}: the word runs ${medidas.palavraFora} px past the board`);
    const { letras, px, rem } = medidas.palavra;
    if (palavra && letras > 0) {
        const menor = letras <= 6 ? 2 : 1.25;
        assert.ok(px >= menor * rem - 0.5, `${onde}: the word of ${letras} letters is ${px} px, under ${menor}rem`);
    }
    for (const [nome, x, y, largo, alto] of medidas.teclas) {
        assert.ok(largo >= tecla && alto >= tecla, `${onde}: ${nome} is ${largo}x${alto}`);
        if (!rolar) {
            assert.ok(x >= 0 && y >= 0 && x + largo <= largura && y + alto <= altura, `${onde}: ${nome} is off the screen`);
        }
    }
}

// In the page: the letter keys that, each brought into view, a tap at its centre does not reach,
// or that stay off the screen: where the page scrolls, every key must still take its own taps.
export const teclasForaDeAlcance = () => [...document.querySelectorAll("#teclas-letra button")].filter((tecla) => {
    tecla.scrollIntoView({ block: "nearest" });
    const { left, top, width, height } = tecla.getBoundingClientRect();
    return !tecla.contains(document.elementFromPoint(left + width / 2, top + height / 2)) ||
        top < -0.5 || top + height > innerHeight + 0.5;
}).map((tecla) => tecla.dataset.linha);

// The transcript's last line in its box and on the screen.
export function conferirUltimaLinha(medidas, onde) {
    const [topo, baixo] = medidas.ultimaLinha;
    assert.ok(topo >= medidas.console[0] - 1 && baixo <= medidas.console[1] + 1 && baixo <= medidas.janela[1] + 1,
              `${onde}: the transcript's last line, at ${topo}-${baixo}, is out of its box, at ${medidas.console.join("-")}`);
}

// Wins every round of a session by typing, each word deduced from its mask, and says "3" at the
// menu; `depois` runs after every step, with the round.
export async function acertarTudo(aba, depois) {
    await fazerNaPagina(aba, linha("2"));
    await depois("the first round", 1);
    for (let rodada = 1; ; rodada += 1) {
        await ganharRodada(aba, () => depois(`round ${rodada}`, rodada));
        if (rodada === 11) {
            break;
        }
        await fazerNaPagina(aba, linha("s"));
    }
    await fazerNaPagina(aba, linha("3"));
    await depois("the farewell");
}
