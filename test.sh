#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the normal build, the
# sanitizer build, the debug build (whose debug shortcuts only it compiles in), the fuzz targets
# for a bounded time and a short benchmark pass.
#
# Under CI (CI=true) every test must run: a skip means a check was not made, and fails the run.
# Locally skips are listed and counted. (The window tests' child halves, suites named
# *WindowChild, run only inside their parent's window and are not listed by ctest at all.)
#
# Order: every build first; then each build's unit tests, which fill the machine; then the three
# builds' window tests side by side, each set one test at a time on a display of its own, with
# nothing else running (a busy machine slows a game's frames against its script's keys); then the
# fuzz targets side by side and the benchmarks. The time of each stage is printed at the end, also
# when a stage fails.
set -euo pipefail
cd "$(dirname "$0")"
QUORVEL_TEST_PACKAGES=1 scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorvel-ccache}"
export CCACHE_BASEDIR="$PWD"
# The build folder's own path is left out of the cache keys, so another checkout (CI's clean
# clone) reuses what this one compiled.
export CCACHE_NOHASHDIR=true
export ASAN_OPTIONS=detect_leaks=1
jobs="$(nproc)"
ci=0
case "${CI:-}" in "" | 0 | false) ;; *) ci=1 ;; esac
presets=(default asan debug)

stage_times=()
stage_name=""
stage_start=0
begin_stage() {
  stage_name="$1"
  stage_start=$SECONDS
  echo "== $1"
}
end_stage() {
  stage_times+=("$(printf '%-26s %5d s' "$stage_name" $((SECONDS - stage_start)))")
  stage_name=""
}
print_stage_times() {
  [ -n "$stage_name" ] && stage_times+=("$(printf '%-26s %5d s (stopped here)' "$stage_name" $((SECONDS - stage_start)))")
  echo "== stage times"
  printf '  %s\n' "${stage_times[@]}"
  printf '  %-26s %5d s\n' "total" "$SECONDS"
}
trap print_stage_times EXIT

for preset in "${presets[@]}"; do
  begin_stage "build: $preset"
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = debug ]; then
    # Only the tests and the game they drive: the benchmarks and tools mean nothing unoptimised.
    cmake --build --preset "$preset" -j "$jobs" --target quorvel_tests
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
  end_stage
done
begin_stage "build: fuzz"
scripts/fuzz.sh build
end_stage

passed=0
skipped=0
unexpected=()
# Counts what one ctest summary says passed and what it skipped.
count_summary() {
  local preset="$1" out="$2" total skips name
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$out")
  # ctest lists what did not run as "<number> - <name> (Skipped)".
  skips=$(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$out")
  for name in $skips; do
    total=$((${total:-0} - 1))
    unexpected+=("$preset: $name")
    skipped=$((skipped + 1))
  done
  passed=$((passed + ${total:-0}))
}

for preset in "${presets[@]}"; do
  begin_stage "unit tests: $preset"
  out="build/$preset/ctest-unit.txt"
  ctest --test-dir "build/$preset" -L unit -j "$jobs" --output-on-failure --timeout 300 | tee "$out"
  count_summary "$preset" "$out"
  end_stage
done

begin_stage "window tests: ${presets[*]}"
pids=()
for preset in "${presets[@]}"; do
  ctest --test-dir "build/$preset" -L window --output-on-failure --timeout 300 \
    > "build/$preset/ctest-window.txt" 2>&1 &
  pids+=($!)
done
failed_sets=()
for i in "${!presets[@]}"; do
  if ! wait "${pids[$i]}"; then failed_sets+=("${presets[$i]}"); fi
done
for preset in "${presets[@]}"; do
  echo "-- window tests: $preset"
  cat "build/$preset/ctest-window.txt"
done
if [ ${#failed_sets[@]} -gt 0 ]; then
  echo "window tests failed in: ${failed_sets[*]}"
  exit 1
fi
for preset in "${presets[@]}"; do count_summary "$preset" "build/$preset/ctest-window.txt"; done
end_stage

if [ ${#unexpected[@]} -gt 0 ]; then
  echo "== skipped tests (a check not made):"
  printf '  %s\n' "${unexpected[@]}"
  if [ "$ci" = 1 ]; then
    echo "suite: FAILED: ${skipped} tests skipped under CI, where every test must run"
    exit 1
  fi
fi

begin_stage "fuzz"
scripts/fuzz.sh run
end_stage
if [ -x build/default/quorvel_bench ]; then
  begin_stage "benchmarks (short pass)"
  build/default/quorvel_bench --benchmark_min_time=0.05
  end_stage
fi

print_stage_times
trap - EXIT
# One closing line for the whole run (a failure above has already stopped the script).
echo "suite: ${passed} passed, 0 failed, ${skipped} skipped"
