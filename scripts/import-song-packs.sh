#!/usr/bin/env bash
# Brings real songs beside the built-in ones: imports the free song packs that
# scripts/install-deps.sh installed into the content the release build's game
# reads (build/release/content/packs), once. Nothing from the packs is
# committed; a machine without them plays our own songs.
set -uo pipefail
cd "$(dirname "$0")/.."

SONGS_DIR="${SQG_SONG_PACKS_DIR:-/usr/share/games/fretsonfire/data/songs}"
BUILD=build/release
BIN="$BUILD/bin/sqguitar"
OUT="$BUILD/content/packs"
STAMP="$OUT/.song-packs-imported"
# Bumped when an import would give other codes or charts than before.
FORMAT=2

[ -d "$SONGS_DIR" ] && [ -x "$BIN" ] || exit 0

# What was imported: the format and every song folder of the packs. Another
# pack installed, or a newer importer, imports again.
signature="$(echo "format $FORMAT"; find "$SONGS_DIR" -name song.ini -printf '%h\n' | sort)"
if [ -f "$STAMP" ] && [ "$(cat "$STAMP")" = "$signature" ]; then
  exit 0
fi

# Start from the built-in songs alone, so songs of an earlier import under
# other codes do not linger. Results in the save stay: they follow the codes,
# which do not change from one import to the next.
imported=("$OUT"/*/song.json)
if [ -f "${imported[0]}" ]; then
  for described in "${imported[@]}"; do rm -rf "$(dirname "$described")"; done
  rm -rf "$OUT/songs" "$OUT/catalogue.json" "$OUT/tracks.json" "$STAMP"
  cmake --build "$BUILD" --target sqg_content_packs_built >/dev/null || exit 0
fi

echo "importing the song packs from $SONGS_DIR (once)..." >&2
if "$BIN" content import-fof "$SONGS_DIR" --out "$OUT" >/dev/null; then
  echo "$signature" >"$STAMP"
else
  echo "some songs could not be imported; see the messages above" >&2
fi
exit 0
