#!/usr/bin/env bash
# A private desktop session for a test that reads the accessibility tree: its own D-Bus session
# bus and AT-SPI bus, so that nothing leaks into (or comes from) the caller's desktop.
#
# Source it from a bash test, after DISPLAY points at the test's X server:
#
#   source tests/real_window/a11y_session.sh
#   a11y_session_start "$work" || exit 1   # a scratch folder for the buses' logs
#   "$program" &                           # Qt programs started now join the AT-SPI tree
#   /usr/bin/python3 tests/real_window/atspi_probe.py buttons --app molvara --window Molvara
#   a11y_session_stop                      # also safe from an EXIT trap, and when not started
#
# a11y_session_start exports DBUS_SESSION_BUS_ADDRESS and QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
# (Qt 6.4 joins the tree only when asked to, or when a screen reader is flagged as running) and
# returns non-zero, with the reason on stderr, when the buses do not come up within 10 s.
# Needs dbus-daemon and dbus-send (packages dbus-daemon, dbus-bin) and /usr/libexec/at-spi-bus-launcher (at-spi2-core); read
# the tree with /usr/bin/python3, which has pyatspi (python3-pyatspi): another python3 earlier
# on the PATH may not.
#
# To hear what a screen-reader user hears, start Orca (package orca, not needed otherwise) in
# the session before the program, and read its log once it has stopped:
#
#   a11y_session_start_orca "$work/orca.log" || exit 1
#   ... start the program, drive it ...
#   a11y_session_stop_orca                 # the log is written in blocks: stop Orca first
#   grep "SPEECH OUTPUT: 'Cobalt push button.'" "$work/orca.log"
#
# Orca runs with a fresh home (default settings), no speech server (speech-dispatcher is not
# spawned; every utterance still goes to the log as "HH:MM:SS.us - SPEECH OUTPUT: 'text'"),
# and in-memory GSettings. a11y_session_start_orca returns once Orca has registered its
# event listeners (Qt sends only the events somebody listens to), or non-zero after 20 s.
#
# Run as a script, it starts a session, runs the given command in it and stops the session:
#   tests/real_window/a11y_session.sh COMMAND [ARGS...]

# end_process and on_exit come from there.
# shellcheck source=x_session.sh
declare -F end_process >/dev/null || source "$(dirname "${BASH_SOURCE[0]}")/x_session.sh"

a11y_session_bus_pid=""
a11y_session_launcher_pid=""
a11y_session_orca_pid=""
a11y_session_orca_home=""

a11y_session_start() { # SCRATCH_DIR
  local scratch=${1:?usage: a11y_session_start SCRATCH_DIR} deadline
  local launcher=/usr/libexec/at-spi-bus-launcher
  command -v dbus-daemon >/dev/null || { echo "a11y_session: dbus-daemon is not installed" >&2; return 1; }
  [[ -x "$launcher" ]] || { echo "a11y_session: $launcher is not installed (at-spi2-core)" >&2; return 1; }
  mkdir -p "$scratch"

  # Not forked off: a daemon of its own would outlive a test that ctest kills on its timeout,
  # which ends only the test's descendants. It writes its address to the pipe once it listens.
  exec 4<> <(:)
  dbus-daemon --session --nofork --print-address=4 2>"$scratch/dbus.log" &
  a11y_session_bus_pid=$!
  if ! read -r -t 10 DBUS_SESSION_BUS_ADDRESS <&4; then
    echo "a11y_session: dbus-daemon did not start" >&2
    cat "$scratch/dbus.log" >&2
    a11y_session_stop
    return 1
  fi
  export DBUS_SESSION_BUS_ADDRESS

  # The launcher owns org.a11y.Bus on the session bus and starts the AT-SPI bus itself; the
  # registry daemon is then started on demand by the first client.
  "$launcher" --launch-immediately >"$scratch/at-spi-bus-launcher.log" 2>&1 &
  a11y_session_launcher_pid=$!
  deadline=$((SECONDS + 10))
  until dbus-send --session --print-reply --dest=org.a11y.Bus /org/a11y/bus org.a11y.Bus.GetAddress \
    >/dev/null 2>&1; do
    if ((SECONDS >= deadline)) || ! kill -0 "$a11y_session_launcher_pid" 2>/dev/null; then
      echo "a11y_session: the AT-SPI bus did not come up" >&2
      cat "$scratch/at-spi-bus-launcher.log" >&2
      a11y_session_stop
      return 1
    fi
    sleep 0.1
  done
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
  # GTK programs (a screen reader) talk to the same AT-SPI bus; keep them off the caller's.
  unset AT_SPI_BUS_ADDRESS
  return 0
}

a11y_session_start_orca() { # LOG_FILE
  local log=${1:?usage: a11y_session_start_orca LOG_FILE} address count previous="" stable=0 deadline
  command -v orca >/dev/null || { echo "a11y_session: orca is not installed" >&2; return 1; }
  [[ -n "$a11y_session_bus_pid" ]] || { echo "a11y_session: start the session first" >&2; return 1; }
  address=$(dbus-send --session --print-reply=literal --dest=org.a11y.Bus /org/a11y/bus \
    org.a11y.Bus.GetAddress | tr -d ' ')
  a11y_session_orca_home=$(mktemp -d)
  HOME=$a11y_session_orca_home XDG_CONFIG_HOME=$a11y_session_orca_home/config \
    XDG_DATA_HOME=$a11y_session_orca_home/data XDG_CACHE_HOME=$a11y_session_orca_home/cache \
    GSETTINGS_BACKEND=memory SPEECHD_CMD=/bin/false \
    orca --debug-file="$log" >"$log.stderr" 2>&1 &
  a11y_session_orca_pid=$!
  # Ready when the registry's list of event listeners has been non-empty and unchanged for a
  # second: Orca registers them all before it starts its main loop.
  deadline=$((SECONDS + 20))
  while ((SECONDS < deadline)); do
    count=$(dbus-send --bus="$address" --print-reply --dest=org.a11y.atspi.Registry \
      /org/a11y/atspi/registry org.a11y.atspi.Registry.GetRegisteredEvents 2>/dev/null | grep -c 'string "' || true)
    if ((count > 0)) && [[ "$count" == "$previous" ]]; then
      ((++stable >= 4)) && return 0
    else
      stable=0
    fi
    previous=$count
    kill -0 "$a11y_session_orca_pid" 2>/dev/null || break
    sleep 0.25
  done
  echo "a11y_session: Orca did not register its listeners" >&2
  cat "$log.stderr" >&2
  a11y_session_stop_orca
  return 1
}

a11y_session_stop_orca() {
  # On SIGTERM Orca says goodbye, flushes its log and leaves (about 1 s); should its shutdown
  # hang, its own watchdog kills it, and end_process after 15 s.
  end_process "$a11y_session_orca_pid" 15
  a11y_session_orca_pid=""
  [[ -n "$a11y_session_orca_home" ]] && rm -rf "$a11y_session_orca_home"
  a11y_session_orca_home=""
  return 0
}

a11y_session_stop() {
  a11y_session_stop_orca
  # The launcher ends the AT-SPI bus it started; the registry daemon leaves with its bus.
  end_process "$a11y_session_launcher_pid"
  a11y_session_launcher_pid=""
  end_process "$a11y_session_bus_pid"
  a11y_session_bus_pid=""
  unset DBUS_SESSION_BUS_ADDRESS QT_LINUX_ACCESSIBILITY_ALWAYS_ON
  return 0
}

if [[ "${BASH_SOURCE[0]}" == "$0" ]]; then
  set -euo pipefail
  (($# > 0)) || { echo "usage: a11y_session.sh COMMAND [ARGS...]" >&2; exit 2; }
  scratch=$(mktemp -d)
  # shellcheck disable=SC2317 # called by the trap
  stop_and_clean() { a11y_session_stop; rm -rf "$scratch"; }
  on_exit stop_and_clean
  a11y_session_start "$scratch"
  status=0
  "$@" || status=$?
  exit "$status"
fi
