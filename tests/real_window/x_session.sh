#!/usr/bin/env bash
# A private X server (Xvfb, no window manager) for a real-window test, and the helpers every
# such test uses. Source it:
#
#   source tests/real_window/x_session.sh
#   x_session_start "$work" || exit 1     # a scratch folder for the server's log; sets DISPLAY
#   ...
#   x_session_stop                        # also safe from an EXIT trap, and when not started

x_session_pid=""

x_session_start() { # SCRATCH_DIR
  local scratch=${1:?usage: x_session_start SCRATCH_DIR} display_number
  # Xvfb picks a free display itself and writes its number to the pipe.
  exec 3<> <(:)
  Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp >"$scratch/xvfb.log" 2>&1 &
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
  [[ -n "$x_session_pid" ]] && kill "$x_session_pid" 2>/dev/null || true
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

# The colour of one pixel of a screenshot, as #rrggbb.
pixel_at() { # IMAGE X Y
  convert "$1" -crop "1x1+$2+$3" -depth 8 -format '#%[hex:p{0,0}]' info: | cut -c1-7 | tr 'A-F' 'a-f'
}
