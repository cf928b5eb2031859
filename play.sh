#!/usr/bin/env bash
# Installs what the game needs, builds it in build-game/ and starts it.
# The tests build apart, in build/ (./test.sh), with their own settings.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
tools/build.sh build-game -DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_TESTS=OFF -DQUILL_BUILD_BENCH=OFF -DQUILL_WERROR=OFF
exec build-game/bin/kelmir "$@"
