#!/usr/bin/env bash
# Installs what is missing, builds everything and runs the whole test suite:
# the normal build, the sanitizer build, the fuzz targets for a bounded time and a short benchmark pass.
set -euo pipefail
cd "$(dirname "$0")"
QUORVEL_TEST_PACKAGES=1 scripts/setup.sh
export CCACHE_DIR="${CCACHE_DIR:-$HOME/.cache/quorvel-ccache}"
export CCACHE_BASEDIR="$PWD"
jobs="$(nproc)"

for preset in default asan; do
  echo "== build: $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

passed=0
skipped=0
for preset in default asan; do
  echo "== tests: $preset"
  out="build/$preset/ctest-summary.txt"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 300 | tee "$out"
  total=$(sed -n 's/.*tests passed, 0 tests failed out of \([0-9]*\).*/\1/p' "$out")
  skip=$(grep -c '(Skipped)' "$out" || true)
  passed=$((passed + ${total:-0} - skip))
  skipped=$((skipped + skip))
done

scripts/fuzz.sh
if [ -x build/default/quorvel_bench ]; then
  echo "== benchmarks (short pass)"
  build/default/quorvel_bench --benchmark_min_time=0.05
fi

# One closing line for the whole run (a failure above has already stopped the script).
echo "suite: ${passed} passed, 0 failed, ${skipped} skipped"
