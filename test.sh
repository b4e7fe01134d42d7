#!/usr/bin/env bash
# Builds sqguitar and runs every test: the release build runs all tests
# (unit and end-to-end), a sanitizer build runs the unit tests again.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

JOBS="${JOBS:-$(nproc)}"
GEN=()
command -v ninja >/dev/null 2>&1 && GEN=(-G Ninja)

cmake -S . -B build/release "${GEN[@]}" -DCMAKE_BUILD_TYPE=Release -DSQG_WERROR=ON
cmake --build build/release -j"$JOBS"
ctest --test-dir build/release --output-on-failure -j"$JOBS" --timeout 600

cmake -S . -B build/asan "${GEN[@]}" -DCMAKE_BUILD_TYPE=Debug -DSQG_SANITIZE=ON -DSQG_WERROR=ON \
  -DSQG_BUILD_BENCH=OFF -DSQG_BUILD_CONTENT=OFF -DCMAKE_CXX_FLAGS="-O1"
cmake --build build/asan -j"$JOBS"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 \
  ctest --test-dir build/asan -L unit --output-on-failure -j"$JOBS" --timeout 600
