#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test, then
# runs the tests again in the two sanitizer jobs (scripts/sanitize.sh).
# BUILD_DIR (default: build) chooses the build folder; the sanitizer jobs
# build beside it in $BUILD_DIR-asan and $BUILD_DIR-tsan. Each step prints how
# long it took, so a slow machine shows where its time goes.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

step() {
    local name="$1" started=$SECONDS
    shift
    "$@"
    echo "test.sh: $name took $((SECONDS - started)) s (total $SECONDS s)"
}

step "installing packages" bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
jobs="$(nproc)"
configure=(-DCMAKE_BUILD_TYPE=Release -DWENLORA_BUILD_TESTS=ON -DWENLORA_WERROR=ON)
[ -f "$build/CMakeCache.txt" ] || ! command -v ninja >/dev/null || configure+=(-G Ninja)
step "configuring" cmake -S . -B "$build" "${configure[@]}"
step "main build" cmake --build "$build" -j"$jobs"
step "main tests" ctest --test-dir "$build" --output-on-failure -j"$jobs"
step "address job" bash scripts/sanitize.sh address
step "thread job" bash scripts/sanitize.sh thread
