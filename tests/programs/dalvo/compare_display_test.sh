#!/usr/bin/env bash
# dalvo under Xvfb compares two open models, as a new user does. File > New makes the model
# "Branch" for MYSQL 5: CUSTOMER (CUST_ID as key, CNAME titled "Customer name", PHONE) and
# SUPPLIER (SUPP_ID as key), typed into their browsers; then the model "Shop" for MYSQL 5:
# CUSTOMER (CUST_ID as key, CNAME) and ORDERS (ORD_ID as key). Both stay open. In Shop's diagram Model > Merge Model... offers the
# other models of the catalog, Branch alone, chosen by Enter. "Select Objects to Compare " opens
# with no entity selected (a new user's model remembers no selection); "Select All" selects both
# of Shop's entities, "Check Objects not found in Current Model" is ticked so that SUPPLIER,
# which only Branch has, is listed too; OK. The compare dialog ("Synchronize Model 'Branch' with
# Current Model") lists three objects, by kind and name: CUSTOMER (Modified: CNAME's title and
# Branch's PHONE differ), ORDERS (Added) and SUPPLIER (Deleted); the selected CUSTOMER shows its
# differing members in the detail list, ORDERS and SUPPLIER show none; the three actions of the
# unselected rows (Modify Compared, Add to Compared, Ignore) are drawn in three colours. CNAME's
# title, the first detail row, shows both values, and "Compare..." opens them side by side in
# "Discrepancy Description". "Discrepancy Report..." opens the report's preview, whose Print,
# with "Print to file", writes a PDF; its text (pdftotext) lists the three objects with their
# statuses, CNAME with Branch's title and PHONE under CUSTOMER, and the current model. Close ends
# the dialog without a merge; Ctrl+S saves Shop, whose settings (read with dbfread) remember the
# selection in COMP_SAVE; Ctrl+Q asks about the unsaved Branch, answered No. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_compare"
source "$(dirname "$0")/display_helpers.sh"
display_setup
require_pdf_tools

source "$(dirname "$0")/design_helpers.sh"

# The colour "r,g,b" of a pixel of a grab.
pixel_of() {
  convert "$out/${grabs}_$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" \
    info: 2>/dev/null
}
# The dark pixels (text) of a rectangle of a window in a grab, the rectangle given in the
# window's dialog units (x y width height) out of its size in dialog units (width height).
ink_units() {
  local grab_name="$1" id="$2" units_w="$3" units_h="$4"
  geometry_of "$id"
  convert "$out/${grabs}_${grab_name}.png" \
    -crop "$(($7 * ww / units_w))x$(($8 * wh / units_h))+$((wx + $5 * ww / units_w))+$((wy + $6 * wh / units_h))" +repage \
    -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:
}

# ---- The two models. Branch first, so that Shop's diagram is the active one at the end.
start
model_name=Branch
new_model Branch "" "MYSQL 5"
place_entity 300 220 CUSTOMER
open_browser 330 250 CUSTOMER
add_field CUST_ID key
add_field CNAME
# Six cells right of the type, past the key, is the field's title (the grid's shipped layout):
# Branch's CNAME has one of its own.
for _ in 1 2 3 4 5 6; do xdotool key Return; sleep 0.3; done
xdotool type --delay 40 "Customer name"
xdotool key Return
sleep 0.3
add_field PHONE
close_browser CUSTOMER
place_entity 800 220 SUPPLIER
open_browser 830 250 SUPPLIER
add_field SUPP_ID key
close_browser SUPPLIER
grab branch

# With Branch's diagram maximised the probe of new_model shows white at once: Shop's window is
# waited for until the screen where its title bar comes (it opens at 25, 84) changes, then it is
# maximised by its maximise box, so that Shop's drawing lies where Branch's did.
model_name=Shop
import -window root -crop "240x120+380+30" "$work/before_shop.png"
new_model Shop "" "MYSQL 5"
area_changed "$work/before_shop.png" 30 500 90 || fail "File > New opened no diagram window of Shop"
sleep 1
xdotool mousemove 888 93 click 1
sleep 1
grab shop_empty
place_entity 300 220 CUSTOMER
open_browser 330 250 CUSTOMER
add_field CUST_ID key
add_field CNAME
close_browser CUSTOMER
place_entity 800 220 ORDERS
open_browser 830 250 ORDERS
add_field ORD_ID key
close_browser ORDERS
grab shop

# ---- Model > Merge Model... in Shop's diagram: the other model of the catalog, chosen by Enter.
xdotool windowfocus --sync "$window"
xdotool mousemove 1100 700 click 1
sleep 0.3
open_menu alt+m
grab model_menu
xdotool key m
dialog_of "Select Model to merge" "Model > Merge Model... offered no model to merge with" 20
chooser="$found"
grab choose_model
xdotool windowfocus --sync "$chooser"
xdotool key Return
wait_id_gone "$chooser" "Enter left the choice of the model to merge open"

# ---- "Select Objects to Compare " (342 x 220 dialog units). Its entity list (7, 11 in the
# "Entities to Compare" group at 7, 7; 148 x 139) shows its lines about 9 dialog units apart
# from 22 down; a selected line shows the selection colour at 120 across, right of its text.
selection_colour="48,140,198"
selected_lines() {
  local count=0 line x y
  geometry_of "$1"
  for line in 0 1 2; do
    x=$((wx + 120 * ww / 342))
    y=$((wy + (22 + 9 * line) * wh / 220))
    [ "$(pixel_of "$2" "$x" "$y")" = "$selection_colour" ] && count=$((count + 1))
  done
  echo "$count"
}
dialog_of "Select Objects to Compare " "the chosen model brought no selection of the objects to compare" 20
select_dialog="$found"
grab select
lines="$(selected_lines "$select_dialog" select)"
[ "$lines" = 0 ] || fail "a new user's selection opens with $lines entities selected, not none"
# "Select All" (180, 53, 62 x 14 in the group); "Check Objects not found in Current Model" (7, 11,
# 149 x 10 in the "Options" group at 7, 171); "&OK" (177, 199, 50 x 14).
click_units "$select_dialog" 342 220 218 67
click_units "$select_dialog" 342 220 40 187
for _ in $(seq 20); do
  sleep 0.3
  grab select_all
  lines="$(selected_lines "$select_dialog" select_all)"
  [ "$lines" = 2 ] && break
done
[ "$lines" = 2 ] || fail "Select All selected $lines entities, not Shop's two"
click_units "$select_dialog" 342 220 202 206
wait_id_gone "$select_dialog" "OK left the selection open"

# ---- The compare dialog (384 x 264 dialog units), or a message box ("Dalvo") when the models
# compared equal or the comparison could not be shown.
compare_caption="^Synchronize Model 'Branch' with Current Model\$"
compare_dialog=""
box=""
for _ in $(seq 240); do
  still_runs "dalvo ended while it compared Shop with Branch"
  compare_dialog="$(xdotool search --onlyvisible --name "$compare_caption" 2>/dev/null | head -n1 || true)"
  [ -n "$compare_dialog" ] && break
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  [ -n "$box" ] && break
  sleep 0.25
done
sleep 1
if [ -z "$compare_dialog" ]; then
  [ -n "$box" ] && grab message
  fail "comparing Shop with Branch showed no compare dialog${box:+ but a message}"
fi
grab compare_dialog
still_runs "dalvo ended when the compare dialog showed"

# The object list (7, 7, 264 x 115 with its column header) shows its rows about 8 dialog units
# apart, the first centred 26 down; its columns Name from 57 across, Action from 190 to 270. The
# rows of the detail list (7, 129, 264 x 51) lie below its header, from 145 to 176 down.
row_y() {
  echo $((26 + 8 * $1))
}
# The pixels of a rectangle (dialog units) of the dialog that are not the list's white: a row's
# text, or the selection bar of a selected row.
marks() {
  geometry_of "$compare_dialog"
  convert "$out/${grabs}_$1.png" \
    -crop "$(($4 * ww / 384))x$(($5 * wh / 264))+$((wx + $2 * ww / 384))+$((wy + $3 * wh / 264))" +repage \
    -colorspace Gray -threshold 95% -negate -format '%[fx:int(mean*w*h)]' info:
}
# The rows of the object list that show a name: three, CUSTOMER, ORDERS and SUPPLIER in that
# order (by kind, then name); the fourth row is empty.
rows=0
for row in 0 1 2 3; do
  [ "$(marks compare_dialog 57 $(($(row_y "$row") - 3)) 60 6)" -gt 20 ] && rows=$((rows + 1))
done
[ "$rows" = 3 ] || fail "the compare dialog lists $rows objects, not CUSTOMER, ORDERS and SUPPLIER"
# The action text of an unselected row is drawn in its action's colour: the darkest pixel of the
# action column of the row, as "r,g,b".
action_colour() {
  geometry_of "$compare_dialog"
  convert "$out/${grabs}_$1.png" \
    -crop "$((80 * ww / 384))x$((6 * wh / 264))+$((wx + 190 * ww / 384))+$((wy + ($(row_y "$2") - 3) * wh / 264))" +repage \
    -format '%c' histogram:info:- | sed -n 's/.*: (\([0-9]*\),\([0-9]*\),\([0-9]*\)).*/\1 \2 \3/p' |
    awk 'BEGIN { least = 999 } { if ($1 + $2 + $3 < least) { least = $1 + $2 + $3; colour = $1 "," $2 "," $3 } }
         END { print colour }'
}
# A colour, not black or a grey: its channels lie more than 60 apart.
coloured() {
  echo "$1" | awk -F, '{ max = $1; min = $1; for (i = 2; i <= 3; i++) { if ($i > max) max = $i; if ($i < min) min = $i }
                        exit !(max - min > 60) }'
}
# Selects the row of the given position (0-based) by a click on its name and grabs the dialog
# once the row is drawn selected: its kind column (at 20 across) no longer shows the list's white.
select_row() {
  local x y
  click_units "$compare_dialog" 384 264 80 "$(row_y "$1")"
  geometry_of "$compare_dialog"
  x=$((wx + 20 * ww / 384))
  y=$((wy + $(row_y "$1") * wh / 264))
  for _ in $(seq 20); do
    sleep 0.5
    grab "$2"
    [ "$(pixel_of "$2" "$x" "$y")" != "255,255,255" ] && return 0
  done
  fail "a click on row $(($1 + 1)) of the compare dialog did not select it"
}
# CUSTOMER, first and selected, differs in a member: the detail list shows it. ORDERS (only in
# Shop) and SUPPLIER (only in Branch) have no details.
detail_marks() {
  marks "$1" 12 146 254 30
}
customer_details="$(detail_marks compare_dialog)"
select_row 1 compare_orders
orders_details="$(detail_marks compare_orders)"
select_row 2 compare_supplier
supplier_details="$(detail_marks compare_supplier)"
echo "the detail list shows $customer_details marks for CUSTOMER, $orders_details for ORDERS, $supplier_details for SUPPLIER"
[ "$customer_details" -gt 200 ] 2>/dev/null || fail "the detail list shows no differing member of CUSTOMER"
[ "$orders_details" -lt 20 ] 2>/dev/null || fail "the detail list shows details of ORDERS, which only Shop has"
[ "$supplier_details" -lt 20 ] 2>/dev/null || fail "the detail list shows details of SUPPLIER, which only Branch has"
customer_colour="$(action_colour compare_orders 0)"
orders_colour="$(action_colour compare_dialog 1)"
supplier_colour="$(action_colour compare_orders 2)"
echo "the unselected rows draw their actions in $customer_colour (CUSTOMER), $orders_colour (ORDERS), $supplier_colour (SUPPLIER)"
for colour in "$customer_colour" "$orders_colour" "$supplier_colour"; do
  coloured "$colour" || fail "an action is drawn in $colour, not in a colour of its own"
done
# Shop's changes and additions go to Branch, Branch's extra objects are left alone unless the
# user says otherwise: Modify Compared, Add to Compared and Ignore, three colours.
colours="$(printf '%s\n' "$customer_colour" "$orders_colour" "$supplier_colour" | sort -u | wc -l)"
[ "$colours" -eq 3 ] ||
  fail "the actions Modify Compared, Add to Compared and Ignore are not drawn in three colours"
select_row 0 compare_customer

# ---- CNAME's title, the first detail row, selected with CUSTOMER: the "Values" group shows
# Shop's title on its "Current:" line (57, 198, 150 x 13) and Branch's on its "Compared:" line
# (57, 216); Shop's CNAME has the title a new field gets, which is not Branch's.
current_ink="$(ink_units compare_customer "$compare_dialog" 384 264 58 199 148 11)"
compared_ink="$(ink_units compare_customer "$compare_dialog" 384 264 58 217 148 11)"
echo "the value lines show $current_ink dark pixels for Shop's title, $compared_ink for Branch's"
[ "$current_ink" -gt 20 ] 2>/dev/null || fail "the current value of CNAME's title is not shown"
[ "$compared_ink" -gt 100 ] 2>/dev/null || fail "the compared value of CNAME's title is not shown"
# "Compare..." (207, 29, 50 x 14 in the group) opens both values side by side; "&Close" (408,
# 229, 50 x 14 of its 465 x 250) ends it.
click_units "$compare_dialog" 384 264 239 222
dialog_of "Discrepancy Description" "Compare... showed no side-by-side view of CNAME's title" 20
discrepancy="$found"
grab discrepancy
still_runs "dalvo ended when the side-by-side view showed"
click_units "$discrepancy" 465 250 433 236
wait_id_gone "$discrepancy" "Close left the side-by-side view open"

# ---- "Discrepancy Report..." (8, 243, 78 x 14) opens the report's preview.
click_units "$compare_dialog" 384 264 47 250
preview="$(find_window '^(Preview|Compare Report|COMPARE REPORT)$' 30)"
if [ -z "$preview" ]; then
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  [ -n "$box" ] && grab report_message
  fail "Discrepancy Report... showed no preview${box:+ but a message}"
fi
sleep 2
grab preview
still_runs "dalvo ended while previewing the compare report"

# The preview's "Print" button stands at the right end of its tool bar, left of "Close"; its print
# dialog's "Print to fi&le" (Alt+L) asks for the PDF's path.
geometry_of "$preview"
xdotool mousemove $((wx + ww - 82)) $((wy + 14)) click 1
sleep 0.5
printing="$(wait_window '^Print$')"
[ -n "$printing" ] || fail "the preview's Print showed no print dialog"
sleep 0.5
xdotool key alt+l
sleep 0.3
grab print_dialog
xdotool key Return
saving="$(find_window 'Print to File|Save' 10)"
[ -n "$saving" ] || fail "Print to file asked for no file"
sleep 0.8
pdf="$work/compare_report.pdf"
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
xdotool key Return
for _ in $(seq 60); do [ -s "$pdf" ] && break; sleep 0.25; done
[ -s "$pdf" ] || fail "printing to file wrote no $pdf"
sleep 1
cp "$pdf" "$out/${grabs}_report.pdf"
pdfinfo "$pdf" | grep -E '^Pages:'
pdftotext -layout "$pdf" "$work/report.txt"
cp "$work/report.txt" "$out/${grabs}_report.txt"
cat "$work/report.txt"
# The number of the first line of the report's text that holds the name as a word.
line_of() {
  grep -nE "(^|[^A-Z_])$1([^A-Z_]|\$)" "$work/report.txt" | head -n1 | cut -d: -f1
}
# Each object's line holds its name and its status; PHONE is listed among CUSTOMER's members.
for wanted in "CUSTOMER Modified" "ORDERS Added" "SUPPLIER Deleted" "PHONE Deleted" "CNAME Modified"; do
  at="$(line_of "${wanted%% *}")"
  [ -n "$at" ] || fail "the printed report does not list ${wanted%% *}"
  line="$(sed -n "${at}p" "$work/report.txt")"
  echo "$line" | grep -q "${wanted##* }" || fail "the printed report lists ${wanted%% *} as: $line"
done
grep -q "Compare Report" "$work/report.txt" || fail "the printed report is not the compare report"
grep -q "Shop" "$work/report.txt" || fail "the printed report does not name the current model Shop"
sed -n "$(line_of CNAME)p" "$work/report.txt" | grep -q "Customer name" ||
  fail "the printed report does not show Branch's title of CNAME on CNAME's line"
# CNAME and PHONE stand in CUSTOMER's member rows: after CUSTOMER's line and before the next
# object's.
customer_at="$(line_of CUSTOMER)"
for member in CNAME PHONE; do
  member_at="$(line_of "$member")"
  [ "$customer_at" -lt "$member_at" ] || fail "$member (line $member_at) is printed before CUSTOMER (line $customer_at)"
  for other in ORDERS SUPPLIER; do
    other_at="$(line_of "$other")"
    if [ "$other_at" -gt "$customer_at" ] && [ "$other_at" -lt "$member_at" ]; then
      fail "$member (line $member_at) is printed under $other (line $other_at), not under CUSTOMER"
    fi
  done
done
echo "the PDF lists CUSTOMER (Modified, with CNAME's title and PHONE), ORDERS (Added) and SUPPLIER (Deleted)"

# The preview's "Close" (the tool bar's last button) ends it; "&Close" (273, 243, 50 x 14) the
# dialog, without a merge.
geometry_of "$preview"
xdotool mousemove $((wx + ww - 27)) $((wy + 14)) click 1
wait_id_gone "$preview" "the preview's Close left its window open"
still_runs "dalvo ended when the preview closed"
for attempt in 1 2 3; do
  click_units "$compare_dialog" 384 264 298 250
  shown "$compare_dialog" || break
  sleep 1
  shown "$compare_dialog" || break
  [ "$attempt" = 3 ] && fail "Close left the compare dialog open"
done
sleep 0.5
[ -z "$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)" ] ||
  fail "closing the compare dialog showed a message"
grab closed
still_runs "dalvo ended after the compare dialog closed"

# ---- Ctrl+S saves Shop; its settings remember the selection: both entities by identifier, then
# the twelve boxes, "Check Objects not found in Current Model" ticked.
save_by_keys 1100 700
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Shop", "DDENT")
if entities is None or len(entities) != 2:
    raise SystemExit("Shop's DDENT holds %s entities" % (None if entities is None else len(entities)))
ids = sorted(int(e["IDENTIFIER"]) for e in entities)
saved = str(model_table(home, "Shop", "DDGLB")[0]["COMP_SAVE"] or "")
fields = saved.split("|")
if not saved.endswith("|") or len(fields) != 16 or fields[0] != "2":
    raise SystemExit("COMP_SAVE holds %r, not two entities and twelve boxes" % saved)
if sorted(int(f) for f in fields[1:3]) != ids:
    raise SystemExit("COMP_SAVE holds %r, not the entities %s" % (saved, ids))
if any(f not in ("0", "1") for f in fields[3:15]) or fields[13] != "1":
    raise SystemExit("COMP_SAVE holds %r: the boxes are not as chosen" % saved)
print("COMP_SAVE remembers the entities %s and the boxes %s" % (ids, "".join(fields[3:15])))
PY
wait_saved "$check"
grab saved

# ---- Ctrl+Q asks once, to save Branch, never saved: No ends the program with 0.
quit_answering Branch n
echo "dalvo compared Shop with Branch, listed their differences and printed them to a PDF"
