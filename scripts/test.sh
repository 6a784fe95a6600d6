#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test: the unit
# tests, the install test and each fuzz target over its seeds. The benchmarks are built by the
# release preset.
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
ctest --test-dir build/test --output-on-failure -j "$JOBS"
