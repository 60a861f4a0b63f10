#!/usr/bin/env bash
# Builds Dalvo and runs the fast test suite (slow, fuzz and benchmark runs carry labels of their own).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
# The stack of libraries and the code's format are part of what passes.
python3 "$root/scripts/check_layers.py" "$root"
bash "$root/scripts/check_format.sh"
build="${DALVO_BUILD_DIR:-$root/build}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure -j "$(nproc)" -LE 'slow|bench|fuzz' "$@"
