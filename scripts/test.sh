#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test: the unit
# tests, the install test and each fuzz target over its seeds. It also compiles the two other
# builds the README names, the release build with the benchmarks and the libFuzzer build, so
# that a change that breaks either is seen here; those two are compiled without optimisation,
# in folders of their own (build/check-release, build/check-fuzz). Each benchmark then runs once
# in its quick mode; the fuzz targets are not run there.
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
. scripts/env.sh
# A clean run finds nothing in the compiler cache, and filling it (hashing every header and the
# precompiled one, storing every object) cost a quarter of the build's processor time. Builds by
# hand keep the cache.
export CCACHE_DISABLE=1
# Without debug information: sanitizer reports still name every function, and the compiler and
# linker do an eighth less work. Builds by hand keep line numbers (-g1 in the preset). Each
# target is compiled as one unity source, which a build from scratch does with a fifth less
# work than in batches of twelve files; batches are quicker to redo after a change, and
# `cmake --preset test -DLUMIVEX_UNITY_BATCH=12` brings them back after this script.
unity=-DLUMIVEX_UNITY_BATCH=0
# The mail reader's fence tests run once more against the release build's reader compiled below
# (its filter lacks the sanitizers' rows). A build by hand keeps that test, trying the reader of
# the last run here; `cmake --preset test -DLUMIVEX_TEST_RELEASE_READER=` takes it out.
cmake --preset test "$unity" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" \
  -DLUMIVEX_TEST_RELEASE_READER="$PWD/build/check-release/lumivex-mail-reader" >/dev/null
cmake --build --preset test -j "$JOBS"
# The release build (program and benchmarks) and the fuzz targets, each with its preset's
# settings but without optimisation or debug information: that they compile and link is what
# is checked, at a third of the processor time.
cmake --preset release -B build/check-release "$unity" -DCMAKE_CXX_FLAGS_RELEASE="-O0 -DNDEBUG" >/dev/null
cmake --build build/check-release -j "$JOBS"
cmake --preset fuzz -B build/check-fuzz "$unity" -DCMAKE_CXX_FLAGS_DEBUG="-O0 -g0" >/dev/null
cmake --build build/check-fuzz --target fuzz_targets -j "$JOBS"
# Each test program runs its tests shuffled, in the order of one seed (1 to 99999), printed so
# that a failing order can be run again: LUMIVEX_TEST_SEED=<seed> ./scripts/test.sh, or one program
# with GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<seed>.
seed="${LUMIVEX_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "The tests run shuffled with seed $seed."
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
ctest --test-dir build/test --output-on-failure -j "$JOBS" ||
  { echo "The tests failed with seed $seed: LUMIVEX_TEST_SEED=$seed ./scripts/test.sh repeats their order." >&2; exit 1; }
# Every benchmark once in its quick mode (small inputs, one round, side by side), from the release
# build compiled above: one that exits non-zero (an error, a crash, a thrown exception) fails the
# tests; a missed goal does not, as the quick mode's figures say nothing of speed.
LUMIVEX_BENCH_QUICK=1 bench/table.sh build/check-release
