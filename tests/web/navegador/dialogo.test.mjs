// In one browser engine: the page plays the native game's dialogue, byte for byte.

import { describe, test } from "node:test";

import { botao, colar, CONTINUAR, ctrlD, linha } from "../nativo.mjs";
import { conferir, MOTOR, NAO_PODE, passos, perderRodada, usarMotor } from "./pagina.mjs";

usarMotor();

describe(`in ${MOTOR}, the page plays the native game's dialogue`, () => {
    const casos = [
        ["the rules and invalid options", passos(linha("1"), linha("0"), linha("abc"), linha("99999999999 -1"),
                                                 linha("+1"), linha("3"))],
        ["a lost round", passos(linha("2"), ...perderRodada, linha("3"))],
        ["a won round, then no", async (nativo) => {
            nativo.fazer(linha("2"));
            await nativo.acertarRodada();
            nativo.fazer(linha("n"), linha("3"));
        }],
        ["several lines typed at once while the game answers", passos(linha("1 2"), linha("aei"), linha("3"))],
        ["Enter on an empty field is a blank line", passos(linha(""), linha("  "), linha("2"), linha(""), ctrlD())],
        ["accented letters and emoji cost an error a byte", passos(linha("2"), linha("é"), linha("🙂"), ctrlD())],
        ["Ctrl-D after some text sends it without a line end", passos(ctrlD("1"), linha(""), ctrlD())],
        ["pasted lines are each a line, a huge one too",
            passos(colar("1\n4\n" + "x".repeat(100_000) + "\n2\nq\r\nw\n"), linha("3"))],
    ];
    for (const [nome, jogar] of casos) {
        test(nome, () => conferir(jogar));
    }

    for (const [fim, encerrar] of [["Ctrl-D", ctrlD], ["the Encerrar button", botao]]) {
        test(`ended input, by ${fim}, at each of the three prompts`, async () => {
            await conferir(passos(encerrar()));
            await conferir(passos(linha("2"), encerrar()));
            await conferir(async (nativo) => {
                nativo.fazer(linha("2"));
                await nativo.acertarRodada();
                await nativo.ate(CONTINUAR);
                nativo.fazer(encerrar());
            });
        });
    }

    test("Ctrl-D twice", () => conferir(passos(ctrlD(), ctrlD())));

    test("a page left open for hours still plays", { skip: NAO_PODE.antesDaPagina }, () =>
        conferir(passos(linha("2"), linha("a"), linha("e"), ctrlD()), {
            durante: (aba, i) => i === 1 && aba.avaliar(() => window.relogioDoTeste.avancar(8 * 3600 * 1000)),
        }));
});
