#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string_view>

// The game reads, writes and draws only through these three seams, so that a test can script
// all of them and the program binds them to the process in one place of its own.

inline constexpr int FIM_DA_ENTRADA = -1;

// Buffered bytes in. Once the source has ended, every read yields FIM_DA_ENTRADA at once.
class Entrada {
public:
    // The next byte (0 to 255) without taking it, or FIM_DA_ENTRADA.
    int espiarByte() {
        if (posicao == fim && !encher()) {
            return FIM_DA_ENTRADA;
        }
        return buffer[posicao];
    }

    int lerByte() {
        const int byte = espiarByte();
        if (byte != FIM_DA_ENTRADA) {
            ++posicao;
        }
        return byte;
    }

    // Skips blank, tab, line feed, carriage return, vertical tab and form feed.
    void pularBrancos();

    // The read " %c": the first byte after the blanks.
    int lerCaractere() {
        pularBrancos();
        return lerByte();
    }

    bool terminou() const { return terminada; }

protected:
    Entrada() = default;
    ~Entrada() = default;

    // Puts up to `tamanho` bytes into `destino` and says how many; 0 means the source has ended.
    // A source that cannot be read does not return.
    virtual std::size_t receber(unsigned char* destino, std::size_t tamanho) = 0;

private:
    bool encher();

    std::array<unsigned char, 4096> buffer{};
    std::size_t posicao = 0;
    std::size_t fim = 0;
    bool terminada = false;
};

bool ehBranco(int byte);

// Buffered bytes out, handed on in blocks of the buffer's size and whenever descarregar is called.
class Saida {
public:
    template <class... Partes>
    void escrever(const Partes&... partes) {
        (escreverParte(partes), ...);
    }

    void descarregar();

protected:
    Saida() = default;
    ~Saida() = default;

    // Takes every byte given; a sink that cannot deliver them does not return.
    virtual void entregar(const char* dados, std::size_t tamanho) = 0;

private:
    void escreverParte(std::string_view texto);
    void escreverParte(char caractere);
    void escreverParte(int numero);

    std::array<char, 4096> buffer{};
    std::size_t usado = 0;
};

// The run's source of non-negative integers.
class Gerador {
public:
    virtual std::uint32_t sortear() = 0;

protected:
    Gerador() = default;
    ~Gerador() = default;
};
