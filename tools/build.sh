#!/usr/bin/env bash
# Configures and builds one tree. Usage: tools/build.sh <build-dir> [cmake args...]
set -euo pipefail
cd "$(dirname "$0")/.."
# Cache hits across clones in other folders (CI builds a fresh clone).
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1
dir=$1; shift
cmake -S . -B "$dir" -G Ninja "$@" >/dev/null
# QUILL_JOBS caps parallel compiles when several trees build on one machine.
cmake --build "$dir" -j "${QUILL_JOBS:-$(nproc)}"
