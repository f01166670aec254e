// The game's wasm, which the page holds in its data block #wasm (selar.py puts it there) gzipped and
// in base64: 7 KB of gzip in place of 18 KB of wasm keeps the page within its 80 KiB. It is
// unpacked and compiled once, while the page does the rest, and every run's module is an instance
// of that one compiled module: left to itself, Emscripten's module would fetch the bytes from a
// data URL, and the fetch's answer waits behind the page's other work.

export function wasmDaPagina(documento) {
    const bytes = Uint8Array.from(atob(documento.getElementById("wasm").text.trim()), (c) => c.charCodeAt(0));
    const fluxo = new Blob([bytes]).stream().pipeThrough(new DecompressionStream("gzip"));
    return new Response(fluxo).arrayBuffer().then((wasm) => WebAssembly.compile(wasm));
}

// What Emscripten's module is handed to take its instance from `compilado`, wasmDaPagina's promise:
// it asks with the imports and is answered once the module is compiled.
export const instanciarDe = (compilado) => (importacoes, receber) => {
    compilado.then((modulo) => WebAssembly.instantiate(modulo, importacoes))
        .then((instancia) => receber(instancia));
    return {};
};
