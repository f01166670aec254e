// The board's reading of the dialogue (web/leitor.mjs), fed the native game's own
// transcripts: what it makes of each line, at every question the game asks, in pieces of any size.
//
//   FORCA_NATIVO=.../forca node --test leitor.test.mjs

import assert from "node:assert/strict";
import { afterEach, describe, test } from "node:test";

import { criarLeitor } from "../../web/leitor.mjs";
import { CONTINUAR, ctrlD, LETRA, linha, MENU, NENHUMA, Nativo } from "./nativo.mjs";

// A native run read as the page reads it: after each step, up to `prompt`, the board then.
class Leitura {
    static async iniciar() {
        const leitura = new Leitura(await Nativo.iniciar());
        leitura.quadro = leitura.ler();
        return leitura;
    }

    constructor(nativo) {
        this.nativo = nativo;
        this.lerDialogo = criarLeitor();
        this.utf8 = new TextDecoder();
        this.lido = 0;
    }

    // What the game wrote since the last reading, decoded as the page decodes it.
    ler() {
        const novo = this.nativo.lido.slice(this.lido, this.nativo.visto);
        this.lido = this.nativo.visto;
        return structuredClone(this.lerDialogo(this.utf8.decode(Buffer.from(novo, "latin1"), { stream: true })));
    }

    async fazer(passo, prompt) {
        this.nativo.fazer(passo);
        this.tela = await this.nativo.ate(prompt);
        this.quadro = this.ler();
        return this.quadro;
    }

    // Wins the round whose first prompt the last step read.
    async acertar() {
        await this.nativo.acertarRodada({ tela: this.tela });
        await this.nativo.ate(CONTINUAR);
        this.quadro = this.ler();
        return this.quadro;
    }
}

afterEach(() => Nativo.matarTodos());

const tentadas = (tentativas) => Object.fromEntries(tentativas.map(([letra, certa]) => [letra, certa ? "certa" : "errada"]));

describe("the board reads the dialogue", () => {
    test("a whole session: the menu, a lost round, two won rounds, no and the farewell", async () => {
        const jogo = await Leitura.iniciar();
        assert.equal(jogo.quadro.pergunta, "menu");
        assert.equal(jogo.quadro.rodada, false);
        const comRegras = await jogo.fazer(linha("1"), MENU);
        const { pergunta, regrasAbertas, textoDasRegras } = comRegras;
        assert.deepEqual([pergunta, regrasAbertas, textoDasRegras.length, textoDasRegras[0]],
            ["menu", true, 6, "REGRAS DO JOGO"], "the rules, from their title, the last thing shown");
        const regras = [...comRegras.textoDasRegras];
        assert.ok(jogo.nativo.lido.includes(regras.slice(1).join("\n")), "the rules' lines as the game wrote them");

        let quadro = await jogo.fazer(linha("2"), LETRA);
        assert.deepEqual({ ...quadro, mascara: quadro.mascara.replace(/_+/, "_") },
            { pergunta: "letra", rodada: true, rodadas: 1, regras: 1, mascara: "_", palavra: "", erros: 0, maximo: 6, tentadas: {},
              fim: null, todas: false, acertadas: 0, encerrada: false, regrasAbertas: false, textoDasRegras: regras, despedida: "",
              finais: "", ultima: null });
        const tamanho = quadro.mascara.length;
        for (const [i, letra] of [...NENHUMA].entries()) {
            const perdeu = i === NENHUMA.length - 1;
            quadro = await jogo.fazer(linha(letra.toLowerCase()), perdeu ? MENU : LETRA);
            assert.equal(quadro.erros, i + 1);
            assert.equal(quadro.tentadas[letra], "errada");
            assert.equal(quadro.mascara, "_".repeat(tamanho), "a miss reveals nothing");
        }
        const palavra = jogo.nativo.lido.match(/A palavra era: ([A-Z]+)\n/)[1];
        assert.deepEqual([quadro.pergunta, quadro.fim, quadro.palavra, quadro.acertadas, quadro.encerrada],
            ["menu", "derrota", palavra, 0, true]);

        quadro = await jogo.fazer(linha("2"), LETRA);
        assert.deepEqual([quadro.fim, quadro.erros, quadro.tentadas, quadro.encerrada], [null, 0, {}, false],
            "a new round starts clean");
        quadro = await jogo.acertar();
        const erros = [quadro.erros];
        assert.deepEqual([quadro.pergunta, quadro.encerrada], ["continuar", false]);
        assert.deepEqual([quadro.fim, quadro.mascara, quadro.acertadas], ["vitoria", quadro.palavra, 1]);
        assert.deepEqual(quadro.tentadas, tentadas(jogo.nativo.tentativas));
        assert.equal(quadro.erros, jogo.nativo.tentativas.filter(([, certa]) => !certa).length);

        quadro = await jogo.fazer(linha("S"), LETRA);
        assert.deepEqual([quadro.fim, quadro.tentadas, quadro.acertadas], [null, {}, 1]);
        quadro = await jogo.acertar();
        erros.push(quadro.erros);
        assert.deepEqual([quadro.fim, quadro.acertadas], ["vitoria", 2]);

        quadro = await jogo.fazer(linha("N"), MENU);
        assert.deepEqual([quadro.pergunta, quadro.fim, quadro.acertadas, quadro.encerrada], ["menu", "vitoria", 2, true],
            "the last round's end stays, and the session has ended");
        jogo.nativo.fazer(linha("3"));
        await jogo.nativo.terminar();
        jogo.nativo.visto = jogo.nativo.lido.length;
        const fim = jogo.ler();
        assert.deepEqual([fim.pergunta, fim.despedida], [null, "Saindo do jogo... Obrigado por jogar!"], "the farewell answers the menu");
    });

    test("every word of the list guessed", async () => {
        const jogo = await Leitura.iniciar();
        await jogo.fazer(linha("2"), LETRA);
        for (let rodada = 1; rodada <= 11; rodada += 1) {
            await jogo.nativo.acertarRodada({ tela: jogo.tela });
            await jogo.nativo.ate(rodada < 11 ? CONTINUAR : MENU);
            const quadro = jogo.ler();
            assert.deepEqual([quadro.acertadas, quadro.todas, quadro.fim, quadro.encerrada],
                [rodada, rodada === 11, "vitoria", rodada === 11]);
            if (rodada < 11) {
                await jogo.fazer(linha("s"), LETRA);
            }
        }
        jogo.nativo.matar();
    });

    test("every guess of a line counts, and what is no letter marks none", async () => {
        // (a line typed, the characters it tries, and how many of its guesses miss at least)
        const casos = [
            ["aei", ["A", "E", "I"], 0],
            ["é", ["\uFFFD"], 2],   // two bytes, each a guess the page shows as one replacement character
            ["7", ["7"], 1],
            ["?!", ["?", "!"], 2],
        ];
        for (const [digitado, tentados, erros] of casos) {
            const jogo = await Leitura.iniciar();
            await jogo.fazer(linha("2"), LETRA);
            jogo.nativo.fazer(linha(digitado), ctrlD());
            await jogo.nativo.terminar();
            jogo.nativo.visto = jogo.nativo.lido.length;
            const quadro = jogo.ler();
            assert.deepEqual(Object.keys(quadro.tentadas).sort(), [...tentados].sort(), digitado);
            assert.ok(quadro.erros >= erros, digitado);
            const mostrados = [...jogo.nativo.lido.matchAll(/\nErros: (\d) de 6\n/g)];
            assert.equal(quadro.erros, Number(mostrados.at(-1)[1]), `${digitado}: the errors last shown`);
        }
    });

    // A session ended by N and then 3, both typed ahead, read in one piece: the menu after the
    // round ends the session.
    test("N and 3 typed ahead, read in one piece", async () => {
        const jogo = await Leitura.iniciar();
        await jogo.fazer(linha("2"), LETRA);
        await jogo.acertar();
        jogo.nativo.fazer(linha("N"), linha("3"));
        const { saida } = await jogo.nativo.terminar();
        const quadro = criarLeitor()(saida);
        assert.deepEqual([quadro.encerrada, quadro.fim, quadro.acertadas, quadro.pergunta], [true, "vitoria", 1, null]);
    });

    test("a transcript read a byte at a time reads as one read whole", async () => {
        const jogo = await Leitura.iniciar();
        await jogo.fazer(linha("1 2"), LETRA);
        await jogo.fazer(linha(NENHUMA.slice(0, 5).toLowerCase()), LETRA);
        await jogo.fazer(linha("w"), MENU);
        await jogo.fazer(linha("2"), LETRA);
        await jogo.acertar();
        await jogo.fazer(linha("sim"), LETRA);
        await jogo.nativo.ate(LETRA);  // the "i" and the "m" of "sim" are guesses too
        const transcricao = jogo.nativo.lido;
        jogo.nativo.matar();

        const inteiro = criarLeitor()(transcricao);
        const aos = criarLeitor();
        let quadro;
        for (const caractere of transcricao) {
            quadro = aos(caractere);
        }
        assert.deepEqual(quadro, inteiro);
        assert.equal(inteiro.pergunta, "letra");
    });
});
