/* The start-up baseline: the smallest C program that does what `forca` does on the input "3", or
 * on no input at all: writes the menu, reads the number and writes the farewell. */

#include <stdio.h>

int main(void) {
    fputs("\n===================\n   JOGO DA FORCA   \n===================\n"
          "1 - Regras do jogo\n2 - Start\n3 - Sair do jogo\nEscolha uma opcao: ",
          stdout);
    fflush(stdout);
    int opcao = 0;
    const int lidos = scanf("%d", &opcao);
    if (lidos == EOF || (lidos == 1 && opcao == 3)) {
        fputs("\nSaindo do jogo... Obrigado por jogar!\n", stdout);
    }
    return 0;
}
