#!/usr/bin/env bash
# Installs what is missing, builds, and runs the whole suite headless.
#   ./test.sh             optimised build in build/
#   ./test.sh --sanitize  AddressSanitizer + UndefinedBehaviorSanitizer build in build-asan/
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh --tests

dir=build
args=(-DCMAKE_BUILD_TYPE=Release -DQUILL_BUILD_TESTS=ON -DQUILL_BUILD_BENCH=ON -DQUILL_WERROR=ON)
if [[ "${1:-}" == "--sanitize" ]]; then
  dir=build-asan
  # Line tables are all the sanitizers' stack traces need for file:line;
  # full debug information makes each object twice as large and its compile
  # a fifth slower.
  args=(-DCMAKE_BUILD_TYPE=RelWithDebInfo "-DCMAKE_CXX_FLAGS_RELWITHDEBINFO=-O2 -g1 -DNDEBUG"
        -DQUILL_SANITIZE=ON -DQUILL_BUILD_TESTS=ON -DQUILL_BUILD_BENCH=OFF -DQUILL_WERROR=ON)
  # The runtime guesses where a library's dynamic thread-local block lies
  # from glibc's heap header; for the GL driver's threads the guess is now
  # and then garbage, and the leak scan at exit crashes reading it. Our own
  # thread-local data sits in the static block, which is still scanned.
  export ASAN_OPTIONS=detect_leaks=1:abort_on_error=0:strict_string_checks=1:intercept_tls_get_addr=0
  export LSAN_OPTIONS=suppressions=$PWD/tools/lsan.supp:print_suppressions=0
  export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
fi
tools/build.sh "$dir" "${args[@]}"

# No real display or sound card: a virtual X server with software OpenGL,
# OpenAL's null device, and message boxes printed instead of shown.
export ALSOFT_DRIVERS=null QUILL_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1
xvfb-run -a -s "-screen 0 1024x768x24" \
  ctest --test-dir "$dir" --output-on-failure -j "$(nproc)"
