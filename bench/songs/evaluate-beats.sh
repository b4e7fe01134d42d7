#!/usr/bin/env bash
# Scores the generated charts against the human charts of Frets-on-Fire
# song packs, beside aubio's default onsets put through the same note gaps.
#
#   bench/songs/evaluate-beats.sh            # tuning pack, leave-one-song-out,
#                                            # then the held-out pack
#   bench/songs/evaluate-beats.sh PACK_DIR   # any other pack, shipped settings,
#                                            # through `sqguitar generate`
#
# With no argument the muldjord pack (the only one the detector is tuned on)
# is scored leave-one-song-out: every song with the settings, from the grid
# below, that did best on the other three songs, so the figures say how the
# tuning does on music it has not seen. Then the sectoid pack, which no
# choice was ever made by, is scored as a second table with the shipped
# settings through the real command line. A pack folder given as argument is
# scored that way alone.
#
# For each song the backing track and the guitar stem are mixed into one
# file, as a player's own music would be, and matched one-to-one with the
# pack's chart of each difficulty at +-50 ms and +-100 ms.
#
# Environment: BUILD_DIR (default build/release) is configured and built in
# Release mode when needed.
set -euo pipefail

ROOT="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"
BUILD_DIR="${BUILD_DIR:-$ROOT/build/release}"
PACKS_ROOT=/usr/share/games/fretsonfire/data/songs
TUNING_PACK="$PACKS_ROOT/muldjord"

HELD_OUT_PACK="$PACKS_ROOT/sectoid"

# The settings the tuning chooses among: the thresholds of the full band and
# the snare band (each a quantile of the band's own recent flux in the song),
# the masking ratio and the weight of the song's pulse in masking.
GRID=(--grid energy.quantile=0.75,0.8,0.85 --grid snare.quantile=0.8,0.85,0.9 --grid maskRatio=0.6,0.7,0.8
      --grid gridWeight=0,2,4)

packs=("$@")
[ ${#packs[@]} -eq 0 ] && packs=("$TUNING_PACK" "$HELD_OUT_PACK")

# The packs are CC BY-SA songs from Debian; they are only ever read from the
# system folder, never copied into the repository.
need=()
for pack in "${packs[@]}"; do
  if [ ! -d "$pack" ]; then
    case "$pack" in
      "$PACKS_ROOT/muldjord") need+=(fretsonfire-songs-muldjord) ;;
      "$PACKS_ROOT/sectoid") need+=(fretsonfire-songs-sectoid) ;;
      *) echo "no such pack: $pack" >&2; exit 1 ;;
    esac
  fi
done
command -v aubioonset >/dev/null 2>&1 || need+=(aubio-tools)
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

if [ $# -eq 0 ]; then
  echo "== $TUNING_PACK: leave-one-song-out"
  "$BUILD_DIR/bin/sqg-evaluate-beats" --aubio "${GRID[@]}" "$TUNING_PACK"
  echo
  echo "== $HELD_OUT_PACK: held out, shipped settings"
  exec "$BUILD_DIR/bin/sqg-evaluate-beats" --aubio --sqguitar "$BUILD_DIR/bin/sqguitar" "$HELD_OUT_PACK"
fi
exec "$BUILD_DIR/bin/sqg-evaluate-beats" --aubio --sqguitar "$BUILD_DIR/bin/sqguitar" "${packs[@]}"
