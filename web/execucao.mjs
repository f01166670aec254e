// One run of the game on the page. Each run is a fresh instance of the game's module, made by
// criarForca, the one global the page reads, which the game's own script defines. The run hands
// the game the bytes that the player sent, in slices when there are many, shows what it writes in
// the transcript and on the board, says each answer to a screen reader, and keeps the record that
// a reload replays. Nothing it keeps grows with the output beyond a bound. window.forca describes
// the run now on the page:
//   saida      the bytes written so far, one character per byte (codes 0 to 255): every one up to
//              SAIDA_GUARDADA of them, and beyond that the last SAIDA_GUARDADA
//   escritos   how many bytes have been written in all
//   esperando  true while the game waits for the player's next line
//   esperas    how many times it has waited so far
//   fim        a Promise of the exit status

import { falaDe } from "./anuncio.mjs";
import { criarLeitor } from "./leitor.mjs";
import { fimDaSessao } from "./quadro.mjs";

// How long the game may run on input already sent before the page takes a breath, in ms: a paste
// of megabytes is answered in slices, and the page lays out and takes input between them. What
// the page does with a slice's output comes on top, so the slice is short of a frame's time.
const FATIA = 16;
const MOSTRAR = 150;  // ms between layouts of a long answer's text
const PEDACO = 1024;  // bytes of input handed to the game at a time
const PORCAO = 64 * 1024;  // characters of what the player sent echoed at a time
const SAIDA_GUARDADA = 1024 * 1024;
const RESPOSTA_GUARDADA = 16 * 1024;  // characters of an answer kept to be said: its end
// A replay takes a moment: one that has not caught up with its record by then never will, and
// the page starts a new run instead.
const RETOMADA_MAXIMA = 10_000;

const utf8 = new TextEncoder();

// A task of its own, with no wait: the browser lays out, paints and takes the player's input
// between two of them.
const canal = new MessageChannel();
const aFazer = [];
canal.port1.onmessage = () => aFazer.shift()();
function depois(funcao) {
    aFazer.push(funcao);
    canal.port2.postMessage(null);
}

// A queue that takes from its head without moving the rest, as shift() does on a large array.
function criarFila(itens = []) {
    let inicio = 0;
    return {
        get vazia() { return inicio === itens.length; },
        get primeira() { return itens[inicio]; },
        set primeira(item) { itens[inicio] = item; },
        tirar() {
            const item = itens[inicio];
            itens[inicio] = undefined;
            inicio += 1;
            if (inicio === itens.length) {
                itens = [];
                inicio = 0;
            }
            return item;
        },
        por(item) { itens.push(item); },
    };
}

// The game's module for a run, made at once: the wasm compiles while the page does the rest. What
// the game calls is the run's, which is there before the game can call any.
export function carregarJogo() {
    const jogo = { execucao: null };
    const modulo = {};
    for (const nome of ["relogio", "entregar", "haLinhaEsperando", "receber"]) {
        modulo[nome] = (...argumentos) => jogo.execucao[nome](...argumentos);
    }
    jogo.instancia = criarForca(modulo);
    return jogo;
}

// A run, new or, with `anterior`, the run of that record replayed to where it was, in `jogo`,
// a module from carregarJogo or a new one. It shows
// itself in `transcrito` and `quadro`, says each answer through `anuncio`, and keeps itself in
// `registro`. `esperou` is called each time the game waits for the player, `desviada` when a
// replay writes anything else than it did, throws or takes too long, and `terminada` once the run
// has ended, however. While a replay runs, what the player sends waits for it to catch up.
export function iniciarExecucao({ jogo = carregarJogo(), anterior = null, transcrito, quadro, anuncio, registro, esperou, desviada,
                                                                    terminada: aoTerminar }) {
    transcrito.limpar();
    // The output's last bytes, in the pieces that came, SAIDA_GUARDADA of them or a piece more: a
    // text of them is made only when asked for.
    const guardados = [];
    let guardadosTamanho = 0;
    let saida = null;
    const estado = {
        get saida() {
            if (saida === null) {
                saida = "";
                let pular = Math.max(0, guardadosTamanho - SAIDA_GUARDADA);
                for (const pedaco of guardados) {
                    const resto = pedaco.subarray(Math.min(pular, pedaco.length));
                    pular = Math.max(0, pular - pedaco.length);
                    for (let i = 0; i < resto.length; i += 8192) {
                        saida += String.fromCharCode.apply(null, resto.subarray(i, i + 8192));
                    }
                }
            }
            return saida;
        },
        escritos: 0, esperando: false, esperas: 0, fim: null,
    };
    const enviadas = criarFila();  // bytes sent and not yet taken by the game, in order
    let terminada = false;   // the player has ended the input
    const semente = anterior ? anterior.semente : Math.floor(Date.now() / 1000) % 2 ** 32;  // the game's seed is 32 bits
    registro.iniciar(semente, anterior);
    // A replay hands the game every line at once, and puts each echo back where it fell; the record
    // checks the output as it goes.
    const ecos = criarFila(anterior ? [...anterior.enviadas] : []);
    for (const [texto] of anterior?.enviadas ?? []) {
        enviadas.por(utf8.encode(texto));
    }
    function porEcos() {
        while (!ecos.vazia && ecos.primeira[1] <= estado.escritos) {
            transcrito.acrescentar(ecos.tirar()[0], { eco: true });
            transcrito.responder();
        }
    }
    let acordar = null;    // resumes the game's waiting read
    const decodificador = new TextDecoder();  // the game's bytes as the transcript shows them
    const lerDialogo = criarLeitor();
    let dialogo = lerDialogo("");
    quadro.mostrar(dialogo);
    let fatia = performance.now();  // when the game last took up input after a breath
    let mostrado = 0;  // when what it wrote was last laid out, while it answers at length
    let resposta = "";       // the game's text since it last waited, or its end
    let cortada = false;     // whether its start has gone
    let fimDito = "";        // the end of the session that was last said

    // The answer said, with the end of the session or of the run if it has just come.
    function anunciar(terminada = false) {
        const fim = fimDaSessao(dialogo, terminada);
        anuncio.anunciar(falaDe(resposta, fim === fimDito ? "" : fim, { cortada }));
        fimDito = fim;
        resposta = "";
        cortada = false;
    }

    let regras = 0;  // the rules shown by the time the game last waited

    // The transcript and the board, as the dialogue now stands. Where the game waits at its menu
    // having just shown the rules, the rules are shown from their start.
    function mostrarTudo({ esperando = false } = {}) {
        transcrito.mostrar({ esperando, doInicio: esperando && dialogo.regras > regras && dialogo.pergunta === "menu" });
        quadro.mostrar(dialogo);
        if (esperando) {
            regras = dialogo.regras;
        }
    }

    // What the player sent is echoed and handed on in portions, when the game comes to it: a paste of
    // megabytes costs the moment it is pasted no more than one of a page.
    const aEnviar = criarFila();  // { texto, inicio }: sent, and not yet echoed from `inicio` on
    function preparar() {
        const { texto, inicio } = aEnviar.primeira;
        let fim = texto.length;
        if (fim - inicio > PORCAO) {
            const quebra = texto.lastIndexOf("\n", inicio + PORCAO - 1);
            fim = quebra >= inicio ? quebra + 1 : inicio + PORCAO;
            if (/[\uD800-\uDBFF]/.test(texto[fim - 1])) {
                fim -= 1;  // never between the halves of a character
            }
        }
        const porcao = inicio === 0 && fim === texto.length ? texto : texto.slice(inicio, fim);
        if (fim === texto.length) {
            aEnviar.tirar();
        } else {
            aEnviar.primeira.inicio = fim;
        }
        transcrito.acrescentar(porcao, { eco: true });
        transcrito.responder();
        const bytes = utf8.encode(porcao);
        registro.anotar(porcao, bytes.length, estado.escritos);
        enviadas.por(bytes);
    }

    function tirar(tamanho) {
        if (enviadas.vazia && !aEnviar.vazia) {
            preparar();
        }
        if (enviadas.vazia) {
            return new Uint8Array(0);  // the end of input
        }
        const primeira = enviadas.primeira;
        if (primeira.length <= tamanho) {
            return enviadas.tirar();
        }
        enviadas.primeira = primeira.subarray(tamanho);
        return primeira.subarray(0, tamanho);
    }

    const haLinha = () => !enviadas.vazia || !aEnviar.vazia || terminada;

    // `bytes` are the page's own: entregar's copy.
    function escrever(bytes) {
        registro.escrito(bytes);
        estado.escritos += bytes.length;
        guardados.push(bytes);
        guardadosTamanho += bytes.length;
        while (guardadosTamanho - guardados[0].length >= SAIDA_GUARDADA) {
            guardadosTamanho -= guardados.shift().length;
        }
        saida = null;
        const visto = decodificador.decode(bytes, { stream: true });
        transcrito.acrescentar(visto);
        dialogo = lerDialogo(visto);
        resposta += visto;
        if (resposta.length > 2 * RESPOSTA_GUARDADA) {
            resposta = resposta.slice(-RESPOSTA_GUARDADA);
            cortada = true;
        }
    }

    // A replay that strays, however: this run is given up, and whatever its game does after is
    // ignored, since the page has started another.
    let abandonada = false;
    function abandonar() {
        if (!abandonada) {
            abandonada = true;
            anterior = null;
            clearTimeout(vigia);
            depois(desviada);
        }
    }
    const vigia = anterior ? setTimeout(abandonar, RETOMADA_MAXIMA) : null;
    let duranteARetomada = [];  // what the player sent while the replay ran

    // Caught up with a replay: the game must have written what the record says it had. Then what
    // the player sent meanwhile goes to the game, in order.
    function conferir() {
        if (!registro.replicado(estado.escritos)) {
            abandonar();
            return false;
        }
        anterior = null;
        clearTimeout(vigia);
        const aSoltar = duranteARetomada;
        duranteARetomada = [];
        aSoltar.forEach((texto) => controles.enviar(texto));
        return true;
    }

    jogo.execucao = {
        relogio: () => semente,
        entregar(bytes) {
            if (abandonada) {
                return;
            }
            porEcos();
            for (let inicio = 0; inicio < bytes.length;) {
                const fim = ecos.vazia ? bytes.length : Math.min(bytes.length, inicio + ecos.primeira[1] - estado.escritos);
                escrever(bytes.subarray(inicio, fim));
                inicio = fim;
                porEcos();
            }
        },
        haLinhaEsperando: haLinha,
        receber(tamanho) {
            if (abandonada) {
                return new Promise(() => {});
            }
            // What the game asks for at once is whole buffers: in pieces, the game takes a breath
            // within one paste too.
            tamanho = Math.min(tamanho, PEDACO);
            if (haLinha()) {
                if (performance.now() - fatia < FATIA) {
                    return Promise.resolve(tirar(tamanho));
                }
                return new Promise((resolver) => depois(() => {
                    // What the game wrote is laid out every so often, not every slice: a paste's answers
                    // come faster than anyone reads them.
                    if (performance.now() - mostrado > MOSTRAR) {
                        mostrarTudo();
                        mostrado = performance.now();
                    }
                    fatia = performance.now();
                    resolver(tirar(tamanho));
                }));
            }
            porEcos();
            if (anterior && !conferir()) {
                return new Promise(() => {});  // a run that strayed: the page starts another
            }
            if (haLinha()) {
                return Promise.resolve(tirar(tamanho));  // what was sent during the replay
            }
            registro.conferir(estado.escritos);
            // Every prompt is on the page before the game waits.
            mostrarTudo({ esperando: true });
            anunciar();
            estado.esperando = true;
            estado.esperas += 1;
            quadro.esperar(true);
            esperou();
            return new Promise((resolver) => {
                acordar = (desde) => {
                    acordar = null;
                    fatia = desde;
                    estado.esperando = false;
                    quadro.esperar(false);
                    resolver(tirar(tamanho));
                };
            });
        },
    };

    window.forca = estado;
    estado.fim = jogo.instancia.then((instancia) => instancia.ccall("main", "number", [], [], { async: true }));
    // However the run ends, even by a fault of the wasm, the page offers a new one.
    const acabar = () => {
        if (window.forca !== estado || abandonada) {
            return;
        }
        if (anterior) {
            abandonar();  // the replay of a record ended the game, or failed in it
            return;
        }
        terminada = true;
        registro.encerrar();
        const resto = decodificador.decode();
        transcrito.acrescentar(resto);
        dialogo = lerDialogo(resto);
        resposta += resto;
        mostrarTudo({ esperando: true });  // no one is waited for now: the page has time to spare
        quadro.terminar(dialogo);
        anunciar(true);
        aoTerminar();
    };
    estado.fim.then(acabar, acabar);

    const controles = {
        // The dialogue as the board reads it now.
        get dialogo() { return dialogo; },
        get terminada() { return terminada; },

        // A line the player sent, its end included; "" ends the input, after what was sent before.
        // `desde`: when the player's event began, from which the game's slice is counted.
        enviar(texto, desde = performance.now()) {
            if (terminada || abandonada) {
                return;
            }
            if (anterior) {
                duranteARetomada.push(texto);
                return;
            }
            if (texto) {
                aEnviar.por({ texto, inicio: 0 });
                if (aEnviar.primeira.texto === texto) {
                    preparar();  // echoed at once, unless what came before waits yet
                }
            } else {
                registro.encerrar();
                terminada = true;
            }
            if (acordar) {
                acordar(desde);
            }
        },
    };
    return controles;
}
