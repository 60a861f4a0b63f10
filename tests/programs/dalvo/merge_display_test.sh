#!/usr/bin/env bash
# dalvo under Xvfb merges two models, as a new user does. A first start fills the program folder;
# merge_models_maker makes Shop and Branch there with the program's own code (MYSQL 5; D_MONEY
# DECIMAL 12,2 in Shop and 14,2 in Branch; P_CLOSE_ORDERS's code "BEGIN END" in Shop and
# "BEGIN NULL; END" in Branch). A start with Shop on the command line opens its diagram; Model >
# Merge Model... offers Branch, chosen by Enter; "Select Objects to Compare " opens with every
# kind of object ticked (a new user's model remembers no selection), OK. The compare dialog lists
# the domain and the procedure, both Modified with "Modify Compared"; Update runs the merge: the
# "Updating" window shows one line per change and the closing line in blue (grabbed), and the
# comparison that follows lists no difference. The merge log beside each model's folder lists
# both changes and the closing line. Close ends the dialog; a second Merge Model... finds nothing
# left to merge; Ctrl+Q ends the program (its questions about changed models answered No). Every
# step is grabbed.
set -euo pipefail
program="$1"
out="$2"
maker="$3"
grabs="dalvo_merge"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# The colour "r,g,b" of a pixel of a grab.
pixel_of() {
  convert "$out/${grabs}_$1.png" -format "%[fx:int(255*p{$2,$3}.r)],%[fx:int(255*p{$2,$3}.g)],%[fx:int(255*p{$2,$3}.b)]" \
    info: 2>/dev/null
}
# The pixels of a rectangle of a grab (screen pixels: width height x y) near a colour "r,g,b".
near_colour() {
  convert "$out/${grabs}_$1.png" -crop "$2x$3+$4+$5" +repage -fuzz 25% -fill white +opaque "rgb($6)" \
    -fill black -opaque "rgb($6)" -negate -colorspace Gray -format '%[fx:int(mean*w*h)]' info:
}

# ---- The first start fills the program folder; the maker makes both models there.
start
quit
DALVO_HOME="$home" QT_QPA_PLATFORM=offscreen "$maker" "$home" >"$work/maker.log" 2>&1 ||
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
  for row in 0 1 2 3; do
    [ "$(marks "$1" 57 $(($(row_y "$row") - 3)) 60 6)" -gt 20 ] && rows=$((rows + 1))
  done
  echo "$rows"
}
rows="$(listed_rows compare_dialog)"
[ "$rows" = 2 ] || fail "the compare dialog lists $rows objects, not the domain and the procedure"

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

# ---- The merge log beside each model's folder lists both changes and the closing line.
logs="$(find "$work" -name '*.log' -newer "$work/maker.log" ! -name maker.log 2>/dev/null || true)"
echo "merge logs: $logs"
[ "$(echo "$logs" | grep -c .)" -ge 2 ] || fail "the merge wrote no log beside both work folders"
for log in $logs; do
  cat "$log"
  grep -q "^Modify Domain D_MONEY::.*in Model: Branch" "$log" || fail "$log does not list the change of D_MONEY"
  grep -q "^Modify Procedure P_CLOSE_ORDERS::.*in Model: Branch" "$log" ||
    fail "$log does not list the change of P_CLOSE_ORDERS"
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
echo "dalvo merged Shop's domain and procedure into Branch and compared them again without a difference"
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
