#!/usr/bin/env bash
# dalvo under Xvfb merges entities, their relationship and a view, as a new user does. A first
# start fills the program folder; merge_models_maker makes Shop and Branch there with the
# program's own code ("objects": only Shop has the parent CUSTOMER, the child ORDERS, the
# relationship R_PLACES between them and the view V_ORDERS over ORDERS, all on its diagram;
# Branch's diagram is empty). A start with Shop opens its diagram; Model > Merge Model... offers
# Branch, Enter; "Select Objects to Compare ": "Select All" chooses both entities, every other
# kind is ticked, OK. The compare dialog lists the entities and the view (each "Add to Compared",
# the default for what the current model alone has); Update runs the merge, and the comparison
# that follows lists no difference. The merge log beside each model's folder lists each change:
# both entities, their fields, the relationship and the view. Close; a second Merge Model...
# finds nothing left to merge; Ctrl+Q, each question about a changed model answered No (the
# comparison stored Branch, which it had opened itself, when it ended). A start with Branch opens
# its diagram: the merge put the objects into Branch's dictionary, not on its diagram, so they
# are placed as a user places them, by Diagram > Diagram Elements... (">>", OK); the diagram then
# shows the boxes of CUSTOMER, ORDERS and V_ORDERS and the relationship's line between the
# entities. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
maker="$3"
grabs="dalvo_merge_objects"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# The pixels of a rectangle of a grab (screen pixels: width height x y) near a colour "r,g,b".
near_colour() {
  convert "$out/${grabs}_$1.png" -crop "$2x$3+$4+$5" +repage -fuzz 25% -fill white +opaque "rgb($6)" \
    -fill black -opaque "rgb($6)" -negate -colorspace Gray -format '%[fx:int(mean*w*h)]' info:
}

# ---- The first start fills the program folder; the maker makes both models there.
start
quit
DALVO_HOME="$home" QT_QPA_PLATFORM=offscreen "$maker" "$home" objects >"$work/maker.log" 2>&1 ||
  { cat "$work/maker.log"; fail "merge_models_maker could not make the models"; }
cat "$work/maker.log"

start Shop
# The diagram window opens where the maker left it, not maximised: its tree pane shows white at
# (90, 300), where the empty frame shows its grey.
tree=""
for _ in $(seq 240); do
  still_runs "dalvo ended before Shop's diagram window showed"
  import -window root "$work/probe.png" 2>/dev/null || true
  tree="$(convert "$work/probe.png" -format '%[fx:int(255*p{90,300}.r)],%[fx:int(255*p{90,300}.g)],%[fx:int(255*p{90,300}.b)]' \
    info: 2>/dev/null || true)"
  [ "$tree" = "255,255,255" ] && break
  sleep 0.25
done
[ "$tree" = "255,255,255" ] || fail "the start with Shop opened no diagram window (the tree shows $tree)"
sleep 1
grab shop

# ---- Model > Merge Model... in Shop's diagram: Branch, the other model of the catalog, by Enter.
xdotool windowfocus --sync "$window"
xdotool mousemove 700 600 click 1
sleep 0.3
open_menu alt+m
xdotool key m
dialog_of "Select Model to merge" "Model > Merge Model... offered no model to merge with" 20
chooser="$found"
grab choose_model
xdotool windowfocus --sync "$chooser"
xdotool key Return
wait_id_gone "$chooser" "Enter left the choice of the model to merge open"

# ---- "Select Objects to Compare " (342 x 220 dialog units): every kind ticked; "&OK" (177, 199).
dialog_of "Select Objects to Compare " "the chosen model brought no selection of the objects to compare" 20
select_dialog="$found"
grab select
# "Selected in List" is chosen and no entity is selected yet: "Select All" (218, 68) chooses
# CUSTOMER and ORDERS.
click_units "$select_dialog" 342 220 218 68
sleep 0.5
grab select_entities
click_units "$select_dialog" 342 220 202 206
wait_id_gone "$select_dialog" "OK left the selection open"

# ---- The compare dialog (384 x 264 dialog units).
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
# The object list's rows lie about 8 dialog units apart, the first centred 26 down; the Name
# column starts at 57 across. The marks of a row's name: the pixels that are not the list's white.
row_y() {
  echo $((26 + 8 * $1))
}
marks() {
  geometry_of "$compare_dialog"
  convert "$out/${grabs}_$1.png" \
    -crop "$(($4 * ww / 384))x$(($5 * wh / 264))+$((wx + $2 * ww / 384))+$((wy + $3 * wh / 264))" +repage \
    -colorspace Gray -threshold 95% -negate -format '%[fx:int(mean*w*h)]' info:
}
listed_rows() {
  local rows=0 row
  for row in 0 1 2 3 4 5; do
    [ "$(marks "$1" 57 $(($(row_y "$row") - 3)) 60 6)" -gt 20 ] && rows=$((rows + 1))
  done
  echo "$rows"
}
rows="$(listed_rows compare_dialog)"
[ "$rows" -ge 3 ] || fail "the compare dialog lists $rows objects, not the entities and the view"

# ---- "Update" (219, 243, 50 x 14): the merge into the "Updating" window.
click_units "$compare_dialog" 384 264 244 250
updating="$(find_window '^Updating$' 30)"
[ -n "$updating" ] || fail "Update opened no Updating window"
sleep 2
grab updating
still_runs "dalvo ended while it merged"
geometry_of "$updating"
echo "the Updating window stands at $wx,$wy, $ww x $wh"
[ "$ww" -ge 600 ] && [ "$wh" -ge 400 ] || fail "the Updating window is $ww x $wh, not about 700 x 500"
blue="$(near_colour updating "$ww" "$wh" "$wx" "$wy" "0,0,255")"
ink="$(convert "$out/${grabs}_updating.png" -crop "${ww}x$((wh - 60))+$wx+$((wy + 60))" +repage \
  -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:)"
echo "the Updating window shows $ink dark pixels and $blue blue ones"
[ "$ink" -gt 300 ] || fail "the Updating window shows no change lines"
[ "$blue" -gt 40 ] || fail "the Updating window shows no blue closing line"

# ---- The comparison that follows the merge lists nothing: both objects are alike now. The
# window is moved aside first, as the user drags it, so that the dialog shows whole.
xdotool windowmove --sync "$updating" 1000 850 || true
sleep 1
rows=""
for _ in $(seq 20); do
  grab compared_again
  rows="$(listed_rows compared_again)"
  [ "$rows" = 0 ] && break
  sleep 0.5
done
[ "$rows" = 0 ] || fail "after the merge the compare dialog still lists $rows objects"

# ---- The merge log beside each model's folder lists each change and the closing line.
logs="$(find "$work" -name '*.merge.log' -newer "$work/maker.log" 2>/dev/null || true)"
echo "merge logs: $logs"
[ "$(echo "$logs" | grep -c .)" -ge 2 ] || fail "the merge wrote no log beside both work folders"
for log in $logs; do
  cat "$log"
  for change in "Entity CUSTOMER" "Entity ORDERS" "Relationship R_PLACES" "View V_ORDERS"; do
    grep -q "^Adding $change to Model: Branch" "$log" || fail "$log does not list the adding of $change"
  done
  for field in CUST_ID CNAME ORD_ID TOTAL; do
    grep -q "Field $field" "$log" || fail "$log does not list the field $field"
  done
  grep -q "^-- Merge Completed" "$log" || fail "$log does not end with the closing line"
done
cp $logs "$out/" 2>/dev/null || true
# ---- "&Close" (273, 243, 50 x 14) ends the dialog; Ctrl+Q ends dalvo, each question about a
# changed model answered No.
for attempt in 1 2 3; do
  click_units "$compare_dialog" 384 264 298 250
  shown "$compare_dialog" || break
  sleep 1
  shown "$compare_dialog" || break
  [ "$attempt" = 3 ] && fail "Close left the compare dialog open"
done
sleep 0.5
grab closed
still_runs "dalvo ended after the compare dialog closed"

# ---- A second Model > Merge Model... compares Shop with Branch anew: no difference is left, so
# no compare dialog opens (a message says the models are alike).
xdotool windowfocus --sync "$window"
xdotool mousemove 700 600 click 1
sleep 0.3
open_menu alt+m
xdotool key m
dialog_of "Select Model to merge" "the second Merge Model... offered no model to merge with" 20
xdotool windowfocus --sync "$found"
xdotool key Return
wait_id_gone "$found" "Enter left the second choice of the model to merge open"
dialog_of "Select Objects to Compare " "the second comparison brought no selection" 20
select_dialog="$found"
click_units "$select_dialog" 342 220 218 68
sleep 0.5
grab second_select
click_units "$select_dialog" 342 220 202 206
wait_id_gone "$select_dialog" "OK left the second selection open"
compare_dialog=""
box=""
for _ in $(seq 240); do
  still_runs "dalvo ended while it compared Shop with Branch again"
  compare_dialog="$(xdotool search --onlyvisible --name "$compare_caption" 2>/dev/null | head -n1 || true)"
  [ -n "$compare_dialog" ] && break
  box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
  [ -n "$box" ] && break
  sleep 0.25
done
sleep 1
grab second_comparison
[ -z "$compare_dialog" ] || fail "the second comparison still lists differences"
[ -n "$box" ] || fail "the second comparison showed neither a dialog nor a message"
xdotool windowfocus --sync "$box"
xdotool key Return
wait_id_gone "$box" "Enter left the message of the second comparison open"
echo "dalvo merged Shop's entities, relationship and view into Branch and compared them again without a difference"
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for asked in 1 2 3; do
  question="$(find_window '^Dalvo$' 5)"
  [ -n "$question" ] || break
  grab "quit_question_$asked"
  xdotool windowfocus --sync "$question"
  xdotool key n
  sleep 1
done
wait_exit "Ctrl+Q"

# ---- Branch's diagram shows the merged entities' boxes and the relationship's line.
start Branch
tree=""
for _ in $(seq 240); do
  still_runs "dalvo ended before Branch's diagram window showed"
  import -window root "$work/probe.png" 2>/dev/null || true
  tree="$(convert "$work/probe.png" -format '%[fx:int(255*p{90,300}.r)],%[fx:int(255*p{90,300}.g)],%[fx:int(255*p{90,300}.b)]' \
    info: 2>/dev/null || true)"
  [ "$tree" = "255,255,255" ] && break
  sleep 0.25
done
[ "$tree" = "255,255,255" ] || fail "the start with Branch opened no diagram window (the tree shows $tree)"
sleep 1
grab branch
# The merge adds the objects to Branch's dictionary, not to its diagram (the merge completes the
# lines between boxes already there): the user places them by Diagram > Diagram Elements..., whose
# chooser (283 x 120 dialog units) offers the model's objects not yet on the diagram; ">>"
# (141, 64) takes them all, OK (143, 106).
xdotool mousemove 600 400 click 1
sleep 0.3
open_menu alt+d
xdotool key i
dialog_of "Diagram Elements" "Diagram > Diagram Elements... offered no choice of the objects to place" 20
elements="$found"
grab elements
click_units "$elements" 283 120 141 64
sleep 0.5
grab elements_chosen
click_units "$elements" 283 120 143 106
wait_id_gone "$elements" "OK left the choice of the diagram's elements open"
sleep 1
grab branch_placed
# The diagram pane's inside (screen 200..880 across, 100..660 down) beside its own colour, taken
# at its top left: the pixels of boxes, titles and lines.
background="$(convert "$out/${grabs}_branch_placed.png" -format '%[fx:int(255*p{200,100}.r)],%[fx:int(255*p{200,100}.g)],%[fx:int(255*p{200,100}.b)]' info:)"
drawn="$(convert "$out/${grabs}_branch_placed.png" -crop 680x560+200+100 +repage -fuzz 8% -fill white -opaque "rgb($background)" \
  -fill black +opaque white -negate -colorspace Gray -threshold 50% -format '%[fx:int(mean*w*h)]' info:)"
echo "Branch's diagram pane ($background) shows $drawn drawn pixels"
[ "$drawn" -gt 500 ] || fail "Branch's diagram shows no boxes of the merged entities ($drawn drawn pixels)"
# Where the placement puts them (screen pixels: width height x y), each box holds its title and
# field lines (dark text on the box's light body, lighter than the pane), and the relationship's
# line (the diagram's line blue) joins CUSTOMER above to ORDERS below.
dark_in() {
  convert "$out/${grabs}_branch_placed.png" -crop "$1x$2+$3+$4" +repage -colorspace Gray -threshold 45% -negate \
    -format '%[fx:int(mean*w*h)]' info:
}
light_in() {
  convert "$out/${grabs}_branch_placed.png" -crop "$1x$2+$3+$4" +repage -colorspace Gray -threshold 93% \
    -format '%[fx:int(mean*w*h)]' info:
}
for box in "CUSTOMER 122 78 284 107" "ORDERS 188 95 289 228" "V_ORDERS 136 82 289 367"; do
  read -r name bw bh bx by <<<"$box"
  ink="$(dark_in "$bw" "$bh" "$bx" "$by")"
  body="$(light_in "$bw" "$bh" "$bx" "$by")"
  echo "the box of $name at $bx,$by shows $ink dark and $body light pixels"
  [ "$ink" -gt 150 ] && [ "$body" -gt 1500 ] || fail "Branch's diagram shows no box of $name at $bx,$by"
done
line="$(convert "$out/${grabs}_branch_placed.png" -crop 52x41+340+186 +repage -fuzz 12% -fill white +opaque "rgb(77,122,252)" \
  -fill black -opaque "rgb(77,122,252)" -negate -colorspace Gray -threshold 50% -format '%[fx:int(mean*w*h)]' info:)"
echo "the relationship's line between the boxes shows $line blue pixels"
[ "$line" -gt 15 ] || fail "Branch's diagram shows no line of R_PLACES between CUSTOMER and ORDERS"
# The placed boxes changed the diagram: Ctrl+Q asks whether to keep them; No.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
for asked in 1 2; do
  question="$(find_window '^Dalvo$' 5)"
  [ -n "$question" ] || break
  grab "diagram_question_$asked"
  xdotool windowfocus --sync "$question"
  xdotool key n
  sleep 1
done
wait_exit "Ctrl+Q after the placement"
