# The parts of the design scripts they share: a throwaway MariaDB server that takes the
# generated scripts, and the entity browsers the fields are typed into. The caller sets
# model_name (the model the browsers are captioned with) and, before db_launch, db_prefix.

# ---- The throwaway MariaDB server: a folder of its own, a unix socket, no networking. Under root
# the server runs as "nobody", which must reach and own its folder. It starts in the background
# while the program is driven and is waited for only when the script runs.
db_tools() {
  local tool
  for tool in mariadb-install-db mariadbd mariadb; do
    if ! command -v "$tool" >/dev/null && [ ! -x "/usr/sbin/$tool" ]; then
      echo "SKIP: $tool is not installed (packages mariadb-server and mariadb-client)"
      exit 77
    fi
  done
}
db_start() {
  local user_option=()
  mkdir -p "$db_folder/tmp"
  if [ "$(id -u)" -eq 0 ]; then
    chmod 755 "$db_folder"
    chown nobody "$db_folder" "$db_folder/tmp"
    user_option=(--user=nobody)
  fi
  mariadb-install-db --no-defaults --datadir="$db_folder/data" --tmpdir="$db_folder/tmp" \
    --auth-root-authentication-method=normal --skip-test-db "${user_option[@]}" \
    >"$db_folder/install.log" 2>&1 || return 1
  # A throwaway server needs no durability: no flushes.
  PATH="$PATH:/usr/sbin" exec mariadbd --no-defaults --datadir="$db_folder/data" \
    --tmpdir="$db_folder/tmp" --socket="$db_socket" --skip-networking \
    --pid-file="$db_folder/server.pid" --log-error="$db_folder/server.log" \
    --innodb-buffer-pool-size=32M --innodb-flush-log-at-trx-commit=0 --innodb-doublewrite=0 \
    --innodb-flush-method=nosync --skip-log-bin "${user_option[@]}" >/dev/null 2>&1
}
sql() {
  mariadb --no-defaults --socket="$db_socket" --user=root --batch --skip-column-names "$@"
}
# The rows a query answers on one line: the columns of a row joined by blanks, each row ended
# by ";".
schema() {
  sql -e "$1" | tr '\t' ' ' | tr '\n' ';'
}
# Waits up to 60 s until the server answers; fails with its log when it does not.
db_wait() {
  for _ in $(seq 600); do
    sql -e "SELECT 1" >/dev/null 2>&1 && return 0
    kill -0 "$db_server" 2>/dev/null || break
    sleep 0.1
  done
  cat "$db_folder/install.log" "$db_folder/server.log" 2>/dev/null || true
  fail "the throwaway MariaDB server did not start"
}
# Ends the process and waits for it; one that still runs after 10 s is killed.
end_process() {
  kill "$1" 2>/dev/null || true
  for _ in $(seq 100); do
    kill -0 "$1" 2>/dev/null || break
    sleep 0.1
  done
  kill -KILL "$1" 2>/dev/null || true
  wait "$1" 2>/dev/null || true
}
# Ends the server and the program (when they run) and the display; the scripts' EXIT trap.
design_cleanup() {
  if [ -n "${db_server:-}" ]; then end_process "$db_server"; fi
  if [ -n "${db_folder:-}" ]; then rm -rf "$db_folder"; fi
  # A program ended by a failure is waited for, so that its folder goes with it.
  if [ -n "${dalvo:-}" ]; then end_process "$dalvo"; fi
  display_cleanup
}
# Starts the server in the background in a folder of its own (outside the program's folder,
# which only its owner may enter); it is waited for (db_wait) only when a script runs.
db_launch() {
  db_tools
  db_server=""
  db_folder="$(mktemp -d "/tmp/dalvo-$1-db.XXXXXX")"
  db_socket="$db_folder/server.sock"
  trap design_cleanup EXIT
  db_start &
  db_server=$!
}

# ---- The entities' browsers.

# A double click on the box at the point opens its browser on the Fields tab; sets browser, bx, by.
open_browser() {
  local caption geometry
  xdotool mousemove "$1" "$2" click --repeat 2 --delay 80 1
  browser="$(find_window "^$model_name: Entity '.*' Fields\$" 10)"
  [ -n "$browser" ] || fail "a double click on the box of $3 opened no browser of its fields"
  sleep 1
  caption="$(xdotool getwindowname "$browser")"
  geometry="$(xdotool getwindowgeometry --shell "$browser")"
  bx="$(echo "$geometry" | sed -n 's/^X=//p')"
  by="$(echo "$geometry" | sed -n 's/^Y=//p')"
  grab "browser_$3"
  [ "$caption" = "$model_name: Entity '$3' Fields" ] || fail "the browser of $3 is captioned \"$caption\""
}
# The tool band's "+" adds a row with its editor on the name, the first column typed into past
# the row's number; Enter walks the columns of the grid's shipped layout: type, length, decimals,
# null and default, then "Key".
add_field() {
  xdotool mousemove $((bx + 23)) $((by + 19)) click 1
  sleep 0.8
  xdotool type --delay 40 "$1"
  xdotool key Return
  sleep 0.3
  if [ "${2:-}" = key ]; then
    for _ in 1 2 3 4 5; do xdotool key Return; sleep 0.3; done
    xdotool key t
    sleep 0.3
    xdotool key Return
    sleep 0.3
  fi
}
# A click on free drawing writes the row; Ctrl+F4 closes the browser without a question. On a
# loaded machine the click can reach the grid before its cell editor has opened, which then keeps
# the keys: the user's way out, click and close again, is taken twice more before failing.
close_browser() {
  local attempt closed=
  for attempt in 1 2 3; do
    xdotool mousemove 1100 600 click 1
    sleep 0.8
    [ "$attempt" = 1 ] && grab "typed_$1"
    xdotool windowfocus --sync "$browser"
    xdotool key --clearmodifiers ctrl+F4
    if wait_gone "^$model_name: Entity " "" 40; then
      closed=yes
      break
    fi
  done
  [ -n "$closed" ] || fail "Ctrl+F4 left the browser of $1 open"
  [ -z "$(xdotool search --onlyvisible --name '^Dalvo$' 2>/dev/null | head -n1 || true)" ] ||
    fail "Ctrl+F4 in the browser of $1 asked a question"
  xdotool windowfocus --sync "$window"
  xdotool mousemove 1100 600 click 1
  sleep 0.3
}

# ---- Relationships.

# A relationship drawn by its tool (the mnemonic: i identifying, n non-identifying), a click on
# the parent's box at the point (x y) and one on the child's (x y): the child's box shows the
# line's end and grows by the migrated key. The tool is turned off by the tool band's arrow and a
# click on free drawing gives the diagram the keyboard back. The last argument names the pair in
# the failure.
draw_relationship() {
  local tool="$1" px="$2" py="$3" cx="$4" cy="$5" what="$6"
  xdotool mousemove 700 750 click 1
  sleep 0.3
  import -window root -crop "240x120+$((cx - 70))+$((cy - 25))" "$work/child_before.png"
  tool_click "$tool" "$px" "$py"
  sleep 0.5
  xdotool mousemove "$cx" "$cy" click 1
  area_changed "$work/child_before.png" 10 $((cx + 50)) $((cy + 35)) ||
    fail "the relationship $what changed nothing at the child's box"
  still_runs "dalvo ended after the relationship $what"
  xdotool mousemove 122 39 click 1
  sleep 0.3
  xdotool mousemove 1100 600 click 1
  sleep 0.5
}

# ---- ODBC: the driver manager reads this run's own files: the MariaDB driver and one data
# source, named first, on the throwaway server's socket and the database named second; the third
# argument describes it. Exits 77 (skipped) when the MariaDB ODBC driver is missing.
db_odbc_source() {
  local driver="" candidate
  for candidate in /usr/lib/x86_64-linux-gnu/odbc/libmaodbc.so /usr/lib/*/odbc/libmaodbc.so \
    /usr/lib/libmaodbc.so /usr/local/lib/libmaodbc.so; do
    if [ -f "$candidate" ]; then
      driver="$candidate"
      break
    fi
  done
  if [ -z "$driver" ]; then
    echo "SKIP: the MariaDB ODBC driver is not installed (package odbc-mariadb)"
    exit 77
  fi
  mkdir -p "$work/odbc"
  cat >"$work/odbc/odbcinst.ini" <<INI
[MariaDB]
Description=MariaDB Connector/ODBC
Driver=$driver
INI
  cat >"$work/odbc/odbc.ini" <<INI
[$1]
Description=$3
Driver=MariaDB
Server=localhost
Socket=$db_socket
Database=$2
Charset=utf8mb4
INI
  export ODBCSYSINI="$work/odbc"
  export ODBCINI="$work/odbc/odbc.ini"
}

# An entity box placed with its title at (x, y), with one key field typed into its fields grid.
place_keyed_entity() {
  place_entity "$1" "$2" "$3"
  open_browser $(($1 + 30)) $(($2 + 30)) "$3"
  add_field "$4" key
  close_browser "$3"
}
# Selects the box whose title is at (x, y) (a click on free drawing drops the selection first),
# grabs it under the name, and asks Edit > Delete; sets question to the question's window.
ask_delete_box() {
  xdotool windowfocus --sync "$window"
  xdotool mousemove 700 750 click 1
  sleep 0.5
  xdotool mousemove "$1" "$2" click 1
  sleep 0.5
  grab "$3"
  open_menu alt+e
  xdotool key d
  question="$(find_window '^Dalvo$' 20)"
  [ -n "$question" ] || fail "Delete on the box at $1, $2 asked nothing"
  sleep 0.5
  grab delete_question
}

# File > New with "Reverse Engineer": the name typed, the DBMS chosen in "Model DBMS:" (56, 63,
# 148 x 10 of 211 x 104 dialog units), "Reverse Engineer" (75, 18, 78 x 10), "&OK" (76, 83, 40 x 14);
# the dialog is grabbed as new_model_<name> before OK. The connection dialog follows.
new_reverse_model() {
  open_file_menu
  xdotool key n
  dialog_of "New Model" "File > New showed no New Model dialog"
  new_dialog="$found"
  xdotool type --delay 50 "$1"
  click_units "$new_dialog" 211 104 130 68
  sleep 0.7
  xdotool type --delay 30 "$2"
  sleep 0.3
  xdotool key Return
  sleep 0.5
  click_units "$new_dialog" 211 104 85 23
  sleep 0.3
  grab "new_model_$1"
  click_units "$new_dialog" 211 104 96 90
}
# After the connection: "Reverse Engineering" (316 x 189) takes the first lines of its table list
# (14, 35 of the dialog, line n centred at 53 + 8 (n - 1)), as many as the argument, grabbed as
# options_chosen, then "&OK" (150, 168, 50 x 14); "New Objects" (283 x 120): ">>" (130, 57) takes
# them all, "&OK" (118, 99). The diagram is then grabbed as reversed.
reverse_first_tables() {
  local options objects line
  dialog_of "Reverse Engineering" "the connection led to no Reverse Engineering dialog" 30
  options="$found"
  for line in $(seq "$1"); do
    click_units "$options" 316 189 40 $((53 + 8 * (line - 1)))
    sleep 0.3
  done
  grab options_chosen
  click_units "$options" 316 189 175 175
  wait_gone "^Reverse Engineering\$" "OK left the Reverse Engineering dialog open"
  dialog_of "New Objects" "the import offered no new entities for the diagram" 60
  objects="$found"
  click_units "$objects" 283 120 141 64
  sleep 0.5
  click_units "$objects" 283 120 143 106
  wait_gone "^New Objects\$" "OK left the New Objects dialog open"
  still_runs "dalvo ended after the import"
  xdotool windowfocus --sync "$window"
  xdotool mousemove 880 690 click 1
  sleep 1
  grab reversed
}
# The text of the messages window (its id), read through the clipboard (xclip) into told.
read_messages() {
  xdotool windowraise "$1"
  xdotool windowfocus --sync "$1"
  geometry_of "$1"
  xdotool mousemove $((wx + ww / 2)) $((wy + wh / 2)) click 1
  sleep 0.3
  xdotool key ctrl+a ctrl+c
  sleep 0.5
  told="$(xclip -o -selection clipboard 2>/dev/null || true)"
  echo "the messages window reads: $told"
}
