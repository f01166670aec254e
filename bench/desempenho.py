#!/usr/bin/env python3
"""Start-up, memory, output in blocks and throughput of forca, in one run.

    cmake --workflow --preset desempenho && python3 bench/desempenho.py [BUILD_DIR]

BUILD_DIR (default: build/desempenho) holds the game and its C baseline. Times come from hyperfine,
peak memory from GNU time, write calls from strace; times are shown as ratios, since the machine is
shared and noisy.
"""

import json
import os
import re
import subprocess
import sys
import tempfile

from ferramentas import exigir, pico_de_memoria

CONSTRUCAO = sys.argv[1] if len(sys.argv) > 1 else os.path.join("build", "desempenho")
FORCA = os.path.abspath(os.path.join(CONSTRUCAO, "console", "forca"))
BASE = os.path.abspath(os.path.join(CONSTRUCAO, "bench", "base"))  # the static C baseline
RODADAS = 100_000


def linha(nome, valor, alvo):
    print(f"{nome:<58} {valor:<34} {alvo}")


def hyperfine(pasta, *comandos, opcoes):
    """The median wall time of each command, in seconds."""
    relatorio = os.path.join(pasta, "hyperfine.json")
    medida = subprocess.run(["hyperfine", "--style", "none", *opcoes, "--export-json", relatorio, *comandos],
                            stdout=subprocess.DEVNULL, stderr=subprocess.PIPE)
    if medida.returncode != 0:  # its warnings about outliers are noise; its errors are not
        sys.exit(medida.stderr.decode())
    with open(relatorio) as arquivo:
        return [resultado["median"] for resultado in json.load(arquivo)["results"]]


def main():
    exigir("hyperfine", "/usr/bin/time", "strace")
    for programa in (FORCA, BASE):
        if not os.access(programa, os.X_OK):
            sys.exit(f"{programa} not found: build it with `cmake --workflow --preset desempenho`")
    with tempfile.TemporaryDirectory() as pasta:
        # 1. Start-up: the menu, the end of input (hyperfine gives no other), the farewell. No
        # shell between hyperfine and the programs, and runs enough for a steady ratio.
        forca, base = hyperfine(pasta, FORCA, BASE, opcoes=["-N", "--warmup", "200", "--runs", "3000"])
        linha("1. start-up, empty input: forca / static C baseline",
              f"{forca / base:.2f} ({forca * 1e6:.0f} us / {base * 1e6:.0f} us)", "target <= 1.25")

        # 2. Peak resident memory on the input "3".
        tres = os.path.join(pasta, "tres")
        with open(tres, "w") as arquivo:
            arquivo.write("3\n")
        pico = pico_de_memoria([FORCA], tres)
        linha("2. peak resident memory, input \"3\"", f"{pico / 1024:.2f} MiB ({pico} KiB)", "target <= 1.5 MiB")

        # 3. Write calls on 100,000 lost rounds.
        roteiro = os.path.join(pasta, "rodadas")
        with open(roteiro, "w") as arquivo:
            arquivo.write("2\nq\nq\nq\nq\nq\nq\n" * RODADAS + "3\n")
        dialogo = os.path.join(pasta, "dialogo")
        with open(roteiro) as entrada, open(dialogo, "w") as saida:
            subprocess.run([FORCA], stdin=entrada, stdout=saida, check=True)
        bytes_entrada, bytes_saida = os.path.getsize(roteiro), os.path.getsize(dialogo)
        resumo = os.path.join(pasta, "strace")
        with open(roteiro) as entrada:
            subprocess.run(["strace", "-c", "-e", "trace=write", "-o", resumo, FORCA], stdin=entrada,
                           stdout=subprocess.DEVNULL, check=True)
        with open(resumo) as arquivo:
            escritas = int(re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$",
                                     arquivo.read(), re.M).group(1))
        limite = bytes_saida // 4096 + bytes_entrada // 4096 + 2
        linha(f"3. write calls, {RODADAS:,} lost rounds ({bytes_saida:,} bytes out)", f"{escritas:,}",
              f"target <= {limite:,}")

        # 4. Throughput on the same script, beside cat writing the same bytes. The redirection
        # needs a shell, whose start hyperfine measures and takes off.
        jogo, gato = hyperfine(pasta, f"'{FORCA}' < '{roteiro}'", f"cat '{dialogo}'",
                               opcoes=["--warmup", "2", "--runs", "15"])
        linha("4. throughput, same script: forca / cat of its output", f"{jogo / gato:.2f} ({jogo:.3f} s / {gato:.3f} s)",
              "(shown, no target)")


if __name__ == "__main__":
    main()
