// Plays the whole program on the fuzzer's bytes and checks, from the dialogue it wrote, what must
// hold for every input. The first byte says how many of the bytes after it are the generator's
// values; the rest is what the player types.

#include "console/menu.hpp"
#include "game/forca.hpp"
#include "tests/roteiro.hpp"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Aborts rather than returning an error, because a crash is what makes the fuzzer keep the input.
// The line is printed with an explicit length, as a string_view need not end in a zero byte.
[[noreturn]] void falhar(const char* regra, std::string_view linha) {
    std::fprintf(stderr, "broken: %s, at the line \"%.*s\"\n", regra, static_cast<int>(linha.size()), linha.data());
    std::abort();
}

void exigir(bool vale, const char* regra, std::string_view linha) {
    if (!vale) {
        falhar(regra, linha);
    }
}

// On a mismatch `resto` keeps its old value, so a chain of tests can share one variable and read
// it only in the branch that matched.
bool comeca(std::string_view linha, std::string_view prefixo, std::string_view& resto) {
    if (!linha.starts_with(prefixo)) {
        return false;
    }
    resto = linha.substr(prefixo.size());
    return true;
}

// A '_' fits any letter, every other slot must equal the word's: "_A_A" fits "CASA", while "_A_"
// fails on length and "_E_A" on its second slot.
bool revelaSo(std::string_view mascara, std::string_view palavra) {
    if (mascara.size() != palavra.size()) {
        return false;
    }
    for (std::size_t i = 0; i < mascara.size(); ++i) {
        if (mascara[i] != '_' && mascara[i] != palavra[i]) {
            return false;
        }
    }
    return true;
}

// Stops at the first non-digit, so "2 de 6" gives 2; text without a leading digit gives 0.
int numero(std::string_view texto) {
    int valor = 0;
    for (const char c : texto) {
        if (c < '0' || c > '9') {
            break;
        }
        valor = valor * 10 + (c - '0');
    }
    return valor;
}

// Walks the output a line at a time, holding what the current session and round have shown.
class Verificador {
public:
    // Recognises a line by its start and updates or checks the state; lines that match nothing,
    // such as prompts and blank lines, are passed over. The order of lines matters: the title
    // opens a session, the header a round, and a closing line is judged against the masks gathered
    // since that header.
    void linha(std::string_view linha) {
        std::string_view resto;
        if (linha == "   JOGO DA FORCA   ") {
            palavrasDaSessao.clear();
            vitorias = 0;
        } else if (comeca(linha, "Palavras acertadas nesta sessao: ", resto)) {
            exigir(numero(resto) == vitorias, "the header counts the rounds won", linha);
            mascaras.clear();
            erros = 0;
        } else if (comeca(linha, "Palavra: ", resto)) {
            std::string mascara;
            // Each slot is printed as a character and a space, so "_ A _ " becomes "_A_"; a step
            // of two lands on the characters.
            for (std::size_t i = 0; i < resto.size(); i += 2) {
                exigir(i + 1 < resto.size() && resto[i + 1] == ' ', "a space after each slot", linha);
                mascara += resto[i];
            }
            // Even a round that the input's end cuts short shows a mask of some word of the list.
            exigir(std::any_of(PALAVRAS.begin(),
                               PALAVRAS.end(),
                               [&](std::string_view palavra) { return revelaSo(mascara, palavra); }),
                   "a mask fits a word",
                   linha);
            if (!mascaras.empty()) {
                const std::string& antes = mascaras.back();
                exigir(antes.size() == mascara.size(), "a mask keeps its length", linha);
                for (std::size_t i = 0; i < mascara.size(); ++i) {
                    exigir(antes[i] == '_' || antes[i] == mascara[i], "a revealed letter stays", linha);
                }
            }
            mascaras.push_back(mascara);
        } else if (comeca(linha, "Erros: ", resto)) {
            const int agora = numero(resto);
            // The sixth error ends the round before another count is printed, so the highest value
            // shown is 5.
            exigir(agora < MAX_ERROS && agora >= erros, "errors shown grow and stay below six", linha);
            erros = agora;
        } else if (comeca(linha, "Parabens! Voce acertou a palavra: ", resto)) {
            // The word is checked before the win is counted; the next header must then show the
            // new total.
            fimDeRodada(resto, linha);
            ++vitorias;
        } else if (comeca(linha, "Fim de jogo! Voce foi enforcado. A palavra era: ", resto)) {
            fimDeRodada(resto, linha);
        } else if (comeca(linha, "Total de palavras acertadas: ", resto)) {
            exigir(numero(resto) == vitorias, "the total counts the rounds won", linha);
        }
    }

private:
    // Only here is the round's word known, so the masks kept since the header are now compared
    // with that exact word, a stricter test than fitting some word of the list. Lost words are
    // recorded as well as won ones, since neither may be drawn again in the session.
    void fimDeRodada(std::string_view palavra, std::string_view linha) {
        exigir(std::find(palavrasDaSessao.begin(), palavrasDaSessao.end(), palavra) == palavrasDaSessao.end(),
               "no word twice in a session",
               linha);
        palavrasDaSessao.emplace_back(palavra);
        for (const std::string& mascara : mascaras) {
            exigir(revelaSo(mascara, palavra), "a mask is as long as its word and reveals only its letters", linha);
        }
    }

    std::vector<std::string> palavrasDaSessao;
    std::vector<std::string> mascaras;
    int vitorias = 0;
    int erros = 0;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* dados, std::size_t tamanho) {
    const std::uint8_t* const fimDosDados = dados + tamanho;
    // With 5 bytes and a first byte of 2, two bytes become draws and the last two are typed. A
    // first byte of 200 is capped at 4, leaving nothing typed. Empty data makes all three pointers
    // equal, and dados[0] is not read.
    const std::uint8_t* const sorteios = tamanho > 0 ? dados + 1 : fimDosDados;
    const std::uint8_t* const digitado = sorteios + (tamanho > 0 ? std::min<std::size_t>(dados[0], tamanho - 1) : 0);

    // Small deliveries, so reads cross the input buffer's edge as they do on a pipe.
    EntradaRoteirizada entrada(std::string(digitado, fimDosDados), 1 + tamanho % 7);
    SaidaCapturada saida;
    GeradorRoteirizado gerador(std::vector<std::uint32_t>(sorteios, digitado));
    if (executarMenu(entrada, saida, gerador) != 0) {
        falhar("the menu leaves with status 0", "");
    }

    const std::string& texto = saida.texto();
    // An input that runs out at any point must still lead to the farewell. On failure at most the
    // last 80 bytes are reported.
    exigir(texto.ends_with("\nSaindo do jogo... Obrigado por jogar!\n"),
           "the farewell line comes last",
           std::string_view(texto).substr(texto.size() - std::min<std::size_t>(texto.size(), 80)));
    Verificador verificador;
    std::string_view resto = texto;
    while (!resto.empty()) {
        // Without a further '\n', find gives npos and the minimum turns it into the rest of the
        // text; the second minimum keeps remove_prefix from going past the end.
        const std::size_t fim = std::min(resto.find('\n'), resto.size());
        verificador.linha(resto.substr(0, fim));
        resto.remove_prefix(std::min(fim + 1, resto.size()));
    }
    return 0;
}
