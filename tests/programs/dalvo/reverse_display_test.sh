#!/usr/bin/env bash
# dalvo under Xvfb makes models by reverse engineering, as a new user does. First Visual FoxPro:
# File > New with "Reverse Engineer" for VFP shows "Reverse Engineer Visual FoxPro", whose OK
# refuses an empty location with its warning and takes a container file typed in; the container
# builder does not ship, and the message says so. Then a live database: a throwaway MariaDB holds
# the database "shop" with five tables (CUSTOMER, ITEM, ORDERS, PRODUCT, SUPPLIER; ORDERS refers
# to CUSTOMER, ITEM to ORDERS and PRODUCT, PRODUCT to SUPPLIER), reached through a data source of
# this run's own odbc.ini. File > New with "Reverse Engineer" makes the model "Shop" for MYSQL 5;
# "Connect to an ODBC Source" takes the data source and the user; the "Reverse Engineering"
# options dialog lists the tables, of which CUSTOMER, ORDERS and PRODUCT are chosen; OK reads
# them into the model, and "New Objects" puts all three onto the main diagram; the messages window
# names, a line each, CUSTOMER's column with a collation of its own, which the model cannot keep,
# and its unique key, which MariaDB keeps as a hash and a MYSQL 5 script cannot create; DataBase >
# Create / Drop Objects writes the script without the key and names it again. Ctrl+S saves, and
# the model's tables read with dbfread hold exactly the three entities with their columns as
# fields in order, and one relationship, from CUSTOMER to ORDERS. Ctrl+Q asks to save Fox, whose
# first container the location filled: Yes, and its DDDBC holds the container's name and folder.
# Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_reverse"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
db_launch reverse

# ---- ODBC: the driver manager reads this run's own files: the MariaDB driver and one data
# source on the throwaway server's socket.
db_odbc_source dalvo_reverse shop "the throwaway MariaDB server of the reverse engineering display test"

# ---- The database: five tables, four foreign keys.
db_wait
sql -e "CREATE DATABASE shop" || fail "the throwaway server made no database"
sql shop -e "
  CREATE TABLE CUSTOMER (CUST_ID INT NOT NULL PRIMARY KEY, CNAME VARCHAR(40) COLLATE utf8mb4_bin NOT NULL,
    CITY VARCHAR(30), NOTE VARCHAR(1000), UNIQUE KEY UX_CUSTOMER_NOTE (NOTE))
    ENGINE=InnoDB DEFAULT CHARSET=utf8mb4 COLLATE=utf8mb4_general_ci;
  CREATE TABLE SUPPLIER (SUPP_ID INT NOT NULL PRIMARY KEY, SNAME VARCHAR(40)) ENGINE=InnoDB;
  CREATE TABLE PRODUCT (PROD_ID INT NOT NULL PRIMARY KEY, PNAME VARCHAR(40) NOT NULL, PRICE DECIMAL(10,2),
    SUPP_ID INT, FOREIGN KEY (SUPP_ID) REFERENCES SUPPLIER (SUPP_ID)) ENGINE=InnoDB;
  CREATE TABLE ORDERS (ORD_ID INT NOT NULL PRIMARY KEY, ORDERED DATE, CUST_ID INT NOT NULL,
    FOREIGN KEY (CUST_ID) REFERENCES CUSTOMER (CUST_ID)) ENGINE=InnoDB;
  CREATE TABLE ITEM (ORD_ID INT NOT NULL, PROD_ID INT NOT NULL, QTY INT, PRIMARY KEY (ORD_ID, PROD_ID),
    FOREIGN KEY (ORD_ID) REFERENCES ORDERS (ORD_ID), FOREIGN KEY (PROD_ID) REFERENCES PRODUCT (PROD_ID))
    ENGINE=InnoDB;" || fail "the tables of shop were not made"

# ---- The dialogs are reached by clicks at their controls' places in dialog units (click_units);
# without a window manager they have no title bar.

# The message box "Dalvo" shown now: grabbed under the name, then closed by Return.
answer_message() {
  local box
  box="$(find_window '^Dalvo$' 20)"
  [ -n "$box" ] || fail "$2"
  sleep 0.5
  grab "$1"
  xdotool windowfocus --sync "$box"
  xdotool key Return
  wait_gone '^Dalvo$' "Return left the message \"$1\" open"
}

start
grab start

# ---- Visual FoxPro first: "Reverse Engineer Visual FoxPro" (209 x 84 dialog units) asks where
# the data lies. OK on an empty location is refused with its warning; a container file typed into
# the location (43, 42, 142 x 13) is taken, and the builder, which does not ship, is reported
# missing. "&OK" at (44, 63, 50 x 14).
mkdir -p "$work/vfp"
printf 'container' >"$work/vfp/sales.dbc"
new_reverse_model Fox VFP
dialog_of "Reverse Engineer Visual FoxPro" "New Model by reverse engineering VFP showed no location dialog" 20
vfp_dialog="$found"
grab vfp_dialog
click_units "$vfp_dialog" 209 84 69 70
answer_message vfp_empty_refused "OK on an empty location showed no warning"
dialog_of "Reverse Engineer Visual FoxPro" "the empty location's warning closed the location dialog"
click_units "$vfp_dialog" 209 84 110 48
xdotool type --delay 20 "$work/vfp/sales.dbc"
sleep 0.3
grab vfp_dialog_filled
click_units "$vfp_dialog" 209 84 69 70
wait_gone "^Reverse Engineer Visual FoxPro\$" "OK left the location dialog open"
answer_message vfp_builder_missing "the container builder's run showed no message that it is missing"
still_runs "dalvo ended after the container builder's message"
# Without a window manager nothing gives the main window the keyboard back: a click on free
# drawing does.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 800 click 1
sleep 0.5

# ---- MariaDB: the model Shop for MYSQL 5.
new_reverse_model Shop "MYSQL 5"

# "Connect to an ODBC Source" (195 x 108 dialog units): the only data source is chosen; the user
# (54, 39, 127 x 14) typed; "&OK" (30, 87, 50 x 14).
dialog_of "Connect to an ODBC Source" "New Model by reverse engineering asked for no data source" 20
connect="$found"
grab connect_dialog
click_units "$connect" 195 108 110 46
xdotool type --delay 40 root
sleep 0.3
grab connect_filled
click_units "$connect" 195 108 55 94
wait_gone "^Connect to an ODBC Source\$" "OK left the connection dialog open"

# "Reverse Engineering" (316 x 189 dialog units): the tables of shop, sorted, in the list of the
# "Table List" group.
dialog_of "Reverse Engineering" "the connection led to no Reverse Engineering dialog" 20
options="$found"
grab options_dialog
# The list (14, 35, 147 x 71 of the dialog) shows the tables of shop sorted, line n centred at
# 53 + 8 (n - 1) dialog units; a click flips a line's choice. CUSTOMER (1), ORDERS (3) and PRODUCT
# (4) are chosen, then "&OK" (150, 168, 50 x 14).
for line in 1 3 4; do
  click_units "$options" 316 189 40 $((53 + 8 * (line - 1)))
  sleep 0.3
done
grab options_chosen
click_units "$options" 316 189 175 175
wait_gone "^Reverse Engineering\$" "OK left the Reverse Engineering dialog open"

# The import asks which of the new entities go onto the diagram: "New Objects" (283 x 120 dialog
# units); ">>" (130, 57, 23 x 14) takes them all, "&OK" (118, 99, 50 x 14).
dialog_of "New Objects" "the import offered no new entities for the diagram" 60
objects="$found"
grab new_objects
click_units "$objects" 283 120 141 64
sleep 0.5
grab new_objects_all
click_units "$objects" 283 120 143 106
wait_gone "^New Objects\$" "OK left the New Objects dialog open"
still_runs "dalvo ended after the import"
# The messages window opens with what the model cannot keep (CNAME's own collation) and what a
# MYSQL 5 script of the tables could not hold (MariaDB keeps the unique key over 1,000 characters
# of four bytes as a hash; a B-tree takes 3,072 bytes), each a line of its own.
messages="$(find_window '^Dalvo Messages$' 30)"
[ -n "$messages" ] || fail "the reverse engineering showed no messages window"
sleep 0.5
xdotool windowraise "$messages"
sleep 0.5
grab reversed_messages
read_messages "$messages"
said="$(printf '%s\n' "$told" | tr -d '\r')"
refused="CUSTOMER.UX_CUSTOMER_NOTE: the key takes up to 4000 bytes, more than the 3072 bytes MYSQL 5 keys on; the key is not created"
for line in "Column CNAME of table CUSTOMER: the collation utf8mb4_bin is not kept in the model." "$refused"; do
  printf '%s\n' "$said" | grep -qxF "$line" || fail "the messages window has no line \"$line\": $said"
done
# Without a window manager nothing gives the main window the keyboard back: a click on free
# drawing of Shop's window does (its window stands over Fox's, from (25, 84) to (921, 712)).
xdotool windowfocus --sync "$window"
xdotool mousemove 880 690 click 1
sleep 1
grab reversed
# The boxes are drawn on Shop's drawing, empty before (the part right of where the connection
# dialog stood, from x 330 to the window's edge at 910).
convert "$out/${grabs}_connect_filled.png" -crop "580x580+330+112" +repage "$work/drawing_empty.png"
convert "$out/${grabs}_reversed.png" -crop "580x580+330+112" +repage "$work/drawing.png"
drawn="$(compare -metric AE -fuzz 5% "$work/drawing_empty.png" "$work/drawing.png" null: 2>&1 || true)"
echo "the diagram differs from the empty one in ${drawn%% *} pixels"
[ "${drawn%% *}" -gt 10000 ] 2>/dev/null || fail "the reverse engineered entities are not drawn (${drawn%% *} pixels)"

# ---- DataBase > Create / Drop Objects writes the tables' script: the unique key is left out,
# and the messages window, which the run empties first, names it again as it did when the table
# was read.
generate_script "$work/shop.sql"
grep -q 'CREATE TABLE `CUSTOMER`' "$work/shop.sql" || fail "the script creates no CUSTOMER: $(cat "$work/shop.sql")"
! grep -q 'UX_CUSTOMER_NOTE' "$work/shop.sql" || fail "the script creates the key MariaDB cannot keep as a B-tree"
read_messages "$messages"
said="$(printf '%s\n' "$told" | tr -d '\r')"
printf '%s\n' "$said" | grep -qxF "$refused" || fail "the generation's messages do not name the key: $said"
xdotool windowfocus --sync "$window"
xdotool mousemove 880 690 click 1
sleep 0.5

# ---- Ctrl+S; the save has reached the model folder when its tables hold the entities (up to
# 30 s). The entities, their fields in the columns' order and the relationship are compared.
xdotool key --clearmodifiers ctrl+s
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Shop", "DDENT")
if entities is None:
    raise SystemExit("the catalog holds no Shop")
ids = {int(e["IDENTIFIER"]): str(e["NAME"]).strip() for e in entities}
names = sorted(ids.values())
if names != ["CUSTOMER", "ORDERS", "PRODUCT"]:
    raise SystemExit("DDENT holds %s" % names)
expected = {"CUSTOMER": ["CUST_ID", "CNAME", "CITY", "NOTE"], "ORDERS": ["ORD_ID", "ORDERED", "CUST_ID"],
            "PRODUCT": ["PROD_ID", "PNAME", "PRICE", "SUPP_ID"]}
fields = {}
for f in model_table(home, "Shop", "DDFLD"):
    fields.setdefault(ids.get(int(f["I_ENTITY"]), "?"), []).append(
        (int(f["NUMBER"]), str(f["NAME"]).strip()))
for entity, columns in expected.items():
    got = [name for _, name in sorted(fields.get(entity, []))]
    if got != columns:
        raise SystemExit("the fields of %s are %s, not %s" % (entity, got, columns))
if "?" in fields:
    raise SystemExit("DDFLD holds fields of no entity: %s" % fields["?"])
relations = [(ids.get(int(r["I_PARENT"]), "?"), ids.get(int(r["I_CHILD"]), "?"))
             for r in model_table(home, "Shop", "DDREL")]
if relations != [("CUSTOMER", "ORDERS")]:
    raise SystemExit("DDREL holds %s" % relations)
print("the model holds CUSTOMER, ORDERS and PRODUCT with their columns as fields, and the "
      "relationship from CUSTOMER to ORDERS")
PY
wait_saved "$check"
grab saved

# ---- Ctrl+Q: Fox, whose container record the location filled, asks to be saved; Yes saves it,
# and its first container (DDDBC) holds the file's name and folder.
quit_answering Fox y
"$py" - "$home" "$(dirname "$0")" "$work/vfp/" >"$work/dbc.out" 2>&1 <<'PY' || fail "$(cat "$work/dbc.out")"
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
containers = model_table(sys.argv[1], "Fox", "DDDBC")
if containers is None:
    raise SystemExit("the catalog holds no Fox")
first = containers[0]
got = [str(first[f]).strip() for f in ("NAME", "LOCATIONDB", "LOCATION")]
if got != ["sales", sys.argv[3], sys.argv[3]]:
    raise SystemExit("Fox's first container holds NAME, LOCATIONDB, LOCATION %s" % got)
print("Fox's first container is sales in %s" % sys.argv[3])
PY
cat "$work/dbc.out"
echo "dalvo reverse engineered three of five tables of a MariaDB database into a new model"
