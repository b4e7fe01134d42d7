#!/usr/bin/env bash
# Installs every Debian package that building, running and testing sqguitar needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

PACKAGES=(
  build-essential cmake pkg-config ninja-build git
  libsdl2-dev libsdl2-ttf-dev libsdl2-image-dev libx11-dev
  libsndfile1-dev libvorbis-dev libmpg123-dev libtag1-dev libaubio-dev libfftw3-dev libsamplerate0-dev
  libssl-dev libcurl4-openssl-dev
  nlohmann-json3-dev libspdlog-dev libfmt-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev
  fonts-dejavu-core python3 clang clang-format lame
)

# Free song packs (song.ini + notes.mid + Ogg per song, about 60 MB): the game
# imports them beside its own songs (scripts/import-song-packs.sh). Wanted, not
# needed: where they cannot be had, the game plays its own songs.
SONG_PACKS=(fretsonfire-songs-muldjord fretsonfire-songs-sectoid)

missing_of() {
  for p in "$@"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
      echo "$p"
    fi
  done
}
mapfile -t missing < <(missing_of "${PACKAGES[@]}")
mapfile -t missing_packs < <(missing_of "${SONG_PACKS[@]}")
# With everything else present, only ask for packs the package lists know, so a
# machine that cannot have them does not update its lists on every run.
if [ ${#missing[@]} -eq 0 ] && [ ${#missing_packs[@]} -gt 0 ] &&
  ! apt-cache show "${missing_packs[@]}" >/dev/null 2>&1; then
  missing_packs=()
fi

if [ ${#missing[@]} -eq 0 ] && [ ${#missing_packs[@]} -eq 0 ]; then
  exit 0
fi

APT=()
if [ "$(id -u)" -eq 0 ]; then
  APT=(env DEBIAN_FRONTEND=noninteractive)
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  APT=(sudo DEBIAN_FRONTEND=noninteractive)
fi

if [ ${#APT[@]} -eq 0 ]; then
  if [ ${#missing[@]} -gt 0 ]; then
    echo "sqguitar needs these packages; install them with:" >&2
    echo "  sudo apt-get install ${missing[*]}" >&2
    exit 1
  fi
  echo "the free song packs are not installed; to play them too: sudo apt-get install ${missing_packs[*]}" >&2
  exit 0
fi

"${APT[@]}" apt-get update -qq
if [ ${#missing[@]} -gt 0 ]; then
  "${APT[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
if [ ${#missing_packs[@]} -gt 0 ]; then
  "${APT[@]}" apt-get install -y -qq --no-install-recommends "${missing_packs[@]}" >/dev/null ||
    echo "song packs not available; playing the built-in songs only" >&2
fi
