#include "console/processo.hpp"
#include "console/vinculo.hpp"

#include <cstdint>
#include <ctime>
#include <string_view>

// What the bindings of an operating system share, POSIX's and Windows': the system's clock, and
// standard error for a failure. Each binding writes the bytes (escreverNoErro); the page has
// neither.

// The seed is the clock: with a 32-bit time_t, time() fails past January 2038 and every run would
// draw the same words.
static_assert(sizeof(std::time_t) >= 8, "build with a 64-bit time_t: -D_TIME_BITS=64 -D_FILE_OFFSET_BITS=64");

std::uint32_t segundosDoRelogio() {
    return static_cast<std::uint32_t>(std::time(nullptr));
}

namespace {

class SaidaDeErro final : public Saida {
    void entregar(const char* dados, std::size_t tamanho) override { escreverNoErro(dados, tamanho); }
};

}  // namespace

void falharNoSistema(std::string_view acao, std::string_view motivo) {
    SaidaDeErro saidaDeErro;
    encerrarPorFalha(saidaDeErro, acao, motivo);
}
