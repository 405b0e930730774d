#!/usr/bin/env bash
# The built program under dark and high-contrast desktop themes, in a real X server: GTK 3's
# platform theme with Adwaita's dark and high-contrast inverse styles, the same with GTK's
# "prefer dark" setting (GNOME's dark style, the colour scheme Qt 6.5 and later take from it), and KDE's platform
# theme with a Breeze Dark colour scheme (plasma-integration's where it is installed, else Qt's
# own). Each window shows, pixel for pixel, what it shows under Qt's own light look; the menu bar,
# a menu, a message box and the colour and file choosers take the desktop's colours and stay
# readable. Screenshots of each theme go to the folder given as the second argument.
set -euo pipefail

program=${1:?usage: desktop_themes_test.sh PROGRAM SCREENSHOT_DIR}
shots=${2:?usage: desktop_themes_test.sh PROGRAM SCREENSHOT_DIR}
mkdir -p "$shots"

here=$(cd "$(dirname "$0")" && pwd)
# shellcheck source=x_session.sh
source "$here/x_session.sh"
require_tools desktop_themes_test Xvfb xdotool xprop import convert compare || exit 1

work=$(mktemp -d)
app_pid=""
cleanup() {
  end_process "$app_pid"
  x_session_stop
  rm -rf "$work"
}
on_exit cleanup
x_session_start "$work"

# Breeze Dark's colours (KDE's colors/BreezeDark.colors), as a KDE desktop keeps them.
mkdir -p "$work/kde"
cat >"$work/kde/kdeglobals" <<'KDEGLOBALS'
[Colors:Button]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:Selection]
BackgroundNormal=61,174,233
ForegroundNormal=252,252,252
[Colors:Tooltip]
BackgroundNormal=49,54,59
ForegroundNormal=252,252,252
[Colors:View]
BackgroundNormal=27,30,32
ForegroundNormal=252,252,252
[Colors:Window]
BackgroundNormal=42,46,50
ForegroundNormal=252,252,252
[General]
ColorScheme=BreezeDark
Name=Breeze Dark
KDEGLOBALS
# GNOME's dark style as GTK 3 programs see it.
mkdir -p "$work/gtk/gtk-3.0"
printf '[Settings]\ngtk-application-prefer-dark-theme=1\n' >"$work/gtk/gtk-3.0/settings.ini"

# Nothing of the caller's desktop reaches the program but what a theme sets.
desktop_variables=(QT_QPA_PLATFORMTHEME QT_STYLE_OVERRIDE GTK_THEME XDG_CURRENT_DESKTOP DESKTOP_SESSION
  KDE_SESSION_VERSION KDE_FULL_SESSION XDG_CONFIG_HOME)
start_program() { # VARIABLE=VALUE...
  stop_program
  local unset=() variable
  for variable in "${desktop_variables[@]}"; do unset+=(-u "$variable"); done
  env "${unset[@]}" "$@" "$program" >"$work/program.log" 2>&1 &
  app_pid=$!
}
stop_program() {
  end_process "$app_pid"
  app_pid=""
}

# The gray level (0 to 1) of a pixel, and the darkest and lightest of a box.
gray_at() { # IMAGE X Y
  convert "$1" -crop "1x1+$2+$3" +repage -colorspace Gray -format '%[fx:p.r]' info:
}
gray_range() { # IMAGE WIDTH HEIGHT X Y
  convert "$1" -crop "$2x$3+$4+$5" +repage -colorspace Gray -format '%[fx:minima] %[fx:maxima]' info:
}

# The part of a screenshot a window covers (or a box of it), as an image of its own.
crop() { # IMAGE WIDTH HEIGHT X Y OUTPUT
  convert "$1" -crop "$2x$3+$4+$5" +repage "$6"
}

# How many pixels of two images differ; a picture of where they do goes to OUTPUT.
pixels_differing() { # A B OUTPUT
  compare -metric AE "$1" "$2" "$3" 2>&1 >/dev/null | cut -d' ' -f1 || true
}

# The splash window's blinking and animated texts and blocks come and go with the ticks: they
# are covered in both pictures before comparing (the maker's name, the skip hint, "Loading" and
# its blocks).
splash_masked() { # IMAGE OUTPUT
  convert "$1" -fill black -draw 'rectangle 190,550 900,680' -draw 'rectangle 420,690 580,722' \
    -draw 'rectangle 436,92 624,164' "$2"
}

# A part of the desktop is dark when the theme is, and readable: its ground at one end of the
# gray levels, text at the other.
check_desktop_part() { # NAME DARKNESS IMAGE WIDTH HEIGHT X Y GROUND_X GROUND_Y
  local name=$1 darkness=$2 image=$3 ground range low high
  ground=$(gray_at "$image" "$8" "$9")
  range=$(gray_range "$image" "$4" "$5" "$6" "$7")
  read -r low high <<<"$range"
  local readable
  if awk "BEGIN { exit !($ground < 0.5) }"; then
    readable=$(awk "BEGIN { print ($high - $ground > 0.5) }")
  else
    readable=$(awk "BEGIN { print ($ground - $low > 0.5) }")
  fi
  if [[ "$readable" != 1 ]]; then
    fail "$theme: the $name is not readable: ground $ground, gray levels $range"
  elif [[ "$darkness" == dark ]] && ! awk "BEGIN { exit !($ground < 0.35) }"; then
    fail "$theme: the $name does not follow the dark desktop: ground $ground"
  else
    pass "$theme: the $name follows the desktop (ground $ground, gray levels $range)"
  fi
}

# A window's box in the screenshot: sets WIDTH, HEIGHT, X and Y.
window_box() { # WINDOW
  eval "$(timeout 5 xdotool getwindowgeometry --shell "$1")"
}

# Shows the dialog the keys open (typed into the main window, or into the open menu with
# --in-menu), checks it, and closes it with Escape (No, or Cancel).
check_dialog() { # NAME TITLE_REGEX DARKNESS [--in-menu] KEY...
  local name=$1 title=$2 darkness=$3 dialog WINDOW WIDTH HEIGHT X Y SCREEN
  shift 3
  if [[ "$1" == --in-menu ]]; then
    shift
    xdotool key "$@"
  else
    xdotool windowfocus --sync "$main" key "$@"
  fi
  if dialog=$(wait_for_window "$title" 5); then
    wait_until_settled "$dialog" "$shots/$theme-$name.png" 5 || true
    window_box "$dialog"
    check_desktop_part "$name" "$darkness" "$shots/$theme-$name.png" "$WIDTH" "$HEIGHT" "$X" "$Y" \
      $((X + 4)) $((Y + HEIGHT - 4))
    # A dialog that has not taken the focus yet takes Escape all the same.
    xdotool windowfocus --sync "$dialog" key Escape 2>/dev/null || xdotool key Escape
    wait_for_window_gone "$dialog" 5 || fail "$theme: the $name stays open after Escape"
  else
    fail "$theme: ${*} opened no $name"
  fi
}

# The main window's client area in the state shown, against the reference's.
check_client_area() { # STATE
  local state=$1 image="$work/$theme-$1.png" differing
  crop "$shots/$theme-$state.png" 1016 692 "$main_x" "$client_top" "$image"
  if [[ "$theme" == reference ]]; then
    cp "$image" "$work/reference-client-$state.png"
    return
  fi
  differing=$(pixels_differing "$work/reference-client-$state.png" "$image" "$shots/$theme-$state-difference.png")
  if [[ "$differing" == 0 ]]; then
    pass "$theme: the main window ($state) looks as designed"
  else
    fail "$theme: $differing pixels of the main window ($state) differ from the design (see $theme-$state-difference.png)"
  fi
}

run_theme() { # NAME DARKNESS VARIABLE=VALUE...
  theme=$1
  local darkness=$2 splash WINDOW WIDTH HEIGHT X Y SCREEN differing
  shift 2
  start_program "$@"
  if ! splash=$(wait_for_window '^     Quillmoor$' 10); then
    fail "$theme: no splash window appeared"
    return
  fi
  wait_until_painted "$splash" "$shots/$theme-splash.png" 10 || fail "$theme: the splash window did not paint itself"
  window_box "$splash"
  crop "$shots/$theme-splash.png" "$WIDTH" "$HEIGHT" "$X" "$Y" "$work/splash.png"
  splash_masked "$work/splash.png" "$work/$theme-splash-masked.png"
  if [[ "$theme" != reference ]]; then
    differing=$(pixels_differing "$work/reference-splash-masked.png" "$work/$theme-splash-masked.png" \
      "$shots/$theme-splash-difference.png")
    if [[ "$differing" == 0 ]]; then
      pass "$theme: the splash window looks as designed"
    else
      fail "$theme: $differing pixels of the splash window differ from the design (see $theme-splash-difference.png)"
    fi
  fi

  xdotool windowfocus --sync "$splash" key Return
  if ! main=$(wait_for_window '^Molvara$' 5); then
    fail "$theme: no main window after Enter"
    stop_program
    return
  fi
  if ! find_client_area "$main" "$shots/$theme-about.png" 10; then
    fail "$theme: no red hydrogen button where the grid should be"
    stop_program
    return
  fi
  # At first the About card; cobalt's button brings up the information panel (the pointer then
  # leaves, before any tool tip shows); Ctrl+D the d-block chart.
  wait_until_settled "$main" "$shots/$theme-about.png" 5 || true
  check_client_area about
  xdotool mousemove --sync $((main_x + 424 + 8 * 32 + 16)) $((client_top + 96 + 3 * 32 + 16)) click 1 \
    mousemove --sync 0 0
  screenshot_until "$shots/$theme-cobalt.png" 5 client_pixel_is 200 300 '#000000' || true
  wait_until_settled "$main" "$shots/$theme-cobalt.png" 5 || true
  check_client_area cobalt
  xdotool windowfocus --sync "$main" key ctrl+d
  screenshot_until "$shots/$theme-d-block.png" 5 client_pixel_is 60 500 '#fcf5de' || true
  check_client_area d-block

  # The desktop's parts: the menu bar (its empty end), the Change menu, the file chooser it opens,
  # the Exit question and the colour chooser.
  check_desktop_part "menu bar" "$darkness" "$shots/$theme-cobalt.png" "$main_width" $((client_top - main_y)) \
    "$main_x" "$main_y" $((main_x + main_width - 4)) $((main_y + 3))
  xdotool windowfocus --sync "$main" key alt+c
  local menu="" id
  if wait_for_menu 5; then
    for id in $(timeout 5 xdotool search --onlyvisible --name '' 2>/dev/null || true); do
      is_menu "$id" && menu=$id
    done
  fi
  if [[ -n "$menu" ]]; then
    wait_until_settled "$menu" "$shots/$theme-menu.png" 5 || true
    window_box "$menu"
    check_desktop_part "Change menu" "$darkness" "$shots/$theme-menu.png" "$WIDTH" "$HEIGHT" "$X" "$Y" \
      $((X + WIDTH - 4)) $((Y + HEIGHT - 4))
    # Its first item, highlighted as it opens, opens the file chooser (B would only move on to the
    # next item of that letter, Back Colour).
    check_dialog "file chooser" '^Open$' "$darkness" --in-menu Return
  else
    fail "$theme: Alt+C opened no menu"
  fi
  check_dialog "Exit question" '^Molvara Exit$' "$darkness" ctrl+e
  check_dialog "colour chooser" '^Select Colou?r$' "$darkness" ctrl+l
  if process_running "$app_pid"; then
    pass "$theme: the program runs on after the dialogs"
  else
    fail "$theme: the program ended"
  fi
  stop_program
}

run_theme reference light
run_theme adwaita-dark dark QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=Adwaita:dark
# Qt 6.4's GTK 3 theme gives this style a light palette, Qt 6.8's a dark one.
run_theme high-contrast-inverse any QT_QPA_PLATFORMTHEME=gtk3 GTK_THEME=HighContrastInverse
# Qt 6.5 and later take their own colour scheme from it: QStyleHints::colorScheme() is dark.
run_theme gtk-prefer-dark dark QT_QPA_PLATFORMTHEME=gtk3 XDG_CONFIG_HOME="$work/gtk"
if compgen -G '/usr/lib/*/qt6/plugins/platformthemes/KDEPlasmaPlatformTheme6.so' >/dev/null; then
  kde=plasma-breeze-dark
else
  kde=kde-breeze-dark
fi
run_theme "$kde" dark QT_QPA_PLATFORMTHEME=kde KDE_SESSION_VERSION=6 KDE_FULL_SESSION=true \
  XDG_CONFIG_HOME="$work/kde"

if ((failures > 0)); then
  echo "--- program output" >&2
  cat "$work/program.log" >&2 || true
  exit 1
fi
echo "screenshots in $shots"
