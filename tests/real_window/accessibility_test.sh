#!/usr/bin/env bash
# What a screen reader gets from the built program, over AT-SPI in a private session under Xvfb:
# the element buttons' names and descriptions, the announcements of a chart and of a selection
# made from the keyboard, the focus in the menus and an element found by typing. Where Orca is
# installed it listens too, and what it said is checked from its debug log. Screenshots of what
# it saw go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: accessibility_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: accessibility_test.sh PROGRAM SCREENSHOT_DIR}
here=$(cd "$(dirname "$0")" && pwd)
probe=("/usr/bin/python3" "$here/atspi_probe.py")
mkdir -p "$shots"

work=$(mktemp -d)
app_pid=""
orca=0
# shellcheck source=x_session.sh
source "$here/x_session.sh"
# shellcheck source=a11y_session.sh
source "$here/a11y_session.sh"
# What the program printed and what Orca said, after a failure, however the script ends.
show_what_happened() {
  echo "--- program output" >&2
  cat "$work/program.log" >&2 || true
  if ((orca == 1)) && [[ ! -f "$work/spoken.txt" ]]; then
    a11y_session_stop_orca
    "${probe[@]}" spoken "$work/orca.log" >"$work/spoken.txt" 2>/dev/null || true
  fi
  if [[ -s "$work/spoken.txt" ]]; then
    echo "--- Orca said" >&2
    cut -c1-160 "$work/spoken.txt" >&2
  fi
}
cleanup() {
  local status=$?
  end_process "$app_pid"
  ((status == 0 && failures == 0)) || show_what_happened
  a11y_session_stop
  x_session_stop
  rm -rf "$work"
}
on_exit cleanup
x_session_start "$work"
a11y_session_start "$work/session"

if command -v orca >/dev/null; then
  a11y_session_start_orca "$work/orca.log" && orca=1 || fail "Orca did not start"
else
  echo "orca is not installed: what a screen reader says is not checked, only what it is told"
fi

"$program" >"$work/program.log" 2>&1 &
app_pid=$!
splash=$(wait_for_window '^     Quillmoor$' 10) || { echo "no splash window appeared" >&2; exit 1; }
wait_until_painted "$splash" "$work/splash.png" 10 || fail "the splash window did not paint itself"
xdotool windowfocus --sync "$splash" key Return

# The element buttons, as a screen reader lists them.
"${probe[@]}" buttons --app molvara --window Molvara >"$work/buttons.txt"
import -window root "$shots/accessibility-main-window.png"
if grep -qP '^push-button\tCobalt\tCo, 27, transition metal\t' "$work/buttons.txt"; then
  pass "cobalt's button is named Cobalt and described as Co, 27, transition metal"
else
  fail "no button named Cobalt with its description: $(grep -i cobalt "$work/buttons.txt" || echo none)"
fi
if grep -qP '^push-button\tHydrogen\tH, 1, non-metal, grouped with the alkali metals\t' "$work/buttons.txt"; then
  pass "hydrogen's button is described as a non-metal grouped with the alkali metals"
else
  fail "hydrogen's description: $(grep -P '^push-button\tHydrogen\t' "$work/buttons.txt" || echo none)"
fi
described=$(grep -cP '^push-button\t[^\t]+\t[A-Z][a-z]?, [1-9][0-9]*, [a-z ,-]+\t' "$work/buttons.txt" || true)
if [[ "$described" == 118 ]]; then pass "all 118 element buttons carry a name and a description"; else fail "$described element buttons carry a name and a description"; fi

# Each step waits for what the program tells a screen reader before the next one.
step() { # WHAT -- PROBE-WAIT-ARGUMENTS...
  local what=$1
  shift
  if "${probe[@]}" wait --app molvara --window Molvara "$@" >"$work/event.json"; then
    pass "$what: $(head -c 100 "$work/event.json")"
  else
    fail "$what"
  fi
}

# Typing an atomic number moves the focus to the element, as an arrow would.
step "typing 26 moves the focus to iron" --type focus: --role push-button --name '^Iron$' --key 2 --key 6
# Text that names no element is announced, and the focus stays; a move first ends "26".
step "typing q is announced as naming nothing" --type object:state-changed:showing --role notification \
  --name '^No element matches q\.$' --key Right --key Left --key q

# A chart shown from the keyboard is announced: its heading, then its text.
step "the s-block chart is announced" --type object:state-changed:showing --role notification \
  --name '^S-BLOCK ELEMENTS\. The s-block elements are those' --key ctrl+s
import -window root "$shots/accessibility-s-block-chart.png"

# F10 opens the first menu on its first item; Right and Left move between the menus, each on its
# first item. The program reports the open menu focused, described by its highlighted item; the
# menu bar keeps the focus while the menus switch, so no button of the grid is focused between.
step "F10 ends on the first menu, on its first item" --type focus: --role popup-menu \
  --name '^Periodic Blocks$' --key F10
step "Right ends on the Change menu, on its first item" --type focus: --role popup-menu \
  --name '^Change$' --key Right
import -window root "$shots/accessibility-change-menu.png"
step "Left goes back to the first menu" --type focus: --role popup-menu --name '^Periodic Blocks$' --key Left
step "Right again ends on the Change menu" --type focus: --role popup-menu --name '^Change$' --key Right
step "Escape twice goes back to the grid" --type focus: --role push-button --name '^Iron$' \
  --key Escape --key Escape

# Keys alone: from hydrogen down to potassium and along to cobalt, then Space to select it.
# Hydrogen first, on its own: Orca 48 drops what it had to say of a button when the next key
# comes at once.
step "Ctrl+Home moves to hydrogen" --type focus: --role push-button --name '^Hydrogen$' --key ctrl+Home
keys=()
for key in Down Down Down Right Right Right Right Right Right Right Right space; do keys+=(--key "$key"); done
step "selecting cobalt by keyboard is announced" --type object:state-changed:showing --role notification \
  --name '^Cobalt, Co\. Atomic Number: 27\.' "${keys[@]}"
import -window root "$shots/accessibility-cobalt.png"

# What Orca said, in order: the steps above, heard.
if ((orca == 1)); then
  a11y_session_stop_orca
  "${probe[@]}" spoken "$work/orca.log" >"$work/spoken.txt"
  cp "$work/spoken.txt" "$shots/orca-spoken.txt"
  # Orca 43 (Debian 12), Orca 48 (Debian 13) and Orca 51 (unstable) word some things
  # differently: "Iron push button.", "Iron button." and "Iron button"; "Periodic Blocks popup
  # menu." and "Periodic Blocks menu"; a notification and its text on one line or on two. Orca 51
  # also speaks a control's key binding after its name ("Enter", "Ctrl+S"), which is left out here.
  key_binding='Enter|(Ctrl|Alt|Shift)\+.+'
  grep -vxE -- "$key_binding" "$work/spoken.txt" >"$work/said.txt" || true
  said() { grep -qxE -- "$1" "$work/said.txt"; }
  # Whether the lines are said one right after the other.
  said_in_a_row() { grep -xE -A1 -- "$1" "$work/said.txt" | grep -qxE -- "$2"; }
  button='(push )?button\.?'
  menu() { echo "$1 (popup )?menu\.?"; }
  if said "H, 1, non-metal, grouped with the alkali metals\.?"; then pass "Orca says what hydrogen is"; else fail "Orca did not describe hydrogen"; fi
  if said_in_a_row "Iron $button" "Fe, 26, transition metal\.?"; then pass "Orca says the element typed"; else fail "Orca did not say iron after 26 was typed"; fi
  if paste -sd ' ' "$work/spoken.txt" | grep -q "notification S-BLOCK ELEMENTS\. The s-block elements are those .*They are good reducing agents\."; then
    pass "Orca reads the s-block chart when it is shown"
  else
    fail "Orca did not read the s-block chart"
  fi
  if said_in_a_row "$(menu "Periodic Blocks")" "s-block\.?"; then pass "Orca says the first menu and its first item after F10"; else fail "Orca did not say the Periodic Blocks menu and s-block after F10"; fi
  if said_in_a_row "$(menu Change)" "Background picture\.\."; then pass "Orca says the Change menu and its first item after Right"; else fail "Orca did not say the Change menu and Background picture.. after Right"; fi
  # All it said from F10 to the first Escape, which it echoes: each menu once each time it
  # opened (F10, Right, Left, Right), and no button of the grid while the menus were open and
  # switching.
  heard=$(sed -En "/^$(menu "Periodic Blocks")\$/,\$p" "$work/said.txt")
  in_menus=$(sed '/^escape$/,$d' <<<"$heard")
  said_of_menus="$(grep -cxE "$(menu "Periodic Blocks")" <<<"$in_menus" || true) $(grep -cxE "$(menu Change)" <<<"$in_menus" || true)"
  if ! grep -qxE "$(menu Change)" <<<"$in_menus"; then
    fail "Orca did not say the moves to the Change menu: $(tr '\n' '|' <<<"$heard" | cut -c1-400)"
  elif [[ "$said_of_menus" != "2 2" ]]; then
    fail "Orca did not say each menu once each time it opened (Periodic Blocks, Change: $said_of_menus times): $(tr '\n' '|' <<<"$in_menus")"
  elif grep -qE "$button\$" <<<"$in_menus"; then
    fail "Orca spoke of the grid while the menus were open: $(tr '\n' '|' <<<"$in_menus")"
  else
    pass "Orca said each menu once as it opened, and nothing of the grid while the menus were open and switching"
  fi
fi

((failures == 0))
