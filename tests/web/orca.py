# Orca's customization for the tests (orca.test.mjs): everything Orca says, each key and character
# it echoes, and each object it takes the focus to, written to the file $FORCA_FALAS as it happens,
# one JSON line each, with the time.
import json
import os
import time

import orca.orca as nucleo
import orca.orca_state as orca_state
import orca.scripts.web.script as web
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


# A read-through (Say All) speaks by another way: each of its utterances, as it is taken.
def _lerTudo(original):
    def lida(utterancias, *resto, **nomeados):
        def anotadas():
            for contexto, acss in utterancias:
                _anotar("fala", contexto.utterance)
                yield contexto, acss

        return original(anotadas(), *resto, **nomeados)

    return lida


fala.sayAll = _lerTudo(fala.sayAll)


# Where Orca takes the focus to be, once it has taken it in (and chosen its browse or focus mode
# there): the accessible's name, as a barrier for the next key.
def _focar(original):
    def focada(evento, objeto, *resto, **nomeados):
        resultado = original(evento, objeto, *resto, **nomeados)
        try:
            _anotar("foco", objeto.name if objeto else "")
        except Exception:  # a dead accessible has no name to give
            _anotar("foco", "")
        _anotarModo(orca_state.activeScript)
        return resultado

    return focada


nucleo.setLocusOfFocus = _focar(nucleo.setLocusOfFocus)


# Its browse or focus mode on a web page, at each focus and each time it changes it: in the browse
# mode, what is typed moves through the page instead of reaching the page's field or keys.
def _anotarModo(script):
    if hasattr(script, "_inFocusMode"):  # a web page's script
        _anotar("modo", "foco" if script._inFocusMode else "navegacao")


def _modo(original):
    def mudar(script, *argumentos, **nomeados):
        resultado = original(script, *argumentos, **nomeados)
        _anotarModo(script)
        return resultado

    return mudar


for _nome in ("togglePresentationMode", "enableStickyBrowseMode", "enableStickyFocusMode"):
    setattr(web.Script, _nome, _modo(getattr(web.Script, _nome)))
