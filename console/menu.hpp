#pragma once

#include "game/fluxos.hpp"

#include <cstdint>
#include <optional>

// The menu on the given streams, until the player leaves or the input ends. Returns the exit status.
int executarMenu(Entrada& entrada, Saida& saida, Gerador& gerador);

void exibirRegras(Saida& saida);

// The read "%d" on a token that starts at the next byte, which must not be blank. A token that
// yields no 32-bit number is taken up to the next blank and gives nothing. A number stops at
// its last digit: what follows it stays in the input.
std::optional<std::int32_t> lerOpcao(Entrada& entrada);
