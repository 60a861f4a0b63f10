#!/usr/bin/env bash
# dalvo under Xvfb makes a logical view through its dialogs, as a new user does: File > New makes
# the model "Shop" for MYSQL 5; CUSTOMER (CUST_ID as key, CNAME) and ORDERS (ORD_ID as key, AMOUNT)
# are placed and typed into their browsers; the non-identifying relationship from CUSTOMER to
# ORDERS migrates CUST_ID. "Views..." of ORDERS' context menu opens "Views of Entity: ORDERS";
# "New..." asks the name V_ORDERS; "Edit..." opens the view's definition, whose "<select columns>"
# opens the column selection: AMOUNT and ORD_ID of ORDERS are ticked, then CUSTOMER is reached by
# the path that "Add..." finds through the relationship and its CNAME ticked; OK, Close, Close.
# The view's node of the model tree dragged onto the drawing draws the view's box with its three
# columns. DataBase > Create / Drop Objects writes the script, which holds CREATE VIEW and runs on
# a throwaway MariaDB, where SELECT from the view answers the rows inserted into both tables.
# Ctrl+S saves (the view and its columns read with dbfread); Ctrl+Q ends. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_views"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
db_launch views

# Faults found on the way are collected, so that the steps after them still run; the script
# fails with all of them at its end.
faults=()
fault() {
  echo "FAULT: $1"
  faults+=("$1")
}

# ---- The view's dialogs. They are reached by clicks at their controls' places in dialog units
# (click_units); without a window manager they have no title bar, so that a grab shows only
# their client area.

# The colour "r,g,b" of a point of a dialog given in its dialog units, from a fresh grab.
unit_colour() {
  local geometry wx wy ww wh x y
  geometry="$(xdotool getwindowgeometry --shell "$1")"
  wx="$(echo "$geometry" | sed -n 's/^X=//p')"
  wy="$(echo "$geometry" | sed -n 's/^Y=//p')"
  ww="$(echo "$geometry" | sed -n 's/^WIDTH=//p')"
  wh="$(echo "$geometry" | sed -n 's/^HEIGHT=//p')"
  x=$((wx + $4 * ww / $2))
  y=$((wy + $5 * wh / $3))
  import -window root "$work/unit.png" 2>/dev/null || true
  convert "$work/unit.png" -format "%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]" \
    info: 2>/dev/null || true
}
# The Column Selection dialog measures 383 x 153 dialog units; its lists show lines 8.6 units
# high from 20 units down (line n at 24 + (n - 1) * 8.6). Entities / Views at x 38, Available
# Columns at x 282; a selected line shows the selection colour at x 350, right of its text.
selection_colour="48,140,198"
column_line_y() {
  echo $((24 + ($1 - 1) * 86 / 10))
}
# Fails unless the Available Columns line (1-based) is selected (yes) or not (no).
expect_column() {
  local colour
  colour="$(unit_colour "$columns" 383 153 350 "$(column_line_y "$1")")"
  if [ "$2" = yes ]; then
    [ "$colour" = "$selection_colour" ] || fail "$3 is not ticked in the column selection (line shows $colour)"
  else
    [ "$colour" != "$selection_colour" ] || fail "$3 is ticked in the column selection"
  fi
}

start
new_model Shop "" "MYSQL 5"
grab new_diagram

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
grab entities

# The non-identifying relationship from CUSTOMER to ORDERS: the child's box grows by CUST_ID. A
# new user's settings ask nothing.
draw_relationship n 330 135 830 135 "from CUSTOMER to ORDERS"
[ -z "$(xdotool search --onlyvisible --name 'relation: ' 2>/dev/null | head -n1 || true)" ] ||
  fail "the relationship asked how to match the fields"
grab related

# ORDERS' context menu; its "&Views..." by its mnemonic opens the views of the entity, empty.
shown="$(shown_windows)"
xdotool mousemove 892 160 click 3
wait_shown_windows -gt "$shown"
grab context_menu
xdotool key v
dialog_of "Views of Entity: ORDERS" "\"Views...\" of ORDERS' menu opened no Views of Entity dialog"
entity_views="$found"
grab views_of_entity
# The Views of Entity dialog measures 189 x 118 dialog units: the list at (7, 7, 118, 83),
# "New..." at (132, 7), "Edit..." at (132, 52), "&Close" at (78, 97), each 50 x 14.
[ "$(unit_colour "$entity_views" 189 118 60 11)" != "$selection_colour" ] ||
  fail "the views list of ORDERS shows a line before New"

# "New..." asks the name in "New  View" (138 x 52 dialog units, OK at 17, 31, 50 x 14). The OK
# button is clicked: while the name's line has the keyboard no button of that dialog is the
# default.
click_units "$entity_views" 189 118 157 14
dialog_of "New  View" "\"New...\" asked no name of the view"
name_dialog="$found"
xdotool type --delay 40 V_ORDERS
sleep 0.3
grab view_name
click_units "$name_dialog" 138 52 42 38
wait_gone '^New  View$' "OK left the New View dialog open"
still_runs "dalvo ended after the view's name"
sleep 0.5
grab view_listed
[ "$(unit_colour "$entity_views" 189 118 60 11)" = "$selection_colour" ] ||
  fail "the views list of ORDERS shows no selected line after New"

# "Edit..." opens the view's definition (300 x 134 dialog units without the remote-view group):
# "<select columns>" at (45, 18, 65 x 14), "&Close" at (228, 88, 65 x 14).
click_units "$entity_views" 189 118 157 59
dialog_of "Edit View V_ORDERS" "\"Edit...\" opened no definition of V_ORDERS"
definition="$found"
grab definition
click_units "$definition" 300 134 77 25
dialog_of "Select Columns of View 'V_ORDERS'" "\"<select columns>\" opened no column selection"
columns="$found"
grab column_selection
# The base entity comes first and is chosen: its columns AMOUNT, CUST_ID, ORD_ID in name order.
expect_column 1 no AMOUNT
click_units "$columns" 383 153 282 "$(column_line_y 1)"
click_units "$columns" 383 153 282 "$(column_line_y 3)"
sleep 0.3
grab orders_columns
expect_column 1 yes "ORDERS.AMOUNT"
expect_column 2 no "ORDERS.CUST_ID"
expect_column 3 yes "ORDERS.ORD_ID"

# CUSTOMER, the second entities line, is offered without a path; "Add..." (139, 69, 50 x 14)
# finds the one through the relationship and shows it in "Paths from ORDERS to CUSTOMER" (267 x
# 119 dialog units), whose "Add" (100, 98, 50 x 14) names it in "Rename Added Path" (211 x 106,
# "&OK" at 46, 85, 50 x 14). With no path left to offer the Paths dialog closes itself.
click_units "$columns" 383 153 38 "$(column_line_y 2)"
sleep 0.5
grab customer_no_path
click_units "$columns" 383 153 164 76
dialog_of "Paths from ORDERS to CUSTOMER" "\"Add...\" showed no paths from ORDERS to CUSTOMER"
paths="$found"
grab paths
click_units "$paths" 267 119 125 105
dialog_of "Rename Added Path" "the path's \"Add\" asked no names of the path"
rename="$found"
grab rename_path
click_units "$rename" 211 106 71 92
wait_gone '^Rename Added Path$' "OK left the Rename Added Path dialog open"
wait_gone '^Paths from ' "the Paths dialog stayed open with no path left to offer"
still_runs "dalvo ended after the path was added"
sleep 0.5
grab customer_path
# The path is chosen; CUSTOMER's columns CNAME, CUST_ID: CNAME is ticked.
expect_column 1 no "CUSTOMER.CNAME"
click_units "$columns" 383 153 282 "$(column_line_y 1)"
sleep 0.3
grab customer_columns
expect_column 1 yes "CUSTOMER.CNAME"
expect_column 2 no "CUSTOMER.CUST_ID"
# Back on ORDERS its ticks are kept.
click_units "$columns" 383 153 38 "$(column_line_y 1)"
sleep 0.5
expect_column 1 yes "ORDERS.AMOUNT after CUSTOMER's columns"
expect_column 3 yes "ORDERS.ORD_ID after CUSTOMER's columns"
# "OK" (218, 132, 50 x 14) writes the columns into the view.
click_units "$columns" 383 153 243 139
wait_gone "^Select Columns of View " "OK left the column selection open"
still_runs "dalvo ended after the column selection"
grab definition_after_columns
# "SQL Statement..." (228, 7, 65 x 14) shows the statement built from the columns, read-only, in a
# window of its own whose text lies below its tool band; Escape closes it.
click_units "$definition" 300 134 260 14
dialog_of "Sql Statement of View 'V_ORDERS' (Read Only)" "\"SQL Statement...\" showed no statement of V_ORDERS"
statement="$found"
sleep 0.5
grab statement
geometry="$(xdotool getwindowgeometry --shell "$statement")"
sx="$(echo "$geometry" | sed -n 's/^X=//p')"
sy="$(echo "$geometry" | sed -n 's/^Y=//p')"
sheight="$(echo "$geometry" | sed -n 's/^HEIGHT=//p')"
convert "$out/${grabs}_statement.png" -crop "300x$((sheight - 45))+$sx+$((sy + 40))" +repage -threshold 50% -negate \
  -format '%[fx:int(mean*w*h)]' info: >"$work/statement_ink" 2>/dev/null || echo 0 >"$work/statement_ink"
ink="$(cat "$work/statement_ink")"
echo "the statement window shows $ink dark pixels of text"
[ "$ink" -gt 100 ] 2>/dev/null ||
  fault "\"SQL Statement...\" of V_ORDERS shows an empty window (grab ${grabs}_statement.png)"
xdotool windowfocus --sync "$statement"
xdotool key Escape
wait_gone "^Sql Statement of View " "Escape left the statement window open"
click_units "$definition" 300 134 260 95
wait_gone '^Edit View ' "Close left the definition of V_ORDERS open"
grab views_after_edit
click_units "$entity_views" 189 118 103 104
wait_gone '^Views of Entity' "Close left the Views of Entity dialog open"
still_runs "dalvo ended after the views dialogs"
# Without a window manager nothing gives the main window the keyboard back: a click on free
# drawing does.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 700 click 1
sleep 0.5
grab views_closed

# ---- The view's box: the model tree's Views folder (its "+" at 47, 180) shows V_ORDERS below
# it (125, 198); dragged onto free drawing, the box is drawn with its top left at the drop point.
xdotool mousemove 47 180 click 1
sleep 1
grab tree_views
drop_x=700
drop_y=640
import -window root -crop "240x120+$drop_x+$drop_y" "$work/box_before.png"
xdotool mousemove 125 198 mousedown 1
sleep 0.3
for step in "140 205" "250 300" "450 500" "650 620" "$drop_x $drop_y"; do
  # shellcheck disable=SC2086
  xdotool mousemove $step
  sleep 0.2
done
xdotool mouseup 1
area_changed "$work/box_before.png" 10 $((drop_x + 120)) $((drop_y + 60)) ||
  fail "the view's node dragged onto the drawing drew no box at $drop_x,$drop_y"
still_runs "dalvo ended after the view's node was dropped"
sleep 1
grab view_box
# The drop leaves the keyboard with the model tree: a click on free drawing gives it back to the
# diagram, whose frame's menus then open by their keys.
xdotool mousemove 1100 500 click 1
sleep 0.5
# The box: a header and three column lines ("Customer.cname :cname" ...), about 215 x 115 pixels
# at 100%; the drawing's colour returns to the right of and below it.
convert "$out/${grabs}_view_box.png" -crop "260x160+$drop_x+$drop_y" +repage "$work/box.png"
convert "$out/${grabs}_new_diagram.png" -crop "260x160+$drop_x+$drop_y" +repage "$work/box_empty.png"
drawn="$(compare -metric AE -fuzz 5% "$work/box_empty.png" "$work/box.png" null: 2>&1 || true)"
echo "the view's box differs from empty drawing in ${drawn%% *} pixels"
[ "${drawn%% *}" -gt 5000 ] 2>/dev/null || fail "the view's box is not drawn (${drawn%% *} pixels drawn)"
convert "$out/${grabs}_view_box.png" -crop "200x40+$((drop_x + 260))+$drop_y" +repage "$work/right.png"
convert "$out/${grabs}_new_diagram.png" -crop "200x40+$((drop_x + 260))+$drop_y" +repage "$work/right_empty.png"
beside="$(compare -metric AE -fuzz 5% "$work/right_empty.png" "$work/right.png" null: 2>&1 || true)"
[ "${beside%% *}" -lt 50 ] 2>/dev/null || fail "the view's box reaches beyond 260 pixels (${beside%% *} pixels)"

# ---- DataBase > Create / Drop Objects: the script creates the view over both tables.
script="$work/shop.sql"
generate_script "$script"
cp "$script" "$out/${grabs}_script.sql"
grep -q 'CREATE VIEW `V_ORDERS`' "$script" || fail "the generated script creates no view V_ORDERS"

db_wait
sql -e "CREATE DATABASE shop" || fail "the throwaway server made no database"
sql shop <"$script" >"$work/script.out" 2>&1 ||
  fail "the generated script failed on MariaDB: $(cat "$work/script.out")"
sql shop -e "INSERT INTO CUSTOMER (CUST_ID, CNAME) VALUES ('C1', 'Ada'), ('C2', 'Bob');
  INSERT INTO ORDERS (ORD_ID, AMOUNT, CUST_ID) VALUES ('O1', '10', 'C1'), ('O2', '25', 'C1'),
  ('O3', '7', 'C2')" || fail "the rows went into no tables"
view_columns="$(sql -e "SELECT UPPER(COLUMN_NAME) FROM information_schema.COLUMNS
  WHERE TABLE_SCHEMA = 'shop' AND TABLE_NAME = 'V_ORDERS' ORDER BY ORDINAL_POSITION" | tr '\n' ';')"
[ "$view_columns" = "AMOUNT;ORD_ID;CNAME;" ] || fail "the view V_ORDERS has the columns $view_columns"
rows="$(sql shop -e "SELECT ORD_ID, AMOUNT, CNAME FROM V_ORDERS ORDER BY ORD_ID" | tr '\t' ' ' | tr '\n' ';')"
[ "$rows" = "O1 10 Ada;O2 25 Ada;O3 7 Bob;" ] || fail "SELECT from V_ORDERS answers $rows"
echo "MariaDB's V_ORDERS answers every order with its customer's name"

# ---- Ctrl+S; the save has reached the model folder when its tables hold the view (up to 30 s).
save_by_keys 1100 500
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Shop", "DDENT")
if entities is None:
    raise SystemExit("the catalog holds no Shop")
ids = {str(e["NAME"]).strip(): int(e["IDENTIFIER"]) for e in entities}
views = model_table(home, "Shop", "DDVEW")
named = [v for v in views if str(v["V_NAME"]).strip() == "V_ORDERS"]
if len(views) != 1 or len(named) != 1:
    raise SystemExit("DDVEW holds %s" % [str(v["V_NAME"]).strip() for v in views])
view = named[0]
if int(view["I_ENTITY"]) != ids.get("ORDERS"):
    raise SystemExit("V_ORDERS belongs to the entity %s" % view["I_ENTITY"])
fields = model_table(home, "Shop", "DDFLD")
names = {int(f["IDENTIFIER"]): (str(f["NAME"]).strip(), int(f["I_ENTITY"])) for f in fields}
columns = [c for c in model_table(home, "Shop", "DDVEL") if int(c["I_VIEW"]) == int(view["IDENTIFIER"])]
taken = sorted(names.get(int(c["I_FIELD"]), ("?", 0))[0] for c in columns)
if taken != ["AMOUNT", "CNAME", "ORD_ID"]:
    raise SystemExit("V_ORDERS holds the columns %s" % taken)
through = [c for c in columns if names.get(int(c["I_FIELD"]), ("", 0))[0] == "CNAME"]
if int(through[0]["I_PATH"]) == 0:
    raise SystemExit("CNAME is taken without a path")
print("DDVEW holds V_ORDERS of ORDERS with AMOUNT, ORD_ID and, through a path, CNAME")
PY
wait_saved "$check"
grab saved
# Every column of the view is a record of its own, named by an IDENTIFIER of its own.
"$py" - "$home" "$(dirname "$0")" >"$work/ids.out" 2>&1 <<'PY' || fault "$(cat "$work/ids.out")"
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
ids = [int(c["IDENTIFIER"]) for c in model_table(sys.argv[1], "Shop", "DDVEL")]
if len(set(ids)) != len(ids):
    raise SystemExit("the view's columns in DDVEL share IDENTIFIERs: %s" % ids)
PY
quit
if [ "${#faults[@]}" -gt 0 ]; then
  printf 'FAULT: %s\n' "${faults[@]}"
  fail "${#faults[@]} fault(s) found on the way"
fi
echo "dalvo made the logical view V_ORDERS through its dialogs, drew it and created it in MariaDB"
