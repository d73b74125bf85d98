#!/bin/sh
# Starts a program as with_settings.sh does, after removing the engine's
# folder ~/.config/wenlora/res, so every start of fcitx (the first and each
# @restart) meets the engine folder as on a first start:
# `fresh_engine_folder.sh SETTINGS PROGRAM ARGS...`.
set -eu
rm -rf "$HOME/.config/wenlora/res"
exec "$(dirname "$0")/with_settings.sh" "$@"
