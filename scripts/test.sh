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
# The tests' temporary folders (models, servers' data, program folders) in memory where a tmpfs is
# at hand: the program syncs every table it writes, and on a busy disk those syncs, not the tests'
# work, took most of the tests' time.
if [ -z "${DALVO_TEST_TMPDIR:-}" ] && [ -d /dev/shm ] && [ -w /dev/shm ]; then
  DALVO_TEST_TMPDIR="$(mktemp -d /dev/shm/dalvo-tests.XXXXXX)"
  chmod 1777 "$DALVO_TEST_TMPDIR"  # servers started as other users make their folders here too
  trap 'rm -rf "$DALVO_TEST_TMPDIR"' EXIT
fi
if [ -n "${DALVO_TEST_TMPDIR:-}" ]; then
  export TMPDIR="$DALVO_TEST_TMPDIR"
fi
# Many tests wait more than they compute (on the program they drive, on a database server): three
# tests a core keep the cores busy. The display tests (a fifth of a core each, and a third of the
# tests' time) run at most two a core, so that they run beside the others rather than crowd them
# out. On two cores, two tests a core with one display test a core left the run's end to the
# display tests (11.4 min against 8.4 to 9.3), and four tests a core only slowed it.
cores="$(nproc)"
slots="$build/test_slots.json"
printf '{"version": {"major": 1, "minor": 0}, "local": [{"display": [{"id": "0", "slots": %d}]}]}\n' \
  "$((2 * cores))" >"$slots"
ctest --test-dir "$build" --output-on-failure -j "$((3 * cores))" --resource-spec-file "$slots" \
  -LE 'slow|bench|fuzz' "$@"
