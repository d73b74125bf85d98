#!/usr/bin/env bash
# Installs the dependencies, builds what running needs (no tests: the test
# command builds those), installs it (the fcitx 4 module into fcitx's system
# folders, the engine and the programs under the install prefix) and then:
#   - with a display: (re)starts fcitx 4 for the desktop user, so the input
#     method "wenlora" can be chosen;
#   - without one: runs the demonstration (a private X server, fcitx 4 and a
#     text box; a few pinyin sentences are typed and what was committed is
#     printed).
# BUILD_DIR (default: build) chooses the build folder. Run it as the desktop
# user (it asks sudo for the installing steps) or as root.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

as_root() {
    if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
# Warnings stay warnings here: another compiler or library version may warn
# where ours does not, and that must not stop an install. The test command
# keeps them errors.
configure=(-DCMAKE_BUILD_TYPE=Release -DWENLORA_BUILD_TESTS=OFF -DWENLORA_WERROR=OFF)
[ -f "$build/CMakeCache.txt" ] || ! command -v ninja >/dev/null || configure+=(-G Ninja)
cmake -S . -B "$build" "${configure[@]}"
cmake --build "$build" -j"$(nproc)"
as_root cmake --install "$build"

# The desktop user fcitx runs for: the one who called sudo, else ourselves.
desktop_user="$(id -un)"
if [ "$(id -u)" -eq 0 ] && [ -n "${SUDO_USER:-}" ]; then
    desktop_user="$SUDO_USER"
fi

as_desktop_user() {
    if [ "$desktop_user" = "$(id -un)" ]; then
        "$@"
    else
        sudo -u "$desktop_user" env DISPLAY="$DISPLAY" \
            ${XAUTHORITY:+XAUTHORITY="$XAUTHORITY"} \
            ${DBUS_SESSION_BUS_ADDRESS:+DBUS_SESSION_BUS_ADDRESS="$DBUS_SESSION_BUS_ADDRESS"} \
            ${XDG_RUNTIME_DIR:+XDG_RUNTIME_DIR="$XDG_RUNTIME_DIR"} "$@"
    fi
}

if [ -n "${DISPLAY:-}" ] && as_desktop_user xdpyinfo >/dev/null 2>&1; then
    if pgrep -u "$desktop_user" -x fcitx >/dev/null 2>&1; then
        echo "run: restarting fcitx 4 for $desktop_user on $DISPLAY"
        as_desktop_user fcitx -r -d >/dev/null 2>&1
    else
        echo "run: starting fcitx 4 for $desktop_user on $DISPLAY"
        as_desktop_user fcitx -d >/dev/null 2>&1
    fi
    echo "run: the input method \"Wenlora\" (wenlora) is installed; choose it in fcitx's"
    echo "     input method list or switch to it with: fcitx-remote -s wenlora"
else
    echo "run: no display: showing the input method on a private X server instead"
    bash tests/e2e/demo.sh
fi
