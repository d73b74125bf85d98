#!/bin/sh
# Starts a program with the module's settings file seeded, for the end-to-end
# tests: `with_settings.sh SETTINGS PROGRAM ARGS...` copies SETTINGS to
# $HOME/.config/wenlora/inputmethod.ini unless the (private) home already has
# one, then runs the program. The harness runs fcitx through it, so fcitx
# starts with the input mode the case table needs; a restart keeps whatever
# the module saved meanwhile.
set -eu
settings="$1"
shift
folder="$HOME/.config/wenlora"
mkdir -p "$folder"
[ -e "$folder/inputmethod.ini" ] || cp "$settings" "$folder/inputmethod.ini"
if [ -n "${WENLORA_E2E_LOG:-}" ]; then
    mkdir -p "$HOME/.cache/wenlora/ime"
    printf '[logger]\noutput=1\nlevel=all\n' > "$HOME/.cache/wenlora/ime/norvish.ini"
fi
exec "$@"
