// In one browser engine: a whole session at every size, light and dark, laid out right at every
// step.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import {
    abrirTamanho, acertarTudo, conferirLayout, conferirUltimaLinha, medirLayout, naoMostra, TAMANHOS,
} from "./medidas.mjs";
import { MOTOR, NAO_PODE, quadrosDepois, usarMotor } from "./pagina.mjs";

usarMotor();

describe(`in ${MOTOR}, a whole session at every size, light and dark`, () => {
    const esquemas = NAO_PODE.escuro ? [false] : [false, true];
    for (const tamanho of TAMANHOS) {
        const { nome, desenho: minimo } = tamanho;
        const motivo = naoMostra(tamanho);
        for (const escuro of esquemas) {
            // A whole session, all 11 words, with no page scroll nor a button over another, the
            // drawing at its least height or more and steady in size and place through each round,
            // the word on one line and large enough, every key on the screen, and the farewell in
            // view.
            test(`${nome}${escuro ? ", dark" : ""}: a whole session laid out`,
                 { skip: motivo }, async () => {
                const aba = await abrirTamanho(tamanho, { escuro });
                const primeira = await aba.avaliar(medirLayout);
                assert.deepEqual(primeira.janela, tamanho.tamanho, "the window's size");
                conferirLayout(primeira, "at the menu", { drawing: minimo, palavra: true });
                const desenhos = [];  // the drawing's height at each round's first step
                await acertarTudo(aba, async (onde, rodada) => {
                    const medidas = await aba.avaliar(medirLayout);
                    conferirLayout(medidas, onde, { drawing: minimo, palavra: true });
                    assert.ok(medidas.fim <= 1, `${onde}: the transcript stops ${medidas.fim} px above its end`);
                    const todas = medidas.situacao.includes("acertou todas as palavras");
                    assert.equal(medidas.livre, todas, `${onde}: the freed figure ${todas ? "not " : ""}drawn`);
                    if (rodada) {
                        desenhos[rodada] ??= [medidas.desenho, medidas.desenhoEm];
                        const [altura, topo] = desenhos[rodada];
                        assert.ok(Math.abs(medidas.desenho - altura) <= 2, `${onde}: the drawing went from ${altura} to ${medidas.desenho} px`);
                        assert.ok(Math.abs(medidas.desenhoEm - topo) <= 2, `${onde}: the drawing moved from ${topo} to ${medidas.desenhoEm} px down`);
                    }
                });
                assert.equal(await aba.avaliar(() => window.forca.fim), 0);
                await quadrosDepois(aba);
                const ultima = await aba.avaliar(medirLayout);
                assert.ok(ultima.fim <= 1, `the transcript stops ${ultima.fim} px above its farewell`);
                conferirUltimaLinha(ultima, "after the farewell");
                assert.equal(ultima.situacao, "Saindo do jogo... Obrigado por jogar!", "the farewell's card, the session's cleared");
            });
        }
    }
});
