#!/usr/bin/env bash
# Configures and builds Dalvo in ./build (ccache keeps its cache outside the checkout).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/install-deps.sh"
build="${DALVO_BUILD_DIR:-$root/build}"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE="${DALVO_BUILD_TYPE:-RelWithDebInfo}" ${DALVO_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j "$(nproc)"
