// The keys below the board: those of the question that waits, each standing for the line that a
// player would type. The keys send nothing: the page's controls (controles.mjs) ask which line a
// press means, and send it through the same path as the field, so the game gets the same bytes
// and the transcript echoes it as if typed. A tried letter's key is off, and marked by a shape as
// well as a colour; it stays where it is, to be found and read, with its letter and its result in
// its name (aria-disabled, as a toolbar's keys that are off), and a press on it means nothing.
//
// Each group of keys is one stop of the Tab key: the arrows, Home and End move within it, over
// every key (a roving tabindex, as toolbars have), and what the player would type in the field
// (a letter, S or N, a digit) presses its key. The focus stays on the key pressed.

import { destinoDe } from "./navegacao.mjs";
import { novoElemento } from "./novoElemento.mjs";
import { ouvir } from "./ouvir.mjs";
import { porId } from "./porId.mjs";
import { REPETICAO } from "./toques.mjs";
import { LETRAS, nomeDaTecla } from "./vistaDoQuadro.mjs";

const MARCAS = { certa: "✓", errada: "✗" };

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

export function criarTeclas() {
    const teclas = porId("teclas");
    const grupos = {
        menu: porId("teclas-menu"),
        letra: porId("teclas-letra"),
        continuar: porId("teclas-continuar"),
    };
    const letras = {};          // each letter's key and its result, once the first round needs them
    let pergunta = null;        // the question that the keys answer
    let adiada = false;         // its group waits for its answer to be said, to take the focus
    let rotulada = null;        // the key named by that answer, and its own name
    let ultima = { tecla: null, quando: -Infinity };

    Object.values(grupos).forEach((grupo) => tornarAtual(grupo));
    ouvir(teclas, "keydown", (evento) => {
        const grupo = Object.values(grupos).find((g) => g.contains(evento.target));
        if (!grupo || evento.altKey || evento.ctrlKey || evento.metaKey) {
            return;
        }
        const opcoes = teclasDe(grupo);
        const aqui = opcoes.indexOf(evento.target);
        if (aqui < 0) {
            return;
        }
        // A letter, S or N, or an option's digit, typed on the keys, is the press of its key: of
        // the question that waits, though the focus has not yet followed it to its keys.
        const daPergunta = pergunta ? grupos[pergunta] : grupo;
        const digitada = teclasDe(daPergunta).find((tecla) => tecla.dataset.linha === evento.key.toUpperCase());
        const destino = digitada ??
            opcoes[destinoDe(evento.key, opcoes.map((tecla) => tecla.getBoundingClientRect()), aqui)];
        if (destino) {
            evento.preventDefault();
            if (digitada && adiada) {
                adiada = false;
                mostrarGrupo();
            }
            tornarAtual(digitada ? daPergunta : grupo, destino).focus();
            digitada?.click();
        }
    });

    // The key named by an answer has its own name back, once left or once another answer comes.
    function desrotular() {
        if (rotulada?.nome) {
            rotulada.tecla.setAttribute("aria-label", rotulada.nome);
        } else {
            rotulada?.tecla.removeAttribute("aria-label");
        }
        rotulada = null;
    }
    ouvir(teclas, "focusout", desrotular);

    // Only the question's group shown; it is returned.
    function mostrarGrupo() {
        for (const [nome, grupo] of Object.entries(grupos)) {
            grupo.hidden = nome !== pergunta;
        }
        return grupos[pergunta];
    }

    // The letter keys, made when the first round needs them: the first prompt, the menu's, does not.
    function criarLetras() {
        for (const letra of LETRAS) {
            const tecla = grupos.letra.appendChild(novoElemento("button"));
            tecla.type = "button";
            tecla.dataset.linha = letra;
            tecla.append(letra);
            // The mark of a tried letter is a shape as well as a colour, and no part of the key's name.
            const marca = tecla.appendChild(novoElemento("span"));
            marca.className = "marca";
            marca.setAttribute("aria-hidden", "true");
            letras[letra] = { tecla, resultado: undefined };
        }
        tornarAtual(grupos.letra);
    }

    // Only the keys whose letter was tried, or untried, since: the rest stay as they are.
    function marcar(tentadas) {
        for (const [letra, lugar] of Object.entries(letras)) {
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
                tecla.setAttribute("aria-label", nomeDaTecla(letra, resultado));
            } else {
                tecla.removeAttribute("aria-disabled");
                tecla.removeAttribute("aria-label");
            }
        }
    }

    return {
        // The line that a click on the keys means, or null: none for a key that is off, of another
        // question, or pressed while the game does not wait (`esperando`). A double tap is one
        // press; so are two clicks of one key before the game has answered.
        apertada(evento, esperando) {
            const tecla = evento.target.closest("button");
            if (!tecla || desligada(tecla) || !esperando || !pergunta || !grupos[pergunta].contains(tecla)) {
                return null;
            }
            if (tecla === ultima.tecla && evento.timeStamp - ultima.quando < REPETICAO) {
                return null;
            }
            ultima = { tecla, quando: evento.timeStamp };
            tornarAtual(grupos[pergunta], tecla);
            return tecla.dataset.linha;
        },

        // The keys for the board's view, `vista` (vistaDoQuadro.mjs); with `nova`, a new round's
        // word is first shown, and its keys are entered at their first, A.
        mostrar(vista, { nova }) {
            const focada = teclas.contains(document.activeElement) ? document.activeElement : null;
            if (nova && !letras.A) {
                criarLetras();
            }
            // (before the keys are marked: a key pressed there is named by its result)
            desrotular();
            marcar(vista.tentadas);
            if (nova) {
                tornarAtual(grupos.letra, teclasDe(grupos.letra)[0]);
            }
            // Between a question and the next the keys stay as they are, so that they do not flicker.
            if (vista.pergunta) {
                // The keyboard's place follows the question from one group of keys to the next:
                // by the keyboard once the answer is said (dizer), by touch, where a tap leaves the
                // focus on its key, at once.
                const seguir = pergunta !== vista.pergunta && focada !== null;
                pergunta = vista.pergunta;
                teclas.hidden = false;
                adiada ||= seguir && !matchMedia("(pointer: coarse)").matches;
                if (!adiada) {
                    const grupo = mostrarGrupo();
                    if (seguir) {
                        tornarAtual(grupo).focus();
                    }
                }
            }
        },

        // The answer `texto`, said as the focus that it moves is given: the keyboard's place
        // follows the question to its group once the answer may be heard, and the key is named by
        // the answer, the group's name, then its own, so that a screen reader says them in that
        // order: a reader names a focus given with the answer before the status's words, and no
        // group for a focus that comes from a key gone. False where the answer moves no focus, to
        // be said in the status.
        dizer(texto) {
            if (!adiada) {
                return false;
            }
            adiada = false;
            const aqui = !teclas.hidden && teclas.contains(document.activeElement);
            const grupo = mostrarGrupo();
            if (aqui) {
                // (named once it has the focus: the focus leaving the key before is its own name back)
                const tecla = tornarAtual(grupo);
                tecla.focus();
                rotulada = { tecla, nome: tecla.getAttribute("aria-label") };
                tecla.setAttribute("aria-label", `${texto} ${grupo.getAttribute("aria-label")}, ${rotulada.nome ?? tecla.textContent}`);
            }
            return aqui && Boolean(texto);
        },

        // The run has ended: no key means anything.
        terminar() {
            adiada = false;
            teclas.hidden = true;
        },
    };
}
