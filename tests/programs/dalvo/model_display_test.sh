#!/usr/bin/env bash
# dalvo under Xvfb, as a new user makes a model: File > Open shows the model list (grabbed) and is
# cancelled; File > New makes the model "Shop", whose diagram window opens; Edit > Add > Entity by
# keys and a click into the drawing place an entity (with the entity prompt on, as a new user has
# it, the New Entity dialog asks its name: "Orders" is typed, Enter is OK); Ctrl+S saves, a grab
# shows the entity, Ctrl+Q ends the program with 0. The model's DDENT table holds the entity and the catalog
# the model (read with dbfread), the settings file was written at exit (read with configparser),
# and a restart with "Shop" on the command line shows the entity again.
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_model"
source "$(dirname "$0")/display_helpers.sh"
display_setup

start
# File > Open: the model list, cancelled.
file_menu o
list="$(wait_window 'Open Data Model')"
[ -n "$list" ] || fail "File > Open showed no model list"
sleep 0.5
grab open_list
xdotool key Escape
sleep 0.5

new_model Shop
grab new_diagram
rm -f "$out/${grabs}_new_entity_dialog.png"
place_entity 600 400 Orders
[ -f "$out/${grabs}_new_entity_dialog.png" ] || fail "the entity tool's click showed no New Entity dialog"
xdotool key --clearmodifiers ctrl+s
# The save has reached the model folder when its entity table holds the entity (up to 30 s).
saved=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  if "$py" - "$home" "$(dirname "$0")" <<'PY' 2>/dev/null; then saved=1; break; fi
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_entities
entities = model_entities(sys.argv[1], "Shop")
raise SystemExit(0 if entities is not None and len(entities) == 1 else 1)
PY
  sleep 0.1
done
[ -n "$saved" ] || fail "Ctrl+S did not save the entity into the model folder"
grab entity_saved
before="$(compare -metric AE "$out/dalvo_model_new_diagram.png" "$out/dalvo_model_entity_saved.png" null: 2>&1 || true)"
[ "${before%% *}" != "0" ] || fail "the drawing did not change after the entity was placed"
# The settings file is written as the program ends: newer than a mark made just before.
touch "$work/before_exit"
sleep 0.1
quit
[ -f "$home/dalvo.INI" ] || fail "no dalvo.INI after the exit"
[ "$home/dalvo.INI" -nt "$work/before_exit" ] || fail "dalvo.INI was not written at the exit"

# The model's files as outside readers see them.
"$py" - "$home" "$(dirname "$0")" <<'PY' || fail "the model's tables or the settings file are not as expected"
import configparser, os, sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_entities
home = sys.argv[1]
entities = model_entities(home, "Shop")
if entities is None:
    raise SystemExit("CATALOG holds no Shop")
if len(entities) != 1:
    raise SystemExit("DDENT holds %d entities" % len(entities))
name = str(entities[0].get("NAME", "")).strip()
# The name typed into the New Entity dialog.
if name != "Orders":
    raise SystemExit("the entity is named %r, not as typed into New Entity" % name)
settings = configparser.RawConfigParser(strict=False)
settings.optionxform = str
settings.read(os.path.join(home, "dalvo.INI"))
if not settings.has_section("Dalvo"):
    raise SystemExit("dalvo.INI lacks its main section as written at exit")
# A new user's entity prompt, as the program writes it back.
if settings.get("Dalvo", "prompt_entity", fallback="") != "ON":
    raise SystemExit("dalvo.INI holds prompt_entity=%r" % settings.get("Dalvo", "prompt_entity", fallback=""))
print("DDENT holds the entity %s; CATALOG holds Shop; dalvo.INI was written" % name)
PY

# A restart with the model on the command line shows it with its entity.
start Shop
wait_diagram "the restart with Shop opened no diagram window"
sleep 1
grab reopened
quit
echo "dalvo made, saved and reopened the model Shop"
