#include "console/processo.hpp"
#include "console/vinculo.hpp"

#include <cerrno>
#include <cstring>
#include <string_view>

#include <poll.h>
#include <unistd.h>

// The process's standard streams on POSIX systems: descriptors 0, 1 and 2, through read, write
// and poll.

namespace {

// Waits until the descriptor is ready: only a descriptor opened non-blocking makes us ask.
void aguardar(int descritor, short evento) {
    pollfd pedido{descritor, evento, 0};
    while (poll(&pedido, 1, -1) < 0 && errno == EINTR) {
    }
}

// Writes every byte; 0 when done, otherwise the error that stopped it.
int escreverTudo(int descritor, const char* dados, std::size_t tamanho) {
    while (tamanho > 0) {
        const ssize_t escritos = write(descritor, dados, tamanho);
        if (escritos > 0) {
            dados += escritos;
            tamanho -= static_cast<std::size_t>(escritos);
        } else if (escritos == 0) {
            return EIO;  // a device that takes nothing will take nothing later either
        } else if (errno == EAGAIN) {
            aguardar(descritor, POLLOUT);
        } else if (errno != EINTR) {
            return errno;
        }
    }
    return 0;
}

[[noreturn]] void falhar(std::string_view acao, int erro) {
    falharNoSistema(acao, std::strerror(erro));
}

}  // namespace

void escreverNoErro(const char* dados, std::size_t tamanho) {
    escreverTudo(STDERR_FILENO, dados, tamanho);
}

void SaidaDoProcesso::entregar(const char* dados, std::size_t tamanho) {
    if (const int erro = escreverTudo(STDOUT_FILENO, dados, tamanho)) {
        falhar("escrever na saida padrao", erro);
    }
}

std::size_t EntradaDoProcesso::receber(unsigned char* destino, std::size_t tamanho) {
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
        const int erro = errno;
        if (erro == EAGAIN) {
            eco.descarregar();
            aguardar(STDIN_FILENO, POLLIN);
        } else if (erro != EINTR) {
            // Not an end of input: the player did not leave, the game could not hear them.
            eco.descarregar();
            falhar("ler a entrada padrao", erro);
        }
    }
}
