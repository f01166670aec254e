// The record of a run, so that a reload, a tab the browser discarded or a trip to another page
// brings the run back where the player was. A run is fixed by two things from outside, the clock
// at its start, which seeds the draw, and the bytes the player sent: replayed, they give the same
// bytes. So the record holds the seed and each line as it was sent, with how much the game had
// written by then (where its echo fell), and never the output. It lives in the state of the
// page's own entry of the tab's history, and in sessionStorage, one a tab as the run is: on a
// loaded machine Chromium has brought a reloaded page an empty sessionStorage, every write of the
// tab lost, while the entry's state came back whole; and it has let a replaceState go, called too
// often, so the tab's copy may be the same run further on. Beyond LIMITE_DO_REGISTRO of input the
// run is no longer kept, and a reload starts afresh. `versao` names the build: a record of
// another build is never replayed. What a replay writes is checked against `conferencia`, the
// output's length and hash when the game last waited; any difference starts afresh too.
//
// Any page of the origin can read and write a tab's sessionStorage, and rebuild a record that
// passes every check, guesses added. Only the page's own entry is its own: no other document
// writes it. So the entry's copy holds a secret of the run's, `segredo`, and the tab's copy is
// sealed with it (selo.mjs) and never holds it; a tab's copy is taken up only under its entry's
// seal, and with no entry's copy (a new visit, another frame) it is not taken up at all. A record
// is trusted, besides, only once each of its fields has its type and range; anything else is
// dropped as a record of another build.

import { hex, selar, sha256 } from "./selo.mjs";

const CHAVE_DO_REGISTRO = "forca.execucao";
const CHAVE_DA_ABA = "forca.aba";
const LIMITE_DO_REGISTRO = 64 * 1024;  // bytes of input, as UTF-8
const MAIOR = 2 ** 32 - 1;             // the largest seed, length or hash

const utf8 = new TextEncoder();
const bytesDe = (texto) => utf8.encode(texto).length;
const inteiro = (n, maximo = MAIOR) => Number.isInteger(n) && n >= 0 && n <= maximo;

// Whether `lido`, as JSON.parse gave it, is a record of this build that a replay can take up:
// exactly its fields, each line a non-empty text sent at a count that never goes down, nor past
// what the game had written when the record was last written, and the input within the limit.
const campos = (lido, versao) => typeof lido === "object" && lido !== null && !Array.isArray(lido) &&
    Object.keys(lido).sort().join() === "conferencia,enviadas,segredo,semente,versao" &&
    typeof lido.segredo === "string" && /^[0-9a-f]{32}$/.test(lido.segredo) && lido.versao === versao;
function valido(lido, versao) {
    if (!campos(lido, versao) || !inteiro(lido.semente) || !Array.isArray(lido.enviadas) ||
            !Array.isArray(lido.conferencia) || lido.conferencia.length !== 2 ||
            !inteiro(lido.conferencia[0]) || !inteiro(lido.conferencia[1])) {
        return false;
    }
    let ate = 0;
    let tamanho = 0;
    for (const enviada of lido.enviadas) {
        if (!Array.isArray(enviada) || enviada.length !== 2 || typeof enviada[0] !== "string" || enviada[0] === "" ||
                !inteiro(enviada[1], lido.conferencia[0]) || enviada[1] < ate) {
            return false;
        }
        ate = enviada[1];
        tamanho += bytesDe(enviada[0]);
        if (tamanho > LIMITE_DO_REGISTRO) {
            return false;
        }
    }
    return lido.enviadas.length > 0;
}

// A short hash (FNV-1a, 32 bits), enough to tell a replay that strays: of bytes, or of `hash`'s
// bytes followed by these. Any array of integers hashes as one of those codes.
const FNV_BASE = 0x811c9dc5;
const FNV_PRIMO = 0x01000193;
export function resumirBytes(bytes, hash = FNV_BASE) {
    let h = hash | 0;  // in 32-bit integers throughout, which the loop keeps in registers
    for (let i = 0; i < bytes.length; i += 1) {
        h = Math.imul(h ^ bytes[i], FNV_PRIMO);
    }
    return h >>> 0;
}

// The same of a text, as its UTF-16 codes.
export function resumir(texto, hash = FNV_BASE) {
    return resumirBytes(Uint16Array.from({ length: texto.length }, (_, i) => texto.charCodeAt(i)), hash);
}

// Where this copy of the page lies in the tab: "" at its top, else the indices of the frames down
// to it. Two frames of the page in one tab share its sessionStorage, and each keeps a record of its
// own under a key of its place.
export function lugarNaAba(janela = globalThis.window) {
    const indices = [];
    try {
        for (let atual = janela; atual && atual.parent && atual.parent !== atual; atual = atual.parent) {
            const irmas = atual.parent.frames;
            let i = 0;
            while (i < irmas.length && irmas[i] !== atual) {
                i += 1;
            }
            indices.unshift(i);
        }
    } catch {
        return "?";  // a frame whose place cannot be read keeps a record apart from the top's
    }
    return indices.join(".");
}

// Where a record is kept: each a store of one text, { ler, gravar, apagar }, whose calls may throw.

// The tab's sessionStorage, `armazem`, or null where storage is refused outright (a private mode, a
// blocked site).
export function daAba(armazem = (() => {
    try {
        return globalThis.sessionStorage;
    } catch {
        return null;
    }
})(), lugar = lugarNaAba()) {
    const chave = lugar ? `${CHAVE_DO_REGISTRO} ${lugar}` : CHAVE_DO_REGISTRO;
    try {
        armazem?.getItem(chave);
    } catch {
        return null;
    }
    return armazem && {
        propria: false,  // any page of the origin writes it
        ler: () => armazem.getItem(chave),
        gravar: (texto) => armazem.setItem(chave, texto),
        apagar: () => armazem.removeItem(chave),
        // The tab's own name, made once: Web Locks are the origin's, across its tabs.
        aba() {
            let nome = armazem.getItem(CHAVE_DA_ABA);
            if (!/^[0-9a-f]{32}$/.test(nome ?? "")) {
                nome = novoSegredo();
                armazem.setItem(CHAVE_DA_ABA, nome);
            }
            return nome;
        },
    };
}

// The state of the page's entry in the tab's history, `historia`, which holds the page's key
// alone: whatever else a script put there is never copied into each write of the record, where
// a large value would slow every prompt and, near a browser's cap, make the write throw.
export function daHistoria(historia = globalThis.history) {
    const estado = () => (typeof historia.state === "object" && historia.state !== null ? historia.state : {});
    return historia && {
        propria: true,  // the page's alone
        ler: () => (typeof estado()[CHAVE_DO_REGISTRO] === "string" ? estado()[CHAVE_DO_REGISTRO] : null),
        gravar: (texto) => historia.replaceState({ [CHAVE_DO_REGISTRO]: texto }, ""),
        apagar() {
            if (CHAVE_DO_REGISTRO in estado()) {
                historia.replaceState({}, "");
            }
        },
    };
}

// The stores of this copy of the page. At the top of its tab: its history entry, and the tab's
// copy under the entry's seal. In a frame, whose entry a reload of the page around it does not
// bring back, the tab's copy at the frame's place is the frame's own while it holds a Web Lock of
// that tab and place: a frame put where a live one stands finds it held, and keeps its entry's
// alone, the live frame's copy untouched. (A page of the origin around a frame can drive the
// frame's own page anyway: a seal there would guard nothing.) A promise where a lock is asked for.
export function guardasDaPagina(janela = globalThis.window, travas = globalThis.navigator?.locks) {
    const lugar = lugarNaAba(janela);
    const aba = daAba(undefined, lugar);
    const com = (daTab) => [daHistoria(), daTab].filter(Boolean);  // a store refused is none
    if (lugar === "" || !aba) {
        return com(aba);
    }
    const doQuadro = { ...aba, propria: true };
    if (!travas) {
        return com(doQuadro);  // no locks here: the frame's place alone names its copy
    }
    let estaAba;
    try {
        estaAba = aba.aba();
    } catch {
        return com(null);  // a tab whose storage takes nothing more keeps nothing in it
    }
    return new Promise((pronto) => travas.request(`${CHAVE_DO_REGISTRO} ${estaAba} ${lugar}`, { ifAvailable: true },
        (trava) => {
            pronto(com(trava ? doQuadro : null));
            return trava && new Promise(() => {});  // held for the page's life
        })).catch(() => com(null));
}

// Each store's call, one after the other, whatever another's does.
function emCada(guardas, chamada) {
    let falhou = false;
    for (const guarda of guardas) {
        try {
            chamada(guarda);
        } catch {
            falhou = true;
        }
    }
    return !falhou;
}

// JSON's value of `texto`, or null; not even parsed if it is longer than any record this build
// writes: a byte of input takes at most about 20 characters of JSON, as a line of its own with
// its count.
function lerJson(texto) {
    try {
        return texto.length <= 20 * LIMITE_DO_REGISTRO + 1024 ? JSON.parse(texto) : null;
    } catch {
        return null;
    }
}

// The tab's copy, as the page seals it with the run's secret: { texto, selo }.
const selado = (registro) => {
    const { segredo, ...resto } = registro;
    const texto = JSON.stringify(resto);
    return JSON.stringify({ texto, selo: selar(segredo, texto) });
};

// The record in a tab's copy `texto`, if sealed with `segredo`, with that secret; else null.
function abrirSelado(texto, segredo) {
    const lido = lerJson(texto);
    if (typeof lido?.texto !== "string" || typeof lido.selo !== "string" || selar(segredo, lido.texto) !== lido.selo) {
        return null;
    }
    const registro = lerJson(lido.texto);
    return typeof registro === "object" && registro !== null && !Array.isArray(registro) ? { ...registro, segredo } : null;
}

// Whether `outro` is the run of `base` further on: a browser may have let a write to the entry go.
const adiante = (base, outro) => Array.isArray(outro?.enviadas) && outro.semente === base.semente &&
    outro.enviadas.length > base.enviadas.length &&
    base.enviadas.every((linha, i) => JSON.stringify(linha) === JSON.stringify(outro.enviadas[i]));

// A run's secret: 128 random bits, in hex.
const novoSegredo = () => hex(crypto.getRandomValues(new Uint8Array(16)));

// The record of this build, `versao`, in `guardas`, the stores read in their order.
export function criarRegistro(versao, guardas = [daHistoria(), daAba()].filter(Boolean)) {
    let registro = null;     // the run's, once the player has sent something
    let tamanho = 0;         // the input it holds
    let hash = resumir("");  // the output's so far, as it is written
    let esperado = null;     // a replay's: what the record says the game had written, { ate: its length, hash }

    // The entry's copy whole, the tab's sealed.
    function gravar() {
        const texto = JSON.stringify(registro);
        const doTab = guardas.some((guarda) => !guarda.propria) ? selado(registro) : null;
        if (!emCada(guardas, (guarda) => guarda.gravar(guarda.propria ? texto : doTab))) {
            encerrar();  // full, refused or throttled: no record, rather than a stale one
        }
    }

    // The record left by the last page of this tab, if it is this build's and the page's own:
    // { semente, enviadas, conferencia, segredo }; "outra" if there is one that cannot be replayed
    // or told as its own; null if none. A record of the page's own that cannot be replayed is
    // deleted; the tab's copy of another frame, or of another visit, is left as it is.
    function ler() {
        const textos = guardas.map((guarda) => [guarda, guarda.ler()]).filter(([, texto]) => texto !== null);
        const proprio = textos.find(([guarda]) => guarda.propria);
        if (!proprio) {
            return textos.length > 0 ? "outra" : null;
        }
        let lido = lerJson(proprio[1]);
        if (valido(lido, versao)) {
            // A copy of the page's own holds the run's secret; the tab's opens under its seal.
            for (const [guarda, texto] of textos.filter(([guarda]) => guarda !== proprio[0])) {
                const outro = guarda.propria ? lerJson(texto) : abrirSelado(texto, lido.segredo);
                if (adiante(lido, outro) && outro.segredo === lido.segredo && valido(outro, versao)) {
                    lido = outro;
                }
            }
        } else {
            lido = "outra";
            encerrar();
        }
        return lido;
    }

    // A run starts from `semente`, and is written down from its first answered line on; or it takes
    // up the record `anterior`, which stays as it is.
    function iniciar(semente, anterior = null) {
        if (anterior) {
            registro = { ...anterior, enviadas: [...anterior.enviadas] };
        } else {
            encerrar();
            registro = { versao, semente, enviadas: [], conferencia: null, segredo: novoSegredo() };
        }
        tamanho = registro.enviadas.reduce((soma, [texto]) => soma + bytesDe(texto), 0);
        hash = resumir("");
        esperado = anterior ? { ate: anterior.conferencia[0], hash: anterior.conferencia[1] } : null;
    }

    // The player sent `texto`, `bytes` of UTF-8, when the game had written `escritos` bytes. It is
    // written down when the game next waits, with what it answered.
    function anotar(texto, bytes, escritos) {
        if (!registro) {
            return;
        }
        tamanho += bytes;
        if (tamanho > LIMITE_DO_REGISTRO) {
            encerrar();
            return;
        }
        registro.enviadas.push([texto, escritos]);
    }

    // The game wrote `bytes`: hashed as they come, while a record is kept.
    function escrito(bytes) {
        if (registro) {
            hash = resumirBytes(bytes, hash);
        }
    }

    // Whether the replay of the record taken up, now that it waits having written `escritos`
    // bytes, wrote what the record says it had, and nothing more: a line that the record adds
    // after the game's last answer would be played unchecked.
    function replicado(escritos) {
        return esperado !== null && escritos === esperado.ate && hash === esperado.hash;
    }

    // The game waits, having written `escritos` bytes: what a replay of the record must write.
    // The record is written here, its lines and what they brought together.
    function conferir(escritos) {
        if (registro && registro.enviadas.length > 0) {
            registro.conferencia = [escritos, hash];
            gravar();
        }
    }

    // The run has ended, however: a reload starts a new one.
    function encerrar() {
        registro = null;
        emCada(guardas, (guarda) => guarda.apagar());
    }

    // The run's name for what is kept of it beyond the tab (estatisticas.mjs): its replays keep
    // it, and it never gives the secret away. A run with no record has a name of its own.
    function identidade() {
        const segredo = registro?.segredo ?? novoSegredo();
        return hex(sha256(utf8.encode(`forca.estatisticas ${segredo}`))).slice(0, 16);
    }

    return { ler, iniciar, anotar, escrito, replicado, conferir, encerrar, identidade };
}
