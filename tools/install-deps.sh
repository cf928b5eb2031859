#!/usr/bin/env bash
# Installs the Debian packages the project needs; does nothing when all are present.
#   tools/install-deps.sh          what building and playing the game needs
#   tools/install-deps.sh --tests  that, and the test, benchmark and headless packages
set -euo pipefail

packages=(
  build-essential cmake ninja-build ccache pkg-config
  libsdl2-dev libgl-dev libglu1-mesa-dev libx11-dev libgl1-mesa-dri libstb-dev
  libopenal-dev libvorbis-dev libogg-dev liblua5.1-0-dev
  libcairo2-dev fonts-dejavu-core fonts-dejavu-extra
)
if [[ "${1:-}" == "--tests" ]]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libbox2d-dev libchipmunk-dev
    xvfb xauth
  )
fi

missing=()
for p in "${packages[@]}"; do
  status=$(dpkg-query -W -f='${Status}' "$p" 2>/dev/null || true)
  [[ "$status" == "install ok installed" ]] || missing+=("$p")
done
[[ ${#missing[@]} -eq 0 ]] && exit 0

sudo=()
[[ $(id -u) -eq 0 ]] || sudo=(sudo)
echo "Installing: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
"${sudo[@]}" apt-get update -qq
"${sudo[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" >/dev/null
