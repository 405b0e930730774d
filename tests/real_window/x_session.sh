#!/usr/bin/env bash
# A private X server (Xvfb, no window manager) for a real-window test, and the helpers every
# such test uses. Source it:
#
#   source tests/real_window/x_session.sh
#   x_session_start "$work" || exit 1     # a scratch folder for the server's log; sets DISPLAY
#   x_session_start "$work" 1366x768      # a screen of another size than 1280x1024
#   ...
#   x_session_stop                        # also safe from an EXIT trap, and when not started
#
# A test ends everything it started, however it ends: `on_exit cleanup` runs its cleanup on
# exit, on a failed command under set -e and on SIGINT, SIGTERM or SIGHUP, and the cleanup ends
# each process with end_process. (Under ctest's timeout the test and its children get SIGKILL,
# which no trap sees: so nothing it starts may detach itself from the test's process tree.)
#
# Nothing here sleeps for a set time before looking: every wait polls for what it waits for,
# up to a bound in seconds, so that a slow machine only makes a test slower.
# shellcheck disable=SC2034 # what the helpers set is read by the scripts that source this

x_session_pid=""

# PASS and FAIL lines; `failures` counts the failures. A script that keeps a log of its own
# sets fail_log to it, and failures go there too.
failures=0
fail_log=""
require_tools() { # TEST_NAME TOOL... (python3-xlib: the Python module)
  local name=$1 tool
  shift
  for tool in "$@"; do
    if [[ "$tool" == python3-xlib ]]; then
      /usr/bin/python3 -c 'import Xlib' 2>/dev/null && continue
    else
      command -v "$tool" >/dev/null && continue
    fi
    echo "$name: $tool is not installed" >&2
    return 1
  done
}

fail() {
  echo "FAIL: $*" >&2
  [[ -n "$fail_log" ]] && echo "FAIL: $*" >>"$fail_log"
  failures=$((failures + 1))
  return 0
}
pass() { echo "PASS: $*"; }

# The seed of a test's random choices: MOLVARA_SEED when set (a number, or "random" for a new
# one), else the given default, so that every run of ./test makes the same choices.
choose_seed() { # DEFAULT -> sets seed
  seed=${MOLVARA_SEED:-$1}
  [[ "$seed" == random ]] && seed=$(((RANDOM << 15) | RANDOM))
  [[ "$seed" =~ ^[0-9]+$ ]] || { echo "MOLVARA_SEED must be a number or random, not $seed" >&2; return 1; }
}

on_exit() { # FUNCTION
  # A second Ctrl+C during the cleanup must not cut it short: it is bounded by end_process.
  # shellcheck disable=SC2064 # the function's name is meant to be expanded now
  trap "trap '' INT TERM HUP; $1" EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  trap 'exit 129' HUP
}

# Ends a process this shell started: SIGTERM, then SIGKILL if it still runs after the bound
# (5 s unless given), and collects it. Does nothing for an empty PID or a process that has
# ended and been collected, nor for one that is not this shell's child: its number may have been
# given to another process since.
end_process() { # PID [SECONDS]
  local pid=$1 deadline=$((SECONDS + ${2:-5}))
  [[ -n "$pid" && $(ps -o ppid= -p "$pid" 2>/dev/null) -eq $$ ]] || return 0
  kill -TERM "$pid" 2>/dev/null || true
  while process_running "$pid"; do
    if ((SECONDS >= deadline)); then
      echo "process $pid ($(ps -o args= -p "$pid" 2>/dev/null)) still runs after SIGTERM: SIGKILL" >&2
      kill -KILL "$pid" 2>/dev/null || true
      break
    fi
    sleep 0.05
  done
  wait "$pid" 2>/dev/null || true
}

x_session_start() { # SCRATCH_DIR [WIDTHxHEIGHT]
  local scratch=${1:?usage: x_session_start SCRATCH_DIR [WIDTHxHEIGHT]} size=${2:-1280x1024} display_number
  # Xvfb picks a free display itself and writes its number to the pipe. Without -noreset it
  # resets whenever its last client leaves, and a program started in that moment finds no display.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 "${size}x24" -nolisten tcp -noreset >"$scratch/xvfb.log" 2>&1 &
  x_session_pid=$!
  if ! read -r -t 10 display_number <&3; then
    echo "Xvfb did not start" >&2
    cat "$scratch/xvfb.log" >&2
    return 1
  fi
  export DISPLAY=":$display_number"
  unset WAYLAND_DISPLAY QT_QPA_PLATFORM
}

x_session_stop() {
  end_process "$x_session_pid"
  x_session_pid=""
}

# Prints the id of the first visible window whose name matches, once there is one.
wait_for_window() { # NAME_REGEX SECONDS
  local deadline=$((SECONDS + $2)) id
  while ((SECONDS < deadline)); do
    id=$(timeout 5 xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 || true)
    [[ -n "$id" ]] && { echo "$id"; return 0; }
    sleep 0.1
  done
  return 1
}

# Returns once no visible window has the id, or non-zero after the bound.
wait_for_window_gone() { # ID SECONDS
  local deadline=$((SECONDS + $2))
  while timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null | grep -qx "$1"; do
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

# Whether a window is a popup menu (Qt's menus are override-redirect windows of that type).
is_menu() { # ID
  [[ $(xprop -id "$1" _NET_WM_WINDOW_TYPE 2>/dev/null) == *_NET_WM_WINDOW_TYPE_POPUP_MENU* ]]
}

# Returns once a popup menu shows, or non-zero after the bound.
wait_for_menu() { # SECONDS
  local deadline=$((SECONDS + $1)) id
  while :; do
    for id in $(timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      is_menu "$id" && return 0
    done
    ((SECONDS < deadline)) || return 1
    sleep 0.05
  done
}

screenshot() { import -window root "$1" 2>/dev/null; }

# The colour of one pixel of a screenshot, as #rrggbb.
pixel_at() { # IMAGE X Y
  convert "$1" -crop "1x1+$2+$3" -depth 8 -format '#%[hex:p{0,0}]' info: | cut -c1-7 | tr 'A-F' 'a-f'
}

# Takes screenshots into IMAGE until COMMAND ARGS... IMAGE succeeds, or non-zero after the bound
# (IMAGE then holds the last one).
screenshot_until() { # IMAGE SECONDS COMMAND [ARGS...]
  local image=$1 deadline=$((SECONDS + $2))
  shift 2
  while :; do
    screenshot "$image" || true
    [[ -s "$image" ]] && "$@" "$image" && return 0
    ((SECONDS < deadline)) || return 1
    sleep 0.1
  done
}

# Whether a window shows what it was painted with: its box in the screenshot holds more than a
# few colours (text and pictures). A window not yet painted shows one or two.
window_painted() { # WINDOW IMAGE
  local WINDOW WIDTH HEIGHT X Y SCREEN colours
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  colours=$(convert "$2" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -format '%k' info: 2>/dev/null || echo 0)
  ((colours > 8))
}

# Whether a window is painted and shows the same as in the screenshot before: done with what
# it was given to show. Not for a window that keeps changing, like the splash window.
window_settled() { # WINDOW IMAGE
  local WINDOW WIDTH HEIGHT X Y SCREEN crop
  window_painted "$@" || return 1
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$1" 2>/dev/null)" || return 1
  crop=$(convert "$2" -crop "${WIDTH}x${HEIGHT}+$X+$Y" +repage -depth 8 rgb:- 2>/dev/null | md5sum)
  [[ "$crop" == "${window_settled_last:-}" ]] && return 0
  window_settled_last=$crop
  return 1
}

# Take screenshots into IMAGE until the window shows itself painted, or settled; non-zero
# after the bound.
wait_until_painted() { # WINDOW IMAGE SECONDS
  screenshot_until "$2" "$3" window_painted "$1"
}
wait_until_settled() { # WINDOW IMAGE SECONDS
  window_settled_last=""
  screenshot_until "$2" "$3" window_settled "$1"
}

# Sets main_x, main_y, main_width and main_height to the main window's box, and client_top to
# the top of its client area, which starts below the menu bar: found from hydrogen's button,
# 96 pixels into the client area, whose bevel's second row is its red made lighter (#ff6666),
# focused or not. Takes screenshots into IMAGE until that button shows; non-zero if it never does.
find_client_area() { # WINDOW IMAGE SECONDS
  local WINDOW WIDTH HEIGHT X Y SCREEN
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$1")"
  main_x=$X main_y=$Y main_width=$WIDTH main_height=$HEIGHT
  client_top=""
  screenshot_until "$2" "$3" hydrogen_row
}

hydrogen_row() { # IMAGE
  local row
  row=$(convert "$1" -crop "1x200+$((main_x + 424 + 16))+$main_y" +repage -depth 8 txt:- 2>/dev/null |
    awk -F'[,:]' '!found && tolower($0) ~ /#ff6666/ { print $2; found = 1 }')
  [[ -n "$row" ]] || return 1
  client_top=$((main_y + row - 96 - 1))
}

# The colour of a point of the main window's client area in a screenshot.
client_pixel() { # IMAGE X Y
  pixel_at "$1" $((main_x + $2)) $((client_top + $3))
}

# Whether a point of the client area shows the colour (or, with "!" before it, any other); sets
# seen to what it shows.
client_pixel_is() { # X Y [!] COLOUR IMAGE
  local x=$1 y=$2
  shift 2
  local negate=0
  [[ "$1" == "!" ]] && { negate=1; shift; }
  seen=$(client_pixel "$2" "$x" "$y")
  if ((negate)); then [[ "$seen" != "$1" ]]; else [[ "$seen" == "$1" ]]; fi
}

# Whether the process runs, and is not a zombie waiting to be collected.
process_running() { # PID
  kill -0 "$1" 2>/dev/null && [[ $(ps -o stat= -p "$1" 2>/dev/null) != Z* ]]
}

# Sets exit_status to the process's exit status, or 124 if it still runs after the bound. Not
# called in a $(...) subshell: only the shell that started the process can collect its status.
wait_for_exit() { # PID SECONDS
  local deadline=$((SECONDS + $2))
  exit_status=124
  while ((SECONDS < deadline)); do
    if ! process_running "$1"; then
      exit_status=0
      wait "$1" || exit_status=$?
      return 0
    fi
    sleep 0.1
  done
}
