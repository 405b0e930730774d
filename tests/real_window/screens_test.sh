#!/usr/bin/env bash
# Both windows on small laptop screens as a desktop has them: a window manager (openbox) and two
# panels, 32 pixels at the top and 40 at the bottom. At 1024x600, 1280x720 and 1366x768 each
# window must stand inside the area the panels leave, in its middle, at one size the window
# manager may not change: no resizing, maximising or full screen. Then two monitors of one X
# screen at scales 1 and 2: the main window moved to the second is drawn again to fit it, whole.
# Screenshots of what it saw go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: screens_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: screens_test.sh PROGRAM SCREENSHOT_DIR}
mkdir -p "$shots"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
require_tools screens_test Xvfb xdotool xprop xwininfo xrandr openbox import convert python3-xlib || exit 1

work=$(mktemp -d)
app_pid="" wm_pid="" panels_pid=""
stop_desktop() {
  end_process "$app_pid"
  end_process "$panels_pid"
  end_process "$wm_pid"
  app_pid="" panels_pid="" wm_pid=""
  x_session_stop
}
cleanup() {
  stop_desktop
  rm -rf "$work"
}
on_exit cleanup

# Two dock windows that reserve a strip of the screen each, as desktop panels do.
cat >"$work/panels.py" <<'PYTHON'
import sys
from Xlib import X, Xatom, Xutil, display

top, bottom = int(sys.argv[1]), int(sys.argv[2])
screen = display.Display()
root = screen.screen()
width, height = root.width_in_pixels, root.height_in_pixels
window_type = screen.intern_atom("_NET_WM_WINDOW_TYPE")
dock = screen.intern_atom("_NET_WM_WINDOW_TYPE_DOCK")
strut = screen.intern_atom("_NET_WM_STRUT")
strut_partial = screen.intern_atom("_NET_WM_STRUT_PARTIAL")
# left, right, top, bottom, then where along its edge each strip lies
for y, h, reserved in ((0, top, [0, 0, top, 0, 0, 0, 0, 0, 0, width - 1, 0, 0]),
                       (height - bottom, bottom, [0, 0, 0, bottom, 0, 0, 0, 0, 0, 0, 0, width - 1])):
    panel = root.root.create_window(0, y, width, h, 0, root.root_depth, X.InputOutput, X.CopyFromParent,
                                    background_pixel=0x303030)
    panel.set_wm_name("panel")
    # Where it asks to be: at the screen's edge.
    panel.set_wm_normal_hints(flags=Xutil.USPosition | Xutil.PPosition | Xutil.PSize, x=0, y=y, width=width,
                              height=h)
    panel.change_property(window_type, Xatom.ATOM, 32, [dock])
    panel.change_property(strut_partial, Xatom.CARDINAL, 32, reserved)
    panel.change_property(strut, Xatom.CARDINAL, 32, reserved[:4])
    panel.map()
screen.flush()
while True:
    screen.next_event()
PYTHON

# A request to the window manager to add a state to a window (_NET_WM_STATE_FULLSCREEN, or
# both maximised states), as a pager, a title-bar button or a keyboard shortcut sends it.
request_state() { # WINDOW STATE...
  /usr/bin/python3 - "$@" <<'PYTHON'
import sys
from Xlib import X, display, protocol

screen = display.Display()
window = screen.create_resource_object("window", int(sys.argv[1]))
states = [screen.intern_atom(name) for name in sys.argv[2:]] + [0]
event = protocol.event.ClientMessage(window=window, client_type=screen.intern_atom("_NET_WM_STATE"),
                                     data=(32, [1, states[0], states[1], 1, 0]))
screen.screen().root.send_event(event, event_mask=X.SubstructureRedirectMask | X.SubstructureNotifyMask)
screen.flush()
PYTHON
}

wait_for_window_manager() { # SECONDS
  local deadline=$((SECONDS + $1))
  until xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; do
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Sets area_x, area_y, area_width and area_height to the work area the window manager
# announces, once the panels have taken their strips from it.
wait_for_work_area() { # SCREEN_HEIGHT SECONDS
  local deadline=$((SECONDS + $2)) values
  while :; do
    values=$(xprop -root _NET_WORKAREA 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
    IFS=, read -r area_x area_y area_width area_height _ <<<"${values:-,,,}"
    [[ "$area_y" == 32 && "$area_height" == $(($1 - 72)) ]] && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Sets win_x, win_y, win_width, win_height (the window's own area, in screen pixels) and
# frame_left, frame_right, frame_top, frame_bottom (what the window manager adds).
read_window() { # WINDOW
  local info extents
  info=$(xwininfo -id "$1" 2>/dev/null) || return 1
  win_x=$(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info")
  win_y=$(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info")
  win_width=$(sed -n 's/^ *Width: *//p' <<<"$info")
  win_height=$(sed -n 's/^ *Height: *//p' <<<"$info")
  extents=$(xprop -id "$1" _NET_FRAME_EXTENTS 2>/dev/null | sed -n 's/.*= *//p' | tr -d ' ')
  IFS=, read -r frame_left frame_right frame_top frame_bottom <<<"${extents:-0,0,0,0}"
}

# Whether the window manager is told the window has one size: its minimum and maximum size in
# WM_NORMAL_HINTS are both its size now.
fixed_in_hints() { # WINDOW
  local hints
  read_window "$1" || return 1
  hints=$(xprop -id "$1" WM_NORMAL_HINTS 2>/dev/null)
  grep -q "minimum size: $win_width by $win_height" <<<"$hints" &&
    grep -q "maximum size: $win_width by $win_height" <<<"$hints"
}

# Whether the window, with its frame, lies inside the area and in its middle: across to a
# pixel, and as much room above the title bar as below the frame to two (rounding and the frame).
stands_in_middle() { # WINDOW X Y WIDTH HEIGHT
  local left top right bottom
  read_window "$1" || return 1
  left=$((win_x - frame_left)) top=$((win_y - frame_top))
  right=$((win_x + win_width + frame_right)) bottom=$((win_y + win_height + frame_bottom))
  placement="frame $left,$top to $right,$bottom in $2,$3 ${4}x$5"
  ((left >= $2 && top >= $3 && right <= $2 + $4 && bottom <= $3 + $5)) || return 1
  (((left - $2) - ($2 + $4 - right) <= 1 && ($2 + $4 - right) - (left - $2) <= 1)) || return 1
  (((top - $3) - ($3 + $5 - bottom) <= 2 && ($3 + $5 - bottom) - (top - $3) <= 2))
}

check_placed() { # NAME WINDOW SIZE_NAME
  if stands_in_middle "$2" "$area_x" "$area_y" "$area_width" "$area_height"; then
    pass "$3: the $1 stands in the middle of the free area ($placement)"
  else
    fail "$3: the $1 is not in the middle of the free area ($placement)"
  fi
  if fixed_in_hints "$2"; then
    pass "$3: the $1 tells the window manager its one size, ${win_width}x$win_height"
  else
    fail "$3: the $1's size hints are not its size: $(xprop -id "$2" WM_NORMAL_HINTS | tr '\n\t' '  ')"
  fi
  local allowed
  allowed=$(xprop -id "$2" _NET_WM_ALLOWED_ACTIONS 2>/dev/null)
  if [[ "$allowed" == *_NET_WM_ACTION_RESIZE* || "$allowed" == *_NET_WM_ACTION_MAXIMIZE* ]]; then
    fail "$3: the window manager offers to resize or maximise the $1: $allowed"
  else
    pass "$3: the window manager offers neither resizing nor maximising the $1"
  fi
}

# After a request, the window is moved by a few pixels as a marker: the window manager handles
# requests in order, so once the marker move shows, the request has been handled too. The
# window must then be at its size and neither maximised nor full screen.
kept_its_size_after() { # WINDOW WIDTH HEIGHT
  local deadline=$((SECONDS + 10)) target_x state
  read_window "$1" || return 1
  target_x=$((win_x + 8))
  while :; do
    read_window "$1" || return 1
    state=$(xprop -id "$1" _NET_WM_STATE 2>/dev/null)
    if ((win_x == target_x)) && [[ "$state" != *FULLSCREEN* && "$state" != *MAXIMIZED* ]]; then
      ((win_width == $2 && win_height == $3)) && return 0
    fi
    ((SECONDS < deadline)) || { echo "at ${win_width}x$win_height, $state" >&2; return 1; }
    # (The window keeps where its own area is put: its gravity is static.)
    ((win_x == target_x)) || xdotool windowmove "$1" "$target_x" "$win_y" 2>/dev/null || true
    sleep 0.1
  done
}

check_kept_size() { # NAME WINDOW SIZE_NAME
  local width height
  read_window "$2"
  width=$win_width height=$win_height
  xdotool windowsize "$2" 700 450
  if kept_its_size_after "$2" "$width" "$height"; then
    pass "$3: the $1 keeps its size when asked to resize"
  else
    fail "$3: the $1 was resized"
  fi
  request_state "$2" _NET_WM_STATE_MAXIMIZED_VERT _NET_WM_STATE_MAXIMIZED_HORZ
  if kept_its_size_after "$2" "$width" "$height"; then
    pass "$3: the $1 is not maximised"
  else
    fail "$3: the $1 was maximised"
  fi
  request_state "$2" _NET_WM_STATE_FULLSCREEN
  if kept_its_size_after "$2" "$width" "$height"; then
    pass "$3: the $1 does not go full screen"
  else
    fail "$3: the $1 went full screen"
  fi
}

# 1. Laptop screens with both panels, under a window manager.
for size in 1024x600 1280x720 1366x768; do
  x_session_start "$work" "$size"
  openbox --sm-disable >"$work/openbox.log" 2>&1 &
  wm_pid=$!
  # Panels mapped while the window manager starts could go unseen by it.
  wait_for_window_manager 10 || fail "$size: openbox did not start"
  /usr/bin/python3 "$work/panels.py" 32 40 >"$work/panels.log" 2>&1 &
  panels_pid=$!
  if ! wait_for_work_area "${size#*x}" 10; then
    fail "$size: openbox did not announce a work area without both panels"
    cat "$work/openbox.log" "$work/panels.log" >&2
    stop_desktop
    continue
  fi
  "$program" >"$work/program.log" 2>&1 &
  app_pid=$!
  if splash=$(wait_for_window '^     Quillmoor$' 30); then
    wait_until_painted "$splash" "$shots/splash-$size.png" 10 || fail "$size: the splash window did not paint itself"
    check_placed "splash window" "$splash" "$size"
    xdotool windowfocus --sync "$splash" key Return || true
  else
    fail "$size: no splash window"
  fi
  if main=$(wait_for_window '^Molvara$' 30); then
    wait_until_settled "$main" "$shots/main-$size.png" 30 || fail "$size: the main window did not settle"
    check_placed "main window" "$main" "$size"
    check_kept_size "main window" "$main" "$size"
    screenshot "$shots/main-$size-after-requests.png"
  else
    fail "$size: no main window"
  fi
  process_running "$app_pid" || fail "$size: the program ended: $(cat "$work/program.log")"
  stop_desktop
done

# 2. Two monitors on one X screen, at scales 1 and 2, no window manager: moved to the second,
# the main window fits itself to it.
x_session_start "$work" 3200x1200
xrandr --setmonitor A 1280/338x1024/270+0+0 screen >/dev/null
xrandr --setmonitor B 1920/508x1200/317+1280+0 none >/dev/null
QT_SCREEN_SCALE_FACTORS="A=1;B=2" "$program" >"$work/program.log" 2>&1 &
app_pid=$!
# The bounds are generous: a busy machine (CI's, running other tests beside) may take seconds.
if splash=$(wait_for_window '^     Quillmoor$' 30); then
  xdotool windowfocus --sync "$splash" key Return || true
else
  fail "no splash window on two monitors"
fi
# Points of two buttons' faces beside their symbols, in the laid-out client area: oganesson, the
# grid's last, and lawrencium, the actinides' last.
faces=("Og 972 314" "Lr 972 418")
if main=$(wait_for_window '^Molvara$' 30) && wait_until_settled "$main" "$shots/monitor-a.png" 30 &&
  find_client_area "$main" "$shots/monitor-a.png" 30; then
  read_window "$main"
  width_a=$win_width
  # On A the window is drawn as laid out: what the faces show there is what they must show on B.
  colours_a=()
  for face in "${faces[@]}"; do
    read -r name x y <<<"$face"
    colours_a+=("$(client_pixel "$shots/monitor-a.png" "$x" "$y")")
  done
  xdotool windowmove "$main" 1400 100
  deadline=$((SECONDS + 10))
  until read_window "$main" && ((win_x >= 1280 && win_width != width_a)) && fixed_in_hints "$main"; do
    ((SECONDS < deadline)) || break
    sleep 0.1
  done
  wait_until_settled "$main" "$shots/monitor-b.png" 30 || fail "the main window did not settle on monitor B"
  read_window "$main"
  if ((win_x >= 1280 && win_y >= 0 && win_x + win_width <= 3200 && win_y + win_height <= 1200)); then
    pass "moved to monitor B, the main window lies inside it (${win_width}x$win_height at $win_x,$win_y)"
  else
    fail "moved to monitor B, the main window runs off it (${win_width}x$win_height at $win_x,$win_y)"
  fi
  # Twice the pixels to a point, at a zoom below 1 so that it fits B's 600 points of height.
  if ((win_width > width_a && win_width < 2 * width_a && win_height <= 2 * (600 - 40))); then
    pass "on monitor B the main window is drawn at twice the pixels and a smaller zoom"
  else
    fail "on monitor B the main window is ${win_width}x$win_height, from $width_a pixels wide on A"
  fi
  if fixed_in_hints "$main"; then
    pass "on monitor B the size hints are its new size"
  else
    fail "on monitor B the size hints are not its size: $(xprop -id "$main" WM_NORMAL_HINTS | tr '\n\t' '  ')"
  fi
  # Whole: both faces show where the window's scale puts them (the client area is the window's
  # width of 1016 laid-out pixels, and ends at the window's bottom).
  scale=$(awk -v w="$win_width" 'BEGIN { print w / 1016 }')
  b_top=$((win_y + win_height - $(awk -v s="$scale" 'BEGIN { printf "%d", 692 * s }')))
  for i in "${!faces[@]}"; do
    read -r name x y <<<"${faces[$i]}"
    px=$(awk -v b="$win_x" -v s="$scale" -v x="$x" 'BEGIN { printf "%d", b + x * s }')
    py=$(awk -v b="$b_top" -v s="$scale" -v y="$y" 'BEGIN { printf "%d", b + y * s }')
    colour=$(pixel_at "$shots/monitor-b.png" "$px" "$py")
    if [[ "$colour" == "${colours_a[$i]}" ]]; then
      pass "on monitor B, $name shows at $px,$py"
    else
      fail "on monitor B, $px,$py shows $colour where $name's ${colours_a[$i]} belongs"
    fi
  done
else
  fail "no main window on two monitors"
fi
process_running "$app_pid" || fail "two monitors: the program ended: $(cat "$work/program.log")"
stop_desktop

((failures == 0)) || { echo "$failures failures" >&2; exit 1; }
echo "all passed"
