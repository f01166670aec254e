#include "console/processo.hpp"

#include "console/menu.hpp"
#include "console/vinculo.hpp"
#include "game/forca.hpp"

#include <cstdlib>
#include <random>

// The generator, the streams' objects and the words of a failure are the same on every platform;
// how the streams' bytes leave and arrive is bound in processo_<platform>.cpp.

namespace {

class GeradorDaExecucao final : public Gerador {
public:
    void semear(std::uint32_t semente) { motor.seed(semente); }

private:
    std::uint32_t sortear() override { return static_cast<std::uint32_t>(motor()); }

    std::mt19937 motor;
};

GeradorDaExecucao gerador;
SaidaDoProcesso saida;
EntradaDoProcesso entrada{saida};

}  // namespace

Entrada& entradaPadrao() {
    return entrada;
}

Saida& saidaPadrao() {
    return saida;
}

Gerador& geradorDaExecucao() {
    return gerador;
}

void semearGerador(std::uint32_t semente) {
    gerador.semear(semente);
}

void iniciarJogo() {
    iniciarJogo(entradaPadrao(), saidaPadrao(), gerador);
}

void exibirRegras() {
    exibirRegras(saidaPadrao());
}

void encerrarPorFalha(Saida& saidaDeErro, std::string_view acao, std::string_view motivo) {
    saidaDeErro.escrever("forca: nao foi possivel ", acao, ": ", motivo, "\n");
    saidaDeErro.descarregar();
    std::_Exit(1);
}
