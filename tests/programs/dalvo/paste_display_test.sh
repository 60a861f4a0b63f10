#!/usr/bin/env bash
# dalvo under Xvfb pastes records from one model into another, as a new user does: File > New
# makes the model "Sales" for MYSQL 5; CUSTOMER (CUST_ID as key, CNAME) and ORDERS (ORD_ID as key,
# AMOUNT) are placed and typed into their browsers, and the non-identifying relationship from
# CUSTOMER to ORDERS migrates CUST_ID. Ctrl+A selects both boxes and the line, Ctrl+C copies them.
# File > New makes the model "Branch" for FIREBIRD (DIALECT 3), with Sales still open; Ctrl+V in
# its diagram asks "Paste", answered with its offered place (the bottom of the used workspace) by
# Enter. Both boxes are drawn on Branch's drawing, and its model tree lists both entities with
# their fields. Ctrl+S saves; Branch's tables read with dbfread hold the two entities, their
# fields (ORDERS with the migrated CUST_ID), the one relationship from CUSTOMER to ORDERS, and no
# entity's trigger of an event twice. Ctrl+Q asks to save Sales, never saved: No, and the program
# ends with 0. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_paste"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"

start
# ---- The source model: two entities with their fields and a relationship between them.
model_name=Sales
new_model Sales "" "MYSQL 5"
place_entity 300 120 CUSTOMER
open_browser 330 150 CUSTOMER
add_field CUST_ID key
add_field CNAME
close_browser CUSTOMER
place_entity 800 120 ORDERS
open_browser 830 150 ORDERS
add_field ORD_ID key
add_field AMOUNT
close_browser ORDERS
draw_relationship n 330 135 830 135 "from CUSTOMER to ORDERS"
grab source

# Ctrl+A selects everything drawn, Ctrl+C copies it into the model clipboard.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+a
sleep 0.5
grab selected
xdotool key --clearmodifiers ctrl+c
sleep 0.5
still_runs "dalvo ended after Ctrl+C"

# ---- The target model, for another system, while Sales stays open.
model_name=Branch
new_model Branch "" "FIREBIRD (DIALECT 3)"
grab target_empty
xdotool mousemove 600 400 click 1
sleep 0.3
xdotool key --clearmodifiers ctrl+v
paste_dialog="$(find_window '^Paste$' 10)"
[ -n "$paste_dialog" ] || fail "Ctrl+V in Branch's diagram showed no Paste dialog"
sleep 0.5
grab paste_dialog
xdotool windowfocus --sync "$paste_dialog"
xdotool key Return
wait_gone '^Paste$' "Enter left the Paste dialog open"
still_runs "dalvo ended after the paste"
# A message box would be a refusal or an error of the paste.
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)" ] ||
  fail "the paste showed a message"
xdotool windowfocus --sync "$window"
grab pasted
# The boxes are drawn at the top left of Branch's drawing, empty before (its window stands from
# (25, 84); the drawing starts right of the tree pane, at x 205).
convert "$out/${grabs}_target_empty.png" -crop "400x150+210+115" +repage "$work/drawing_empty.png"
convert "$out/${grabs}_pasted.png" -crop "400x150+210+115" +repage "$work/drawing.png"
drawn="$(compare -metric AE -fuzz 5% "$work/drawing_empty.png" "$work/drawing.png" null: 2>&1 || true)"
echo "Branch's drawing differs from the empty one in ${drawn%% *} pixels"
[ "${drawn%% *}" -gt 5000 ] 2>/dev/null || fail "the pasted boxes are not drawn (${drawn%% *} pixels)"

# ---- Branch's model tree, its window maximised by its maximise box and the tree pane widened by
# its splitter, so that whole names show: a click on the Entities folder selects it; Right opens
# a node, Left closes it, Down and Up move the selection.
xdotool mousemove 888 93 click 1
sleep 1
xdotool mousemove 175 400 mousedown 1
sleep 0.3
for step in 200 300 420; do
  xdotool mousemove "$step" 400
  sleep 0.2
done
xdotool mousemove 420 400 mouseup 1
sleep 1
xdotool mousemove 95 180 click 1
sleep 0.5
# The lines the tree shows: rows of the pane's left part (x 30 to 150, y 100 to 695) darker than
# the white between its lines (a line's text and icon), counted as runs that a gap of three or
# more lighter rows ends.
tree_lines() {
  import -window root "$work/tree.png" 2>/dev/null || true
  convert "$work/tree.png" -crop 120x595+30+100 +repage -colorspace gray -scale '1x595!' -depth 8 txt:- |
    awk -F'[(),]' 'NR > 1 && ($4 + 0) < 225 { row = $2 + 0; if (n == 0 || row > last + 3) n++; last = row }
      END { print n + 0 }'
}
# Opens the entity on the line below the selected one and its Fields folder; fails unless the
# folder shows the number of fields given. The entity's line stays selected.
open_fields() {
  local before after
  for key in Down Right Down; do
    xdotool key "$key"
    sleep 0.4
  done
  before="$(tree_lines)"
  xdotool key Right
  sleep 0.8
  after="$(tree_lines)"
  grab "tree_$1"
  [ $((after - before)) -eq "$2" ] ||
    fail "the Fields folder of $1 in Branch's tree shows $((after - before)) lines, not $2"
  xdotool key Up
  sleep 0.4
}
# The Entities folder opened lists two entities: CUSTOMER, then ORDERS.
before="$(tree_lines)"
xdotool key Right
sleep 0.8
after="$(tree_lines)"
grab tree_entities
[ $((after - before)) -eq 2 ] || fail "Branch's Entities folder lists $((after - before)) entities, not 2"
open_fields CUSTOMER 2
# CUSTOMER closed again makes room for ORDERS below it.
xdotool key Left
sleep 0.5
open_fields ORDERS 3

# ---- Ctrl+S in Branch's diagram; its tables hold the pasted records (up to 30 s for the save).
xdotool mousemove 1100 700 click 1
sleep 0.5
xdotool key --clearmodifiers ctrl+s
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Branch", "DDENT")
if entities is None:
    raise SystemExit("the catalog holds no Branch")
ids = {str(e["NAME"]).strip(): int(e["IDENTIFIER"]) for e in entities}
if sorted(ids) != ["CUSTOMER", "ORDERS"]:
    raise SystemExit("DDENT holds %s" % sorted(ids))
fields = model_table(home, "Branch", "DDFLD")
def of(entity):
    return sorted((str(f["NAME"]).strip(), bool(f["P_KEY"])) for f in fields
                  if int(f["I_ENTITY"]) == ids[entity])
if of("CUSTOMER") != [("CNAME", False), ("CUST_ID", True)]:
    raise SystemExit("CUSTOMER holds (field, key) %s" % of("CUSTOMER"))
if of("ORDERS") != [("AMOUNT", False), ("CUST_ID", False), ("ORD_ID", True)]:
    raise SystemExit("ORDERS holds (field, key) %s" % of("ORDERS"))
if len(fields) != 5:
    raise SystemExit("DDFLD holds %d fields" % len(fields))
def field_id(entity, name):
    return [int(f["IDENTIFIER"]) for f in fields
            if int(f["I_ENTITY"]) == ids[entity] and str(f["NAME"]).strip() == name][0]
links = [(int(l["I_FIELD"]), int(l["I_PARENT"])) for l in model_table(home, "Branch", "DDFK")]
if links != [(field_id("ORDERS", "CUST_ID"), field_id("CUSTOMER", "CUST_ID"))]:
    raise SystemExit("DDFK holds (field, parent) %s" % links)
names = {number: name for name, number in ids.items()}
relations = [(names.get(int(r["I_PARENT"]), "?"), names.get(int(r["I_CHILD"]), "?"))
             for r in model_table(home, "Branch", "DDREL")]
if relations != [("CUSTOMER", "ORDERS")]:
    raise SystemExit("DDREL holds (parent, child) %s" % relations)
# The entities' triggers: the paste doubles none (at most one of an entity's per event).
events = [(int(t["I_ENTITY"]), str(t["EVENT"]).strip()) for t in model_table(home, "Branch", "DDTRG")]
doubled = sorted({e for e in events if events.count(e) > 1})
if doubled:
    raise SystemExit("DDTRG holds more than one trigger of (entity, event) %s" % doubled)
print("Branch holds CUSTOMER (CUST_ID, CNAME) and ORDERS (ORD_ID, AMOUNT, CUST_ID linked to "
      "CUSTOMER's key) and the relationship from CUSTOMER to ORDERS")
PY
wait_saved "$check"
grab saved

# ---- Ctrl+Q asks once, to save Sales, which was never saved: No ends the program with 0.
quit_answering Sales n
echo "dalvo pasted two entities with their fields and their relationship from Sales into Branch"
