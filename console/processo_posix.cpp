#include "console/processo.hpp"

#include <cerrno>
#include <cstdlib>

#include <poll.h>
#include <unistd.h>

// The process's standard streams on POSIX systems: descriptors 0 and 1, through read, write and poll.

namespace {

// Waits until the descriptor is ready: only a descriptor opened non-blocking makes us ask.
void aguardar(int descritor, short evento) {
    pollfd pedido{descritor, evento, 0};
    while (poll(&pedido, 1, -1) < 0 && errno == EINTR) {
    }
}

class SaidaDoProcesso final : public Saida {
    void entregar(const char* dados, std::size_t tamanho) override {
        while (tamanho > 0) {
            const ssize_t escritos = write(STDOUT_FILENO, dados, tamanho);
            if (escritos > 0) {
                dados += escritos;
                tamanho -= static_cast<std::size_t>(escritos);
            } else if (escritos < 0 && errno == EAGAIN) {
                aguardar(STDOUT_FILENO, POLLOUT);
            } else if (escritos == 0 || errno != EINTR) {
                // Nobody can see the game any more: playing on blind, or leaving with 0, would lie.
                std::_Exit(1);
            }
        }
    }
};

class EntradaDoProcesso final : public Entrada {
public:
    explicit EntradaDoProcesso(Saida& saidaDoEco) : eco(saidaDoEco) {}

private:
    std::size_t receber(unsigned char* destino, std::size_t tamanho) override {
        // Output goes out when the read would have to wait: every prompt is on screen before the
        // player is waited for, and scripted input costs no write per prompt. When poll cannot
        // tell, flushing is the side that never hides a prompt.
        pollfd pedido{STDIN_FILENO, POLLIN, 0};
        if (poll(&pedido, 1, 0) != 1) {
            eco.descarregar();
        }
        for (;;) {
            const ssize_t lidos = read(STDIN_FILENO, destino, tamanho);
            if (lidos >= 0) {
                return static_cast<std::size_t>(lidos);
            }
            if (errno == EAGAIN) {
                eco.descarregar();
                aguardar(STDIN_FILENO, POLLIN);
            } else if (errno != EINTR) {
                return 0;  // a failed read ends the input like its end does
            }
        }
    }

    Saida& eco;
};

SaidaDoProcesso saida;
EntradaDoProcesso entrada{saida};

}  // namespace

Entrada& entradaPadrao() {
    return entrada;
}

Saida& saidaPadrao() {
    return saida;
}
