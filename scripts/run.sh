#!/usr/bin/env bash
# Builds Dalvo and starts it on the embedded default program folder inside the checkout.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bash "$root/scripts/build.sh"
build="${DALVO_BUILD_DIR:-$root/build}"
export DALVO_HOME="${DALVO_HOME:-$root/build/home}"
exec "$build/programs/dalvo/dalvo" "$@"
