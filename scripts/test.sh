#!/usr/bin/env bash
# Installs what is missing, checks the layout of the sources and the includes
# that cross the layers (scripts/check-includes.sh), builds with warnings as
# errors (GCC in build/, and once more with Clang in build-clang/: the
# program, the tests and their helpers, no benchmarks), and runs every test of
# build/ with ctest. ctest starts a private MariaDB server (own data folder,
# socket and port on 127.0.0.1) and a private CUPS scheduler (own
# configuration, folders and socket) before the tests that need them and stops
# them after.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/format.sh" --check
bash "$here/scripts/check-includes.sh"
bash "$here/scripts/build.sh" -DTERSOLINS_WERROR=ON
cmake -S "$here" -B "$here/build-clang" -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE="${TERSOLINS_BUILD_TYPE:-Release}" -DTERSOLINS_WERROR=ON -DTERSOLINS_BENCH=OFF >/dev/null
cmake --build "$here/build-clang" -j"$(nproc)"
cd "$here/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)"
