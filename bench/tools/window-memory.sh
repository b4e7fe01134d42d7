#!/usr/bin/env bash
# Resident size of the whole game in a window while a ten-minute song plays.
# Packs a content folder whose one song is the first built-in song looped to
# the length asked for (ffmpeg), plays it with `sqguitar autoplay` in a window
# on an X display (Xvfb), and samples the process's VmRSS every few seconds.
#
#   bench/tools/window-memory.sh BUILD_DIR DISPLAY [SECONDS_OF_MUSIC] [SECONDS_TO_SAMPLE]
#   e.g. Xvfb :34 -screen 0 540x960x24 & bench/tools/window-memory.sh build/release :34 600 240
# SDL's variables pass through, e.g. SDL_RENDER_DRIVER=opengl to measure its
# OpenGL renderer where the game would pick the software one. Each line also
# gives the CPU time the game has used so far; the last names the renderer.
set -euo pipefail
build=$(realpath "$1")
display=$2
length=${3:-600}
sample=${4:-240}
root=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

code=sq_rock_01
mkdir -p "$work/songs/$code" "$work/audio"
cp "$root/content/songs/$code/"{easy,medium,hard}.json "$work/songs/$code/"
ffmpeg -loglevel error -stream_loop -1 -i "$build/content/songs/$code.ogg" -t "$length" -c:a libvorbis "$work/audio/$code.ogg"
python3 - "$root/content/songs/catalogue.json" "$work/catalogue.json" "$code" "$length" <<'PY'
import json, sys
source, out, code, length = sys.argv[1], sys.argv[2], sys.argv[3], float(sys.argv[4])
tracks = [t for t in json.load(open(source))["m_tracks"] if t["internalCode"] == code]
tracks[0]["trackData"]["Duration"] = length
tracks[0]["trackData"]["DurationString"] = "%d:%02d" % (length // 60, length % 60)
tracks[0]["trackData"]["toDownload"] = False
json.dump({"m_tracks": tracks}, open(out, "w"))
PY
"$build/bin/sqg-pack" --catalogue "$work/catalogue.json" --songs-dir "$work/songs" --audio-dir "$work/audio" \
  --out "$work/pack" >/dev/null

DISPLAY=$display "$build/bin/sqguitar" autoplay --difficulties 0 --content-source "$work/pack" \
  --data-dir "$work/data" >"$work/autoplay.log" 2>&1 &
pid=$!
peak=0
for ((t = 0; t <= sample; t += 5)); do
  kill -0 "$pid" 2>/dev/null || break
  rss=$(awk '/VmRSS/ {print int($2 / 1024)}' "/proc/$pid/status")
  ((rss > peak)) && peak=$rss
  cpu=$(awk '{printf "%.1f", ($14 + $15) / 100}' "/proc/$pid/stat")
  echo "t=${t}s rss=${rss}MB cpu=${cpu}s"
  sleep 5
done
kill "$pid" 2>/dev/null || true
wait "$pid" 2>/dev/null || true
grep -o "Drawing with SDL's [a-z0-9]* renderer" "$work/autoplay.log" | head -1 || true
echo "peak ${peak} MB over ${sample} s of a ${length} s song (goal: < 100 MB)"
