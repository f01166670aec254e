// What the transcript keeps, with no DOM: the text gathered as it comes, the blocks it is laid out
// in, and what goes once the scrollback is full. The page (transcricao.mjs) only applies what this
// decides.
//
// A piece is a text of the game's or an echo of a line the player sent: { texto, eco, linhas }.
// Pieces are gathered (acrescentar) and laid out when the page asks (assentar): the ended lines
// in blocks of about BLOCO characters that end at a line end, and the line not yet ended apart,
// as `aberta`. Of a long run only the scrollback's last LINHAS_NA_TELA lines are kept, as a
// terminal keeps them: what lies beyond them goes at once, whatever the size of a paste, and is
// counted in `retiradas`. A block's text is handed out once (encher); until then it waits, so
// that a block that the next answers of a paste push out is never made into nodes.

export const LINHAS_NA_TELA = 10000;
export const BLOCO = 4096;
export const LINHAS_CHEIAS = 150;  // lines at the end that are always filled: more than a screen holds
// Blocks in a group. The browser keeps each block's content-visibility in step with the view at
// every frame, and 10,000 lines are some seventy blocks: on a phone slowed 4x, a tap took 5 ms
// longer for it. Older blocks go into groups, each skipped whole while off the screen.
export const GRUPO = 8;

// How many groups, of `grupo` blocks each, the oldest of `soltos` blocks in no group go into: the
// newest `grupo` to 2 * `grupo` - 1 stay out of one, so the end of the transcript is never in a group.
export const gruposDe = (soltos, grupo = GRUPO) => Math.max(0, Math.floor(soltos / grupo) - 1);

export function contarLinhas(texto) {
    let linhas = 0;
    for (let i = texto.indexOf("\n"); i >= 0; i = texto.indexOf("\n", i + 1)) {
        linhas += 1;
    }
    return linhas;
}

const peca = (texto, eco, linhas = contarLinhas(texto)) => ({ texto, eco, linhas });

// The pieces as the page puts them: each stretch of the game's text one text, each echo apart.
export function trechos(pecas) {
    const feitos = [];
    for (const { texto, eco } of pecas) {
        const ultimo = feitos.at(-1);
        if (!eco && ultimo && !ultimo.eco) {
            ultimo.texto += texto;
        } else {
            feitos.push({ texto, eco });
        }
    }
    return feitos;
}

// The index past the line end after which the last `ficam` of the `linhas` lines of `texto`
// begin, sought from the nearer end: a paste of megabytes is one piece.
function corteDe(texto, linhas, ficam) {
    const sair = linhas - ficam;
    let corte = -1;
    if (ficam < sair) {
        corte = texto.length;
        for (let n = 0; n <= ficam; n += 1) {
            corte = texto.lastIndexOf("\n", corte - 1);
        }
    } else {
        for (let n = 0; n < sair; n += 1) {
            corte = texto.indexOf("\n", corte + 1);
        }
    }
    return corte + 1;
}

export function criarBlocos({
    linhasNaTela = LINHAS_NA_TELA, tamanhoDoBloco = BLOCO, linhasCheias = LINHAS_CHEIAS,
} = {}) {
    let fila = [];       // the pieces gathered and not yet laid out, from `primeira` on
    let primeira = 0;
    let naFila = 0;      // the lines they end
    let resposta = -1;   // the piece of the queue where the game's latest answer begins, if any
    let apagado = false;   // what was laid out has gone, since it was last laid out
    let proximo = 0;     // the next block's id
    const estado = {
        blocos: [],     // the ended lines laid out, oldest first: { id, tamanho, linhas, pecas }
        aberta: [],     // the pieces of the line not yet ended
        linhas: 0,      // the lines the blocks hold
        retiradas: 0,   // the lines that went, oldest first
    };

    // What was gathered holds more than the scrollback's lines: what was laid out goes, and the
    // head of what was gathered, up to the line end past which the scrollback's last lines begin.
    function desbastar() {
        if (naFila <= linhasNaTela) {
            return;
        }
        if (estado.blocos.length > 0 || estado.aberta.length > 0) {
            estado.retiradas += estado.linhas;
            estado.blocos = [];
            estado.linhas = 0;
            estado.aberta = [];
            apagado = true;
        }
        let excesso = naFila - linhasNaTela;
        while (excesso > 0 && fila[primeira].linhas <= excesso) {
            excesso -= fila[primeira].linhas;
            estado.retiradas += fila[primeira].linhas;
            naFila -= fila[primeira].linhas;
            primeira += 1;
        }
        if (excesso > 0) {
            const velha = fila[primeira];
            const ficam = velha.linhas - excesso;
            fila[primeira] = peca(velha.texto.slice(corteDe(velha.texto, velha.linhas, ficam)), velha.eco, ficam);
            estado.retiradas += excesso;
            naFila -= excesso;
        }
        if (resposta < primeira) {
            resposta = -1;
        }
        // The array gives back the room of what went, now and then.
        if (primeira > 1024 && primeira * 2 > fila.length) {
            fila = fila.slice(primeira);
            resposta = resposta >= 0 ? resposta - primeira : -1;
            primeira = 0;
        }
    }

    function novoBloco() {
        const bloco = { id: proximo, tamanho: 0, linhas: 0, pecas: [] };
        proximo += 1;
        estado.blocos.push(bloco);
        return bloco;
    }

    // Lays out the ended lines of `pecas` in blocks; what follows their last line end is the line
    // not yet ended. A block starts where the piece `marco` starts, if a line does too, and is
    // then the anchor. A piece is cut only where a block ends. Gives the new blocks and the anchor.
    function assentarPecas(pecas, marco) {
        const novos = [];
        let ancora = null;
        let bloco = estado.blocos.at(-1);
        let linha = [];    // the pieces of the line under way
        const abrir = () => {
            bloco = novoBloco();
            novos.push(bloco);
        };
        const por = (parte) => {
            bloco.pecas.push(parte);
            bloco.tamanho += parte.texto.length;
            bloco.linhas += parte.linhas;
            estado.linhas += parte.linhas;
        };
        pecas.forEach((p, i) => {
            if (i === marco && linha.length === 0) {
                abrir();
                ancora = bloco;
            }
            const ultimaQuebra = p.texto.lastIndexOf("\n");
            for (let inicio = 0; inicio <= ultimaQuebra;) {
                if (!bloco || bloco.tamanho >= tamanhoDoBloco) {
                    abrir();
                }
                linha.forEach(por);
                linha = [];
                // As much as the block has room for, to the next line end past it.
                const fim = p.texto.indexOf("\n", Math.min(ultimaQuebra, inicio + tamanhoDoBloco - bloco.tamanho - 1)) + 1;
                por(inicio === 0 && fim === p.texto.length ? p : peca(p.texto.slice(inicio, fim), p.eco));
                inicio = fim;
            }
            if (ultimaQuebra + 1 < p.texto.length) {
                linha.push(peca(p.texto.slice(ultimaQuebra + 1), p.eco, 0));
            }
        });
        estado.aberta = linha;
        return { novos, ancora };
    }

    // The oldest blocks go while more than the scrollback's lines are laid out; the newest stays.
    function aparar() {
        let velhos = 0;
        while (estado.linhas > linhasNaTela && velhos < estado.blocos.length - 1) {
            estado.linhas -= estado.blocos[velhos].linhas;
            estado.retiradas += estado.blocos[velhos].linhas;
            velhos += 1;
        }
        const retirados = estado.blocos.slice(0, velhos);
        estado.blocos = estado.blocos.slice(velhos);
        return retirados;
    }

    // Text of the game's, or with `eco` a line that the player sent.
    function acrescentar(texto, eco = false) {
        if (!texto) {
            return;
        }
        const nova = peca(texto, eco);
        fila.push(nova);
        naFila += nova.linhas;
        desbastar();
    }

    // What is gathered from here on is the game's answer to a line the player sent.
    function responder() {
        resposta = fila.length;
    }

    // Lays out what was gathered, or null if nothing was. With `doInicio`, a block begins where
    // the latest answer does, the anchor that the view shows from its start. What changed:
    //   limpar     every block laid out before has gone, and the line not yet ended
    //   retirados  the blocks that went, oldest first, of those laid out before
    //   novos      the blocks begun, in order; the one before them may have grown too
    //   ancora     the block the answer begins, or null
    //   aberta     the line not yet ended, whole
    function assentar({ doInicio = false } = {}) {
        if (primeira === fila.length) {
            return null;
        }
        const pecas = [...estado.aberta, ...fila.slice(primeira)];
        const marco = doInicio && resposta >= 0 ? estado.aberta.length + resposta - primeira : -1;
        fila = [];
        primeira = 0;
        naFila = 0;
        resposta = -1;
        const mudanca = { limpar: apagado, ...assentarPecas(pecas, marco) };
        apagado = false;
        const retirados = aparar();
        mudanca.retirados = retirados.filter((bloco) => !mudanca.novos.includes(bloco));
        mudanca.novos = mudanca.novos.filter((bloco) => !retirados.includes(bloco));
        if (retirados.includes(mudanca.ancora)) {
            mudanca.ancora = null;
        }
        mudanca.aberta = estado.aberta;
        return mudanca;
    }

    // The blocks to fill at once, the newest that hold at least LINHAS_CHEIAS lines, and the
    // rest, whose text waits, newest first.
    function aEncher() {
        const agora = [];
        const depois = [];
        let cheias = 0;
        for (let i = estado.blocos.length - 1; i >= 0; i -= 1) {
            const bloco = estado.blocos[i];
            if (cheias < linhasCheias) {
                agora.push(bloco);
            } else if (bloco.pecas.length > 0) {
                depois.push(bloco);
            }
            cheias += bloco.linhas;
        }
        return { agora, depois };
    }

    // The text of `bloco` not yet handed out, as the page puts it; given once.
    function encher(bloco) {
        const feitos = trechos(bloco.pecas);
        bloco.pecas = [];
        return feitos;
    }

    // What the note above the transcript says, or "" while nothing went.
    function aviso() {
        return estado.retiradas > 0
            ? `A transcrição guarda as últimas ${linhasNaTela} linhas: as ${estado.retiradas} mais antigas saíram.`
            : "";
    }

    return { estado, acrescentar, responder, assentar, aEncher, encher, aviso };
}
