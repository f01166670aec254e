/*
 * Reads a sign and digits one byte at a time, peeking before taking so that the byte after the
 * number stays for the next reader.
 */
#include "console/menu.hpp"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

bool ehDigito(int byte) {
    return byte >= '0' && byte <= '9';
}

std::nullopt_t descartarPalavra(Entrada& entrada) {
    while (entrada.espiarByte() != FIM_DA_ENTRADA && !ehBranco(entrada.espiarByte())) {
        entrada.lerByte();
    }
    return std::nullopt;
}

}  // namespace

std::optional<std::int32_t> lerOpcao(Entrada& entrada) {
    const bool negativo = entrada.espiarByte() == '-';
    if (negativo || entrada.espiarByte() == '+') {
        entrada.lerByte();
    }
    if (!ehDigito(entrada.espiarByte())) {
        return descartarPalavra(entrada);
    }

    // The magnitude saturates one past the int32 range, so a token of any length reads in constant space.
    constexpr std::int64_t LIMITE = std::int64_t{std::numeric_limits<std::int32_t>::max()} + 1;
    std::int64_t magnitude = 0;
    while (ehDigito(entrada.espiarByte())) {
        // The cap is 2147483649, one past the largest magnitude allowed, 2147483648, which only a
        // minus sign makes valid: "-2147483648" is accepted, "2147483648" refused. From the cap,
        // one more digit gives at most 21474836499, well within 64 bits.
        magnitude = std::min(LIMITE + 1, magnitude * 10 + (entrada.lerByte() - '0'));
    }
    const std::int64_t valor = negativo ? -magnitude : magnitude;
    if (valor < std::numeric_limits<std::int32_t>::min() || valor > std::numeric_limits<std::int32_t>::max()) {
        return descartarPalavra(entrada);
    }
    return static_cast<std::int32_t>(valor);
}
