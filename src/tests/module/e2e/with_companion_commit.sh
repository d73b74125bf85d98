#!/bin/sh
# Starts a program (fcitx, from the end-to-end harness) and, beside it, a
# companion program that queues one text through the companion link once the
# module has committed its first word: `with_companion_commit.sh TEXT
# PROGRAM ARGS...`. The text then reaches the focused text box the way the
# symbol pad's text does: commit queue, synthetic Pause key, the module.
# The text is sent with the companion link's test tool, $WENLORA_LINK.
set -eu
text="$1"
shift
logs="$HOME/.cache/wenlora/ime"
mkdir -p "$logs"
printf '[logger]\noutput=1\nlevel=debug\n' > "$logs/norvish.ini"
(
    # Waits (at most a minute) for the first commit, then sends.
    for _ in $(seq 600); do
        grep -q "FcitxRimeDoInputReal | committed" "$logs/fcitx-norvish.log" 2>/dev/null && break
        sleep 0.1
    done
    "$WENLORA_LINK" send --client wenloraSpecificSymbol \
        --command commit --param "str=$text" >/dev/null
) &
exec "$@"
