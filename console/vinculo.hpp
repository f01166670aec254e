#pragma once

#include "game/fluxos.hpp"

#include <cstddef>
#include <string_view>

// The process's standard output and input. processo.cpp holds the one object of each; each
// platform's binding (processo_<platform>.cpp) defines how their bytes leave and arrive.

class SaidaDoProcesso final : public Saida {
    void entregar(const char* dados, std::size_t tamanho) override;
};

// A read flushes `eco` before it may have to wait, so that every prompt is on screen before the
// player is waited for, while input sent ahead costs no flush per prompt.
class EntradaDoProcesso final : public Entrada {
public:
    explicit EntradaDoProcesso(Saida& saidaDoEco) : eco(saidaDoEco) {}

private:
    std::size_t receber(unsigned char* destino, std::size_t tamanho) override;

    Saida& eco;
    // The source said that it ends after the bytes already handed over, as a Windows console
    // does with Ctrl-Z mid-line: the next read is the end. Only that binding needs it.
    [[maybe_unused]] bool fimAdiante = false;
};

// On an operating system (processo_sistema.cpp): standard error's bytes, written by each binding
// as best it can, since a failure to say what failed is left unsaid; and the failure said there.
void escreverNoErro(const char* dados, std::size_t tamanho);
[[noreturn]] void falharNoSistema(std::string_view acao, std::string_view motivo);
