# The checks that guard what CI builds, one function each, sourced by .ci/run. Each returns 0 for
# a sound artifact and otherwise says on standard error what is wrong and returns 1; .ci/run
# shows each of them a known-bad artifact once, so that a check made weaker fails the run.

falha() {
    echo "$*" >&2
    return 1
}

# Hardened: a static PIE, every relocation done at start and then read-only; on 32-bit ARM,
# whose C library has no static PIE, a static executable, its relocations read-only.
endurecido() {
    local jogo=$1 preset=$2 tipo
    tipo=$(readelf -h "$jogo" | awk '$1 == "Type:" {print $2}')
    case $preset in
        armhf) [ "$tipo" = EXEC ] ;;
        *) [ "$tipo" = DYN ] && grep -q "FLAGS_1.*NOW.*PIE" <<< "$(readelf -d "$jogo")" ;;
    esac && grep -q GNU_RELRO <<< "$(readelf -lW "$jogo")" ||
        { readelf -hdlW "$jogo" >&2; falha "the game of $preset is not hardened"; }
}

# The stack protector in every object of the game's own code: each calls __stack_chk_fail where a
# canary is found changed. `nm`: the toolchain's, which reads its objects.
protegido() {
    local nm=$1 biblioteca=$2 objetos protegidos
    objetos=$(ar t "$biblioteca" | sort -u)
    protegidos=$("$nm" -A "$biblioteca" | grep ' U __stack_chk_fail$' | awk -F: '{print $2}' | sort -u)
    [ -n "$objetos" ] && [ "$objetos" = "$protegidos" ] ||
        falha "built without the stack protector, in $biblioteca:" $(comm -23 <(echo "$objetos") <(echo "$protegidos"))
}

# Control-flow protection in every object of the game's own code, as Debian 13 builds: an ENDBR64
# landing pad on x86-64, BTI or PAC hints on arm64; none is asked of 32-bit ARM. `objdump`: the
# toolchain's.
controle_de_fluxo() {
    local objdump=$1 biblioteca=$2 preset=$3 instrucao faltam
    case $preset in
        jogo) instrucao='endbr64' ;;
        arm64) instrucao='(bti|paciasp)' ;;
        *) return 0 ;;
    esac
    faltam=$("$objdump" -d "$biblioteca" | awk -v i="$instrucao" '
        /^[^ ]+\.o: +file format/ { if (o != "" && !achou) print o; o = $1; achou = 0 }
        $0 ~ "\t" i "( |$)" { achou = 1 }
        END { if (o != "" && !achou) print o; if (o == "") print "no object" }')
    [ -z "$faltam" ] || falha "built without control-flow protection, in $biblioteca:" $faltam
}

# Every source of the game and the program compiled with `bandeira`, as the build's
# compile_commands.json says.
compilado_com() {
    local comandos=$1 bandeira=$2 sem
    sem=$(python3 -c '
import json, sys
for c in json.load(open(sys.argv[1])):
    if "/game/" in c["file"] or "/console/" in c["file"]:
        if sys.argv[2] not in c.get("command", " ".join(c.get("arguments", []))).split():
            print(c["file"])' "$comandos" "$bandeira")
    [ -n "$(python3 -c 'import json, sys; print(len(json.load(open(sys.argv[1]))) or "")' "$comandos")" ] &&
        [ -z "$sem" ] || falha "compiled without $bandeira:" $sem
}

# Installed-Size, counted as dpkg counts it: a KiB, rounded up, for each file, one for anything else.
tamanho_instalado() {
    local deb=$1 arvore contado declarado
    arvore=$(mktemp -d)
    dpkg-deb -x "$deb" "$arvore"
    contado=$(( $(find "$arvore" -mindepth 1 -type f -printf '%s\n' | awk '{ kib += int(($1 + 1023) / 1024) } END { print kib + 0 }') +
                $(find "$arvore" -mindepth 1 ! -type f | wc -l) ))
    rm -rf "$arvore"
    declarado=$(dpkg-deb -f "$deb" Installed-Size)
    [ "$contado" = "$declarado" ] || falha "Installed-Size says $declarado KiB; the files take $contado"
}

# The game is a program wherever it is unpacked, whatever chmod a player's script does first.
jogo_executavel() {
    local deb=$1
    grep -q '^-rwxr-xr-x root/root .* \./usr/games/forca$' <<< "$(dpkg-deb -c "$deb")" ||
        { dpkg-deb -c "$deb" >&2; falha "the package's game is not -rwxr-xr-x"; }
}

# Entries in name order, as a listing on standard input gives them.
em_ordem() {
    LC_ALL=C sort -c || falha "entries out of name order"
}

# Each file of the page given, as a host that keeps the modes it is given must have it.
legivel() {
    local arquivo modo
    for arquivo in "$@"; do
        modo=$(stat -c %A "$arquivo")
        [ "$modo" = -rw-r--r-- ] || falha "$arquivo is $modo, not -rw-r--r--" || return
    done
}

# The DLLs that forca.exe imports, given as names: only those that Windows ships.
dlls_do_windows() {
    for dll in "$@"; do
        case $dll in
            # ADVAPI32 gives the stack protector its random guard.
            KERNEL32.dll | msvcrt.dll | ADVAPI32.dll | api-ms-win-*) ;;
            *) falha "forca.exe needs $dll, which Windows does not ship" || return ;;
        esac
    done
}

# Runs the check named `nome`, the rest of the arguments, on a bad artifact: it must refuse it.
recusa() {
    local nome=$1; shift
    if "$@" 2> /dev/null; then
        echo "the check '$nome' passed a bad artifact" >&2
        return 1
    fi
    echo "the check '$nome' refuses a bad artifact"
}

# The map of the tree, docs/estrutura.md, names every file of the folders it maps, and
# docs/testes.md every suite: each name given stands in `mapa` in backticks.
nomeados() {
    local mapa=$1 nome faltam=""
    shift
    for nome in "$@"; do
        grep -qF "\`$nome\`" "$mapa" || faltam="$faltam $nome"
    done
    [ -z "$faltam" ] || falha "$mapa does not name:$faltam"
}
