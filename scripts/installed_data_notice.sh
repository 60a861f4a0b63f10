#!/usr/bin/env bash
# Tells on standard error when the installation data (built from data/) holds files that are
# newer than, or missing from, the program folder: the program folder is filled from it only on
# first start, so later changes do not reach it until it is filled anew.
# Usage: installed_data_notice.sh INSTALLED_FOLDER PROGRAM_FOLDER. Always succeeds.
installed="${1:?installed folder}"
home="${2:?program folder}"
[ -d "$installed" ] && [ -d "$home" ] || exit 0
stale=()
while IFS= read -r -d '' file; do
  relative="${file#"$installed"/}"
  if [ ! -e "$home/$relative" ] || [ "$file" -nt "$home/$relative" ]; then stale+=("$relative"); fi
done < <(find "$installed" -type f -print0 | sort -z)
if [ "${#stale[@]}" -gt 0 ]; then
  {
    echo "dalvo: the installation data in $installed is newer than the program folder $home"
    echo "       (${#stale[@]} file(s), first ${stale[0]}); the program folder keeps its copies."
    echo "       To take the new data over, remove the program folder: rm -rf \"$home\""
  } >&2
fi
exit 0
