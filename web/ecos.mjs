// A replay's echoes: each line of the record is put back in the transcript where it fell, when
// the game reads having written as many bytes as it had when the player sent it. A line is only
// ever echoed where the game read, so an echo that falls anywhere else is a record's forgery.

import { criarFila } from "./fila.mjs";

// `enviadas`: the record's [texto, escritos] pairs, in order; `ecoar(texto)` puts one back.
export function criarEcos(enviadas, ecoar) {
    const fila = criarFila([...enviadas]);
    return {
        get vazia() { return fila.vazia; },

        // The game reads, having written `escritos` bytes: the echoes that fell there are put
        // back. False if one was due before, where the game did not read.
        lidoEm(escritos) {
            while (!fila.vazia && fila.primeira[1] === escritos) {
                ecoar(fila.tirar()[0]);
            }
            return fila.vazia || fila.primeira[1] > escritos;
        },
    };
}
