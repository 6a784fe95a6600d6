#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test: the unit
# tests, the install test and each fuzz target over its seeds. The clang fuzz build and the
# benchmarks (release preset) are built by hand: with them the run would not keep within 40
# processor-minutes.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
. scripts/env.sh
# A clean run finds nothing in the compiler cache, and filling it (hashing every header and the
# precompiled one, storing every object) cost a quarter of the build's processor time. Builds by
# hand keep the cache.
export CCACHE_DISABLE=1
# Without debug information: sanitizer reports still name every function, and the compiler and
# linker do an eighth less work. Builds by hand keep line numbers (-g1 in the preset).
cmake --preset test -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" >/dev/null
cmake --build --preset test -j "$JOBS"
# Each test program runs its tests shuffled, in the order of one seed (1 to 99999), printed so
# that a failing order can be run again: LUMIVEX_TEST_SEED=<seed> ./scripts/test.sh, or one program
# with GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<seed>.
seed="${LUMIVEX_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "The tests run shuffled with seed $seed."
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
ctest --test-dir build/test --output-on-failure -j "$JOBS" ||
  { echo "The tests failed with seed $seed: LUMIVEX_TEST_SEED=$seed ./scripts/test.sh repeats their order." >&2; exit 1; }
