#!/usr/bin/env bash
# Configures and builds into build/ (program, tests and benchmarks). Arguments
# go to the configure step, e.g. -DTERSOLINS_WERROR=ON.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -DCMAKE_BUILD_TYPE="${TERSOLINS_BUILD_TYPE:-Release}" "$@" >/dev/null
cmake --build build -j"$(nproc)"
