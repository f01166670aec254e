/* The start-up baseline: the smallest C program that does what `forca` does on the input "3":
 * writes the menu, reads the number and writes the farewell. */

#include <stdio.h>

int main(void) {
    fputs("\n===================\n   JOGO DA FORCA   \n===================\n"
          "1 - Regras do jogo\n2 - Start\n3 - Sair do jogo\nEscolha uma opcao: ", stdout);
    fflush(stdout);
    int opcao = 0;
    if (scanf("%d", &opcao) == 1 && opcao == 3) {
        fputs("\nSaindo do jogo... Obrigado por jogar!\n", stdout);
    }
    return 0;
}
