#pragma once

#include "game/fluxos.hpp"

#include <cstdint>
#include <string_view>

// The process's standard input and output and the run's generator: bound here and nowhere else.
Entrada& entradaPadrao();
Saida& saidaPadrao();
Gerador& geradorDaExecucao();

void semearGerador(std::uint32_t semente);

// The calendar clock in whole seconds, read once to seed the draw: the system's, bound by each
// platform's binding, or in a web browser the page's, which may bring a run back with its seed.
std::uint32_t segundosDoRelogio();

// A failure must never look like success: says on `saidaDeErro` what the game could not do and
// why, in one line, and leaves with status 1. Each platform's binding calls it with its own
// standard error and the system's text for the error.
[[noreturn]] void encerrarPorFalha(Saida& saidaDeErro, std::string_view acao, std::string_view motivo);

// The session and the rules screen on the process's own streams.
void iniciarJogo();
void exibirRegras();
