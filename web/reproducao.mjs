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

// `anterior`: the record, or null. Its lines go into `entrada` (entrada.mjs), and `desviada()` is
// told, in a task of its own, of a replay given up.
export function criarReproducao({ anterior, entrada, desviada }) {
    for (const [texto] of anterior?.enviadas ?? []) {
        entrada.porEcoada(texto);
    }
    const ecos = criarEcos(anterior?.enviadas ?? []);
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

        // The game asks for input, having written `escritos` bytes: { ecos, soltas }, the record's
        // lines whose echoes fell there, to be put back, and, at the first ask of a new run, what
        // the player sent before it, to go to the game in order. Null for a record that echoes a
        // line where the game did not read.
        pedido(escritos) {
            const devidas = ecos.lidoEm(escritos);
            if (devidas === null) {
                abandonar();
                return null;
            }
            const primeiro = !pediu;
            pediu = true;
            return { ecos: devidas, soltas: primeiro && !emCurso ? guardadas.splice(0) : [] };
        },

        // The game has begun to take `comecadas` of the lines handed to it: each of the record's
        // must have had its echo put back first, where the game read it. A record whose echo
        // falls after the read that took its line is given up.
        tomadas(comecadas) {
            if (Math.min(comecadas, anterior?.enviadas.length ?? 0) > ecos.postas) {
                abandonar();
            }
        },

        // The game has taken the whole record and would wait: it must have written what the record
        // says it had (`replicado`), every echo put back. Gives what the player sent meanwhile, to
        // go to the game in order; null for a replay that strayed.
        alcancada(replicado) {
            if (!ecos.vazia || !replicado) {
                abandonar();
                return null;
            }
            emCurso = false;
            clearTimeout(vigia);
            return guardadas.splice(0);
        },

        // The page has left the run: its watchdog is no longer wanted.
        parar() {
            clearTimeout(vigia);
        },
    };
}
