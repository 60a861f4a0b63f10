#!/usr/bin/env bash
# Checks that every C++ source of the checkout is formatted by the repository's .clang-format;
# lists the files that are not and fails. Set DALVO_SKIP_FORMAT_CHECK=1 to skip the check (while
# the tree is not yet formatted as a whole).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
if [ "${DALVO_SKIP_FORMAT_CHECK:-0}" = "1" ]; then
  echo "format check: skipped (DALVO_SKIP_FORMAT_CHECK=1)"
  exit 0
fi
cd "$root"
# A few clang-format runs over all the sources, one a core (its start costs more than a file's
# check, the check itself took half a minute on one core); only when some file differs, one run
# a file to name them.
if git ls-files -z -- '*.h' '*.cpp' '*.c' |
  xargs -0 -r -n 400 -P "$(nproc)" clang-format --dry-run --Werror >/dev/null 2>&1; then
  echo "format check: every source is formatted"
  exit 0
fi
unformatted=()
while IFS= read -r -d '' file; do
  clang-format --dry-run --Werror "$file" >/dev/null 2>&1 || unformatted+=("$file")
done < <(git ls-files -z -- '*.h' '*.cpp' '*.c')
if [ ${#unformatted[@]} -gt 0 ]; then
  printf '%s\n' "${unformatted[@]}"
  echo "format check: ${#unformatted[@]} file(s) differ from .clang-format (clang-format -i FILE)" >&2
  exit 1
fi
echo "format check: every source is formatted"
