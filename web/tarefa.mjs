// A task of its own, with no wait: the browser lays out, paints and takes the player's input
// between two of them. The channel is closed once nothing waits on it, so that it holds nothing
// open while the game waits for the player.

let canal = null;
const aFazer = [];

export function depois(funcao) {
    if (!canal) {
        canal = new MessageChannel();
        canal.port1.onmessage = () => {
            aFazer.shift()();
            if (aFazer.length === 0) {
                canal.port1.close();
                canal = null;
            }
        };
    }
    aFazer.push(funcao);
    canal.port2.postMessage(null);
}
