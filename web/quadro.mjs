// The board above the transcript, and the keys below it (teclas.mjs): a view of what lerDialogo
// read, never a second source, as vistaDoQuadro.mjs decides it. The drawing gains a part for each
// error, the mask shows the word as the game last showed it, the errors stand under it, and a card
// says each end; the rules have a card of their own. A miss, a found letter and a won word move a
// little (movimento.mjs), never in the way of the next tap.

import { animar } from "./movimento.mjs";
import { Teclas } from "./teclas.mjs";
import { reservaDe, vistaDoQuadro } from "./vistaDoQuadro.mjs";

// Each text of the board is written only when it changes: a write the same costs a layout.
function escrever(elemento, texto) {
    if (elemento.textContent !== texto) {
        elemento.textContent = texto;
    }
}

export class Quadro {
    #desenho = document.getElementById("desenho");
    #partes = [...this.#desenho.querySelectorAll(".parte")];
    #mascara = document.getElementById("mascara");
    #placar = document.getElementById("placar");
    #situacao = document.getElementById("situacao");
    #reserva = document.getElementById("reserva");
    #erros = document.getElementById("erros");
    #rodada = document.getElementById("rodada");
    #regras = document.getElementById("regras");
    #livre = document.getElementById("livre");
    #palavraMostrada = null;
    #regrasMostradas = null;
    #anterior = null;  // the view last shown
    #teclas;

    // `enviar(linha, { teclado })`: a key was pressed, from the keyboard or not.
    constructor(enviar) {
        this.#teclas = new Teclas(enviar);
    }

    // The word's cells; gives those of letters found since `antes`, the view before, in its round.
    #mostrarMascara({ celulas, fim }, antes) {
        const mostrada = `${celulas.map(({ letra, tipo }) => letra + tipo).join()} ${fim}`;
        if (mostrada === this.#palavraMostrada) {
            return [];
        }
        this.#palavraMostrada = mostrada;
        const mascara = this.#mascara;
        mascara.textContent = "";
        mascara.style.setProperty("--letras", Math.max(celulas.length, 5));
        mascara.className = fim ?? "";
        const achadas = [];
        celulas.forEach(({ letra, tipo }, i) => {
            const lugar = mascara.appendChild(document.createElement("span"));
            lugar.textContent = letra;
            lugar.className = tipo;
            if (tipo === "achada" && antes?.celulas[i]?.tipo === "oculta") {
                achadas.push(lugar);
            }
        });
        return achadas;
    }

    #mostrarErros({ erros, maximo, contagem }) {
        // Gone from sight, its room and last text kept, so that the drawing keeps its size at the end.
        this.#erros.classList.toggle("vazio", !contagem);
        if (contagem) {
            const [marcas, texto] = this.#erros.children;
            escrever(texto, contagem);
            escrever(marcas, "●".repeat(erros) + "○".repeat(Math.max(maximo - erros, 0)));
        }
    }

    #mostrarRegras(regras) {
        const mostradas = regras?.join("\n") ?? null;
        if (mostradas === this.#regrasMostradas) {
            return;
        }
        this.#regrasMostradas = mostradas;
        this.#regras.hidden = !regras;
        this.#regras.parentElement.classList.toggle("com-regras", Boolean(regras));
        if (regras) {
            const [titulo, texto] = this.#regras.children;
            titulo.textContent = regras[0];
            texto.textContent = regras.slice(1).join("\n");
        }
    }

    // What moved since the view before, `antes`, in the same round: the parts drawn in and the
    // word shaken at a miss, the letters found landing, the won word and every word celebrated.
    #mover(vista, antes, achadas) {
        if (!antes) {
            return;
        }
        const mesma = vista.rodada === antes.rodada;
        if (mesma && vista.erros > antes.erros && !vista.fim) {
            this.#partes.slice(antes.erros, vista.erros).forEach((parte) => animar(parte, "parte"));
            animar(this.#mascara, "errou");
        }
        achadas.forEach((lugar, i) => animar(lugar, "achada", i * 40));
        if (vista.fim === "vitoria" && antes.fim !== "vitoria") {
            [...this.#mascara.children].forEach((lugar, i) => animar(lugar, "vitoria", i * 60));
        }
        if (vista.livre && !antes.livre) {
            animar(this.#livre, "livre");
        }
    }

    #mostrarSituacao({ situacao: { texto, tipo }, placar }) {
        escrever(this.#situacao, texto);
        this.#situacao.className = tipo;
        escrever(this.#placar, placar);
        // An end's card takes the errors' place.
        this.#rodada.classList.toggle("com-fim", Boolean(texto));
    }

    // What the game has written so far, as lerDialogo read it.
    mostrar(dialogo) {
        const vista = vistaDoQuadro(dialogo);
        const antes = this.#anterior;
        this.#anterior = vista;
        this.#desenho.setAttribute("aria-label", vista.livre ? "Livre!" : `Erros: ${vista.erros} de ${vista.maximo}`);
        this.#partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < vista.erros));
        this.#livre.hidden = !vista.livre;
        const achadas = this.#mostrarMascara(vista, antes?.rodada === vista.rodada ? antes : null);
        this.#mostrarErros(vista);
        this.#mostrarSituacao(vista);
        this.#mostrarRegras(vista.regras);
        this.#mover(vista, antes, achadas);
        // A new round keeps room for its longest end, so that the drawing keeps its size at the end.
        if (this.#teclas.mostrar(dialogo, vista)) {
            reservaDe(dialogo).forEach((texto, i) => {
                this.#reserva.children[i].textContent = texto;
            });
        }
    }

    esperar(agora) {
        this.#teclas.esperando = agora;
    }

    // The run has ended: the board keeps its last picture, says that a session under way ended,
    // and no key sends anything.
    terminar(dialogo) {
        this.#teclas.terminar();
        const vista = vistaDoQuadro(dialogo, true);
        this.#mostrarSituacao(vista);
        this.#mostrarRegras(null);
        this.#livre.hidden = true;
    }
}

export const criarQuadro = (enviar) => new Quadro(enviar);
