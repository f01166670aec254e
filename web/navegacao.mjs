// Where an arrow leads among a group of keys, with no DOM: the keys are given as the boxes they
// are laid out in now ({ left, top, width, height }), in their order. Left and Right, Home and End
// go through them in that order, round; Up and Down to the nearest key in the row above or below,
// as laid out, and stay where they are past the first or the last row, so that the page never
// scrolls instead.

const LINEARES = { ArrowRight: 1, ArrowLeft: -1 };
const VERTICAIS = { ArrowDown: 1, ArrowUp: -1 };

// The index of the key that `tecla` leads to from the key `aqui`, or -1 for a key that moves none.
export function destinoDe(tecla, caixas, aqui) {
    const total = caixas.length;
    if (tecla in LINEARES) {
        return (aqui + LINEARES[tecla] + total) % total;
    }
    if (tecla === "Home" || tecla === "End") {
        return tecla === "Home" ? 0 : total - 1;
    }
    const passo = VERTICAIS[tecla];
    if (!passo) {
        return -1;
    }
    const daqui = caixas[aqui];
    const meio = (caixa) => caixa.left + caixa.width / 2;
    // The keys of the nearest row that way: those whose top is past this one's, by the least.
    const alem = caixas.map((caixa, i) => ({ caixa, i }))
        .filter(({ caixa }) => passo * (caixa.top - daqui.top) > daqui.height / 2);
    if (alem.length === 0) {
        return aqui;
    }
    const fila = Math.min(...alem.map(({ caixa }) => passo * caixa.top));
    const distancia = ({ caixa }) => Math.abs(meio(caixa) - meio(daqui));
    return alem.filter(({ caixa }) => passo * caixa.top - fila < daqui.height / 2)
        .reduce((perto, outra) => (distancia(outra) < distancia(perto) ? outra : perto)).i;
}
