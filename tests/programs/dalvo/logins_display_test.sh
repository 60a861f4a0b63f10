#!/usr/bin/env bash
# dalvo under Xvfb connects three times to one data source and asks for its login once, as a new
# user meets it. A throwaway MariaDB holds the database "shop" (CUSTOMER and ORDERS) that only the
# user "designer" with a password reaches, through a data source of this run's own odbc.ini that
# names neither. File > New with "Reverse Engineer" makes the model "Shop" for MYSQL 5: its
# connection dialog is the one prompt, where the user and the password are typed. Code > Submit
# Script... runs a script of two statements: its connection dialog offers the data source, the
# user and the password typed before (nothing is typed), the script runs, and the messages window
# shows "2 statements run, 0 refused". DataBase > Synchronize DataBase with Model... offers the
# same login again and goes on to its selection. The user line is compared with its picture in the
# first dialog, the masked password line read by its ink; the messages window's text is read
# through the clipboard (xclip).
# Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_logins"
source "$(dirname "$0")/display_helpers.sh"
display_setup
if ! command -v xclip >/dev/null; then
  echo "SKIP: xclip is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
db_launch logins

# No user and no password in the data source: the login is the user's to give.
db_odbc_source dalvo_logins shop "the throwaway MariaDB server of the logins display test"

login_user=designer
login_password='Pw-4-the-test'
db_wait
sql -e "CREATE DATABASE shop;
  CREATE USER '$login_user'@'localhost' IDENTIFIED BY '$login_password';
  GRANT ALL ON shop.* TO '$login_user'@'localhost';" || fail "the throwaway server made no database or user"
sql shop -e "
  CREATE TABLE CUSTOMER (CUST_ID INT NOT NULL PRIMARY KEY, CNAME VARCHAR(40) NOT NULL) ENGINE=InnoDB;
  CREATE TABLE ORDERS (ORD_ID INT NOT NULL PRIMARY KEY, CUST_ID INT NOT NULL,
    FOREIGN KEY (CUST_ID) REFERENCES CUSTOMER (CUST_ID)) ENGINE=InnoDB;" || fail "the tables of shop were not made"

# ---- The connection dialogs (195 x 108 dialog units): the user line (54, 39, 127 x 14), the
# masked password line (54, 60, 61 x 14), "&OK" (30, 87, 50 x 14).

# The user line of a grab, as a picture (54, 39, 127 x 14 dialog units, inside its border).
user_line() {
  geometry_of "$1"
  convert "$out/${grabs}_$2.png" \
    -crop "$((120 * ww / 195))x$((9 * wh / 108))+$((wx + 57 * ww / 195))+$((wy + 41 * wh / 108))" +repage "$3"
}
# The dark pixels inside the password line of a grab: its masked characters.
password_ink() {
  geometry_of "$1"
  convert "$out/${grabs}_$2.png" \
    -crop "$((55 * ww / 195))x$((8 * wh / 108))+$((wx + 57 * ww / 195))+$((wy + 63 * wh / 108))" +repage \
    -colorspace Gray -threshold 50% -negate -format '%[fx:int(mean*w*h)]' info:
}
prompts=0
# A connection dialog of the caption: with "type" the login is typed (a prompt), otherwise it must
# offer the login typed before and is accepted as it comes.
connect() {
  dialog_of "$1" "$3 asked for no connection" 30
  local dialog="$found" ink
  grab "connect_$2"
  if [ "${4:-}" = type ]; then
    prompts=$((prompts + 1))
    click_units "$dialog" 195 108 110 46
    xdotool key ctrl+a
    xdotool type --delay 30 "$login_user"
    click_units "$dialog" 195 108 80 67
    xdotool type --delay 30 "$login_password"
    sleep 0.3
    grab "connect_$2_typed"
    user_line "$dialog" "connect_$2_typed" "$work/user_typed.png"
  else
    # The user line shows what the first dialog showed once the user was typed into it.
    local differing
    user_line "$dialog" "connect_$2" "$work/user_offered.png"
    differing="$(compare -metric AE -fuzz 10% "$work/user_typed.png" "$work/user_offered.png" null: 2>&1 || true)"
    ink="$(password_ink "$dialog" "connect_$2")"
    echo "the connection dialog of $3 offers a user line ${differing%% *} pixels apart from the typed one and a password of $ink dark pixels"
    [ "${differing%% *}" -lt 20 ] 2>/dev/null || fail "the connection dialog of $3 does not offer the user typed before"
    [ "$ink" -gt 20 ] 2>/dev/null || fail "the connection dialog of $3 offers no password"
  fi
  click_units "$dialog" 195 108 55 94
  wait_id_gone "$dialog" "OK left the connection dialog of $3 open"
}

start

# ---- 1. File > New with "Reverse Engineer" for MYSQL 5.
new_reverse_model Shop "MYSQL 5"
connect "Connect to an ODBC Source" reverse "reverse engineering" type
reverse_first_tables 2

# ---- 2. Code > Submit Script...: "Submit Script" (224 x 67 dialog units), the script's line
# (14, 19, 123 x 13), "Submit Script..." (53, 46, 56 x 14), "&Close" (113, 46, 50 x 14).
script="$work/notes.sql"
printf 'CREATE TABLE NOTES (ID INT NOT NULL PRIMARY KEY)\n;\nINSERT INTO NOTES VALUES (1)\n;\n' >"$script"
open_menu alt+c
xdotool key s
dialog_of "Submit Script" "Code > Submit Script... showed no dialog" 20
submit="$found"
click_units "$submit" 224 67 75 25
xdotool key ctrl+a
xdotool type --delay 20 "$script"
sleep 0.3
grab submit_dialog
click_units "$submit" 224 67 81 53
connect "Connect to ODBC Source" submit "the submit"
messages="$(find_window '^Dalvo Messages$' 30)"
[ -n "$messages" ] || fail "the submitted script showed no messages window"
sleep 1
# Without a window manager nothing keeps the owned window above the main window: it is raised.
xdotool windowraise "$messages"
sleep 0.5
grab submitted
[ "$(sql shop -e 'SELECT COUNT(*) FROM NOTES' 2>/dev/null)" = 1 ] || fail "the submitted script did not run"
shown "$submit" || fail "the Submit Script dialog closed with the run"
xdotool windowraise "$submit"
xdotool windowfocus --sync "$submit"
sleep 0.3
xdotool key Escape
wait_id_gone "$submit" "Escape left the Submit Script dialog open"
# The messages window, the dialog gone, read through the clipboard.
read_messages "$messages"
echo "$told" | grep -q '2 statements run, 0 refused' || fail "the messages window does not say what ran: $told"

# ---- 3. DataBase > Synchronize DataBase with Model...: the login offered again; its selection
# follows and is closed by Escape.
xdotool windowfocus --sync "$window"
xdotool mousemove 880 690 click 1
sleep 0.3
open_menu alt+b
xdotool key s
connect "Connect to ODBC Source" sync "the synchronisation"
dialog_of "Select Objects in Model to Synchronize with Database" "the synchronisation's connection led to no selection" 30
selection="$found"
grab sync_selection
xdotool windowfocus --sync "$selection"
xdotool key Escape
wait_id_gone "$selection" "Escape left the synchronisation's selection open"
still_runs "dalvo ended after the synchronisation's selection"

[ "$prompts" -eq 1 ] || fail "the login was typed $prompts times"
echo "three connecting steps to one data source asked for its login once"
quit_answering Shop n
