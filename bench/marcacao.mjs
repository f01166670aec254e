// The page's markup and style with a script as small as the least page's: the game's own module
// writes its menu into the transcript, and the first wait is marked as the page marks it. Timed
// beside the page and the least page, it shows what the markup and style cost before the first
// prompt, with none of the page's script.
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
