// What the board moves: a part of the figure drawn in and the word shaken at a miss, a found letter
// landing in its cell, a won word and every word celebrated. Only what the compositor moves
// (transform, opacity), short, and never waited for: a tap during one is taken at once. With
// prefers-reduced-motion: reduce, nothing moves at all.

const MOVIMENTOS = {
    parte: [[{ opacity: 0, transform: "scale(.4)" }, { opacity: 1, transform: "none" }], { duration: 320, easing: "ease-out" }],
    errou: [[{ transform: "none" }, { transform: "translateX(-.12em)" }, { transform: "translateX(.12em)" },
             { transform: "translateX(-.06em)" }, { transform: "none" }], { duration: 300 }],
    achada: [[{ opacity: 0, transform: "translateY(-.5em)" }, { opacity: 1, transform: "none" }], { duration: 260, easing: "ease-out" }],
    vitoria: [[{ transform: "none" }, { transform: "translateY(-.3em) scale(1.15)" }, { transform: "none" }],
              { duration: 450, easing: "ease-in-out" }],
    livre: [[{ transform: "none" }, { transform: "translateY(-14px)" }, { transform: "none" }],
            { duration: 500, easing: "ease-in-out", iterations: 3 }],
};

const calma = globalThis.matchMedia?.("(prefers-reduced-motion: reduce)");

// `elemento` moved as `nome` says, `atraso` ms from now; nothing with reduced motion.
export function animar(elemento, nome, atraso = 0) {
    if (calma?.matches || typeof elemento.animate !== "function") {
        return;
    }
    const [quadros, opcoes] = MOVIMENTOS[nome];
    elemento.animate(quadros, { ...opcoes, delay: atraso });
}
