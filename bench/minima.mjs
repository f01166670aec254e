// The start-up baselines' script: what a module built as the game's is writes (the least one's
// menu, or the game's own), in #transcricao, and the wait for a line, which window.forca marks as
// the page's does. It is the least page's script, and the script of the page's own markup and
// style in bench/marcacao.html; the game's module asks for the clock and whether a line waits.
import { instanciarDe, wasmDaPagina } from "../web/wasm.mjs";

const transcricao = document.getElementById("transcricao");
/* global criarForca */  // the game's module, defined by its script before this one
const utf8 = new TextDecoder();
window.forca = { esperando: false, esperas: 0 };
criarForca({
  instantiateWasm: instanciarDe(wasmDaPagina(document)),  // as the page hands the game its own
  relogio: () => 0,
  haLinhaEsperando: () => false,
  entregar(bytes) {
    transcricao.textContent += utf8.decode(bytes);
  },
  receber() {
    window.forca.esperando = true;
    window.forca.esperas += 1;
    return new Promise(() => {});
  },
}).then((jogo) => jogo.ccall("main", "number", [], [], { async: true }));
