// The transcript on the page: every byte the game writes and every line the player sends, in order,
// as a terminal shows them. What it keeps, trims and splits into blocks is decided in blocos.mjs,
// and whether the view follows the end in seguimento.mjs; this side puts it on the page. Each
// block is a <pre> that the browser lays out and paints only while it is on the screen
// (content-visibility), so that an answer costs the same after hours of play; one far from the
// view takes its text when it comes near, or once the page is idle. The line not yet ended is the
// last <pre>, inline, with the field after it. Each echo is a <bdi>, set apart from the game's text
// around it whatever the direction of its characters.
//
// The view keeps to the end, moved there once a frame, and again whenever the transcript or its
// room changes size; but for an answer that begins a text to read from its start, such as the
// rules, taller than the view, it shows that answer from its first line.

import { criarBlocos, GRUPO, gruposDe, trechos } from "./blocos.mjs";
import { novoElemento } from "./novoElemento.mjs";
import { ouvir } from "./ouvir.mjs";
import { criarSeguimento } from "./seguimento.mjs";

const POR_VEZ = 4;  // blocks filled at a time once the game waits

// The text as nodes: the game's as text, each echo a <bdi> of its own.
function nos(trechos) {
    const parte = document.createDocumentFragment();
    for (const { texto, eco } of trechos) {
        if (eco) {
            const isolado = parte.appendChild(novoElemento("bdi"));
            isolado.className = "eco";
            isolado.textContent = texto;
        } else {
            parte.append(texto);
        }
    }
    return parte;
}

// The transcript in `consola`, the page's console: its text in `transcricao`, and the note of
// the lines that went in `aviso`.
export function criarTranscricao(consola, transcricao, aviso) {
    let modelo = null;
    let aberto = null;          // the <pre> of the line not yet ended
    let elementos = new Map();  // each block's <pre>, by its id
    let soltos = [];            // the <pre>s of the newest blocks, in no group yet, oldest first
    let ancora = null;          // the <pre> the view is to show from its start, if any
    const seguimento = criarSeguimento();
    let enchendo = null;
    let rolando = false;
    let aberta = false;         // opened whole: an answer to read from its start is shown from there

    // Fills a block's <pre> when it comes near the view.
    const vista = new IntersectionObserver((entradas) => {
        for (const entrada of entradas) {
            if (entrada.isIntersecting) {
                encher(entrada.target.bloco);
            }
        }
    }, { root: consola, rootMargin: "100% 0px" });
    for (const tipo of ["wheel", "touchmove", "pointerdown", "keydown"]) {
        ouvir(consola, tipo, (evento) => seguimento.mexer(evento), { passive: true });
    }
    ouvir(consola, "scroll", (evento) => seguimento.rolou({
        topo: consola.scrollTop, altura: consola.scrollHeight, visivel: consola.clientHeight,
        timeStamp: evento.timeStamp,
    }), { passive: true });
    const seguir = new ResizeObserver(() => {
        if (seguimento.seguindo) {
            rolar();
        }
    });
    seguir.observe(consola);
    for (const parte of consola.children) {
        seguir.observe(parte);  // the transcript, and the notes above it
    }

    function encher(bloco) {
        const elemento = elementos.get(bloco.id);
        elemento.append(nos(modelo.encher(bloco)));
        elemento.classList.remove("esperando");
        vista.unobserve(elemento);
    }

    function tirar(bloco) {
        const elemento = elementos.get(bloco.id);
        vista.unobserve(elemento);
        const grupo = elemento.parentElement.classList.contains("grupo") ? elemento.parentElement : null;
        elemento.remove();
        elementos.delete(bloco.id);
        if (!grupo) {
            soltos = soltos.filter((solto) => solto !== elemento);
        } else if (grupo.childElementCount === 0) {
            grupo.remove();
        } else {
            grupo.linhas -= bloco.linhas;
            grupo.style.setProperty("--linhas-do-grupo", grupo.linhas);
        }
    }

    // The oldest of the blocks in no group, GRUPO at a time, into groups of their own (gruposDe).
    function agrupar() {
        for (let n = gruposDe(soltos.length); n > 0; n -= 1) {
            const vez = soltos.splice(0, GRUPO);
            const grupo = novoElemento("div");
            grupo.className = "grupo";
            grupo.linhas = vez.reduce((soma, elemento) => soma + elemento.bloco.linhas, 0);
            grupo.style.setProperty("--linhas-do-grupo", grupo.linhas);
            vez[0].before(grupo);
            grupo.append(...vez);
        }
    }

    function aplicar(mudanca) {
        if (mudanca.limpar) {
            vista.disconnect();
            transcricao.replaceChildren(aberto);
            elementos = new Map();
            soltos = [];
        }
        mudanca.retirados.forEach((bloco) => tirar(bloco));
        for (const bloco of mudanca.novos) {
            const elemento = transcricao.insertBefore(novoElemento("pre"), aberto);
            elemento.className = "pronto";
            elemento.bloco = bloco;
            elementos.set(bloco.id, elemento);
            soltos.push(elemento);
        }
        // Until it is laid out, a block off the screen is taken to be as tall as its lines.
        for (const bloco of modelo.estado.blocos.slice(-mudanca.novos.length - 1)) {
            elementos.get(bloco.id).style.setProperty("--linhas", bloco.linhas);
        }
        agrupar();
        ancora = mudanca.ancora ? elementos.get(mudanca.ancora.id) : null;
        aberto.replaceChildren(nos(trechos(mudanca.aberta)));
        const texto = modelo.aviso();
        aviso.hidden = !texto;
        if (texto) {
            aviso.textContent = texto;
        }
    }

    // The newest blocks take their text at once; the rest wait, and once the game waits too, are
    // filled a few at a time, the newest first.
    function encherOsUltimos(depois) {
        const { agora, depois: esperam } = modelo.aEncher();
        agora.forEach((bloco) => encher(bloco));
        for (const bloco of esperam) {
            const elemento = elementos.get(bloco.id);
            if (!elemento.classList.contains("esperando")) {
                elemento.classList.add("esperando");
                vista.observe(elemento);
            }
        }
        clearTimeout(enchendo);
        enchendo = depois && esperam.length > 0 ? setTimeout(() => encherAosPoucos(esperam), 50) : null;
    }

    function encherAosPoucos(esperam) {
        const vez = esperam.splice(0, POR_VEZ).filter((bloco) => elementos.has(bloco.id) && bloco.pecas.length > 0);
        vez.forEach((bloco) => encher(bloco));
        enchendo = esperam.length > 0 ? setTimeout(() => encherAosPoucos(esperam), 16) : null;
        // A block's text may be a little taller than its room was: the view stays at the end, if it was.
        if (vez.length > 0 && seguimento.seguindo) {
            agendarRolagem();
        }
    }

    // The view at the end, or at the start of the answer to show from its start, once the browser
    // has laid out what changed, in the frame that shows it.
    function rolar() {
        rolando = false;
        consola.scrollTop = consola.scrollHeight;
        if (aberta && ancora?.isConnected) {
            const margem = parseFloat(getComputedStyle(consola).paddingTop);
            consola.scrollTop = Math.min(consola.scrollTop, ancora.offsetTop - margem);
        }
        seguimento.posto(consola.scrollTop);
    }

    function agendarRolagem() {
        if (!rolando) {
            rolando = true;
            requestAnimationFrame(() => rolar());
        }
    }

    function limpar() {
        vista.disconnect();
        clearTimeout(enchendo);
        transcricao.textContent = "";
        modelo = criarBlocos();
        elementos = new Map();
        soltos = [];
        ancora = null;
        aviso.hidden = true;
        aberto = transcricao.appendChild(novoElemento("pre"));
    }

    // Text of the game's, or with `eco` a line that the player sent.
    function acrescentar(texto, { eco = false } = {}) {
        modelo.acrescentar(texto, eco);
    }

    // What is gathered from here on is the game's answer to a line the player sent.
    function responder() {
        modelo.responder();
    }

    // Lays out what was gathered. With `doInicio`, the view is to show the latest answer from its
    // start; with `esperando`, the game waits for the player, and the page has time to spare.
    function mostrar({ doInicio = false, esperando = false } = {}) {
        const mudanca = modelo.assentar({ doInicio });
        if (!mudanca) {
            return;
        }
        aplicar(mudanca);
        encherOsUltimos(esperando);
        // What the game writes brings the view back to the end, in the frame that shows it; and
        // again if the page changes size around it after.
        seguimento.seguindo = true;
        agendarRolagem();
    }

    // Opened whole, or closed to its last lines, which are then its end: the prompt in view.
    function abrir(inteira) {
        aberta = inteira;
        rolarAoFim();
    }

    // The end in view at the next frame, as after a change of the page around the transcript.
    function rolarAoFim() {
        ancora = null;
        seguimento.seguindo = true;
        agendarRolagem();
    }

    return { limpar, acrescentar, responder, mostrar, abrir, rolarAoFim };
}
