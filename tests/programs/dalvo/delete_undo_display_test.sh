#!/usr/bin/env bash
# dalvo under Xvfb deletes an entity from its diagram and takes the delete back, as a new user
# does it: a MYSQL 5 model "Undone" with ORDERS (key ORDER_ID) and ORDER_LINE (key LINE_NO), the
# identifying relationship ORDERS -> ORDER_LINE migrating ORDER_ID. The box of ORDERS is selected,
# Edit > Delete asks and is answered OK, and the box goes; Ctrl+Z (Edit > Undo) brings it back. The
# saved model then holds both entities, the relationship and the migrated ORDER_ID as before.
# ORDERS deleted once more and the model saved, nothing can take the delete back: Edit > Undo is
# greyed and Ctrl+Z does nothing, asks nothing and brings nothing back.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_delete_undo"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Undone

start
new_model Undone "" "MYSQL 5"

place_keyed_entity 300 120 ORDERS ORDER_ID
place_keyed_entity 800 120 ORDER_LINE LINE_NO
draw_relationship i 330 135 830 135 "from ORDERS to ORDER_LINE"
grab related

# The box of ORDERS selected by its title; Edit > Delete asks.
ask_delete_box 360 128 orders_selected
xdotool windowfocus --sync "$question"
xdotool key Return
wait_id_gone "$question" "Return left the delete question open"
sleep 1
grab deleted
still_runs "dalvo ended after the delete"

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+z
sleep 1.5
still_runs "dalvo ended after Undo"
[ -z "$(find_window '^Dalvo$' 1)" ] || { grab undo_refused; fail "Undo of the delete showed a message"; }
grab undone

save_by_keys 1100 600
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Undone", "DDENT")
names = None if entities is None else sorted(str(e["NAME"]).strip() for e in entities)
if names != ["ORDERS", "ORDER_LINE"]:
    raise SystemExit("DDENT holds %s" % names)
ids = {str(e["NAME"]).strip(): int(e["IDENTIFIER"]) for e in entities}
relations = model_table(home, "Undone", "DDREL")
pairs = sorted((int(r["I_PARENT"]), int(r["I_CHILD"])) for r in relations)
if pairs != [(ids["ORDERS"], ids["ORDER_LINE"])]:
    raise SystemExit("DDREL holds (parent, child) %s" % pairs)
fields = model_table(home, "Undone", "DDFLD")
line = sorted(str(f["NAME"]).strip() for f in fields if int(f["I_ENTITY"]) == ids["ORDER_LINE"])
if line != ["LINE_NO", "ORDER_ID"]:
    raise SystemExit("ORDER_LINE holds %s" % line)
orders = sorted(str(f["NAME"]).strip() for f in fields if int(f["I_ENTITY"]) == ids["ORDERS"])
if orders != ["ORDER_ID"]:
    raise SystemExit("ORDERS holds %s" % orders)
print("the saved model holds ORDERS, ORDER_LINE with the migrated ORDER_ID and their relationship")
PY
wait_saved "$check"

ask_delete_box 360 128 orders_selected_again
xdotool windowfocus --sync "$question"
xdotool key Return
wait_id_gone "$question" "Return left the second delete question open"
sleep 1
save_by_keys 1100 600
sleep 2
open_menu alt+e
grab edit_menu_after_save
xdotool key Escape
sleep 0.5
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+z
sleep 1.5
[ -z "$(find_window '^Dalvo$' 1)" ] || { grab undo_after_save; fail "Ctrl+Z after the save showed a message"; }
grab after_save_ctrl_z
still_runs "dalvo ended after Ctrl+Z past the save"
quit
echo "dalvo deleted ORDERS and took the delete back with Undo; past a save Undo was greyed"
