#!/usr/bin/env bash
# Shows the input method at work on a machine without a display: starts a
# private X server, fcitx 4 and a text box, types a few pinyin sentences and
# prints, for each, the keys typed and the text committed.
#
#   tests/e2e/demo.sh [--stage DIR] [--prefix DIR] [--im NAME] [run_e2e.py options...]
#
#   --stage DIR   take the module from a DESTDIR stage or install prefix
#                 instead of the system's fcitx folders
#   --prefix DIR  the product's install prefix for the module (WENLORA_PREFIX);
#                 default with --stage: DIR/opt/apps/wenlora when it exists
#   --im NAME     the input method to type with (default: wenlora)
#
# Nothing outside the repository is used, and nothing is written outside a
# temporary folder.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
im=wenlora
stage=""
prefix=""
extra=()
while [ $# -gt 0 ]; do
    case "$1" in
        --stage) stage="$2"; shift 2 ;;
        --prefix) prefix="$2"; shift 2 ;;
        --im) im="$2"; shift 2 ;;
        -h|--help) sed -n '2,15p' "${BASH_SOURCE[0]}" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) extra+=("$1"); shift ;;
    esac
done

args=(--im "$im" --demo --table "$here/demo.table")
if [ -n "$stage" ]; then
    args+=(--addon-dir "$stage")
    if [ -z "$prefix" ] && [ -d "$stage/opt/apps/wenlora" ]; then
        prefix="$stage/opt/apps/wenlora"
    fi
fi
if [ -n "$prefix" ]; then
    args+=(--fcitx-env "WENLORA_PREFIX=$prefix")
fi

echo "Typing pinyin with the input method \"$im\" in fcitx 4, on a private X server:"
exec /usr/bin/python3 "$here/run_e2e.py" "${args[@]}" "${extra[@]}"
