#!/usr/bin/env bash
# Installs every Debian package that building, testing and running the project
# need. The package names live in scripts/deps/*.list (one per line, "#" starts
# a comment) so each part of the tree keeps its own list.
# Idempotent: when everything is already installed it does nothing.
set -euo pipefail

here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

if [ "$(id -u)" -ne 0 ]; then
    if command -v sudo >/dev/null 2>&1; then
        exec sudo -E bash "$0" "$@"
    fi
    echo "install-deps: run as root (apt-get needs it)" >&2
    exit 1
fi

mapfile -t packages < <(cat "$here"/deps/*.list | sed -e 's/#.*//' -e 's/[[:space:]]\+//g' | grep -v '^$' | sort -u)

missing=()
for p in "${packages[@]}"; do
    status="$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)"
    [ "$status" = "installed" ] || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "install-deps: all ${#packages[@]} packages are installed"
    exit 0
fi

echo "install-deps: installing ${#missing[@]} packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${packages[@]}"
