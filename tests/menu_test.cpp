/*
 * Checks how the menu reads an option and what it prints for each choice. The lerOpcao cases look
 * at one token at a time, with its value and the bytes left behind. The executarMenu tests run the
 * whole loop through the helper menu and compare its output with the screens written out below,
 * joined in the order expected. Guesses and answers share one input with the options, so what one
 * reader leaves is what the next one gets.
 */
#include "console/menu.hpp"
#include "tests/roteiro.hpp"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Ends at the prompt with no newline, so the text that follows a choice must bring its own if it
// needs one.
const std::string MENU = R"(
===================
   JOGO DA FORCA   
===================
1 - Regras do jogo
2 - Start
3 - Sair do jogo
Escolha uma opcao: )";

const std::string REGRAS = R"(           REGRAS DO JOGO          
1. O sistema sorteia palavras secretas.
2. Digite uma letra por vez para adivinhar.
3. Cada erro aumenta o contador (maximo de 6).
4. Se vencer, voce pode continuar jogando
   com uma nova palavra da lista!
)";

const std::string INVALIDA = "\nOpcao invalida! Por favor, escolha 1, 2 ou 3.\n";
const std::string SAIDA = "\nSaindo do jogo... Obrigado por jogar!\n";

// An empty opcao stands for a token that gives no 32-bit number; restante is what must stay unread
// after it.
struct Token {
    std::string entrada;
    std::optional<std::int32_t> opcao;
    std::string restante;
};

void PrintTo(const Token& caso, std::ostream* os) {
    *os << testing::PrintToString(caso.entrada);
}

class LerOpcao : public testing::TestWithParam<Token> {};

TEST_P(LerOpcao, readsOneTokenAndLeavesTheRest) {
    // Two bytes per delivery make the longer tokens span several.
    EntradaRoteirizada entrada(GetParam().entrada, 2);
    EXPECT_EQ(lerOpcao(entrada), GetParam().opcao);
    EXPECT_EQ(entrada.restante(), GetParam().restante);
}

// A number stops at the first byte that is not a digit and leaves it: "2a" gives 2 and keeps "a",
// and "0x1A" gives 0. A token that gives no number is dropped up to the next blank, so "x1 3"
// keeps " 3". The limits are those of int32_t: 2147483647 is read, one more is refused. Forty
// leading zeros do not count as overflow.
INSTANTIATE_TEST_SUITE_P(lerOpcao,
                         LerOpcao,
                         testing::Values(Token{"1", 1, ""},
                                         Token{"3 e mais", 3, " e mais"},
                                         Token{"+2\n", 2, "\n"},
                                         Token{"03", 3, ""},
                                         Token{"-1", -1, ""},
                                         Token{"99", 99, ""},
                                         Token{"2a", 2, "a"},
                                         Token{"0x1A", 0, "x1A"},
                                         Token{std::string(40, '0') + "3", 3, ""},
                                         Token{"2147483647", 2147483647, ""},
                                         Token{"-2147483648", -2147483648, ""},
                                         Token{"2147483648", std::nullopt, ""},
                                         Token{"-2147483649 3", std::nullopt, " 3"},
                                         Token{"99999999999abc\n3", std::nullopt, "\n3"},
                                         Token{"abc def", std::nullopt, " def"},
                                         Token{"x1 3", std::nullopt, " 3"},
                                         Token{"-", std::nullopt, ""},
                                         Token{"+\t3", std::nullopt, "\t3"},
                                         Token{"--5", std::nullopt, ""},
                                         Token{"+-3", std::nullopt, ""}));

// The default draw, 3, makes AVIAO the word. The exit code is checked here, so every call also
// proves that the menu returned 0.
std::string menu(std::string entradaDoJogador, std::vector<std::uint32_t> sorteios = {3}) {
    EntradaRoteirizada entrada(std::move(entradaDoJogador));
    SaidaCapturada saida;
    GeradorRoteirizado gerador(std::move(sorteios));
    EXPECT_EQ(executarMenu(entrada, saida, gerador), 0);
    return saida.texto();
}

TEST(executarMenu, rulesInvalidAndLeaveTranscript) {
    // The blank lines add no message. 0, 4, -1 and abc are each refused once and the menu is shown
    // again; 03 reads as 3 and leaves.
    EXPECT_EQ(menu("1\n\n\n0 4\n-1\nabc\n03 nunca lido"),
              MENU + REGRAS + MENU + INVALIDA + MENU + INVALIDA + MENU + INVALIDA + MENU + INVALIDA + MENU + SAIDA);
}

TEST(executarMenu, crLfLineEndsAreBlanks) {
    // If the carriage return counted as a token, an invalid option message would show between the
    // rules and the second menu.
    EXPECT_EQ(menu("1\r\n\r\n3\r\n"), MENU + REGRAS + MENU + SAIDA);
}

// Ended input acts as option 3 at the menu. Inside a session, the farewell follows the open prompt
// directly, without another menu.
TEST(executarMenu, endedInputLeavesFromEveryPrompt) {
    EXPECT_EQ(menu(""), MENU + SAIDA);
    EXPECT_EQ(menu("1 x"), MENU + REGRAS + MENU + INVALIDA + MENU + SAIDA);
    EXPECT_TRUE(menu("2 a v").ends_with("existe.\n\nPalavra: A V _ A _ \nErros: 0 de 6\nDigite uma letra: " + SAIDA));
    EXPECT_TRUE(menu("2 a v i o").ends_with("AVIAO\nDeseja tentar outra palavra? (S/N): " + SAIDA));
}

TEST(executarMenu, aSessionReturnsToTheMenu) {
    // Option 2 stops before the a, which becomes the first guess. The n ends the session, and 1
    // and 3 are then read by the menu again.
    const std::string texto = menu("2a\nv i o n 1 3");
    EXPECT_NE(texto.find("Digite uma letra: Muito bem! A letra 'A' existe.\n"), std::string::npos);
    EXPECT_TRUE(texto.ends_with("Deseja tentar outra palavra? (S/N): " + MENU + REGRAS + MENU + SAIDA));
}

}  // namespace
