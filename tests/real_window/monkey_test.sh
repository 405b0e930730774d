#!/usr/bin/env bash
# A monkey run: the built program in a real X server (Xvfb) gets about a minute of random keys
# and clicks over its main window, as a careless user would give it, and every dialog this
# opens is answered or cancelled. Afterwards the program must still be running, must still
# answer (Ctrl+D shows the d-block chart), must not have grown its memory without bound, and
# must end cleanly through Exit.
#
# The input comes from a seeded generator whose seed is printed first: the same one on every run
# unless MOLVARA_SEED=N gives another (the same N replays a run, the program's own timing
# aside) or MOLVARA_SEED=random asks for a new one. MONKEY_SECONDS sets the length (60).
# Every step is logged to monkey-steps.log beside the screenshots, the program's output to
# monkey-program.log.
# shellcheck disable=SC2034 # the key and picture pools are read through pick's name reference
set -euo pipefail

program=${1:?usage: monkey_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: monkey_test.sh PROGRAM SCREENSHOT_DIR}
mkdir -p "$shots"
program=$(realpath "$program")
shots=$(realpath "$shots")

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
require_tools monkey_test Xvfb xdotool xprop import convert || exit 1

choose_seed 20261213
seconds=${MONKEY_SECONDS:-60}
echo "seed $seed (replay with MOLVARA_SEED=$seed), $seconds s of random input"
RANDOM=$seed
work=$(mktemp -d)
app_pid=""
cleanup() {
  end_process "$app_pid"
  x_session_stop
  rm -rf "$work"
}
on_exit cleanup
x_session_start "$work"

steps_log="$shots/monkey-steps.log"
: >"$steps_log"
log() { echo "$*" >>"$steps_log"; }
fail_log=$steps_log

# Every xdotool call is bounded: a window that goes away mid-call must not stall the run.
xdo() { timeout 5 xdotool "$@" 2>/dev/null; }

# Sets r to a random number in [0, N). Not called in a $(...) subshell, which would draw from a
# copy of the generator and leave the sequence unreplayable.
rand() { r=$((RANDOM % $1)); }
pick() { # ARRAY_NAME -> sets picked
  local -n pool=$1
  rand ${#pool[@]}
  picked=${pool[r]}
}

shot() { screenshot "$shots/$1.png" || true; }

program_running() { process_running "$app_pid"; }

rss_kb() { awk '/^VmRSS:/ { print $2 }' "/proc/$app_pid/status" 2>/dev/null || echo 0; }

# A scratch home and working folder: the file chooser may remember folders or create them.
mkdir -p "$work/home" "$work/cwd" "$work/pictures"
convert -size 64x48 gradient:'#3060c0'-'#f0e040' "$work/pictures/small.bmp"
convert -size 48x64 gradient:'#c03030'-'#40f0a0' "$work/pictures/small.jpg"
echo "not a picture" >"$work/pictures/notapicture.jpg"
pictures=("$work/pictures/small.bmp" "$work/pictures/small.jpg" "$work/pictures/notapicture.jpg")

(cd "$work/cwd" && HOME="$work/home" exec "$program") >"$shots/monkey-program.log" 2>&1 &
app_pid=$!

splash=$(wait_for_window '^     Quillmoor$' 10) || { fail "no splash window appeared"; exit 1; }
wait_until_painted "$splash" "$work/splash.png" 10 || fail "the splash window did not paint itself"
xdo windowfocus --sync "$splash" key Return || true
main=$(wait_for_window '^Molvara$' 5) || { fail "no main window after Enter on the splash window"; exit 1; }
main_hex=$(printf '0x%x' "$main")
find_client_area "$main" "$shots/monkey-start.png" 10 || { fail "no red hydrogen button where the grid should be"; exit 1; }
menu_height=$((client_top - main_y))

# --- Dialogs -------------------------------------------------------------------------------
declare -A window_kind=()    # window id -> dialog | menu | other (X reuses ids only after long use)
declare -A window_answers=() # window id -> how often it has been answered

# Sets dialog to the newest visible dialog window (ids grow with creation), or empty, and
# menu_open to 1 when a menu is showing. Menus and tool tips are override-redirect popups of
# type POPUP_MENU or TOOLTIP, and get no answer.
survey_windows() {
  local id type
  dialog=""
  menu_open=0
  for id in $(xdo search --onlyvisible --name '' || true); do
    [[ "$id" == "$main" ]] && continue
    if [[ -z "${window_kind[$id]:-}" ]]; then
      type=$(xprop -id "$id" _NET_WM_WINDOW_TYPE 2>/dev/null || true)
      case "$type" in
        *_NET_WM_WINDOW_TYPE_DIALOG*) window_kind[$id]=dialog ;;
        *_NET_WM_WINDOW_TYPE_POPUP_MENU*) window_kind[$id]=menu ;;
        *) window_kind[$id]=other ;;
      esac
    fi
    case "${window_kind[$id]}" in
      dialog) ((id > ${dialog:-0})) && dialog=$id ;;
      menu) menu_open=1 ;;
    esac
  done
  return 0
}

dialog_screenshots=0
answer_dialog() { # ID
  local id=$1 title transient_for colour
  title=$(xdo getwindowname "$id" || true)
  local times=${window_answers[$id]:-0}
  window_answers[$id]=$((times + 1))
  xdo windowfocus --sync "$id" || true
  # A dialog still open after an answer gets Escape: it closes a completer popup first, then
  # the dialog itself.
  if ((times > 0)); then
    log "  dialog '$title' still open: Escape"
    xdo key Escape || true
    return
  fi
  case "$title" in
    "Molvara Exit")
      # Same title for Exit and for the Font colour question: No keeps the program running.
      log "  dialog '$title': Escape (No)"
      xdo key Escape || true
      ;;
    "Molvara Colour Box")
      rand 10
      if ((r < 3)); then log "  dialog '$title': Enter (Yes)"; xdo key Return || true
      else log "  dialog '$title': Escape (No)"; xdo key Escape || true; fi
      ;;
    "Select Color" | "Select Colour")
      rand 10
      if ((r < 3)); then
        rand 16777216
        colour=$(printf '#%06x' "$r")
        log "  dialog '$title': colour $colour, Enter"
        xdo key alt+h || true
        xdo key ctrl+a type "$colour" || true
        xdo key Return || true
      else
        log "  dialog '$title': Escape"
        xdo key Escape || true
      fi
      ;;
    "Open")
      transient_for=$(xprop -id "$id" WM_TRANSIENT_FOR 2>/dev/null | grep -o '0x[0-9a-f]*' || true)
      rand 10
      if [[ "$transient_for" == "$main_hex" ]] && ((r < 4)); then
        pick pictures
        log "  dialog '$title': file $picked, Enter"
        xdo type --delay 2 "$picked" || true
        xdo key Return || true
      elif [[ "$transient_for" == "$main_hex" ]]; then
        log "  dialog '$title': Escape"
        xdo key Escape || true
      else
        log "  dialog '$title' (the chooser's own message): Enter"
        xdo key Return || true
      fi
      ;;
    *)
      # "Molvara": a warning, or the error report before the program ends.
      if ((dialog_screenshots < 5)); then
        dialog_screenshots=$((dialog_screenshots + 1))
        wait_until_settled "$id" "$shots/monkey-dialog-$dialog_screenshots.png" 2 || true
      fi
      log "  dialog '$title': Enter"
      xdo key Return || true
      ;;
  esac
}

# Answers dialogs until none is left. Fails when one cannot be closed or they never stop.
answer_dialogs() {
  local rounds=0
  while :; do
    survey_windows
    [[ -z "$dialog" ]] && return 0
    if ((${window_answers[$dialog]:-0} >= 6 || ++rounds > 30)); then
      shot monkey-stuck-dialog
      fail "a dialog titled '$(xdo getwindowname "$dialog" || true)' stays open after $rounds answers"
      return 1
    fi
    answer_dialog "$dialog"
    # Gone once answered; one still there after a second is answered again.
    wait_for_window_gone "$dialog" 1 || true
    program_running || return 0
  done
}

# --- Random input ------------------------------------------------------------------------
letters=({a..z} {0..9})
specials=(Return KP_Enter Escape Tab shift+Tab Up Down Left Right Home End ctrl+Home ctrl+End
  Prior Next space BackSpace Delete F1 F2 F3 F4 F5 F6 F7 F8 F9 F10 F11 F12 shift+F10 Menu)
# The menus' access keys and the program's shortcuts come up more often than other letters.
# Ctrl+E (Exit) is left out: the run never ends the program on purpose.
alt_keys=(alt+p alt+c alt+a alt+p alt+c alt+a)
ctrl_keys=(ctrl+s ctrl+p ctrl+d ctrl+f ctrl+c ctrl+a ctrl+l)
other_letters=(a b c d f g h i j k l m n o p q r s t u v w x y z)

# A dialog that opened late may lie under the pointer: a blind click could answer it (Yes on
# Exit ends the program). Such a click is left out; the dialog is answered after the step.
click_unless_dialog() { # X Y
  xdo mousemove --sync "$1" "$2" || true
  survey_windows
  [[ -n "$dialog" ]] && return 1
  xdo click 1 || true
}

random_step() { # -> sets step (what was done, for the log) and performs it
  rand 100
  local kind=$r
  if ((kind < 3)); then
    # The file chooser sits behind two clicks (its access key B is shared with Back Colour):
    # the Change menu, then its first item.
    step="menu Change > Background picture"
    click_unless_dialog $((main_x + 137)) $((main_y + menu_height / 2)) || true
    wait_for_menu 1 || true
    click_unless_dialog $((main_x + 160)) $((main_y + menu_height + 11)) || true
    return
  fi
  if ((kind < 22)); then
    rand 100
    if ((r < 20)); then
      x=$((main_x + RANDOM % main_width)) y=$((main_y + RANDOM % menu_height))
    else
      x=$((main_x + RANDOM % main_width)) y=$((main_y + RANDOM % main_height))
    fi
    step="click $((x - main_x)),$((y - main_y))"
    click_unless_dialog "$x" "$y" || step="$step skipped: a dialog is open"
    return
  fi
  if ((kind < 42)); then
    pick letters
  elif ((kind < 64)); then
    pick specials
  elif ((kind < 80)); then
    rand 2
    if ((r == 0)); then pick alt_keys; else pick other_letters; picked="alt+$picked"; fi
  else
    rand 3
    if ((r < 2)); then pick ctrl_keys; else pick other_letters; picked="ctrl+$picked"; fi
  fi
  step="key $picked"
  xdo windowfocus --sync "$main" key "$picked" || true
}

# --- The run --------------------------------------------------------------------------------
rss_samples=("$(rss_kb)")
echo "VmRSS after hand-over: ${rss_samples[0]} kB"
started=$SECONDS
menu_steps=0
next_sample=$((SECONDS + 5))
next_shot=$((SECONDS + 20))
steps=0
while ((SECONDS - started < seconds)); do
  random_step
  steps=$((steps + 1))
  log "$steps [$((SECONDS - started))s] $step"
  # The monkey's pace, about four steps a second: dialogs open a moment after the input that
  # asks for them, and a modal one takes the keyboard focus, so the next key is only sent after
  # they have been looked for. A pause between steps, not a wait for a result: what each step
  # did is judged only at the end, by conditions polled for.
  sleep 0.25
  if ! program_running; then
    fail "the program ended during the run, after step $steps ($step)"
    break
  fi
  answer_dialogs || break
  # An open menu holds the keyboard: the monkey's keys would only walk its items. Three steps
  # in it are enough.
  if ((menu_open)) && ((++menu_steps > 3)); then
    log "  close the menu: Escape"
    xdo key Escape || true
    menu_steps=0
  elif ((!menu_open)); then
    menu_steps=0
  fi
  if ((SECONDS >= next_sample)); then
    rss_samples+=("$(rss_kb)")
    next_sample=$((SECONDS + 5))
  fi
  if ((SECONDS >= next_shot)); then
    shot "monkey-$((SECONDS - started))s"
    next_shot=$((SECONDS + 20))
  fi
done
echo "$steps random steps in $((SECONDS - started)) s; $(grep -c '  dialog' "$steps_log" || true) dialog answers"

if program_running && ((failures == 0)); then
  pass "the program is still running after $steps random steps"
  # Close what the last steps left open: dialogs, then menus (Escape in the main window).
  answer_dialogs || true
  xdo windowfocus --sync "$main" key Escape Escape || true
  answer_dialogs || true
  rss_samples+=("$(rss_kb)")
  echo "VmRSS samples (kB, every 5 s): ${rss_samples[*]}"

  # It still answers: Ctrl+D brings up the d-block chart's cream ground.
  # A menu left open by the last steps takes the first keys: Ctrl+D is tried a few times.
  chart=""
  for _ in 1 2 3 4 5 6; do
    xdo windowfocus --sync "$main" key ctrl+d || true
    if screenshot_until "$shots/monkey-end-d-block.png" 2 client_pixel_is 60 500 '#fcf5de'; then
      chart=$seen
      break
    fi
    chart=$seen
    answer_dialogs || true
  done
  if [[ "$chart" == "#fcf5de" ]]; then pass "Ctrl+D still shows the d-block chart"; else fail "Ctrl+D: $chart where the chart's ground should be"; fi

  # Memory: the first use of each dialog, the fonts it loads and a decoded picture or two cost
  # 5-10 MB over about 40 MB after hand-over, and then the program levels off. Twice the start
  # plus 32 MiB leaves room for that and for larger pictures, while a leak of a window-sized
  # image (2.9 MB) per action crosses it within the run's hundred-odd steps.
  first=${rss_samples[0]} last=${rss_samples[-1]}
  bound=$((2 * first + 32768))
  if ((last <= bound)); then
    pass "VmRSS ${first} kB after hand-over, ${last} kB at the end (bound ${bound} kB)"
  else
    fail "VmRSS grew from ${first} kB to ${last} kB (bound ${bound} kB)"
  fi

  # Exit, answered Yes with Enter, ends the program with status 0.
  xdo windowfocus --sync "$main" key ctrl+e || true
  if box=$(wait_for_window '^Molvara Exit$' 5); then
    wait_until_settled "$box" "$work/exit-question.png" 5 || true
    xdo windowfocus --sync "$box" key Return || true
    wait_for_exit "$app_pid" 10
    end_process "$app_pid"
    app_pid=""
    if [[ "$exit_status" == "0" ]]; then pass "Exit answered with Enter ended the program with status 0"
    else fail "after Exit: status $exit_status"; fi
  else
    fail "Ctrl+E showed no box titled Molvara Exit"
  fi
fi

if ((failures > 0)); then
  shot monkey-failure
  if [[ -n "$app_pid" ]] && ! program_running; then
    exit_status=0
    wait "$app_pid" || exit_status=$?
    app_pid=""
    echo "the program's exit status: $exit_status" >&2
  fi
  echo "--- the last steps (all in $steps_log)" >&2
  tail -n 15 "$steps_log" >&2
  echo "--- program output" >&2
  cat "$shots/monkey-program.log" >&2 || true
  echo "replay with MOLVARA_SEED=$seed" >&2
  exit 1
fi
echo "screenshots and the step log in $shots"
