#pragma once

// Scripted stand-ins for the three seams: input from a string, output into a string, draws from a list.

#include "game/fluxos.hpp"

#include <algorithm>
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The words the game must hold, written out apart from the game so that tests can check against them.
inline constexpr std::array<const char*, 11> PALAVRAS = {
    "PROGRAMACAO",
    "COMPUTADOR",
    "ALGORITMO",
    "AVIAO",
    "NUVEM",
    "VETOR",
    "MATRIZ",
    "SERTANEJO",
    "PARODIA",
    "VISAO",
    "ELEMENTO",
};

class EntradaRoteirizada final : public Entrada {
public:
    // `porVez` bytes at most per delivery, to cross the buffer's edges as a pipe would.
    explicit EntradaRoteirizada(std::string texto, std::size_t bytesPorVez = 4096)
        : roteiro(std::move(texto)), porVez(bytesPorVez) {}

    // What no read has taken yet.
    std::string restante() {
        std::string resto;
        while (espiarByte() != FIM_DA_ENTRADA) {
            resto += static_cast<char>(lerByte());
        }
        return resto;
    }

private:
    std::size_t receber(unsigned char* destino, std::size_t tamanho) override {
        const std::size_t n = std::min({tamanho, porVez, roteiro.size() - entregue});
        std::copy_n(roteiro.data() + entregue, n, destino);
        entregue += n;
        return n;
    }

    std::string roteiro;
    std::size_t porVez;
    std::size_t entregue = 0;
};

class SaidaCapturada final : public Saida {
public:
    const std::string& texto() {
        descarregar();
        return capturado;
    }

private:
    void entregar(const char* dados, std::size_t tamanho) override { capturado.append(dados, tamanho); }

    std::string capturado;
};

// Yields its values in order; past the end it counts up, which reaches every index in turn.
class GeradorRoteirizado final : public Gerador {
public:
    explicit GeradorRoteirizado(std::vector<std::uint32_t> roteiro) : valores(std::move(roteiro)) {}

    std::size_t sorteados() const { return proximo; }

private:
    std::uint32_t sortear() override {
        const std::size_t i = proximo++;
        return i < valores.size() ? valores[i] : static_cast<std::uint32_t>(i);
    }

    std::vector<std::uint32_t> valores;
    std::size_t proximo = 0;
};

inline std::size_t contar(std::string_view texto, std::string_view trecho) {
    std::size_t vezes = 0;
    for (std::size_t i = texto.find(trecho); i != std::string_view::npos; i = texto.find(trecho, i + 1)) {
        ++vezes;
    }
    return vezes;
}
