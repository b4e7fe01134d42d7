#!/usr/bin/env bash
# Builds sqguitar in release mode and starts the game. Extra arguments go to
# the game (see `build/release/bin/sqguitar --help`).
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

JOBS="${JOBS:-$(nproc)}"
GEN=()
command -v ninja >/dev/null 2>&1 && GEN=(-G Ninja)
cmake -S . -B build/release "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release
cmake --build build/release -j"$JOBS"
./scripts/import-song-packs.sh

# Without a display (and without arguments) there is no window to open: the
# auto-play demo plays every song (built-in and imported) headless and prints
# its results.
if [ $# -eq 0 ] && [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  exec build/release/bin/sqguitar autoplay --headless
fi
exec build/release/bin/sqguitar "$@"
