// The start-up baseline's page: the game's menu, written by a module built as the game's is, in a
// <pre>, and the wait for a line, which window.forca marks as the page's does.
const transcricao = document.getElementById("transcricao");
const utf8 = new TextDecoder();
window.forca = { esperando: false, esperas: 0 };
criarForca({
  // the wasm, handed over as the page hands the game its own
  wasmBinary: Uint8Array.from(atob(document.getElementById("wasm").text), (c) => c.charCodeAt(0)),
  entregar(bytes) {
    transcricao.textContent += utf8.decode(bytes);
  },
  receber() {
    window.forca.esperando = true;
    window.forca.esperas += 1;
    return new Promise(() => {});
  },
}).then((jogo) => jogo.ccall("main", "number", [], [], { async: true }));
