#!/usr/bin/env bash
# Scores the charts that `sqguitar generate` makes against the human charts
# of a Frets-on-Fire song pack (by default the muldjord pack, which the
# generator's tuning was measured on; pass another pack folder, e.g. the
# sectoid one, to check that the tuning holds beyond it).
#
# For each song the backing track and the guitar stem are mixed into one
# file, as a player's own music would be; every difficulty is generated with
# the real command line and matched one-to-one with the pack's chart of the
# same difficulty at +-50 ms and +-100 ms.
#
#   bench/songs/evaluate-beats.sh [PACK_DIR...]
#
# Environment: BUILD_DIR (default build/release) is configured and built in
# Release mode when needed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build/release}"
PACKS_ROOT=/usr/share/games/fretsonfire/data/songs

if [ $# -eq 0 ]; then
  set -- "$PACKS_ROOT/muldjord"
fi

# The packs are CC BY-SA songs from Debian; they are only ever read from the
# system folder, never copied into the repository.
need=()
for pack in "$@"; do
  if [ ! -d "$pack" ]; then
    case "$pack" in
      "$PACKS_ROOT/muldjord") need+=(fretsonfire-songs-muldjord) ;;
      "$PACKS_ROOT/sectoid") need+=(fretsonfire-songs-sectoid) ;;
      *) echo "no such pack: $pack" >&2; exit 1 ;;
    esac
  fi
done
if [ ${#need[@]} -gt 0 ]; then
  if [ "$(id -u)" -eq 0 ]; then
    DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
  else
    sudo DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${need[@]}"
  fi
fi

if [ ! -f "$BUILD_DIR/build.ninja" ] && [ ! -f "$BUILD_DIR/Makefile" ]; then
  cmake -S "$ROOT" -B "$BUILD_DIR" -G Ninja -DCMAKE_BUILD_TYPE=Release -DSQG_BUILD_CONTENT=OFF >/dev/null
fi
cmake --build "$BUILD_DIR" --target sqguitar sqg-evaluate-beats -j"$(nproc)" >/dev/null

exec "$BUILD_DIR/bin/sqg-evaluate-beats" --sqguitar "$BUILD_DIR/bin/sqguitar" "$@"
