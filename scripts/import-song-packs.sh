#!/usr/bin/env bash
# Brings real songs beside the built-in ones: installs Debian's free song packs
# when they can be had, and imports them into the release build's content once.
# Nothing from the packs is committed; a machine without them plays our own songs.
set -uo pipefail
cd "$(dirname "$0")/.."

PACKS=(fretsonfire-songs-muldjord fretsonfire-songs-sectoid)
SONGS_DIR=/usr/share/games/fretsonfire/data/songs
BIN=build/release/bin/sqguitar
OUT=build/release/content/packs
STAMP="$OUT/.song-packs-imported"

if [ ! -d "$SONGS_DIR" ] && [ "$(id -u)" -eq 0 ]; then
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${PACKS[@]}" >/dev/null 2>&1 ||
    echo "song packs not available; playing the built-in songs only" >&2
fi

if [ -d "$SONGS_DIR" ] && [ -x "$BIN" ] && [ ! -f "$STAMP" ]; then
  mkdir -p "$OUT"
  echo "importing the song packs from $SONGS_DIR (once)..." >&2
  if "$BIN" content import-fof "$SONGS_DIR" --out "$OUT" >/dev/null; then
    touch "$STAMP"
  else
    echo "some songs could not be imported; see the messages above" >&2
  fi
fi
exit 0
