/*
 * Plays whole sessions through iniciarJogo and checks the captured text, the input left over and
 * the number of draws. A test picks its words by the draws it lists, joins the winning guesses
 * from acertar with the answers between rounds, and hands both to jogar. Guesses must follow the
 * order of the draws, since a draw is an index into PALAVRAS. The parameterized cases vary only
 * the answer given after a first win.
 */
#include "game/forca.hpp"
#include "tests/roteiro.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

// The guesses that complete a word: each of its letters once, in lowercase.
std::string acertar(std::string_view palavra) {
    // Adding 32 turns an ASCII capital into its lowercase letter, so words must be plain A to Z.
    // Repeats are dropped: AVIAO gives a, v, i, o, each followed by a newline.
    std::string palpites;
    for (const char letra : palavra) {
        if (palpites.find(static_cast<char>(letra + 32)) == std::string::npos) {
            palpites += static_cast<char>(letra + 32);
            palpites += '\n';
        }
    }
    return palpites;
}

struct Sessao {
    std::string texto;
    std::string restante;
    std::size_t sorteios;
};

// Input arrives at most 3 bytes at a time, so guesses and answers also fall across deliveries.
Sessao jogar(std::vector<std::uint32_t> sorteios, std::string entradaDoJogador) {
    EntradaRoteirizada entrada(std::move(entradaDoJogador), 3);
    SaidaCapturada saida;
    GeradorRoteirizado gerador(std::move(sorteios));
    iniciarJogo(entrada, saida, gerador);
    // restante drains the input, so it can be taken only once the game has returned.
    return {saida.texto(), entrada.restante(), gerador.sorteados()};
}

TEST(iniciarJogo, winsEveryWordOnceThenCloses) {
    // 14 and 25 fall on the word already drawn by 3, and must be drawn again.
    const std::vector<std::uint32_t> sorteios = {3, 14, 25, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10};
    std::string jogador;
    // The order in which the words come up: the draws without the two repeats.
    for (const int indice : {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) {
        // The last word gets no answer after it, because the game closes without asking once no
        // word is left. Eleven wins therefore show ten questions.
        jogador += acertar(PALAVRAS[static_cast<std::size_t>(indice)]) + (indice == 10 ? "" : "s\n");
    }
    const Sessao sessao = jogar(sorteios, jogador);

    // Thirteen draws for eleven words: the two repeats cost one extra draw each, and nothing is
    // drawn after the last win.
    EXPECT_EQ(sessao.sorteios, sorteios.size());
    EXPECT_EQ(contar(sessao.texto, "Deseja tentar outra palavra? (S/N): "), 10u);
    // The search position only moves forward, so each header must come before its win and each
    // round after the one before. The assertions stop at the first miss, as a search from npos
    // could find nothing more.
    std::size_t onde = 0;
    int acertadas = 0;
    for (const int indice : {3, 0, 1, 2, 4, 5, 6, 7, 8, 9, 10}) {
        const std::string cabecalho = "Palavras acertadas nesta sessao: " + std::to_string(acertadas++) + "\n";
        const std::string vitoria =
            std::string("\nParabens! Voce acertou a palavra: ") + PALAVRAS[static_cast<std::size_t>(indice)] + "\n";
        onde = sessao.texto.find(cabecalho, onde);
        ASSERT_NE(onde, std::string::npos) << cabecalho;
        onde = sessao.texto.find(vitoria, onde);
        ASSERT_NE(onde, std::string::npos) << vitoria;
    }
    EXPECT_TRUE(sessao.texto.ends_with(
        "\nParabens! Voce acertou a palavra: ELEMENTO\n\nParabens! Voce acertou todas as palavras do jogo!\n"));
}

TEST(iniciarJogo, lossAfterThreeWinsReportsTheTotal) {
    // The draws give AVIAO, NUVEM, VETOR and MATRIZ. None of b to g is in MATRIZ, so g is the
    // sixth miss and ends the session.
    const Sessao sessao = jogar(
        {3, 4, 5, 6}, acertar("AVIAO") + "s\n" + acertar("NUVEM") + "S\n" + acertar("VETOR") + "x\nb c d e f g\nrest");
    EXPECT_NE(sessao.texto.find("Palavras acertadas nesta sessao: 3\n"), std::string::npos);
    EXPECT_TRUE(sessao.texto.ends_with("Ops! A letra 'G' nao esta na palavra.\n"
                                       "\nFim de jogo! Voce foi enforcado. A palavra era: MATRIZ\n"
                                       "Total de palavras acertadas: 3\n"));
    // The newline after g is still there: nothing is read once the sixth miss is in.
    EXPECT_EQ(sessao.restante, "\nrest");
}

TEST(iniciarJogo, firstRoundLostReportsZero) {
    // None of these six letters is in PROGRAMACAO, so the round is lost with no win before it.
    const Sessao sessao = jogar({0}, "b d f h j k");
    EXPECT_TRUE(sessao.texto.ends_with("A palavra era: PROGRAMACAO\nTotal de palavras acertadas: 0\n"));
}

// One answer to the question after a win. The value in restante is compared only when the session
// ends, since a further round would read on.
struct Resposta {
    std::string resposta;
    bool continua;
    std::string restante;
};

// GoogleTest finds this by argument-dependent lookup and shows the answer, with control characters
// escaped, as the parameter's value.
void PrintTo(const Resposta& caso, std::ostream* os) {
    *os << testing::PrintToString(caso.resposta);
}

class RespostaAoContinuar : public testing::TestWithParam<Resposta> {};

TEST_P(RespostaAoContinuar, onlyNoEndsTheSession) {
    const Resposta& caso = GetParam();
    const Sessao sessao = jogar({3, 6}, acertar("AVIAO") + caso.resposta);
    // A header that counts one win appears only if a second round began.
    EXPECT_EQ(sessao.texto.find("Palavras acertadas nesta sessao: 1\n") != std::string::npos, caso.continua);
    if (caso.continua) {
        EXPECT_TRUE(sessao.texto.ends_with("Digite uma letra: ")) << "ended input stops the next round";
    } else {
        EXPECT_TRUE(sessao.texto.ends_with("Deseja tentar outra palavra? (S/N): ")) << "no message after a no";
        EXPECT_EQ(sessao.restante, caso.restante);
    }
}

// Leading blanks and line ends are skipped, then a single byte decides. That is why "nao" leaves
// "ao", and why x and 1 go on just as s does.
INSTANTIATE_TEST_SUITE_P(iniciarJogo,
                         RespostaAoContinuar,
                         testing::Values(Resposta{"n", false, ""},
                                         Resposta{"N\n", false, "\n"},
                                         Resposta{"\r\nn\r\n", false, "\r\n"},
                                         Resposta{"\n\n  nao\n", false, "ao\n"},
                                         Resposta{"s", true, ""},
                                         Resposta{"S", true, ""},
                                         Resposta{"x", true, ""},
                                         Resposta{"1", true, ""}));

// The second word is MATRIZ. From "sim", s answers the question while i and m become the first two
// guesses, both hits.
TEST(iniciarJogo, theRestOfAnAnswerIsTheNextRoundsGuesses) {
    const Sessao sessao = jogar({3, 6}, acertar("AVIAO") + "sim\n");
    const std::string segunda = sessao.texto.substr(sessao.texto.find("Palavras acertadas nesta sessao: 1\n"));
    EXPECT_NE(segunda.find("Digite uma letra: Muito bem! A letra 'I' existe.\n"), std::string::npos);
    EXPECT_NE(segunda.find("Digite uma letra: Muito bem! A letra 'M' existe.\n"), std::string::npos);
    EXPECT_NE(segunda.find("Palavra: M _ _ _ I _ "), std::string::npos);
}

// A blank and a newline are no answer, so the input ends at the question and no closing message
// follows.
TEST(iniciarJogo, endedInputAtTheAnswerReturnsSilently) {
    const Sessao sessao = jogar({3}, acertar("AVIAO") + " \n");
    EXPECT_TRUE(sessao.texto.ends_with("AVIAO\nDeseja tentar outra palavra? (S/N): "));
}

}  // namespace
