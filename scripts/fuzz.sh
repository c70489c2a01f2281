#!/usr/bin/env bash
# Builds the fuzz targets and runs each for a bounded time on its seed corpus, all side by side
# (each target is one process on one core).
#   scripts/fuzz.sh          build, then run
#   scripts/fuzz.sh build    only build
#   scripts/fuzz.sh run      only run what was built
set -euo pipefail
cd "$(dirname "$0")/.."
ls fuzz/*.cpp >/dev/null 2>&1 || exit 0
what="${1:-all}"
seconds="${QUORVEL_FUZZ_SECONDS:-60}"
if [ "$what" != run ]; then
  cmake --preset fuzz >/dev/null
  cmake --build --preset fuzz -j "$(nproc)"
fi
[ "$what" = build ] && exit 0

names=()
pids=()
for src in fuzz/*.cpp; do
  name="$(basename "$src" .cpp)"
  corpus="fuzz/corpus/$name"
  work="build/fuzz/corpus-$name"
  mkdir -p "$work"
  [ -d "$corpus" ] && cp -n "$corpus"/* "$work"/ 2>/dev/null || true
  echo "== fuzz: $name for ${seconds}s"
  "build/fuzz/$name" -max_total_time="$seconds" -rss_limit_mb=2048 -timeout=10 -print_final_stats=1 \
    "$work" > "build/fuzz/$name.log" 2>&1 &
  names+=("$name")
  pids+=($!)
done
failed=()
for i in "${!names[@]}"; do
  if ! wait "${pids[$i]}"; then failed+=("${names[$i]}"); fi
done
for name in "${names[@]}"; do
  echo "-- fuzz: $name"
  # The run's closing statistics, and everything when it found a fault.
  if printf '%s\n' "${failed[@]}" | grep -qx "$name"; then cat "build/fuzz/$name.log"; else tail -n 12 "build/fuzz/$name.log"; fi
done
if [ ${#failed[@]} -gt 0 ]; then
  echo "fuzz: a fault was found by: ${failed[*]}"
  exit 1
fi
