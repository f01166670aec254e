// In one browser engine: a paste of megabytes.

import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { colar, MENU, Nativo } from "../nativo.mjs";
import { medirLayout } from "./medidas.mjs";
import { abrir, GUARDADA, MOTOR, PAGINA, usarMotor } from "./pagina.mjs";

usarMotor();

// The lines that the transcript shows, and those that its notice says went.
function linhasDaPagina() {
    const aviso = document.getElementById("aparadas");
    return {
        mostradas: (document.getElementById("transcricao").textContent.match(/\n/g) ?? []).length,
        idas: aviso.hidden ? 0 : Number(aviso.textContent.match(/as (\d+) mais antigas/)[1]),
    };
}

describe(`in ${MOTOR}, a paste of megabytes`, () => {
    // 8 MiB of one-letter lines at the menu: answered to its last line while the page takes its
    // breaths, the last MiB kept of every byte counted, and the last 10000 lines shown of all, the
    // rest counted.
    test("8 MiB of one-letter lines at the menu", async () => {
        // Each "x" at the menu is answered alike, with the menu again: the native game's answer to
        // one stands for them all.
        const nativo = await Nativo.iniciar();
        const menu = nativo.lido;
        nativo.fazer(colar("x\n"));
        const resposta = await nativo.ate(MENU);
        nativo.matar();
        const vezes = 4 * 1024 * 1024;
        const novas = (texto) => texto.split("\n").length - 1;

        const aba = await abrir(PAGINA);
        await aba.avaliar(() => {
            window.pulsos = [];  // what the game had written each time the page ran a task of its own
            const bater = () => {
                window.pulsos.push(window.forca.escritos);
                setTimeout(bater, 5);
            };
            bater();
        });
        const esperas = await aba.avaliar(() => window.forca.esperas);
        await aba.colar("#linha", { repetir: "x\n", vezes });
        await aba.esperar((n) => window.forca.esperas > n && window.forca.esperando, esperas, 600_000);
        const escritos = menu.length + vezes * resposta.length;
        const visto = await aba.avaliar(() => ({ escritos: window.forca.escritos, saida: window.forca.saida,
                                                 pulsos: window.pulsos }));
        assert.equal(visto.escritos, escritos, "the bytes counted");
        assert.equal(visto.saida, resposta.repeat(Math.ceil(GUARDADA / resposta.length) + 1).slice(-GUARDADA), "the last MiB kept");
        const durante = visto.pulsos.filter((n) => n > menu.length && n < escritos).length;
        assert.ok(durante >= 2, `the page ran ${durante} tasks of its own while the game answered`);
        // Once the blocks off the screen have their text: every line shown or counted.
        const total = novas(menu) + vezes * (novas(resposta) + 1);
        await aba.esperar((t) => {
            const aviso = document.getElementById("aparadas");
            const idas = aviso.hidden ? 0 : Number(aviso.textContent.match(/as (\d+) mais antigas/)[1]);
            return (document.getElementById("transcricao").textContent.match(/\n/g) ?? []).length + idas === t;
        }, total, 60_000).catch(() => {});
        const { mostradas, idas } = await aba.avaliar(linhasDaPagina);
        assert.equal(mostradas + idas, total, `${mostradas} lines shown and ${idas} gone, of ${total}`);
        assert.ok(mostradas >= 9000 && mostradas <= 10000, `${mostradas} lines shown`);
        const { fim } = await aba.avaliar(medirLayout);
        assert.ok(fim <= 1, `the transcript stops ${fim} px above its end`);
    });
});
