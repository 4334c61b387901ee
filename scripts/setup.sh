#!/usr/bin/env bash
# Installs the Debian packages the project builds with; skips what is already there.
set -euo pipefail

packages=(
    build-essential cmake ninja-build pkg-config
    libbullet-dev librecast-dev libglm-dev libsqlite3-dev nlohmann-json3-dev libcurl4-openssl-dev libssl-dev libcpp-httplib-dev
    libgtest-dev libgmock-dev libbenchmark-dev
    libsdl2-dev libimgui-dev libgl-dev libgl1-mesa-dri zlib1g-dev fonts-dejavu-core xvfb xauth
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "setup: installing ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
