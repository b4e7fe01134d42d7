#!/usr/bin/env bash
# Runs clang-tidy's short list of checks (.clang-tidy: bug-prone patterns,
# use after move, dangling references) over the game's sources, using the
# compile commands of a configured build (build/release by default).
# Takes about as long as a build; ./test.sh runs it when TIDY=1.
set -euo pipefail
cd "$(dirname "$0")/.."
BUILD="${1:-build/release}"
run-clang-tidy -p "$BUILD" -j "${JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-unknown-warning-option \
  '^'"$PWD"'/(engine|framework|songs|services|gameplay|screens|app|content|tools)/'
