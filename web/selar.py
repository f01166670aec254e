"""Puts the page together and seals it. forca.html names the places of its parts: @ESTILO@ for the
style, @JOGO@ for the game's module (Emscripten's script), @WASM@ for its wasm, gzipped (with no date: the same bytes
every time) and in base 85 (base85.py), a sixteenth lighter than base64, and @PAGINA@ for the page's own script, bundled from its modules. Once they are in, its policy gets the
hash of each inline script and of its style, in place of the 'sha256-SCRIPTS' and 'sha256-ESTILO'
that it holds, so that the browser runs that code and nothing else put into the page. The wasm's
element is a data block, which the browser never runs, and has no hash. The worker, made
from forca-sw.js, gets the page's SHA-256 in place of its @RESUMO@: it serves no other page. Both
are 0644 whatever the umask, as a host that keeps the modes of what it is given must be able to
serve them.

    python3 selar.py forca.html estilo.css pagina.js forca.js forca.wasm saida/forca.html [forca-sw.js saida/forca-sw.js]
"""
import base64
import gzip
import hashlib
import os
import re
import sys

sys.dont_write_bytecode = True  # base85.py is imported from the source tree, which stays clean
from base85 import base85  # noqa: E402

molde, estilo, pagina, jogo, wasm, destino, *trabalhador = sys.argv[1:]


def ler(arquivo):
    with open(arquivo, encoding="utf-8") as entrada:
        return entrada.read()


# The markup's indentation is for its reader; the page goes without it (its text has no <pre>, and
# a line's leading spaces are only ever whitespace between tags or inside one).
texto = re.sub(r"^[ \t]+", "", ler(molde), flags=re.M)
partes = {}
for marca, arquivo, etiqueta in (("@ESTILO@", estilo, "style"), ("@JOGO@", jogo, "script"), ("@PAGINA@", pagina, "script")):
    partes[marca] = ler(arquivo).strip()
    # Inside the element, its end tag would end it early.
    if f"</{etiqueta}" in partes[marca].lower():
        sys.exit(f"{arquivo}: holds </{etiqueta}, which would end its element in the page")
    if texto.count(marca) != 1:
        sys.exit(f"{molde}: should name {marca} once")
with open(wasm, "rb") as entrada:
    partes["@WASM@"] = base85(gzip.compress(entrada.read(), 9, mtime=0))
if texto.count("@WASM@") != 1:
    sys.exit(f"{molde}: should name @WASM@ once")
# In one pass, so that nothing put in is taken for a place.
texto = re.sub("|".join(partes), lambda achado: partes[achado[0]], texto)

def hashes(etiqueta):
    corpos = re.findall(rf"<{etiqueta}>(.*?)</{etiqueta}>", texto, re.S)
    return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(corpo.encode()).digest()).decode()
                    for corpo in corpos)


for marca, etiqueta in (("'sha256-SCRIPTS'", "script"), ("'sha256-ESTILO'", "style")):
    if texto.count(marca) != 1:
        sys.exit(f"{molde}: the policy should name {marca} once")
    texto = texto.replace(marca, hashes(etiqueta))



def escrever(arquivo, conteudo):
    with open(arquivo + ".selando", "w", encoding="utf-8", newline="") as saida:
        saida.write(conteudo)
    os.chmod(arquivo + ".selando", 0o644)
    os.replace(arquivo + ".selando", arquivo)


escrever(destino, texto)
if trabalhador:
    molde_do_trabalhador, destino_do_trabalhador = trabalhador
    codigo = ler(molde_do_trabalhador)
    if codigo.count("@RESUMO@") != 1:
        sys.exit(f"{molde_do_trabalhador}: should name @RESUMO@ once")
    escrever(destino_do_trabalhador, codigo.replace("@RESUMO@", hashlib.sha256(texto.encode()).hexdigest()))
