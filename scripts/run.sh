#!/usr/bin/env bash
# Installs what is missing, builds the optimised program and runs it: scripts/run.sh [file]
set -euo pipefail
cd "$(dirname "$0")/.."
./scripts/install-deps.sh
. scripts/env.sh
cmake --preset release >/dev/null
cmake --build --preset release --target lumivex -j "$JOBS"
exec ./build/release/lumivex "$@"
