// One run of the game on the page. Each run is a fresh instance of the game's module, made by
// criarForca, the one global the page reads, which the game's own script defines. The run hands
// the game the bytes that the player sent, in slices when there are many, shows what it writes in
// the transcript and on the board, and keeps the record that a reload replays. window.forca
// describes the run now on the page:
//   saida      every byte written so far, one character per byte (codes 0 to 255)
//   esperando  true while the game waits for the player's next line
//   esperas    how many times it has waited so far
//   fim        a Promise of the exit status

import { falaDe } from "./anuncio.mjs";
import { criarLeitor } from "./leitor.mjs";
import { fimDaSessao } from "./quadro.mjs";
import { resumir } from "./registro.mjs";

// How long the game may run on input already sent before the page takes a breath, in ms: a paste
// of a megabyte is answered in slices, and the page stays alive meanwhile.
const FATIA = 40;
const PEDACO = 2048;  // bytes of input handed to the game at a time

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

// A run, new or, with `anterior`, the run of that record replayed to where it was. It shows
// itself in `transcrito` and `quadro`, says each answer through `anuncio`, and keeps itself in
// `registro`. `desviada` is called when
// a replay writes anything else than it did, and `terminada` once the run has ended, however.
export function iniciarExecucao({ anterior = null, transcrito, quadro, anuncio, registro, desviada, terminada: aoTerminar }) {
  transcrito.limpar();
  const estado = { saida: "", esperando: false, esperas: 0, fim: null };
  const enviadas = [];   // bytes sent and not yet taken by the game, in order
  let terminada = false; // the player has ended the input
  const semente = anterior ? anterior.semente : Math.floor(Date.now() / 1000);
  registro.iniciar(semente, anterior);
  // A replay hands the game every line at once, and puts each echo back where it fell.
  const ecos = anterior ? [...anterior.enviadas] : [];
  for (const [texto] of ecos) {
    enviadas.push(utf8.encode(texto));
  }
  function porEcos() {
    while (ecos.length > 0 && ecos[0][1] <= estado.saida.length) {
      transcrito.acrescentar(ecos.shift()[0]);
      transcrito.responder();
    }
  }
  let acordar = null;    // resumes the game's waiting read
  const decodificador = new TextDecoder();  // the game's bytes as the transcript shows them
  const lerDialogo = criarLeitor();
  let dialogo = lerDialogo("");
  quadro.mostrar(dialogo);
  let fatia = performance.now();  // when the game last took up input after a breath
  let resposta = "";  // the game's text since it last waited
  let fimDito = "";   // the end of the session that was last said

  // The answer said, with the end of the session or of the run if it has just come.
  function anunciar(terminada = false) {
    const fim = fimDaSessao(dialogo, terminada);
    anuncio.anunciar(falaDe(resposta, fim === fimDito ? "" : fim));
    fimDito = fim;
    resposta = "";
  }

  let regras = 0;  // the rules shown by the time the game last waited

  // The transcript and the board, as the dialogue now stands. Where the game waits at its menu
  // having just shown the rules, the rules are shown from their start.
  function mostrarTudo({ esperando = false } = {}) {
    transcrito.mostrar({ doInicio: esperando && dialogo.regras > regras && dialogo.pergunta === "menu" });
    quadro.mostrar(dialogo);
    if (esperando) {
      regras = dialogo.regras;
    }
  }

  function tirar(tamanho) {
    if (enviadas.length === 0) {
      return new Uint8Array(0);  // the end of input
    }
    const primeira = enviadas[0];
    if (primeira.length <= tamanho) {
      enviadas.shift();
      return primeira;
    }
    enviadas[0] = primeira.subarray(tamanho);
    return primeira.subarray(0, tamanho);
  }

  const haLinha = () => enviadas.length > 0 || terminada;

  function escrever(bytes) {
    let texto = "";
    for (let i = 0; i < bytes.length; i += 8192) {
      texto += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    estado.saida += texto;
    const visto = decodificador.decode(bytes, { stream: true });
    transcrito.acrescentar(visto);
    dialogo = lerDialogo(visto);
    resposta += visto;
  }

  // Caught up with a replay: the game must have written what the record says it had.
  function conferir() {
    const [tamanho, hash] = anterior.conferencia ?? [0, resumir("")];
    anterior = null;
    if (estado.saida.length < tamanho || resumir(estado.saida.slice(0, tamanho)) !== hash) {
      depois(desviada);
      return false;
    }
    return true;
  }

  const modulo = {
    relogio: () => semente,
    entregar(bytes) {
      porEcos();
      for (let inicio = 0; inicio < bytes.length;) {
        const fim = ecos.length > 0 ? Math.min(bytes.length, inicio + ecos[0][1] - estado.saida.length) : bytes.length;
        escrever(bytes.subarray(inicio, fim));
        inicio = fim;
        porEcos();
      }
    },
    haLinhaEsperando: haLinha,
    receber(tamanho) {
      // What the game asks for at once is whole buffers: in pieces, the game takes a breath
      // within one paste too.
      tamanho = Math.min(tamanho, PEDACO);
      if (haLinha()) {
        if (performance.now() - fatia < FATIA) {
          return Promise.resolve(tirar(tamanho));
        }
        return new Promise((resolver) => depois(() => {
          mostrarTudo();
          fatia = performance.now();
          resolver(tirar(tamanho));
        }));
      }
      porEcos();
      if (anterior && !conferir()) {
        return new Promise(() => {});  // a run that strayed: the page starts another
      }
      registro.conferir(estado.saida);
      // Every prompt is on the page before the game waits.
      mostrarTudo({ esperando: true });
      anunciar();
      estado.esperando = true;
      estado.esperas += 1;
      quadro.esperar(true);
      return new Promise((resolver) => {
        acordar = () => {
          acordar = null;
          fatia = performance.now();
          estado.esperando = false;
          quadro.esperar(false);
          resolver(tirar(tamanho));
        };
      });
    },
  };

  window.forca = estado;
  estado.fim = criarForca(modulo).then((jogo) => jogo.ccall("main", "number", [], [], { async: true }));
  // However the run ends, even by a fault of the wasm, the page offers a new one.
  const acabar = () => {
    if (window.forca !== estado) {
      return;
    }
    terminada = true;
    registro.encerrar();
    const resto = decodificador.decode();
    transcrito.acrescentar(resto);
    dialogo = lerDialogo(resto);
    resposta += resto;
    mostrarTudo();
    quadro.terminar(dialogo);
    anunciar(true);
    aoTerminar();
  };
  estado.fim.then(acabar, acabar);

  return {
    // The dialogue as the board reads it now.
    get dialogo() { return dialogo; },
    get terminada() { return terminada; },

    // A line the player sent, its end included; "" ends the input.
    enviar(texto) {
      if (terminada) {
        return;
      }
      transcrito.acrescentar(texto);
      transcrito.responder();
      if (texto) {
        registro.anotar(texto, estado.saida);
        enviadas.push(utf8.encode(texto));
      } else {
        registro.encerrar();
        terminada = true;
      }
      if (acordar) {
        acordar();
      }
    },
  };
}
