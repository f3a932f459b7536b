#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program in its own working
# directory (workdir/ beside the sources, or $TERSOLINS_WORKDIR), where it keeps
# User.ini, tersolins.db and its text files.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
bash "$here/scripts/install-deps.sh"
bash "$here/scripts/build.sh"
work="${TERSOLINS_WORKDIR:-$here/workdir}"
mkdir -p "$work"
[ -f "$work/tersolins.sql" ] || cp "$here/sql/tersolins.sql" "$work/tersolins.sql"
cd "$work"
exec "$here/build/tersolins"
