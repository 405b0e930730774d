#!/usr/bin/env bash
# Runs the built program in a real X server (Xvfb) and drives it with xdotool, as a person
# would: the splash window, Enter into the main window, Escape out of the splash window, the
# splash window closed by the window system, and a start without any display.
# Screenshots of what it saw go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: real_window_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: real_window_test.sh PROGRAM SCREENSHOT_DIR}
mkdir -p "$shots"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
require_tools real_window_test Xvfb xdotool xprop import convert python3-xlib || exit 1

work=$(mktemp -d)
app_pid=""
cleanup() {
  end_process "$app_pid"
  x_session_stop
  rm -rf "$work"
}
on_exit cleanup
x_session_start "$work"

start_program() {
  stop_program
  "$program" >"$work/program.log" 2>&1 &
  app_pid=$!
}

# Also after wait_for_exit: a program that did not end by itself is ended here.
stop_program() {
  end_process "$app_pid"
  app_pid=""
}

# The About card shows neither the d-block chart's cream nor the information panel's black.
about_card_shown() { # IMAGE
  client_pixel_is 60 500 ! '#fcf5de' "$1" && [[ "$seen" != "#000000" ]]
}

# What a window manager sends when the user clicks a window's close button or presses Alt+F4:
# a WM_PROTOCOLS client message carrying WM_DELETE_WINDOW. (xdotool windowclose destroys the
# window instead, which no user can do.)
send_close_request() { # WINDOW
  /usr/bin/python3 - "$1" <<'PYTHON'
import sys
from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
protocols = screen.intern_atom("WM_PROTOCOLS")
delete = screen.intern_atom("WM_DELETE_WINDOW")
window.send_event(protocol.event.ClientMessage(window=window, client_type=protocols,
                                               data=(32, [delete, X.CurrentTime, 0, 0, 0])))
screen.flush()
PYTHON
}

# 1. Splash, then Enter: the main window replaces it.
start_program
if splash=$(wait_for_window '^     Quillmoor$' 10); then
  pass "the splash window opened"
  wait_until_painted "$splash" "$shots/splash.png" 10 || fail "the splash window did not paint itself"
  xdotool windowfocus --sync "$splash" key Return
  if main=$(wait_for_window '^Molvara$' 5); then
    pass "Enter opened the main window titled Molvara"
    if xdotool search --onlyvisible --name '^     Quillmoor$' >/dev/null 2>&1; then
      fail "the splash window is still showing after Enter"
    else
      pass "the splash window is gone"
    fi
    if find_client_area "$main" "$shots/main-window.png" 10 && ((client_top - main_y >= 10 && client_top - main_y <= 50)); then
      pass "hydrogen is red, below a menu bar $((client_top - main_y)) pixels high"
    else
      fail "no red hydrogen button where the grid should be"
      client_top=$((main_y + 25))
    fi

    # The About card fills the panel area at first; cobalt's button (row 4, column 9) brings
    # the information panel up over it.
    screenshot_until "$shots/main-window.png" 5 client_pixel_is 200 300 ! '#000000' || true
    about=$seen
    xdotool mousemove --sync $((main_x + 424 + 8 * 32 + 16)) $((client_top + 96 + 3 * 32 + 16)) click 1
    screenshot_until "$shots/cobalt.png" 5 client_pixel_is 200 300 '#000000' || true
    ground=$seen
    convert "$shots/cobalt.png" -crop "1016x$((client_top - main_y + 692))+$main_x+$main_y" +repage "$shots/main-window-cobalt.png"
    yellow=$(convert "$shots/cobalt.png" -crop "360x150+$((main_x + 30))+$((client_top + 60))" +repage \
      -fill black +opaque '#ffff00' -format '%[fx:mean*w*h]' info:)
    if [[ "$about" != "#000000" && "$ground" == "#000000" ]] && awk "BEGIN { exit !($yellow > 500) }"; then
      pass "clicking cobalt put the information panel over the About card"
    else
      fail "panel area: $about before the click, $ground after, yellow symbol area $yellow"
    fi

    # Ctrl+L opens the colour chooser; a colour typed into it and confirmed recolours the
    # bracket lines.
    line_before=$(client_pixel "$shots/cobalt.png" 440 72)
    xdotool windowfocus --sync "$main" key ctrl+l
    if chooser=$(wait_for_window '^Select Colou?r$' 5); then
      xdotool windowfocus --sync "$chooser" key alt+h key ctrl+a type '#ff00ff'
      wait_until_settled "$chooser" "$shots/colour-chooser.png" 5 || true
      xdotool key Return
      screenshot_until "$shots/line-colour.png" 5 client_pixel_is 440 72 '#ff00ff' || true
      line_after=$seen
      if [[ "$line_before" == "#ffff00" && "$line_after" == "#ff00ff" ]]; then
        pass "Line colour turned the s-block bracket from yellow to magenta"
      else
        fail "s-block bracket: $line_before before Line colour, $line_after after"
      fi
    else
      fail "Ctrl+L opened no colour chooser"
    fi

    # Ctrl+D shows the d-block chart's cream ground; Ctrl+E asks, and Enter answers Yes.
    xdotool windowfocus --sync "$main" key ctrl+d
    if screenshot_until "$shots/d-block.png" 5 client_pixel_is 60 500 '#fcf5de'; then
      pass "Ctrl+D shows the d-block chart"
    else
      fail "Ctrl+D: $seen"
    fi
    xdotool windowfocus --sync "$main" key ctrl+e
    if box=$(wait_for_window '^Molvara Exit$' 5); then
      wait_until_settled "$box" "$shots/exit-question.png" 5 || true
      xdotool windowfocus --sync "$box" key Return
      wait_for_exit "$app_pid" 5
      stop_program
      if [[ "$exit_status" == "0" ]]; then pass "Exit answered with Enter ended the program"; else fail "after Exit: status $exit_status"; fi
    else
      fail "Ctrl+E showed no box titled Molvara Exit"
    fi
  else
    fail "no window titled Molvara after Enter"
    screenshot "$shots/after-enter.png" || true
  fi
else
  fail "no splash window appeared"
fi
stop_program

# 2. Splash, then Escape: the program ends and no main window ever shows.
start_program
if splash=$(wait_for_window '^     Quillmoor$' 10); then
  wait_until_painted "$splash" "$work/splash.png" 10 || fail "the splash window did not paint itself"
  xdotool windowfocus --sync "$splash" key Escape
  wait_for_exit "$app_pid" 5
  stop_program
  if [[ "$exit_status" == "0" ]]; then pass "Escape ended the program"; else fail "after Escape: status $exit_status"; fi
  if xdotool search --name '^Molvara$' >/dev/null 2>&1; then fail "a main window appeared"; fi
else
  fail "no splash window appeared for the Escape run"
fi

# 3. Splash, then its close button: the program ends at once, as on Escape.
start_program
if splash=$(wait_for_window '^     Quillmoor$' 10); then
  wait_until_painted "$splash" "$work/splash.png" 10 || fail "the splash window did not paint itself"
  send_close_request "$splash"
  wait_for_exit "$app_pid" 5
  stop_program
  if [[ "$exit_status" == "0" ]]; then
    pass "closing the splash window ended the program"
  else
    fail "after closing the splash window: status $exit_status (124: still running)"
  fi
  if xdotool search --name '^Molvara$' >/dev/null 2>&1; then fail "a main window appeared"; fi
else
  fail "no splash window appeared for the close run"
fi
stop_program

# 4. The timed hand-over: nobody touches the splash window, and the main window that replaces it
# takes the keyboard at once, for its shortcuts and for its menus' access keys.
start_program
if wait_for_window '^     Quillmoor$' 10 >/dev/null && main=$(wait_for_window '^Molvara$' 12); then
  pass "the splash window handed over by itself"
  find_client_area "$main" "$shots/timed-main-window.png" 10 || fail "no red hydrogen button after the timed hand-over"
  # Keys go to whichever window has the focus: the test gives it to none.
  xdotool key ctrl+d
  if screenshot_until "$shots/timed-ctrl-d.png" 5 client_pixel_is 60 500 '#fcf5de'; then
    pass "Ctrl+D shows the d-block chart after the timed hand-over"
  else
    fail "Ctrl+D after the timed hand-over: $seen"
  fi
  # A is the access key of the About menu and of its item: the second only once the menu shows.
  xdotool key alt+a
  wait_for_menu 5 || fail "Alt+A opened no menu"
  xdotool key a
  if screenshot_until "$shots/timed-about.png" 5 about_card_shown; then
    pass "Alt+A, A shows the About card"
  else
    fail "Alt+A, A: $seen"
  fi
  xdotool key ctrl+e
  if box=$(wait_for_window '^Molvara Exit$' 3); then
    pass "Ctrl+E asks before ending"
    xdotool windowfocus --sync "$box" key Escape
    # No goes on: the question goes, and the window still answers its shortcuts.
    wait_for_window_gone "$box" 5 || fail "the Exit question stays open after Escape"
    xdotool windowfocus --sync "$main" key ctrl+d || true
    if screenshot_until "$shots/timed-after-no.png" 5 client_pixel_is 60 500 '#fcf5de' && process_running "$app_pid"; then
      pass "Escape answered No and the program goes on"
    else
      fail "the program ended on No, or no longer answers: $seen"
    fi
  else
    fail "Ctrl+E after the timed hand-over showed no question"
  fi
else
  fail "no main window within 12 s of the splash window opening"
fi
stop_program

# 5. No display at all: one line that says so and how to run without one, and status 1; the
# help and the version need none.
no_display=(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM)
status=0
"${no_display[@]}" "$program" >"$work/no-display.out" 2>"$work/no-display.err" || status=$?
if [[ "$status" == "1" && ! -s "$work/no-display.out" && $(wc -l <"$work/no-display.err") == 1 ]] &&
  grep -q 'needs a graphical display.*xvfb-run' "$work/no-display.err"; then
  pass "without a display: $(cat "$work/no-display.err")"
else
  fail "without a display: status $status, said: $(cat "$work/no-display.err")"
fi
status=0
version=$("${no_display[@]}" "$program" --version 2>&1) || status=$?
if [[ "$status" == "0" && "$version" == Molvara\ * ]]; then
  pass "--version needs no display"
else
  fail "--version without a display: status $status, said: $version"
fi

if ((failures > 0)); then
  echo "--- program output" >&2
  cat "$work/program.log" >&2 || true
  exit 1
fi
echo "screenshots in $shots"
