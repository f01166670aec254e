#!/usr/bin/env python3
"""Start-up, memory, output in blocks and throughput of forca, in one run.

    python3 bench/desempenho.py [BUILD_DIR]    (default: build, from `cmake --workflow --preset jogo`)

Times are medians of many runs and are shown as ratios, since the machine is shared and noisy.
"""

import os
import re
import statistics
import subprocess
import sys
import tempfile
import time

CONSTRUCAO = sys.argv[1] if len(sys.argv) > 1 else "build"
FORCA = os.path.join(CONSTRUCAO, "console", "forca")
BASE = os.path.join(CONSTRUCAO, "bench", "base")          # the static C baseline
MEDIR = os.path.join(CONSTRUCAO, "bench", "medir")
CRONOMETRAR = os.path.join(CONSTRUCAO, "bench", "cronometrar")
RODADAS = 100_000


def linha(nome, valor, alvo):
    print(f"{nome:<58} {valor:<34} {alvo}")


def main():
    with tempfile.TemporaryDirectory() as pasta:
        tres = os.path.join(pasta, "tres")
        with open(tres, "w") as arquivo:
            arquivo.write("3\n")

        # 1. Start-up: the menu, "3", the farewell.
        rodadas = [tuple(map(int, subprocess.check_output([CRONOMETRAR, tres, "200", FORCA, BASE]).split()))
                   for _ in range(5)]
        forca = statistics.median(r[0] for r in rodadas)
        base = statistics.median(r[1] for r in rodadas)
        linha("1. start-up, input \"3\": forca / static C baseline",
              f"{forca / base:.2f} ({forca / 1000:.0f} us / {base / 1000:.0f} us)", "target <= 1.25")

        # 2. Peak resident memory of that run.
        with open(tres) as entrada:
            pico = int(subprocess.run([MEDIR, FORCA], stdin=entrada, stdout=subprocess.DEVNULL,
                                      stderr=subprocess.PIPE, check=True).stderr)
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
        escritas = int(re.search(r"^\s*[\d.]+\s+[\d.]+\s+\d+\s+(\d+)\s+(?:\d+\s+)?write$",
                                 open(resumo).read(), re.M).group(1))
        limite = bytes_saida // 4096 + bytes_entrada // 4096 + 2
        linha(f"3. write calls, {RODADAS:,} lost rounds ({bytes_saida:,} bytes out)", f"{escritas:,}",
              f"target <= {limite:,}")

        # 4. Throughput on the same script, beside cat writing the same bytes.
        def mediana(comando, entrada):
            vezes = []
            for _ in range(7):
                with open(entrada) as arquivo:
                    inicio = time.monotonic()
                    subprocess.run(comando, stdin=arquivo, stdout=subprocess.DEVNULL, check=True)
                    vezes.append(time.monotonic() - inicio)
            return statistics.median(vezes)
        jogo = mediana([FORCA], roteiro)
        gato = mediana(["cat"], dialogo)
        linha("4. throughput, same script: forca / cat of its output", f"{jogo / gato:.2f} ({jogo:.3f} s / {gato:.3f} s)",
              "(shown, no target)")


if __name__ == "__main__":
    main()
