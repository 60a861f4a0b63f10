#!/usr/bin/env bash
# dalvo under Xvfb synchronises a database with its model, as a new user does. File > New makes
# the model "Inventory" for MYSQL 5: WAREHOUSE (WAREHOUSE_ID as key, CITY) and STOCK (STOCK_ID as
# key) typed into their browsers, the identifying relationship from WAREHOUSE to STOCK. DataBase >
# Create / Drop Objects writes the script, which runs on a throwaway MariaDB reached through a
# data source of this run's own odbc.ini. The test then changes the database behind the model's
# back: WAREHOUSE gains the column PHONE, its CITY grows to VARCHAR(50), and STOCK is dropped.
# DataBase > Synchronize DataBase with Model... asks for the connection, then what to compare: a
# new user's selection has no entity selected, "Select All" selects both, OK. The synchronisation
# dialog lists STOCK (Not in DB, Create) and WAREHOUSE (Differs in DB, Alter), the action of an
# unselected row drawn in a colour of its own; STOCK's row has no attributes, WAREHOUSE's lists
# its differing members. A script file is named, "Synchronize..." with its options generates the
# script, whose Submit lists the column it drops and asks, answered Yes, and runs it on the
# connection. The fresh comparison that follows finds nothing; the database holds the model's
# tables again (information_schema). A second DataBase > Synchronize... offers the two entities
# chosen before and finds no discrepancies. Ctrl+S saves, and the model's settings read with
# dbfread hold the remembered selection and the script file. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_sync"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Inventory
db_launch sync

source "$(dirname "$0")/sync_helpers.sh"
db_odbc_source dalvo_sync inventory "the throwaway MariaDB server of the synchronisation display test"

start
new_model Inventory "" "MYSQL 5"
grab new_diagram

# ---- The model: WAREHOUSE and STOCK with their keys, related by an identifying relationship.
place_entity 300 120 WAREHOUSE
open_browser 330 150 WAREHOUSE
add_field WAREHOUSE_ID key
add_field CITY
close_browser WAREHOUSE
place_entity 800 120 STOCK
open_browser 830 150 STOCK
add_field STOCK_ID key
close_browser STOCK
draw_relationship i 330 135 830 135 "from WAREHOUSE to STOCK"
grab related

# ---- Its database, made by its own script on the throwaway server.
script="$work/inventory.sql"
generate_script "$script"
cp "$script" "$out/${grabs}_create.sql"
db_wait
sql -e "CREATE DATABASE inventory" || fail "the throwaway server made no database"
sql inventory <"$script" >"$work/script.out" 2>&1 ||
  fail "the generated script failed on MariaDB: $(cat "$work/script.out")"
columns_query="SELECT UPPER(TABLE_NAME), UPPER(COLUMN_NAME), UPPER(COLUMN_TYPE), COLUMN_KEY
  FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'inventory' ORDER BY 1, 2"
foreign_query="SELECT UPPER(TABLE_NAME), UPPER(COLUMN_NAME), UPPER(REFERENCED_TABLE_NAME),
  UPPER(REFERENCED_COLUMN_NAME) FROM information_schema.KEY_COLUMN_USAGE
  WHERE TABLE_SCHEMA = 'inventory' AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY 1, 2"
as_made="$(schema "$columns_query")"
echo "the database as the model made it (table, column, type, key): $as_made"
foreign_as_made="$(schema "$foreign_query")"
[ "$foreign_as_made" = "STOCK WAREHOUSE_ID WAREHOUSE WAREHOUSE_ID;" ] ||
  fail "the model's script made the foreign keys $foreign_as_made"

# ---- Behind the model's back: a column more, a column longer, a table less.
sql inventory -e "ALTER TABLE WAREHOUSE ADD COLUMN PHONE VARCHAR(20);
  ALTER TABLE WAREHOUSE MODIFY CITY VARCHAR(50);
  DROP TABLE STOCK;" || fail "the database could not be changed"
echo "changed: $(schema "$columns_query")"

# ---- DataBase > Synchronize...: the connection, the selection of every entity, the dialog.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 600 click 1
sleep 0.3
synchronize_menu
connect first "DataBase > Synchronize... asked for no connection"
select_objects first 0 all
wait_review first
if [ -z "$sync_dialog" ]; then
  [ -n "$box" ] && grab first_message
  fail "the changed database showed no synchronisation dialog${box:+ but a message}"
fi
grab sync_dialog
still_runs "dalvo ended when the synchronisation dialog showed"
# The dark pixels (text) of the attribute list's rows (7, 109, 264 x 55 dialog units, below its
# header) in a grab of the dialog.
attribute_ink() {
  geometry_of "$sync_dialog"
  convert "$out/${grabs}_$1.png" \
    -crop "$((250 * ww / 335))x$((40 * wh / 288))+$((wx + 10 * ww / 335))+$((wy + 122 * wh / 288))" +repage \
    -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:
}
# The first row, STOCK, is not in the database: it has no attributes. WAREHOUSE's row (the second,
# 8 dialog units below the first) lists its differing members, PHONE and CITY's length.
empty_ink="$(attribute_ink sync_dialog)"
click_units "$sync_dialog" 335 288 60 33
sleep 0.5
grab sync_dialog_warehouse
members_ink="$(attribute_ink sync_dialog_warehouse)"
echo "the attribute list shows $empty_ink dark pixels for STOCK, $members_ink for WAREHOUSE"
[ "$empty_ink" -lt 20 ] 2>/dev/null || fail "the attribute list shows text for STOCK, which is not in the database"
[ "$members_ink" -gt 200 ] 2>/dev/null || fail "the attribute list shows no differing members of WAREHOUSE"
# An unselected row draws its action in the action's colour: the darkest pixel of the action
# column (from 208 dialog units, 40 wide) of the row centred at the height given, as "r,g,b".
action_colour() {
  geometry_of "$sync_dialog"
  convert "$out/${grabs}_$1.png" \
    -crop "$((40 * ww / 335))x$((6 * wh / 288))+$((wx + 208 * ww / 335))+$((wy + ($2 - 3) * wh / 288))" +repage \
    -format '%c' histogram:info:- | sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk 'BEGIN { least = 999 } { if ($1 + $2 + $3 < least) { least = $1 + $2 + $3; colour = $1 "," $2 "," $3 } }
         END { print colour }'
}
# A colour, not black or a grey: its channels lie more than 60 apart.
coloured() {
  echo "$1" | awk -F, '{ max = $1; min = $1; for (i = 2; i <= 3; i++) { if ($i > max) max = $i; if ($i < min) min = $i }
                        exit !(max - min > 60) }'
}
alter_colour="$(action_colour sync_dialog 33)"
create_colour="$(action_colour sync_dialog_warehouse 25)"
echo "the unselected rows draw Alter in $alter_colour, Create in $create_colour"
coloured "$alter_colour" || fail "WAREHOUSE's action Alter is drawn in $alter_colour, not in a colour of its own"
coloured "$create_colour" || fail "STOCK's action Create is drawn in $create_colour, not in a colour of its own"
[ "$alter_colour" != "$create_colour" ] || fail "Alter and Create are drawn in the same colour $alter_colour"

# The script file (in the "Script File" group at 7, 228: the line at 7, 12, 122 x 13) is named,
# then "Synchronize..." (164, 267, 50 x 14).
sync_script="$work/sync.sql"
type_into "$sync_dialog" 335 288 75 246 "$sync_script"
grab sync_script_named
click_units "$sync_dialog" 335 288 189 274

# "Synchronize Options" offers a new script; its "&OK" stands at (7, 90, 50 x 14) dialog units,
# measured from the dialog's top left corner in the units of the synchronisation dialog.
geometry_of "$sync_dialog"
unit_width=$((ww * 100 / 335))
unit_height=$((wh * 100 / 288))
# A click at a point of a window given in dialog units from its top left corner.
click_at_units() {
  geometry_of "$1"
  xdotool mousemove $((wx + $2 * unit_width / 100)) $((wy + $3 * unit_height / 100)) click 1
  sleep 0.3
}
dialog_of "Synchronize Options" "Synchronize... showed no options" 20
options="$found"
grab options
click_at_units "$options" 32 97
wait_gone '^Synchronize Options$' "OK left the options open"

# The generated script is shown with "&View", "&Submit" and "Cancel" in a row centred at the
# bottom (the buttons 14 dialog units high, 5 above the edge): Submit is the middle one.
generated="$(find_window '^Dalvo$' 30)"
[ -n "$generated" ] || fail "Synchronize... showed no message about the generated script"
sleep 0.5
grab sync_generated
[ -s "$sync_script" ] || fail "Synchronize... wrote no script to $sync_script"
cp "$sync_script" "$out/${grabs}_alter.sql"
echo "the synchronisation script:"
cat "$sync_script"
# It makes the database the model's again: STOCK created with its foreign key, CITY back to the
# model's length, PHONE, which the model lacks, dropped.
for wanted in 'CREATE TABLE[^(]*STOCK' 'CITY[^;]*VARCHAR\(30\)' 'DROP[^;]*PHONE' 'FOREIGN KEY[^;]*REFERENCES[^;]*WAREHOUSE'; do
  grep -Eiq "$wanted" "$sync_script" || fail "the synchronisation script holds nothing like /$wanted/"
done
geometry_of "$generated"
xdotool mousemove $((wx + ww / 2)) $((wy + wh - 12 * unit_height / 100)) click 1
wait_id_gone "$generated" "Submit left the message about the generated script open"

# Submit connects, then lists what the script removes from the database and asks, No by default:
# Yes (y).
connect submit "Submit asked for no connection"
confirm="$(find_window '^Dalvo$' 20)"
[ -n "$confirm" ] || fail "Submit did not ask before it dropped a column"
sleep 0.5
grab confirm_drops
xdotool windowfocus --sync "$confirm"
xdotool key y
wait_id_gone "$confirm" "y left the question about the dropped objects open"

# The script runs in "Executing Script"; the dialog ends and the run compares afresh: "No
# Discrepancies Found". A box while the dialog still shows is the question about the execution
# log: a statement failed.
for _ in $(seq 240); do
  still_runs "dalvo ended while the script ran"
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  [ -n "$box" ] && break
  again="$(xdotool search --onlyvisible --name "$sync_caption" 2>/dev/null | head -n1 || true)"
  if [ -n "$again" ] && [ "$again" != "$sync_dialog" ]; then
    sleep 1
    grab still_differs
    fail "after the script ran the synchronisation dialog still lists differences"
  fi
  sleep 0.25
done
[ -n "$box" ] || fail "the submitted script ended in no message"
sleep 0.5
grab after_submit
if shown "$sync_dialog"; then
  # Yes shows the log, as the user would read it.
  xdotool windowfocus --sync "$box"
  xdotool key Return
  sleep 2
  grab execution_log
  find "$work" -iname 'sql.log' -exec cat {} + 2>/dev/null || true
  echo "the database holds (table, column, type, key): $(schema "$columns_query")"
  fail "a statement of the script failed: the program offers its execution log"
fi
xdotool windowfocus --sync "$box"
xdotool key Return
wait_id_gone "$box" "Return left the message after the script open"
still_runs "dalvo ended after the synchronisation"

# The database holds the model's tables again.
synced="$(schema "$columns_query")"
echo "after the synchronisation: $synced"
[ "$synced" = "$as_made" ] || fail "after the synchronisation the database holds $synced, not $as_made"
foreign="$(schema "$foreign_query")"
[ "$foreign" = "$foreign_as_made" ] || fail "after the synchronisation the foreign keys are $foreign"
echo "MariaDB holds WAREHOUSE without PHONE, CITY as the model has it, and STOCK with its foreign key"

# ---- A second DataBase > Synchronize...: the selection offers the entities chosen before; OK
# compares them and nothing differs.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 600 click 1
sleep 0.3
synchronize_menu
connect second "the second DataBase > Synchronize... asked for no connection"
select_objects second 2
wait_review second
if [ -n "$sync_dialog" ]; then
  grab second_differs
  fail "the second synchronisation lists differences"
fi
[ -n "$box" ] || fail "the second synchronisation ended in no message"
grab no_discrepancies
xdotool windowfocus --sync "$box"
xdotool key Return
wait_id_gone "$box" "Return left \"No Discrepancies Found\" open"
still_runs "dalvo ended after the second synchronisation"

# ---- Ctrl+S; the model's settings keep the selection (both entities, by identifier) and the
# script file.
save_by_keys 1100 600
check="$work/check.py"
cat >"$check" <<PY
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Inventory", "DDENT")
if entities is None or len(entities) != 2:
    raise SystemExit("DDENT holds %s entities" % (None if entities is None else len(entities)))
ids = sorted(int(e["IDENTIFIER"]) for e in entities)
settings = model_table(home, "Inventory", "DDGLB")[0]
saved = str(settings["SYNC_SAVE"] or "")
fields = saved.split("|")
if not saved.endswith("|") or fields[0] != "2" or sorted(int(f) for f in fields[1:3]) != ids:
    raise SystemExit("SYNC_SAVE holds %r, not the entities %s" % (saved, ids))
script = str(settings["SQL_M_FILE"]).strip()
if script != "$sync_script":
    raise SystemExit("SQL_M_FILE holds %r" % script)
print("SYNC_SAVE remembers the entities %s; SQL_M_FILE names %s" % (ids, script))
PY
wait_saved "$check"
grab saved
quit
echo "dalvo synchronised a changed MariaDB database with its model and found no discrepancies after"
