// The start-up baselines' script: what a module built as the game's is writes (the least one's
// menu, or the game's own), in #transcricao, and the wait for a line, which window.forca marks as
// the page's does. It is the least page's script, and the script of the page's own markup and
// style in bench/marcacao.html; the game's module asks for the clock and whether a line waits.
const transcricao = document.getElementById("transcricao");
const utf8 = new TextDecoder();
window.forca = { esperando: false, esperas: 0 };
criarForca({
  // the wasm, handed over as the page hands the game its own
  wasmBinary: Uint8Array.from(atob(document.getElementById("wasm").text), (c) => c.charCodeAt(0)),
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
