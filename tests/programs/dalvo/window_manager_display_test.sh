#!/usr/bin/env bash
# dalvo under Xvfb with a window manager (openbox) and a new user's settings: a dialog and a
# question stay in front of the main window when the user clicks the main window. File > New's
# "New Model" dialog: a click on the main window leaves it stacked above the main window and
# shown; it can be neither maximised nor resized; Escape still ends it. With the main window moved
# off the screen's corner, the modal "Add Text" window of the text tool opens centred on it and
# stays above it after the same click; after it and after a cancelled "New Entity" dialog the main
# window's menu keys work; the modeless messages window opens at its place beside the
# main window (counted from the main window's corner), and its Find dialog centred on it; the main
# window's keys work again once it is active. Ctrl+Q with a modified model asks whether to save
# it: the click leaves the question above the main window; answered No, the program ends with 0.
# Each step is grabbed to PNG in the output folder.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_wm"
source "$(dirname "$0")/display_helpers.sh"
display_setup
display_start_window_manager

# Where the main window's client area starts on the screen: the window manager's frame moves it.
client_origin() {
  xwininfo -id "$window" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF} END {print x, y}'
}
# The window's client area on the screen: "x y width height".
geometry() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
    /Width:/ {w = $NF} /Height:/ {h = $NF} END {print x, y, w, h}'
}
# A point of the main window outside the given window, as "x y" on the screen.
point_beside() {
  local x y width height mx my mw mh
  read -r x y width height <<<"$(geometry "$1")"
  read -r mx my mw mh <<<"$(geometry "$window")"
  for point in "$((mx + mw - 50)) $((my + mh - 30))" "$((mx + 40)) $((my + mh - 30))" \
    "$((mx + mw - 50)) $((my + 120))" "$((mx + 40)) $((my + 120))"; do
    read -r px py <<<"$point"
    if [ "$px" -lt "$x" ] || [ "$px" -ge $((x + width)) ] || [ "$py" -lt "$y" ] || [ "$py" -ge $((y + height)) ]; then
      echo "$px $py"
      return 0
    fi
  done
  fail "the window covers every probe point of the main window"
}
# True when the centre of the first window lies within 40 pixels of the second's.
centred_on() {
  local x y width height ox oy ow oh dx dy
  read -r x y width height <<<"$(geometry "$1")"
  read -r ox oy ow oh <<<"$(geometry "$2")"
  dx=$((x + width / 2 - ox - ow / 2))
  dy=$((y + height / 2 - oy - oh / 2))
  [ "${dx#-}" -le 40 ] && [ "${dy#-}" -le 40 ]
}
# Clicks the main window beside the given window, then watches the stacking for 2 s: the window
# stays above the main window and shown the whole time.
click_main_window_beside() {
  local point
  point="$(point_beside "$1")"
  # shellcheck disable=SC2086
  xdotool mousemove $point click 1
  for _ in $(seq 20); do
    stacked_above "$1" "$window" || fail "$2 went behind the main window after a click on the main window"
    xwininfo -id "$1" 2>/dev/null | grep -q "IsViewable" || fail "$2 is no longer shown after a click on the main window"
    sleep 0.1
  done
}
# Edit > Add and the items of the given keys (after the first two, the point of the drawing, from
# the main window's client corner): the tool they choose takes a click there.
add_at() {
  local x="$1" y="$2"
  shift 2
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+e
  sleep 0.3
  for key in a "$@"; do
    xdotool key "$key"
    sleep 0.3
  done
  xdotool mousemove $((left + x)) $((top + y)) click 1
}
# The main window has the keys back once the given window has closed: Alt+E opens its Edit menu,
# grabbed under the given name; Escape closes it again.
edit_menu_opens() {
  local before
  before="$(shown_windows)"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers alt+e
  for _ in $(seq 50); do
    [ "$(shown_windows)" -gt "$before" ] && break
    sleep 0.1
  done
  [ "$(shown_windows)" -gt "$before" ] || fail "Alt+E opened no menu once $1 had closed"
  grab "$2"
  xdotool key Escape
  sleep 0.5
}

start
# The main window is framed: the window manager manages it.
stacking | grep -qx "$window" || fail "the window manager does not list the main window"
grab frame

# File > New: the dialog stays above the main window after a click on the main window.
open_file_menu
xdotool key n
dialog="$(wait_window '^New Model$')"
[ -n "$dialog" ] || fail "File > New showed no New Model dialog"
stacked_above "$dialog" "$window" || fail "the New Model dialog opened behind the main window"
# The dialog keeps its size: the window manager offers neither maximising nor resizing it.
# (openbox keeps its minimise button on every window whatever the program asks.)
actions="$(xprop -id "$dialog" _NET_WM_ALLOWED_ACTIONS 2>/dev/null || true)"
case "$actions" in
  *_NET_WM_ACTION_CLOSE*) ;;
  *) fail "the window manager gives the New Model dialog no actions: $actions" ;;
esac
case "$actions" in
  *MAXIMIZE* | *RESIZE*) fail "the New Model dialog can be maximised or resized: $actions" ;;
esac
grab new_model
click_main_window_beside "$dialog" "the New Model dialog"
grab new_model_after_click
# A request to size it is refused: the dialog keeps the size the program gave it.
size_of() { xwininfo -id "$1" | awk '/Width:/ {w = $NF} /Height:/ {h = $NF} END {print w "x" h}'; }
given="$(size_of "$dialog")"
xdotool windowsize "$dialog" 700 500 2>/dev/null || true
sleep 0.5
[ "$(size_of "$dialog")" = "$given" ] || fail "the New Model dialog took a new size: $(size_of "$dialog"), was $given"
xdotool windowfocus --sync "$dialog" 2>/dev/null || true
xdotool key Escape
wait_gone '^New Model$' "Escape did not end the New Model dialog after the click on the main window"
still_runs "dalvo ended after the New Model dialog"

# A model with an entity, not saved: Ctrl+Q asks whether to save it. The main window then stands
# off the screen's corner, where the windows it opens follow it.
new_model Pen
xdotool windowmove --sync "$window" 120 70
xdotool windowsize --sync "$window" 1000 800
sleep 0.5
read -r left top <<<"$(client_origin)"

xdotool windowfocus --sync "$window"
xdotool mousemove $((left + 600)) $((top + 380)) click 1
sleep 0.5
add_at 600 380 e
sleep 1
grab modified
xdotool key --clearmodifiers Escape

# Edit > Add > Graphic Objects > Text and a click into the drawing: the modal "Add Text" window,
# which has minimise and maximise boxes, opens centred on the main window, above it, and stays above it after a
# click on the main window; Escape ends it, and the main window takes the keys again.
add_at 300 600 g t
text_window="$(find_window '^Add Text$' 20)"
[ -n "$text_window" ] || fail "the text tool showed no Add Text window"
sleep 0.5
stacked_above "$text_window" "$window" || fail "the Add Text window opened behind the main window"
centred_on "$text_window" "$window" ||
  fail "the Add Text window opened at $(geometry "$text_window"), not centred on the main window at $(geometry "$window")"
grab add_text
click_main_window_beside "$text_window" "the Add Text window"
grab add_text_after_click
xdotool windowfocus --sync "$text_window" 2>/dev/null || true
xdotool key Escape
wait_id_gone "$text_window" "Escape did not end the Add Text window"
still_runs "dalvo ended after the Add Text window"
edit_menu_opens "the Add Text window" edit_menu_after_add_text

# Edit > Add > Entity and a click into the drawing: the modal "New Entity" dialog, cancelled by
# Escape, leaves the main window its keys: Alt+E opens its Edit menu and Ctrl+Q acts.
add_at 600 380 e
entity_dialog="$(find_window '^New Entity$' 20)"
[ -n "$entity_dialog" ] || fail "the entity tool showed no New Entity dialog"
sleep 0.5
xdotool windowfocus --sync "$entity_dialog" 2>/dev/null || true
xdotool key Escape
wait_id_gone "$entity_dialog" "Escape did not end the New Entity dialog"
edit_menu_opens "the New Entity dialog" edit_menu_after_new_entity

xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
box="$(find_window '^Dalvo$' 30)"
[ -n "$box" ] || fail "Ctrl+Q with a modified model asked nothing"
stacked_above "$box" "$window" || fail "the question opened behind the main window"
grab question
click_main_window_beside "$box" "the question"
grab question_after_click
xdotool windowfocus --sync "$box" 2>/dev/null || true
xdotool key n
wait_exit "Ctrl+Q answered No"

# Started again with the main window off the screen's corner and no model: the modeless windows.
start
xdotool windowmove --sync "$window" 120 70
xdotool windowsize --sync "$window" 1000 800
sleep 0.5
read -r left top <<<"$(client_origin)"
# Window > Message Log: the modeless messages window opens at its place of a new user's settings,
# 340 and 280 pixels from the main window's corner; its Find dialog (Ctrl+F) opens centred on it.
open_menu alt+w
xdotool key m
messages="$(find_window '^Dalvo Messages$' 20)"
[ -n "$messages" ] || fail "Window > Message Log showed no messages window"
sleep 0.5
read -r mx my _ _ <<<"$(geometry "$messages")"
dx=$((mx - left - 340))
dy=$((my - top - 280))
[ "${dx#-}" -le 30 ] && [ "${dy#-}" -le 30 ] ||
  fail "the messages window opened at $(geometry "$messages"), not beside the main window at $(geometry "$window")"
stacked_above "$messages" "$window" || fail "the messages window opened behind the main window"
xdotool windowfocus --sync "$messages"
xdotool key ctrl+f
find_dialog="$(find_window '^Find$' 20)"
[ -n "$find_dialog" ] || fail "Ctrl+F in the messages window showed no Find dialog"
sleep 0.5
centred_on "$find_dialog" "$messages" ||
  fail "the Find dialog opened at $(geometry "$find_dialog"), not centred on the messages window at $(geometry "$messages")"
grab messages_find
# Its Cancel button (272, 38, 84 x 24 in the dialog) ends it.
read -r fx fy _ _ <<<"$(geometry "$find_dialog")"
xdotool mousemove $((fx + 310)) $((fy + 48)) click 1
wait_id_gone "$find_dialog" "Cancel did not end the Find dialog"
# The messages window, left open, does not keep the main window's keys: Ctrl+Q ends the program.
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+q
wait_exit "Ctrl+Q with the messages window open"
echo "the New Model dialog and the question stayed above the main window after clicks on it; Add Text, the messages window and Find opened beside their owners"
