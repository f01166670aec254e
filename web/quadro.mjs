// The board above the transcript, and the keys below it: a view of what lerDialogo read, never a
// second source. The drawing gains a part for each error, the mask shows the word as the game
// last showed it, and the keys are those of the question that waits. A key sends the line that a
// player would type, through the same path as the field, so the game gets the same bytes and the
// transcript echoes it as if typed.
//
// Each group of keys is one stop of the Tab key: the arrows, Home and End move within it, past
// the keys that are off (a roving tabindex, as toolbars have).

import { destinoDe } from "./navegacao.mjs";
import { REPETICAO } from "./toques.mjs";
import { LETRAS, vistaDoQuadro } from "./vistaDoQuadro.mjs";

export function criarQuadro(enviar) {
    const desenho = document.getElementById("desenho");
    const partes = [...desenho.querySelectorAll(".parte")];
    const mascara = document.getElementById("mascara");
    const placar = document.getElementById("placar");
    const situacao = document.getElementById("situacao");
    const reserva = document.getElementById("reserva");
    const teclas = document.getElementById("teclas");
    const grupos = {
        menu: document.getElementById("teclas-menu"),
        letra: document.getElementById("teclas-letra"),
        continuar: document.getElementById("teclas-continuar"),
    };

    // The letter keys, made when the first round needs them: the first prompt, the menu's, does not.
    const letras = {};
    function criarLetras() {
        for (const letra of LETRAS) {
            const tecla = grupos.letra.appendChild(document.createElement("button"));
            tecla.type = "button";
            tecla.dataset.linha = letra;
            tecla.append(letra);
            // The mark of a tried letter is a shape as well as a colour, and no part of the key's name.
            const marca = tecla.appendChild(document.createElement("span"));
            marca.className = "marca";
            marca.setAttribute("aria-hidden", "true");
            letras[letra] = { tecla, resultado: undefined };
        }
        tornarAtual(grupos.letra);
    }

    const ligadas = (grupo) => [...grupo.querySelectorAll("button")].filter((tecla) => !tecla.disabled);

    // The group's one key in the Tab order: the one given, or else the first that is on.
    function tornarAtual(grupo, atual) {
        const opcoes = ligadas(grupo);
        if (!opcoes.includes(atual)) {
            atual = opcoes.find((tecla) => tecla.tabIndex === 0) ?? opcoes[0];
        }
        for (const tecla of grupo.querySelectorAll("button")) {
            tecla.tabIndex = tecla === atual ? 0 : -1;
        }
        return atual;
    }
    Object.values(grupos).forEach((grupo) => tornarAtual(grupo));

    teclas.addEventListener("keydown", (evento) => {
        const grupo = Object.values(grupos).find((g) => g.contains(evento.target));
        if (!grupo || evento.altKey || evento.ctrlKey || evento.metaKey) {
            return;
        }
        const opcoes = ligadas(grupo);
        const aqui = opcoes.indexOf(evento.target);
        if (aqui < 0) {
            return;
        }
        const destino = opcoes[destinoDe(evento.key, opcoes.map((tecla) => tecla.getBoundingClientRect()), aqui)];
        if (destino) {
            evento.preventDefault();
            tornarAtual(grupo, destino).focus();
        }
    });

    let pergunta = null;   // the question that the keys answer
    let rodadas = 0;       // the rounds whose keys have been shown
    let esperando = false; // the game waits for a line, and no key has sent one since
    let ultima = { tecla: null, quando: -Infinity };

    teclas.addEventListener("click", (evento) => {
        const tecla = evento.target.closest("button");
        if (!tecla || tecla.disabled || !esperando || !grupos[pergunta].contains(tecla)) {
            return;
        }
        // A double tap is one press; so are two clicks of one key before the game has answered.
        if (tecla === ultima.tecla && evento.timeStamp - ultima.quando < REPETICAO) {
            return;
        }
        ultima = { tecla, quando: evento.timeStamp };
        esperando = false;
        tornarAtual(grupos[pergunta], tecla);
        // A key pressed from the keyboard keeps the focus among the keys; a click or a tap gives it
        // back to the field, as the console decides.
        enviar(tecla.dataset.linha, { teclado: evento.detail === 0 });
    });

    // Each text of the board is written only when it changes: a write the same costs a layout.
    const escrever = (elemento, texto) => {
        if (elemento.textContent !== texto) {
            elemento.textContent = texto;
        }
    };

    let palavraMostrada = null;
    function mostrarMascara({ celulas, fim }) {
        const mostrada = `${celulas.map(({ letra, tipo }) => letra + tipo).join()} ${fim}`;
        if (mostrada === palavraMostrada) {
            return;
        }
        palavraMostrada = mostrada;
        mascara.textContent = "";
        mascara.style.setProperty("--letras", Math.max(celulas.length, 5));
        mascara.className = fim ?? "";
        for (const { letra, tipo } of celulas) {
            const lugar = mascara.appendChild(document.createElement("span"));
            lugar.textContent = letra;
            lugar.className = tipo;
        }
    }

    function mostrarSituacao({ situacao: { texto, tipo }, placar: pontos }) {
        escrever(situacao, texto);
        situacao.className = tipo;
        escrever(placar, pontos);
    }

    return {
        // What the game has written so far, as lerDialogo read it.
        mostrar(dialogo) {
            const vista = vistaDoQuadro(dialogo);
            desenho.setAttribute("aria-label", `Erros: ${vista.erros} de ${vista.maximo}`);
            partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < vista.erros));
            mostrarMascara(vista);
            mostrarSituacao(vista);
            const focada = teclas.contains(document.activeElement) ? document.activeElement : null;
            if (dialogo.rodada && !letras.A) {
                criarLetras();
            }
            // Only the keys whose letter was tried, or untried, since: the rest stay as they are.
            for (const [letra, lugar] of Object.entries(letras)) {
                const resultado = vista.tentadas[letra];
                if (resultado === lugar.resultado) {
                    continue;
                }
                const { tecla } = lugar;
                lugar.resultado = resultado;
                tecla.disabled = Boolean(resultado);
                tecla.className = resultado ?? "";
                tecla.lastChild.textContent = resultado === "certa" ? "✓" : resultado === "errada" ? "✗" : "";
                if (resultado) {
                    tecla.setAttribute("aria-describedby", `descricao-${resultado}`);
                } else {
                    tecla.removeAttribute("aria-describedby");
                }
            }
            // A new round's keys are entered at their first, A; and room is kept for its longest end.
            if (dialogo.rodadas !== rodadas && dialogo.mascara) {
                rodadas = dialogo.rodadas;
                tornarAtual(grupos.letra, ligadas(grupos.letra)[0]);
                vista.reservar.forEach((texto, i) => {
                    reserva.children[i].textContent = texto;
                });
            }
            // A key that has just gone off hands the Tab stop, and the focus it had, to the next one.
            const atual = grupos.letra.querySelector("[tabindex='0']");
            if (atual && atual.disabled) {
                const opcoes = ligadas(grupos.letra);
                const seguinte = opcoes.find((tecla) => tecla.dataset.linha > atual.dataset.linha) ?? opcoes[0];
                tornarAtual(grupos.letra, seguinte);
                if (focada === atual && seguinte) {
                    seguinte.focus();
                }
            }
            // Between a question and the next the keys stay as they are, so that they do not flicker.
            if (vista.pergunta) {
                const mudou = pergunta !== vista.pergunta;
                pergunta = vista.pergunta;
                for (const [nome, grupo] of Object.entries(grupos)) {
                    grupo.hidden = nome !== pergunta;
                }
                teclas.hidden = false;
                // The keyboard's place follows the question from one group of keys to the next.
                if (mudou && focada !== null) {
                    tornarAtual(grupos[pergunta]).focus();
                }
            }
        },

        esperar(agora) {
            esperando = agora;
        },

        // The run has ended: the board keeps its last picture, says that a session under way ended,
        // and no key sends anything.
        terminar(dialogo) {
            esperando = false;
            teclas.hidden = true;
            mostrarSituacao(vistaDoQuadro(dialogo, true));
        },
    };
}
