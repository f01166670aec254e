// One run of the game on the page. Each run is a fresh instance of the game's module, made by
// criarForca, the one global the page reads, which the game's own script defines. The run hands
// the game the bytes that the player sent (entrada.mjs), in slices when there are many, shows what
// it writes in the transcript and on the board, says each answer to a screen reader, and keeps the
// record that a reload replays. Nothing it keeps grows with the output beyond a bound. Its
// `estado` is what window.forca describes:
//   saida      the bytes written so far, one character per byte (codes 0 to 255): every one up to
//              SAIDA_GUARDADA of them, and beyond that the last SAIDA_GUARDADA
//   escritos   how many bytes have been written in all
//   esperando  true while the game waits for the player's next line
//   esperas    how many times it has waited so far
//   fim        a Promise of the exit status

import { falaDe, retomadaDe } from "./anuncio.mjs";
import { criarEcos } from "./ecos.mjs";
import { criarEntrada } from "./entrada.mjs";
import { criarLeitor } from "./leitor.mjs";
import { criarSaida } from "./saida.mjs";
import { fimDaSessao } from "./vistaDoQuadro.mjs";

// How long the game may run on input already sent before the page takes a breath, in ms: a paste
// of megabytes is answered in slices, and the page lays out and takes input between them. What
// the page does with a slice's output comes on top, so the slice is short of a frame's time.
const FATIA = 16;
const MOSTRAR = 150;  // ms between layouts of a long answer's text
const PEDACO = 1024;  // bytes of input handed to the game at a time
const RESPOSTA_GUARDADA = 16 * 1024;  // characters of an answer kept to be said: its end
// A replay takes a moment: one that has not caught up with its record by then never will, and
// the page starts a new run instead.
export const RETOMADA_MAXIMA = 10_000;

const nunca = () => new Promise(() => {});

// A task of its own, with no wait: the browser lays out, paints and takes the player's input
// between two of them. The channel is closed once nothing waits on it, so that it holds nothing
// open while the game waits for the player.
let canal = null;
const aFazer = [];
function depois(funcao) {
    if (!canal) {
        canal = new MessageChannel();
        canal.port1.onmessage = () => {
            aFazer.shift()();
            if (aFazer.length === 0) {
                canal.port1.close();
                canal = null;
            }
        };
    }
    aFazer.push(funcao);
    canal.port2.postMessage(null);
}

// The game's module for a run, made at once: the wasm compiles while the page does the rest. What
// the game calls is the run's, which is there before the game can call any. `criar` makes the
// module: Emscripten's criarForca on the page. It is handed `wasm`, the bytes (wasm.mjs).
export function carregarJogo(wasm, criar = globalThis.criarForca) {
    const jogo = { execucao: null };
    const modulo = { wasmBinary: wasm };
    for (const nome of ["relogio", "entregar", "haLinhaEsperando", "receber"]) {
        modulo[nome] = (...argumentos) => jogo.execucao[nome](...argumentos);
    }
    jogo.instancia = criar(modulo);
    return jogo;
}

// The game wrote `bytes`: counted, kept, hashed, shown and read.
function escrever(run, bytes) {
    run.registro.escrito(bytes);
    run.saida.escrever(bytes);
    const visto = run.decodificador.decode(bytes, { stream: true });
    ler(run, visto);
}

// The game's text as the page reads it: the transcript, the board's dialogue, the answer to say.
function ler(run, texto) {
    run.transcrito.acrescentar(texto);
    run.dialogo = run.lerDialogo(texto);
    run.resposta += texto;
    if (run.resposta.length > 2 * RESPOSTA_GUARDADA) {
        run.resposta = run.resposta.slice(-RESPOSTA_GUARDADA);
        run.cortada = true;
    }
}

// The answer said, with the end of the session or of the run if it has just come, unless the game
// has said it with its total; or, at the first wait of a run brought back, that it was resumed.
function anunciar(run, terminada = false) {
    const fim = fimDaSessao(run.dialogo, terminada);
    const dito = fim === run.fimDito || (run.resposta.includes("Total de palavras acertadas:") && !run.dialogo.todas);
    run.anuncio.anunciar(run.retomada && !terminada ? retomadaDe(run.dialogo)
        : falaDe(run.resposta, dito ? "" : fim, { cortada: run.cortada }), { ultima: terminada });
    run.retomada = false;
    run.fimDito = fim;
    run.resposta = "";
    run.cortada = false;
}

// The transcript and the board, as the dialogue now stands. Where the game waits at its menu
// having just shown the rules, the rules are shown from their start.
function mostrarTudo(run, { esperando = false } = {}) {
    const { dialogo } = run;
    run.transcrito.mostrar({ esperando, doInicio: esperando && dialogo.regras > run.regras && dialogo.pergunta === "menu" });
    run.quadro.mostrar(dialogo);
    if (esperando) {
        run.regras = dialogo.regras;
    }
}

// A replay that strays, however: this run is given up, and whatever its game does after is
// ignored, since the page starts another.
function abandonar(run) {
    if (!run.abandonada) {
        run.abandonada = true;
        run.anterior = null;
        clearTimeout(run.vigia);
        depois(run.desviada);
    }
}

// What the player sent before the game could take it goes to the game, in order.
function soltar(run, controles) {
    run.guardadas.splice(0).forEach((texto) => controles.enviar(texto));
}

// Caught up with a replay: the game must have written what the record says it had, every echo
// put back. Then what the player sent meanwhile goes to the game.
function conferir(run, controles) {
    if (!run.ecos.vazia || !run.registro.replicado(run.saida.escritos)) {
        abandonar(run);
        return false;
    }
    run.anterior = null;
    clearTimeout(run.vigia);
    soltar(run, controles);
    return true;
}

// Whether the game may read on without first handing over what it wrote. It may not where the
// page echoes at this read, takes a breath in it, replays a record or has nothing to give: each
// echo then falls where the game read, in a run as in its replay. A replay hands over at every
// read, so that the bytes written at each are those its record counted.
function lerSemEntregar(run) {
    const { entrada } = run;
    run.respirar = entrada.haLinha && performance.now() - run.fatia >= FATIA;
    return entrada.haLinha && !run.respirar && !entrada.aEcoar && !run.anterior;
}

// The game asks for up to `tamanho` bytes: at once while the player's input lasts and the slice
// does, after a breath once it is spent, and else when the player sends the next line.
function receber(run, controles, tamanho) {
    if (run.abandonada) {
        return nunca();
    }
    if (!run.ecos.lidoEm(run.saida.escritos)) {
        abandonar(run);  // a record that echoes a line where the game did not read
        return nunca();
    }
    if (!run.pediu) {
        run.pediu = true;
        if (!run.anterior) {
            soltar(run, controles);
        }
    }
    // What the game asks for at once is whole buffers: in pieces, the game takes a breath within
    // one paste too.
    tamanho = Math.min(tamanho, PEDACO);
    const { entrada } = run;
    if (entrada.haLinha) {
        if (!run.respirar) {
            return Promise.resolve(entrada.tirar(tamanho));
        }
        return new Promise((resolver) => depois(() => {
            // What the game wrote is laid out every so often, not every slice: a paste's answers
            // come faster than anyone reads them.
            if (performance.now() - run.mostrado > MOSTRAR) {
                mostrarTudo(run);
                run.mostrado = performance.now();
            }
            run.fatia = performance.now();
            resolver(entrada.tirar(tamanho));
        }));
    }
    if (run.anterior && !conferir(run, controles)) {
        return nunca();  // a run that strayed: the page starts another
    }
    if (entrada.haLinha) {
        return Promise.resolve(entrada.tirar(tamanho));  // what was sent during the replay
    }
    return esperar(run, tamanho);
}

// The game waits for the player: every prompt is on the page, and the answer said, before it does.
function esperar(run, tamanho) {
    const { estado } = run;
    run.registro.conferir(run.saida.escritos);
    mostrarTudo(run, { esperando: true });
    anunciar(run);
    estado.esperando = true;
    estado.esperas += 1;
    run.quadro.esperar(true);
    run.esperou();
    return new Promise((resolver) => {
        run.acordar = (desde) => {
            run.acordar = null;
            run.fatia = desde;
            estado.esperando = false;
            run.quadro.esperar(false);
            resolver(run.entrada.tirar(tamanho));
        };
    });
}

// The game wrote `bytes`, the page's own copy.
function entregar(run, bytes) {
    if (!run.abandonada) {
        escrever(run, bytes);
    }
}

// The run has ended, however, even by a fault of the wasm: the page offers a new one.
function acabar(run) {
    if (run.largada || run.abandonada) {
        return;
    }
    if (run.anterior) {
        abandonar(run);  // the replay of a record ended the game, or failed in it
        return;
    }
    run.entrada.terminada = true;
    run.registro.encerrar();
    ler(run, run.decodificador.decode());
    mostrarTudo(run, { esperando: true });  // no one is waited for now: the page has time to spare
    run.quadro.terminar(run.dialogo);
    anunciar(run, true);
    run.aoTerminar();
}

// What the player does to the run.
function criarControles(run) {
    return {
        estado: run.estado,
        // The dialogue as the board reads it now.
        get dialogo() { return run.dialogo; },
        get terminada() { return run.entrada.terminada; },

        // A line the player sent, its end included; "" ends the input, after what was sent before.
        // `desde`: when the player's event began, from which the game's slice is counted.
        enviar(texto, desde = performance.now()) {
            if (run.entrada.terminada || run.abandonada || run.largada) {
                return;
            }
            if (run.anterior || !run.pediu) {
                run.guardadas.push(texto);  // echoed where the game first reads on its own
                return;
            }
            if (!texto) {
                run.registro.encerrar();
            }
            run.entrada.enviar(texto);
            run.acordar?.(desde);
        },

        // The page has left this run for another: whatever its game does from now on is ignored.
        largar() {
            run.largada = true;
            clearTimeout(run.vigia);
        },
    };
}

// A run, new or, with `anterior`, the run of that record replayed to where it was, in `jogo`,
// a module from carregarJogo. It shows itself in `transcrito` and `quadro`, says
// each answer through `anuncio`, and keeps itself in `registro`. `esperou` is called each time
// the game waits for the player, `desviada` when a replay writes anything else than it did,
// throws or takes too long, and `terminada` once the run has ended, however. While a replay
// runs, what the player sends waits for it to catch up. `relogio`: the calendar clock, in ms.
export function iniciarExecucao({ jogo, anterior = null, transcrito, quadro, anuncio, registro,
    esperou, desviada, terminada, relogio = Date.now }) {
    transcrito.limpar();
    const run = {
        anterior, transcrito, quadro, anuncio, registro, esperou, desviada, aoTerminar: terminada,
        retomada: Boolean(anterior),  // until its first wait, which says that the round was resumed
        saida: criarSaida(),
        decodificador: new TextDecoder(),  // the game's bytes as the transcript shows them
        lerDialogo: criarLeitor(),
        fatia: performance.now(),  // when the game last took up input after a breath
        mostrado: 0,      // when what it wrote was last laid out, while it answers at length
        resposta: "",     // the game's text since it last waited, or its end
        cortada: false,   // whether its start has gone
        fimDito: "",      // the end of the session that was last said
        regras: 0,        // the rules shown by the time the game last waited
        acordar: null,    // resumes the game's waiting read
        abandonada: false,
        largada: false,
        pediu: false,     // whether the game has asked for input yet
        respirar: false,  // whether the game's read takes a breath first
        guardadas: [],    // what the player sent before the game, or a replay, could take it
    };
    run.estado = {
        get saida() { return run.saida.texto; },
        get escritos() { return run.saida.escritos; },
        esperando: false, esperas: 0, fim: null,
    };
    run.entrada = criarEntrada({
        ecoar(porcao, bytes) {
            transcrito.acrescentar(porcao, { eco: true });
            transcrito.responder();
            registro.anotar(porcao, bytes, run.saida.escritos);
        },
    });
    const semente = anterior ? anterior.semente : Math.floor(relogio() / 1000) % 2 ** 32;  // the game's seed is 32 bits
    registro.iniciar(semente, anterior);
    // A replay hands the game every line at once, and puts each echo back where it fell; the
    // record checks the output as it goes.
    for (const [texto] of anterior?.enviadas ?? []) {
        run.entrada.porEcoada(texto);
    }
    run.ecos = criarEcos(anterior?.enviadas ?? [], (texto) => {
        transcrito.acrescentar(texto, { eco: true });
        transcrito.responder();
    });
    run.vigia = anterior ? setTimeout(() => abandonar(run), RETOMADA_MAXIMA) : null;
    run.dialogo = run.lerDialogo("");
    quadro.mostrar(run.dialogo);

    const controles = criarControles(run);
    jogo.execucao = {
        relogio: () => semente,
        entregar: (bytes) => entregar(run, bytes),
        haLinhaEsperando: () => lerSemEntregar(run),
        receber: (tamanho) => receber(run, controles, tamanho),
    };
    run.estado.fim = jogo.instancia.then((instancia) => instancia.ccall("main", "number", [], [], { async: true }));
    run.estado.fim.then(() => acabar(run), () => acabar(run));
    return controles;
}
