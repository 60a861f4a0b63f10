#!/usr/bin/env bash
# dalvo under Xvfb draws a relationship as a new user does: File > New makes the model "Keys",
# its Model Settings set through the sheet to automatic primary keys and to matching existing
# foreign keys; two entities placed by keys and clicks get keys of their own names; the
# non-identifying relationship tool, a click on the first and one on the second entity show the
# field matching dialog (grabbed); "Auto-Create FK" accepts it; a double click on the line opens
# the relationship's inspector (grabbed), where "Enforce RI" is set on and the delete rule set to
# Cascade by clicks and keys; Ctrl+S saves. The model's tables read with dbfread: the child holds
# a new field migrated from the parent's key (DDFLD) and linked to it (DDFK); the relationship's
# delete rule is Cascade (DDREL). The model is one of MYSQL 5, whose generated script then carries
# ON DELETE CASCADE.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_relationship"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# The Model Settings sheet (232 x 174 dialog units): "Automatic" of "Primary Key Assignment:" (48, 11 in the group at 7, 118) and
# "Match Existing Foreign Key" of "Relationship Creation", each clicked at its middle.
keys_and_matching() {
  click_units "$1" 232 174 80 134
  click_units "$1" 232 174 64 73
  sleep 0.5
  grab settings
}

start
new_model Keys keys_and_matching "MYSQL 5"
place_entity 500 300
place_entity 850 300
# A click on empty drawing leaves nothing selected for the relationship tool's first click.
xdotool mousemove 700 750 click 1
sleep 0.3
tool_click n 520 315
sleep 0.5
xdotool mousemove 870 315 click 1
matching="$(wait_window 'relation: ')"
[ -n "$matching" ] || fail "the relationship showed no field matching dialog"
sleep 0.5
caption="$(xdotool getwindowname "$matching")"
case "$caption" in
  "Non-identifying relation: "*"->"*) ;;
  *) fail "the matching dialog is captioned '$caption'" ;;
esac
grab matching
# "Auto-Create FK" (7, 75, 60 x 14 of 350 x 96 dialog units).
click_units "$matching" 350 96 37 82
wait_gone 'relation: ' "Auto-Create FK left the matching dialog open"
still_runs "dalvo ended after the matching dialog"
xdotool mousemove 122 39 click 1
sleep 0.3
grab related
# A double click on the relationship's line opens its attribute inspector, a window of the main
# window's work area (no window of its own to search for): it covers the empty drawing below the
# boxes; grabbed, then closed by its close box, which gives the drawing back.
import -window root -crop "240x120+480+500" "$work/inspector_before.png"
xdotool mousemove 680 335 click --repeat 2 --delay 80 1
area_changed "$work/inspector_before.png" 10 600 560 ||
  fail "the double click on the relationship's line opened no inspector"
sleep 0.5
grab inspector
# The inspector maximised by its maximise box shows its rows from "Identifier" to "Fk Description",
# 21 pixels apart. The rule rows are editable only while "Enforce RI" is on: a double click on its
# value opens its editor, Y sets it, Enter takes it; Down moves the selection to the next row,
# which ends the edit, and Escape closes the editor that the move opened there. Its check mark
# (black pixels in its value cell) tells it is on. A double click on the value of "Delete Rule"
# then opens its combo editor, the key C picks "Cascade", Enter and Down end the edit; the editor
# that the move opened on the next row stays open while the window is restored and closed.
xdotool mousemove 924 265 click 1
sleep 1
grab inspector_maximised
xdotool mousemove 313 557 click --repeat 2 --delay 80 1
sleep 0.5
xdotool key y
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Down
sleep 0.5
xdotool key Escape
sleep 0.5
import -window root "$work/enforce.png"
enforce="$(convert "$work/enforce.png" -crop "40x16+150+550" -format '%[fx:minima.r]' info: 2>/dev/null || true)"
[ "${enforce%%.*}" = "0" ] || fail "Enforce RI is off in the relationship's inspector"
xdotool mousemove 313 473 click --repeat 2 --delay 80 1
sleep 0.5
xdotool key c
sleep 0.3
xdotool key Return
sleep 0.3
xdotool key Down
sleep 0.5
grab delete_rule
# The restore box gives the inspector its place back, then its close box closes it.
xdotool mousemove 1164 70 click 1
sleep 1
grab inspector_restored
xdotool mousemove 945 265 click 1
closed=""
for _ in $(seq 40); do
  import -window root -crop "240x120+480+500" "$work/inspector_after.png" 2>/dev/null || true
  diff="$(compare -metric AE "$work/inspector_before.png" "$work/inspector_after.png" null: 2>&1 || true)"
  [ "${diff%% *}" = "0" ] && closed=1 && break
  sleep 0.25
done
[ -n "$closed" ] || fail "the inspector's close box left it open"
still_runs "dalvo ended after the relationship's inspector"
# DataBase > Create / Drop Objects: the MYSQL 5 script declares the child's foreign key with the
# delete rule set in the inspector (the dialog keeps its settings in the model, saved next).
script="$work/keys.sql"
generate_script "$script"
cp "$script" "$out/${grabs}_script.sql"
grep -Eq 'FOREIGN KEY .* ON DELETE CASCADE|^ *ON DELETE CASCADE' "$script" ||
  fail "the generated script declares no ON DELETE CASCADE: $(grep -i 'foreign\|references\|on delete' "$script" | head -n 5)"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s

# The save has reached the model folder when the child holds the migrated field (up to 30 s).
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Keys", "DDENT")
if entities is None or len(entities) != 2:
    raise SystemExit("DDENT holds %s entities" % (None if entities is None else len(entities)))
parent, child = sorted(int(e["IDENTIFIER"]) for e in entities)
fields = model_table(home, "Keys", "DDFLD")
def of(entity):
    return [f for f in fields if int(f["I_ENTITY"]) == entity]
parent_keys = [f for f in of(parent) if f["P_KEY"]]
if len(parent_keys) != 1:
    raise SystemExit("the parent has %d key fields" % len(parent_keys))
migrated = [f for f in of(child) if not f["P_KEY"]]
if len(of(child)) != 2 or len(migrated) != 1:
    raise SystemExit("the child holds %s" % [str(f["NAME"]).strip() for f in of(child)])
links = [l for l in model_table(home, "Keys", "DDFK")
         if int(l["I_FIELD"]) == int(migrated[0]["IDENTIFIER"])
         and int(l["I_PARENT"]) == int(parent_keys[0]["IDENTIFIER"])]
if len(links) != 1:
    raise SystemExit("DDFK links the child's field %s to the parent's key %d times"
                     % (str(migrated[0]["NAME"]).strip(), len(links)))
relations = model_table(home, "Keys", "DDREL")
if len(relations) != 1 or str(relations[0]["E_DEL_RULE"]).strip() != "C":
    raise SystemExit("DDREL holds the delete rules %s" % [str(r["E_DEL_RULE"]) for r in relations])
print("the child holds %s, migrated from the parent's key %s"
      % (str(migrated[0]["NAME"]).strip(), str(parent_keys[0]["NAME"]).strip()))
PY
wait_saved "$check"

quit
echo "dalvo drew the relationship through the field matching dialog"
