// A static host on 127.0.0.1, as a school's site would serve the build folder: it serves
// forca.html and forca-sw.js, answers 404 to anything else, and notes every path it is asked for,
// with the status it answered.

import { readFile } from "node:fs/promises";
import { createServer } from "node:http";
import { join } from "node:path";

const TIPOS = { "forca.html": "text/html; charset=utf-8", "forca-sw.js": "text/javascript; charset=utf-8" };

// `semTrabalhador`: a host that was given forca.html alone. `comoOsHosts`: a host as most are by
// default (Python's http.server, Apache, nginx): Last-Modified and no Cache-Control, and a 304 to
// an If-Modified-Since that is not older; otherwise every answer says no-cache.
// `trocar(nome, texto, status)` puts another answer in a name's place, as a host that has just
// been given a new build, or that fails (503), or parks the domain (a page of its own, as a 200).
export async function servir(pasta, { semTrabalhador = false, comoOsHosts = false } = {}) {
    const respostas = [];
    const trocados = new Map();
    let versao = Math.floor(Date.now() / 1000) * 1000 - 60_000;  // the files' time, whole seconds
    const servidor = createServer(async (pedido, resposta) => {
        const caminho = new URL(pedido.url, "http://127.0.0.1").pathname;
        const nome = caminho.slice(1);
        const responder = (status, cabecalhos, corpo) => {
            respostas.push([caminho, status]);
            resposta.writeHead(status, cabecalhos).end(corpo);
        };
        if (!TIPOS[nome] || (semTrabalhador && nome === "forca-sw.js")) {
            responder(404, { "Content-Type": "text/plain" }, "not found\n");
            return;
        }
        const { texto, status = 200 } = trocados.get(nome) ?? { texto: await readFile(join(pasta, nome)) };
        const cabecalhos = { "Content-Type": TIPOS[nome] };
        if (!comoOsHosts) {
            cabecalhos["Cache-Control"] = "no-cache";
        } else if (status === 200) {
            cabecalhos["Last-Modified"] = new Date(versao).toUTCString();
            const desde = Date.parse(pedido.headers["if-modified-since"] ?? "");
            if (desde >= versao) {
                responder(304, cabecalhos);
                return;
            }
        }
        responder(status, cabecalhos, texto);
    });
    await new Promise((resolver) => servidor.listen(0, "127.0.0.1", resolver));
    const endereco = `http://127.0.0.1:${servidor.address().port}`;
    return {
        endereco,
        pagina: `${endereco}/forca.html`,
        // Every path asked for, and each with the status it got.
        get caminhos() { return respostas.map(([caminho]) => caminho); },
        respostas,
        trocar: (nome, texto, status = 200) => {
            trocados.set(nome, { texto, status });
            versao += 60_000;
        },
        // The network gone: nothing listens any more, and no connection stays open.
        fechar: () => new Promise((resolver) => {
            servidor.close(resolver);
            servidor.closeAllConnections();
        }),
    };
}
