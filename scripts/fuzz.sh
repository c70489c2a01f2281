#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time on its seed corpus.
set -euo pipefail
cd "$(dirname "$0")/.."
ls fuzz/*.cpp >/dev/null 2>&1 || exit 0
seconds="${QUORVEL_FUZZ_SECONDS:-60}"
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"
for src in fuzz/*.cpp; do
  name="$(basename "$src" .cpp)"
  corpus="fuzz/corpus/$name"
  work="build/fuzz/corpus-$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  echo "== fuzz: $name for ${seconds}s"
  "build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 "$work"
done
