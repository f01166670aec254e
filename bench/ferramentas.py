"""The packaged tools that the measuring scripts run. Nothing is installed: a missing tool is named
with the Debian package that brings it, and the script stops."""

import shutil
import subprocess
import sys

PACOTES = {"hyperfine": "hyperfine", "/usr/bin/time": "time", "strace": "strace"}


def eh_gnu_time(caminho):
    # Only GNU time reports the peak memory with -f %M.
    versao = subprocess.run([caminho, "--version"], capture_output=True)
    return b"GNU" in versao.stdout + versao.stderr


def exigir(*ferramentas):
    faltam = [f for f in ferramentas
              if shutil.which(f) is None or (f == "/usr/bin/time" and not eh_gnu_time(f))]
    for ferramenta in faltam:
        print(f"{ferramenta} not found: install the Debian package {PACOTES[ferramenta]}", file=sys.stderr)
    if faltam:
        sys.exit(1)


def medindo_pico(comando):
    """`comando` run by GNU time, which writes its peak resident memory, in KiB, to standard error."""
    return ["/usr/bin/time", "-f", "%M", *comando]


def ler_pico(relatorio):
    # The figure is the last line: a status line may come before it.
    return int(relatorio.split()[-1])


def pico_de_memoria(comando, entrada):
    """The peak resident memory of `comando`, in KiB, with standard input from the file `entrada`."""
    with open(entrada) as arquivo:
        medida = subprocess.run(medindo_pico(comando), stdin=arquivo,
                                stdout=subprocess.DEVNULL, stderr=subprocess.PIPE, check=True)
    return ler_pico(medida.stderr)
