// The start-up baseline of the page: the least that a page of the game does before its first
// prompt, built as the game is built for a browser. It writes the menu through the page, as the
// game does, and waits for one line.

#include <cstddef>

#include <emscripten.h>

EM_JS(void, entregarAPagina, (const char* dados, std::size_t tamanho), {
    Module.entregar(HEAPU8.slice(dados, dados + tamanho));
});

EM_ASYNC_JS(std::size_t, receberDaPagina, (unsigned char* destino, std::size_t tamanho), {
    const bytes = await Module.receber(tamanho);
    HEAPU8.set(bytes, destino);
    return bytes.length;
});

int main() {
    static const char menu[] = "\n===================\n   JOGO DA FORCA   \n===================\n"
                               "1 - Regras do jogo\n2 - Start\n3 - Sair do jogo\nEscolha uma opcao: ";
    entregarAPagina(menu, sizeof menu - 1);
    unsigned char linha[64];
    receberDaPagina(linha, sizeof linha);
    return 0;
}
