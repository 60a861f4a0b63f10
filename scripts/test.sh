#!/usr/bin/env bash
# Builds Dalvo and runs the fast test suite (slow, fuzz and benchmark runs carry labels of their own).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${DALVO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE 'slow|bench|fuzz' "$@"
