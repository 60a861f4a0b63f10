#!/usr/bin/env bash
# dalvo under Xvfb on a model of 10,000 entities of 9 fields: a first start fills the program
# folder, large_model_maker makes the model "Large" there with the program's own code (every
# entity on the main diagram, entity n the parent of entity n + 1), and a start with "Large" on
# the command line opens its diagram window. The drawing then scrolls down by the mouse wheel,
# zooms out by the minus key and in again by Ctrl and the wheel, and fits the whole diagram into
# the window from the drawing's menu; each step is grabbed and must
# change the drawing, show boxes (dark outlines and text on the white paper) and leave the
# program running. Ctrl+Q ends it with 0 (a question, should one come, is answered No). The
# seconds each step took are printed for whoever reads the log; the benchmark measures them.
set -euo pipefail
program="$1"
out="$2"
maker="$3"
grabs="dalvo_large"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# A loaded machine reads the large model slowly before the main window shows: up to 90 s.
start_wait=90
# The first start fills the program folder with the program-wide tables.
start
quit

began=$SECONDS
DALVO_HOME="$home" QT_QPA_PLATFORM=offscreen "$maker" "$home" Large 10000 9 >"$work/maker.log" 2>&1 ||
  { cat "$work/maker.log"; fail "large_model_maker could not make the model"; }
echo "made the model in $((SECONDS - began)) s: $(cat "$work/maker.log")"
"$py" - "$home" "$(dirname "$0")" <<'PY' || fail "the made model is not catalogued with its entities"
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_entities
entities = model_entities(sys.argv[1], "Large")
if entities is None or len(entities) != 10000:
    raise SystemExit("DDENT holds %r entities" % (None if entities is None else len(entities)))
PY

# The diagram window opens where the maker's main window left it, not maximised: its tree pane
# shows white at (140, 300), where the empty frame shows its grey; its drawing spans the screen
# from about (185, 95) to (885, 675).
drawing="600x480+240+150"
tree_colour() {
  import -window root "$work/probe.png" 2>/dev/null || true
  convert "$work/probe.png" -format '%[fx:int(255*p{140,300}.r)],%[fx:int(255*p{140,300}.g)],%[fx:int(255*p{140,300}.b)]' \
    info: 2>/dev/null || true
}
# Waits up to 60 s for the diagram window's tree pane.
wait_diagram_window() {
  local pixel=""
  for _ in $(seq 240); do
    kill -0 "$dalvo" 2>/dev/null || fail "dalvo ended before its diagram window showed"
    pixel="$(tree_colour)"
    [ "$pixel" = "255,255,255" ] && return 0
    sleep 0.25
  done
  fail "the start with Large opened no diagram window (the tree pane's place shows $pixel)"
}
# The share of the drawing's pixels that are dark (outlines, lines, text), in per mille.
dark_share() {
  convert "$out/${grabs}_$1.png" -crop "$drawing" +repage -colorspace Gray -threshold 60% -negate \
    -format '%[fx:int(1000*mean)]' info:
}
# Grabs the step, then fails unless the drawing differs from the step before and shows boxes.
step() {
  sleep 1
  grab "$1"
  still_runs "dalvo ended at $1"
  local changed share
  changed="$(compare -metric AE "$out/${grabs}_$2.png" "$out/${grabs}_$1.png" null: 2>&1 || true)"
  [ "${changed%% *}" != "0" ] || fail "the drawing did not change at $1"
  share="$(dark_share "$1")"
  echo "$1: $share per mille of the drawing dark"
  [ "$share" -ge 5 ] || fail "the drawing shows no boxes at $1 ($share per mille dark)"
}

began=$SECONDS
start Large
wait_diagram_window
echo "the diagram window showed $((SECONDS - began)) s after the start"
sleep 2
grab opened
share="$(dark_share opened)"
echo "opened: $share per mille of the drawing dark"
[ "$share" -ge 5 ] || fail "the opened diagram shows no boxes ($share per mille dark)"

# A click on the paper left of the boxes gives the drawing the keyboard and selects nothing.
xdotool mousemove 300 200 click 1
sleep 0.5
grab focused
began=$SECONDS
for _ in 1 2 3 4 5; do xdotool mousemove 500 400 click 5; done
step scrolled focused
echo "five wheel notches took up to $((SECONDS - began)) s"

began=$SECONDS
xdotool key minus
sleep 0.5
xdotool key minus
step zoomed_out scrolled
echo "two zoom steps out took up to $((SECONDS - began)) s"

began=$SECONDS
xdotool keydown ctrl mousemove 500 400 click 4 keyup ctrl
step zoomed_in zoomed_out
echo "a zoom step in took up to $((SECONDS - began)) s"

# Fit to Window from the drawing's menu (a right click on the paper): the whole diagram in view.
began=$SECONDS
shown="$(shown_windows)"
xdotool mousemove 300 200 click 3
wait_shown_windows -gt "$shown"
xdotool key f
wait_shown_windows -le "$shown"
step fitted zoomed_in
echo "Fit to Window took up to $((SECONDS - began)) s"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for _ in $(seq 120); do
  kill -0 "$dalvo" 2>/dev/null || break
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  if [ -n "$box" ]; then
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key n
  fi
  sleep 0.25
done
wait_exit "Ctrl+Q"
echo "dalvo opened, scrolled and zoomed the diagram of 10,000 entities"
