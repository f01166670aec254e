// A run brought back from its record (registro.mjs) by a reload: the record's lines are handed to
// the game at once, each echo put back where it fell (ecos.mjs), and what the player sends
// meanwhile waits until the replay has caught up. A replay that strays, however (an echo where the
// game did not read, other bytes than the record's, an end, a fault, or too long), is given up,
// and the page starts a new run. A new run has no record, and only holds what the player sent
// before the game first asked for input.

import { criarEcos } from "./ecos.mjs";
import { depois } from "./tarefa.mjs";

// A replay takes a moment: one that has not caught up with its record by then never will.
export const RETOMADA_MAXIMA = 10_000;

// `anterior`: the record, or null. Its lines go into `entrada` (entrada.mjs); `ecoar(texto)` puts
// an echo back in the transcript, and `desviada()` is told, in a task of its own, of a replay
// given up.
export function criarReproducao({ anterior, entrada, ecoar, desviada }) {
    for (const [texto] of anterior?.enviadas ?? []) {
        entrada.porEcoada(texto);
    }
    const ecos = criarEcos(anterior?.enviadas ?? [], ecoar);
    const guardadas = [];  // what the player sent before the game, or the replay, could take it
    let emCurso = Boolean(anterior);
    let abandonada = false;
    let pediu = false;     // whether the game has asked for input yet
    let vigia = null;

    function abandonar() {
        if (!abandonada) {
            abandonada = true;
            emCurso = false;
            clearTimeout(vigia);
            depois(desviada);
        }
    }
    vigia = anterior ? setTimeout(abandonar, RETOMADA_MAXIMA) : null;

    // What the player sent meanwhile goes to the game, in order, through `enviar`.
    const soltar = (enviar) => guardadas.splice(0).forEach((texto) => enviar(texto));

    return {
        abandonar,
        get abandonada() { return abandonada; },
        // The record is being replayed: the game has not yet caught up with it.
        get emCurso() { return emCurso; },

        // A line the player sent: true if it waits here, echoed where the game first reads on its own.
        guardar(texto) {
            if (emCurso || !pediu) {
                guardadas.push(texto);
                return true;
            }
            return false;
        },

        // The game asks for input, having written `escritos` bytes: the echoes that fell there are
        // put back. False for a record that echoes a line where the game did not read.
        pedido(escritos, enviar) {
            if (!ecos.lidoEm(escritos)) {
                abandonar();
                return false;
            }
            if (!pediu) {
                pediu = true;
                if (!emCurso) {
                    soltar(enviar);
                }
            }
            return true;
        },

        // The game has taken the whole record and would wait: it must have written what the record
        // says it had (`replicado`), every echo put back. Then what the player sent goes on.
        alcancada(replicado, enviar) {
            if (!ecos.vazia || !replicado) {
                abandonar();
                return false;
            }
            emCurso = false;
            clearTimeout(vigia);
            soltar(enviar);
            return true;
        },

        // The page has left the run: its watchdog is no longer wanted.
        parar() {
            clearTimeout(vigia);
        },
    };
}
