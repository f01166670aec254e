"""Base 85 as the page reads it back (deBase85, wasm.mjs): four bytes in five characters,
big-endian, of 85 digits, "!" to "v" less "<", which could open a tag in the page. A last group of
n bytes takes n + 1 digits."""

DIGITOS = [chr(c) for c in range(33, 119) if c != ord("<")]


def base85(dados):
    grupos = []
    for i in range(0, len(dados), 4):
        grupo = dados[i:i + 4]
        valor = int.from_bytes(grupo.ljust(4, b"\0"), "big")
        letras = ""
        for _ in range(5):
            valor, digito = divmod(valor, 85)
            letras = DIGITOS[digito] + letras
        grupos.append(letras[:len(grupo) + 1])
    return "".join(grupos)
