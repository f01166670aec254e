// The native game on pipes, as the reference the page must match byte for byte, and a player
// that deduces each word from its mask.

import { spawn } from "node:child_process";
import assert from "node:assert/strict";

export const PALAVRAS = ["PROGRAMACAO", "COMPUTADOR", "ALGORITMO", "AVIAO", "NUVEM", "VETOR",
    "MATRIZ", "SERTANEJO", "PARODIA", "VISAO", "ELEMENTO"];
export const NENHUMA = "BFHKQW"; // letters of no word
export const MENU = "Escolha uma opcao: ";
export const LETRA = "Digite uma letra: ";
export const CONTINUAR = "Deseja tentar outra palavra? (S/N): ";
export const SAIDA = "\nSaindo do jogo... Obrigado por jogar!\n";
export const ESPERA = 10_000; // ms that an answer may take before a case fails

// What the player does, step by step. `texto` is what the step types; `fim` how it sends it:
// "enter" (the text and a line end), "ctrl-d" (the text alone, or on an empty field the end of the
// input), "botao" (Encerrar: the end of the input), "colar" (pasted, line ends and all) or
// "tecla" (the board's key named `nome`, which sends the text and a line end).
export const linha = (texto) => ({ texto, fim: "enter" });
export const tecla = (nome, texto = nome) => ({ texto, fim: "tecla", nome });
export const ctrlD = (texto = "") => ({ texto, fim: "ctrl-d" });
export const botao = () => ({ texto: "", fim: "botao" });
export const colar = (texto) => ({ texto, fim: "colar" });

// The bytes that a step hands to the game; null for the end of the input.
function bytesDoPasso({ texto, fim }) {
    if (fim === "enter" || fim === "tecla") {
        return Buffer.from(texto + "\n");
    }
    if (fim === "colar") {
        return Buffer.from(texto.replace(/\r\n?/g, "\n"));
    }
    return fim === "ctrl-d" && texto ? Buffer.from(texto) : null;
}

export const segundo = (ms) => Math.floor(ms / 1000);  // the second of a time in ms, as a seed

// Until the clock's second has turned: the next seed.
export const proximoSegundo = () => new Promise((resolver) => setTimeout(resolver, 1000 - (Date.now() % 1000)));

// The native game seeds itself with time(), which reads the kernel's coarse clock: for the first
// few ms of a second it may still say the second before, where Date.now() says the new one, and
// the game then draws another word than the page seeded with Date.now()'s second. A game is
// started only this many ms into a second.
const DENTRO_DO_SEGUNDO = 50;
export async function dentroDoSegundo() {
    const dentro = Date.now() % 1000;
    if (dentro < DENTRO_DO_SEGUNDO) {
        await new Promise((resolver) => setTimeout(resolver, DENTRO_DO_SEGUNDO - dentro));
    }
}

// The word that a mask shows, given the letters it is known to lack, and the next letter to try.
// A bare mask fits several words (AVIAO, NUVEM, VETOR, VISAO): the letter is one that all of them
// hold when there is one, so that it is a hit whichever the word is.
export function deduzir(mascara, erradas) {
    const cabem = PALAVRAS.filter((p) => p.length === mascara.length && ![...p].some((c) => erradas.has(c)) &&
        [...p].every((c, i) => mascara[i] === c || (mascara[i] === "_" && !mascara.includes(c))));
    const [palavra] = cabem;
    const ocultas = [...palavra].filter((c, i) => mascara[i] === "_");
    return { palavra, letra: ocultas.find((c) => cabem.every((p) => p.includes(c))) ?? ocultas[0] };
}

// The round on the game's output `saida`, deduced from its last mask and the letters it has missed:
// its word, the next letter to try, and how many letters are still to find.
export function rodadaDeduzida(saida) {
    const rodada = saida.slice(saida.lastIndexOf("RODADA ATUAL"));
    const mascara = [...rodada.matchAll(/\nPalavra: ((?:. )*)\n/g)].at(-1)[1].replaceAll(" ", "");
    const erradas = new Set([...rodada.matchAll(/A letra '(.)' nao esta/g)].map((achado) => achado[1]));
    const { palavra, letra } = deduzir(mascara, erradas);
    return { palavra, letra, faltam: new Set([...palavra].filter((c, i) => mascara[i] === "_")).size };
}

// The next letter to guess, when the game's output `saida` waits for one; null at any other prompt.
export function proximaLetra(saida) {
    return saida.endsWith(LETRA) ? rodadaDeduzida(saida).letra : null;
}

// The native game's program, which ctest names; run by hand, the test names it too.
function programaNativo() {
    const programa = process.env.FORCA_NATIVO;
    if (!programa) {
        throw new Error("FORCA_NATIVO is not set: run the test through ctest, or set it to the native game, " +
                        "as in FORCA_NATIVO=build/web-testes/tests/web/nativo/console/forca node --test ...");
    }
    return programa;
}

export class Nativo {
    // Every run not yet ended, so that a failed case leaves none behind to hold the test up.
    static vivos = new Set();

    static matarTodos() {
        for (const jogo of Nativo.vivos) {
            jogo.matar();
        }
    }

    // Started within one second of the clock, so that its seed is known: `semente`.
    static async iniciar() {
        for (;;) {
            await dentroDoSegundo();
            const antes = Date.now();
            const jogo = new Nativo(programaNativo());
            await jogo.ate(MENU);
            if (segundo(antes) === segundo(Date.now())) {
                jogo.semente = segundo(antes);
                return jogo;
            }
            jogo.matar();  // the second turned while it started: try again
        }
    }

    constructor(programa) {
        this.inicio = Date.now();
        this.processo = spawn(programa, [], { stdio: ["pipe", "pipe", "inherit"] });
        this.lido = "";
        this.visto = 0;
        this.passos = [];
        this.avisar = null;
        this.processo.stdout.setEncoding("latin1");
        this.processo.stdout.on("data", (parte) => {
            this.primeiraSaida ??= Date.now();
            this.lido += parte;
            if (this.avisar) {
                this.avisar();
            }
        });
        this.status = new Promise((resolver) => this.processo.on("close", resolver));
        Nativo.vivos.add(this);
        this.status.then(() => Nativo.vivos.delete(this));
    }

    matar() {
        this.processo.kill();
    }

    // The output since the last call up to the end of `trecho`, once it has arrived.
    async ate(trecho) {
        const limite = Date.now() + ESPERA;
        while (!this.lido.includes(trecho, this.visto)) {
            assert.ok(Date.now() < limite, `no ${JSON.stringify(trecho)} after ${JSON.stringify(this.lido.slice(-300))}`);
            await new Promise((resolver) => {
                this.avisar = resolver;
                setTimeout(resolver, 100);
            });
        }
        const fim = this.lido.indexOf(trecho, this.visto) + trecho.length;
        const lido = this.lido.slice(this.visto, fim);
        this.visto = fim;
        return lido;
    }

    fazer(...passos) {
        for (const passo of passos) {
            this.passos.push(passo);
            const bytes = bytesDoPasso(passo);
            if (bytes) {
                this.processo.stdin.write(bytes);
            } else {
                this.processo.stdin.end();
            }
        }
    }

    async terminar() {
        this.processo.stdin.end();
        const status = await this.status;
        return { saida: this.lido, status };
    }

    // Plays the round on screen to a win, deducing the word from its mask, and notes each guess
    // in `tentativas` as [letter, whether the word holds it]. `jogada` makes a letter's step;
    // `tela` is the screen up to the round's first prompt, when the caller has read it already.
    async acertarRodada({ jogada = (letra) => linha(letra.toLowerCase()), tela } = {}) {
        tela ??= await this.ate(LETRA);
        const erradas = new Set();
        this.tentativas = [];
        for (;;) {
            const mascara = [...tela.matchAll(/\nPalavra: ((?:. )*)\n/g)].at(-1)[1].replaceAll(" ", "");
            const { palavra, letra } = deduzir(mascara, erradas);
            this.fazer(jogada(letra));
            const resposta = await this.ate("\n");
            this.tentativas.push([letra, resposta.includes("existe")]);
            if (resposta.includes("nao esta")) {
                erradas.add(letra);
            }
            if (resposta.includes("existe") && ![...palavra].some((c, i) => mascara[i] === "_" && c !== letra)) {
                await this.ate(`\nParabens! Voce acertou a palavra: ${palavra}\n`);
                return palavra;
            }
            tela = await this.ate(LETRA);
        }
    }
}
