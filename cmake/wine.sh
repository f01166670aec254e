#!/bin/sh
# Runs a Windows program under Wine, as the tests need it: silent, in WINEPREFIX (Wine's default
# when unset), made on first use, and with a server that outlives each run. Without that server
# the first run starts helper processes that inherit its standard error, and whoever reads that
# pipe waits for them as well.
export WINEDEBUG=-all
if [ ! -d "${WINEPREFIX:-$HOME/.wine}" ]; then
    wineboot -i < /dev/null > /dev/null 2>&1  # a new prefix speaks on stderr
    wineserver -w
fi
# Fails at once when a server is already up; a new one stays 30 s past its last client.
if wineserver -p30 < /dev/null > /dev/null 2>&1; then
    wineboot < /dev/null > /dev/null 2>&1
fi
exec wine "$@"
