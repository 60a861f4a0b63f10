#!/usr/bin/env bash
# dalvo under Xvfb: the main frame appears captioned "Dalvo", a root-window grab (PNG in the
# build folder) shows it, and Alt+F4 typed through xdotool ends the program with exit code 0.
set -euo pipefail
program="$1"
out="$2"
for tool in Xvfb xdotool import; do
  if ! command -v "$tool" >/dev/null; then
    echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
done
work="$(mktemp -d)"
xvfb=""
dalvo=""
cleanup() {
  [ -n "$dalvo" ] && kill "$dalvo" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT

# A display number of its own: Xvfb writes the one it took.
exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
display=":$(head -n1 "$work/display")"
export DISPLAY="$display"
unset QT_QPA_PLATFORM
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"

DALVO_HOME="$work/home" "$program" >"$work/dalvo.out" 2>"$work/dalvo.err" &
dalvo=$!
window="$(timeout 20 xdotool search --sync --onlyvisible --name '^Dalvo$' | head -n1)"
[ -n "$window" ] || { echo "FAIL: no window captioned Dalvo"; cat "$work/dalvo.err"; exit 1; }
sleep 0.5  # the first paint
import -window root "$out/dalvo_display_frame.png"
# The frame covers part of the screen: the grab is not one colour.
colours="$(convert "$out/dalvo_display_frame.png" -format '%k' info:)"
[ "$colours" -gt 1 ] || { echo "FAIL: the root-window grab is one colour"; exit 1; }
# The frame's MDI client fills it with the workspace grey, darker than the light frame face.
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r left top <<<"$geometry"
level="$(convert "$out/dalvo_display_frame.png" -format "%[fx:int(255*p{$((left + 100)),$((top + 100))}.intensity)]" info:)"
echo "frame at $left,$top; grey level inside: $level"
[ "$level" -lt 200 ] || { echo "FAIL: the frame shows no MDI client (grey level $level)"; exit 1; }

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+F4
for _ in $(seq 200); do kill -0 "$dalvo" 2>/dev/null || break; sleep 0.05; done
if kill -0 "$dalvo" 2>/dev/null; then
  echo "FAIL: dalvo still runs after the close"
  exit 1
fi
code=0
wait "$dalvo" || code=$?
dalvo=""
[ "$code" -eq 0 ] || { echo "FAIL: exit code $code"; cat "$work/dalvo.err"; exit 1; }
echo "dalvo showed its frame and closed"
