# Orca's customization for the tests (orca.test.mjs): everything Orca says, each key and character
# it echoes, and each object it takes the focus to, written to the file $FORCA_FALAS as it happens,
# one JSON line each, with the time.
import json
import os
import time

import orca.orca as nucleo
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


# Where Orca takes the focus to be, once it has taken it in (and chosen its browse or focus mode
# there): the accessible's name, as a barrier for the next key.
def _focar(original):
    def focada(evento, objeto, *resto, **nomeados):
        resultado = original(evento, objeto, *resto, **nomeados)
        try:
            _anotar("foco", objeto.name if objeto else "")
        except Exception:  # a dead accessible has no name to give
            _anotar("foco", "")
        return resultado

    return focada


nucleo.setLocusOfFocus = _focar(nucleo.setLocusOfFocus)
