#pragma once

#include "game/fluxos.hpp"

#include <cstdint>

// The process's standard input and output and the run's generator: bound here and nowhere else.
Entrada& entradaPadrao();
Saida& saidaPadrao();
Gerador& geradorDaExecucao();

void semearGerador(std::uint32_t semente);

// The session and the rules screen on the process's own streams.
void iniciarJogo();
void exibirRegras();
