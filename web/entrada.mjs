// What the player sent, on its way to the game: each line queued as it comes, echoed and encoded
// when the game comes to it, in portions of a paste of megabytes, so that the moment of a paste
// costs no more than one of a page; and handed to the game in pieces as it asks.

import { criarFila } from "./fila.mjs";

export const PORCAO = 64 * 1024;  // characters of what the player sent echoed at a time

const utf8 = new TextEncoder();

// Where the portion of `texto` from `inicio` ends: at a line end within `porcao` characters, if
// there is one, and never between the halves of a character.
export function fimDaPorcao(texto, inicio, porcao = PORCAO) {
    if (texto.length - inicio <= porcao) {
        return texto.length;
    }
    const quebra = texto.lastIndexOf("\n", inicio + porcao - 1);
    let fim = quebra >= inicio ? quebra + 1 : inicio + porcao;
    if (/[\uD800-\uDBFF]/.test(texto[fim - 1])) {
        fim -= 1;
    }
    return fim;
}

// Each portion is echoed as it goes to the game: `ecos()` gives those echoed since it was last
// asked, each [porcao, its length in UTF-8], for the run to show.
export function criarEntrada({ porcao = PORCAO } = {}) {
    const aEnviar = criarFila();  // { texto, inicio }: sent, and not yet echoed from `inicio` on
    const enviadas = criarFila(); // bytes echoed and not yet taken by the game, in order
    let ecoadas = [];             // portions echoed and not yet asked for
    let comecadas = 0;            // the items of `enviadas` from which the game has taken bytes
    let cabecaTocada = false;     // whether the first of them is one

    function preparar() {
        const linha = aEnviar.primeira;
        const fim = fimDaPorcao(linha.texto, linha.inicio, porcao);
        const inteira = linha.inicio === 0 && fim === linha.texto.length;
        const parte = inteira ? linha.texto : linha.texto.slice(linha.inicio, fim);
        if (fim === linha.texto.length) {
            aEnviar.tirar();
        } else {
            linha.inicio = fim;
        }
        const bytes = utf8.encode(parte);
        ecoadas.push([parte, bytes.length]);
        enviadas.por(bytes);
    }

    return {
        // The portions echoed since this was last asked, in order.
        ecos() {
            const dadas = ecoadas;
            ecoadas = [];
            return dadas;
        },

        terminada: false,  // the player has ended the input, after what was sent before

        // A line the player sent, its end included; "" ends the input. Echoed at once, unless what
        // came before it waits yet.
        enviar(texto) {
            if (!texto) {
                this.terminada = true;
                return;
            }
            const linha = { texto, inicio: 0 };
            aEnviar.por(linha);
            if (aEnviar.primeira === linha) {
                preparar();
            }
        },

        // A line for the game that is echoed already, as a replay's.
        porEcoada(texto) {
            enviadas.por(utf8.encode(texto));
        },

        // Whether the game has something to take: input, or the end of it.
        get haLinha() {
            return !enviadas.vazia || !aEnviar.vazia || this.terminada;
        },

        // Whether the next bytes for the game are echoed as it takes them.
        get aEcoar() {
            return enviadas.vazia && !aEnviar.vazia;
        },

        // How many of the lines handed to the game it has begun to take, those echoed already
        // (porEcoada) first.
        get comecadas() {
            return comecadas;
        },

        // Up to `tamanho` bytes for the game, in order, of one line at most; none at the end of
        // the input.
        tirar(tamanho) {
            if (enviadas.vazia && !aEnviar.vazia) {
                preparar();
            }
            if (enviadas.vazia) {
                return new Uint8Array(0);
            }
            if (!cabecaTocada) {
                comecadas += 1;
                cabecaTocada = true;
            }
            const primeira = enviadas.primeira;
            if (primeira.length <= tamanho) {
                cabecaTocada = false;
                return enviadas.tirar();
            }
            enviadas.primeira = primeira.subarray(tamanho);
            return primeira.subarray(0, tamanho);
        },
    };
}
