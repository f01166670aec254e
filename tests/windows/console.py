"""forca.exe at a windowed Windows console, as a Windows player meets it: Wine's own console
window (wineconsole) in an Xvfb of the test's own, typed into with xdotool as a person types, and
read by tela.exe, a helper that shares the console and copies its screen buffer into a file.

    console.py FORCA.EXE TELA.EXE

Every case starts a new console window on a Wine prefix made for the run, types its keys, waiting
for each prompt on the screen when it says so, and ends with the farewell on the screen and the
game's status 0. A case whose prompt never shows is tried once more, and fails the second time.
"""

import os
import re
import shutil
import subprocess
import sys
import tempfile
import time
import unittest

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "e2e"))
from test_forca import NENHUMA, adivinhar  # noqa: E402

MENU = "Escolha uma opcao:"
LETRA = "Digite uma letra:"
CONTINUAR = "Deseja tentar outra palavra? (S/N):"
SAIDA = "Saindo do jogo... Obrigado por jogar!"
ESPERA = 20  # seconds that a prompt may take to show

# The batch file of every case: the watcher first, then the game, its status, and the screen as it
# was left, each in files named after the case's number, so that no case reads another's.
LOTE = "\r\n".join([
    "@echo off",
    r"start /b C:\tela.exe C:\tela%1.txt C:\status%1.txt",
    r"C:\forca.exe",
    r"echo %errorlevel%> C:\status%1.txt",
    r"C:\tela.exe C:\final%1.txt",
    "",
])

FORCA, TELA = None, None
AMBIENTE = {}
PREFIXO = None
TENTATIVAS = []  # the cases tried a second time, for the record
DESPERTADAS = []  # the windows that took an "x" only when typed again, for the record


class PromptAusente(Exception):
    """The screen never showed what the case waited for."""


def iniciar_xvfb():
    leitura, escrita = os.pipe()
    xvfb = subprocess.Popen(["Xvfb", "-displayfd", str(escrita), "-nolisten", "tcp", "-screen", "0", "1024x768x24"],
                            pass_fds=[escrita], stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
    os.close(escrita)
    with os.fdopen(leitura) as numero:
        return xvfb, ":" + numero.readline().strip()


def setUpModule():
    global PREFIXO
    pasta = tempfile.mkdtemp(prefix="forca-console-")
    xvfb, tela = iniciar_xvfb()
    PREFIXO = os.path.join(pasta, "wine")
    AMBIENTE.update(os.environ, DISPLAY=tela, WINEPREFIX=PREFIXO, WINEDEBUG="-all", HOME=pasta)
    AMBIENTE.pop("WINESERVER", None)

    def parar():
        subprocess.run(["wineserver", "-k"], env=AMBIENTE, stderr=subprocess.DEVNULL)
        xvfb.kill()
        xvfb.wait()
        shutil.rmtree(pasta, ignore_errors=True)

    unittest.addModuleCleanup(parar)
    inicio = time.monotonic()
    subprocess.run(["wineboot", "-i"], env=AMBIENTE, stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                   stderr=subprocess.DEVNULL, check=True)
    subprocess.run(["wineserver", "-w"], env=AMBIENTE, check=True)
    print(f"a new Wine prefix took {time.monotonic() - inicio:.0f} s", file=sys.stderr)
    for programa, nome in ((FORCA, "forca.exe"), (TELA, "tela.exe")):
        shutil.copy(programa, os.path.join(PREFIXO, "drive_c", nome))
    with open(os.path.join(PREFIXO, "drive_c", "run.bat"), "w", newline="") as lote:
        lote.write(LOTE)


def ultima_linha(tela):
    """The screen's last line that holds anything: where the cursor waits."""
    return tela.rstrip("\n").rsplit("\n", 1)[-1]


def janelas():
    """The console windows on the screen, by their title: the program that they run. Only mapped
    ones count: X refuses the focus to a window that is not yet, or no longer, on the screen."""
    return set(subprocess.run(["xdotool", "search", "--onlyvisible", "--name", r"cmd\.exe"], env=AMBIENTE,
                              capture_output=True, text=True).stdout.split())


class Console:
    """One console window running the game, typed into and read."""

    abertos = 0

    def __init__(self):
        Console.abertos += 1
        c = os.path.join(PREFIXO, "drive_c")
        self.arquivos = {nome: os.path.join(c, f"{nome}{Console.abertos}.txt") for nome in ("tela", "status", "final")}
        # The window is the one that was not there before: an earlier case's may still be closing.
        antigas = janelas()
        self.processo = subprocess.Popen(["wineconsole", "cmd", "/c", r"C:\run.bat", str(Console.abertos)], env=AMBIENTE,
                                         stdin=subprocess.DEVNULL, stdout=subprocess.DEVNULL,
                                         stderr=subprocess.DEVNULL)
        limite = time.monotonic() + ESPERA
        while not (novas := janelas() - antigas):
            if time.monotonic() > limite:
                raise PromptAusente("no console window")
            time.sleep(0.1)
        self.janela = novas.pop()
        self.lido = ""

    def focar(self):
        """Gives the window the keyboard. There is no window manager, so it cannot be activated,
        and a window that is still being mapped refuses the focus for a moment."""
        limite = time.monotonic() + ESPERA / 4
        while not self.focada():
            if time.monotonic() > limite:
                raise PromptAusente("the console window never took the focus")
            time.sleep(0.1)

    def focada(self):
        try:
            return subprocess.run(["xdotool", "windowfocus", "--sync", self.janela], env=AMBIENTE,
                                  stderr=subprocess.DEVNULL, timeout=ESPERA / 4).returncode == 0
        except subprocess.TimeoutExpired:
            return False

    def xdotool(self, *argumentos):
        subprocess.run(["xdotool", *argumentos], env=AMBIENTE, check=True)

    def despertar(self):
        """Makes sure that the window takes keys: a key typed into a console window just opened may
        be lost. "x" until one shows, then as many BackSpaces as there are x's, leave the game's
        input as it was."""
        for vez in range(1, 4):
            self.focar()
            self.tecla("x")
            if self.mostrar(lambda ultima: re.fullmatch(re.escape(MENU) + " x+", ultima)):
                if vez > 1:
                    DESPERTADAS.append(f"window {Console.abertos}: x typed {vez} times")
                break
        else:
            raise PromptAusente(f"the window did not take x: {self.tela()[-200:]!r}")
        time.sleep(0.3)  # an x typed earlier and late to show would otherwise be left behind
        xs = len(ultima_linha(self.tela())) - len(MENU) - 1
        for _ in range(xs):
            self.tecla("BackSpace")
        if not self.mostrar(lambda ultima: ultima == MENU):
            raise PromptAusente(f"the window did not take {xs} BackSpace: {self.tela()[-200:]!r}")

    def mostrar(self, condicao, segundos=ESPERA / 4):
        """Whether the screen's last line meets `condicao` within `segundos`."""
        limite = time.monotonic() + segundos
        while not condicao(ultima_linha(self.tela())):
            if time.monotonic() > limite:
                return False
            time.sleep(0.05)
        return True

    def tela(self):
        try:
            with open(self.arquivos["tela"], encoding="utf-8") as arquivo:
                return arquivo.read()
        except FileNotFoundError:
            return ""

    def esperar(self, *prompts):
        """Until the screen shows one of `prompts` again, waiting at the end of it: the screen then."""
        antes = {prompt: self.lido.count(prompt) for prompt in prompts}
        limite = time.monotonic() + ESPERA
        while time.monotonic() < limite:
            tela = self.tela()
            for prompt in prompts:
                if tela.count(prompt) > antes[prompt] and ultima_linha(tela).endswith(prompt):
                    self.lido = tela
                    return tela
            time.sleep(0.05)
        raise PromptAusente(f"no {prompts} on the screen, which ends: {self.tela()[-300:]!r}")

    def digitar(self, texto):
        """Types `texto` as a person would, pressing Enter for each line end."""
        for i, parte in enumerate(texto.split("\n")):
            if i > 0:
                self.tecla("Return")
            if parte:
                self.xdotool("type", "--delay", "40", parte)

    def tecla(self, nome):
        self.xdotool("key", "--delay", "40", nome)

    def rodada(self):
        """From the menu into a round, at its first letter prompt."""
        self.digitar("2\n")
        return self.esperar(LETRA)

    def fim(self):
        """Ctrl-Z, then Enter."""
        self.tecla("ctrl+z")
        self.tecla("Return")

    def terminar(self):
        """The screen as the game left it, and its status."""
        limite = time.monotonic() + ESPERA
        final = self.arquivos["final"]
        while not os.path.exists(final):
            if time.monotonic() > limite:
                raise AssertionError(f"the game did not end; the screen ends: {self.tela()[-300:]!r}")
            time.sleep(0.05)
        self.processo.wait(ESPERA)
        with open(final, encoding="utf-8") as arquivo:
            tela = arquivo.read()
        with open(self.arquivos["status"]) as arquivo:
            return tela, arquivo.read().strip()

    def fechar(self):
        """Ends the window, whatever its game did, and waits until it has gone."""
        try:
            self.processo.wait(5)
        except subprocess.TimeoutExpired:
            self.processo.kill()
            subprocess.run(["wineserver", "-k"], env=AMBIENTE, stderr=subprocess.DEVNULL)
            self.processo.wait()
        limite = time.monotonic() + ESPERA
        while janelas() and time.monotonic() < limite:
            time.sleep(0.1)

    def vencer(self):
        """Plays the round on screen to a win, deducing the word from its mask."""
        tela = self.lido
        while not tela.rstrip().endswith(CONTINUAR):
            mascara = re.findall(r"\nPalavra: ([^\n]*)\n", tela)[-1].replace(" ", "")
            _, letra = adivinhar(mascara, set(re.findall(r"A letra '(.)' nao esta", tela)))
            self.digitar(letra.lower() + "\n")
            tela = self.esperar(LETRA, CONTINUAR)


def dialogo(tela):
    """The screen from the game's first line, blank rows between lines as the game wrote them."""
    return tela[tela.index("==================="):].rstrip("\n") + "\n"


class ConsoleDoWindows(unittest.TestCase):
    def jogar(self, passos):
        """Runs `passos(console)` in a new console window, trying once more if a prompt never
        shows, and returns the screen and status the game left."""
        for tentativa in (1, 2):
            console = Console()
            try:
                console.esperar(MENU)
                console.despertar()
                passos(console)
                tela, status = console.terminar()
                self.assertEqual(status, "0", tela)
                self.assertTrue(tela.rstrip().endswith(SAIDA), tela)
                return dialogo(tela)
            except PromptAusente as ausente:
                if tentativa == 2:
                    raise
                TENTATIVAS.append(f"{self.id()}: {ausente}")
            finally:
                console.fechar()

    def test_ctrl_z_then_enter_ends_the_game_at_each_prompt(self):
        def no_menu(console):
            console.fim()

        def na_letra(console):
            console.rodada()
            console.fim()

        def na_continuacao(console):
            console.rodada()
            console.vencer()
            console.fim()

        for nome, passos, antes in [("menu", no_menu, MENU), ("letter", na_letra, LETRA),
                                    ("continue", na_continuacao, CONTINUAR)]:
            with self.subTest(nome):
                tela = self.jogar(passos)
                self.assertTrue(tela.endswith(f"{antes} ^Z\n\n{SAIDA}\n"), tela)

    def test_a_letter_before_ctrl_z_is_one_guess_and_then_the_end(self):
        def passos(console):
            console.rodada()
            console.digitar("a")
            console.fim()

        tela = self.jogar(passos)
        self.assertEqual(len(re.findall(r"A letra '.'", tela)), 1, tela)
        self.assertRegex(tela, r"Digite uma letra: a\^Z\n(Muito bem! A letra 'A' existe|Ops! A letra 'A' nao esta na palavra)\.\n"
                               r"\nPalavra: [^\n]*\nErros: \d de 6\nDigite uma letra:\n" + re.escape(SAIDA) + r"\n$")

    def test_six_wrong_letters_typed_at_the_console_lose_the_round(self):
        def passos(console):
            console.digitar("2\n")
            for letra in NENHUMA:
                console.esperar(LETRA)
                console.digitar(letra.lower() + "\n")
            console.esperar(MENU)
            console.fim()

        tela = self.jogar(passos)
        self.assertIn("Ops! A letra 'W' nao esta na palavra.\n\nFim de jogo! Voce foi enforcado. A palavra era: ", tela)
        self.assertIn("\nTotal de palavras acertadas: 0\n", tela)

    def test_an_accented_letter_is_one_byte_of_the_console_code_page(self):
        def passos(console):
            console.rodada()
            console.digitar("é\n")
            console.esperar(LETRA)
            console.fim()

        tela = self.jogar(passos)
        self.assertIn("Digite uma letra: é\nOps! A letra 'é' nao esta na palavra.\n", tela)
        self.assertIn("\nErros: 1 de 6\nDigite uma letra: ^Z\n", tela)

    def test_what_follows_a_ctrl_z_is_never_read(self):
        # (what is typed, at once, after the menu's "2"; the guesses the game then takes)
        casos = [
            (["^Z", "^Z", "\n"], ""),           # twice, at the start of a line
            (["b", "^Z", "^Z", "\n"], "B"),     # twice, mid-line
            (["bfhk", "^Z", "\n"], "BFHK"),     # many letters, then Ctrl-Z
            (["b\nf", "^Z", "hk\nq\n"], "BF"),  # in a block of lines that arrive together
        ]
        for teclas, palpites in casos:
            with self.subTest(teclas=teclas):
                def passos(console):
                    console.rodada()
                    for parte in teclas:
                        if parte == "^Z":
                            console.tecla("ctrl+z")
                        else:
                            console.digitar(parte)

                tela = self.jogar(passos)
                self.assertEqual("".join(re.findall(r"A letra '(.)'", tela)), palpites, tela)


if __name__ == "__main__":
    FORCA, TELA = (os.path.abspath(caminho) for caminho in sys.argv[1:3])
    resultado = unittest.main(argv=sys.argv[:1], verbosity=2, exit=False).result
    print(f"cases tried a second time: {len(TENTATIVAS)} {TENTATIVAS}", file=sys.stderr)
    print(f"windows woken by a second x: {len(DESPERTADAS)} {DESPERTADAS}", file=sys.stderr)
    sys.exit(not resultado.wasSuccessful())
