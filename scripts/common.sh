# What the other scripts share: packages, the build, and a Wine prefix inside the build folder.
# Nothing here writes to standard output, which belongs to the program that a script runs.
set -euo pipefail

root=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)

# Installs those of the given Debian packages that are missing.
install_packages() {
    local missing=() package sudo=()
    for package; do
        [[ $(dpkg-query -W -f='${db:Status-Status}' "$package" 2>/dev/null) == installed ]] || missing+=("$package")
    done
    ((${#missing[@]})) || return 0
    ((EUID == 0)) || sudo=(sudo)
    echo "Installing ${missing[*]}" >&2
    "${sudo[@]}" apt-get update -qq >&2
    "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive \
        apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null >&2
}

# Runs a command, and shows what it printed only if it fails.
quietly() {
    "$@" </dev/null >"$build/last-step.log" 2>&1 || {
        cat "$build/last-step.log" >&2
        echo "Failed: $*" >&2
        return 2
    }
}

# use_build FOLDER [CMAKE OPTION...]: installs the tools, and configures that build folder if it is new.
use_build() {
    build=$root/$1
    export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all LC_ALL=C.UTF-8
    export WINEDLLOVERRIDES='mscoree=;mshtml=;winedbg.exe=d;winemenubuilder.exe=d'
    unset DISPLAY WAYLAND_DISPLAY

    mkdir -p "$build"
    exclusively configure "${@:2}"
}

configure() {
    install_packages cmake ninja-build g++-mingw-w64-x86-64-posix googletest wine wine64 wine64-tools
    [[ -f $build/build.ninja ]] && return
    echo "Building in $build" >&2
    quietly cmake -S "$root" -B "$build" -G Ninja "$@"
}

# Scripts may run side by side, but only one of them changes the build folder at a time.
exclusively() {
    local lock
    exec {lock}>"$build/.lock"
    flock "$lock"
    "$@" {lock}>&-
    exec {lock}>&-
}

# Builds the given targets, and leaves Wine running with the DLL registered.
prepare() {
    exclusively build_and_register "$@"
}

build_and_register() {
    quietly cmake --build "$build" --target kestrova kmhost "$@"

    # The server lingers, which makes the next program start fast. Wine's services are started here, with
    # their output closed, so that they do not hold the caller's pipes open.
    mkdir -p "$WINEPREFIX"
    if wineserver -p10 </dev/null &>/dev/null; then
        wine cmd /c exit </dev/null &>/dev/null || true
    fi

    local stamp=$WINEPREFIX/.registered
    if [[ ! $stamp -nt $build/bin/kestrova.dll ]]; then
        quietly wine regsvr32 /s "Z:$build/bin/kestrova.dll"
        touch "$stamp"
    fi
}
