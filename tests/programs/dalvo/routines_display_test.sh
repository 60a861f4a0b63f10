#!/usr/bin/env bash
# dalvo under Xvfb takes a trigger and a procedure typed into its code windows, as a new user
# types them: File > New makes the model "Shop" for MYSQL 5; ORDERS (ORD_ID as key, NOTE) is typed
# into its browser. On the browser's Triggers tab the program's own before-insert trigger
# T_BI_ORDERS gets the action "Code", and its Code's "ED" button opens the code window, where
# SET NEW.NOTE = UPPER(NEW.NOTE); is typed. On the Procedures tab "+" adds P_COUNT_ORDERS, whose
# code window takes what follows its name: SELECT COUNT(*) AS N FROM ORDERS. Ctrl+S saves (the
# trigger and the procedure read with dbfread). DataBase > Create / Drop Objects generates the
# script; its "Submit" runs it through a data source of this run's own odbc.ini on a throwaway
# MariaDB. There the trigger and the procedure exist, an insert of a lower-case note keeps it
# upper-cased and CALL P_COUNT_ORDERS() counts the rows. Ctrl+Q ends, its question about the
# model the generation changed since answered No. Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_routines"
source "$(dirname "$0")/display_helpers.sh"
display_setup

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
db_launch routines

# ---- ODBC: the driver manager reads this run's own files: the MariaDB driver and one data
# source on the throwaway server's socket, on the database the script fills.
db_odbc_source dalvo_routines shop "the throwaway MariaDB server of the routines display test"

# A point of the browser window (bx, by: its top left corner, set by open_browser).
browser_click() {
  xdotool mousemove $((bx + $1)) $((by + $2)) click "${3:-1}"
  sleep "${4:-0.7}"
}

# The code window the "ED" button of a Code cell opens (a window of its own captioned "Code"): a
# click at the start of its first line, the text typed, Alt+F4 keeps it (Esc would drop it). The
# browser window, under the main window once the code window goes without a window manager to
# keep it up, is raised again, as a click on it would. The grab is named by the first argument.
type_code() {
  local code
  browser_click 681 370
  code="$(find_window '^Code$' 10)"
  [ -n "$code" ] || fail "ED of the $1's Code opened no code window"
  sleep 0.5
  geometry_of "$code"
  xdotool mousemove $((wx + 5)) $((wy + 50)) click 1
  sleep 0.4
  xdotool type --delay 30 "$2"
  sleep 0.4
  grab "code_$1"
  xdotool key alt+F4
  wait_id_gone "$code" "Alt+F4 left the code window of the $1 open"
  xdotool windowraise "$browser"
  sleep 0.5
  grab "typed_$1"
}

# The Generate... message's "&Submit" by its mnemonic; "Connect to ODBC Source" (195 x 108 dialog
# units) offers the only data source: the user (54, 39, 127 x 14) typed over what it offers,
# "&OK" (30, 87, 50 x 14). The script runs on the database shop, made first.
submit() {
  local connect box
  xdotool windowfocus --sync "$1"
  xdotool key s
  wait_id_gone "$1" "s left the message about the generated script open"
  db_wait
  sql -e "CREATE DATABASE shop" || fail "the throwaway server made no database"
  connect="$(find_window '^Connect to ODBC Source$' 20)"
  [ -n "$connect" ] || fail "Submit asked for no connection"
  sleep 0.5
  grab connect
  click_units "$connect" 195 108 110 46
  xdotool key ctrl+a
  xdotool type --delay 20 root
  sleep 0.3
  click_units "$connect" 195 108 55 94
  wait_id_gone "$connect" "OK left the connection dialog open"
  # The run shows "Executing Script" while it sends the statements and ends without a word when
  # every one ran; a refused statement asks whether to abort the rest. The run has ended when the
  # server holds the procedure and the trigger and the window is gone, or when a question shows.
  box=""
  for _ in $(seq 240); do
    still_runs "dalvo ended while the script ran"
    box="$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)"
    [ -n "$box" ] && break
    [ "$(sql -e "SELECT (SELECT COUNT(*) FROM information_schema.ROUTINES WHERE ROUTINE_SCHEMA = 'shop') +
      (SELECT COUNT(*) FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'shop')" 2>/dev/null)" = 2 ] &&
      [ -z "$(xdotool search --onlyvisible --name '^Executing Script$' 2>/dev/null | head -n1 || true)" ] && break
    sleep 0.25
  done
  sleep 0.5
  grab after_submit
  if [ -n "$box" ]; then
    cp "$script" "$out/${grabs}_script.sql"
    fail "a statement of the submitted script was refused (the script: ${grabs}_script.sql)"
  fi
}

start
new_model Shop "" "MYSQL 5"
place_entity 300 120 ORDERS
open_browser 330 150 ORDERS
add_field ORD_ID key
add_field NOTE
xdotool key Return
sleep 0.5
grab fields

# ---- The trigger: the Triggers tab (500, 53 in the browser) lists the entity's six automatic
# triggers by name; T_BI_ORDERS is the fifth line (193). Its Action (the detail tab at 379, 320)
# opens for editing by a double click (56, 346); the list's arrow (640, 344) shows None,
# Template, Code, Automatic with Automatic chosen: Up and Return choose Code. The Code tab (654,
# 320) keeps the detail editing, whose ED button (681, 370) opens the code window.
browser_click 500 53
grab triggers
browser_click 220 193
browser_click 379 320
xdotool mousemove $((bx + 56)) $((by + 346)) click --repeat 2 --delay 80 1
sleep 0.8
browser_click 640 344
grab actions
xdotool key Up
sleep 0.3
xdotool key Return
sleep 0.5
grab action_code
browser_click 654 320
type_code trigger 'SET NEW.NOTE = UPPER(NEW.NOTE);'
# A click on the next line (T_BU_ORDERS, 213) writes the record, as leaving it does.
browser_click 220 213

# ---- The procedure: the Procedures tab (559, 53); the tool band's "+" adds a row with its editor
# on the name; Return takes it (the title follows it). Its TYPE and ACTION keep what a new row
# has, Procedure and Code; the Code tab (627, 320) opens the detail editing with its ED button.
browser_click 559 53
grab procedures
browser_click 23 19
xdotool type --delay 40 P_COUNT_ORDERS
xdotool key Return
sleep 0.5
xdotool key Return
sleep 0.5
browser_click 627 320
type_code procedure 'SELECT COUNT(*) AS N FROM ORDERS'
close_browser ORDERS

# ---- Ctrl+S; the saved tables (read with dbfread) hold what was typed, up to 30 s.
save_by_keys 1100 500
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
triggers = model_table(home, "Shop", "DDTRG")
if triggers is None:
    raise SystemExit("the catalog holds no Shop")
typed = [t for t in triggers if str(t["NAME"]).strip() == "T_BI_ORDERS"]
if len(typed) != 1 or str(typed[0]["ACTION"]).strip() != "C" or "UPPER(NEW.NOTE)" not in str(typed[0]["CODE"]):
    raise SystemExit("DDTRG holds %s" % [(str(t["NAME"]).strip(), t["ACTION"], t["CODE"]) for t in typed])
procedures = [p for p in model_table(home, "Shop", "DDPRC") if str(p["NAME"]).strip() == "P_COUNT_ORDERS"]
if len(procedures) != 1 or "COUNT(*)" not in str(procedures[0]["CODE"]):
    raise SystemExit("DDPRC holds %s" % [(str(p["NAME"]).strip(), p["CODE"]) for p in procedures])
print("DDTRG holds T_BI_ORDERS with the action Code and its code, DDPRC P_COUNT_ORDERS with its code")
PY
wait_saved "$check"

# ---- DataBase > Create / Drop Objects writes the script and submits it.
script="$work/shop.sql"
generate_script "$script" submit
cp "$script" "$out/${grabs}_script.sql"
grep -q 'CREATE TRIGGER `T_BI_ORDERS`' "$script" || fail "the script creates no trigger T_BI_ORDERS"
grep -q 'UPPER(NEW.NOTE)' "$script" || fail "the script holds not the trigger's typed code"
grep -q 'CREATE PROCEDURE `P_COUNT_ORDERS`()' "$script" || fail "the script creates no procedure P_COUNT_ORDERS"

# ---- On the server: both exist, the trigger fires on an insert, the procedure answers CALL.
objects="$(sql -e "SELECT CONCAT('TRIGGER ', TRIGGER_NAME, ' ', ACTION_TIMING, ' ', EVENT_MANIPULATION)
  FROM information_schema.TRIGGERS WHERE TRIGGER_SCHEMA = 'shop' AND TRIGGER_NAME = 'T_BI_ORDERS'
  UNION ALL SELECT CONCAT('PROCEDURE ', ROUTINE_NAME) FROM information_schema.ROUTINES
  WHERE ROUTINE_SCHEMA = 'shop'" | tr '\n' ';')"
[ "$objects" = "TRIGGER T_BI_ORDERS BEFORE INSERT;PROCEDURE P_COUNT_ORDERS;" ] ||
  fail "the database holds $objects (script: $(cat "$script"))"
sql shop -e "INSERT INTO ORDERS (ORD_ID, NOTE) VALUES ('O1', 'fragile'), ('O2', 'keep dry')" ||
  fail "the rows went into no table"
notes="$(sql shop -e "SELECT NOTE FROM ORDERS ORDER BY ORD_ID" | tr '\n' ';')"
[ "$notes" = "FRAGILE;KEEP DRY;" ] || fail "the trigger left the notes $notes"
counted="$(sql shop -e "CALL P_COUNT_ORDERS()")"
[ "$counted" = "2" ] || fail "CALL P_COUNT_ORDERS() answers $counted"
echo "MariaDB holds the typed trigger, which upper-cases the notes, and the procedure, which counts 2 orders"
quit_answering Shop n
