/*
 * Plays one round: prints the mask and the error count, reads a guess, then opens the matching
 * slots or adds an error, until the mask is full or MAX_ERROS is reached. The drawn word is never
 * changed; progress is held in a separate mask of the same length. A false result covers both a
 * lost round and an input that ended.
 */
#include "game/forca.hpp"

#include <algorithm>
#include <string_view>

namespace {

std::size_t comprimento(const Palavra& palavra) {
    // Never past the last slot, even for a word that lacks its terminator.
    return static_cast<std::size_t>(std::find(palavra.begin(), palavra.end() - 1, '\0') - palavra.begin());
}

char maiuscula(int byte) {
    return static_cast<char>(byte >= 'a' && byte <= 'z' ? byte - 32 : byte);
}

}  // namespace

bool jogarRodada(const Palavra& palavraSorteada, int palavrasAcertadas, Entrada& entrada, Saida& saida) {
    const std::size_t tamanho = comprimento(palavraSorteada);
    const std::string_view palavra(palavraSorteada.data(), tamanho);
    Palavra palavraOculta{};
    std::fill_n(palavraOculta.begin(), tamanho, '_');
    // A view of palavraOculta, not a copy: letters stored there appear in the next print and in
    // the search for '_'.
    const std::string_view mascara(palavraOculta.data(), tamanho);
    int erros = 0;
    bool completa = false;

    saida.escrever("\n===================\n",
                   "   RODADA ATUAL    \n",
                   "===================\n",
                   "Palavras acertadas nesta sessao: ",
                   palavrasAcertadas,
                   "\n");

    while (erros < MAX_ERROS && !completa) {
        saida.escrever("\nPalavra: ");
        for (const char letra : mascara) {
            saida.escrever(letra, ' ');
        }
        saida.escrever("\nErros: ", erros, " de ", MAX_ERROS, "\n", "Digite uma letra: ");

        const int lido = entrada.lerCaractere();
        if (lido == FIM_DA_ENTRADA) {
            return false;
        }
        const char palpite = maiuscula(lido);

        bool acertou = false;
        // Runs through the whole word because letters repeat: A opens two slots in CASA. Guessing
        // a revealed letter again is a hit and costs nothing; repeating a wrong one costs another
        // error.
        for (std::size_t k = 0; k < tamanho; ++k) {
            if (palavra[k] == palpite) {
                palavraOculta[k] = palpite;
                acertou = true;
            }
        }
        if (acertou) {
            saida.escrever("Muito bem! A letra '", palpite, "' existe.\n");
        } else {
            ++erros;
            saida.escrever("Ops! A letra '", palpite, "' nao esta na palavra.\n");
        }
        completa = mascara.find('_') == std::string_view::npos;
    }

    if (completa) {
        saida.escrever("\nParabens! Voce acertou a palavra: ", palavra, "\n");
        return true;
    }
    saida.escrever("\nFim de jogo! Voce foi enforcado. A palavra era: ", palavra, "\n");
    return false;
}
