// A replay's echoes: each line of the record is put back in the transcript where it fell, when
// the game has written as many bytes as it had when the player sent it.

import { criarFila } from "./fila.mjs";

// `enviadas`: the record's [texto, escritos] pairs, in order; `ecoar(texto)` puts one back.
export function criarEcos(enviadas, ecoar) {
    const fila = criarFila([...enviadas]);
    return {
        // The echoes due once `escritos` bytes are written.
        porAte(escritos) {
            while (!fila.vazia && fila.primeira[1] <= escritos) {
                ecoar(fila.tirar()[0]);
            }
        },

        // How many of the next `resto` bytes may be written, `escritos` written so far, before the
        // next echo is due.
        ate(escritos, resto) {
            return fila.vazia ? resto : Math.min(resto, fila.primeira[1] - escritos);
        },
    };
}
