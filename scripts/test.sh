#!/usr/bin/env bash
# Installs what is missing, builds everything with the sanitizers and runs every test: the unit
# tests, each benchmark once in its quick mode, and each fuzz target for a few seconds from its
# seeds (the fuzz targets build with clang, only with the libraries they link).
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
. scripts/env.sh
cmake --preset test >/dev/null
cmake --build --preset test -j "$JOBS"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$JOBS" --target fuzz_targets
ctest --test-dir build/test --output-on-failure -j "$JOBS"
ctest --test-dir build/fuzz --output-on-failure -j "$JOBS"
