/*
 * Seeds the generator before the menu runs, then flushes what remains buffered.
 */
#include "console/menu.hpp"
#include "console/processo.hpp"

int main() {
    semearGerador(segundosDoRelogio());
    const int status = executarMenu(entradaPadrao(), saidaPadrao(), geradorDaExecucao());
    saidaPadrao().descarregar();
    return status;
}
