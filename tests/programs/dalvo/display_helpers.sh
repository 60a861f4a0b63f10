# Shared by the display scripts that drive the real dalvo under Xvfb; sourced, never run.
# The sourcing script sets program (dalvo's path), out (the folder for the grabs) and grabs (the
# prefix of its grab names), then calls display_setup. Everything runs on a display of its own
# with a new user's settings: the program folder starts empty, no dalvo.INI is written here.

# The tools the scripts need; exits 77 (skipped) with a message when one is missing. Sets py to a
# python3 that has dbfread.
display_check_tools() {
  local tool candidate
  for tool in Xvfb xdotool import convert compare python3; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  # The system's Python has the distribution's dbfread; another python3 may come first on the path.
  py=""
  for candidate in python3 /usr/bin/python3; do
    if "$candidate" -c "import dbfread" 2>/dev/null; then
      py="$candidate"
      break
    fi
  done
  if [ -z "$py" ]; then
    echo "SKIP: python3-dbfread is not installed (scripts/install-deps.sh installs it)"
    exit 77
  fi
}

display_cleanup() {
  [ -n "$dalvo" ] && kill "$dalvo" 2>/dev/null || true
  [ -n "${wm:-}" ] && kill "$wm" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}

# Checks the tools, starts Xvfb on a display number of its own and makes the empty program
# folder home.
display_setup() {
  display_check_tools
  # A step that fails without a message of its own (set -e ends the script) still says where.
  set -E
  trap 'echo "FAIL: ${BASH_SOURCE[0]##*/}:$LINENO: $BASH_COMMAND"' ERR
  work="$(mktemp -d)"
  # The working copies of open models (and their rescue copies) go to a temporary folder of this
  # run, never to one that another run of the program shares.
  export TMPDIR="$work/tmp"
  mkdir -p "$TMPDIR"
  xvfb=""
  dalvo=""
  trap display_cleanup EXIT
  exec 3>"$work/display"
  # -noreset: the server stays as it is when its last client goes (a program that quits before
  # the next one starts), instead of resetting, which may refuse or drop the next connection.
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
  xvfb=$!
  for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
  export DISPLAY=":$(head -n1 "$work/display")"
  unset QT_QPA_PLATFORM
  mkdir -p "$work/run" && chmod 700 "$work/run"
  export XDG_RUNTIME_DIR="$work/run"
  home="$work/home"
  mkdir -p "$home"
}

fail() {
  # On the error stream, so that a failure inside a command substitution is still read.
  echo "FAIL: $1" >&2
  # What the screen showed when it failed, for whoever reads the log.
  [ -n "${DISPLAY:-}" ] && import -window root "$out/${grabs}_failure.png" 2>/dev/null || true
  [ -f "$work/dalvo.err" ] && cat "$work/dalvo.err"
  exit 1
}

# A root-window grab into the output folder as <grabs>_<name>.png.
grab() {
  import -window root "$out/${grabs}_$1.png"
}

# The first visible window whose caption matches, polled for up to the given seconds: a search
# can end with an X error when a window (the splash) goes while it looks, so each try may fail.
find_window() {
  local found=""
  for _ in $(seq $(($2 * 4))); do
    found="$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)"
    [ -n "$found" ] && break
    sleep 0.25
  done
  echo "$found"
}
# Waits for a window whose caption matches; its id.
wait_window() {
  find_window "$1" 10
}
# Waits up to 30 s until no window whose caption matches is shown; then fails with the message
# given second, or without one returns 1.
wait_gone() {
  for _ in $(seq "${3:-120}"); do
    [ -z "$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n1 || true)" ] && return 0
    sleep 0.25
  done
  [ -z "${2:-}" ] || fail "$2"
  return 1
}
# Starts dalvo with the arguments; sets window to its main window, placed at (0, 0) in 1200x900.
start() {
  DALVO_HOME="$home" "$program" "$@" >"$work/dalvo.out" 2>"$work/dalvo.err" &
  dalvo=$!
  window="$(find_window '^Dalvo Version 8$' "${start_wait:-20}")"
  [ -n "$window" ] || fail "no window captioned Dalvo Version 8"
  sleep 1
  xdotool windowsize --sync "$window" 1200 900
  xdotool windowmove --sync "$window" 0 0
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
# Fails with the message unless dalvo still runs.
still_runs() {
  kill -0 "$dalvo" 2>/dev/null || fail "$1"
}

# The colour "r,g,b" of the probe point (60, 400) of a fresh root-window grab: the model tree pane
# of a maximised diagram window shows white there, the empty frame its grey client area (diagram
# windows are no windows of their own to the X server).
probe_colour() {
  import -window root "$work/probe.png" 2>/dev/null || true
  convert "$work/probe.png" -format '%[fx:int(255*p{60,400}.r)],%[fx:int(255*p{60,400}.g)],%[fx:int(255*p{60,400}.b)]' \
    info: 2>/dev/null || true
}
# Waits until the probe point shows the colour; fails with the message when it did not come or
# dalvo ended meanwhile.
wait_probe() {
  local pixel=""
  # Up to 30 s: a loaded machine (the whole suite at once, or two slow cores) closes and saves
  # models slowly; the wait ends as soon as the probe shows the colour.
  for _ in $(seq 120); do
    [ -n "$dalvo" ] && ! kill -0 "$dalvo" 2>/dev/null && fail "dalvo ended: $2"
    pixel="$(probe_colour)"
    [ "$pixel" = "$1" ] && return 0
    sleep 0.25
  done
  fail "$2 (the probe point shows $pixel)"
}
# Waits until a diagram window fills the frame.
wait_diagram() {
  wait_probe "255,255,255" "$1"
}
# Waits until no diagram window is shown: the frame's client shows its workspace grey.
wait_no_diagram() {
  wait_probe "182,183,201" "$1"
}

# File > New by its keys: the model under the name, OK (the settings that follow keep their
# defaults). A DBMS's name as third argument is chosen in the "Model DBMS:" list (the list opened
# by a click, the name typed into it, Enter). With a function's name as second argument, "Model
# Settings..." of the New Model dialog opens the settings first, which that function sets (it gets
# the Model Settings window's id) before their OK. Waits for its diagram window.
new_model() {
  local dialog settings
  open_file_menu
  xdotool key n
  dialog="$(wait_window 'New Model')"
  [ -n "$dialog" ] || fail "File > New showed no New Model dialog"
  sleep 0.3
  xdotool type --delay 50 "$1"
  if [ -n "${3:-}" ]; then
    # "Model DBMS:" list (56, 63, 148 x 10 of 211 x 104 dialog units).
    click_units "$dialog" 211 104 130 68
    sleep 0.7
    xdotool type --delay 30 "$3"
    sleep 0.3
    xdotool key Return
    sleep 0.5
    grab new_model_dialog
  fi
  if [ -n "${2:-}" ]; then
    # "Model Settings..." (7, 83, 62 x 14 of 211 x 104 dialog units).
    click_units "$dialog" 211 104 38 90
    settings="$(wait_window 'Model Settings')"
    [ -n "$settings" ] || fail "Model Settings... showed no Model Settings dialog"
    sleep 0.3
    "$2" "$settings"
    xdotool key Return
    # On a loaded machine Return may close the settings later than a fixed pause: a click on OK
    # while they are still open would go nowhere.
    wait_gone 'Model Settings' "Return left the Model Settings dialog open"
    sleep 0.5
  fi
  if [ -n "${2:-}${3:-}" ]; then
    # The focus stays on the control last used, which Return would act on again: "&OK" (76, 83,
    # 40 x 14) is clicked instead.
    click_units "$dialog" 211 104 96 90
  else
    xdotool key Return
  fi
  sleep 1
  if [ -n "$(xdotool search --onlyvisible --name 'Model Settings' 2>/dev/null | head -n1 || true)" ]; then
    xdotool key Return
    sleep 1
  fi
  wait_diagram "no diagram window of $1 opened"
  sleep 1
}

# DataBase > Create / Drop Objects of the model in the active diagram: the script's path (the
# argument) typed into its line, "Generate..." writes it; the message that tells so is closed (or,
# with a function's name as second argument, handed to it by its id), and so is the dialog, unless
# the second argument is "keep" (crdb is then the dialog's id). Fails
# unless the script was written and the dialog closed.
generate_script() {
  local generated
  open_menu alt+b
  xdotool key b
  crdb="$(wait_window '^Create / Drop Objects From DataBase$')"
  [ -n "$crdb" ] || fail "DataBase > Create / Drop Objects showed no dialog"
  sleep 0.5
  grab create_drop_dialog
  # The script's line (14, 121, 133 x 13 of 236 x 187 dialog units) and "Generate..." (169, 138).
  click_units "$crdb" 236 187 80 127
  xdotool type --delay 20 "$1"
  click_units "$crdb" 236 187 194 145
  generated="$(find_window '^Dalvo$' 30)"
  [ -n "$generated" ] || fail "Generate... showed no message"
  sleep 0.5
  grab generated
  [ -s "$1" ] || fail "Generate... wrote no script to $1"
  if [ -n "${2:-}" ] && [ "$2" != keep ]; then
    "$2" "$generated"
  else
    xdotool windowfocus --sync "$generated"
    xdotool key Escape
    wait_gone '^Dalvo$' "Escape left the message of Generate... open"
  fi
  [ "${2:-}" = keep ] && return 0
  # "&Close" (93, 166, 50 x 14).
  click_units "$crdb" 236 187 118 173
  wait_gone '^Create / Drop Objects' "Close left the Create / Drop Objects dialog open"
}

# Edit > Add > Entity by keys, then a click into the drawing at (600, 400), or at the point given
# (x y): the frame sits at (0, 0), the diagram window's drawing spans the right of it. A first
# click into the drawing gives the diagram window the keyboard. The prompt is on as for a new
# user: New Entity asks the name, answered with the name given third (none: the offered one).
# The entity tool stays on after the entity is placed; the arrow of the tool band at (122, 39)
# turns it off, so that a later click into a drawing places nothing.
place_entity() {
  local x="${1:-600}" y="${2:-400}" name="${3:-}"
  xdotool windowfocus --sync "$window"
  xdotool mousemove "$x" "$y" click 1
  sleep 0.5
  import -window root -crop "240x120+$((x - 120))+$((y - 60))" "$work/place_before.png" 2>/dev/null || true
  # A loaded machine may lose the tool's keys or the click: the steps are taken again, once, when
  # neither the New Entity dialog nor a box showed at the place within 15 s.
  local attempt placed=0
  for attempt in 1 2; do
    tool_click e "$x" "$y"
    if answer_new_entity "$name" && area_changed "$work/place_before.png" 15 "$x" "$y"; then
      placed=1
      break
    fi
    if area_changed "$work/place_before.png" 1 "$x" "$y"; then
      placed=1
      break
    fi
  done
  [ "$placed" -eq 1 ] || fail "no entity box showed at $x,$y after two tries of the entity tool"
  xdotool mousemove 122 39 click 1
  sleep 0.3
  # Without a window manager nothing activates the main window again when the dialog goes: a
  # click on a free spot of the drawing gives it back the keyboard, as after the other dialogs.
  xdotool mousemove 900 700 click 1
  sleep 0.3
}
# With the entity prompt on (a new user's setting) the click asks "New Entity": the name given
# is typed over the offered one (none: the offered one stays) and Enter is OK. False when the
# dialog did not show within 10 s; fails when it did not go after Enter.
answer_new_entity() {
  local dialog
  dialog="$(find_window '^New Entity$' 10)"
  [ -n "$dialog" ] || return 1
  sleep 0.5
  grab new_entity_dialog
  if [ -n "$1" ]; then
    xdotool type --delay 40 "$1"
    sleep 0.3
  fi
  xdotool key Return
  for _ in $(seq 40); do
    if [ -z "$(xdotool search --onlyvisible --name '^New Entity$' 2>/dev/null | head -n1 || true)" ]; then
      # The keyboard goes back to the main window, as the window manager would give it.
      xdotool windowfocus --sync "$window"
      return 0
    fi
    sleep 0.25
  done
  fail "the New Entity dialog stayed open after Enter"
}
# Edit > Add > the tool of the mnemonic (e the entity, n the non-identifying relationship) by
# keys, then a click into the drawing at the point.
tool_click() {
  local shown
  shown="$(shown_windows)"
  open_menu alt+e
  menu_key a
  # The item closes the menus: the tool is on once only the windows before them show.
  xdotool key "$1"
  wait_shown_windows -le "$shown"
  xdotool mousemove "$2" "$3" click 1
}
# Waits up to the seconds until the screen around (600, 400), or the point given, differs from
# the picture.
area_changed() {
  local deadline=$((SECONDS + $2)) diff x="${3:-600}" y="${4:-400}"
  while [ "$SECONDS" -lt "$deadline" ]; do
    import -window root -crop "240x120+$((x - 120))+$((y - 60))" "$work/place_after.png" 2>/dev/null || true
    diff="$(compare -metric AE "$1" "$work/place_after.png" null: 2>&1 || true)"
    [ -n "$diff" ] && [ "${diff%% *}" != "0" ] && return 0
    sleep 0.25
  done
  return 1
}

# A click at a point of a dialog given in its dialog units (x y), by the window's id and its
# size in dialog units (width height): the units are measured on the window as shown. The window
# is given the keyboard first, as a window manager gives it to a window clicked: with none, a
# dialog shown again when one it opened has closed may not have it yet, and on a loaded machine
# the toolkit then let a click on it go (seen on the New Model dialog's OK after its settings).
click_units() {
  local geometry wx wy ww wh
  timeout 5 xdotool windowfocus --sync "$1" 2>/dev/null || true
  geometry="$(xdotool getwindowgeometry --shell "$1")"
  wx="$(echo "$geometry" | sed -n 's/^X=//p')"
  wy="$(echo "$geometry" | sed -n 's/^Y=//p')"
  ww="$(echo "$geometry" | sed -n 's/^WIDTH=//p')"
  wh="$(echo "$geometry" | sed -n 's/^HEIGHT=//p')"
  xdotool mousemove $((wx + $4 * ww / $2)) $((wy + $5 * wh / $3)) click 1
  sleep 0.3
}

# A File menu item by Alt+F and its mnemonic.
file_menu() {
  open_file_menu
  xdotool key "$1"
}
# Alt+F, then waits until the File menu is shown.
open_file_menu() {
  open_menu alt+f
}
# The number of dalvo's windows shown (a menu is one more).
shown_windows() {
  xdotool search --onlyvisible --pid "$dalvo" 2>/dev/null | wc -l
}
# Waits up to 30 s until the number of dalvo's windows shown compares (-gt, -le) with the count.
wait_shown_windows() {
  for _ in $(seq 300); do
    [ "$(shown_windows)" "$1" "$2" ] && break
    sleep 0.1
  done
  sleep 0.1
}
# Opens a menu of the bar by its keys (alt+f), with the main window focused, and waits until it
# shows: a key sent before would be lost on a loaded machine.
open_menu() {
  local before
  before="$(shown_windows)"
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers "$1"
  wait_shown_windows -gt "$before"
}
# Opens the sub-menu of the shown menu's item by its mnemonic and waits until it shows.
menu_key() {
  local before
  before="$(shown_windows)"
  xdotool key "$1"
  wait_shown_windows -gt "$before"
}

# Waits up to 30 s for dalvo to end; fails unless it ended with 0.
wait_exit() {
  for _ in $(seq 600); do kill -0 "$dalvo" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$dalvo" 2>/dev/null && fail "dalvo still runs after $1"
  local code=0
  wait "$dalvo" || code=$?
  dalvo=""
  [ "$code" -eq 0 ] || fail "exit code $code after $1"
}
# Ends dalvo by Ctrl+Q (no model modified: nothing to ask); fails unless it ends with 0.
quit() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  wait_exit "Ctrl+Q"
}

# Ctrl+S is sent before; the save has reached the model folder when the check (a Python file run
# with the program folder and this folder) passes, polled for up to 30 s. Its output is shown;
# a check that never passes fails with its last output.
wait_saved() {
  local saved="" deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    if "$py" "$1" "$home" "$(dirname "${BASH_SOURCE[0]}")" >"$work/check.out" 2>&1; then
      saved=1
      break
    fi
    sleep 0.25
  done
  [ -n "$saved" ] || fail "after Ctrl+S the model's tables are not as expected: $(cat "$work/check.out")"
  cat "$work/check.out"
}
# Ends dalvo by Ctrl+Q when one model is modified: the one question it asks (about the model
# named first) is grabbed and answered by the key given (y or n); fails unless dalvo then ends
# with 0.
quit_answering() {
  local question
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  question="$(find_window '^Dalvo$' 20)"
  [ -n "$question" ] || fail "Ctrl+Q asked nothing about the modified model $1"
  sleep 0.5
  grab quit_question
  xdotool windowfocus --sync "$question"
  xdotool key "$2"
  wait_exit "Ctrl+Q and $2 for $1"
}

# Starts openbox on the display and waits up to 30 s until it manages it (the root window names
# its check window). Exits 77 (skipped) with a message when openbox or xprop is missing.
display_start_window_manager() {
  local tool
  for tool in openbox xprop; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (scripts/install-deps.sh installs it)"
      exit 77
    fi
  done
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm=$!
  for _ in $(seq 300); do
    xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q "window id" && return 0
    kill -0 "$wm" 2>/dev/null || break
    sleep 0.1
  done
  cat "$work/openbox.log"
  fail "openbox did not start"
}

# The window manager's stacking of its windows, bottom to top, as decimal ids.
stacking() {
  xprop -root -notype _NET_CLIENT_LIST_STACKING 2>/dev/null | sed 's/^[^#]*# *//; s/,/ /g' |
    tr ' ' '\n' | grep -v '^$' | while read -r id; do printf '%d\n' "$id"; done
}
# True when the first window (a decimal id, as xdotool gives it) is stacked above the second.
stacked_above() {
  local order upper lower
  order="$(stacking | grep -nxE "$1|$2")"
  upper="$(echo "$order" | grep -E ":$1\$" | cut -d: -f1)"
  lower="$(echo "$order" | grep -E ":$2\$" | cut -d: -f1)"
  [ -n "$upper" ] && [ -n "$lower" ] && [ "$upper" -gt "$lower" ]
}

# The PDF tools the scripts that print read their output with; exits 77 (skipped) when one is
# missing.
require_pdf_tools() {
  local tool
  for tool in pdftotext pdfinfo; do
    if ! command -v "$tool" >/dev/null; then
      echo "SKIP: $tool is not installed (package poppler-utils)"
      exit 77
    fi
  done
}

# ---- The dialogs are reached by clicks at their controls' places in dialog units (click_units);
# without a window manager they have no title bar. Each one is waited for by its caption.

# The window whose caption is exactly the text, waited for up to the seconds given (10 when not);
# sets found, or fails with the message.
dialog_of() {
  found="$(find_window "^$(printf '%s' "$1" | sed 's/[][\.*^$()+?{}|]/\\&/g')\$" "${3:-10}")"
  [ -n "$found" ] || fail "$2"
  sleep 0.5
}
# The geometry of a window: sets wx, wy, ww, wh.
geometry_of() {
  local geometry
  geometry="$(xdotool getwindowgeometry --shell "$1")"
  wx="$(echo "$geometry" | sed -n 's/^X=//p')"
  wy="$(echo "$geometry" | sed -n 's/^Y=//p')"
  ww="$(echo "$geometry" | sed -n 's/^WIDTH=//p')"
  wh="$(echo "$geometry" | sed -n 's/^HEIGHT=//p')"
}
# Whether a window of this id is still shown.
shown() {
  xdotool search --onlyvisible --name '.' 2>/dev/null | grep -qx "$1"
}
# Waits up to 30 s until the window of this id is no longer shown (another of its caption may
# follow it at once); fails with the message when it stays.
wait_id_gone() {
  for _ in $(seq 120); do
    shown "$1" || return 0
    sleep 0.25
  done
  fail "$2"
}

# A click into the drawing, which gives the diagram window the keyboard, then Ctrl+S; waits up
# to 30 s until the save has written a model's diagram list.
save_model() {
  touch "$work/before_save"
  sleep 0.1
  xdotool mousemove 600 400 click 1
  sleep 0.5
  xdotool key --clearmodifiers ctrl+s
  local deadline=$((SECONDS + 30))
  while [ "$SECONDS" -lt "$deadline" ]; do
    [ -n "$(find "$home" -iname submodel.dsp -newer "$work/before_save" 2>/dev/null | head -n1)" ] && break
    sleep 0.2
  done
  [ -n "$(find "$home" -iname submodel.dsp -newer "$work/before_save" 2>/dev/null | head -n1)" ] ||
    fail "Ctrl+S wrote no model"
  sleep 0.5
}

# Ctrl+S in the main window, after a click at the point given (screen pixels) on an empty part of
# the diagram that gives it the keyboard.
save_by_keys() {
  xdotool windowfocus --sync "$window"
  xdotool mousemove "$1" "$2" click 1
  sleep 0.3
  xdotool key --clearmodifiers ctrl+s
}
