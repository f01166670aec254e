// In one browser engine: reloads mid-round at moments of chance, in Chromium with its CPU slowed as
// a phone's is: every one brings the round back, never a fresh menu.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { linha } from "../nativo.mjs";
import { abrir, fazerNaPagina, MOTOR, PAGINA, transcricaoInteira, usarMotor, vigiar, vistoNaPagina } from "./pagina.mjs";

usarMotor();

const RECARGAS = 50;
const LETRAS = "aeiou" + "bcdfghjklmnpqrstvwxyz";

// A small generator of its own, so that a failing run can be played again from its seed.
function sorteador(semente) {
    let estado = semente >>> 0;
    return () => {
        estado = (Math.imul(estado, 1664525) + 1013904223) >>> 0;
        return estado / 2 ** 32;
    };
}

describe(`in ${MOTOR}, reloads at any moment`, () => {
    // Reloads mid-round, just after an answer or while the game answers a line just sent, each
    // bring the round back.
    test(`${RECARGAS} reloads mid-round`,
         { skip: MOTOR === "webkit" && "Chromium slows its CPU as a phone's, and Firefox is the other engine asked of" },
         async (t) => {
        const semente = Number(process.env.FORCA_SEMENTE ?? Date.now() % 2 ** 31);
        t.diagnostic(`moments drawn from seed ${semente} (FORCA_SEMENTE)`);
        const sortear = sorteador(semente);
        const aba = await abrir(PAGINA);
        if (MOTOR === "chromium") {
            await aba.desacelerar(4);
        }
        for (const passo of [linha("1"), linha("2")]) {
            await fazerNaPagina(aba, passo);
        }
        for (let vez = 1; vez <= RECARGAS; vez += 1) {
            const letra = LETRAS[vez % LETRAS.length];
            const antes = await aba.avaliar(vistoNaPagina);
            const logo = sortear() < 0.5;
            if (logo) {
                // Sent, and the page reloaded at once, while the game may still answer it.
                await aba.avaliar((texto) => {
                    document.getElementById("linha").value = texto;
                    document.getElementById("console").requestSubmit();
                }, letra);
            } else {
                await fazerNaPagina(aba, linha(letra));
            }
            const visto = await aba.avaliar(vistoNaPagina);
            await aba.recarregar();
            await aba.esperar(() => window.forca?.esperando);
            await vigiar(aba);
            await aba.esperar(transcricaoInteira);
            const depois = await aba.avaliar(vistoNaPagina);
            const onde = `reload ${vez} of ${RECARGAS}, ${logo ? "a line just sent" : "just after an answer"}`;
            assert.equal(depois.retomada, false, `${onde}: the record was not taken up`);
            if (logo) {
                assert.ok(depois.saida.startsWith(antes.saida), `${onde}: ${depois.saida.slice(-200)}`);
            } else {
                assert.deepEqual(depois, visto, onde);
            }
        }
    });
});
