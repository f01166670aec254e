// The game's wasm, which the page holds in its data block #wasm (selar.py puts it there) gzipped and
// in base 85: 9 KB of text in place of 18 KB of wasm keeps the page within its 80 KiB. It is
// unpacked and compiled once, while the page does the rest, and every run's module is an instance
// of that one compiled module: left to itself, Emscripten's module would fetch the bytes from a
// data URL, and the fetch's answer waits behind the page's other work.

// Base 85 as selar.py writes it: five digits from "!" to "v", less "<", for four bytes, and a last
// group of n + 1 digits for its n bytes, which the highest digit fills out.
export function deBase85(texto) {
    const bytes = new Uint8Array(Math.floor((texto.length * 4) / 5));
    for (let i = 0, n = 0; i < texto.length; i += 5) {
        let valor = 0;
        for (let j = i; j < i + 5; j += 1) {
            const c = j < texto.length ? texto.charCodeAt(j) : 118;
            valor = valor * 85 + c - (c > 60 ? 34 : 33);
        }
        for (let deslocamento = 24; deslocamento >= 0 && n < bytes.length; deslocamento -= 8) {
            bytes[n++] = valor >>> deslocamento;
        }
    }
    return bytes;
}

export function wasmDaPagina(documento) {
    const bytes = deBase85(documento.getElementById("wasm").text.trim());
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
