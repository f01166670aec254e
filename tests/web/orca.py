# Orca's customization for the tests (orca.test.mjs): everything Orca says, and each key and
# character it echoes, written to the file $FORCA_FALAS as it is said, one JSON line each, with
# the time it was said.
import json
import os
import time

import orca.speech as fala

_arquivo = open(os.environ["FORCA_FALAS"], "a", buffering=1, encoding="utf-8")


def _anotar(tipo, texto):
    _arquivo.write(json.dumps({"t": time.time(), "tipo": tipo, "texto": texto}, ensure_ascii=False) + "\n")


def _embrulhar(nome, tipo, texto):
    original = getattr(fala, nome)

    def embrulhada(*argumentos, **nomeados):
        _anotar(tipo, texto(*argumentos))
        return original(*argumentos, **nomeados)

    setattr(fala, nome, embrulhada)


_embrulhar("_speak", "fala", lambda texto, *resto: texto)
_embrulhar("speakCharacter", "letra", lambda letra, *resto: letra)
_embrulhar("speakKeyEvent", "tecla", lambda evento, *resto: evento.getKeyName())
