#include "console/menu.hpp"
#include "console/processo.hpp"

#include <cstdint>
#include <ctime>

int main() {
    semearGerador(static_cast<std::uint32_t>(std::time(nullptr)));
    const int status = executarMenu(entradaPadrao(), saidaPadrao(), geradorDaExecucao());
    saidaPadrao().descarregar();
    return status;
}
