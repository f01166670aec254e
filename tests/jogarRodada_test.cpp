/*
 * Plays single rounds through jogarRodada on a word chosen by the test, and checks the verdict and
 * the text shown. jogar sets up the word, the scripted input and the captured output; the tests
 * then compare the whole transcript, its end or the pieces that matter. The parameterized cases
 * give one guess on PARODIA and use aposPrimeiroPalpite to look at the reply alone. Input that
 * runs out is a normal way to end a round here, and many tests stop that way.
 */
#include "game/forca.hpp"
#include "tests/roteiro.hpp"

#include <gtest/gtest.h>

#include <string>

namespace {

struct Rodada {
    bool venceu;
    std::string texto;
};

Rodada jogar(const char* palavra, std::string palpites, int palavrasAcertadas = 0) {
    // The array starts zeroed and at most TAM_PALAVRA - 1 characters are copied, so a terminator
    // is left at the end; copy itself writes none.
    Palavra palavraSorteada{};
    std::string_view(palavra).copy(palavraSorteada.data(), TAM_PALAVRA - 1);
    EntradaRoteirizada entrada(std::move(palpites));
    SaidaCapturada saida;
    const bool venceu = jogarRodada(palavraSorteada, palavrasAcertadas, entrada, saida);
    return {venceu, saida.texto()};
}

// What follows the first prompt: the feedback on the first guess and the display after it.
std::string aposPrimeiroPalpite(const std::string& texto) {
    const std::string prompt = "Digite uma letra: ";
    return texto.substr(texto.find(prompt) + prompt.size());
}

TEST(jogarRodada, wonRoundTranscript) {
    // The 2 is the number of earlier wins shown in the header. The miss on X raises the count and
    // leaves the word as it was, and the win is announced without showing the full row of letters
    // first.
    const Rodada rodada = jogar("AVIAO", "a\nv\nx\ni\no\n", 2);
    EXPECT_TRUE(rodada.venceu);
    EXPECT_EQ(rodada.texto, R"(
===================
   RODADA ATUAL    
===================
Palavras acertadas nesta sessao: 2

Palavra: _ _ _ _ _ 
Erros: 0 de 6
Digite uma letra: Muito bem! A letra 'A' existe.

Palavra: A _ _ A _ 
Erros: 0 de 6
Digite uma letra: Muito bem! A letra 'V' existe.

Palavra: A V _ A _ 
Erros: 0 de 6
Digite uma letra: Ops! A letra 'X' nao esta na palavra.

Palavra: A V _ A _ 
Erros: 1 de 6
Digite uma letra: Muito bem! A letra 'I' existe.

Palavra: A V I A _ 
Erros: 1 de 6
Digite uma letra: Muito bem! A letra 'O' existe.

Parabens! Voce acertou a palavra: AVIAO
)");
}

TEST(jogarRodada, sixthMissEndsTheRoundAtOnce) {
    // Q counts twice, so the misses are q, w, q, b, c and d. The final e is in VETOR but comes too
    // late: there are six prompts, not seven.
    const Rodada rodada = jogar("VETOR", "q w q b c d e");
    EXPECT_FALSE(rodada.venceu);
    EXPECT_EQ(contar(rodada.texto, "Digite uma letra: "), 6u);
    const std::string fim = R"(
Palavra: _ _ _ _ _ 
Erros: 5 de 6
Digite uma letra: Ops! A letra 'D' nao esta na palavra.

Fim de jogo! Voce foi enforcado. A palavra era: VETOR
)";
    // Comparing the tail with EXPECT_EQ prints both texts on failure, where ends_with would only
    // say false.
    EXPECT_EQ(rodada.texto.substr(rodada.texto.size() - fim.size()), fim);
}

struct CasoDePalpite {
    std::string palpite;
    std::string depois;
};

void PrintTo(const CasoDePalpite& caso, std::ostream* os) {
    *os << testing::PrintToString(caso.palpite);
}

class UmPalpite : public testing::TestWithParam<CasoDePalpite> {};

// The input ends after the one guess, so the reply and the new display are followed by a second
// prompt and nothing else.
TEST_P(UmPalpite, echoesTheGuessAndRevealsEveryMatch) {
    const Rodada rodada = jogar("PARODIA", GetParam().palpite);
    EXPECT_EQ(aposPrimeiroPalpite(rodada.texto), GetParam().depois + "Digite uma letra: ");
}

// PARODIA has A in second and seventh place, and one guess must open both.
const std::string ACERTO_A = "Muito bem! A letra 'A' existe.\n\nPalavra: _ A _ _ _ _ A \nErros: 0 de 6\n";

// The seven hidden cells fit PARODIA only. The character is expected exactly as passed, so a
// lowercase letter would not match the capital the game shows.
std::string erro(char palpite) {
    return std::string("Ops! A letra '") + palpite +
           "' nao esta na palavra.\n\nPalavra: _ _ _ _ _ _ _ \nErros: 1 de 6\n";
}

// The backquote and the brace sit just outside a to z in ASCII and must not be changed to
// capitals. The underscore must not match hidden cells, nor the zero byte the word's padding. The
// byte 0xff, which is -1 as a signed char, must count as a guess and not as the end of input. The
// zero byte needs the counted constructor, because a literal would stop at it and give an empty
// string.
INSTANTIATE_TEST_SUITE_P(
    jogarRodada,
    UmPalpite,
    testing::Values(CasoDePalpite{"a", ACERTO_A},
                    CasoDePalpite{"A", ACERTO_A},
                    CasoDePalpite{" \t\r\n\v\f a", ACERTO_A},
                    CasoDePalpite{"p", "Muito bem! A letra 'P' existe.\n\nPalavra: P _ _ _ _ _ _ \nErros: 0 de 6\n"},
                    CasoDePalpite{"7", erro('7')},
                    CasoDePalpite{"_", erro('_')},
                    CasoDePalpite{"`", erro('`')},
                    CasoDePalpite{"{", erro('{')},
                    CasoDePalpite{std::string(1, '\0'), erro('\0')},
                    CasoDePalpite{"\xff", erro('\xff')},
                    CasoDePalpite{"\xc3", erro('\xc3')}));

TEST(jogarRodada, repeatedLettersCostOnlyWhenWrong) {
    // The second a is a hit again and costs nothing, while both q guesses cost one, giving 2
    // misses.
    const Rodada rodada = jogar("PARODIA", "a a q q");
    EXPECT_EQ(contar(rodada.texto, "Muito bem! A letra 'A' existe.\n"), 2u);
    EXPECT_EQ(contar(rodada.texto, "Ops! A letra 'Q' nao esta na palavra.\n"), 2u);
    EXPECT_NE(rodada.texto.find("Erros: 2 de 6\nDigite uma letra: "), std::string::npos);
    EXPECT_EQ(rodada.texto.find("Erros: 3 de 6"), std::string::npos);
}

// Neither byte is in the word, so one typed character costs two misses. The line end after it
// costs none.
TEST(jogarRodada, eachByteOfAnAccentedLetterIsOneGuess) {
    const Rodada rodada = jogar("PARODIA", "\xc3\xa1\r\n");  // a with an acute accent, in UTF-8
    EXPECT_NE(rodada.texto.find("Ops! A letra '\xc3' nao esta na palavra.\n"), std::string::npos);
    EXPECT_NE(rodada.texto.find("Ops! A letra '\xa1' nao esta na palavra.\n"), std::string::npos);
    EXPECT_TRUE(rodada.texto.ends_with("Erros: 2 de 6\nDigite uma letra: "));
}

TEST(jogarRodada, lettersOnOneLineAreSeparateGuesses) {
    const Rodada rodada = jogar("ELEMENTO", "AEI\n");
    // Three guesses and the prompt at which the input ends.
    EXPECT_EQ(contar(rodada.texto, "Digite uma letra: "), 4u);
    const auto a = rodada.texto.find("'A' nao esta");
    const auto e = rodada.texto.find("'E' existe");
    const auto i = rodada.texto.find("'I' nao esta");
    EXPECT_LT(a, e);
    EXPECT_LT(e, i);
    // One check covers all three: a missing text would be npos, the largest value, and could not
    // be less than the one after it.
    EXPECT_NE(i, std::string::npos);
}

TEST(jogarRodada, endedInputStopsAtThePromptWithNoVerdict) {
    for (const char* palpites : {"", "v e", "v e \n \n"}) {
        const Rodada rodada = jogar("VETOR", palpites);
        // The result is false as for a lost round; only the absence of a closing message tells the
        // two apart.
        EXPECT_FALSE(rodada.venceu);
        EXPECT_TRUE(rodada.texto.ends_with("Digite uma letra: ")) << palpites;
    }
}

}  // namespace
