// What the game has written, as window.forca.saida shows it: every byte counted, and of a long run
// only the last `limite` bytes kept, in the pieces that came (a piece more at most). Their text,
// one character a byte, is made only when asked for, and once until the next write.

export const SAIDA_GUARDADA = 1024 * 1024;

export function criarSaida(limite = SAIDA_GUARDADA) {
    const guardados = [];
    let tamanho = 0;
    let texto = null;
    return {
        escritos: 0,

        // `bytes` are the page's own: nobody writes to them after.
        escrever(bytes) {
            this.escritos += bytes.length;
            guardados.push(bytes);
            tamanho += bytes.length;
            while (tamanho - guardados[0].length >= limite) {
                tamanho -= guardados.shift().length;
            }
            texto = null;
        },

        get texto() {
            if (texto === null) {
                texto = "";
                let pular = Math.max(0, tamanho - limite);
                for (const pedaco of guardados) {
                    const resto = pedaco.subarray(Math.min(pular, pedaco.length));
                    pular = Math.max(0, pular - pedaco.length);
                    for (let i = 0; i < resto.length; i += 8192) {
                        texto += String.fromCharCode.apply(null, resto.subarray(i, i + 8192));
                    }
                }
            }
            return texto;
        },
    };
}
