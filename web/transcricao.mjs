// The transcript: every byte the game writes and every line the player sends, in order, as a
// terminal shows them. Text is gathered as it comes (acrescentar) and laid out only when the game
// waits or the page takes a breath (mostrar), so that a paste of a megabyte costs a layout for
// each slice of it, not one for each 4 KiB the game writes. Ended lines go in blocks of about
// BLOCO characters, which the browser need not lay out again as the game writes on; the line not
// yet ended is the last piece, inline, with the field after it. Beyond LINHAS_NA_TELA lines the
// oldest blocks go, as a terminal's scrollback does, and `aviso` says how many went.
//
// The view keeps to the end, but for an answer that begins a text to read from its start, such as
// the rules, taller than the view: it shows that answer from its first line.

const LINHAS_NA_TELA = 10000;
const BLOCO = 4096;

function contarLinhas(texto) {
  let linhas = 0;
  for (let i = texto.indexOf("\n"); i >= 0; i = texto.indexOf("\n", i + 1)) {
    linhas += 1;
  }
  return linhas;
}

export function criarTranscricao(consola, transcricao, aviso) {
  let pendente = "";   // text gathered and not yet laid out
  let aberto = null;   // the last piece: the line not yet ended
  let blocos = [];     // the ended lines, oldest first: { elemento, tamanho, linhas }
  let linhas = 0;      // lines in the blocks on the page
  let retiradas = 0;   // lines that went, oldest first
  let resposta = -1;   // where in `pendente` the game's latest answer begins, if it is there

  function aparar() {
    while (linhas > LINHAS_NA_TELA && blocos.length > 1) {
      const velho = blocos.shift();
      velho.elemento.remove();
      linhas -= velho.linhas;
      retiradas += velho.linhas;
    }
    if (retiradas > 0) {
      aviso.hidden = false;
      aviso.textContent = `A transcrição guarda as últimas ${LINHAS_NA_TELA} linhas: as ${retiradas} mais antigas saíram.`;
    }
  }

  return {
    limpar() {
      transcricao.textContent = "";
      pendente = "";
      blocos = [];
      linhas = 0;
      retiradas = 0;
      aviso.hidden = true;
      aberto = transcricao.appendChild(document.createElement("pre"));
    },

    acrescentar(texto) {
      pendente += texto;
    },

    // What is gathered from here on is the game's answer to a line the player sent.
    responder() {
      resposta = pendente.length;
    },

    // Lays out what was gathered, and keeps the end in view, or with `doInicio` the latest
    // answer's start.
    mostrar({ doInicio = false } = {}) {
      if (!pendente) {
        return;
      }
      const texto = aberto.textContent + pendente;
      // An answer begins a block of its own, if it begins a line.
      const marco = resposta >= 0 && texto[aberto.textContent.length + resposta - 1] === "\n"
        ? aberto.textContent.length + resposta : -1;
      let inicioDaResposta = null;
      pendente = "";
      resposta = -1;
      const corte = texto.lastIndexOf("\n") + 1;
      // What would go at once is never laid out: only the last lines of a long stretch are.
      let inicio = 0;
      if (contarLinhas(texto) > LINHAS_NA_TELA) {
        inicio = corte - 1;
        for (let n = 0; n <= LINHAS_NA_TELA; n += 1) {
          inicio = texto.lastIndexOf("\n", inicio - 1);
        }
        inicio += 1;
        retiradas += linhas + contarLinhas(texto.slice(0, inicio));
        blocos.forEach((bloco) => bloco.elemento.remove());
        blocos = [];
        linhas = 0;
      }
      while (inicio < corte) {
        let ultimo = blocos.at(-1);
        if (!ultimo || ultimo.tamanho >= BLOCO || inicio === marco) {
          const elemento = transcricao.insertBefore(document.createElement("pre"), aberto);
          elemento.className = "pronto";
          ultimo = { elemento, tamanho: 0, linhas: 0 };
          blocos.push(ultimo);
          if (inicio === marco) {
            inicioDaResposta = elemento;
          }
        }
        // A block ends where a line does: the next line end past what the block has room for.
        let fim = texto.indexOf("\n", Math.min(corte - 1, inicio + BLOCO - ultimo.tamanho - 1)) + 1;
        if (inicio < marco && marco < fim) {
          fim = marco;
        }
        const parte = texto.slice(inicio, fim);
        ultimo.elemento.append(parte);
        ultimo.tamanho += parte.length;
        const novas = contarLinhas(parte);
        ultimo.linhas += novas;
        linhas += novas;
        inicio = fim;
      }
      aparar();
      aberto.textContent = texto.slice(corte);
      consola.scrollTop = consola.scrollHeight;
      if (doInicio && inicioDaResposta?.isConnected) {
        // No further than its start, so that the start stays in view.
        consola.scrollTop = Math.min(consola.scrollTop, inicioDaResposta.offsetTop - parseFloat(getComputedStyle(consola).paddingTop));
      }
    },

    // The end in view, once the page has laid out what changed around the transcript too.
    rolarAoFim() {
      consola.scrollTop = consola.scrollHeight;
      requestAnimationFrame(() => {
        consola.scrollTop = consola.scrollHeight;
      });
    },
  };
}
