// Whether the transcript's view follows its end, with no DOM. What the game writes brings the view
// to the end; only the player takes it away, by a wheel, a finger, the scroll bar or a key. The
// browser scrolls too, as the text and the room around it change, and its scroll events come a
// frame late, when more text may have come: those leave the view as it was.

const PERTO = 4;          // px from the end that count as at the end
const DO_JOGADOR = 1000;  // ms after the player's own gesture in which a scroll is taken as theirs
const TECLAS_QUE_ROLAM = /^(Page|Arrow|Home|End| )/;

export function criarSeguimento() {
    let mexido = -Infinity;  // when the player last did something that scrolls
    let posta = 0;           // where the page last put the view
    return {
        seguindo: true,  // the view is at the end, or is to be

        // The player's event, of a type that may scroll: "wheel", "touchmove", "pointerdown" or
        // "keydown", with its `key`.
        mexer({ type, key, timeStamp }) {
            if (type !== "keydown" || TECLAS_QUE_ROLAM.test(key)) {
                mexido = timeStamp;
            }
        },

        // The page put the view at `topo`.
        posto(topo) {
            posta = topo;
        },

        // The view scrolled to `topo`, of a text `altura` tall in a room `visivel` tall.
        rolou({ topo, altura, visivel, timeStamp }) {
            if (altura - visivel - topo < PERTO) {
                this.seguindo = true;
            } else if (Math.abs(topo - posta) > 1 && timeStamp - mexido < DO_JOGADOR) {
                this.seguindo = false;
            }
        },
    };
}
