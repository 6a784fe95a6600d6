#!/usr/bin/env bash
# The thread check: builds the thread-heavy test programs with ThreadSanitizer (GCC, build/tsan)
# and runs them as the tsan presets say (tests/tsan.supp, each program 20 minutes at most).
# It builds only the programs the tsan test preset runs (and what they need), with as many jobs
# as there are processors (JOBS=<n> sets fewer). Each test program runs its tests shuffled, as the
# test command runs them, in the order of one seed (1 to 99999), printed so that a failing order
# can be run again: LUMIVEX_TEST_SEED=<seed> ./scripts/thread-check.sh, or one program with
# GTEST_SHUFFLE=1 GTEST_RANDOM_SEED=<seed>. Arguments go on to ctest (-R test_platform_shellns
# runs one program).
set -euo pipefail
cd "$(dirname "$0")/.."
. scripts/env.sh
cmake --preset tsan >/dev/null
# The programs that the preset's tests run: each test's command, as the build folder lists it.
mapfile -t programs < <(join <(ctest --preset tsan -N | sed -n 's/^ *Test *#[0-9]*: //p' | sort) \
  <(find build/tsan -name CTestTestfile.cmake -exec sed -n 's|^add_test(\[=\[\([^]]*\)\]=\] "\([^"]*\)".*|\1 \2|p' {} + | sort) |
  sed 's|.*/||' | sort -u)
[ ${#programs[@]} -gt 0 ] || { echo "The tsan test preset lists no test." >&2; exit 1; }
nice cmake --build --preset tsan -j "$JOBS" --target "${programs[@]}"
seed="${LUMIVEX_TEST_SEED:-$(( (RANDOM * 32768 + RANDOM) % 99999 + 1 ))}"
echo "The thread check runs shuffled with seed $seed."
export GTEST_SHUFFLE=1 GTEST_RANDOM_SEED="$seed"
ctest --preset tsan -j "$JOBS" "$@" ||
  { echo "The thread check failed with seed $seed: LUMIVEX_TEST_SEED=$seed ./scripts/thread-check.sh repeats its order." >&2; exit 1; }
