// A replay's echoes: each line of the record is put back in the transcript where it fell, when
// the game reads having written as many bytes as it had when the player sent it. A line is only
// ever echoed where the game read, so an echo that falls anywhere else is a record's forgery.

import { criarFila } from "./fila.mjs";

// `enviadas`: the record's [texto, escritos] pairs, in order.
export function criarEcos(enviadas) {
    const fila = criarFila([...enviadas]);
    let postas = 0;
    return {
        get vazia() { return fila.vazia; },
        // How many echoes have been put back.
        get postas() { return postas; },

        // The game reads, having written `escritos` bytes: the lines whose echoes fell there, to be
        // put back; null if one was due before, where the game did not read.
        lidoEm(escritos) {
            const devidas = [];
            while (!fila.vazia && fila.primeira[1] === escritos) {
                devidas.push(fila.tirar()[0]);
                postas += 1;
            }
            return fila.vazia || fila.primeira[1] > escritos ? devidas : null;
        },
    };
}
