// One run of the game on the page. Each run is a fresh instance of the game's module, made by
// criarForca, the one global the page reads, which the game's own script defines. The run hands
// the game the bytes that the player sent (entrada.mjs), in slices when there are many, reads what
// it writes (leitor.mjs), keeps the record that a reload replays (registro.mjs, reproducao.mjs),
// and tells its view: each piece of text as it comes, and once per answer, when the game waits or
// the run ends, all that the view needs to show and say it. Nothing it keeps grows with the output
// beyond a bound. Its `estado` is what window.forca describes:
//   saida      the bytes written so far, one character per byte (codes 0 to 255): every one up to
//              SAIDA_GUARDADA of them, and beyond that the last SAIDA_GUARDADA
//   escritos   how many bytes have been written in all
//   esperando  true while the game waits for the player's next line
//   esperas    how many times it has waited so far
//   fim        a Promise of the exit status

import { criarEntrada } from "./entrada.mjs";
import { criarLeitor } from "./leitor.mjs";
import { criarReproducao } from "./reproducao.mjs";
import { criarSaida } from "./saida.mjs";
import { depois } from "./tarefa.mjs";
import { instanciarDe } from "./wasm.mjs";

// How long the game may run on input already sent before the page takes a breath, in ms: a paste
// of megabytes is answered in slices, and the page lays out and takes input between them. What
// the page does with a slice's output comes on top, so the slice is short of a frame's time.
const FATIA = 16;
const MOSTRAR = 150;  // ms between layouts of a long answer's text
const PEDACO = 1024;  // bytes of input handed to the game at a time
const RESPOSTA_GUARDADA = 16 * 1024;  // characters of an answer kept to be said: its end

const nunca = () => new Promise(() => {});

// The game's module for a run, made at once: the wasm compiles while the page does the rest. What
// the game calls is the run's, which is there before the game can call any. `criar` makes the
// module: Emscripten's criarForca on the page. It is handed `wasm`, the compiled module's promise
// (wasm.mjs).
export function carregarJogo(wasm, criar = globalThis.criarForca) {
    const jogo = { execucao: null };
    const modulo = { instantiateWasm: instanciarDe(wasm) };
    for (const nome of ["relogio", "entregar", "haLinhaEsperando", "receber"]) {
        modulo[nome] = (...argumentos) => jogo.execucao[nome](...argumentos);
    }
    jogo.instancia = criar(modulo);
    return jogo;
}

// A run, new or, with `anterior`, the run of that record replayed to where it was, in `jogo`, a
// module from carregarJogo. It keeps itself in `registro`, and tells `vista`:
//   limpar()                     a new run begins
//   acrescentar(texto, { eco })  the game's text as it comes, or a line that the player sent
//   responder()                  what comes from here on answers the line just echoed
//   mostrar(resposta)            the dialogue as it stands: at each wait, at the end, now and
//                                then in a long answer, and once at the start; `resposta` is
//                                { dialogo, esperando, terminada, texto, cortada, retomada, doInicio }:
//                                the dialogue as lerDialogo reads it, whether the game waits or the
//                                run has ended, the answer's text since the last wait (its end, if
//                                `cortada`), whether it is the first wait of a run brought back, and
//                                whether the answer is to be shown from its start (the rules)
// `desviada` is called when a replay writes anything else than it did, throws or takes too long.
// While a replay runs, what the player sends waits for it to catch up. `relogio`: the calendar
// clock, in ms.
export function iniciarExecucao({ jogo, anterior = null, registro, vista, desviada, relogio = Date.now }) {
    vista.limpar();
    const saida = criarSaida();
    const decodificador = new TextDecoder();  // the game's bytes as the transcript shows them
    const lerDialogo = criarLeitor();
    let dialogo = lerDialogo("");
    let fatia = performance.now();  // when the game last took up input after a breath
    let mostrado = 0;               // when a long answer was last shown
    let resposta = "";              // the game's text since it last waited, or its end
    let cortada = false;            // whether its start has gone
    let retomada = Boolean(anterior);  // until the first wait of a run brought back
    let regras = 0;                 // the rules shown by the time the game last waited
    let acordar = null;             // resumes the game's waiting read
    let largada = false;
    let respirar = false;           // whether the game's read takes a breath first
    const estado = {
        get saida() { return saida.texto; },
        get escritos() { return saida.escritos; },
        esperando: false, esperas: 0, fim: null,
    };

    const entrada = criarEntrada();
    const reproducao = criarReproducao({ anterior, entrada, desviada });
    const semente = anterior ? anterior.semente : Math.floor(relogio() / 1000) % 2 ** 32;  // the game's seed is 32 bits
    registro.iniciar(semente, anterior);

    // A line the player sent, or a record's, echoed in the transcript where the game reads it.
    function ecoar(texto) {
        vista.acrescentar(texto, { eco: true });
        vista.responder();
    }

    // Up to `tamanho` bytes for the game; what the queue echoes on the way is shown, and written
    // down with what the game had written by then.
    function tirar(tamanho) {
        const bytes = entrada.tirar(tamanho);
        if (reproducao.emCurso) {
            reproducao.tomadas(entrada.comecadas);
        }
        mostrarEcos();
        return bytes;
    }
    function mostrarEcos() {
        for (const [porcao, bytes] of entrada.ecos()) {
            ecoar(porcao);
            registro.anotar(porcao, bytes, saida.escritos);
        }
    }

    // The game's text as the page reads it: the transcript, the dialogue, the answer to say.
    function ler(texto) {
        vista.acrescentar(texto);
        dialogo = lerDialogo(texto);
        resposta += texto;
        if (resposta.length > 2 * RESPOSTA_GUARDADA) {
            resposta = resposta.slice(-RESPOSTA_GUARDADA);
            cortada = true;
        }
    }

    // The view told of the dialogue; at a wait or the end, of the answer too, which then starts
    // anew. Where the game waits at its menu having just shown the rules, they are shown from
    // their start.
    function mostrar({ esperando = false, terminada = false } = {}) {
        const respondida = esperando || terminada;
        const doInicio = respondida && dialogo.regras > regras && dialogo.pergunta === "menu";
        vista.mostrar({ dialogo, esperando, terminada, texto: resposta, cortada, retomada, doInicio });
        if (respondida) {
            regras = dialogo.regras;
            resposta = "";
            cortada = false;
            retomada = false;
        }
    }

    // A line the player sent, its end included; "" ends the input, after what was sent before.
    // `desde`: when the player's event began, from which the game's slice is counted.
    function enviar(texto, desde = performance.now()) {
        if (entrada.terminada || reproducao.abandonada || largada || reproducao.guardar(texto)) {
            return;
        }
        if (!texto) {
            registro.encerrar();
        }
        entrada.enviar(texto);
        mostrarEcos();
        acordar?.(desde);
    }

    // Whether the game may read on without first handing over what it wrote. It may not where the
    // page echoes at this read, takes a breath in it, replays a record or has nothing to give: each
    // echo then falls where the game read, in a run as in its replay. A replay hands over at every
    // read, so that the bytes written at each are those its record counted.
    function lerSemEntregar() {
        respirar = entrada.haLinha && performance.now() - fatia >= FATIA;
        return entrada.haLinha && !respirar && !entrada.aEcoar && !reproducao.emCurso;
    }

    // The game asks for up to `tamanho` bytes: at once while the player's input lasts and the slice
    // does, after a breath once it is spent, and else when the player sends the next line.
    function receber(tamanho) {
        const pedido = reproducao.abandonada ? null : reproducao.pedido(saida.escritos);
        if (!pedido) {
            return nunca();
        }
        pedido.ecos.forEach(ecoar);
        pedido.soltas.forEach((texto) => enviar(texto));
        // What the game asks for at once is whole buffers: in pieces, the game takes a breath
        // within one paste too.
        tamanho = Math.min(tamanho, PEDACO);
        if (entrada.haLinha) {
            if (!respirar) {
                return Promise.resolve(tirar(tamanho));
            }
            return new Promise((resolver) => depois(() => {
                // A long answer is shown every so often, not every slice: a paste's answers come
                // faster than anyone reads them.
                if (performance.now() - mostrado > MOSTRAR) {
                    mostrar();
                    mostrado = performance.now();
                }
                fatia = performance.now();
                resolver(tirar(tamanho));
            }));
        }
        if (reproducao.emCurso) {
            const soltas = reproducao.alcancada(registro.replicado(saida.escritos));
            if (!soltas) {
                return nunca();  // a run that strayed: the page starts another
            }
            soltas.forEach((texto) => enviar(texto));
        }
        if (entrada.haLinha) {
            return Promise.resolve(tirar(tamanho));  // what was sent during the replay
        }
        return esperar(tamanho);
    }

    // The game waits for the player: every prompt is on the page, and the answer said, before it does.
    function esperar(tamanho) {
        registro.conferir(saida.escritos);
        mostrar({ esperando: true });
        // Only once the answer is on the page and said: scripts outside it read this so.
        estado.esperando = true;
        estado.esperas += 1;
        return new Promise((resolver) => {
            acordar = (desde) => {
                acordar = null;
                fatia = desde;
                estado.esperando = false;
                resolver(tirar(tamanho));
            };
        });
    }

    // The run has ended, however, even by a fault of the wasm: the page offers a new one.
    function acabar() {
        if (largada || reproducao.abandonada) {
            return;
        }
        if (reproducao.emCurso) {
            reproducao.abandonar();  // the replay of a record ended the game, or failed in it
            return;
        }
        entrada.terminada = true;
        registro.encerrar();
        ler(decodificador.decode());
        mostrar({ terminada: true });
    }

    mostrar();
    jogo.execucao = {
        relogio: () => semente,
        // The game wrote `bytes`, the page's own copy: counted, kept, hashed, shown and read.
        entregar(bytes) {
            if (!reproducao.abandonada) {
                registro.escrito(bytes);
                saida.escrever(bytes);
                ler(decodificador.decode(bytes, { stream: true }));
            }
        },
        haLinhaEsperando: lerSemEntregar,
        receber,
    };
    estado.fim = jogo.instancia.then((instancia) => instancia.ccall("main", "number", [], [], { async: true }));
    estado.fim.then(acabar, acabar);

    // What the player does to the run.
    return {
        estado,
        // The dialogue as the board reads it now.
        get dialogo() { return dialogo; },
        get terminada() { return entrada.terminada; },
        enviar,
        // The page has left this run for another: whatever its game does from now on is ignored.
        largar() {
            largada = true;
            reproducao.parar();
        },
    };
}
