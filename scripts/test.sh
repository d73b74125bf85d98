#!/usr/bin/env bash
# Installs the dependencies, builds everything and runs every test, then
# runs the tests again in the two sanitizer jobs (scripts/sanitize.sh).
# BUILD_DIR (default: build) chooses the build folder; the sanitizer jobs
# build beside it in $BUILD_DIR-asan and $BUILD_DIR-tsan.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

bash scripts/install-deps.sh
build="${BUILD_DIR:-build}"
jobs="$(nproc)"
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=Release -DWENLORA_BUILD_TESTS=ON
cmake --build "$build" -j"$jobs"
ctest --test-dir "$build" --output-on-failure -j"$jobs"
bash scripts/sanitize.sh address
bash scripts/sanitize.sh thread
