#pragma once

#include "game/fluxos.hpp"

#include <array>
#include <cstddef>

inline constexpr int MAX_ERROS = 6;
inline constexpr int TOTAL_PALAVRAS = 11;
inline constexpr std::size_t TAM_PALAVRA = 20;

// Up to TAM_PALAVRA - 1 uppercase letters, ended and padded with zero bytes.
using Palavra = std::array<char, TAM_PALAVRA>;

// One game session: draws words without repetition until a round is lost, the player stops, or
// every word has been guessed. Returns early, writing nothing more, once the input has ended.
void iniciarJogo(Entrada& entrada, Saida& saida, Gerador& gerador);

// One round on one word; true when the word was completed. Also false, with nothing more
// written, when the input ended before the round did.
bool jogarRodada(const Palavra& palavraSorteada, int palavrasAcertadas, Entrada& entrada, Saida& saida);
