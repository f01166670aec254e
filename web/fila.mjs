// A queue that takes from its head without moving the rest, as shift() does on a large array.

export function criarFila(itens = []) {
    let inicio = 0;
    return {
        get vazia() { return inicio === itens.length; },
        get primeira() { return itens[inicio]; },
        set primeira(item) { itens[inicio] = item; },
        tirar() {
            const item = itens[inicio];
            itens[inicio] = undefined;
            inicio += 1;
            if (inicio === itens.length) {
                itens = [];
                inicio = 0;
            }
            return item;
        },
        por(item) { itens.push(item); },
    };
}
