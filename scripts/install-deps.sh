#!/usr/bin/env bash
# Installs the Debian packages the program and its tests need; skips those present.
set -euo pipefail
packages=(cmake g++ clang clang-format make pkg-config libgtest-dev libbenchmark-dev qt6-base-dev qt6-base-dev-tools
  libqt6sql6-sqlite libqt6sql6-mysql libsodium-dev libsqlite3-dev
  mariadb-server mariadb-client poppler-utils fonts-dejavu-core fonts-liberation2
  xvfb xauth x11-utils cups cups-client cups-filters printer-driver-cups-pdf python3)
missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  SUDO=""
  [ "$(id -u)" -eq 0 ] || SUDO="sudo"
  $SUDO apt-get update
  DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends "${missing[@]}"
fi
