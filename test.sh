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

for preset in default asan; do
  echo "== tests: $preset"
  ASAN_OPTIONS=detect_leaks=1 ctest --test-dir "build/$preset" -j "$jobs" --output-on-failure --timeout 300
done

scripts/fuzz.sh
if [ -x build/default/quorvel_bench ]; then
  echo "== benchmarks (short pass)"
  build/default/quorvel_bench --benchmark_min_time=0.05
fi
