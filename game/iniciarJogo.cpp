/*
 * Draws words by index and hands them to jogarRodada, whose result decides whether the session
 * asks to go on or reports the total. A word is marked as used before its round, and a count of
 * the remaining ones ends the session after the last. Ended input is checked after a round and
 * again at the question.
 */
#include "game/forca.hpp"

#include <array>

namespace {

constexpr std::array<Palavra, TOTAL_PALAVRAS> listaPalavras{{
    {"PROGRAMACAO"},
    {"COMPUTADOR"},
    {"ALGORITMO"},
    {"AVIAO"},
    {"NUVEM"},
    {"VETOR"},
    {"MATRIZ"},
    {"SERTANEJO"},
    {"PARODIA"},
    {"VISAO"},
    {"ELEMENTO"},
}};

}  // namespace

void iniciarJogo(Entrada& entrada, Saida& saida, Gerador& gerador) {
    std::array<int, TOTAL_PALAVRAS> palavrasUsadas{};
    int palavrasRestantes = TOTAL_PALAVRAS;
    int palavrasAcertadas = 0;
    bool continuar = true;

    while (continuar) {
        if (palavrasRestantes == 0) {
            saida.escrever("\nParabens! Voce acertou todas as palavras do jogo!\n");
            return;
        }

        // Only reached while a word remains, so some value's remainder names it.
        std::size_t indice = gerador.sortear() % TOTAL_PALAVRAS;
        // A used index is drawn again: 3, 14 and 25 all leave 3 modulo 11.
        while (palavrasUsadas[indice] == 1) {
            indice = gerador.sortear() % TOTAL_PALAVRAS;
        }
        palavrasUsadas[indice] = 1;
        --palavrasRestantes;

        const Palavra palavraSorteada = listaPalavras[indice];
        const bool venceu = jogarRodada(palavraSorteada, palavrasAcertadas, entrada, saida);
        // Must come before the result is used: ended input also gives false, which would print the
        // total as for a loss.
        if (entrada.terminou()) {
            return;
        }

        if (venceu) {
            ++palavrasAcertadas;
            if (palavrasRestantes < 1) {
                continue;
            }
            saida.escrever("Deseja tentar outra palavra? (S/N): ");
            const int resposta = entrada.lerCaractere();
            if (resposta == FIM_DA_ENTRADA) {
                return;
            }
            continuar = resposta != 'n' && resposta != 'N';
        } else {
            saida.escrever("Total de palavras acertadas: ", palavrasAcertadas, "\n");
            continuar = false;
        }
    }
}
