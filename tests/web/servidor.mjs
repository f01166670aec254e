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
// `trocar(nome, texto, status, modo)` puts another answer in a name's place, as a host that has
// just been given a new build, or that fails (503), or parks the domain (a page of its own, as a
// 200); with `modo`, a host that takes the request and never answers ("silencio"), that sends
// half the body and drops the connection ("cortado"), redirects to /outra.html ("desvio"), or
// serves the page as text/plain ("texto").
// `pagina`: the page's address on the host, as a host that names its pages by a query
// ("/jogo?nome=forca"); anything else at that path is a 404. At a plain path, any query gets the
// page, as at a static host.
// `extras`: other pages of the site, by path, served as text/html.
export async function servir(pasta, { semTrabalhador = false, comoOsHosts = false, pagina = "/forca.html", extras = {} } = {}) {
    const respostas = [];
    const trocados = new Map();
    let versao = Math.floor(Date.now() / 1000) * 1000 - 60_000;  // the files' time, whole seconds
    const servidor = createServer(async (pedido, resposta) => {
        const url = new URL(pedido.url, "http://127.0.0.1");
        const caminho = url.pathname;
        // A host that names the page by a query serves it at that query alone; any other, as a
        // static host does, at its path whatever the query.
        const daPagina = pagina.includes("?") ? url.pathname + url.search === pagina : caminho === pagina;
        const nome = daPagina ? "forca.html"
            : caminho === "/forca-sw.js" ? "forca-sw.js" : "";
        const responder = (status, cabecalhos, corpo) => {
            respostas.push([caminho, status]);
            resposta.writeHead(status, cabecalhos).end(corpo);
        };
        if (Object.hasOwn(extras, caminho)) {
            responder(200, { "Content-Type": "text/html; charset=utf-8" }, extras[caminho]);
            return;
        }
        if (!TIPOS[nome] || (semTrabalhador && nome === "forca-sw.js")) {
            responder(404, { "Content-Type": "text/plain" }, "not found\n");
            return;
        }
        const { texto, status = 200, modo } = trocados.get(nome) ?? { texto: await readFile(join(pasta, nome)) };
        const cabecalhos = { "Content-Type": modo === "texto" ? "text/plain; charset=utf-8" : TIPOS[nome] };
        if (modo === "silencio") {
            respostas.push([caminho, 0]);
            return;
        }
        if (modo === "desvio") {
            responder(302, { Location: "/outra.html" }, "");
            return;
        }
        if (modo === "cortado") {
            respostas.push([caminho, 200]);
            const corpo = Buffer.from(texto);
            resposta.writeHead(200, { ...cabecalhos, "Content-Length": corpo.length });
            resposta.write(corpo.subarray(0, corpo.length >> 1), () => setTimeout(() => resposta.destroy(), 50));
            return;
        }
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
        pagina: endereco + pagina,
        // Every path asked for, and each with the status it got.
        get caminhos() { return respostas.map(([caminho]) => caminho); },
        respostas,
        trocar: (nome, texto, status = 200, modo = undefined) => {
            trocados.set(nome, { texto, status, modo });
            versao += 60_000;
        },
        // The network gone: nothing listens any more, and no connection stays open.
        fechar: () => new Promise((resolver) => {
            servidor.close(resolver);
            servidor.closeAllConnections();
        }),
    };
}
