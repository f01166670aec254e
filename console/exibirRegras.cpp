/*
 * Writes the rules screen to the given output, taking the error limit from MAX_ERROS so that the
 * text shows the same limit that a round applies.
 */
#include "console/menu.hpp"
#include "game/forca.hpp"

void exibirRegras(Saida& saida) {
    saida.escrever("           REGRAS DO JOGO          \n",
                   "1. O sistema sorteia palavras secretas.\n",
                   "2. Digite uma letra por vez para adivinhar.\n",
                   "3. Cada erro aumenta o contador (maximo de ",
                   MAX_ERROS,
                   ").\n",
                   "4. Se vencer, voce pode continuar jogando\n",
                   "   com uma nova palavra da lista!\n");
}
