// The transcript: every byte the game writes and every line the player sends, in order, as a
// terminal shows them, and of a long run only the scrollback's last LINHAS_NA_TELA lines, as a
// terminal keeps them. Text is gathered as it comes (acrescentar), and what lies beyond those
// lines goes at once, counted, whatever the size of a paste; `aviso` says how many went. What is
// gathered is laid out when the game waits or the page takes a breath (mostrar), in blocks of
// about BLOCO characters that end at a line end, which the browser lays out and paints only while
// they are on the screen (content-visibility), so that an answer costs the same after hours of
// play. The line not yet ended is the last piece, inline, with the field after it. Each line the
// player sent is an echo, set apart from the game's text around it (a <bdi>), whatever the
// direction of its characters.
//
// The view keeps to the end, moved there once a frame, and again whenever the transcript or its
// room changes size; but for an answer that begins a text to read from its start, such as the rules,
// taller than the view, it shows that answer from its first line.

const LINHAS_NA_TELA = 10000;
const BLOCO = 4096;
const LINHAS_CHEIAS = 150;  // lines at the end that are always on the page: more than a screen holds

function contarLinhas(texto) {
    let linhas = 0;
    for (let i = texto.indexOf("\n"); i >= 0; i = texto.indexOf("\n", i + 1)) {
        linhas += 1;
    }
    return linhas;
}

// A piece of the transcript: a text of the game's or an echo of the player's.
const peca = (texto, eco) => ({ texto, eco, linhas: contarLinhas(texto) });

export function criarTranscricao(consola, transcricao, aviso) {
    let aberta = [];     // the pieces of the line not yet ended, on the page
    let fila = [];       // the pieces gathered and not yet laid out, from `primeira` on
    let primeira = 0;
    let naFila = 0;      // the lines they end
    let resposta = -1;   // the piece of the fila where the game's latest answer begins, if any
    let blocos = [];     // the ended lines on the page, oldest first: { elemento, tamanho, linhas }
    let linhas = 0;      // the lines they hold
    let retiradas = 0;   // the lines that went, oldest first
    let aberto = null;   // the last piece on the page, inline: the line not yet ended
    let ancora = null;   // the block that the view is to show from its start, if any

    // What was gathered holds more than the scrollback's lines: what the page shows goes, and the
    // head of what was gathered, up to the line end past which the scrollback's last lines begin.
    function desbastar() {
        if (naFila <= LINHAS_NA_TELA) {
            return;
        }
        if (blocos.length > 0 || aberta.length > 0) {
            retiradas += linhas;
            tirarDaPagina();
        }
        let excesso = naFila - LINHAS_NA_TELA;
        while (excesso > 0 && fila[primeira].linhas <= excesso) {
            excesso -= fila[primeira].linhas;
            retiradas += fila[primeira].linhas;
            naFila -= fila[primeira].linhas;
            primeira += 1;
        }
        if (excesso > 0) {
            // The line end past which the piece's last lines begin, sought from the nearer end: a paste
            // of megabytes is one piece.
            const velha = fila[primeira];
            const ficam = velha.linhas - excesso;
            let corte = -1;
            if (ficam < excesso) {
                corte = velha.texto.length;
                for (let n = 0; n <= ficam; n += 1) {
                    corte = velha.texto.lastIndexOf("\n", corte - 1);
                }
            } else {
                for (let n = 0; n < excesso; n += 1) {
                    corte = velha.texto.indexOf("\n", corte + 1);
                }
            }
            fila[primeira] = { texto: velha.texto.slice(corte + 1), eco: velha.eco, linhas: velha.linhas - excesso };
            retiradas += excesso;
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

    // The ended lines off the page, and the line begun with them.
    function tirarDaPagina() {
        vista.disconnect();
        blocos.forEach((bloco) => bloco.elemento.remove());
        blocos = [];
        linhas = 0;
        aberta = [];
        aberto.textContent = "";
        ancora = null;
    }

    // The oldest blocks go while the page holds more than the scrollback's lines.
    function aparar() {
        let velhos = 0;
        while (linhas > LINHAS_NA_TELA && velhos < blocos.length - 1) {
            const velho = blocos[velhos];
            vista.unobserve(velho.elemento);
            velho.elemento.remove();
            linhas -= velho.linhas;
            retiradas += velho.linhas;
            velhos += 1;
        }
        blocos = velhos ? blocos.slice(velhos) : blocos;
        if (retiradas > 0) {
            aviso.hidden = false;
            aviso.textContent = `A transcrição guarda as últimas ${LINHAS_NA_TELA} linhas: as ${retiradas} mais antigas saíram.`;
        }
    }

    // The pieces `pecas` as nodes: the game's text as text, each stretch of it one node, and each
    // echo as a <bdi> of its own.
    function nos(pecas) {
        const parte = document.createDocumentFragment();
        let texto = [];
        const juntar = () => {
            if (texto.length > 0) {
                parte.append(texto.join(""));
                texto = [];
            }
        };
        for (const p of pecas) {
            if (p.eco) {
                juntar();
                const isolado = parte.appendChild(document.createElement("bdi"));
                isolado.className = "eco";
                isolado.textContent = p.texto;
            } else {
                texto.push(p.texto);
            }
        }
        juntar();
        return parte;
    }

    // A new block on the page, before the line not yet ended.
    function novoBloco() {
        const ultimo = blocos.at(-1);
        if (ultimo) {
            // Until it is laid out, a block off the screen is taken to be as tall as its lines.
            ultimo.elemento.style.containIntrinsicBlockSize = `auto ${ultimo.linhas * 1.35}em`;
        }
        const elemento = transcricao.insertBefore(document.createElement("pre"), aberto);
        elemento.className = "pronto";
        const bloco = { elemento, tamanho: 0, linhas: 0, pecas: [] };
        blocos.push(bloco);
        deElemento.set(elemento, bloco);
        return bloco;
    }

    // A block's text is put in it when it comes near the view, or once the page is idle: a block
    // that the next answers of a paste will push out may never be. Until then it is as tall as
    // its lines, and empty.
    const deElemento = new WeakMap();
    const vista = new IntersectionObserver((entradas) => {
        for (const entrada of entradas) {
            if (entrada.isIntersecting) {
                encher(deElemento.get(entrada.target));
            }
        }
    }, { root: consola, rootMargin: "100% 0px" });

    function encher(bloco) {
        if (bloco.pecas.length > 0) {
            bloco.elemento.append(nos(bloco.pecas));
            bloco.pecas = [];
        }
        bloco.elemento.style.height = "";
        vista.unobserve(bloco.elemento);
    }

    // The blocks at the end, at least LINHAS_CHEIAS lines of them, take their text at once; the rest
    // wait, and once the game waits too, are filled a few at a time, the newest first.
    let enchendo = null;
    function encherOsUltimos(depois) {
        let cheias = 0;
        for (let i = blocos.length - 1; i >= 0; i -= 1) {
            const bloco = blocos[i];
            if (cheias < LINHAS_CHEIAS) {
                encher(bloco);
            } else if (bloco.pecas.length > 0 && !bloco.elemento.style.height) {
                bloco.elemento.style.height = `${bloco.linhas * 1.35}em`;
                vista.observe(bloco.elemento);
            }
            cheias += bloco.linhas;
        }
        clearTimeout(enchendo);
        enchendo = depois ? setTimeout(encherAosPoucos, 50) : null;
    }

    function encherAosPoucos() {
        let vez = 0;
        for (let i = blocos.length - 1; i >= 0 && vez < 4; i -= 1) {
            if (blocos[i].pecas.length > 0) {
                encher(blocos[i]);
                vez += 1;
            }
        }
        enchendo = vez > 0 ? setTimeout(encherAosPoucos, 16) : null;
        // A block's text may be a little taller than its room was: the view stays at the end, if it was.
        if (vez > 0 && seguindo) {
            agendarRolagem();
        }
    }

    // Lays out the ended lines of `pecas` in blocks; what follows their last line end is the line
    // not yet ended. A block starts where the piece `marco` starts, if a line does too. A piece is
    // cut only where a block ends.
    function assentar(pecas, marco) {
        let bloco = blocos.at(-1);
        let linha = [];    // the pieces of the line under way
        const abrir = () => {
            bloco = novoBloco();
        };
        const por = (parte, linhasDela) => {
            bloco.pecas.push(parte);
            bloco.tamanho += parte.texto.length;
            bloco.linhas += linhasDela;
            linhas += linhasDela;
        };
        pecas.forEach((p, i) => {
            if (i === marco && linha.length === 0) {
                abrir();
                ancora = bloco.elemento;
            }
            const ultimaQuebra = p.texto.lastIndexOf("\n");
            for (let inicio = 0; inicio <= ultimaQuebra;) {
                if (!bloco || bloco.tamanho >= BLOCO) {
                    abrir();
                }
                linha.forEach((parte) => por(parte, 0));
                linha = [];
                // As much as the block has room for, to the next line end past it.
                const fim = p.texto.indexOf("\n", Math.min(ultimaQuebra, inicio + BLOCO - bloco.tamanho - 1)) + 1;
                const inteira = inicio === 0 && fim === p.texto.length;
                const trecho = inteira ? p.texto : p.texto.slice(inicio, fim);
                por({ texto: trecho, eco: p.eco }, inteira ? p.linhas : contarLinhas(trecho));
                inicio = fim;
            }
            if (ultimaQuebra + 1 < p.texto.length) {
                linha.push({ texto: p.texto.slice(ultimaQuebra + 1), eco: p.eco });
            }
        });
        aberta = linha;
        aberto.replaceChildren(nos(aberta));
    }

    // The view at the end, or at the start of the answer to show from its start, once the browser
    // has laid out what changed, in the frame that shows it.
    let rolando = false;
    let seguindo = true;  // the view is at the end, or is to be
    let posta = 0;        // where the page last put the view
    function rolar() {
        rolando = false;
        consola.scrollTop = consola.scrollHeight;
        if (ancora?.isConnected) {
            consola.scrollTop = Math.min(consola.scrollTop, ancora.offsetTop - parseFloat(getComputedStyle(consola).paddingTop));
        }
        posta = consola.scrollTop;
    }
    function agendarRolagem() {
        if (!rolando) {
            rolando = true;
            requestAnimationFrame(rolar);
        }
    }
    // Only the player takes the view away from the end, by a wheel, a finger, the scroll bar or a
    // key. The browser scrolls too, as the text and the room around it change, and its scroll
    // events come a frame late, when more text may have come: those leave the view as it was.
    let mexido = -Infinity;  // when the player last did something that scrolls
    const mexer = (evento) => {
        if (evento.type !== "keydown" || /^(Page|Arrow|Home|End| )/.test(evento.key)) {
            mexido = evento.timeStamp;
        }
    };
    for (const tipo of ["wheel", "touchmove", "pointerdown", "keydown"]) {
        consola.addEventListener(tipo, mexer, { passive: true });
    }
    consola.addEventListener("scroll", (evento) => {
        const topo = consola.scrollTop;
        if (consola.scrollHeight - consola.clientHeight - topo < 4) {
            seguindo = true;
        } else if (Math.abs(topo - posta) > 1 && evento.timeStamp - mexido < 1000) {
            seguindo = false;
        }
    }, { passive: true });
    const seguir = new ResizeObserver(() => {
        if (seguindo) {
            rolar();
        }
    });
    seguir.observe(consola);
    for (const parte of consola.children) {
        seguir.observe(parte);  // the transcript, and the notes above it
    }

    return {
        limpar() {
            vista.disconnect();
            transcricao.textContent = "";
            aberta = [];
            fila = [];
            primeira = 0;
            naFila = 0;
            resposta = -1;
            blocos = [];
            linhas = 0;
            retiradas = 0;
            ancora = null;
            aviso.hidden = true;
            aberto = transcricao.appendChild(document.createElement("pre"));
        },

        // Text of the game's, or with `eco` a line that the player sent.
        acrescentar(texto, { eco = false } = {}) {
            if (!texto) {
                return;
            }
            const nova = peca(texto, eco);
            fila.push(nova);
            naFila += nova.linhas;
            desbastar();
        },

        // What is gathered from here on is the game's answer to a line the player sent.
        responder() {
            resposta = fila.length;
        },

        // Lays out what was gathered. With `doInicio`, the view is to show the latest answer from its
        // start; with `esperando`, the game waits for the player, and the page has time to spare.
        mostrar({ doInicio = false, esperando = false } = {}) {
            if (primeira === fila.length) {
                return;
            }
            const pecas = [...aberta, ...fila.slice(primeira)];
            const marco = doInicio && resposta >= 0 ? aberta.length + resposta - primeira : -1;
            fila = [];
            primeira = 0;
            naFila = 0;
            resposta = -1;
            ancora = null;
            assentar(pecas, marco);
            aparar();
            encherOsUltimos(esperando);
            // What the game writes brings the view back to the end, in the frame that shows it; and
            // again if the page changes size around it after.
            seguindo = true;
            agendarRolagem();
        },

        // The end in view at the next frame, as after a change of the page around the transcript.
        rolarAoFim() {
            ancora = null;
            seguindo = true;
            agendarRolagem();
        },
    };
}
