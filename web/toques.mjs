// Taps and presses that a player did not mean. The second half of a double click or a double tap lands where
// the first one did; if the first put another button in that place (Jogar de novo gives way to
// the menu's keys, Jogar to the letters), the second must not press it.

import { ouvir } from "./ouvir.mjs";

export const REPETICAO = 500;  // ms within which a second press in one place is the same tap

export function guardarToques() {
    // A key held down repeats: on a button, Enter would press it again and again, and the next
    // question's button in its place after it. Pressed again within REPETICAO, with no other key
    // between, Enter or Space is the same press too: the page may have put the next question's
    // key under the focus (Sim after the winning letter, Regras after the losing one), whose
    // question the player has not heard yet. A key that the player moved to is pressed at once.
    let pressao = -Infinity;
    let engolida = "";  // Space acts on its keyup, which goes with its keydown
    const engolir = (evento) => {
        evento.preventDefault();
        evento.stopPropagation();
    };
    ouvir(document, "keydown", (evento) => {
        const emBotao = evento.target instanceof Element && evento.target.closest("button");
        if (!emBotao || !["Enter", " "].includes(evento.key)) {
            pressao = -Infinity;
        } else if (evento.repeat || evento.timeStamp - pressao < REPETICAO) {
            engolida = evento.key;
            engolir(evento);
        } else {
            pressao = evento.timeStamp;
        }
    }, true);
    ouvir(document, "keyup", (evento) => {
        if (evento.key === engolida) {
            engolida = "";
            engolir(evento);
        }
    }, true);
    let toque = null;
    ouvir(document, "click", (evento) => {
        const botao = evento.target.closest("button");
        if (!botao || evento.detail === 0) {
            return;  // the keyboard's and scripts' clicks are no taps
        }
        const antes = toque;
        if (antes && antes.botao !== botao && evento.timeStamp - antes.quando < REPETICAO &&
                Math.hypot(evento.clientX - antes.x, evento.clientY - antes.y) < 24) {
            evento.stopPropagation();
            evento.preventDefault();
            return;
        }
        toque = { botao, quando: evento.timeStamp, x: evento.clientX, y: evento.clientY };
    }, true);
}
