// The keys below the board: those of the question that waits, each sending the line that a player
// would type, through the same path as the field, so the game gets the same bytes and the
// transcript echoes it as if typed. A tried letter's key is off, and marked by a shape as well as
// a colour; it stays where it is, to be found and read, with its letter and its result in its
// name (aria-disabled, as a toolbar's keys that are off), and a press on it does nothing.
//
// Each group of keys is one stop of the Tab key: the arrows, Home and End move within it, over
// every key (a roving tabindex, as toolbars have). The focus stays on the key pressed.

import { destinoDe } from "./navegacao.mjs";
import { REPETICAO } from "./toques.mjs";
import { LETRAS } from "./vistaDoQuadro.mjs";

const MARCAS = { certa: "✓", errada: "✗" };
const DESCRICOES = { certa: "está na palavra", errada: "não está na palavra" };

const teclasDe = (grupo) => [...grupo.querySelectorAll("button")];
const desligada = (tecla) => tecla.getAttribute("aria-disabled") === "true";

// The group's one key in the Tab order: the one given, or else the one that had it, or the first.
function tornarAtual(grupo, atual) {
    const opcoes = teclasDe(grupo);
    if (!opcoes.includes(atual)) {
        atual = opcoes.find((tecla) => tecla.tabIndex === 0) ?? opcoes[0];
    }
    for (const tecla of opcoes) {
        tecla.tabIndex = tecla === atual ? 0 : -1;
    }
    return atual;
}

export class Teclas {
    #teclas = document.getElementById("teclas");
    #grupos = {
        menu: document.getElementById("teclas-menu"),
        letra: document.getElementById("teclas-letra"),
        continuar: document.getElementById("teclas-continuar"),
    };
    #letras = {};           // each letter's key and its result, once the first round needs them
    #pergunta = null;       // the question that the keys answer
    #rodadas = 0;           // the rounds whose keys have been shown, in the run of `#dialogo`
    #dialogo = null;
    #ultima = { tecla: null, quando: -Infinity };
    esperando = false;      // the game waits for a line, and no key has sent one since

    // `enviar(linha, { teclado })`: a key was pressed, from the keyboard or not.
    constructor(enviar) {
        Object.values(this.#grupos).forEach((grupo) => tornarAtual(grupo));
        this.#teclas.addEventListener("keydown", (evento) => this.#mover(evento));
        this.#teclas.addEventListener("click", (evento) => this.#apertar(evento, enviar));
    }

    #mover(evento) {
        const grupo = Object.values(this.#grupos).find((g) => g.contains(evento.target));
        if (!grupo || evento.altKey || evento.ctrlKey || evento.metaKey) {
            return;
        }
        const opcoes = teclasDe(grupo);
        const aqui = opcoes.indexOf(evento.target);
        if (aqui < 0) {
            return;
        }
        const destino = opcoes[destinoDe(evento.key, opcoes.map((tecla) => tecla.getBoundingClientRect()), aqui)];
        if (destino) {
            evento.preventDefault();
            tornarAtual(grupo, destino).focus();
        }
    }

    #apertar(evento, enviar) {
        const tecla = evento.target.closest("button");
        if (!tecla || desligada(tecla) || !this.esperando || !this.#grupos[this.#pergunta].contains(tecla)) {
            return;
        }
        // A double tap is one press; so are two clicks of one key before the game has answered.
        if (tecla === this.#ultima.tecla && evento.timeStamp - this.#ultima.quando < REPETICAO) {
            return;
        }
        this.#ultima = { tecla, quando: evento.timeStamp };
        this.esperando = false;
        tornarAtual(this.#grupos[this.#pergunta], tecla);
        // A key pressed from the keyboard keeps the focus among the keys; a click or a tap gives it
        // back to the field, as the console decides.
        enviar(tecla.dataset.linha, { teclado: evento.detail === 0 });
    }

    // The letter keys, made when the first round needs them: the first prompt, the menu's, does not.
    #criarLetras() {
        for (const letra of LETRAS) {
            const tecla = this.#grupos.letra.appendChild(document.createElement("button"));
            tecla.type = "button";
            tecla.dataset.linha = letra;
            tecla.append(letra);
            // The mark of a tried letter is a shape as well as a colour, and no part of the key's name.
            const marca = tecla.appendChild(document.createElement("span"));
            marca.className = "marca";
            marca.setAttribute("aria-hidden", "true");
            this.#letras[letra] = { tecla, resultado: undefined };
        }
        tornarAtual(this.#grupos.letra);
    }

    // Only the keys whose letter was tried, or untried, since: the rest stay as they are.
    #marcar(tentadas) {
        for (const [letra, lugar] of Object.entries(this.#letras)) {
            const resultado = tentadas[letra];
            if (resultado === lugar.resultado) {
                continue;
            }
            const { tecla } = lugar;
            lugar.resultado = resultado;
            tecla.className = resultado ?? "";
            tecla.lastChild.textContent = MARCAS[resultado] ?? "";
            if (resultado) {
                tecla.setAttribute("aria-disabled", "true");
                tecla.setAttribute("aria-label", `${letra}, ${DESCRICOES[resultado]}`);
            } else {
                tecla.removeAttribute("aria-disabled");
                tecla.removeAttribute("aria-label");
            }
        }
    }

    // The keys for `dialogo` and what the board shows of it, `vista`. Gives whether a new round began.
    mostrar(dialogo, vista) {
        const focada = this.#teclas.contains(document.activeElement) ? document.activeElement : null;
        if (dialogo.rodada && !this.#letras.A) {
            this.#criarLetras();
        }
        this.#marcar(vista.tentadas);
        if (dialogo !== this.#dialogo) {
            this.#dialogo = dialogo;  // a new run: its first round is a new round too
            this.#rodadas = 0;
        }
        // A new round's keys are entered at their first, A.
        const nova = dialogo.rodadas !== this.#rodadas && dialogo.mascara !== "";
        if (nova) {
            this.#rodadas = dialogo.rodadas;
            tornarAtual(this.#grupos.letra, teclasDe(this.#grupos.letra)[0]);
        }
        // Between a question and the next the keys stay as they are, so that they do not flicker.
        if (vista.pergunta) {
            const mudou = this.#pergunta !== vista.pergunta;
            this.#pergunta = vista.pergunta;
            for (const [nome, grupo] of Object.entries(this.#grupos)) {
                grupo.hidden = nome !== this.#pergunta;
            }
            this.#teclas.hidden = false;
            // The keyboard's place follows the question from one group of keys to the next.
            if (mudou && focada !== null) {
                tornarAtual(this.#grupos[this.#pergunta]).focus();
            }
        }
        return nova;
    }

    // The run has ended: no key sends anything.
    terminar() {
        this.esperando = false;
        this.#teclas.hidden = true;
    }
}
