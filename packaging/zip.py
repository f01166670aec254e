"""Writes the Windows zip again from CPack's staged folder, as GNU tar writes the Linux archive:
entries in name order, every date SOURCE_DATE_EPOCH, the modes as staged (0644, the game 0755) and
no owner at all, where CPack's zip carries the packaging user's uid and the order it installed in.

    python3 zip.py FOLDER ZIP EPOCH
"""
import os
import sys
import time
import zipfile

pasta, destino, epoca = sys.argv[1], sys.argv[2], int(sys.argv[3])
raiz = os.path.dirname(pasta)
# A zip's dates are a calendar's, in no time zone: the UTC one, so that every builder writes the same.
data = time.gmtime(max(epoca, 315532800))[:6]  # zip cannot date before 1980

nomes = []
for onde, _, arquivos in os.walk(pasta):
    nomes += [os.path.join(onde, arquivo) for arquivo in arquivos]
with zipfile.ZipFile(destino, "w") as zip_:
    for caminho in sorted(nomes, key=lambda c: os.path.relpath(c, raiz).encode()):
        entrada = zipfile.ZipInfo(os.path.relpath(caminho, raiz).replace(os.sep, "/"), data)
        entrada.create_system = 3  # Unix, so that the modes are read
        entrada.external_attr = (os.stat(caminho).st_mode & 0o170777) << 16
        entrada.compress_type = zipfile.ZIP_DEFLATED
        with open(caminho, "rb") as arquivo:
            zip_.writestr(entrada, arquivo.read(), compresslevel=9)
