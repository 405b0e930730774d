#!/usr/bin/env bash
# What a screen reader gets from the built program, over AT-SPI in a private session under Xvfb:
# the element buttons' names and descriptions, and the announcement that follows a selection
# made from the keyboard. Screenshots of what it saw go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: accessibility_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: accessibility_test.sh PROGRAM SCREENSHOT_DIR}
here=$(cd "$(dirname "$0")" && pwd)
probe=("/usr/bin/python3" "$here/atspi_probe.py")
mkdir -p "$shots"

work=$(mktemp -d)
app_pid=""
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=a11y_session.sh
source "$here/a11y_session.sh"
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  a11y_session_stop
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_session_start "$work"
a11y_session_start "$work/session"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

"$program" >"$work/program.log" 2>&1 &
app_pid=$!
splash=$(wait_for_window '^     Quillmoor$' 10) || { echo "no splash window appeared" >&2; cat "$work/program.log" >&2; exit 1; }
sleep 0.5
xdotool windowfocus --sync "$splash" key Return

# The element buttons, as a screen reader lists them.
"${probe[@]}" buttons --app molvara --window Molvara >"$work/buttons.txt"
import -window root "$shots/accessibility-main-window.png"
if grep -qP '^push button\tCobalt\tCo, 27, transition metal\t' "$work/buttons.txt"; then
  pass "cobalt's button is named Cobalt and described as Co, 27, transition metal"
else
  fail "no button named Cobalt with its description: $(grep -i cobalt "$work/buttons.txt" || echo none)"
fi
described=$(grep -cP '^push button\t[^\t]+\t[A-Z][a-z]?, [1-9][0-9]*, [a-z ,-]+\t' "$work/buttons.txt" || true)
if [[ "$described" == 118 ]]; then pass "all 118 element buttons carry a name and a description"; else fail "$described element buttons carry a name and a description"; fi

# Keys alone: from hydrogen down to potassium and along to cobalt, then Space to select it.
keys=()
for key in Down Down Down Right Right Right Right Right Right Right Right space; do keys+=(--key "$key"); done
if "${probe[@]}" wait --app molvara --window Molvara --type object:state-changed:showing \
     --role notification --name '^Cobalt, Co\. Atomic Number: 27\.' "${keys[@]}" >"$work/event.json"; then
  pass "selecting cobalt by keyboard is announced: $(head -c 120 "$work/event.json")"
else
  fail "no announcement of cobalt after its selection by keyboard"
fi
import -window root "$shots/accessibility-cobalt.png"

if ((failures > 0)); then
  echo "--- program output" >&2
  cat "$work/program.log" >&2 || true
  exit 1
fi
