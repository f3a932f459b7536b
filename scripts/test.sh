#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test with ctest. ctest starts
# a private MariaDB server (own data folder, socket and port on 127.0.0.1) before
# the tests and stops it after them.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
cd "$here/build"
export QT_QPA_PLATFORM=offscreen
ctest --output-on-failure -j"$(nproc)"
