#!/usr/bin/env bash
# Runs the built program in a real X server (Xvfb) and drives it with xdotool, as a person
# would: the splash window, Enter into the main window, Escape out of the splash window, the
# splash window closed by the window system, and a start without any display.
# Screenshots of what it saw go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: real_window_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: real_window_test.sh PROGRAM SCREENSHOT_DIR}
mkdir -p "$shots"

for tool in Xvfb xdotool import convert; do
  command -v "$tool" >/dev/null || { echo "real_window_test: $tool is not installed" >&2; exit 1; }
done
/usr/bin/python3 -c 'import Xlib' 2>/dev/null || { echo "real_window_test: python3-xlib is not installed" >&2; exit 1; }

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
work=$(mktemp -d)
app_pid=""
cleanup() {
  [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true
  x_session_stop
  rm -rf "$work"
}
trap cleanup EXIT
x_session_start "$work"

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

# Sets exit_status to the program's exit status, or 124 on time-out. Not called in a $(...)
# subshell: only the shell that started the program can collect its status.
wait_for_exit() { # PID SECONDS
  local deadline=$((SECONDS + $2))
  exit_status=124
  while ((SECONDS < deadline)); do
    if ! kill -0 "$1" 2>/dev/null || [[ $(ps -o stat= -p "$1" 2>/dev/null) == Z* ]]; then
      exit_status=0
      wait "$1" || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
}

# Sets X and Y to the main window's corner and client_top to the top of its client area, which
# starts below the menu bar: found from hydrogen's button, 96 pixels into the client area, whose
# bevel's second row is its red made lighter (#ff6666), focused or not.
find_client_area() { # WINDOW SCREENSHOT
  eval "$(xdotool getwindowgeometry --shell "$1")"
  client_top=""
  for ((y = Y; y < Y + 200; y++)); do
    if [[ $(pixel_at "$2" $((X + 424 + 16)) "$y") == "#ff6666" ]]; then
      client_top=$((y - 96 - 1))
      break
    fi
  done
  if [[ -n "$client_top" ]] && ((client_top - Y >= 10 && client_top - Y <= 50)); then
    pass "hydrogen is red, below a menu bar $((client_top - Y)) pixels high"
  else
    fail "no red hydrogen button where the grid should be"
    client_top=$((Y + 25))
  fi
}

# The colour of a point of the client area in a screenshot.
at() { pixel_at "$1" $((X + $2)) $((client_top + $3)); }

start_program() {
  "$program" >"$work/program.log" 2>&1 &
  app_pid=$!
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
  sleep 0.3
  import -window root "$shots/splash.png"
  xdotool windowfocus --sync "$splash" key Return
  if main=$(wait_for_window '^Molvara$' 5); then
    pass "Enter opened the main window titled Molvara"
    sleep 0.5
    import -window root "$shots/main-window.png"
    if xdotool search --onlyvisible --name '^     Quillmoor$' >/dev/null 2>&1; then
      fail "the splash window is still showing after Enter"
    else
      pass "the splash window is gone"
    fi
    find_client_area "$main" "$shots/main-window.png"

    # The About card fills the panel area at first; cobalt's button (row 4, column 9) brings
    # the information panel up over it.
    about=$(at "$shots/main-window.png" 200 300)
    xdotool mousemove --sync $((X + 424 + 8 * 32 + 16)) $((client_top + 96 + 3 * 32 + 16)) click 1
    ground=""
    for _ in 1 2 3 4 5 6 7 8 9 10; do
      sleep 0.3
      import -window root "$shots/cobalt.png"
      ground=$(at "$shots/cobalt.png" 200 300)
      [[ "$ground" == "#000000" ]] && break
    done
    convert "$shots/cobalt.png" -crop "1016x$((client_top - Y + 692))+$X+$Y" +repage "$shots/main-window-cobalt.png"
    yellow=$(convert "$shots/cobalt.png" -crop "360x150+$((X + 30))+$((client_top + 60))" +repage \
      -fill black +opaque '#ffff00' -format '%[fx:mean*w*h]' info:)
    if [[ "$about" != "#000000" && "$ground" == "#000000" ]] && awk "BEGIN { exit !($yellow > 500) }"; then
      pass "clicking cobalt put the information panel over the About card"
    else
      fail "panel area: $about before the click, $ground after, yellow symbol area $yellow"
    fi

    # Ctrl+L opens the colour chooser; a colour typed into it and confirmed recolours the
    # bracket lines.
    line_before=$(at "$shots/cobalt.png" 440 72)
    xdotool windowfocus --sync "$main" key ctrl+l
    if chooser=$(wait_for_window '^Select Colou?r$' 5); then
      xdotool windowfocus --sync "$chooser" key alt+h
      sleep 0.2
      xdotool key ctrl+a type '#ff00ff'
      sleep 0.2
      import -window root "$shots/colour-chooser.png"
      xdotool key Return
      sleep 0.5
      import -window root "$shots/line-colour.png"
      line_after=$(at "$shots/line-colour.png" 440 72)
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
    sleep 0.5
    import -window root "$shots/d-block.png"
    chart=$(at "$shots/d-block.png" 60 500)
    if [[ "$chart" == "#fcf5de" ]]; then pass "Ctrl+D shows the d-block chart"; else fail "Ctrl+D: $chart"; fi
    xdotool windowfocus --sync "$main" key ctrl+e
    sleep 0.5
    import -window root "$shots/exit-question.png"
    box=$(xdotool search --onlyvisible --name '^Molvara Exit$' | head -n 1 || true)
    if [[ -n "$box" ]]; then
      xdotool windowfocus --sync "$box" key Return
      wait_for_exit "$app_pid" 5
      app_pid=""
      if [[ "$exit_status" == "0" ]]; then pass "Exit answered with Enter ended the program"; else fail "after Exit: status $exit_status"; fi
    else
      fail "Ctrl+E showed no box titled Molvara Exit"
    fi
  else
    fail "no window titled Molvara after Enter"
    import -window root "$shots/after-enter.png"
  fi
else
  fail "no splash window appeared"
fi
if [[ -n "$app_pid" ]]; then
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
fi

# 2. Splash, then Escape: the program ends and no main window ever shows.
start_program
if splash=$(wait_for_window '^     Quillmoor$' 10); then
  sleep 0.3
  xdotool windowfocus --sync "$splash" key Escape
  wait_for_exit "$app_pid" 5
  app_pid=""
  if [[ "$exit_status" == "0" ]]; then pass "Escape ended the program"; else fail "after Escape: status $exit_status"; fi
  if xdotool search --name '^Molvara$' >/dev/null 2>&1; then fail "a main window appeared"; fi
else
  fail "no splash window appeared for the Escape run"
fi

# 3. Splash, then its close button: the program ends at once, as on Escape.
start_program
if splash=$(wait_for_window '^     Quillmoor$' 10); then
  sleep 0.3
  send_close_request "$splash"
  wait_for_exit "$app_pid" 5
  app_pid=""
  if [[ "$exit_status" == "0" ]]; then
    pass "closing the splash window ended the program"
  else
    fail "after closing the splash window: status $exit_status (124: still running)"
  fi
  if xdotool search --name '^Molvara$' >/dev/null 2>&1; then fail "a main window appeared"; fi
else
  fail "no splash window appeared for the close run"
fi
if [[ -n "$app_pid" ]]; then
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
fi

# 4. The timed hand-over: nobody touches the splash window, and the main window that replaces it
# takes the keyboard at once, for its shortcuts and for its menus' access keys.
start_program
if wait_for_window '^     Quillmoor$' 10 >/dev/null && main=$(wait_for_window '^Molvara$' 12); then
  pass "the splash window handed over by itself"
  sleep 0.5
  import -window root "$shots/timed-main-window.png"
  find_client_area "$main" "$shots/timed-main-window.png"
  # Keys go to whichever window has the focus: the test gives it to none.
  xdotool key ctrl+d
  sleep 0.5
  import -window root "$shots/timed-ctrl-d.png"
  chart=$(at "$shots/timed-ctrl-d.png" 60 500)
  if [[ "$chart" == "#fcf5de" ]]; then pass "Ctrl+D shows the d-block chart after the timed hand-over"; else fail "Ctrl+D after the timed hand-over: $chart"; fi
  xdotool key alt+a
  sleep 0.3
  xdotool key a
  sleep 0.5
  import -window root "$shots/timed-about.png"
  card=$(at "$shots/timed-about.png" 60 500)
  if [[ "$card" != "#fcf5de" && "$card" != "#000000" ]]; then pass "Alt+A, A shows the About card"; else fail "Alt+A, A: $card"; fi
  xdotool key ctrl+e
  if box=$(wait_for_window '^Molvara Exit$' 3); then
    pass "Ctrl+E asks before ending"
    xdotool windowfocus --sync "$box" key Escape
    sleep 0.5
    if kill -0 "$app_pid" 2>/dev/null; then pass "Escape answered No and the program goes on"; else fail "the program ended on No"; fi
  else
    fail "Ctrl+E after the timed hand-over showed no question"
  fi
else
  fail "no main window within 12 s of the splash window opening"
fi
if [[ -n "$app_pid" ]]; then
  kill "$app_pid" 2>/dev/null || true
  wait "$app_pid" 2>/dev/null || true
  app_pid=""
fi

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
