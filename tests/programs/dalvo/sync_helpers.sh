# The parts of the synchronisation scripts they share: the connection dialog, the selection of the
# objects to compare and the wait for the synchronisation dialog.
# Sourced after display_helpers.sh and design_helpers.sh, once db_launch has set db_socket.

# ---- The dialogs are reached by clicks at their controls' places in dialog units (click_units);
# without a window manager they have no title bar. Each one is waited for by its caption, never
# by a fixed pause.

# The text typed over the whole of an edit line at a point of a dialog (dialog units).
type_into() {
  click_units "$1" "$2" "$3" "$4" "$5"
  xdotool key ctrl+a
  xdotool type --delay 20 "$6"
  sleep 0.3
}

# "Connect to ODBC Source" (195 x 108 dialog units): the data source is the only one and is
# chosen; the user (54, 39, 127 x 14) typed over whatever it offers; "&OK" (30, 87, 50 x 14).
connect() {
  dialog_of "Connect to ODBC Source" "$2" 20
  local dialog="$found"
  grab "connect_$1"
  xdotool windowfocus --sync "$dialog"
  type_into "$dialog" 195 108 110 46 root
  grab "connect_$1_filled"
  click_units "$dialog" 195 108 55 94
  wait_gone "^Connect to ODBC Source\$" "OK left the connection dialog open ($1)"
}

# "Select Objects in Model to Synchronize with Database" (357 x 234 dialog units); "&OK" at (300,
# 174, 50 x 14). Its entity list (7, 11 in the "Entities to Synchronize" group at 7, 24) shows
# its lines about 9 dialog units apart from 40 down; a selected line shows the selection colour
# at 150 across, right of its text. The number of selected lines among the first three must be
# the one given second. Third, "all": "Select All" (197, 53, 62 x 14 in the group) chooses every
# entity of the list first, and both lines must then show selected; or "line N": a click selects
# the list's line N (0 the first), which must then be the one selected.
selection_colour="48,140,198"
selected_lines() {
  local count=0 line x y
  geometry_of "$1"
  for line in 0 1 2; do
    x=$((wx + 150 * ww / 357))
    y=$((wy + (40 + 9 * line) * wh / 234))
    [ "$(convert "$out/${grabs}_$2.png" -format "%[fx:int(255*p{$x,$y}.r)],%[fx:int(255*p{$x,$y}.g)],%[fx:int(255*p{$x,$y}.b)]" \
      info: 2>/dev/null)" = "$selection_colour" ] && count=$((count + 1))
  done
  echo "$count"
}
select_objects() {
  dialog_of "Select Objects in Model to Synchronize with Database" \
    "DataBase > Synchronize... showed no selection of the objects to compare ($1)" 20
  local dialog="$found" lines
  grab "select_$1"
  lines="$(selected_lines "$dialog" "select_$1")"
  [ "$lines" = "$2" ] || fail "the $1 selection opens with $lines entities selected, not $2"
  if [ "${3:-}" = all ]; then
    click_units "$dialog" 357 234 235 84
    sleep 0.3
    grab "select_$1_all"
    lines="$(selected_lines "$dialog" "select_$1_all")"
    [ "$lines" = 2 ] || fail "Select All selected $lines entities, not both"
  elif [ "${3:-}" = line ]; then
    click_units "$dialog" 357 234 60 $((40 + 9 * $4))
    sleep 0.3
    grab "select_$1_line"
    lines="$(selected_lines "$dialog" "select_$1_line")"
    [ "$lines" = 1 ] || fail "a click on line $4 selected $lines entities, not one"
  fi
  click_units "$dialog" 357 234 325 181
  wait_gone "^Select Objects in Model to Synchronize with Database\$" "OK left the selection open ($1)"
}

# DataBase > Synchronize DataBase with Model... by its keys.
synchronize_menu() {
  open_menu alt+b
  xdotool key s
}

# After the selection: waits up to 60 s for the synchronisation dialog ("Synchronize Database with
# Model", whatever the case of its "B"; 335 x 288 dialog units) or a message box ("Dalvo"),
# whichever shows first; sets sync_dialog or box to its id.
sync_caption='^Synchronize Data[Bb]ase with Model$'
sync_dialog=""
box=""
wait_review() {
  sync_dialog=""
  box=""
  for _ in $(seq 240); do
    still_runs "dalvo ended while it compared the model with the database ($1)"
    sync_dialog="$(xdotool search --onlyvisible --name "$sync_caption" 2>/dev/null | head -n1 || true)"
    [ -n "$sync_dialog" ] && break
    box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] && break
    sleep 0.25
  done
  sleep 1
}
