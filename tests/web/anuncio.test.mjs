// What the page says to a screen reader of each answer (web/fala.mjs), fed the native game's
// own answers: the text from one wait of the game to the next.
//
//   FORCA_NATIVO=.../forca node --test anuncio.test.mjs

import assert from "node:assert/strict";
import { afterEach, describe, test } from "node:test";

import { criarAnuncio } from "../../web/anuncio.mjs";
import { falaDe, retomadaDe } from "../../web/fala.mjs";
import { LINHAS } from "../../web/textos.mjs";
import { colar, CONTINUAR, LETRA, linha, MENU, NENHUMA, Nativo } from "./nativo.mjs";

afterEach(() => Nativo.matarTodos());

// The native game's answer to `passo`, up to the next prompt `prompt`.
async function responder(jogo, passo, prompt) {
    jogo.fazer(passo);
    return jogo.ate(prompt);
}

// What a listener hears: punctuation and "_" are silent.
const audivel = (texto) => texto.replace(/[_=.,:;!?'"()-]+/g, " ").replace(/\s+/g, " ").trim();

describe("a screen reader hears each answer", () => {
    // The menu, a round's word spelled, a guess, a loss and its session's end, each prompt once and
    // last.
    test("a session heard: menu, word spelled, guesses, loss", async () => {
        const jogo = await Nativo.iniciar();
        const menu = falaDe(jogo.lido);
        assert.equal(menu, "JOGO DA FORCA. 1 - Regras do jogo. 2 - Start. 3 - Sair do jogo. Escolha uma opção:");

        const rodada = await responder(jogo, linha("2"), LETRA);
        const letras = rodada.match(/\nPalavra: ((?:_ )+)\n/)[1].length / 2;
        assert.equal(falaDe(rodada), `RODADA ATUAL. Palavras acertadas nesta sessão: 0. Palavra de ${letras} letras: ` +
                     `${Array(letras).fill("vazio").join(", ")}. Erros: 0 de 6. Digite uma letra:`);

        let fala;
        for (const letra of NENHUMA) {
            fala = falaDe(await responder(jogo, linha(letra), letra === "W" ? MENU : LETRA), letra === "W" ? "Fim da sessão: 0 palavras acertadas." : "");
        }
        const palavra = jogo.lido.match(/A palavra era: ([A-Z]+)/)[1];
        assert.equal(fala, `Ops! A letra W não está na palavra. Fim de jogo! Você foi enforcado. A palavra era ${palavra}: ` +
                     `${[...palavra].join(", ")}. Total de palavras acertadas: 0. Fim da sessão: 0 palavras acertadas. ` +
                     "JOGO DA FORCA. 1 - Regras do jogo. 2 - Start. 3 - Sair do jogo. Escolha uma opção:");
        jogo.matar();
    });

    // A round brought back by a reload: that it was resumed, and the state as it stands, never the
    // history.
    test("a resumed round: said as resumed, its state only", () => {
        const dialogo = { pergunta: "letra", mascara: "A__A_", erros: 2, maximo: 6, palavra: "" };
        assert.equal(retomadaDe(dialogo), "Jogo retomado. Palavra de 5 letras: A, vazio, vazio, A, vazio. Erros: 2 de 6. Digite uma letra:");
        assert.equal(retomadaDe({ ...dialogo, pergunta: "menu" }), "Jogo retomado. Escolha uma opção:");
        assert.equal(retomadaDe({ ...dialogo, pergunta: "continuar", palavra: "NUVEM" }),
            "Jogo retomado. Parabéns! Você acertou a palavra NUVEM: N, U, V, E, M. Deseja tentar outra palavra? (S/N):");
        assert.ok(retomadaDe(dialogo).length < 300);
    });

    test("the rules, whole", async () => {
        const jogo = await Nativo.iniciar();
        const regras = falaDe(await responder(jogo, linha("1"), MENU));
        for (const regra of ["REGRAS DO JOGO.", "1. O sistema sorteia palavras secretas.", "3. Cada erro aumenta o contador (máximo de 6).",
                             "4. Se vencer, você pode continuar jogando com uma nova palavra da lista!"]) {
            assert.ok(regras.includes(regra), `${regra} in ${regras}`);
        }
        assert.ok(regras.endsWith("3 - Sair do jogo. Escolha uma opção:"), regras);
        jogo.matar();
    });

    // Of several guesses typed on one line, every result, and the word, the errors and the prompt
    // only as they stand last.
    test("guesses typed ahead: each result, the state once", async () => {
        const jogo = await Nativo.iniciar();
        await responder(jogo, linha("2"), LETRA);
        const resposta = await responder(jogo, linha("aeb"), `${LETRA}`);
        const fala = falaDe(resposta + (await jogo.ate(LETRA)) + (await jogo.ate(LETRA)));
        assert.deepEqual(fala.match(/A letra \S+ (existe|não está)/g).map((r) => r.split(" ")[2]), ["A", "E", "B"]);
        for (const trecho of ["Faltam", "Erros:", "Digite uma letra:"]) {
            assert.equal(fala.split(trecho).length, 2, `${trecho} once in ${fala}`);
        }
        assert.ok(fala.endsWith("Digite uma letra:") && fala.indexOf("Erros:") > fala.indexOf("A letra B"), fala);
        jogo.matar();
    });

    // A guess is said short: where a hit's letter landed and how many letters are left, not the
    // word spelled; a letter tried before is told so; a loss says the letters never found.
    test("a guess said short", () => {
        const { certa, errada, mascara, erros, derrota, total } = LINHAS;
        const resposta = (...linhas) => `${linhas.join("\n")}\n${LETRA}`;
        const casos = [
            ["a hit", resposta(certa.escrever("A"), "", mascara.escrever("___A_"), erros.escrever(0, 6)), {},
             "Muito bem! A letra A existe: a 4ª. Faltam 4 letras. Erros: 0 de 6. Digite uma letra:"],
            ["a hit thrice in a long word", resposta(certa.escrever("A"), "", mascara.escrever("_____A_A_A_"), erros.escrever(5, 6)), {},
             "Muito bem! A letra A existe: a 6ª, a 8ª e a 10ª. Faltam 8 letras. Erros: 5 de 6. Digite uma letra:"],
            ["the last but one", resposta(certa.escrever("E"), "", mascara.escrever("NUVE_"), erros.escrever(0, 6)), {},
             "Muito bem! A letra E existe: a 4ª. Falta 1 letra. Erros: 0 de 6. Digite uma letra:"],
            ["a miss", resposta(errada.escrever("B"), "", mascara.escrever("___A_"), erros.escrever(1, 6)), {},
             "Ops! A letra B não está na palavra. Faltam 4 letras. Erros: 1 de 6. Digite uma letra:"],
            ["a miss again", resposta(errada.escrever("B"), "", mascara.escrever("___A_"), erros.escrever(2, 6)),
             { tentadas: { A: "certa", B: "errada" } },
             "B já foi tentada. Ops! A letra B não está na palavra. Faltam 4 letras. Erros: 2 de 6. Digite uma letra:"],
            ["a loss", `${errada.escrever("Q")}\n\n${derrota.escrever("NUVEM")}\n${total.escrever(0)}\n${MENU}`,
             { dialogo: { fim: "derrota", mascara: "N_V__", palavra: "NUVEM" } },
             "Ops! A letra Q não está na palavra. Fim de jogo! Você foi enforcado. A palavra era NUVEM: N, U, V, E, M. " +
             "Faltaram: U, E, M. Total de palavras acertadas: 0. Escolha uma opção:"],
        ];
        for (const [nome, texto, contexto, dito] of casos) {
            assert.equal(falaDe(texto, "", contexto), dito, nome);
            assert.ok(dito.length <= 110 || nome === "a loss", `${nome}: ${dito.length} characters`);
        }
    });

    // A won round asks for another word last; the answer to it, typed ahead, starts the next round.
    test("a won round, then another typed ahead", async () => {
        const jogo = await Nativo.iniciar();
        const palavra = await jogo.acertarRodada({ tela: await responder(jogo, linha("2"), LETRA) });
        await jogo.ate(CONTINUAR);
        const vitoria = falaDe(jogo.lido.slice(jogo.lido.lastIndexOf(LETRA) + LETRA.length));
        assert.ok(vitoria.endsWith(`Parabéns! Você acertou a palavra ${palavra}: ${[...palavra].join(", ")}. Deseja tentar outra palavra? (S/N):`), vitoria);
        const seguinte = falaDe(await responder(jogo, linha("s"), LETRA));
        assert.match(seguinte, /^RODADA ATUAL\. Palavras acertadas nesta sessão: 1\. Palavra de \d+ letras: (vazio, )*vazio\. Erros: 0 de 6\. Digite uma letra:$/);
        jogo.matar();
    });

    // A huge answer is said by its end alone, from a line's start, in about 600 characters.
    test("a huge answer: its end alone", async () => {
        const jogo = await Nativo.iniciar();
        jogo.fazer(colar("x\n".repeat(2000)));
        let resposta = "";
        for (let i = 0; i < 2000; i += 1) {
            resposta += await jogo.ate(MENU);
        }
        const fala = falaDe(resposta);
        assert.ok(fala.length <= 600, `${fala.length} characters`);
        assert.ok(fala.startsWith("Mais texto antes, na transcrição. ") && fala.endsWith("3 - Sair do jogo. Escolha uma opção:"), fala);
        assert.ok(!audivel(fala).includes("Escolha uma opção Opção"), "a prompt in the middle");
        jogo.matar();
    });

    test("the farewell, with the end of a run mid-session", async () => {
        const jogo = await Nativo.iniciar();
        await responder(jogo, linha("2"), LETRA);
        const { saida } = await jogo.terminar();  // the end of input, at the letter's prompt
        assert.equal(falaDe(saida.slice(saida.lastIndexOf(LETRA) + LETRA.length), "Jogo encerrado."),
                     "Saindo do jogo... Obrigado por jogar! Jogo encerrado.");
    });
});

// The status region, as criarAnuncio uses it: paragraphs added and taken from its head, and the
// document's keys heard.
function regiaoDeTeste() {
    const paragrafos = [];
    const teclas = [];
    let acrescentado = () => {};
    const regiao = {
        ownerDocument: { addEventListener: (tipo, ouvir) => teclas.push(ouvir) },
        append(p) {
            paragrafos.push(p);
            acrescentado();
        },
        get childElementCount() { return paragrafos.length; },
        get firstElementChild() { return paragrafos[0]; },
        replaceChildren: () => paragrafos.splice(0),
    };
    globalThis.document = {
        createElement: () => ({
            textContent: "",
            remove() {
                if (paragrafos.includes(this)) {
                    paragrafos.splice(paragrafos.indexOf(this), 1);
                }
            },
        }),
    };
    return {
        regiao,
        ditos: () => paragrafos.map((p) => p.textContent),
        tecla: () => teclas.forEach((ouvir) => ouvir({ timeStamp: performance.now() })),
        proximo: () => new Promise((pronto) => { acrescentado = pronto; }),
    };
}

describe("the status region", () => {
    afterEach(() => delete globalThis.document);

    test("quick answers each stay to be said, the last three", () => {
        const { regiao, ditos } = regiaoDeTeste();
        const anuncio = criarAnuncio(regiao);
        for (const fala of ["um", "dois", "três"]) {
            anuncio.anunciar(fala);
        }
        assert.deepEqual(ditos(), ["um", "dois", "três"]);
        anuncio.anunciar("quatro");
        assert.deepEqual(ditos(), ["dois", "três", "quatro"]);
        anuncio.esvaziar();
        assert.deepEqual(ditos(), []);
    });

    // Those that wait together are one paragraph, in order: two added at once, Chromium says the
    // newer first.
    test("answers wait for the keys to be still, and go together", async () => {
        const { regiao, ditos, tecla, proximo } = regiaoDeTeste();
        const anuncio = criarAnuncio(regiao);
        tecla();
        const dito = proximo();
        anuncio.anunciar("um");
        anuncio.anunciar("dois");
        assert.deepEqual(ditos(), [], "said while a key was pressed");
        await dito;
        assert.deepEqual(ditos(), ["um dois"]);
        // Of many, the last that one answer may hold.
        tecla();
        const outro = proximo();
        for (const letra of "xyz") {
            anuncio.anunciar(letra.repeat(250));
        }
        await outro;
        assert.deepEqual(ditos(), ["um dois", `${"y".repeat(250)} ${"z".repeat(250)}`]);
    });

    // The answer that moves the focus is said with it, once the keys are still, and not again in
    // the region; an answer with nothing to say still lets the focus move.
    test("an answer that moves the focus goes with it", async () => {
        const { regiao, ditos, tecla } = regiaoDeTeste();
        const comFoco = [];
        let move = false;
        let movido;
        const moveu = new Promise((pronto) => { movido = pronto; });
        const anuncio = criarAnuncio(regiao, (texto) => {
            if (move) {
                comFoco.push(texto);
                movido();
            }
            return move && Boolean(texto);
        });
        anuncio.anunciar("um");
        move = true;
        tecla();
        anuncio.anunciar("dois");
        anuncio.anunciar("três");
        assert.deepEqual(comFoco, [], "the focus moved while a key was pressed");
        await moveu;
        assert.deepEqual([ditos(), comFoco], [["um"], ["dois três"]]);
        anuncio.anunciar("");
        assert.deepEqual([ditos(), comFoco], [["um"], ["dois três", ""]]);
    });
});
