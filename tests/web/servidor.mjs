// A static host on 127.0.0.1, as a school's site would serve the build folder: it serves
// forca.html and forca-sw.js, answers 404 to anything else, and notes every path it is asked for.

import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { join } from "node:path";

const TIPOS = { "forca.html": "text/html; charset=utf-8", "forca-sw.js": "text/javascript; charset=utf-8" };

// `semTrabalhador`: a host that was given forca.html alone. `trocar(nome, texto)` puts another
// file in a name's place, as a host that has just been given a new build.
export async function servir(pasta, { semTrabalhador = false } = {}) {
    const caminhos = [];
    const trocados = new Map();
    const servidor = createServer(async (pedido, resposta) => {
        const caminho = new URL(pedido.url, "http://127.0.0.1").pathname;
        caminhos.push(caminho);
        const nome = caminho.slice(1);
        if (!TIPOS[nome] || (semTrabalhador && nome === "forca-sw.js")) {
            resposta.writeHead(404, { "Content-Type": "text/plain" }).end("not found\n");
            return;
        }
        const corpo = trocados.get(nome) ?? await readFile(join(pasta, nome));
        resposta.writeHead(200, { "Content-Type": TIPOS[nome], "Cache-Control": "no-cache" }).end(corpo);
    });
    await new Promise((resolver) => servidor.listen(0, "127.0.0.1", resolver));
    const endereco = `http://127.0.0.1:${servidor.address().port}`;
    return {
        endereco,
        pagina: `${endereco}/forca.html`,
        caminhos,
        trocar: (nome, texto) => trocados.set(nome, texto),
        // The network gone: nothing listens any more, and no connection stays open.
        fechar: () => new Promise((resolver) => {
            servidor.close(resolver);
            servidor.closeAllConnections();
        }),
    };
}
