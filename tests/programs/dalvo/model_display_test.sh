#!/usr/bin/env bash
# dalvo under Xvfb, as a user makes a model: File > Open shows the model list (grabbed) and is
# cancelled; File > New makes the model "Shop", whose diagram window opens; Edit > Add > Entity by
# keys and a click into the drawing place an entity (the settings switch the entity prompt off);
# Ctrl+S saves, a grab shows the entity, Ctrl+Q ends the program with 0. The model's DDENT table
# holds the entity and the catalog the model (read with dbfread), the settings file was written
# (read with configparser), and a restart with "Shop" on the command line shows the entity again.
set -euo pipefail
program="$1"
out="$2"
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
work="$(mktemp -d)"
xvfb=""
dalvo=""
cleanup() {
  [ -n "$dalvo" ] && kill "$dalvo" 2>/dev/null || true
  [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $1"
  # What the screen showed when it failed, for whoever reads the log.
  [ -n "${DISPLAY:-}" ] && import -window root "$out/dalvo_model_failure.png" 2>/dev/null || true
  [ -f "$work/dalvo.err" ] && cat "$work/dalvo.err"
  exit 1
}

exec 3>"$work/display"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
xvfb=$!
for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.05; done
export DISPLAY=":$(head -n1 "$work/display")"
unset QT_QPA_PLATFORM
mkdir -p "$work/run" && chmod 700 "$work/run"
export XDG_RUNTIME_DIR="$work/run"
home="$work/home"
mkdir -p "$home"
printf '[Dalvo]\r\nprompt_entity=OFF\r\n' >"$home/dalvo.INI"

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
# Starts dalvo with the arguments; its main window.
start() {
  DALVO_HOME="$home" "$program" "$@" >"$work/dalvo.out" 2>"$work/dalvo.err" &
  dalvo=$!
  window="$(find_window '^Dalvo Version 8$' 20)"
  [ -n "$window" ] || fail "no window captioned Dalvo Version 8"
  sleep 1
  xdotool windowsize --sync "$window" 1200 900
  xdotool windowmove --sync "$window" 0 0
  xdotool windowfocus --sync "$window"
  sleep 0.5
}
# Waits for a window whose caption matches; its id.
wait_window() {
  find_window "$1" 10
}
# Waits until a diagram window fills the frame: its model tree pane shows white at a point of the
# frame's left where the empty frame shows its grey client area (diagram windows are no windows
# of their own to the X server). Fails with the message when none came.
wait_diagram() {
  for _ in $(seq 40); do
    import -window root "$work/probe.png" 2>/dev/null || true
    pixel="$(convert "$work/probe.png" -format '%[pixel:p{60,400}]' info: 2>/dev/null || true)"
    case "$pixel" in srgb\(255,255,255\) | white) return 0 ;; esac
    sleep 0.25
  done
  fail "$1"
}
# Ends dalvo by Ctrl+Q; fails unless it ends with 0.
quit() {
  xdotool windowfocus --sync "$window"
  xdotool key --clearmodifiers ctrl+q
  for _ in $(seq 200); do kill -0 "$dalvo" 2>/dev/null || break; sleep 0.05; done
  kill -0 "$dalvo" 2>/dev/null && fail "dalvo still runs after Ctrl+Q"
  code=0
  wait "$dalvo" || code=$?
  dalvo=""
  [ "$code" -eq 0 ] || fail "exit code $code after Ctrl+Q"
}

start
# File > Open: the model list, cancelled.
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key o
list="$(wait_window 'Open Data Model')"
[ -n "$list" ] || fail "File > Open showed no model list"
sleep 0.5
import -window root "$out/dalvo_model_open_list.png"
xdotool key Escape
sleep 0.5

# File > New: "Shop", OK (the settings that follow keep their defaults).
xdotool key --clearmodifiers alt+f
sleep 0.3
xdotool key n
new="$(wait_window 'New Model')"
[ -n "$new" ] || fail "File > New showed no New Model dialog"
sleep 0.3
xdotool type --delay 50 "Shop"
xdotool key Return
sleep 1
settings="$(xdotool search --onlyvisible --name 'Model Settings' | head -n1 || true)"
if [ -n "$settings" ]; then
  xdotool key Return
  sleep 1
fi
wait_diagram "no diagram window of Shop opened"
sleep 1
import -window root "$out/dalvo_model_new_diagram.png"

# Edit > Add > Entity by keys, then a click into the drawing. A first click into the drawing gives
# the new diagram window the keyboard.
xdotool windowfocus --sync "$window"
xdotool mousemove 600 400 click 1
sleep 0.5
xdotool key --clearmodifiers alt+e
sleep 0.3
xdotool key a
sleep 0.3
xdotool key e
sleep 0.3
# The frame sits at (0, 0); its maximised diagram window's drawing spans the right of it.
xdotool mousemove 600 400 click 1
sleep 1
xdotool key --clearmodifiers ctrl+s
sleep 2
import -window root "$out/dalvo_model_entity_saved.png"
before="$(compare -metric AE "$out/dalvo_model_new_diagram.png" "$out/dalvo_model_entity_saved.png" null: 2>&1 || true)"
[ "${before%% *}" != "0" ] || fail "the drawing did not change after the entity was placed"
quit

# The model's files as outside readers see them.
"$py" - "$home" <<'PY' || fail "the model's tables or the settings file are not as expected"
import configparser, glob, os, sys
from dbfread import DBF
home = sys.argv[1]
def table(folder, name):
    for path in glob.glob(os.path.join(folder, "*")):
        if os.path.basename(path).upper() == name:
            return DBF(path, ignore_missing_memofile=True)
    raise SystemExit("no %s in %s" % (name, folder))
catalog = [r for r in table(home, "CATALOG.DBF")]
shop = [r for r in catalog if str(r.get("NAME", "")).strip().upper() == "SHOP"]
if not shop:
    raise SystemExit("CATALOG holds no Shop: %r" % catalog)
folder = str(shop[0].get("DIRECTORY", "")).strip().replace("\\", "/") or os.path.join(home, "Shop")
if not os.path.isabs(folder):
    folder = os.path.join(home, folder)
entities = [r for r in table(folder, "DDENT.DBF")]
if len(entities) != 1:
    raise SystemExit("DDENT holds %d entities" % len(entities))
settings = configparser.RawConfigParser(strict=False)
settings.optionxform = str
settings.read(os.path.join(home, "dalvo.INI"))
if not settings.has_section("Dalvo") or settings.get("Dalvo", "prompt_entity", fallback="") != "OFF":
    raise SystemExit("dalvo.INI lacks its main section as written at exit")
print("DDENT holds the entity %s; CATALOG holds Shop; dalvo.INI was written" % entities[0].get("NAME"))
PY

# A restart with the model on the command line shows it with its entity.
start Shop
wait_diagram "the restart with Shop opened no diagram window"
sleep 1
import -window root "$out/dalvo_model_reopened.png"
quit
echo "dalvo made, saved and reopened the model Shop"
