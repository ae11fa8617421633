#!/usr/bin/env bash
# Orvalle on Debian 12: installs what is missing, builds, then plays the demo or runs every test.
#   ./build.sh play [orvalle options]   build and play the demo game in a window
#   ./build.sh test                     build and run the whole test suite (also under ASan/UBSan,
#                                       plus a short fuzzing run)
#   ./build.sh build                    only install and build
set -euo pipefail
cd "$(dirname "$0")"

jobs=$(nproc 2>/dev/null || echo 2)

install_packages() {
  local wanted missing=()
  mapfile -t wanted < <(sed -e 's/#.*//' -e '/^[[:space:]]*$/d' tools/setup/debian-packages.txt)
  for p in "${wanted[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed' || missing+=("$p")
  done
  if ((${#missing[@]})); then
    local sudo=()
    [ "$(id -u)" -eq 0 ] || sudo=(sudo)
    echo "== installing: ${missing[*]}"
    "${sudo[@]}" apt-get update -q
    DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends "${missing[@]}"
  fi
}

build() {
  cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
  cmake --build build -j"$jobs"
}

run_tests() {
  echo "== tests"
  ctest --test-dir build --output-on-failure -j"$jobs"
  echo "== tests under AddressSanitizer and UndefinedBehaviorSanitizer"
  cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DORVALLE_SANITIZE=ON -DORVALLE_BENCH=OFF
  cmake --build build-asan -j"$jobs"
  ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
    ctest --test-dir build-asan --output-on-failure -j"$jobs"
  echo "== fuzzing, briefly"
  CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DORVALLE_FUZZ=ON -DORVALLE_BENCH=OFF
  cmake --build build-fuzz -j"$jobs" --target fuzzers
  tools/setup/run-fuzzers build-fuzz "${ORVALLE_FUZZ_SECONDS:-10}"
}

install_packages
build
case "${1:-play}" in
  play)
    shift || true
    exec build/app/orvalle --data build/demo-data "$@"
    ;;
  test) run_tests ;;
  build) ;;
  *) echo "usage: ./build.sh play|test|build" >&2; exit 2 ;;
esac
