/*
 * Repeats the menu until option 3 or the end of the input leads to the farewell, handing the same
 * streams and generator to each session so that bytes one reader leaves go to the next.
 */
#include "console/menu.hpp"
#include "game/forca.hpp"

namespace {

int sair(Saida& saida) {
    saida.escrever("\nSaindo do jogo... Obrigado por jogar!\n");
    return 0;
}

}  // namespace

int executarMenu(Entrada& entrada, Saida& saida, Gerador& gerador) {
    for (;;) {
        saida.escrever("\n===================\n",
                       "   JOGO DA FORCA   \n",
                       "===================\n",
                       "1 - Regras do jogo\n",
                       "2 - Start\n",
                       "3 - Sair do jogo\n",
                       "Escolha uma opcao: ");

        // Ended input leaves as option 3 does, wherever it is met: a remembered option must
        // never be acted on again.
        entrada.pularBrancos();
        // terminou turns true only once a read has come back empty, and the skip above forces that
        // read.
        if (entrada.terminou()) {
            return sair(saida);
        }
        const std::optional<std::int32_t> opcao = lerOpcao(entrada);

        if (opcao == 1) {
            exibirRegras(saida);
        } else if (opcao == 2) {
            iniciarJogo(entrada, saida, gerador);
            if (entrada.terminou()) {
                return sair(saida);
            }
        } else if (opcao == 3) {
            return sair(saida);
        } else {
            // An empty opcao equals no number, so it lands here too.
            saida.escrever("\nOpcao invalida! Por favor, escolha 1, 2 ou 3.\n");
        }
    }
}
