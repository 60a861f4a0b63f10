#!/usr/bin/env bash
# dalvo under Xvfb carries a renamed field to its database, as a new user does. File > New makes
# the model "Press" for MYSQL 5: PUBLISHER (PUBLISHER_ID as key, COUNTRY) and BOOK (BOOK_ID as
# key) typed into their browsers, the identifying relationship from PUBLISHER to BOOK. Its
# create script is submitted by the program to a throwaway MariaDB (the objects take the
# database's names), whose tables then take rows; Ctrl+S saves the model. COUNTRY is renamed COUNTRY_CODE in PUBLISHER's browser and the model saved again.
# DataBase > Synchronize DataBase with Model..., the connection, PUBLISHER alone chosen in the
# selection; the synchronisation dialog lists PUBLISHER as differing; "Synchronize...", OK in
# "Synchronize Options", Submit in the box about the generated script: the script renames the
# column in place, and the fresh comparison after it finds nothing. The database holds
# COUNTRY_CODE with every row's value, the primary keys and the foreign key as before; a second
# DataBase > Synchronize... finds no discrepancies. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_sync_rename"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Press
db_launch syncrename

source "$(dirname "$0")/sync_helpers.sh"
db_odbc_source dalvo_press press "the throwaway MariaDB server of the renamed-field synchronisation display test"

# Ctrl+S, then waits until the fields in the saved model are the ones named (NAME, or
# NAME=PH_NAME where the physical name is checked too).
save_fields() {
  save_by_keys 1100 600
  cat >"$work/check.py" <<PY
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
fields = model_table(sys.argv[1], "Press", "DDFLD")
wanted = "$1".split()
checked = {w.split("=")[0] for w in wanted if "=" in w}
def name(f):
    text = str(f["NAME"]).strip()
    return text + "=" + str(f["PH_NAME"] or "").strip() if text in checked else text
names = sorted(name(f) for f in fields or [])
if names != sorted(wanted):
    raise SystemExit("the saved model's fields are %s" % names)
print("the saved model's fields are %s" % names)
PY
  wait_saved "$work/check.py"
}

start
new_model Press "" "MYSQL 5"

# ---- The model: PUBLISHER and BOOK with their keys, related by an identifying relationship.
place_entity 300 120 PUBLISHER
open_browser 330 150 PUBLISHER
add_field PUBLISHER_ID key
add_field COUNTRY
close_browser PUBLISHER
place_entity 800 120 BOOK
open_browser 830 150 BOOK
add_field BOOK_ID key
close_browser BOOK
draw_relationship i 330 135 830 135 "from PUBLISHER to BOOK"
grab related

# ---- Its database, made by its own script: DataBase > Create / Drop Objects writes it and
# "Submit Script" (7, 166, 50 x 14 of its 236 x 187 dialog units) runs it through the connection
# on the throwaway server, after which the program takes the database's names as the objects'
# physical names (a new user's setting). The tables then take rows behind the model's back.
db_wait
sql -e "CREATE DATABASE press" || fail "the throwaway server made no database"
script="$work/press.sql"
generate_script "$script" keep
cp "$script" "$out/${grabs}_create.sql"
click_units "$crdb" 236 187 32 173
connect create "Submit Script asked for no connection"
wait_gone '^Executing Script' "the create script still runs after 60 s" 240
sleep 1
[ -z "$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)" ] || {
  grab create_failed
  fail "the create script ended with a question: a statement failed"
}
grab created
click_units "$crdb" 236 187 118 173
wait_gone '^Create / Drop Objects' "Close left the Create / Drop Objects dialog open"
sql press -e "INSERT INTO PUBLISHER VALUES (1, 'FR'), (2, 'DE'), (3, NULL);
  INSERT INTO BOOK VALUES (10, 1), (11, 2), (12, 2);" || fail "the tables took no rows"
columns_query="SELECT UPPER(TABLE_NAME), UPPER(COLUMN_NAME), UPPER(COLUMN_TYPE), COLUMN_KEY
  FROM information_schema.COLUMNS WHERE TABLE_SCHEMA = 'press' ORDER BY 1, 2"
keys_query="SELECT UPPER(TABLE_NAME), UPPER(CONSTRAINT_NAME), UPPER(COLUMN_NAME),
  IFNULL(UPPER(REFERENCED_TABLE_NAME), '-'), IFNULL(UPPER(REFERENCED_COLUMN_NAME), '-')
  FROM information_schema.KEY_COLUMN_USAGE WHERE TABLE_SCHEMA = 'press' ORDER BY 1, 2, 3"
rows_query="SELECT PUBLISHER_ID, IFNULL(COUNTRY, '-') FROM press.PUBLISHER ORDER BY 1"
as_made="$(schema "$columns_query")"
keys_as_made="$(schema "$keys_query")"
rows_as_made="$(schema "$rows_query")"
echo "the database as the model made it (table, column, type, key): $as_made"
echo "its keys (table, key, column, referenced table and column): $keys_as_made"
echo "PUBLISHER's rows: $rows_as_made"
# The script's submission took the database's names: COUNTRY's physical name is COUNTRY.
save_fields "PUBLISHER_ID COUNTRY=COUNTRY BOOK_ID PUBLISHER_ID"

# ---- COUNTRY, the second row of PUBLISHER's browser, renamed: the browser opens on the column
# last used; Ctrl+Home goes to the first row, Home to the first column (Number, in the layout a
# new user gets) and Right to Name, Down to COUNTRY's row; Enter opens the editor on its name,
# the new name typed over it and Enter writes it.
open_browser 330 150 PUBLISHER
for key in ctrl+Home Home Right Down; do
  xdotool key "$key"
  sleep 0.3
done
sleep 0.3
xdotool key Return
sleep 0.5
xdotool key ctrl+a
xdotool type --delay 40 COUNTRY_CODE
grab renaming
xdotool key Return
sleep 0.3
close_browser PUBLISHER
grab renamed
# The renamed field keeps the name its column has in the database until the names are taken.
save_fields "PUBLISHER_ID COUNTRY_CODE=COUNTRY BOOK_ID PUBLISHER_ID"

# ---- DataBase > Synchronize...: the connection, PUBLISHER chosen, the dialog.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 600 click 1
sleep 0.3
synchronize_menu
connect first "DataBase > Synchronize... asked for no connection"
# The list shows the entities by name: BOOK, then PUBLISHER.
select_objects first 0 line 1
wait_review first
if [ -z "$sync_dialog" ]; then
  [ -n "$box" ] && grab first_message
  fail "the renamed field showed no synchronisation dialog${box:+ but a message}"
fi
grab sync_dialog
still_runs "dalvo ended when the synchronisation dialog showed"

# The script file (in the "Script File" group at 7, 228: the line at 7, 12, 122 x 13) is named,
# then "Synchronize..." (164, 267, 50 x 14).
sync_script="$work/sync.sql"
type_into "$sync_dialog" 335 288 75 246 "$sync_script"
click_units "$sync_dialog" 335 288 189 274
still_runs "dalvo ended after Synchronize..."
# "Synchronize Options" offers a new script; its "&OK" stands at (7, 90, 50 x 14) dialog units,
# measured from the dialog's top left corner in the units of the synchronisation dialog.
geometry_of "$sync_dialog"
unit_width=$((ww * 100 / 335))
unit_height=$((wh * 100 / 288))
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
still_runs "dalvo ended after OK in Synchronize Options"

generated="$(find_window '^Dalvo$' 30)"
still_runs "dalvo ended while it wrote the synchronisation script"
[ -n "$generated" ] || fail "Synchronize... showed no message about the generated script"
sleep 0.5
grab sync_generated
[ -s "$sync_script" ] || fail "Synchronize... wrote no script to $sync_script"
cp "$sync_script" "$out/${grabs}_alter.sql"
echo "the synchronisation script ($sync_script):"
cat "$sync_script"
grep -Eiq 'CHANGE COLUMN `COUNTRY` `COUNTRY_CODE`' "$sync_script" ||
  fail "the synchronisation script does not rename COUNTRY in place"
geometry_of "$generated"
xdotool mousemove $((wx + ww / 2)) $((wy + wh - 12 * unit_height / 100)) click 1
wait_id_gone "$generated" "Submit left the message about the generated script open"

connect submit "Submit asked for no connection"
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
shown "$sync_dialog" && fail "a statement of the script failed: the program offers its execution log"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_id_gone "$box" "Return left the message after the script open"
still_runs "dalvo ended after the synchronisation"

# The database holds the column under its new name with every value, and every key.
renamed="${as_made//PUBLISHER COUNTRY /PUBLISHER COUNTRY_CODE }"
synced="$(schema "$columns_query")"
echo "after the synchronisation: $synced"
[ "$synced" = "$renamed" ] || fail "after the synchronisation the database holds $synced, not $renamed"
keys="$(schema "$keys_query")"
[ "$keys" = "$keys_as_made" ] || fail "after the synchronisation the keys are $keys, not $keys_as_made"
rows="$(schema "${rows_query//COUNTRY/COUNTRY_CODE}")"
[ "$rows" = "$rows_as_made" ] || fail "after the synchronisation PUBLISHER holds $rows, not $rows_as_made"
[ "$(sql press -e 'SELECT COUNT(*) FROM BOOK')" = 3 ] || fail "BOOK lost rows"

# ---- A second DataBase > Synchronize... of PUBLISHER: nothing differs.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 600 click 1
sleep 0.3
synchronize_menu
connect second "the second DataBase > Synchronize... asked for no connection"
select_objects second 1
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
# The submission took the new name as the field's physical name; Ctrl+S keeps it.
save_fields "PUBLISHER_ID COUNTRY_CODE=COUNTRY_CODE BOOK_ID PUBLISHER_ID"
quit
echo "dalvo renamed a column of MariaDB from its model, kept its rows and keys, and found no discrepancies after"
