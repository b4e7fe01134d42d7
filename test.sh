#!/usr/bin/env bash
# Checks that dependencies point one way and that the C++ files are formatted,
# builds sqguitar and runs every test twice: in the release build, then in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer (unit and
# end-to-end tests both times; the sanitizer build is optimised at -O1, which
# keeps its run within the CI's time on two cores); then each fuzz target
# runs briefly on its seeds. Each phase prints how long it took.
set -euo pipefail
cd "$(dirname "$0")"
started=$SECONDS
phase_started=$SECONDS
phase() {
  echo "test.sh: $1 took $((SECONDS - phase_started)) s (total $((SECONDS - started)) s)"
  phase_started=$SECONDS
}

./scripts/install-deps.sh
phase "the packages"

# The layers: no include or library link runs up the layer order, no link cycle.
python3 scripts/check-layers.py
# Every C++ file as .clang-format makes it (scripts/check-format.sh --fix mends).
if command -v clang-format >/dev/null 2>&1; then
  scripts/check-format.sh
fi

JOBS="${JOBS:-$(nproc)}"
GEN=()
command -v ninja >/dev/null 2>&1 && GEN=(-G Ninja)
# On CI every build is a unity build: sources are compiled in batches of 16,
# so the headers they share are parsed once per batch, which halves the
# compile time of a whole build. A developer's tree keeps one object per
# source (an edit recompiles its own file only); SQG_UNITY=ON or OFF chooses.
if [ -n "${CI:-}" ]; then UNITY="${SQG_UNITY:-ON}"; else UNITY="${SQG_UNITY:-OFF}"; fi
BUILD=("${GEN[@]}" -DCMAKE_UNITY_BUILD="$UNITY" -DCMAKE_UNITY_BUILD_BATCH_SIZE=16)
phase "the checks"

cmake -S . -B build/release "${BUILD[@]}" -DCMAKE_BUILD_TYPE=Release -DSQG_WERROR=ON
cmake --build build/release -j"$JOBS"
phase "the release build"
ctest --test-dir build/release --output-on-failure -j"$JOBS" --timeout 600
phase "the release tests"

# The built-in songs are packed in this build too (rendered by the release
# build's synthesizer): the tests that play them run under the sanitizers as
# well. Line tables are enough debug information for the sanitizers' reports.
cmake -S . -B build/asan "${BUILD[@]}" -DCMAKE_BUILD_TYPE=Debug -DSQG_SANITIZE=ON -DSQG_WERROR=ON \
  -DSQG_BUILD_BENCH=OFF -DSQG_BUILD_CONTENT=ON -DCMAKE_CXX_FLAGS="-O1" -DCMAKE_CXX_FLAGS_DEBUG="-g1" \
  -DSQG_SYNTH="$PWD/build/release/bin/sqg-synth"
cmake --build build/asan -j"$JOBS"
phase "the sanitizer build"
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ctest --test-dir build/asan --output-on-failure -j"$JOBS" --timeout 600
phase "the sanitizer tests"

# The fuzz targets run for a short, bounded time on their seed corpora (clang's
# libFuzzer; new inputs go to a scratch folder, never into the seeds).
# FUZZ_SECONDS=0 skips them.
FUZZ_SECONDS="${FUZZ_SECONDS:-20}"
if [ "$FUZZ_SECONDS" -gt 0 ] && command -v clang++ >/dev/null 2>&1; then
  CC=clang CXX=clang++ cmake -S . -B build/fuzz "${BUILD[@]}" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSQG_BUILD_FUZZ=ON \
    -DSQG_BUILD_TESTS=OFF -DSQG_BUILD_BENCH=OFF -DSQG_BUILD_CONTENT=OFF -DSQG_WERROR=ON
  cmake --build build/fuzz -j"$JOBS" --target sqg_fuzz_audio_decode sqg_fuzz_save sqg_fuzz_charts
  phase "the fuzz build"
  for target in audio/sqg_fuzz_audio_decode save/sqg_fuzz_save charts/sqg_fuzz_charts; do
    scratch="$(mktemp -d)"
    # The decoders chatter on standard error; the log is shown when a run fails,
    # and what made it fail is kept in build/fuzz.
    if ! "build/fuzz/fuzz/$target" -max_total_time="$FUZZ_SECONDS" -timeout=10 -rss_limit_mb=2048 \
        -artifact_prefix=build/fuzz/ "$scratch" "fuzz/$(dirname "$target")/corpus" >"$scratch.log" 2>&1; then
      tail -n 80 "$scratch.log"
      rm -rf "$scratch" "$scratch.log"
      exit 1
    fi
    echo "fuzz $target: $(grep -E '^Done [0-9]+ runs' "$scratch.log" || tail -n 1 "$scratch.log")"
    rm -rf "$scratch" "$scratch.log"
  done
  phase "the fuzz runs"
fi
