// The game's wording, the one place where the page spells it: each line that the page follows,
// both as the game writes it (`escrever`) and as the page knows it again (`padrao`, whose groups
// are the builder's arguments). The reader, the board's view and the speech ask here; nothing
// else spells a line of the game, nor writes one only to read it back.

// The game writes its prompts without a line end; what comes next may follow on the same line.
export const PERGUNTAS = {
    "Escolha uma opcao: ": "menu",
    "Digite uma letra: ": "letra",
    "Deseja tentar outra palavra? (S/N): ": "continuar",
};
export const PROMPTS = Object.keys(PERGUNTAS);  // as the game writes them, each with its space
export const PROMPT_DE = Object.fromEntries(PROMPTS.map((prompt) => [PERGUNTAS[prompt], prompt]));

export const LINHAS = {
    titulo: { padrao: /^ {3}JOGO DA FORCA {3}$/, escrever: () => "   JOGO DA FORCA   " },
    regras: { padrao: /^ {11}REGRAS DO JOGO {10}$/, escrever: () => "           REGRAS DO JOGO          " },
    rodada: { padrao: /^ {3}RODADA ATUAL {4}$/, escrever: () => "   RODADA ATUAL    " },
    acertadas: { padrao: /^Palavras acertadas nesta sessao: (\d+)$/, escrever: (n) => `Palavras acertadas nesta sessao: ${n}` },
    mascara: { padrao: /^Palavra: ((?:\S )+)$/, escrever: (letras) => `Palavra: ${[...letras].map((l) => `${l} `).join("")}` },
    erros: { padrao: /^Erros: (\d+) de (\d+)$/, escrever: (n, maximo) => `Erros: ${n} de ${maximo}` },
    certa: { padrao: /^Muito bem! A letra '(.)' existe\.$/u, escrever: (letra) => `Muito bem! A letra '${letra}' existe.` },
    errada: { padrao: /^Ops! A letra '(.)' nao esta na palavra\.$/u, escrever: (letra) => `Ops! A letra '${letra}' nao esta na palavra.` },
    vitoria: { padrao: /^Parabens! Voce acertou a palavra: (.+)$/, escrever: (palavra) => `Parabens! Voce acertou a palavra: ${palavra}` },
    derrota: {
        padrao: /^Fim de jogo! Voce foi enforcado\. A palavra era: (.+)$/,
        escrever: (palavra) => `Fim de jogo! Voce foi enforcado. A palavra era: ${palavra}`,
    },
    total: { padrao: /^Total de palavras acertadas: (\d+)$/, escrever: (n) => `Total de palavras acertadas: ${n}` },
    todas: { padrao: /^Parabens! Voce acertou todas as palavras do jogo!$/, escrever: () => "Parabens! Voce acertou todas as palavras do jogo!" },
    despedida: { padrao: /^Saindo do jogo\.\.\. Obrigado por jogar!$/, escrever: () => "Saindo do jogo... Obrigado por jogar!" },
};

// A line that ends in a word, as its sentence before the word: "Parabens! Voce acertou a palavra".
export const antesDaPalavra = (tipo) => LINHAS[tipo].escrever("").replace(/: $/, "");

// Most of the game's lines (banners, menus, a huge paste's answers) are none of these: each is
// looked for by its first four characters, and a line whose first character begins none of them,
// nor a prompt, is passed by at one look.
const INICIO = 4;
const POR_INICIO = new Map();
for (const [tipo, linha] of Object.entries(LINHAS)) {
    const inicio = linha.escrever("0", "0").slice(0, INICIO);
    POR_INICIO.set(inicio, [...(POR_INICIO.get(inicio) ?? []), [tipo, linha.padrao]]);
}
const INICIAIS = new Set([...POR_INICIO.keys(), ...PROMPTS].map((texto) => texto.charCodeAt(0)));

// Whether the line that starts at `i` of `texto` may be one of the game's that the page follows.
export const podeSer = (texto, i) => INICIAIS.has(texto.charCodeAt(i));

// The kind of a whole line, with what its builder was given: ["erros", "2", "6"]; or null.
export function tipoDe(linha) {
    for (const [tipo, padrao] of POR_INICIO.get(linha.slice(0, INICIO)) ?? []) {
        const achado = padrao.exec(linha);
        if (achado) {
            return [tipo, ...achado.slice(1)];
        }
    }
    return null;
}
