#!/bin/sh
# Starts a program with the module's settings file and port file unwritable,
# for the end-to-end tests: `with_unwritable_files.sh PROGRAM ARGS...` puts a
# folder (holding a file) where each file would be, which no writer can
# replace, root included, then runs the program.
set -eu
folder="${XDG_CONFIG_HOME:-$HOME/.config}/wenlora"
for name in inputmethod.ini server.ini; do
    rm -f "$folder/$name"
    mkdir -p "$folder/$name"
    : > "$folder/$name/in-the-way"
done
exec "$@"
