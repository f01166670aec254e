#include "console/processo.hpp"

#include <cstddef>

#include <emscripten.h>

// The process's standard streams in a web browser: the page (forca.html) is the console. What the
// game writes is handed to it, and a read that finds no line waiting suspends the game until the
// player sends one (Asyncify unwinds the wasm stack and rewinds it when the promise resolves).

namespace {

// A copy, not a view: the page keeps the bytes after the buffer is reused.
EM_JS(void, entregarAPagina, (const char* dados, std::size_t tamanho), {
    Module.entregar(HEAPU8.slice(dados, dados + tamanho));
});

EM_JS(bool, haLinhaEsperando, (), {
    return Module.haLinhaEsperando();
});

// Up to `tamanho` bytes of what the player sent, waiting for a line if none is there; none at
// all once the player has ended the input.
EM_ASYNC_JS(std::size_t, receberDaPagina, (unsigned char* destino, std::size_t tamanho), {
    const bytes = await Module.receber(tamanho);
    HEAPU8.set(bytes, destino);
    return bytes.length;
});

class SaidaDoProcesso final : public Saida {
    // The page always takes what it is given.
    void entregar(const char* dados, std::size_t tamanho) override { entregarAPagina(dados, tamanho); }
};

class EntradaDoProcesso final : public Entrada {
public:
    explicit EntradaDoProcesso(Saida& saidaDoEco) : eco(saidaDoEco) {}

private:
    std::size_t receber(unsigned char* destino, std::size_t tamanho) override {
        // As at a console: output goes out when the read would have to wait, so every prompt is
        // on the page before the player is waited for, and lines sent ahead cost no flush each.
        if (!haLinhaEsperando()) {
            eco.descarregar();
        }
        return receberDaPagina(destino, tamanho);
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
