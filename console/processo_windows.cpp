#include "console/processo.hpp"

#include <algorithm>
#include <array>
#include <cstdlib>

#include <windows.h>

// The process's standard streams on Windows: the standard handles, through ReadFile and WriteFile,
// whatever they are (a console, a pipe, a file, NUL).

namespace {

void enviar(const char* dados, std::size_t tamanho) {
    const HANDLE saida = GetStdHandle(STD_OUTPUT_HANDLE);
    while (tamanho > 0) {
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(tamanho, 1u << 30));
        DWORD escritos = 0;
        if (!WriteFile(saida, dados, pedido, &escritos, nullptr) || escritos == 0) {
            // Nobody can see the game any more: playing on blind, or leaving with 0, would lie.
            std::_Exit(1);
        }
        dados += escritos;
        tamanho -= escritos;
    }
}

class SaidaDoProcesso final : public Saida {
    // The game's texts end their lines in "\n"; Windows ends them in CR LF, made here where the
    // bytes leave, so that everything inside the game is the same on every platform.
    void entregar(const char* dados, std::size_t tamanho) override {
        std::array<char, 8192> traduzido;
        std::size_t pronto = 0;
        for (std::size_t i = 0; i < tamanho; ++i) {
            if (pronto + 2 > traduzido.size()) {
                enviar(traduzido.data(), pronto);
                pronto = 0;
            }
            if (dados[i] == '\n') {
                traduzido[pronto++] = '\r';
            }
            traduzido[pronto++] = dados[i];
        }
        enviar(traduzido.data(), pronto);
    }
};

// Whether a read would return at once. A disk file never waits; a pipe says so through
// PeekNamedPipe. A console, or a pipe that cannot tell (Wine's, for one), may wait.
bool haEntradaEsperando(HANDLE entrada, DWORD tipo) {
    if (tipo == FILE_TYPE_DISK) {
        return true;
    }
    DWORD disponiveis = 0;
    return tipo == FILE_TYPE_PIPE && PeekNamedPipe(entrada, nullptr, 0, nullptr, &disponiveis, nullptr) &&
           disponiveis > 0;
}

class EntradaDoProcesso final : public Entrada {
public:
    explicit EntradaDoProcesso(Saida& saidaDoEco) : eco(saidaDoEco) {}

private:
    std::size_t receber(unsigned char* destino, std::size_t tamanho) override {
        const HANDLE entrada = GetStdHandle(STD_INPUT_HANDLE);
        const DWORD tipo = GetFileType(entrada);
        // Output goes out when the read may have to wait: every prompt is on screen before the
        // player is waited for, and scripted input costs no write per prompt.
        if (!haEntradaEsperando(entrada, tipo)) {
            eco.descarregar();
        }
        DWORD lidos = 0;
        const DWORD pedido = static_cast<DWORD>(std::min<std::size_t>(tamanho, 1u << 30));
        if (!ReadFile(entrada, destino, pedido, &lidos, nullptr)) {
            return 0;  // a broken pipe is the end of input; any other failure ends it too
        }
        // Ctrl-Z then Enter at the start of a console line is the end of input on Windows. The
        // console usually reports it as a read of nothing, but may hand over the 0x1A itself.
        if (tipo == FILE_TYPE_CHAR && lidos > 0 && destino[0] == 0x1A) {
            return 0;
        }
        return lidos;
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
