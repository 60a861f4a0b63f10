#!/usr/bin/env bash
# dalvo under Xvfb reorders a key in the fields grid, as a new user does it: a MYSQL 5 model
# "Orders" with ORDERS (key ORDER_ID), ORDER_LINE (key LINE_NO) and LINE_NOTE (key NOTE_NO), the
# identifying relationships ORDERS -> ORDER_LINE (ORDER_ID joins ORDER_LINE's key behind LINE_NO)
# and ORDER_LINE -> LINE_NOTE. In ORDER_LINE's fields grid, which opens in the shipped layout
# (the number, then name, type, length, decimals, null, default and key), the number 1 typed
# over ORDER_ID's moves it before LINE_NO. The generated script then declares ORDER_LINE's key
# as ORDER_ID, LINE_NO and LINE_NOTE's foreign key in that order, and it runs on a throwaway
# MariaDB, whose information_schema shows both in that order. The delete question of ORDERS,
# which names what goes with it, is grabbed and cancelled; the model keeps ORDERS.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_key_order"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Orders
db_launch key-order

start
new_model Orders "" "MYSQL 5"

place_keyed_entity 300 120 ORDERS ORDER_ID
place_keyed_entity 800 120 ORDER_LINE LINE_NO
place_keyed_entity 800 450 LINE_NOTE NOTE_NO
draw_relationship i 330 135 830 135 "from ORDERS to ORDER_LINE"
draw_relationship i 830 135 830 465 "from ORDER_LINE to LINE_NOTE"
grab related

# ORDER_LINE's grid: the second row (ORDER_ID), its first column (the number), the number 1.
open_browser 830 150 ORDER_LINE
grab fields_default_layout
xdotool key --clearmodifiers ctrl+Home
sleep 0.3
xdotool key Down
sleep 0.3
xdotool key Home
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key End
for _ in 1 2 3 4 5 6; do xdotool key BackSpace; done
xdotool type --delay 40 1
sleep 0.3
grab number_typed
xdotool key Return
sleep 0.8
grab reordered
close_browser ORDER_LINE

script="$work/orders.sql"
generate_script "$script"
cp "$script" "$out/${grabs}_script.sql"
grep -q 'PRIMARY KEY (`ORDER_ID`, `LINE_NO`)' "$script" ||
  fail "the script does not declare ORDER_LINE's key as ORDER_ID, LINE_NO: $(grep -n 'PRIMARY KEY' "$script")"
grep -q 'FOREIGN KEY (`ORDER_ID`, `LINE_NO`) REFERENCES `ORDER_LINE` (`ORDER_ID`, `LINE_NO`)' "$script" ||
  fail "the script's foreign key of LINE_NOTE is not in the key's order: $(grep -n 'FOREIGN KEY' "$script")"
echo "the script declares ORDER_LINE's key and LINE_NOTE's foreign key as ORDER_ID, LINE_NO"

db_wait
sql -e "CREATE DATABASE orders" || fail "the throwaway server made no database"
sql orders <"$script" >"$work/script.out" 2>&1 ||
  fail "the generated script failed on MariaDB: $(cat "$work/script.out")"
key="$(schema "SELECT UPPER(COLUMN_NAME) FROM information_schema.KEY_COLUMN_USAGE
  WHERE TABLE_SCHEMA = 'orders' AND UPPER(TABLE_NAME) = 'ORDER_LINE' AND CONSTRAINT_NAME = 'PRIMARY'
  ORDER BY ORDINAL_POSITION")"
[ "$key" = "ORDER_ID;LINE_NO;" ] || fail "ORDER_LINE's primary key is $key"
foreign="$(schema "SELECT UPPER(COLUMN_NAME), UPPER(REFERENCED_COLUMN_NAME) FROM information_schema.KEY_COLUMN_USAGE
  WHERE TABLE_SCHEMA = 'orders' AND UPPER(TABLE_NAME) = 'LINE_NOTE' AND REFERENCED_TABLE_NAME IS NOT NULL
  ORDER BY ORDINAL_POSITION")"
[ "$foreign" = "ORDER_ID ORDER_ID;LINE_NO LINE_NO;" ] || fail "LINE_NOTE's foreign key is $foreign"
echo "MariaDB holds ORDER_LINE's key and LINE_NOTE's foreign key as ORDER_ID, LINE_NO"

# The delete question of ORDERS: a click on free drawing drops the selection, one on its title
# selects the box, Edit > Delete asks; Escape keeps it.
ask_delete_box 360 128 orders_selected
xdotool windowfocus --sync "$question"
xdotool key Escape
wait_id_gone "$question" "Escape left the delete question open"

save_by_keys 1100 600
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Orders", "DDENT")
names = None if entities is None else sorted(str(e["NAME"]).strip() for e in entities)
if names != ["LINE_NOTE", "ORDERS", "ORDER_LINE"]:
    raise SystemExit("DDENT holds %s" % names)
ids = {str(e["NAME"]).strip(): int(e["IDENTIFIER"]) for e in entities}
fields = model_table(home, "Orders", "DDFLD")
line = sorted((int(f["NUMBER"]), str(f["NAME"]).strip()) for f in fields
              if int(f["I_ENTITY"]) == ids["ORDER_LINE"])
if line != [(1, "ORDER_ID"), (2, "LINE_NO")]:
    raise SystemExit("ORDER_LINE holds (number, field) %s" % line)
print("the saved ORDER_LINE numbers ORDER_ID 1 and LINE_NO 2; ORDERS is kept")
PY
wait_saved "$check"
quit
echo "dalvo reordered ORDER_LINE's key in its grid and generated it in that order"
