// What a key pressed in the field means (web/atalhos.mjs), with no browser: node --test
// atalhos.test.mjs

import assert from "node:assert/strict";
import { test } from "node:test";

import { ehCtrlD } from "../../web/atalhos.mjs";

const casos = [
    // [the keydown, whether it is Ctrl-D]
    [{ key: "d", ctrlKey: true }, true],
    [{ key: "D", ctrlKey: true }, true],  // with Shift, or Caps Lock
    [{ key: "d" }, false],
    [{ key: "d", ctrlKey: true, altKey: true }, false],  // AltGr, on some layouts
    [{ key: "d", ctrlKey: true, metaKey: true }, false],
    [{ key: "e", ctrlKey: true }, false],
    // While an input method composes, the field's text is not yet the player's.
    [{ key: "d", ctrlKey: true, isComposing: true }, false],
    [{ key: "Process", ctrlKey: true, keyCode: 229 }, false],
    [{ key: "d", ctrlKey: true, keyCode: 229 }, false],
];
for (const [evento, esperado] of casos) {
    test(`${JSON.stringify(evento)}: ${esperado ? "Ctrl-D" : "not Ctrl-D"}`, () => {
        const tecla = { altKey: false, metaKey: false, ctrlKey: false, isComposing: false, keyCode: 0, ...evento };
        assert.equal(ehCtrlD(tecla), esperado);
    });
}
