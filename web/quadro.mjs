// The board above the transcript, and the keys below it (teclas.mjs): a view of what lerDialogo
// read, never a second source, as vistaDoQuadro.mjs decides it. The drawing gains a part for each
// error, the mask shows the word as the game last showed it, and the box under it the round's or
// the session's end.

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
    #palavraMostrada = null;
    #teclas;

    // `enviar(linha, { teclado })`: a key was pressed, from the keyboard or not.
    constructor(enviar) {
        this.#teclas = new Teclas(enviar);
    }

    #mostrarMascara({ celulas, fim }) {
        const mostrada = `${celulas.map(({ letra, tipo }) => letra + tipo).join()} ${fim}`;
        if (mostrada === this.#palavraMostrada) {
            return;
        }
        this.#palavraMostrada = mostrada;
        const mascara = this.#mascara;
        mascara.textContent = "";
        mascara.style.setProperty("--letras", Math.max(celulas.length, 5));
        mascara.className = fim ?? "";
        for (const { letra, tipo } of celulas) {
            const lugar = mascara.appendChild(document.createElement("span"));
            lugar.textContent = letra;
            lugar.className = tipo;
        }
    }

    #mostrarSituacao({ situacao: { texto, tipo }, placar }) {
        escrever(this.#situacao, texto);
        this.#situacao.className = tipo;
        escrever(this.#placar, placar);
    }

    // What the game has written so far, as lerDialogo read it.
    mostrar(dialogo) {
        const vista = vistaDoQuadro(dialogo);
        this.#desenho.setAttribute("aria-label", `Erros: ${vista.erros} de ${vista.maximo}`);
        this.#partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < vista.erros));
        this.#mostrarMascara(vista);
        this.#mostrarSituacao(vista);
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
        this.#mostrarSituacao(vistaDoQuadro(dialogo, true));
    }
}

export const criarQuadro = (enviar) => new Quadro(enviar);
