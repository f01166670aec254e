#!/usr/bin/env python3
"""Huge and hostile input: prints the time and peak memory of forca for each, beside a 1 KiB input.

    cmake --workflow --preset jogo && python3 bench/entrada_enorme.py [BUILD_DIR]    (default: build)

Peak memory (from GNU time) should not move with the input's size, and time should grow linearly
with it.
"""

import os
import sys
import tempfile
import time

from ferramentas import exigir, ler_pico, medindo_pico

CONSTRUCAO = sys.argv[1] if len(sys.argv) > 1 else "build"
FORCA = os.path.join(CONSTRUCAO, "console", "forca")
MIB = 1 << 20
BLOCO = MIB


def correr(inicio, repetido, tamanho):
    """Runs forca on `inicio` then `repetido` over and over up to `tamanho` bytes, then the end of input."""
    leitura, escrita = os.pipe()
    nulo = os.open(os.devnull, os.O_WRONLY)
    relatorio = tempfile.TemporaryFile()
    comando = medindo_pico([FORCA])
    pid = os.posix_spawn(comando[0], comando, os.environ,
                         file_actions=[(os.POSIX_SPAWN_DUP2, leitura, 0), (os.POSIX_SPAWN_DUP2, nulo, 1),
                                       (os.POSIX_SPAWN_DUP2, relatorio.fileno(), 2),
                                       (os.POSIX_SPAWN_CLOSE, escrita)])
    os.close(leitura)
    os.close(nulo)
    comeco = time.monotonic()
    os.write(escrita, inicio)
    bloco = repetido * max(1, BLOCO // len(repetido))
    resta = tamanho
    while resta > 0:
        resta -= os.write(escrita, bloco[:resta])
    os.close(escrita)
    _, status = os.waitpid(pid, 0)
    segundos = time.monotonic() - comeco
    assert os.waitstatus_to_exitcode(status) == 0, status
    relatorio.seek(0)
    return segundos, ler_pico(relatorio.read())


def main():
    exigir("/usr/bin/time")
    dez_milhoes = 10_000_000 // 6 * len(b"2\n" + b"q\n" * 6)  # lost rounds: six guesses each
    casos = [
        ("1 KiB of blanks at the letter prompt", b"2\n", b" ", 1024),
        ("blanks at the letter prompt", b"2\n", b" ", 64 * MIB),
        ("blanks at the letter prompt", b"2\n", b" ", 256 * MIB),
        ("blanks at the letter prompt", b"2\n", b" ", 1024 * MIB),
        ("one token of digits at the menu", b"", b"9", 256 * MIB),
        ("one token of digits at the menu", b"", b"9", 1024 * MIB),
        ("one token of letters at the menu", b"", b"x", 256 * MIB),
        ("one token of letters at the menu", b"", b"x", 1024 * MIB),
        ("1 million guesses (lost rounds)", b"", b"2\nq\nq\nq\nq\nq\nq\n", dez_milhoes // 10),
        ("10 million guesses (lost rounds)", b"", b"2\nq\nq\nq\nq\nq\nq\n", dez_milhoes),
    ]
    print(f"{'input':<40} {'bytes':>12} {'seconds':>8} {'ns/byte':>8} {'peak RSS KiB':>13}")
    for nome, inicio, repetido, tamanho in casos:
        segundos, pico = correr(inicio, repetido, tamanho)
        print(f"{nome:<40} {tamanho:>12} {segundos:>8.2f} {segundos * 1e9 / tamanho:>8.2f} {pico:>13}")


if __name__ == "__main__":
    main()
