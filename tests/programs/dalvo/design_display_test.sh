#!/usr/bin/env bash
# dalvo under Xvfb through a whole design, as a new user makes it: File > New makes the model
# "Inventory" for MYSQL 5; the entity tool's click asks "New Entity", answered WAREHOUSE; a double
# click on its box opens its tabbed browser on the Fields tab, where WAREHOUSE_ID (marked as key)
# and CITY are typed into the grid; a second entity STOCK gets its key STOCK_ID the same way; the
# identifying relationship tool from WAREHOUSE to STOCK migrates WAREHOUSE_ID into STOCK's key.
# DataBase > Create / Drop Objects generates the script, which runs on a throwaway MariaDB whose
# information_schema then shows both tables, their keys and the foreign key. Ctrl+S saves (the
# model's tables read with dbfread), Ctrl+Q ends, and a restart with "Inventory" on the command
# line shows both entities with their fields again. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_design"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Inventory
db_launch design



start
new_model Inventory "" "MYSQL 5"
grab new_diagram

# WAREHOUSE and its fields, typed into its browser.
rm -f "$out/${grabs}_new_entity_dialog.png"
place_entity 300 120 WAREHOUSE
[ -f "$out/${grabs}_new_entity_dialog.png" ] || fail "the entity tool's click showed no New Entity dialog"
open_browser 330 150 WAREHOUSE
add_field WAREHOUSE_ID key
add_field CITY
close_browser WAREHOUSE

# STOCK with a key of its own.
place_entity 800 120 STOCK
open_browser 830 150 STOCK
add_field STOCK_ID key
close_browser STOCK
grab entities

# The identifying relationship: its tool, a click on the parent, one on the child. The child's box
# shows the line's end and grows by the migrated key.
draw_relationship i 330 135 830 135 "from WAREHOUSE to STOCK"
grab related

# DataBase > Create / Drop Objects writes the script.
script="$work/inventory.sql"
generate_script "$script"
cp "$script" "$out/${grabs}_script.sql"

# The script on the throwaway server, and what its information_schema holds afterwards.
db_wait
sql -e "CREATE DATABASE inventory" || fail "the throwaway server made no database"
sql inventory <"$script" >"$work/script.out" 2>&1 ||
  fail "the generated script failed on MariaDB: $(cat "$work/script.out")"
tables="$(schema "SELECT UPPER(TABLE_NAME) FROM information_schema.TABLES
  WHERE TABLE_SCHEMA = 'inventory' ORDER BY 1")"
[ "$tables" = "STOCK;WAREHOUSE;" ] || fail "the database holds the tables $tables"
columns="$(schema "SELECT UPPER(TABLE_NAME), UPPER(COLUMN_NAME), COLUMN_KEY FROM information_schema.COLUMNS
  WHERE TABLE_SCHEMA = 'inventory' ORDER BY 1, 2")"
[ "$columns" = "STOCK STOCK_ID PRI;STOCK WAREHOUSE_ID PRI;WAREHOUSE CITY ;WAREHOUSE WAREHOUSE_ID PRI;" ] ||
  fail "the tables hold the columns (table, column, key) $columns"
foreign="$(schema "SELECT UPPER(TABLE_NAME), UPPER(COLUMN_NAME), UPPER(REFERENCED_TABLE_NAME),
  UPPER(REFERENCED_COLUMN_NAME) FROM information_schema.KEY_COLUMN_USAGE
  WHERE TABLE_SCHEMA = 'inventory' AND REFERENCED_TABLE_NAME IS NOT NULL ORDER BY 1, 2")"
[ "$foreign" = "STOCK WAREHOUSE_ID WAREHOUSE WAREHOUSE_ID;" ] ||
  fail "the foreign keys (table, column, referenced table, column) are $foreign"
echo "MariaDB holds WAREHOUSE and STOCK with their keys and STOCK's foreign key to WAREHOUSE"

# Ctrl+S; the save has reached the model folder when its tables hold the design (up to 30 s).
save_by_keys 1100 600
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Inventory", "DDENT")
if entities is None or len(entities) != 2:
    raise SystemExit("DDENT holds %s entities" % (None if entities is None else len(entities)))
ids = {str(e["NAME"]).strip(): int(e["IDENTIFIER"]) for e in entities}
if sorted(ids) != ["STOCK", "WAREHOUSE"]:
    raise SystemExit("DDENT holds %s" % sorted(ids))
fields = model_table(home, "Inventory", "DDFLD")
def of(entity):
    return sorted((str(f["NAME"]).strip(), bool(f["P_KEY"])) for f in fields
                  if int(f["I_ENTITY"]) == ids[entity])
if of("WAREHOUSE") != [("CITY", False), ("WAREHOUSE_ID", True)]:
    raise SystemExit("WAREHOUSE holds (field, key) %s" % of("WAREHOUSE"))
if of("STOCK") != [("STOCK_ID", True), ("WAREHOUSE_ID", True)]:
    raise SystemExit("STOCK holds (field, key) %s" % of("STOCK"))
def field_id(entity, name):
    return [int(f["IDENTIFIER"]) for f in fields
            if int(f["I_ENTITY"]) == ids[entity] and str(f["NAME"]).strip() == name][0]
links = [l for l in model_table(home, "Inventory", "DDFK")
         if int(l["I_FIELD"]) == field_id("STOCK", "WAREHOUSE_ID")
         and int(l["I_PARENT"]) == field_id("WAREHOUSE", "WAREHOUSE_ID")]
if len(links) != 1:
    raise SystemExit("DDFK links STOCK.WAREHOUSE_ID to WAREHOUSE.WAREHOUSE_ID %d times" % len(links))
print("DDENT holds WAREHOUSE and STOCK; STOCK's key WAREHOUSE_ID is linked to WAREHOUSE's")
PY
wait_saved "$check"
grab saved
quit

# A restart with the model on the command line shows the diagram as it was saved: the part of the
# drawing that holds the boxes and the line looks as before the exit.
start Inventory
wait_diagram "the restart with Inventory opened no diagram window"
sleep 1.5
grab reopened
area="900x200+280+100"
convert "$out/${grabs}_saved.png" -crop "$area" +repage "$work/saved_area.png"
convert "$out/${grabs}_reopened.png" -crop "$area" +repage "$work/reopened_area.png"
convert "$out/${grabs}_new_diagram.png" -crop "$area" +repage "$work/empty_area.png"
changed="$(compare -metric AE -fuzz 5% "$work/saved_area.png" "$work/reopened_area.png" null: 2>&1 || true)"
drawn="$(compare -metric AE -fuzz 5% "$work/empty_area.png" "$work/reopened_area.png" null: 2>&1 || true)"
echo "the reopened boxes differ from the saved ones in ${changed%% *} pixels, from empty drawing in ${drawn%% *}"
[ "${drawn%% *}" -gt 5000 ] 2>/dev/null || fail "the reopened diagram shows no boxes (${drawn%% *} pixels drawn)"
[ "${changed%% *}" -lt 500 ] 2>/dev/null ||
  fail "the reopened diagram differs from the saved one in ${changed%% *} pixels"
quit
echo "dalvo made the design Inventory, its database and reopened it"
