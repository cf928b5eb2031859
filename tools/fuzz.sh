#!/usr/bin/env bash
# Runs one fuzz target under libFuzzer for a while.
#   tools/fuzz.sh TARGET [SECONDS] [libFuzzer options...]   (default 60 s)
#   tools/fuzz.sh --list
# Builds build-fuzz/ with clang (AddressSanitizer, UndefinedBehaviorSanitizer
# and libFuzzer's coverage), writes the seed corpus, and keeps what the run
# finds: new inputs in build-fuzz/fuzz/corpus/TARGET, failing inputs in
# build-fuzz/fuzz/artifacts/TARGET. Replay one with
#   build-fuzz/bin/fuzz_TARGET FILE
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
dir=build-fuzz
export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=1

targets=$(sed -n 's/^quill_fuzz_target(\([a-z_]*\) .*/\1/p' fuzz/CMakeLists.txt)
if [[ "${1:-}" == "--list" || $# -lt 1 ]]; then
  echo "$targets"
  [[ $# -ge 1 ]] && exit 0 || exit 2
fi
target=$1; shift
seconds=${1:-60}; [[ $# -gt 0 ]] && shift
if ! grep -qx "$target" <<<"$targets"; then
  echo "no fuzz target '$target'; one of:" >&2
  echo "$targets" >&2
  exit 2
fi

# Programs the build runs (the resource generator) are instrumented too.
export ASAN_OPTIONS=detect_leaks=0
seeds=$dir/fuzz/seeds
# Several targets may run at once: one of them builds and writes seeds at a time.
mkdir -p "$dir"
(
  flock 9
  if [[ ! -f $dir/build.ninja ]]; then
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DQUILL_FUZZ=ON -DQUILL_BUILD_TESTS=OFF -DQUILL_BUILD_BENCH=OFF >/dev/null
  fi
  cmake --build "$dir" -j "$(nproc)" --target "fuzz_$target" fuzz_seeds >/dev/null
  "$dir/bin/fuzz_seeds" "$seeds" >/dev/null
) 9>"$dir/.fuzz-build.lock"
corpus=$dir/fuzz/corpus/$target
artifacts=$dir/fuzz/artifacts/$target
mkdir -p "$corpus" "$artifacts"
# Damaged files the project keeps are part of the corpus.
regress=()
for d in tests/*/data/regress/"$target" fuzz/regress/"$target"; do
  [[ -d $d ]] && regress+=("$d")
done

export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tools/lsan.supp:print_suppressions=0
export UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1
export ALSOFT_DRIVERS=null QUILL_HEADLESS=1 LIBGL_ALWAYS_SOFTWARE=1
run=("$dir/bin/fuzz_$target" "$corpus" "$seeds/$target" "${regress[@]}"
     -max_total_time="$seconds" -timeout=30 -rss_limit_mb=2048 -malloc_limit_mb=512
     -artifact_prefix="$artifacts/" -print_final_stats=1 "$@")
# Targets that make textures need a display.
if [[ $target =~ ^(font_metrics|object_graph|scene_node|gui_skin|gui_hud)$ && -z "${DISPLAY:-}" ]]; then
  exec xvfb-run -a -s "-screen 0 1024x768x24" "${run[@]}"
fi
exec "${run[@]}"
