#!/usr/bin/env bash
# dalvo under Xvfb: the main frame appears captioned "Dalvo Version 8", a root-window grab (PNG in
# the build folder) shows its client in the workspace colour below the bar and bands, the File
# menu and Edit > Add open by their keys (each grabbed), the rebar follows a resize, a second copy
# on the same program folder ends at once with exit code 0, and Alt+F4 typed through xdotool ends
# the first with 0.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_display"
source "$(dirname "$0")/display_helpers.sh"
display_setup

DALVO_HOME="$work/home" "$program" >"$work/dalvo.out" 2>"$work/dalvo.err" &
dalvo=$!
window="$(find_window '^Dalvo Version 8$' 20)"
[ -n "$window" ] || { echo "FAIL: no window captioned Dalvo Version 8"; cat "$work/dalvo.err"; exit 1; }
sleep 0.5  # the first paint
import -window root "$out/dalvo_display_frame.png"
# The frame covers part of the screen: the grab is not one colour.
colours="$(convert "$out/dalvo_display_frame.png" -format '%k' info:)"
[ "$colours" -gt 1 ] || { echo "FAIL: the root-window grab is one colour"; exit 1; }
# The frame's MDI client fills it with the workspace grey, darker than the light frame face.
geometry="$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
read -r left top <<<"$geometry"
# The colour "r,g,b" of the pixel x,y of a grab.
colour_at() {
  convert "$1" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" info:
}
pixel="$(colour_at "$out/dalvo_display_frame.png" $((left + 100)) $((top + 250)))"
echo "frame at $left,$top; client colour inside: $pixel"
[ "$pixel" = "182,183,201" ] || { echo "FAIL: the frame's client is not the workspace colour ($pixel)"; exit 1; }

# The File menu by its mnemonic, then Edit > Add, each grabbed while open.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers alt+f
sleep 0.5
import -window root "$out/dalvo_display_file_menu.png"
xdotool key Escape Escape
sleep 0.2
xdotool key --clearmodifiers alt+e
sleep 0.3
xdotool key a
sleep 0.5
import -window root "$out/dalvo_display_edit_add.png"
xdotool key Escape Escape Escape
sleep 0.2
for grab in file_menu edit_add; do
  diff="$(compare -metric AE "$out/dalvo_display_frame.png" "$out/dalvo_display_$grab.png" null: 2>&1 || true)"
  [ "${diff%% *}" != "0" ] || { echo "FAIL: the $grab grab shows no menu"; exit 1; }
done

# A narrower window: the rebar still reaches its right edge, the client below it.
xdotool windowsize --sync "$window" 640 480
sleep 0.5
import -window root "$out/dalvo_display_resized.png"
read -r left top <<<"$(xdotool getwindowgeometry "$window" | sed -n 's/.*Position: \([0-9]*\),\([0-9]*\).*/\1 \2/p')"
band="none"
for y in $(seq $((top + 20)) 4 $((top + 160))); do
  here="$(colour_at "$out/dalvo_display_resized.png" $((left + 630)) "$y")"
  case "$here" in 255,255,255|182,183,201) ;; *) band="$here"; break ;; esac
done
[ "$band" != "none" ] || { echo "FAIL: no band colour near the right edge after the resize"; exit 1; }
below="$(colour_at "$out/dalvo_display_resized.png" $((left + 320)) $((top + 300)))"
[ "$below" = "182,183,201" ] || { echo "FAIL: the client is not below the rebar after the resize ($below)"; exit 1; }
echo "after the resize the rebar reaches the right edge ($band) and the client is below it"

# A second copy on the same program folder asks the first to come forward and ends with 0.
second=0
DALVO_HOME="$work/home" timeout 10 "$program" >"$work/second.out" 2>"$work/second.err" || second=$?
[ "$second" -eq 0 ] || { echo "FAIL: the second copy ended with $second"; cat "$work/second.err"; exit 1; }
kill -0 "$dalvo" 2>/dev/null || { echo "FAIL: the first copy ended with the second"; exit 1; }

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
