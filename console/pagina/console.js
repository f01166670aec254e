// The page is the game's console: a transcript of every byte the game writes, with each line that
// the player sends echoed into it, one field for the line being typed, and the board (quadro.js),
// which reads the same text and offers keys for the question that waits. Each run of the game is
// a fresh instance, and window.forca describes the run now on the page:
//   saida      every byte written so far, one character per byte (codes 0 to 255)
//   esperando  true while the game waits for the player's next line
//   esperas    how many times it has waited so far
//   fim        a Promise of the exit status
const consola = document.getElementById("console");
const transcricao = document.getElementById("transcricao");
const linha = document.getElementById("linha");
const encerrar = document.getElementById("encerrar");
const novamente = document.getElementById("novamente");
const fim = document.getElementById("fim");
const confirmacao = document.getElementById("confirmacao");
const utf8 = new TextEncoder();
let execucao = null;
let dialogo = null; // the dialogue of the run now on the page, as lerDialogo reads it

// On a touch screen the page never puts the focus in the field by itself: that would raise the
// phone's keyboard over the keys. With a mouse and a keyboard, the field follows every answer.
function focarCampo() {
  if (!matchMedia("(pointer: coarse)").matches) {
    linha.focus();
  }
}

const quadro = criarQuadro((texto, { teclado }) => {
  if (execucao) {
    execucao.enviar(texto + "\n");
  }
  if (!teclado) {
    focarCampo();
  }
});

// The second half of a double click or a double tap lands where the first one did; if the first
// put another button in that place (Jogar de novo gives way to the menu's keys, Jogar to the
// letters), the second must not press it.
let toque = null;
document.addEventListener("click", (evento) => {
  const botao = evento.target.closest("button");
  if (!botao || evento.detail === 0) {
    return;  // the keyboard's and scripts' clicks are no taps
  }
  const antes = toque;
  if (antes && antes.botao !== botao && evento.timeStamp - antes.quando < REPETICAO &&
      Math.hypot(evento.clientX - antes.x, evento.clientY - antes.y) < 24) {
    evento.stopPropagation();
    evento.preventDefault();
    return;
  }
  toque = { botao, quando: evento.timeStamp, x: evento.clientX, y: evento.clientY };
}, true);

// WebKit takes the rules of a new orientation without laying the page's grid out again: an iPad
// turned on its side keeps its upright board. Laying main out from scratch does it; the focus and
// the transcript's end are put back, since that loses both.
const principal = document.querySelector("main");
for (const regra of ["(orientation: landscape) and (min-width: 40rem)", "(orientation: landscape) and (max-height: 32rem)"]) {
  matchMedia(regra).addEventListener("change", () => {
    const focada = document.activeElement;
    principal.style.display = "none";
    void principal.offsetHeight;
    principal.style.display = "";
    if (focada && focada !== document.activeElement) {
      focada.focus({ preventScroll: true });
    }
    rolarAoFim();
  });
}

// The end of the transcript in view, once the page has laid out what changed around it.
function rolarAoFim() {
  consola.scrollTop = consola.scrollHeight;
  requestAnimationFrame(() => {
    consola.scrollTop = consola.scrollHeight;
  });
}

const transcrito = criarTranscricao(consola, transcricao, document.getElementById("aparadas"));

// A task of its own, with no wait: the browser lays out, paints and takes the player's input
// between two of them.
const canal = new MessageChannel();
const aFazer = [];
canal.port1.onmessage = () => aFazer.shift()();
function depois(funcao) {
  aFazer.push(funcao);
  canal.port2.postMessage(null);
}

// A field that is off cannot hold the focus, so the transcript takes it instead: the keyboard
// must still be able to scroll it.
function ligarCampo(ligado) {
  linha.disabled = !ligado;
  if (ligado) {
    consola.removeAttribute("tabindex");
  } else {
    consola.tabIndex = 0;
  }
}

// How long the game may run on input already sent before the page takes a breath, in ms: a paste
// of a megabyte is answered in slices, and the page stays alive meanwhile.
const FATIA = 40;
const PEDACO = 2048;  // bytes of input handed to the game at a time

// The run of this tab, kept so that a reload brings it back; this build's own, named by its
// policy, which holds the hash of every script and style of the page.
const registro = criarRegistro(resumir(document.querySelector("meta[http-equiv=Content-Security-Policy]")?.content ?? ""));
const retomada = document.getElementById("retomada");

// A run: a new one, or with `anterior` the run of that record, replayed to where it was.
function iniciar(anterior = null) {
  transcrito.limpar();
  const estado = { saida: "", esperando: false, esperas: 0, fim: null };
  const enviadas = [];   // bytes sent and not yet taken by the game, in order
  let terminada = false; // the player has ended the input
  const semente = anterior ? anterior.semente : Math.floor(Date.now() / 1000);
  registro.iniciar(semente, anterior);
  // A replay hands the game every line at once, and puts each echo back where it fell.
  const ecos = anterior ? [...anterior.enviadas] : [];
  for (const [texto] of ecos) {
    enviadas.push(utf8.encode(texto));
  }
  function porEcos() {
    while (ecos.length > 0 && ecos[0][1] <= estado.saida.length) {
      transcrito.acrescentar(ecos.shift()[0]);
    }
  }
  let acordar = null;    // resumes the game's waiting read
  const decodificador = new TextDecoder();  // the game's bytes as the transcript shows them
  const lerDialogo = criarLeitor();
  dialogo = lerDialogo("");
  quadro.mostrar(dialogo);
  let fatia = performance.now();  // when the game last took up input after a breath

  // The transcript and the board, as the dialogue now stands.
  function mostrarTudo() {
    transcrito.mostrar();
    quadro.mostrar(dialogo);
  }

  function tirar(tamanho) {
    if (enviadas.length === 0) {
      return new Uint8Array(0);  // the end of input
    }
    const primeira = enviadas[0];
    if (primeira.length <= tamanho) {
      enviadas.shift();
      return primeira;
    }
    enviadas[0] = primeira.subarray(tamanho);
    return primeira.subarray(0, tamanho);
  }

  const haLinha = () => enviadas.length > 0 || terminada;

  function escrever(bytes) {
    let texto = "";
    for (let i = 0; i < bytes.length; i += 8192) {
      texto += String.fromCharCode.apply(null, bytes.subarray(i, i + 8192));
    }
    estado.saida += texto;
    const visto = decodificador.decode(bytes, { stream: true });
    transcrito.acrescentar(visto);
    lerDialogo(visto);
  }

  // Caught up with a replay: the game must have written what the record says it had.
  function conferir() {
    const [tamanho, hash] = anterior.conferencia ?? [0, resumir("")];
    anterior = null;
    if (estado.saida.length < tamanho || resumir(estado.saida.slice(0, tamanho)) !== hash) {
      depois(() => {
        retomada.hidden = false;
        iniciar();
      });
      return false;
    }
    return true;
  }

  const modulo = {
    relogio: () => semente,
    entregar(bytes) {
      porEcos();
      for (let inicio = 0; inicio < bytes.length;) {
        const fim = ecos.length > 0 ? Math.min(bytes.length, inicio + ecos[0][1] - estado.saida.length) : bytes.length;
        escrever(bytes.subarray(inicio, fim));
        inicio = fim;
        porEcos();
      }
    },
    haLinhaEsperando: haLinha,
    receber(tamanho) {
      // What the game asks for at once is whole buffers: in pieces, the game takes a breath
      // within one paste too.
      tamanho = Math.min(tamanho, PEDACO);
      if (haLinha()) {
        if (performance.now() - fatia < FATIA) {
          return Promise.resolve(tirar(tamanho));
        }
        return new Promise((resolver) => depois(() => {
          mostrarTudo();
          fatia = performance.now();
          resolver(tirar(tamanho));
        }));
      }
      porEcos();
      if (anterior && !conferir()) {
        return new Promise(() => {});  // a run that strayed: the page starts another
      }
      registro.conferir(estado.saida);
      // Every prompt is on the page before the game waits.
      mostrarTudo();
      estado.esperando = true;
      estado.esperas += 1;
      quadro.esperar(true);
      return new Promise((resolver) => {
        acordar = () => {
          acordar = null;
          fatia = performance.now();
          estado.esperando = false;
          quadro.esperar(false);
          resolver(tirar(tamanho));
        };
      });
    },
  };

  function enviar(texto) {
    if (terminada) {
      return;
    }
    transcrito.acrescentar(texto);
    if (texto) {
      registro.anotar(texto, estado.saida);
      enviadas.push(utf8.encode(texto));
    } else {
      registro.encerrar();
      terminada = true;
      ligarCampo(false);
      encerrar.disabled = true;
    }
    if (acordar) {
      acordar();
    }
  }

  ligarCampo(true);
  linha.value = "";
  encerrar.disabled = false;
  encerrar.hidden = false;
  fim.hidden = true;
  focarCampo();
  execucao = { enviar };
  window.forca = estado;
  estado.fim = criarForca(modulo).then((jogo) => jogo.ccall("main", "number", [], [], { async: true }));
  // However the run ends, even by a fault of the wasm, the page offers a new one.
  const acabar = () => {
    if (window.forca !== estado) {
      return;
    }
    execucao = null;
    terminada = true;
    registro.encerrar();
    const resto = decodificador.decode();
    transcrito.acrescentar(resto);
    lerDialogo(resto);
    mostrarTudo();
    quadro.terminar();
    ligarCampo(false);
    if (confirmacao.open) {
      confirmacao.close();
    }
    encerrar.hidden = true;
    fim.hidden = false;
    novamente.focus();
    rolarAoFim();
  };
  estado.fim.then(acabar, acabar);
}

// Enter, or the send key of a phone's keyboard: the line and its end.
consola.addEventListener("submit", (evento) => {
  evento.preventDefault();
  const texto = linha.value;
  linha.value = "";
  if (execucao) {
    execucao.enviar(texto + "\n");
  }
  linha.focus();
});

// Ctrl-D, as at a console: on an empty line it ends the input; otherwise it sends the line
// typed so far, without a line end.
linha.addEventListener("keydown", (evento) => {
  if (evento.ctrlKey && !evento.altKey && !evento.metaKey && (evento.key === "d" || evento.key === "D")) {
    evento.preventDefault();
    const texto = linha.value;
    linha.value = "";
    if (execucao) {
      execucao.enviar(texto);
    }
  }
});

// Pasted lines are lines: every one that ends is sent, and the last, unended, stays in the field.
linha.addEventListener("paste", (evento) => {
  const colado = evento.clipboardData ? evento.clipboardData.getData("text") : "";
  const partes = colado.split(/\r\n|\r|\n/);
  if (partes.length < 2 || !execucao) {
    return;
  }
  evento.preventDefault();
  const antes = linha.value.slice(0, linha.selectionStart);
  const depois = linha.value.slice(linha.selectionEnd);
  const ultima = partes.pop();
  linha.value = "";
  execucao.enviar(antes + partes.join("\n") + "\n");
  linha.value = ultima + depois;
  linha.setSelectionRange(ultima.length, ultima.length);
});

consola.addEventListener("click", () => {
  if (!linha.disabled && !getSelection().toString()) {
    focarCampo();
  }
});
// Encerrar ends the input, as Ctrl-D does. While a session is under way it asks first, since a
// stray tap would lose the round.
encerrar.addEventListener("click", () => {
  if (!execucao) {
    return;
  }
  if (dialogo.rodada && !dialogo.encerrada) {
    confirmacao.showModal();
  } else {
    execucao.enviar("");
  }
});
document.getElementById("confirmar").addEventListener("click", () => {
  confirmacao.close();
  if (execucao) {
    execucao.enviar("");
  }
});
document.getElementById("voltar").addEventListener("click", () => confirmacao.close());
confirmacao.addEventListener("close", () => {
  if (execucao) {
    focarCampo();
  }
});
novamente.addEventListener("click", () => {
  retomada.hidden = true;
  iniciar();
});

// The run that this tab had, where the last page left it; one of another build is not.
const deixado = registro.ler();
retomada.hidden = deixado !== "outra";
iniciar(deixado === "outra" ? null : deixado);
