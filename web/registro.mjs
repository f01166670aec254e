// The record of a run, so that a reload, a tab the browser discarded or a trip to another page
// brings the run back where the player was. A run is fixed by two things from outside, the clock
// at its start, which seeds the draw, and the bytes the player sent: replayed, they give the same
// bytes. So the record holds the seed and each line as it was sent, with how much the game had
// written by then (where its echo fell), and never the output. It lives in sessionStorage, one a
// tab as the run is. Beyond LIMITE_DO_REGISTRO of input the run is no longer kept, and a reload
// starts afresh. `versao` names the build: a record of another build is never replayed. What a
// replay writes is checked against `conferencia`, the output's length and hash when the game last
// waited; any difference starts afresh too.

const CHAVE_DO_REGISTRO = "forca.execucao";
const LIMITE_DO_REGISTRO = 64 * 1024;

// A short hash of a text (FNV-1a, 32 bits), or of `hash`'s text followed by this one: enough to
// tell a replay that strays.
export function resumir(texto, hash = 0x811c9dc5) {
  for (let i = 0; i < texto.length; i += 1) {
    hash = Math.imul(hash ^ texto.charCodeAt(i), 0x01000193) >>> 0;
  }
  return hash;
}

export function criarRegistro(versao) {
  // Storage may be refused outright (a private mode, a blocked site): then nothing is kept.
  const guarda = (() => {
    try {
      const armazem = window.sessionStorage;
      armazem.getItem(CHAVE_DO_REGISTRO);
      return armazem;
    } catch {
      return null;
    }
  })();
  let registro = null;  // the run's, once the player has sent something
  let tamanho = 0;      // the input it holds
  let resumida = [0, resumir("")];  // the output hashed so far: its length, its hash

  function gravar() {
    try {
      guarda?.setItem(CHAVE_DO_REGISTRO, JSON.stringify(registro));
    } catch {
      apagar();  // full, or refused since: no record, rather than a stale one
    }
  }

  function apagar() {
    registro = null;
    try {
      guarda?.removeItem(CHAVE_DO_REGISTRO);
    } catch {
      // nothing was kept
    }
  }

  return {
    // The record left by the last page of this tab, if it is this build's: { semente, enviadas,
    // conferencia }; "outra" if there is one that cannot be replayed; null if none.
    ler() {
      let lido = null;
      try {
        lido = JSON.parse(guarda?.getItem(CHAVE_DO_REGISTRO) ?? "null");
      } catch {
        lido = "outra";
      }
      if (lido && lido !== "outra" && (lido.versao !== versao || !Array.isArray(lido.enviadas))) {
        lido = "outra";
      }
      if (lido === "outra") {
        apagar();
      }
      return lido;
    },

    // A run starts from `semente`, and is written down from its first answered line on; or it takes up
    // the record `anterior`, which stays as it is.
    iniciar(semente, anterior = null) {
      if (anterior) {
        registro = { ...anterior, enviadas: [...anterior.enviadas] };
      } else {
        apagar();
        registro = { versao, semente, enviadas: [], conferencia: null };
      }
      tamanho = registro.enviadas.reduce((soma, [texto]) => soma + texto.length, 0);
      resumida = [0, resumir("")];
    },

    // The player sent `texto` when the game had written `saida`. It is written down when the game
    // next waits, with what it answered.
    anotar(texto, saida) {
      if (!registro) {
        return;
      }
      tamanho += texto.length;
      if (tamanho > LIMITE_DO_REGISTRO) {
        apagar();
        return;
      }
      registro.enviadas.push([texto, saida.length]);
    },

    // The game waits, having written `saida`: what a replay of the record must write. The record
    // is written here, its lines and what they brought together.
    conferir(saida) {
      if (!registro) {
        return;  // nothing is kept of this run: the output need not be hashed
      }
      resumida = [saida.length, resumir(saida.slice(resumida[0]), resumida[1])];
      if (registro.enviadas.length > 0) {
        registro.conferencia = resumida;
        gravar();
      }
    },

    // The run has ended, however: a reload starts a new one.
    encerrar: apagar,
  };
}
