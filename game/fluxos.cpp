/*
 * Moves bytes between the streams' fixed buffers and their virtual ends: input refills when a peek
 * finds the buffer used up, output empties when full or told to.
 */
#include "game/fluxos.hpp"

#include <algorithm>
#include <charconv>

bool ehBranco(int byte) {
    return byte == ' ' || byte == '\t' || byte == '\n' || byte == '\r' || byte == '\v' || byte == '\f';
}

// Call it only when the buffer is used up, as it overwrites what is there. An empty delivery is
// remembered, so the source is not asked again.
bool Entrada::encher() {
    if (terminada) {
        return false;
    }
    posicao = 0;
    fim = receber(buffer.data(), buffer.size());
    terminada = fim == 0;
    return !terminada;
}

void Entrada::pularBrancos() {
    while (ehBranco(espiarByte())) {
        ++posicao;
    }
}

void Saida::descarregar() {
    if (usado > 0) {
        entregar(buffer.data(), usado);
        usado = 0;
    }
}

// With 4090 bytes used, a text of 10 goes in as 6, a flush, then 4. Flushing as soon as the buffer
// fills leaves room for the next character, which the overload below stores unchecked.
void Saida::escreverParte(std::string_view texto) {
    while (!texto.empty()) {
        const std::size_t cabe = std::min(texto.size(), buffer.size() - usado);
        std::copy_n(texto.data(), cabe, buffer.data() + usado);
        usado += cabe;
        texto.remove_prefix(cabe);
        if (usado == buffer.size()) {
            descarregar();
        }
    }
}

void Saida::escreverParte(char caractere) {
    // The mask is written a character at a time: keep that path short.
    buffer[usado++] = caractere;
    if (usado == buffer.size()) {
        descarregar();
    }
}

void Saida::escreverParte(int numero) {
    std::array<char, 12> algarismos{};
    const auto [fimDoNumero, erro] = std::to_chars(algarismos.data(), algarismos.data() + algarismos.size(), numero);
    static_cast<void>(erro);  // twelve places hold every int
    escreverParte(std::string_view(algarismos.data(), static_cast<std::size_t>(fimDoNumero - algarismos.data())));
}
