#!/usr/bin/env bash
# Configures and builds one tree. Usage: tools/build.sh <build-dir> [cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
cmake --build "$dir" -j "$(nproc)"
