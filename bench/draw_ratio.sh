#!/usr/bin/env bash
# Processor time per presented frame of two game binaries, in a real window under Xvfb, on the
# light path (--software) and the default one, and the ratio of the new to the old.
#
#   bench/draw_ratio.sh [OLD_BINARY [NEW_BINARY]]
#
# Without OLD_BINARY the script builds one from the commit this branch left main at (git
# merge-base HEAD main) in /tmp/quorvel-draw-base; NEW_BINARY defaults to build/default/quorvel.
# Each binary plays the heaviest level room from its recording with no frame pacing, once for
# SHORT and once for LONG frames; the difference of the two processor times (user + system of the
# game's process and its threads, not the X server's) over the difference of frames is the cost
# of a presented frame without the start-up. The best of ROUNDS pairs counts.
set -euo pipefail
here=$(cd "$(dirname "$0")/.." && pwd)
room=${ROOM:-Room_C6_Lvl3}
short=${SHORT:-120}
long=${LONG:-900}
rounds=${ROUNDS:-3}

old=${1:-}
new=${2:-$here/build/default/quorvel}
if [[ -z $old ]]; then
  base=/tmp/quorvel-draw-base
  commit=$(git -C "$here" merge-base HEAD main)
  if [[ ! -x $base/build/quorvel || $(cat "$base/commit" 2>/dev/null) != "$commit" ]]; then
    rm -rf "$base" && mkdir -p "$base"
    git -C "$here" archive "$commit" | tar -x -C "$base"
    cmake -S "$base" -B "$base/build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUORVEL_TESTS=OFF \
      -DQUORVEL_BENCH=OFF >/dev/null
    cmake --build "$base/build" -j 8 --target quorvel >/dev/null
    echo "$commit" >"$base/commit"
  fi
  old=$base/build/quorvel
fi

# Processor seconds of one run of the game for $2 frames with the options in $3.
cpu() {
  local bin=$1 frames=$2 opts=$3 out
  out=$(mktemp)
  # shellcheck disable=SC2086
  xvfb-run -a -s '-screen 0 1280x720x24' /usr/bin/time -f '%U %S' -o "$out" \
    "$bin" $opts --fast --room "$room" --replay "$here/content/levels/recordings" --quit-after "$frames" \
    >/dev/null 2>&1 || true
  awk '{ printf "%.4f", $1 + $2 }' "$out"
  rm -f "$out"
}

# Milliseconds of processor time per presented frame: the best of the rounds.
perFrame() {
  local bin=$1 opts=$2 best="" a b ms
  for ((i = 0; i < rounds; ++i)); do
    a=$(cpu "$bin" "$short" "$opts")
    b=$(cpu "$bin" "$long" "$opts")
    ms=$(awk -v a="$a" -v b="$b" -v n=$((long - short)) 'BEGIN { printf "%.3f", (b - a) * 1000 / n }')
    if [[ -z $best ]] || awk -v m="$ms" -v b="$best" 'BEGIN { exit !(m < b) }'; then best=$ms; fi
  done
  echo "$best"
}

echo "room $room, frames $short and $long, best of $rounds"
for path in software default; do
  opts=""
  [[ $path == software ]] && opts="--software"
  o=$(perFrame "$old" "$opts")
  n=$(perFrame "$new" "$opts")
  awk -v p="$path" -v o="$o" -v n="$n" \
    'BEGIN { printf "%-8s before %7.3f ms  after %7.3f ms  ratio %.3f\n", p, o, n, n / o }'
done
