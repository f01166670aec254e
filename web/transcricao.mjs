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

import { criarBlocos, trechos } from "./blocos.mjs";
import { criarSeguimento } from "./seguimento.mjs";

const POR_VEZ = 4;  // blocks filled at a time once the game waits
// Blocks in a group. The browser keeps each block's content-visibility in step with the view at
// every frame, and 10,000 lines are some seventy blocks: on a phone slowed 4x, a tap took 5 ms
// longer for it. Older blocks go into groups, each skipped whole while off the screen.
const GRUPO = 8;

// The text as nodes: the game's as text, each echo a <bdi> of its own.
function nos(trechos) {
    const parte = document.createDocumentFragment();
    for (const { texto, eco } of trechos) {
        if (eco) {
            const isolado = parte.appendChild(document.createElement("bdi"));
            isolado.className = "eco";
            isolado.textContent = texto;
        } else {
            parte.append(texto);
        }
    }
    return parte;
}

export class Transcricao {
    #consola;
    #transcricao;
    #aviso;
    #modelo = null;
    #aberto = null;          // the <pre> of the line not yet ended
    #elementos = new Map();  // each block's <pre>, by its id
    #soltos = [];            // the <pre>s of the newest blocks, in no group yet, oldest first
    #ancora = null;          // the <pre> the view is to show from its start, if any
    #seguimento = criarSeguimento();
    #vista;                  // fills a block's <pre> when it comes near the view
    #enchendo = null;
    #rolando = false;
    #aberta = false;         // opened whole: an answer to read from its start is shown from there

    constructor(consola, transcricao, aviso) {
        this.#consola = consola;
        this.#transcricao = transcricao;
        this.#aviso = aviso;
        this.#vista = new IntersectionObserver((entradas) => {
            for (const entrada of entradas) {
                if (entrada.isIntersecting) {
                    this.#encher(entrada.target.bloco);
                }
            }
        }, { root: consola, rootMargin: "100% 0px" });
        for (const tipo of ["wheel", "touchmove", "pointerdown", "keydown"]) {
            consola.addEventListener(tipo, (evento) => this.#seguimento.mexer(evento), { passive: true });
        }
        consola.addEventListener("scroll", (evento) => this.#seguimento.rolou({
            topo: consola.scrollTop, altura: consola.scrollHeight, visivel: consola.clientHeight, timeStamp: evento.timeStamp,
        }), { passive: true });
        const seguir = new ResizeObserver(() => {
            if (this.#seguimento.seguindo) {
                this.#rolar();
            }
        });
        seguir.observe(consola);
        for (const parte of consola.children) {
            seguir.observe(parte);  // the transcript, and the notes above it
        }
    }

    #encher(bloco) {
        const elemento = this.#elementos.get(bloco.id);
        elemento.append(nos(this.#modelo.encher(bloco)));
        elemento.classList.remove("esperando");
        this.#vista.unobserve(elemento);
    }

    #tirar(bloco) {
        const elemento = this.#elementos.get(bloco.id);
        this.#vista.unobserve(elemento);
        const grupo = elemento.parentElement.classList.contains("grupo") ? elemento.parentElement : null;
        elemento.remove();
        this.#elementos.delete(bloco.id);
        if (!grupo) {
            this.#soltos = this.#soltos.filter((solto) => solto !== elemento);
        } else if (grupo.childElementCount === 0) {
            grupo.remove();
        } else {
            grupo.linhas -= bloco.linhas;
            grupo.style.setProperty("--linhas-do-grupo", grupo.linhas);
        }
    }

    // The oldest of the blocks in no group, GRUPO at a time, into a group of their own, while
    // GRUPO of the newest stay out of one: the end of the transcript is never in a group.
    #agrupar() {
        while (this.#soltos.length >= 2 * GRUPO) {
            const vez = this.#soltos.splice(0, GRUPO);
            const grupo = document.createElement("div");
            grupo.className = "grupo";
            grupo.linhas = vez.reduce((soma, elemento) => soma + elemento.bloco.linhas, 0);
            grupo.style.setProperty("--linhas-do-grupo", grupo.linhas);
            vez[0].before(grupo);
            grupo.append(...vez);
        }
    }

    #aplicar(mudanca) {
        if (mudanca.limpar) {
            this.#vista.disconnect();
            this.#transcricao.replaceChildren(this.#aberto);
            this.#elementos = new Map();
            this.#soltos = [];
        }
        mudanca.retirados.forEach((bloco) => this.#tirar(bloco));
        for (const bloco of mudanca.novos) {
            const elemento = this.#transcricao.insertBefore(document.createElement("pre"), this.#aberto);
            elemento.className = "pronto";
            elemento.bloco = bloco;
            this.#elementos.set(bloco.id, elemento);
            this.#soltos.push(elemento);
        }
        // Until it is laid out, a block off the screen is taken to be as tall as its lines.
        for (const bloco of this.#modelo.estado.blocos.slice(-mudanca.novos.length - 1)) {
            this.#elementos.get(bloco.id).style.setProperty("--linhas", bloco.linhas);
        }
        this.#agrupar();
        this.#ancora = mudanca.ancora ? this.#elementos.get(mudanca.ancora.id) : null;
        this.#aberto.replaceChildren(nos(trechos(mudanca.aberta)));
        const texto = this.#modelo.aviso();
        this.#aviso.hidden = !texto;
        if (texto) {
            this.#aviso.textContent = texto;
        }
    }

    // The newest blocks take their text at once; the rest wait, and once the game waits too, are
    // filled a few at a time, the newest first.
    #encherOsUltimos(depois) {
        const { agora, depois: esperam } = this.#modelo.aEncher();
        agora.forEach((bloco) => this.#encher(bloco));
        for (const bloco of esperam) {
            const elemento = this.#elementos.get(bloco.id);
            if (!elemento.classList.contains("esperando")) {
                elemento.classList.add("esperando");
                this.#vista.observe(elemento);
            }
        }
        clearTimeout(this.#enchendo);
        this.#enchendo = depois && esperam.length > 0 ? setTimeout(() => this.#encherAosPoucos(esperam), 50) : null;
    }

    #encherAosPoucos(esperam) {
        const vez = esperam.splice(0, POR_VEZ).filter((bloco) => this.#elementos.has(bloco.id) && bloco.pecas.length > 0);
        vez.forEach((bloco) => this.#encher(bloco));
        this.#enchendo = esperam.length > 0 ? setTimeout(() => this.#encherAosPoucos(esperam), 16) : null;
        // A block's text may be a little taller than its room was: the view stays at the end, if it was.
        if (vez.length > 0 && this.#seguimento.seguindo) {
            this.#agendarRolagem();
        }
    }

    // The view at the end, or at the start of the answer to show from its start, once the browser
    // has laid out what changed, in the frame that shows it.
    #rolar() {
        const consola = this.#consola;
        this.#rolando = false;
        consola.scrollTop = consola.scrollHeight;
        if (this.#aberta && this.#ancora?.isConnected) {
            consola.scrollTop = Math.min(consola.scrollTop, this.#ancora.offsetTop - parseFloat(getComputedStyle(consola).paddingTop));
        }
        this.#seguimento.posto(consola.scrollTop);
    }

    #agendarRolagem() {
        if (!this.#rolando) {
            this.#rolando = true;
            requestAnimationFrame(() => this.#rolar());
        }
    }

    limpar() {
        this.#vista.disconnect();
        clearTimeout(this.#enchendo);
        this.#transcricao.textContent = "";
        this.#modelo = criarBlocos();
        this.#elementos = new Map();
        this.#soltos = [];
        this.#ancora = null;
        this.#aviso.hidden = true;
        this.#aberto = this.#transcricao.appendChild(document.createElement("pre"));
    }

    // Text of the game's, or with `eco` a line that the player sent.
    acrescentar(texto, { eco = false } = {}) {
        this.#modelo.acrescentar(texto, eco);
    }

    // What is gathered from here on is the game's answer to a line the player sent.
    responder() {
        this.#modelo.responder();
    }

    // Lays out what was gathered. With `doInicio`, the view is to show the latest answer from its
    // start; with `esperando`, the game waits for the player, and the page has time to spare.
    mostrar({ doInicio = false, esperando = false } = {}) {
        const mudanca = this.#modelo.assentar({ doInicio });
        if (!mudanca) {
            return;
        }
        this.#aplicar(mudanca);
        this.#encherOsUltimos(esperando);
        // What the game writes brings the view back to the end, in the frame that shows it; and
        // again if the page changes size around it after.
        this.#seguimento.seguindo = true;
        this.#agendarRolagem();
    }

    // Opened whole, or closed to its last lines, which are then its end: the prompt in view.
    abrir(aberta) {
        this.#aberta = aberta;
        this.rolarAoFim();
    }

    // The end in view at the next frame, as after a change of the page around the transcript.
    rolarAoFim() {
        this.#ancora = null;
        this.#seguimento.seguindo = true;
        this.#agendarRolagem();
    }
}

export const criarTranscricao = (consola, transcricao, aviso) => new Transcricao(consola, transcricao, aviso);
