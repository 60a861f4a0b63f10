#!/usr/bin/env bash
# dalvo under Xvfb, as a new user meets it, with a data source whose odbc.ini entry holds the user
# and the password: nobody types them. A throwaway MariaDB holds the database "shop" (CUSTOMER and
# ORDERS) that only the user "designer" with a password reaches. File > New with "Reverse
# Engineer" makes the model "Shop" for MYSQL 5: its connection dialog asks which data source (the
# model names none yet) and is accepted with its login lines left as they come; the reverse run
# reaches the tables, so the driver logged in from the entry. Code > Submit Script... runs a script
# of two statements: its connection dialog, asking the source once more, is accepted as it comes;
# a second submit, the model now naming the source, connects without any dialog. Each time the
# messages window says "2 statements run, 0 refused". The model is saved and the program
# ends; the password is found nowhere in the program folder (the models, their work files, the
# settings). Every step is grabbed.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_source_login"
source "$(dirname "$0")/display_helpers.sh"
display_setup
if ! command -v xclip >/dev/null; then
  echo "SKIP: xclip is not installed (scripts/install-deps.sh installs it)"
  exit 77
fi

source "$(dirname "$0")/design_helpers.sh"
model_name=Shop
db_launch source_login

login_user=designer
login_password='Entry-Pw-77'
db_odbc_source dalvo_source_login shop "the throwaway MariaDB server of the source login display test"
printf 'User=%s\nPassword=%s\n' "$login_user" "$login_password" >>"$ODBCINI"
db_wait
sql -e "CREATE DATABASE shop;
  CREATE USER '$login_user'@'localhost' IDENTIFIED BY '$login_password';
  GRANT ALL ON shop.* TO '$login_user'@'localhost';" || fail "the throwaway server made no database or user"
sql shop -e "
  CREATE TABLE CUSTOMER (CUST_ID INT NOT NULL PRIMARY KEY, CNAME VARCHAR(40) NOT NULL) ENGINE=InnoDB;
  CREATE TABLE ORDERS (ORD_ID INT NOT NULL PRIMARY KEY, CUST_ID INT NOT NULL,
    FOREIGN KEY (CUST_ID) REFERENCES CUSTOMER (CUST_ID)) ENGINE=InnoDB;" || fail "the tables of shop were not made"

start

# ---- 1. File > New with "Reverse Engineer" for MYSQL 5.
new_reverse_model Shop "MYSQL 5"
# The connection dialog (195 x 108 dialog units) asks for the data source, the only one of this
# run's odbc.ini, chosen already; nothing is typed, "&OK" (30, 87, 50 x 14) accepts it.
dialog_of "Connect to an ODBC Source" "reverse engineering asked for no data source" 30
connect_dialog="$found"
grab connect_reverse
click_units "$connect_dialog" 195 108 55 94
wait_id_gone "$connect_dialog" "OK left the connection dialog of reverse engineering open"
reverse_first_tables 2

# ---- 2. Code > Submit Script... twice: "Submit Script" (224 x 67 dialog units), the script's line
# (14, 19, 123 x 13), "Submit Script..." (53, 46, 56 x 14). The first submit's connection dialog
# asks which data source (the model names none yet) and is accepted as it comes, nothing typed;
# the model then names the source, and the second submit connects without any dialog.
submit_script() {
  local script="$work/$1.sql" submit connect_dialog messages
  printf '%s' "$2" >"$script"
  xdotool windowfocus --sync "$window"
  xdotool mousemove 880 690 click 1
  sleep 0.3
  open_menu alt+c
  xdotool key s
  dialog_of "Submit Script" "Code > Submit Script... showed no dialog" 20
  submit="$found"
  click_units "$submit" 224 67 75 25
  xdotool key ctrl+a
  xdotool type --delay 20 "$script"
  sleep 0.3
  grab "$1_dialog"
  click_units "$submit" 224 67 81 53
  connect_dialog="$(find_window '^Connect to ODBC Source$' 10)"
  if [ "$3" = asks ]; then
    [ -n "$connect_dialog" ] || fail "the first submit asked for no data source"
    sleep 0.5
    grab "$1_connect"
    click_units "$connect_dialog" 195 108 55 94
    wait_id_gone "$connect_dialog" "OK left the connection dialog of the submit open"
  else
    [ -z "$connect_dialog" ] || fail "the submit asked for the login the entry holds"
  fi
  messages="$(find_window '^Dalvo Messages$' 30)"
  [ -n "$messages" ] || fail "the submitted script showed no messages window"
  sleep 1
  # Without a window manager nothing keeps the owned window above the main window: it is raised.
  xdotool windowraise "$messages"
  sleep 0.5
  grab "$1_submitted"
  xdotool windowraise "$submit"
  xdotool windowfocus --sync "$submit"
  sleep 0.3
  xdotool key Escape
  wait_id_gone "$submit" "Escape left the Submit Script dialog open"
  read_messages "$messages"
  echo "$told" | grep -q '2 statements run, 0 refused' || fail "the messages window does not say what ran: $told"
}
submit_script notes 'CREATE TABLE NOTES (ID INT NOT NULL PRIMARY KEY)
;
INSERT INTO NOTES VALUES (1)
;
' asks
[ "$(sql shop -e 'SELECT COUNT(*) FROM NOTES' 2>/dev/null)" = 1 ] || fail "the first submitted script did not run"
submit_script more_notes 'INSERT INTO NOTES VALUES (2)
;
INSERT INTO NOTES VALUES (3)
;
' runs
[ "$(sql shop -e 'SELECT COUNT(*) FROM NOTES' 2>/dev/null)" = 3 ] || fail "the second submitted script did not run"

# ---- 3. Saved and ended: the entry's password is nowhere in the program folder.
xdotool windowfocus --sync "$window"
xdotool mousemove 880 690 click 1
sleep 0.3
xdotool key --clearmodifiers ctrl+s
sleep 2
quit
if grep -rlaF -- "$login_password" "$home" >"$work/holding" 2>/dev/null; then
  fail "the password of the data source's entry was written to: $(tr '\n' ' ' <"$work/holding")"
fi
ls -R "$home" | grep -qi '\.dbf$' || fail "no model tables in the program folder to look through"
echo "reverse engineering and two submits logged in from the entry of the data source, the second asking nothing; its password is in no file of the program folder"
