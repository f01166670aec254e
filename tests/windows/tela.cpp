// The console tests' eyes: writes what the console's screen buffer shows into a file, as UTF-8,
// one line a row with its trailing blanks cut.
//
//   tela ARQUIVO         once
//   tela ARQUIVO FIM     every 50 ms until the file FIM exists, and once more then
//
// Started with `start /b` in the batch file that runs the game, it shares the game's console and
// writes nothing to it. Each picture replaces the last whole, so that a reader never sees half.

#include <windows.h>

#include <string>
#include <vector>

namespace {

bool existe(const wchar_t* caminho) {
    return GetFileAttributesW(caminho) != INVALID_FILE_ATTRIBUTES;
}

bool retratar(HANDLE console, const std::wstring& arquivo) {
    CONSOLE_SCREEN_BUFFER_INFO info;
    if (!GetConsoleScreenBufferInfo(console, &info)) {
        return false;
    }
    const auto largura = static_cast<std::size_t>(info.dwSize.X);
    const auto altura = static_cast<std::size_t>(info.dwSize.Y);
    std::vector<wchar_t> celulas(largura * altura);
    DWORD lidas = 0;
    if (!ReadConsoleOutputCharacterW(
            console, celulas.data(), static_cast<DWORD>(celulas.size()), COORD{0, 0}, &lidas)) {
        return false;
    }
    std::wstring texto;
    for (std::size_t linha = 0; linha < altura; ++linha) {
        std::size_t fim = largura;
        while (fim > 0 && celulas[linha * largura + fim - 1] == L' ') {
            --fim;
        }
        texto.append(celulas.data() + linha * largura, fim);
        texto += L'\n';
    }
    std::string utf8(texto.size() * 3, '\0');
    const int tamanho = WideCharToMultiByte(CP_UTF8,
                                            0,
                                            texto.data(),
                                            static_cast<int>(texto.size()),
                                            utf8.data(),
                                            static_cast<int>(utf8.size()),
                                            nullptr,
                                            nullptr);
    const std::wstring provisorio = arquivo + L".novo";
    const HANDLE saida = CreateFileW(provisorio.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (saida == INVALID_HANDLE_VALUE) {
        return false;
    }
    DWORD escritos = 0;
    const bool escrito = WriteFile(saida, utf8.data(), static_cast<DWORD>(tamanho), &escritos, nullptr) != 0;
    CloseHandle(saida);
    return escrito && MoveFileExW(provisorio.c_str(), arquivo.c_str(), MOVEFILE_REPLACE_EXISTING) != 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
    if (argc < 2) {
        return 2;
    }
    const HANDLE console = CreateFileW(L"CONOUT$",
                                       GENERIC_READ | GENERIC_WRITE,
                                       FILE_SHARE_READ | FILE_SHARE_WRITE,
                                       nullptr,
                                       OPEN_EXISTING,
                                       0,
                                       nullptr);
    if (argc == 2) {
        return retratar(console, argv[1]) ? 0 : 1;
    }
    while (!existe(argv[2])) {
        retratar(console, argv[1]);
        Sleep(50);
    }
    return retratar(console, argv[1]) ? 0 : 1;
}
