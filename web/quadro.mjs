// The board above the transcript, and the keys below it: a view of what lerDialogo read, never a
// second source. The drawing gains a part for each error, the mask shows the word as the game
// last showed it, and the keys are those of the question that waits. A key sends the line that a
// player would type, through the same path as the field, so the game gets the same bytes and the
// transcript echoes it as if typed.
//
// Each group of keys is one stop of the Tab key: the arrows, Home and End move within it, past
// the keys that are off (a roving tabindex, as toolbars have).

import { REPETICAO } from "./toques.mjs";

const LETRAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";

const palavras = (n) => `${n} ${n === 1 ? "palavra acertada" : "palavras acertadas"}`;

// How the session, or the run, ended, as the board says it, once it has; "" while it goes on.
export function fimDaSessao(quadro, terminada = false) {
    if (quadro.todas) {
        return `Você acertou todas as ${quadro.acertadas} palavras!`;
    }
    if (quadro.encerrada) {
        return `Fim da sessão: ${palavras(quadro.acertadas)}.`;
    }
    return terminada && quadro.rodada ? "Jogo encerrado." : "";
}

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

    // The key that an arrow leads to. Left and Right, Home and End go through the group's keys in
    // their order; Up and Down to the nearest key in the row above or below, as laid out now.
    function destinoDe(tecla, opcoes, aqui) {
        const em = { ArrowRight: aqui + 1, ArrowLeft: aqui - 1, Home: 0, End: opcoes.length - 1 }[tecla];
        if (em !== undefined) {
            return opcoes[(em + opcoes.length) % opcoes.length];
        }
        const passo = { ArrowDown: 1, ArrowUp: -1 }[tecla];
        if (!passo) {
            return undefined;
        }
        const caixa = (botao) => botao.getBoundingClientRect();
        const daqui = caixa(opcoes[aqui]);
        const meio = (c) => c.left + c.width / 2;
        // The keys of the nearest row that way: those whose top is past this one's, by the least.
        const alem = opcoes.map((botao) => [botao, caixa(botao)])
            .filter(([, c]) => passo * (c.top - daqui.top) > daqui.height / 2);
        if (alem.length === 0) {
            return opcoes[aqui];
        }
        const fila = Math.min(...alem.map(([, c]) => passo * c.top));
        return alem.filter(([, c]) => passo * c.top - fila < daqui.height / 2)
            .reduce((perto, outra) => (Math.abs(meio(outra[1]) - meio(daqui)) < Math.abs(meio(perto[1]) - meio(daqui)) ? outra : perto))[0];
    }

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
        const destino = destinoDe(evento.key, opcoes, aqui);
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
    function mostrarMascara(quadro) {
        const mostrada = `${quadro.mascara} ${quadro.fim} ${quadro.palavra}`;
        if (mostrada === palavraMostrada) {
            return;
        }
        palavraMostrada = mostrada;
        mascara.textContent = "";
        mascara.style.setProperty("--letras", Math.max(quadro.mascara.length, 5));
        mascara.className = quadro.fim ?? "";
        for (const [i, letra] of [...quadro.mascara].entries()) {
            const lugar = mascara.appendChild(document.createElement("span"));
            // A lost round shows the whole word, the letters that were never found set apart.
            const perdida = quadro.fim === "derrota" && letra === "_";
            lugar.textContent = perdida ? quadro.palavra[i] : letra;
            lugar.className = perdida ? "perdida" : letra === "_" ? "oculta" : "achada";
        }
    }

    // The round's end while the session goes on, the session's once it has ended, or the run's,
    // in a box, with the score below it: the texts of #situacao and #placar, the box's kind.
    function situacaoDe(quadro, terminada) {
        const fim = fimDaSessao(quadro, terminada);
        if (quadro.todas) {
            return [fim, "todas", ""];
        }
        if (quadro.encerrada && quadro.fim === "derrota") {
            return [`Você foi enforcado. A palavra era ${quadro.palavra}.`, "derrota", fim];
        }
        if (fim) {
            return [fim, "resultado", ""];
        }
        const placar = quadro.rodada ? `Palavras acertadas: ${quadro.acertadas}` : "";
        return quadro.fim === "vitoria" ? ["Você acertou a palavra!", "vitoria", placar] : ["", "", placar];
    }

    function mostrarSituacao(quadro, terminada = false) {
        const [texto, tipo, pontos] = situacaoDe(quadro, terminada);
        escrever(situacao, texto);
        situacao.className = tipo;
        escrever(placar, pontos);
    }

    // The longest end that the round just begun can have, a loss, with a word as long as its mask.
    function reservar(quadro) {
        const [caixa, abaixo] = reserva.children;
        caixa.textContent = `Você foi enforcado. A palavra era ${"M".repeat(quadro.mascara.length)}.`;
        abaixo.textContent = `Fim da sessão: ${palavras(quadro.acertadas)}.`;
    }

    return {
        // What the game has written so far, as lerDialogo read it.
        mostrar(quadro) {
            const erros = quadro.rodada ? quadro.erros : 0;
            desenho.setAttribute("aria-label", `Erros: ${erros} de ${quadro.maximo}`);
            partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < erros));
            mostrarMascara(quadro);
            mostrarSituacao(quadro);
            const focada = teclas.contains(document.activeElement) ? document.activeElement : null;
            if (quadro.rodada && !letras.A) {
                criarLetras();
            }
            // Only the keys whose letter was tried, or untried, since: the rest stay as they are.
            for (const [letra, lugar] of Object.entries(letras)) {
                const resultado = quadro.rodada ? quadro.tentadas[letra] : undefined;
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
            // A new round's keys are entered at their first, A.
            if (quadro.rodadas !== rodadas && quadro.mascara) {
                rodadas = quadro.rodadas;
                tornarAtual(grupos.letra, ligadas(grupos.letra)[0]);
                reservar(quadro);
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
            if (quadro.pergunta) {
                const mudou = pergunta !== quadro.pergunta;
                pergunta = quadro.pergunta;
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
        terminar(quadro) {
            esperando = false;
            teclas.hidden = true;
            mostrarSituacao(quadro, true);
        },
    };
}
