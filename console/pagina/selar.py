"""Seals the page once Emscripten has written it: its policy gets the hash of each inline script
and of its style, in place of the 'sha256-SCRIPTS' and 'sha256-ESTILO' that forca.html holds, so
that the browser runs that code and nothing else put into the page. The page is then 0644, as a
host that keeps the modes of what it is given must be able to serve it.

    python3 selar.py forca.html
"""
import base64
import hashlib
import os
import re
import sys

arquivo = sys.argv[1]
with open(arquivo, encoding="utf-8") as entrada:
    pagina = entrada.read()


def hashes(etiqueta):
    corpos = re.findall(rf"<{etiqueta}>(.*?)</{etiqueta}>", pagina, re.S)
    if not corpos:
        sys.exit(f"{arquivo}: no <{etiqueta}> to seal")
    return " ".join("'sha256-%s'" % base64.b64encode(hashlib.sha256(corpo.encode()).digest()).decode()
                    for corpo in corpos)


for marca, etiqueta in (("'sha256-SCRIPTS'", "script"), ("'sha256-ESTILO'", "style")):
    if pagina.count(marca) != 1:
        sys.exit(f"{arquivo}: the policy should name {marca} once")
    pagina = pagina.replace(marca, hashes(etiqueta))

with open(arquivo + ".selando", "w", encoding="utf-8", newline="") as saida:
    saida.write(pagina)
os.chmod(arquivo + ".selando", 0o644)
os.replace(arquivo + ".selando", arquivo)
