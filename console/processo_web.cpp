#include "console/processo.hpp"
#include "console/vinculo.hpp"

#include <cstddef>
#include <cstdint>

#include <emscripten.h>

// The process's standard streams in a web browser: the page (forca.html) is the console. What the
// game writes is handed to it, and a read that finds no line waiting suspends the game until the
// player sends one (Asyncify unwinds the wasm stack and rewinds it when the promise resolves).

namespace {

// The JavaScript bodies of these macros are the page's code, not C++: clang-format leaves them be.
// clang-format off

// A copy, not a view: the page keeps the bytes after the buffer is reused.
EM_JS(void, entregarAPagina, (const char* dados, std::size_t tamanho), {
    Module.entregar(HEAPU8.slice(dados, dados + tamanho));
});

// The page's clock, in whole seconds: Date's, or the seed of a run that the page brings back.
EM_JS(double, relogioDaPagina, (), {
    return Module.relogio();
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

// clang-format on

}  // namespace

// The page always takes what it is given.
void SaidaDoProcesso::entregar(const char* dados, std::size_t tamanho) {
    entregarAPagina(dados, tamanho);
}

std::size_t EntradaDoProcesso::receber(unsigned char* destino, std::size_t tamanho) {
    // As at a console: lines sent ahead are read without a flush.
    if (!haLinhaEsperando()) {
        eco.descarregar();
    }
    return receberDaPagina(destino, tamanho);
}

std::uint32_t segundosDoRelogio() {
    return static_cast<std::uint32_t>(relogioDaPagina());
}
