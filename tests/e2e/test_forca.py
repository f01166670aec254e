"""The built forca, played over pipes and through a pseudo-terminal by a small scripted player.

    test_forca.py [EMULATOR...] FORCA

The player never closes its end of the pipe to see a prompt: each prompt must arrive while the game
waits. It knows the word list and deduces each word from its mask, so no test depends on the draw.
A Windows build (FORCA ending in .exe, run through an emulator such as Wine) must write the same
dialogue with every line end as CR LF.
"""

import errno
import fcntl
import os
import pty
import re
import select
import signal
import socket
import subprocess
import sys
import tempfile
import termios
import time
import unittest

FORCA = []  # the command that runs the game, from the command line
WINDOWS = False

PALAVRAS = ["PROGRAMACAO", "COMPUTADOR", "ALGORITMO", "AVIAO", "NUVEM", "VETOR",
            "MATRIZ", "SERTANEJO", "PARODIA", "VISAO", "ELEMENTO"]
NENHUMA = "BFHKQW"  # letters of no word

MENU = ("\n===================\n   JOGO DA FORCA   \n===================\n"
        "1 - Regras do jogo\n2 - Start\n3 - Sair do jogo\nEscolha uma opcao: ")
REGRAS = ("           REGRAS DO JOGO          \n"
          "1. O sistema sorteia palavras secretas.\n"
          "2. Digite uma letra por vez para adivinhar.\n"
          "3. Cada erro aumenta o contador (maximo de 6).\n"
          "4. Se vencer, voce pode continuar jogando\n"
          "   com uma nova palavra da lista!\n")
INVALIDA = "\nOpcao invalida! Por favor, escolha 1, 2 ou 3.\n"
SAIDA = "\nSaindo do jogo... Obrigado por jogar!\n"
LETRA = "Digite uma letra: "
CONTINUAR = "Deseja tentar outra palavra? (S/N): "
ESPERA = 10  # seconds that a prompt may take to arrive before the test fails


class Partida:
    """One run of forca, read up to each prompt and answered."""

    abertas = []  # runs that a failed test may have left going

    def __init__(self, *argumentos, terminal=False):
        Partida.abertas.append(self)
        if terminal:
            self.pid, self.leitura = pty.fork()
            if self.pid == 0:
                # No echo, so that the screen holds only what the game writes.
                modo = termios.tcgetattr(0)
                modo[3] &= ~termios.ECHO
                termios.tcsetattr(0, termios.TCSANOW, modo)
                os.execvp(FORCA[0], [*FORCA, *argumentos])
            self.escrita = self.leitura
        else:
            self.processo = subprocess.Popen([*FORCA, *argumentos], stdin=subprocess.PIPE,
                                             stdout=subprocess.PIPE, bufsize=0)
            self.leitura = self.processo.stdout.fileno()
            self.escrita = self.processo.stdin.fileno()
        self.terminal = terminal
        self.crlf = terminal or WINDOWS  # a terminal ends lines in CR LF too
        self.lido = b""      # everything the game wrote so far, as it came
        self.visto = 0       # how much of it a call has already returned

    def ate(self, trecho):
        """Waits for `trecho` and returns the output up to its end since the last call."""
        alvo = trecho.encode("latin-1")
        if self.crlf:
            alvo = alvo.replace(b"\n", b"\r\n")
        limite = time.monotonic() + ESPERA
        while alvo not in self.lido[self.visto:]:
            resta = limite - time.monotonic()
            if resta <= 0 or not select.select([self.leitura], [], [], resta)[0]:
                raise AssertionError(f"no {trecho!r} after {self.lido[self.visto:][-300:]!r}")
            try:
                bloco = os.read(self.leitura, 65536)
            except OSError:  # the terminal's other side has gone
                bloco = b""
            if not bloco:
                raise AssertionError(f"output ended before {trecho!r}: {self.lido[self.visto:][-300:]!r}")
            self.lido += bloco
        fim = self.lido.index(alvo, self.visto) + len(alvo)
        trecho_lido, self.visto = self.lido[self.visto:fim], fim
        return texto(trecho_lido, self.crlf)

    def digitar(self, texto):
        os.write(self.escrita, texto.encode("latin-1"))

    def fechar_entrada(self):
        if self.terminal:
            self.digitar("\x04")  # end of file at the start of a terminal line
        else:
            self.processo.stdin.close()

    def terminar(self):
        """The rest of the output and the exit status."""
        limite = time.monotonic() + ESPERA
        while time.monotonic() < limite and select.select([self.leitura], [], [], limite - time.monotonic())[0]:
            try:
                bloco = os.read(self.leitura, 65536)
            except OSError:
                bloco = b""
            if not bloco:
                break
            self.lido += bloco
        resto = texto(self.lido[self.visto:], self.crlf)
        Partida.abertas.remove(self)
        if self.terminal:
            status = os.waitpid(self.pid, 0)[1]
            os.close(self.leitura)
            return resto, os.waitstatus_to_exitcode(status)
        self.processo.stdin.close()
        self.processo.stdout.close()
        return resto, self.processo.wait(ESPERA)

    @classmethod
    def encerrar_abertas(cls):
        for partida in cls.abertas:
            os.kill(partida.pid if partida.terminal else partida.processo.pid, signal.SIGKILL)
            if not partida.terminal:
                partida.processo.communicate()
        cls.abertas.clear()


    def acertar_rodada(self):
        """Plays the round now on screen to a win and returns the word and the header's count."""
        tela = self.ate(LETRA)
        acertadas = int(re.findall(r"Palavras acertadas nesta sessao: (\d+)\n", tela)[-1])
        erradas = set()
        while True:
            mascara = re.findall(r"\nPalavra: ((?:. )*)\n", tela)[-1][::2]
            palavra, letra = adivinhar(mascara, erradas)
            self.digitar(letra.lower() + "\n")
            resposta = self.ate("\n")
            if "nao esta" in resposta:
                erradas.add(letra)
            if all(m != "_" or c == letra for m, c in zip(mascara, palavra)) and "existe" in resposta:
                vitoria = self.ate(f"\nParabens! Voce acertou a palavra: {palavra}\n")
                assert vitoria == f"\nParabens! Voce acertou a palavra: {palavra}\n", vitoria
                return palavra, acertadas
            tela = self.ate(LETRA)


def adivinhar(mascara, erradas):
    """The first word of the list that the mask and the letters missed so far allow, and the first
    of its letters still hidden."""
    reveladas = set(mascara) - {"_"}
    palavra = next(p for p in PALAVRAS if len(p) == len(mascara) and not erradas & set(p)
                   and all(m == "_" and c not in reveladas or m == c for m, c in zip(mascara, p)))
    return palavra, next(c for c, m in zip(palavra, mascara) if m == "_")


def texto(saida, crlf):
    """The game's bytes as text with "\n" line ends; with `crlf`, every line must end in CR LF."""
    if crlf:
        solto = re.search(rb"\r(?!\n)|(?<!\r)\n", saida)
        if solto:
            raise AssertionError(f"a line end that is not CR LF at {solto.start()}: {saida[-300:]!r}")
        saida = saida.replace(b"\r\n", b"\n")
    return saida.decode("latin-1")


def jogar(entrada, *argumentos):
    """A whole run on `entrada`: the output as text, standard error and the status."""
    saida = subprocess.run([*FORCA, *argumentos], input=entrada, capture_output=True, timeout=ESPERA)
    return texto(saida.stdout, WINDOWS), saida.stderr, saida.returncode


class Caso(unittest.TestCase):
    def tearDown(self):
        Partida.encerrar_abertas()


class Pipes(Caso):
    def test_each_prompt_arrives_while_the_input_is_held_back(self):
        # Output is written in blocks, but never held while the game waits for the player.
        jogo = Partida()
        self.assertEqual(jogo.ate("Escolha uma opcao: "), MENU)
        jogo.digitar("2")
        time.sleep(0.2)
        self.assertNotIn(b"RODADA", jogo.lido, "a number is read whole, up to a blank")
        jogo.digitar("\n")
        jogo.ate(LETRA)
        jogo.digitar("q\n")
        self.assertTrue(jogo.ate(LETRA).startswith("Ops! A letra 'Q' nao esta na palavra.\n"))
        jogo.fechar_entrada()
        self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_winning_every_word_closes_the_session(self):
        jogo = Partida()
        self.assertEqual(jogo.ate("Escolha uma opcao: "), MENU)
        jogo.digitar("2\n")
        palavras = []
        for rodada in range(11):
            palavra, acertadas = jogo.acertar_rodada()
            self.assertEqual(acertadas, rodada)
            palavras.append(palavra)
            if rodada < 10:
                self.assertEqual(jogo.ate(CONTINUAR), CONTINUAR)
                jogo.digitar("s\n")
        self.assertEqual(sorted(palavras), sorted(PALAVRAS))
        self.assertEqual(jogo.ate("Escolha uma opcao: "),
                         "\nParabens! Voce acertou todas as palavras do jogo!\n" + MENU)
        jogo.digitar("3\n")
        self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_lost_round_reports_the_total_and_returns_to_the_menu(self):
        jogo = Partida()
        jogo.digitar("2\n")
        jogo.acertar_rodada()
        jogo.ate(CONTINUAR)
        jogo.digitar("s\n")
        for letra in NENHUMA:
            jogo.ate(LETRA)
            jogo.digitar(letra + "\n")
        tela = jogo.ate("Escolha uma opcao: ")
        self.assertRegex(tela, r"^Ops! A letra 'W' nao esta na palavra\.\n\nFim de jogo! Voce foi enforcado\. "
                               r"A palavra era: [A-Z]+\nTotal de palavras acertadas: 1\n")
        self.assertTrue(tela.endswith("acertadas: 1\n" + MENU))
        jogo.fechar_entrada()
        self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_continue_answers(self):
        # (answer, what the game shows next)
        casos = [("n\n", MENU), ("N\n", MENU), ("nao\n", MENU + INVALIDA + MENU),
                 ("x\n", "Palavras acertadas nesta sessao: 1\n"), ("S\n", "Palavras acertadas nesta sessao: 1\n")]
        for resposta, depois in casos:
            with self.subTest(resposta=resposta):
                jogo = Partida()
                jogo.digitar("2\n")
                jogo.acertar_rodada()
                jogo.ate(CONTINUAR)
                jogo.digitar(resposta)
                self.assertTrue(jogo.ate(depois).endswith(depois))
                jogo.digitar("3\n")
                jogo.fechar_entrada()
                self.assertEqual(jogo.terminar()[1], 0)

    def test_the_rest_of_sim_is_the_next_rounds_first_guesses(self):
        jogo = Partida()
        jogo.digitar("2\n")
        jogo.acertar_rodada()
        jogo.ate(CONTINUAR)
        jogo.digitar("sim\n")
        jogo.ate(LETRA)
        primeira, segunda = jogo.ate(LETRA), jogo.ate(LETRA)
        self.assertRegex(primeira, r"^(Muito bem! A letra 'I' existe|Ops! A letra 'I' nao esta na palavra)\.\n")
        self.assertRegex(segunda, r"^(Muito bem! A letra 'M' existe|Ops! A letra 'M' nao esta na palavra)\.\n")
        jogo.fechar_entrada()
        self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_ended_input_at_each_prompt_leaves_like_option_3(self):
        for prompt, antes in [("Escolha uma opcao: ", ""), (LETRA, "2\n"), (CONTINUAR, "2\n")]:
            with self.subTest(prompt=prompt):
                jogo = Partida()
                jogo.digitar(antes)
                if prompt == CONTINUAR:
                    jogo.acertar_rodada()
                jogo.ate(prompt)
                jogo.fechar_entrada()
                self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_unreadable_menu_input_is_one_invalid_option_each(self):
        jogo = Partida()
        jogo.digitar("abc\n99999999999abc -\nx1 3 nunca lido\n")
        self.assertEqual(jogo.terminar(), (MENU + (INVALIDA + MENU) * 4 + SAIDA, 0))

    def test_choices_on_one_line_run_in_turn(self):
        jogo = Partida()
        jogo.digitar("1 2\n")
        tela = jogo.ate(LETRA)
        self.assertTrue(tela.startswith(MENU + REGRAS + MENU + "\n===================\n   RODADA ATUAL    \n"))
        jogo.fechar_entrada()
        self.assertEqual(jogo.terminar(), (SAIDA, 0))

    def test_arguments_are_ignored(self):
        for argumentos in [(), ("--help",), ("1", "-x", "/nao/existe")]:
            self.assertEqual(jogar(b"1\n3\n", *argumentos), (MENU + REGRAS + MENU + SAIDA, b"", 0))

    def test_huge_tokens_at_the_menu_are_one_invalid_option_each(self):
        entrada = b"9" * 1_000_000 + b"\n" + b"-" * 1_000_000 + b"x 3\n"
        self.assertEqual(jogar(entrada), (MENU + (INVALIDA + MENU) * 2 + SAIDA, b"", 0))

    def test_bytes_that_no_word_holds_cost_an_error_each(self):
        # 0x1A (Ctrl-Z) too: from a pipe or a file (forca.exe < file) it is a byte like any other,
        # on Windows as well. Only a console ends the input at it.
        entrada = b"2\n\x00\n\x1a\n\xff\n"
        with tempfile.TemporaryFile() as arquivo:
            arquivo.write(entrada)
            arquivo.seek(0)
            lido = subprocess.run(FORCA, stdin=arquivo, capture_output=True, timeout=ESPERA)
        do_arquivo = texto(lido.stdout, WINDOWS), lido.stderr, lido.returncode
        for origem, (tela, erro, status) in [("a pipe", jogar(entrada)), ("a file", do_arquivo)]:
            with self.subTest(origem):
                self.assertIn("Ops! A letra '\x00' nao esta na palavra.\n", tela)
                self.assertIn("Ops! A letra '\x1a' nao esta na palavra.\n", tela)
                self.assertIn("Ops! A letra '\xff' nao esta na palavra.\n\nPalavra: ", tela)
                self.assertIn("\nErros: 3 de 6\nDigite uma letra: " + SAIDA, tela)
                self.assertEqual((erro, status), (b"", 0))

    def test_input_a_byte_at_a_time(self):
        # Each byte that completes a read brings the next prompt before another byte is sent;
        # a byte that completes none brings nothing.
        jogo = Partida()
        jogo.ate("Escolha uma opcao: ")
        for byte, prompt in [("1", None), (" ", "Escolha uma opcao: "), ("2", None), ("\n", LETRA),
                             ("q", LETRA), ("\n", None), (" ", None), ("w", LETRA)]:
            jogo.digitar(byte)
            if prompt:
                jogo.ate(prompt)
            else:
                time.sleep(0.05)
                self.assertEqual(jogo.lido[jogo.visto:], b"", f"output after {byte!r}")
        jogo.fechar_entrada()
        self.assertEqual(jogo.terminar(), (SAIDA, 0))


class DescritoresNaoBloqueantes(Caso):
    """Descriptors that a parent opened non-blocking, as some shells and supervisors leave them: a
    write may take part of what it is given, and a read may find nothing yet. Neither is a failure."""

    def setUp(self):
        if WINDOWS:
            self.skipTest("O_NONBLOCK is a POSIX flag")

    def test_a_slow_reader_of_a_non_blocking_output_gets_every_byte_in_order(self):
        # A Linux pipe takes a write of up to 4 KiB whole or not at all; a socket takes what fits.
        def par_de_pipes():
            leitura, escrita = os.pipe()
            fcntl.fcntl(escrita, fcntl.F_SETPIPE_SZ, 4096)
            return leitura, escrita

        def par_de_sockets():
            nosso, do_jogo = socket.socketpair()
            do_jogo.setsockopt(socket.SOL_SOCKET, socket.SO_SNDBUF, 4096)
            nosso.setsockopt(socket.SOL_SOCKET, socket.SO_RCVBUF, 4096)
            return nosso.detach(), do_jogo.detach()

        entrada = b"1\n" * 2000 + b"3\n"
        esperado = MENU + (REGRAS + MENU) * 2000 + SAIDA
        for nome, par in [("a pipe", par_de_pipes), ("a socket", par_de_sockets)]:
            with self.subTest(nome):
                leitura, escrita = par()
                os.set_blocking(escrita, False)
                processo = subprocess.Popen(FORCA, stdin=subprocess.PIPE, stdout=escrita)
                os.close(escrita)
                processo.stdin.write(entrada)
                processo.stdin.close()
                recebido = bytearray()
                with open(leitura, "rb", buffering=0) as saida:
                    while bloco := saida.read(1000):
                        recebido += bloco
                        time.sleep(0.0005)
                self.assertEqual(processo.wait(ESPERA), 0)
                self.assertEqual(texto(bytes(recebido), False), esperado)

    def test_a_non_blocking_input_with_nothing_yet_is_waited_for(self):
        leitura, escrita = os.pipe()
        os.set_blocking(leitura, False)
        processo = subprocess.Popen(FORCA, stdin=leitura, stdout=subprocess.PIPE)
        os.close(leitura)
        try:
            time.sleep(0.3)
            self.assertIsNone(processo.poll(), "the game left before the player said anything")
            os.write(escrita, b"1\n")
            time.sleep(0.1)
            os.write(escrita, b"3\n")
        finally:
            os.close(escrita)
        self.assertEqual(processo.wait(ESPERA), 0)
        self.assertEqual(texto(processo.stdout.read(), False), MENU + REGRAS + MENU + SAIDA)
        processo.stdout.close()


class Falhas(Caso):
    """Input that cannot be read, or output that cannot be written, stops the game with status 1
    and one line on standard error that says which and why: never a silent exit, never a 0."""

    LER = "forca: nao foi possivel ler a entrada padrao: "
    ESCREVER = "forca: nao foi possivel escrever na saida padrao: "

    def correr(self, entrada=subprocess.PIPE, saida=subprocess.PIPE, **opcoes):
        """The status, standard output and standard error of a run that the game must end itself."""
        processo = subprocess.Popen(FORCA, stdin=entrada, stdout=saida, stderr=subprocess.PIPE, **opcoes)
        if entrada == subprocess.PIPE:
            try:
                processo.stdin.write(b"1\n2\n")  # the game then waits at a prompt, with the input left open
                processo.stdin.flush()
            except BrokenPipeError:
                pass  # it may have stopped already
        try:
            status = processo.wait(ESPERA)
            return status, processo.stdout.read() if processo.stdout else b"", processo.stderr.read()
        finally:
            processo.kill()
            processo.communicate()

    def assertLinhaDeErro(self, erro, inicio, codigo):
        if WINDOWS:  # the system's text is in the user's language
            self.assertRegex(texto(erro, True), "^" + re.escape(inicio) + r"[^\n]+\n$")
        else:
            self.assertEqual(erro.decode(), inicio + os.strerror(codigo) + "\n")

    def test_input_that_cannot_be_read(self):
        diretorio = os.open("/", os.O_RDONLY)
        try:
            for caso, opcoes, codigo in [("a directory", dict(entrada=diretorio), errno.EISDIR),
                                         ("a closed input", dict(preexec_fn=lambda: os.close(0)), errno.EBADF)]:
                with self.subTest(caso):
                    status, tela, erro = self.correr(**opcoes)
                    self.assertEqual((status, texto(tela, WINDOWS)), (1, MENU), "what was shown, then status 1")
                    self.assertLinhaDeErro(erro, self.LER, codigo)
        finally:
            os.close(diretorio)

    def test_output_that_cannot_be_written(self):
        leitura, sem_leitor = os.pipe()
        os.close(leitura)
        ignorar = lambda: signal.signal(signal.SIGPIPE, signal.SIG_IGN)
        try:
            with open("/dev/full", "wb") as cheio:
                for caso, opcoes, codigo in [("a full disk", dict(saida=cheio), errno.ENOSPC),
                                             ("a closed output", dict(preexec_fn=lambda: os.close(1)), errno.EBADF),
                                             ("a pipe whose reader is gone, SIGPIPE ignored",
                                              dict(saida=sem_leitor, preexec_fn=ignorar), errno.EPIPE)]:
                    with self.subTest(caso):
                        status, _, erro = self.correr(**opcoes)
                        self.assertEqual(status, 1)
                        self.assertLinhaDeErro(erro, self.ESCREVER, codigo)
        finally:
            os.close(sem_leitor)

    def test_a_pipe_whose_reader_is_gone_ends_by_sigpipe_as_a_filter_does(self):
        if WINDOWS:
            self.skipTest("Windows has no SIGPIPE")
        leitura, sem_leitor = os.pipe()
        os.close(leitura)
        try:
            self.assertEqual(self.correr(saida=sem_leitor), (-signal.SIGPIPE, b"", b""))
        finally:
            os.close(sem_leitor)


class Terminal(Caso):
    def setUp(self):
        if WINDOWS:
            self.skipTest("Wine's console host rewrites the output with escape codes: no place for byte-exact checks")

    def test_a_game_at_a_terminal(self):
        jogo = Partida(terminal=True)
        self.assertTrue(jogo.ate("Escolha uma opcao: ").endswith(MENU))
        jogo.digitar("2\n")
        palavra, acertadas = jogo.acertar_rodada()
        self.assertIn(palavra, PALAVRAS)
        self.assertEqual(acertadas, 0)
        jogo.ate(CONTINUAR)
        jogo.digitar("n\n")
        jogo.ate("Escolha uma opcao: ")
        jogo.digitar("3\n")
        resto, status = jogo.terminar()
        self.assertEqual((resto, status), (SAIDA, 0))

    def test_end_of_file_at_a_terminal(self):
        jogo = Partida(terminal=True)
        jogo.ate("Escolha uma opcao: ")
        jogo.fechar_entrada()
        resto, status = jogo.terminar()
        self.assertEqual((resto, status), (SAIDA, 0))


if __name__ == "__main__":
    *EMULADOR, PROGRAMA = sys.argv[1:]
    FORCA = [*EMULADOR, os.path.abspath(PROGRAMA)]
    WINDOWS = PROGRAMA.endswith(".exe")
    unittest.main(argv=sys.argv[:1], verbosity=2)
