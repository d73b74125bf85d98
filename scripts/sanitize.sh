#!/usr/bin/env bash
# Builds the tests of one sanitizer job instrumented and runs them:
#   address  AddressSanitizer with leak detection and UndefinedBehaviorSanitizer
#            over every test program (ctest label sanitize-address)
#   thread   ThreadSanitizer over the programs that drive threads of ours
#            (ctest label sanitize-thread)
# Builds into ${BUILD_DIR:-build}-asan or -tsan. The dependencies must be
# installed (scripts/install-deps.sh; scripts/test.sh does it and runs both).
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."

job="${1:-}"
supp="$PWD/tests/sanitizers"
case "$job" in
address)
    sanitize=address,undefined
    suffix=asan
    # Freed memory waits in a 32 MiB quarantine before it is reused (256 MiB
    # by default). Loading the real engine makes millions of short-lived
    # allocations inside libime; a quarantine that large more than doubles
    # the time of every test that loads it and catches nothing more there,
    # since the load churns through more than either size anyway.
    export ASAN_OPTIONS="halt_on_error=1:detect_leaks=1:detect_stack_use_after_return=1:strict_init_order=1:quarantine_size_mb=32"
    export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
    export LSAN_OPTIONS="suppressions=$supp/lsan.supp:print_suppressions=0"
    ;;
thread)
    sanitize=thread
    suffix=tsan
    # gRPC, protobuf and abseil are not instrumented: TSan cannot see their
    # locks, and would report their own frees and copies as races with our
    # code. ignore_noninstrumented_modules leaves out what such libraries call;
    # every access of our own code is still checked.
    export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:ignore_noninstrumented_modules=1:suppressions=$supp/tsan.supp:print_suppressions=0"
    ;;
*)
    echo "usage: $0 address|thread" >&2
    exit 2
    ;;
esac

main="${BUILD_DIR:-build}"
build="$main-$suffix"
jobs="$(nproc)"
configure=(-DCMAKE_BUILD_TYPE=Release -DWENLORA_BUILD_TESTS=ON)
[ -f "$build/CMakeCache.txt" ] || ! command -v ninja >/dev/null || configure+=(-G Ninja)
# The generators that make tables and pictures at build time are taken from
# the main build when there is one: instrumented, they would only cost time.
if [ -f "$main/CMakeCache.txt" ]; then
    cmake --build "$main" -j"$jobs" --target wenlora_build_tools
    configure+=(-DWENLORA_BUILD_TOOLS_FROM="$(cd "$main" && pwd)")
fi
# -Werror is for the shipped build; an instrumented build may warn differently.
cmake -S . -B "$build" "${configure[@]}" -DWENLORA_SANITIZE="$sanitize" -DWENLORA_WERROR=OFF
started=$SECONDS
cmake --build "$build" -j"$jobs" --target "sanitize_${job}_tests"
echo "sanitize.sh $job: build took $((SECONDS - started)) s"
# ThreadSanitizer's runtime cannot map its shadow memory on kernels that
# randomise more address bits than it expects; without randomisation it always
# can. Where the personality change is not allowed (some containers) the tests
# run as they are.
run=()
if [ "$job" = thread ] && setarch "$(uname -m)" -R true 2>/dev/null; then
    run=(setarch "$(uname -m)" -R)
fi
started=$SECONDS
"${run[@]}" ctest --test-dir "$build" --output-on-failure -j"$jobs" -L "sanitize-$job"
echo "sanitize.sh $job: tests took $((SECONDS - started)) s"
