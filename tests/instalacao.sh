#!/bin/sh
# Installs the build tree under a fresh prefix, as a user without root would, then plays from there
# and reads the installed man page, which must render without a single warning and with its accents.
#
#   instalacao.sh BUILD_DIR [EMULATOR...]   (the emulator runs the installed game of another platform)
set -eu
command -v man > /dev/null || { echo "man not found: install man-db" >&2; exit 1; }
construcao=$1
shift
prefixo=$(mktemp -d)
trap 'rm -rf "$prefixo"' EXIT

cmake --install "$construcao" --prefix "$prefixo" --strip > /dev/null
saida=$(printf '3\n' | "$@" "$prefixo/bin/forca")
case $saida in
    *"Saindo do jogo... Obrigado por jogar!") ;;
    *) echo "the installed forca did not play: $saida" >&2; exit 1 ;;
esac

pagina=$prefixo/share/man/man6/forca.6
avisos=$(MANWIDTH=80 man --warnings -l "$pagina" 2>&1 > /dev/null)
if [ -n "$avisos" ]; then
    echo "the man page warns: $avisos" >&2
    exit 1
fi
if ! LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$pagina" 2> /dev/null | grep -q "DESCRIÇÃO"; then
    echo "the man page does not show its accents" >&2
    exit 1
fi
