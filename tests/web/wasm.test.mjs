// The game's wasm as the page holds it: base 85 written by web/base85.py and read back by
// deBase85 (web/wasm.mjs), every length of a last group included, and the page's own block.
//
//   FORCA_HTML=build/web-testes/forca.html node --test wasm.test.mjs

import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { randomBytes } from "node:crypto";
import { readFileSync } from "node:fs";
import { test } from "node:test";
import { fileURLToPath } from "node:url";
import { gunzipSync } from "node:zlib";

import { deBase85 } from "../../web/wasm.mjs";

const WEB = fileURLToPath(new URL("../../web", import.meta.url));

// base85.py's text for each of `dados`, a list of byte buffers.
function codificar(dados) {
    const programa = "import json, sys; from base85 import base85\n" +
        "print(json.dumps([base85(bytes.fromhex(h)) for h in json.load(sys.stdin)]))";
    const saida = execFileSync("python3", ["-B", "-c", programa], {
        cwd: WEB, input: JSON.stringify(dados.map((d) => d.toString("hex"))),
    });
    return JSON.parse(saida);
}

test("base 85 read back as written", () => {
    const casos = [
        ...Array.from({ length: 13 }, (_, n) => Buffer.alloc(n, 0xff)),
        ...Array.from({ length: 9 }, (_, n) => Buffer.alloc(n)),
        randomBytes(4099),
    ];
    codificar(casos).forEach((texto, i) => {
        assert.match(texto, /^[!-;=-v]*$/, "a digit outside the page's 85, or a '<'");
        assert.deepEqual(Buffer.from(deBase85(texto)), casos[i], `${casos[i].length} bytes`);
    });
});

test("the page's block is the game's wasm", () => {
    const pagina = readFileSync(process.env.FORCA_HTML, "utf8");
    const bloco = pagina.match(/<script id="wasm" type="application\/octet-stream">([^<]*)<\/script>/)[1];
    const wasm = gunzipSync(deBase85(bloco));
    assert.deepEqual([...wasm.subarray(0, 4)], [0, 0x61, 0x73, 0x6d]);  // "\0asm"
});
