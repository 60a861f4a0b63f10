#!/usr/bin/env bash
# dalvo under Xvfb with a new user's settings, as a user closes models. File > Close (Alt+F, C)
# closes the saved model "Shop": no diagram window is left, the File menu is as with no model and
# the program still runs. File > Close All (Alt+F, L) with the saved models "Tea" and "Ink" open
# closes both, the same way. Ctrl+Q with the models "Pen" and "Cup" open, each with an entity
# placed and not saved, asks "Data Dictionary '...' was modified. Save before closing?" once per
# model: the first box is answered No, the second Yes, no third comes, the program ends with 0,
# and afterwards one of the two models holds its entity in DDENT, the other none or is gone from
# the catalog. Each step is grabbed to PNG in the output folder.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_close"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# The labels of the File menu's items from New to Delete Model, opened by Alt+F with the pointer
# away from it, cut from a grab into <grabs>_<name>_items.png; Close, Close All and the save
# items are greyed as long as no model is open.
file_menu_items() {
  xdotool mousemove 1270 1010
  open_file_menu
  sleep 0.4
  grab "$1"
  xdotool key Escape
  sleep 0.3
  convert "$out/${grabs}_$1.png" -crop 130x205+20+20 +repage "$out/${grabs}_$1_items.png"
}
# Fails with the message unless the File menu's items look as they did with no model open.
# A loaded machine may grab the menu before it is drawn whole: it is opened again a few times.
file_menu_as_at_start() {
  local diff
  for _ in 1 2 3 4; do
    file_menu_items "$1"
    diff="$(compare -metric AE "$out/${grabs}_menu_start_items.png" "$out/${grabs}_$1_items.png" null: 2>&1 || true)"
    [ "${diff%% *}" = "0" ] && return 0
    sleep 1
  done
  fail "$2 ($diff pixels of the File menu differ from the start)"
}
start
file_menu_items menu_start

# File > Close with the one model open.
new_model Shop
save_model
grab shop_open
file_menu c
wait_no_diagram "File > Close left a diagram window of Shop"
sleep 0.5
grab shop_closed
still_runs "dalvo ended after File > Close"
file_menu_as_at_start menu_after_close "the File menu after File > Close is not as with no model"

# File > Close All with two models open.
new_model Tea
save_model
new_model Ink
save_model
grab two_open
file_menu l
wait_no_diagram "File > Close All left a diagram window"
sleep 0.5
grab all_closed
still_runs "dalvo ended after File > Close All"
file_menu_as_at_start menu_after_close_all "the File menu after File > Close All is not as with no model"

# Ctrl+Q with two modified models: each question box is counted, grabbed and answered, the
# first No and the second Yes; any more are answered No and fail the test below.
new_model Pen
place_entity
new_model Cup
place_entity
grab two_modified
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
asked=0
answered=" "
for _ in $(seq 120); do
  kill -0 "$dalvo" 2>/dev/null || break
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  if [ -n "$box" ] && [ "${answered/ $box /}" = "$answered" ]; then
    asked=$((asked + 1))
    answered="$answered$box "
    sleep 0.5
    grab "question_$asked"
    key=n
    [ "$asked" -eq 2 ] && key=y
    xdotool windowfocus --sync "$box" 2>/dev/null || true
    xdotool key "$key"
  fi
  sleep 0.25
done
wait_exit "Ctrl+Q and the answers"
[ "$asked" -eq 2 ] || fail "Ctrl+Q with two modified models asked $asked times"

# The model answered Yes holds its entity, the one answered No none.
"$py" - "$home" "$(dirname "$0")" <<'PY' || fail "the models' tables are not as the answers left them"
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_entities
counts = {}
for model in ("PEN", "CUP"):
    # A new model not saved when asked may leave the catalog with its files (None).
    rows = model_entities(sys.argv[1], model)
    counts[model] = None if rows is None else len(rows)
saved = [model for model, count in counts.items() if count == 1]
unsaved = [model for model, count in counts.items() if count in (0, None)]
if len(saved) != 1 or len(unsaved) != 1:
    raise SystemExit("after No and Yes the models hold %r entities" % counts)
print("after No and Yes the models hold %r entities" % counts)
PY
echo "dalvo closed one model, closed all, and asked once for each modified model at the exit"
