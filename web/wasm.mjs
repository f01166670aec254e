// The game's wasm, which the page holds in base64 in its data block #wasm (selar.py puts it there),
// as the bytes that Emscripten's module is handed: left to itself, the module would fetch them
// from a data URL, and the fetch's answer waits behind the page's other work.

export const wasmDaPagina = (documento) =>
    Uint8Array.from(atob(documento.getElementById("wasm").text.trim()), (caractere) => caractere.charCodeAt(0));
