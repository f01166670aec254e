// The board above the transcript, and the keys below it: a view of what lerDialogo read, never a
// second source. The drawing gains a part for each error, the mask shows the word as the game
// last showed it, and the keys are those of the question that waits. A key sends the line that a
// player would type, through the same path as the field, so the game gets the same bytes and the
// transcript echoes it as if typed.

const LETRAS = "ABCDEFGHIJKLMNOPQRSTUVWXYZ";
const REPETICAO = 500;  // ms within which a second press of the same key is the same tap

function criarQuadro(enviar) {
  const desenho = document.getElementById("desenho");
  const partes = [...desenho.querySelectorAll(".parte")];
  const mascara = document.getElementById("mascara");
  const placar = document.getElementById("placar");
  const situacao = document.getElementById("situacao");
  const teclas = document.getElementById("teclas");
  const grupos = {
    menu: document.getElementById("teclas-menu"),
    letra: document.getElementById("teclas-letra"),
    continuar: document.getElementById("teclas-continuar"),
  };

  const letras = {};
  for (const letra of LETRAS) {
    const tecla = grupos.letra.appendChild(document.createElement("button"));
    tecla.type = "button";
    tecla.dataset.linha = letra;
    tecla.append(letra);
    // The mark of a tried letter is a shape as well as a colour, and no part of the key's name.
    const marca = tecla.appendChild(document.createElement("span"));
    marca.className = "marca";
    marca.setAttribute("aria-hidden", "true");
    letras[letra] = tecla;
  }

  let pergunta = null;   // the question that the keys answer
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
    enviar(tecla.dataset.linha);
  });

  function mostrarMascara(quadro) {
    mascara.textContent = "";
    for (const [i, letra] of [...quadro.mascara].entries()) {
      const lugar = mascara.appendChild(document.createElement("span"));
      // A lost round shows the whole word, the letters that were never found set apart.
      const perdida = quadro.fim === "derrota" && letra === "_";
      lugar.textContent = perdida ? quadro.palavra[i] : letra;
      lugar.className = perdida ? "perdida" : letra === "_" ? "oculta" : "achada";
    }
  }

  return {
    // What the game has written so far, as lerDialogo read it.
    mostrar(quadro) {
      const erros = quadro.rodada ? quadro.erros : 0;
      desenho.setAttribute("aria-label", `Erros: ${erros} de ${quadro.maximo}`);
      partes.forEach((parte, i) => parte.classList.toggle("mostrada", i < erros));
      mostrarMascara(quadro);
      placar.textContent = quadro.rodada ? `Palavras acertadas: ${quadro.acertadas}` : "";
      situacao.textContent = quadro.todas ? "Você acertou todas as palavras!"
        : quadro.fim === "vitoria" ? "Você acertou a palavra!"
        : quadro.fim === "derrota" ? "Você foi enforcado." : "";
      for (const letra of LETRAS) {
        const resultado = quadro.rodada ? quadro.tentadas[letra] : undefined;
        const tecla = letras[letra];
        tecla.disabled = Boolean(resultado);
        tecla.className = resultado ?? "";
        tecla.lastChild.textContent = resultado === "certa" ? "✓" : resultado === "errada" ? "✗" : "";
        if (resultado) {
          tecla.setAttribute("aria-describedby", `descricao-${resultado}`);
        } else {
          tecla.removeAttribute("aria-describedby");
        }
      }
      // Between a question and the next the keys stay as they are, so that they do not flicker.
      if (quadro.pergunta) {
        pergunta = quadro.pergunta;
        for (const [nome, grupo] of Object.entries(grupos)) {
          grupo.hidden = nome !== pergunta;
        }
        teclas.hidden = false;
      }
    },

    esperar(agora) {
      esperando = agora;
    },

    // The run has ended: the board keeps its last picture, and no key sends anything.
    terminar() {
      esperando = false;
      teclas.hidden = true;
    },
  };
}
