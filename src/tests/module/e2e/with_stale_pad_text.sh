#!/bin/sh
# Starts a program (fcitx, from the end-to-end harness) the way a user met
# text typed where it was never meant to go: `with_stale_pad_text.sh
# PROGRAM ARGS...`.
#  1. While the module is stopped a symbol is clicked: the pad's link holds
#     it; fcitx starts only after longer than such text may wait.
#  2. A symbol clicked while no field had the focus arrives just after the
#     text box took it.
# Neither may reach the text box. What the pads were answered goes to
# $HOME/pad-answers.txt for a person reading a failed run. The pads' clicks
# are sent with the companion link's test tool, $WENLORA_LINK.
set -eu
link="$WENLORA_LINK"
logs="$HOME/.cache/wenlora/ime"
mkdir -p "$logs"
printf '[logger]\noutput=1\nlevel=debug\n' > "$logs/norvish.ini"

"$link" queue --client wenloraSpecificSymbol --command commit --param "str=，" --seconds 60 \
    > "$HOME/pad-answers.txt" 2>&1 &
sleep 5

# The time of the module's log line matching $1, in epoch milliseconds
# (the log writes local time as "[yy/mm/dd-HH:MM:SS mmm]").
logged_at() {
    stamp=$(grep -m1 "$1" "$logs/fcitx-norvish.log" | cut -c2-23)
    day=$(echo "$stamp" | cut -c1-8 | tr / -)
    ms=$(echo "$stamp" | cut -c19-21 | sed 's/^0*//')
    echo $(( $(date -d "20$day $(echo "$stamp" | cut -c10-17)" +%s) * 1000 + ${ms:-0} ))
}

(
    # Waits (at most a minute) for the text box's focus.
    for _ in $(seq 600); do
        grep -q "FcitxRimeInputFocus" "$logs/fcitx-norvish.log" 2>/dev/null && break
        sleep 0.1
    done
    # The click: after the module started (it knew no field had the focus),
    # before the text box took it.
    started=$(logged_at 'input method "wenlora" registered')
    focused=$(logged_at "FcitxRimeInputFocus")
    acted=$(( (started + focused) / 2 ))
    "$link" send --client wenloraSpecificSymbol --command commit --param "str=、" \
        --param "actedAt=$acted" >> "$HOME/pad-answers.txt" 2>&1
) &
exec "$@"
