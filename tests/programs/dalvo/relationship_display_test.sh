#!/usr/bin/env bash
# dalvo under Xvfb draws a relationship as a new user does: File > New makes the model "Keys",
# its Model Settings set through the sheet to automatic primary keys and to matching existing
# foreign keys; two entities placed by keys and clicks get keys of their own names; the
# non-identifying relationship tool, a click on the first and one on the second entity show the
# field matching dialog (grabbed); "Auto-Create FK" accepts it; Ctrl+S saves. The model's tables
# read with dbfread: the child holds a new field migrated from the parent's key (DDFLD) and linked
# to it (DDFK).
set -euo pipefail
program="$1"
out="$2"
grabs="dalvo_relationship"
source "$(dirname "$0")/display_helpers.sh"
display_setup

# The Model Settings sheet (232 x 174 dialog units): "Automatic" of "Primary Key Assignment:" (48, 11 in the group at 7, 118) and
# "Match Existing Foreign Key" of "Relationship Creation", each clicked at its middle.
keys_and_matching() {
  click_units "$1" 232 174 80 134
  click_units "$1" 232 174 64 73
  grab settings
}

start
new_model Keys keys_and_matching
place_entity 500 300
place_entity 850 300
# A click on empty drawing leaves nothing selected for the relationship tool's first click.
xdotool mousemove 700 750 click 1
sleep 0.3
tool_click n 520 315
sleep 0.5
xdotool mousemove 870 315 click 1
matching="$(wait_window 'relation: ')"
[ -n "$matching" ] || fail "the relationship showed no field matching dialog"
sleep 0.5
caption="$(xdotool getwindowname "$matching")"
case "$caption" in
  "Non-identifying relation: "*"->"*) ;;
  *) fail "the matching dialog is captioned '$caption'" ;;
esac
grab matching
# "Auto-Create FK" (7, 75, 60 x 14 of 350 x 96 dialog units).
click_units "$matching" 350 96 37 82
for _ in $(seq 100); do
  [ -z "$(xdotool search --onlyvisible --name 'relation: ' 2>/dev/null | head -n1 || true)" ] && break
  sleep 0.1
done
[ -z "$(xdotool search --onlyvisible --name 'relation: ' 2>/dev/null | head -n1 || true)" ] ||
  fail "Auto-Create FK left the matching dialog open"
still_runs "dalvo ended after the matching dialog"
xdotool mousemove 122 39 click 1
sleep 0.3
grab related
xdotool windowfocus --sync "$window"
xdotool key --clearmodifiers ctrl+s

# The save has reached the model folder when the child holds the migrated field (up to 30 s).
check="$work/check.py"
cat >"$check" <<'PY'
import sys
sys.path.insert(0, sys.argv[2])
from model_tables import model_table
home = sys.argv[1]
entities = model_table(home, "Keys", "DDENT")
if entities is None or len(entities) != 2:
    raise SystemExit("DDENT holds %s entities" % (None if entities is None else len(entities)))
parent, child = sorted(int(e["IDENTIFIER"]) for e in entities)
fields = model_table(home, "Keys", "DDFLD")
def of(entity):
    return [f for f in fields if int(f["I_ENTITY"]) == entity]
parent_keys = [f for f in of(parent) if f["P_KEY"]]
if len(parent_keys) != 1:
    raise SystemExit("the parent has %d key fields" % len(parent_keys))
migrated = [f for f in of(child) if not f["P_KEY"]]
if len(of(child)) != 2 or len(migrated) != 1:
    raise SystemExit("the child holds %s" % [str(f["NAME"]).strip() for f in of(child)])
links = [l for l in model_table(home, "Keys", "DDFK")
         if int(l["I_FIELD"]) == int(migrated[0]["IDENTIFIER"])
         and int(l["I_PARENT"]) == int(parent_keys[0]["IDENTIFIER"])]
if len(links) != 1:
    raise SystemExit("DDFK links the child's field %s to the parent's key %d times"
                     % (str(migrated[0]["NAME"]).strip(), len(links)))
print("the child holds %s, migrated from the parent's key %s"
      % (str(migrated[0]["NAME"]).strip(), str(parent_keys[0]["NAME"]).strip()))
PY
saved=""
deadline=$((SECONDS + 30))
while [ "$SECONDS" -lt "$deadline" ]; do
  if "$py" "$check" "$home" "$(dirname "$0")" >"$work/check.out" 2>&1; then saved=1; break; fi
  sleep 0.25
done
[ -n "$saved" ] || fail "after Ctrl+S the model's tables are not as expected: $(cat "$work/check.out")"
cat "$work/check.out"
quit
echo "dalvo drew the relationship through the field matching dialog"
