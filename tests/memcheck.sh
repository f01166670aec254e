#!/bin/sh
# One whole session under valgrind's memcheck: any error or leak fails.
set -eu
valgrind -q --error-exitcode=1 --leak-check=full --show-leak-kinds=all --errors-for-leak-kinds=all \
    "$1" < "$(dirname "$0")/sessao.txt" > /dev/null
