#include "console/processo.hpp"
#include "console/vinculo.hpp"

#include <algorithm>
#include <array>
#include <string_view>

#include <windows.h>

// The process's standard streams on Windows: the standard handles, through ReadFile and WriteFile,
// whatever they are (a console, a pipe, a file, NUL).

namespace {

DWORD pedaco(std::size_t tamanho) {
    return static_cast<DWORD>(std::min<std::size_t>(tamanho, 1u << 30));
}

// Writes every byte; 0 when done, otherwise the error that stopped it.
DWORD escreverTudo(HANDLE destino, const char* dados, std::size_t tamanho) {
    while (tamanho > 0) {
        DWORD escritos = 0;
        if (!WriteFile(destino, dados, pedaco(tamanho), &escritos, nullptr)) {
            return GetLastError();
        }
        if (escritos == 0) {
            return ERROR_WRITE_FAULT;  // a device that takes nothing will take nothing later either
        }
        dados += escritos;
        tamanho -= escritos;
    }
    return 0;
}

// The game's texts end their lines in "\n"; Windows ends them in CR LF, made here where the bytes
// leave, so that everything inside the game is the same on every platform.
DWORD escreverLinhas(DWORD padrao, const char* dados, std::size_t tamanho) {
    const HANDLE destino = GetStdHandle(padrao);
    std::array<char, 8192> traduzido;
    std::size_t pronto = 0;
    for (std::size_t i = 0; i < tamanho; ++i) {
        if (pronto + 2 > traduzido.size()) {
            if (const DWORD erro = escreverTudo(destino, traduzido.data(), pronto)) {
                return erro;
            }
            pronto = 0;
        }
        if (dados[i] == '\n') {
            traduzido[pronto++] = '\r';
        }
        traduzido[pronto++] = dados[i];
    }
    return escreverTudo(destino, traduzido.data(), pronto);
}

// The system's text for an error, in the code page of the console that shows it (Windows speaks
// the user's language, accents included), without the line end that Windows puts after it.
std::string_view textoDoErro(DWORD erro, std::array<char, 512>& texto) {
    std::array<wchar_t, 512> largo;
    DWORD comprimento = FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
                                       nullptr,
                                       erro,
                                       0,
                                       largo.data(),
                                       static_cast<DWORD>(largo.size()),
                                       nullptr);
    while (comprimento > 0 &&
           (largo[comprimento - 1] == L'\n' || largo[comprimento - 1] == L'\r' || largo[comprimento - 1] == L' ')) {
        --comprimento;
    }
    UINT pagina = GetConsoleOutputCP();
    const int tamanho = comprimento == 0 ? 0
                                         : WideCharToMultiByte(pagina == 0 ? CP_ACP : pagina,
                                                               0,
                                                               largo.data(),
                                                               static_cast<int>(comprimento),
                                                               texto.data(),
                                                               static_cast<int>(texto.size()),
                                                               nullptr,
                                                               nullptr);
    if (tamanho <= 0) {
        return "erro desconhecido";
    }
    return std::string_view(texto.data(), static_cast<std::size_t>(tamanho));
}

[[noreturn]] void falhar(std::string_view acao, DWORD erro) {
    std::array<char, 512> texto;
    falharNoSistema(acao, textoDoErro(erro, texto));
}

// Whether a read would return at once. A disk file never waits; a pipe says so through
// PeekNamedPipe. A console, or a pipe that cannot tell (Wine's, for one), may wait.
bool haEntradaEsperando(HANDLE entrada, DWORD tipo) {
    if (tipo == FILE_TYPE_DISK) {
        return true;
    }
    DWORD disponiveis = 0;
    return tipo == FILE_TYPE_PIPE && PeekNamedPipe(entrada, nullptr, 0, nullptr, &disponiveis, nullptr) &&
           disponiveis > 0;
}

}  // namespace

void escreverNoErro(const char* dados, std::size_t tamanho) {
    escreverLinhas(STD_ERROR_HANDLE, dados, tamanho);
}

void SaidaDoProcesso::entregar(const char* dados, std::size_t tamanho) {
    if (const DWORD erro = escreverLinhas(STD_OUTPUT_HANDLE, dados, tamanho)) {
        falhar("escrever na saida padrao", erro);
    }
}

std::size_t EntradaDoProcesso::receber(unsigned char* destino, std::size_t tamanho) {
    if (fimAdiante) {
        return 0;
    }
    const HANDLE entrada = GetStdHandle(STD_INPUT_HANDLE);
    const DWORD tipo = GetFileType(entrada);
    // Output goes out when the read may have to wait: every prompt is on screen before the
    // player is waited for, and scripted input costs no write per prompt.
    if (!haEntradaEsperando(entrada, tipo)) {
        eco.descarregar();
    }
    DWORD lidos = 0;
    if (!ReadFile(entrada, destino, pedaco(tamanho), &lidos, nullptr)) {
        const DWORD erro = GetLastError();
        // A pipe whose writer has gone is the end of input, as end of file is.
        if (erro == ERROR_BROKEN_PIPE || erro == ERROR_HANDLE_EOF) {
            return 0;
        }
        // Anything else is not: the player did not leave, the game could not hear them.
        eco.descarregar();
        falhar("ler a entrada padrao", erro);
    }
    // Ctrl-Z at a console ends the input where it stands, as the C runtime's console input does:
    // what the line held before it is read, and nothing after it ever is. The console may report
    // it as a read of nothing, or hand over the 0x1A itself, anywhere in the line. From a pipe or
    // a file, 0x1A is a byte like any other.
    if (tipo == FILE_TYPE_CHAR) {
        const unsigned char* ctrlZ = std::find(destino, destino + lidos, 0x1A);
        if (ctrlZ != destino + lidos) {
            fimAdiante = true;
            return static_cast<std::size_t>(ctrlZ - destino);
        }
    }
    return lidos;
}
