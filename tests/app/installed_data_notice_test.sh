#!/usr/bin/env bash
# The run script's notice of installation data newer than the program folder, case by case.
set -u
script="${1:?notice script}"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
failed=0

# check NAME EXPECT(notice|silent): runs the notice over $work/installed and $work/home.
check() {
  local output
  output="$(bash "$script" "$work/installed" "$work/home" 2>&1 >/dev/null)"
  if [ "$2" = notice ] && [[ "$output" != *"newer than the program folder"* ]]; then
    echo "FAIL $1: no notice"; failed=1
  elif [ "$2" = silent ] && [ -n "$output" ]; then
    echo "FAIL $1: unexpected notice: $output"; failed=1
  else
    echo "ok   $1"
  fi
}

fresh() {
  rm -rf "$work/installed" "$work/home"
  mkdir -p "$work/installed/sub" "$work/home/sub"
  for name in DDM.DBF sub/system.tcl; do
    echo data >"$work/installed/$name"
    cp -p "$work/installed/$name" "$work/home/$name"
  done
}

fresh; rm -rf "$work/home"; check "no program folder yet" silent
fresh; check "program folder filled from the same data" silent
fresh; touch -d '+1 hour' "$work/home/DDM.DBF"; check "program folder written since" silent
fresh; touch -d '+1 hour' "$work/installed/sub/system.tcl"; check "installed file rebuilt" notice
fresh; echo new >"$work/installed/DDNEW.DBF"; check "new installed file" notice
exit $failed
