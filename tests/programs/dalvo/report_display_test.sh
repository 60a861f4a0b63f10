#!/usr/bin/env bash
# dalvo under Xvfb prints a model's documentation as a new user does: File > New makes the model
# "Shop" for MYSQL 5 with the entities CUSTOMER and SALESORDER, each with its key typed into its
# browser; File > Print > Model Report... opens "Reports", whose New... names the report DOC and
# whose Edit... ("Report Configuration") sets a title and "None" on every topic but the entities
# and their fields. Preview... shows the report (the screen grabbed); the preview's Print, with
# "Print to file", writes a PDF whose text (pdftotext) holds the title, both entities and their
# key fields and none of the topics set to None. The named report is left in the data folder as
# DOC.CRP. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_report"
source "$(dirname "$0")/display_helpers.sh"
display_setup
require_pdf_tools

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
title="Shop documentation"

start
new_model Shop "" "MYSQL 5"
place_entity 300 120 CUSTOMER
open_browser 330 150 CUSTOMER
add_field CUSTOMER_ID key
close_browser CUSTOMER
place_entity 800 120 SALESORDER
open_browser 830 150 SALESORDER
add_field ORDER_NO key
close_browser SALESORDER
grab entities

# File > Print > Model Report...
open_file_menu
menu_key p
xdotool key m
reports="$(wait_window '^Reports$')"
[ -n "$reports" ] || fail "File > Print > Model Report... showed no Reports dialog"
sleep 0.5
grab reports_empty

# New... (172, 11 in the "Report" group at 7, 7 of 244 x 159 dialog units): the name DOC.
click_units "$reports" 244 159 204 25
naming="$(wait_window '^Report name$')"
[ -n "$naming" ] || fail "New... asked no report name"
sleep 0.3
xdotool type --delay 50 doc
# Its OK, a third across and three quarters down the editor.
click_units "$naming" 100 100 30 77
wait_gone '^Report name$' "OK left the report name's editor open"
sleep 0.5
grab reports_new

# Edit... (172, 29 in the group): the configuration of DOC.
click_units "$reports" 244 159 204 43
config="$(wait_window '^Report Configuration$')"
[ -n "$config" ] || fail "Edit... showed no Report Configuration dialog"
sleep 0.5
# The title (7, 46, 157 x 13 of 370 x 172).
click_units "$config" 370 172 60 52
xdotool key ctrl+a
xdotool type --delay 40 "$title"
# Each topic's row of the item list (8, 19 in the "Report Items" group at 172, 7) is reached from
# its first row with Home and Down; "None" (32, 13 in the filter group at 7, 67) leaves it out.
# Rows 2 and 3 are the entities and their fields; rows past the last stop at the last.
none_on_row() {
  click_units "$config" 370 172 268 30
  xdotool key Home
  sleep 0.2
  for _ in $(seq 2 "$1"); do xdotool key Down; done
  sleep 0.3
  click_units "$config" 370 172 49 85
}
for row in 1 $(seq 4 17); do none_on_row "$row"; done
# Back on the entities' row for the grab.
click_units "$config" 370 172 268 30
xdotool key Home Down
sleep 0.5
grab configuration
# "&OK" (7, 150, 50 x 14).
click_units "$config" 370 172 32 157
wait_gone '^Report Configuration$' "OK left the Report Configuration dialog open"
sleep 0.5
[ -f "$home/DOC.CRP" ] || fail "the configuration's OK wrote no DOC.CRP into the data folder"

# Preview... (118, 11 in the "Print" group at 7, 99).
click_units "$reports" 244 159 150 117
preview="$(find_window "^($title|Preview)\$" 30)"
[ -n "$preview" ] || fail "Preview... showed no preview window"
sleep 2
grab preview
still_runs "dalvo ended while previewing"

# The preview's "Print" button stands at the right end of its tool bar, left of "Close".
preview_print() {
  local geometry wx wy ww
  geometry="$(xdotool getwindowgeometry --shell "$1")"
  wx="$(echo "$geometry" | sed -n 's/^X=//p')"
  wy="$(echo "$geometry" | sed -n 's/^Y=//p')"
  ww="$(echo "$geometry" | sed -n 's/^WIDTH=//p')"
  xdotool mousemove $((wx + ww - 82)) $((wy + 14)) click 1
  sleep 0.5
}
# Its Print: the print dialog with "Print to fi&le" (Alt+L), then the PDF's path in the save dialog.
pdf="$work/shop_report.pdf"
preview_print "$preview"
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
xdotool key ctrl+a
xdotool type --delay 20 "$pdf"
xdotool key Return
for _ in $(seq 60); do [ -s "$pdf" ] && break; sleep 0.25; done
[ -s "$pdf" ] || fail "printing to file wrote no $pdf"
sleep 1
cp "$pdf" "$out/${grabs}.pdf"
pdfinfo "$pdf" | grep -E '^Pages:'
pdftotext -layout "$pdf" "$work/report.txt"
cp "$work/report.txt" "$out/${grabs}.txt"
for wanted in "$title" CUSTOMER SALESORDER CUSTOMER_ID ORDER_NO; do
  grep -q "$wanted" "$work/report.txt" || fail "the printed report lacks $wanted"
done
for unwanted in "Index" "Relationship" "Domain" "Procedure" "Trigger"; do
  if grep -qi "$unwanted" "$work/report.txt"; then
    fail "the printed report shows $unwanted although its topic was set to None"
  fi
done
echo "the PDF holds the title, both entities with their keys and no topic set to None"

# The preview's "Close" (the tool bar's last button) ends it; "&Close" (132, 138) the dialog.
geometry="$(xdotool getwindowgeometry --shell "$preview")"
xdotool mousemove $(($(echo "$geometry" | sed -n 's/^X=//p') + $(echo "$geometry" | sed -n 's/^WIDTH=//p') - 27)) \
  $(($(echo "$geometry" | sed -n 's/^Y=//p') + 14)) click 1
wait_gone "^($title|Preview)\$" "the preview's Close left its window open"
still_runs "dalvo ended when the preview closed"
# A loaded machine's first click may only bring the dialog back in front once the preview is gone:
# the click is given again while the dialog stays.
for attempt in 1 2 3; do
  click_units "$reports" 244 159 157 145
  wait_gone '^Reports$' "" 40 && break
  [ "$attempt" = 3 ] && fail "Close left the Reports dialog open"
done
still_runs "dalvo ended after the Reports dialog closed"
[ -f "$home/DOC.CRP" ] || fail "DOC.CRP went from the data folder"
# The new entities are not saved: the one question is answered No.
quit_answering Shop n
echo "dalvo previewed the model report of Shop and printed the chosen parts to a PDF"
