// In one browser engine: axe-core finds no accessibility violation.

import assert from "node:assert/strict";
import { readFileSync } from "node:fs";
import { createRequire } from "node:module";
import { describe, test } from "node:test";

import { ctrlD, linha } from "../nativo.mjs";
import { abrir, fazerNaPagina, MOTOR, NAO_PODE, PAGINA, usarMotor } from "./pagina.mjs";

usarMotor();

describe(`in ${MOTOR}, axe-core finds no accessibility violation`, () => {
    const AXE = readFileSync(createRequire(import.meta.url).resolve("axe-core/axe.min.js"), "utf8");

    async function violacoes(aba) {
        // Run by the driver: the page's policy lets no script of the test's run from inside it.
        if (!await aba.avaliar(() => Boolean(window.axe))) {
            await aba.executar(AXE);
        }
        return aba.avaliar(async () => {
            const { violations } = await window.axe.run(document, { resultTypes: ["violations"] });
            return violations.map((v) => `${v.id} (${v.impact}): ${v.nodes.map((n) => n.target.join(" ")).join(", ")}`);
        });
    }

    for (const [onde, telefone, escuro] of [["a desktop", false, false], ["a phone", true, false],
                                             ["a phone in the dark scheme", true, true]]) {
        test(`at the menu, mid-round and after the end, on ${onde}`,
             { skip: (telefone && NAO_PODE.telefone) || (escuro && NAO_PODE.escuro) }, async () => {
            const aba = await abrir(PAGINA, { telefone, escuro });
            assert.deepEqual(await violacoes(aba), [], "at the menu");
            await fazerNaPagina(aba, linha("2"));
            await fazerNaPagina(aba, linha("a"));
            assert.deepEqual(await violacoes(aba), [], "mid-round");
            await fazerNaPagina(aba, ctrlD());
            await aba.esperar(() => !document.getElementById("novamente").hidden);
            assert.deepEqual(await violacoes(aba), [], "after the end");
        });
    }
});
