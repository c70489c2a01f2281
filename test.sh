#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite: the normal build, the
# sanitizer build, the debug build (whose debug shortcuts only it compiles in), the fuzz targets
# for a bounded time and a short benchmark pass.
#
# Under CI (CI=true) every test must run: a skip means a check was not made, and fails the run.
# Locally skips are listed and counted. (The window tests' child halves, suites named
# *WindowChild, run only inside their parent's window and are not listed by ctest at all.)
set -euo pipefail
cd "$(dirname "$0")"
QUORVEL_TEST_PACKAGES=1 scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorvel-ccache}"
export CCACHE_BASEDIR="$PWD"
jobs="$(nproc)"
ci=0
case "${CI:-}" in "" | 0 | false) ;; *) ci=1 ;; esac

for preset in default asan debug; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  if [ "$preset" = debug ]; then
    # Only the tests and the game they drive: the benchmarks and tools mean nothing unoptimised.
    cmake --build --preset "$preset" -j "$jobs" --target quorvel_tests
  else
    cmake --build --preset "$preset" -j "$jobs"
  fi
done

passed=0
skipped=0
unexpected=()
for preset in default asan debug; do
  echo "== tests: $preset"
  out="build/$preset/ctest-summary.txt"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 300 | tee "$out"
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$out")
  # ctest lists what did not run as "<number> - <name> (Skipped)".
  skips=$(sed -n 's/^[[:space:]]*[0-9][0-9]* - \(.*\) (Skipped)$/\1/p' "$out")
  for name in $skips; do
    total=$((${total:-0} - 1))
    unexpected+=("$preset: $name")
    skipped=$((skipped + 1))
  done
  passed=$((passed + ${total:-0}))
done
if [ ${#unexpected[@]} -gt 0 ]; then
  echo "== skipped tests (a check not made):"
  printf '  %s\n' "${unexpected[@]}"
  if [ "$ci" = 1 ]; then
    echo "suite: FAILED: ${skipped} tests skipped under CI, where every test must run"
    exit 1
  fi
fi

scripts/fuzz.sh
if [ -x build/default/quorvel_bench ]; then
  echo "== benchmarks (short pass)"
  build/default/quorvel_bench --benchmark_min_time=0.05
fi

# One closing line for the whole run (a failure above has already stopped the script).
echo "suite: ${passed} passed, 0 failed, ${skipped} skipped"
