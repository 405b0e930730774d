#!/usr/bin/env bash
# Installs Molvara into a scratch folder and packs it as a .deb, then checks both the way a
# distribution would: the installed tree, the binaries' hardening and build ids, the copyright
# file and changelog, the desktop entry and metainfo validators, the command line with no
# display, the package's control data and contents, lintian, and the program unpacked from the
# package in an X server of its own. Writes only under BUILD_DIR/package-check; installs nothing.
set -euo pipefail

usage="usage: package_test.sh BUILD_DIR VERSION CMAKE CPACK"
build=$(cd "${1:?$usage}" && pwd)
version=${2:?$usage}
cmake=${3:?$usage}
cpack=${4:?$usage}

here=$(cd "$(dirname "$0")" && pwd)
cache_value() { sed -n "s/^$1:[A-Z]*=//p" "$build/CMakeCache.txt"; }
source_dir=$(cache_value Molvara_SOURCE_DIR)
# shellcheck source=../real_window/x_session.sh
source "$here/../real_window/x_session.sh"

scratch=$build/package-check
rm -rf "$scratch"
mkdir -p "$scratch"
app_pid=""
cleanup() {
  end_process "$app_pid"
  x_session_stop
}
on_exit cleanup

app_id=io.github.molvara.Molvara
icon_sizes=(16 22 24 32 48 64 128 256)
# Liberation 2 by its name from Debian 13 on, or by Debian 12's.
font_packages=('fonts-liberation (>= 1:2) | fonts-liberation2' fonts-gamaliel fonts-roboto-unhinted fonts-dancingscript)
# What a user gets, relative to the prefix.
expected_files=(
  bin/molvara
  libexec/molvara/molvara-picture-reader
  libexec/molvara/molvara-qt-picture-reader
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/man/man1/molvara.1.gz
  share/doc/molvara/copyright
  share/doc/molvara/changelog.gz
  share/doc/molvara/LICENSE
  share/icons/hicolor/scalable/apps/$app_id.svg
)
for size in "${icon_sizes[@]}"; do
  expected_files+=("share/icons/hicolor/${size}x${size}/apps/$app_id.png")
done

failures=0
fail() { echo "FAIL: $*" >&2; failures=$((failures + 1)); }
pass() { echo "PASS: $*"; }

# "WIDTHxHEIGHT" from a PNG's header, or "not a PNG".
png_size() {
  local header
  header=$(od -An -tx1 -N24 "$1" | tr -d ' \n')
  if [[ ${header:0:16} != 89504e470d0a1a0a || ${header:24:8} != 49484452 ]]; then
    echo "not a PNG"
    return
  fi
  echo "$((16#${header:32:8}))x$((16#${header:40:8}))"
}

# As from a text console: no display of any kind.
without_display() { env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM "$@"; }

check_command_line() { # PROGRAM WHERE
  local program=$1 where=$2 status out=$scratch/out err=$scratch/err

  status=0
  without_display "$program" --version >"$out" 2>"$err" || status=$?
  if [[ $status -eq 0 && "$(cat "$out")" == "Molvara $version" ]]; then
    pass "$where: --version prints 'Molvara $version' without a display"
  else
    fail "$where: --version ended with $status and printed '$(cat "$out" "$err")'"
  fi

  status=0
  without_display "$program" --help >"$out" 2>"$err" || status=$?
  if [[ $status -eq 0 && "$(head -n 1 "$out")" == Usage:* ]] && grep -q -- '--version' "$out"; then
    pass "$where: --help prints the usage without a display"
  else
    fail "$where: --help ended with $status and printed '$(cat "$out" "$err")'"
  fi

  status=0
  without_display "$program" --no-such-option >"$out" 2>"$err" || status=$?
  if [[ $status -eq 2 && ! -s "$out" ]] && grep -q "no-such-option" "$err" && grep -q '^Usage:' "$err"; then
    pass "$where: an unknown option ends with status 2 and the usage on standard error"
  else
    fail "$where: an unknown option ended with $status, printed '$(cat "$out")' and '$(cat "$err")'"
  fi
}

# --- The installed tree ---------------------------------------------------------------------
# Folders 755 and files 644 or 755 beneath a folder, whatever umask made them; prints the others.
wrong_modes() { # FOLDER
  find "$1" -mindepth 1 \( -type d ! -perm 755 \) -printf '%m %P\n' -o \
    \( -type f ! -perm 644 ! -perm 755 \) -printf '%m %P\n' -o \( ! -type d ! -type f ! -type l \) -printf '? %P\n'
}

# Installed under the strictest umask the install rules must overrule, and under the usual one.
stage=$scratch/stage
for mask in 077 022; do
  if ! (umask "$mask" && DESTDIR=$stage-$mask "$cmake" --install "$build" --prefix /usr) >"$scratch/install.log" 2>&1; then
    cat "$scratch/install.log" >&2
    fail "cmake --install failed under umask $mask"
    exit 1
  fi
  wrong=$(wrong_modes "$stage-$mask")
  [[ -z "$wrong" ]] && pass "under umask $mask, cmake --install makes folders 755 and files 644 or 755" ||
    fail "under umask $mask, cmake --install made: $(tr '\n' ' ' <<<"$wrong")"
done
mv "$stage-022" "$stage"
top=$(ls -A "$stage")
[[ "$top" == usr ]] && pass "everything installs under the prefix" || fail "installed outside /usr: $top"

missing=()
for file in "${expected_files[@]}"; do
  [[ -f "$stage/usr/$file" ]] || missing+=("$file")
done
[[ ${#missing[@]} -eq 0 ]] && pass "all ${#expected_files[@]} files are installed" ||
  fail "not installed: ${missing[*]}"
[[ -x "$stage/usr/bin/molvara" ]] || fail "usr/bin/molvara is not executable"

# The reader installed where the program looks for it decodes a picture given on its standard
# input: a BMP of one red pixel, which it hands to the other reader beside it, answered with a
# header of 56 bytes, the pixel (in the order blue, green, red, alpha) and an end of 8 bytes
# ("EPVM", then no fault).
printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\0\0\xff\0' >"$scratch/dot.bmp"
if answer=$(QT_QPA_PLATFORM=offscreen "$stage/usr/libexec/molvara/molvara-picture-reader" <"$scratch/dot.bmp" 2>/dev/null | od -A n -t x1 | tr -d ' \n') &&
  [[ "$answer" == *0000ffff4550564d00000000 ]] && [[ ${#answer} -eq 136 ]]; then
  pass "the installed picture reader reads a picture"
else
  fail "the installed picture reader answered '$answer'"
fi

# The reader the window starts decodes photographs without Qt, which it would take far longer to
# load than to decode a screenful; the other reader, beside it, has Qt.
needed=$(readelf -dW "$stage/usr/libexec/molvara/molvara-picture-reader" | grep NEEDED || true)
if grep -q 'libjpeg' <<<"$needed" && ! grep -q 'libQt' <<<"$needed"; then
  pass "the picture reader the window starts links libjpeg and no Qt library"
else
  fail "the picture reader the window starts links: $needed"
fi

wrong_icons=()
for size in "${icon_sizes[@]}"; do
  icon=$stage/usr/share/icons/hicolor/${size}x${size}/apps/$app_id.png
  [[ -f "$icon" ]] || continue
  actual=$(png_size "$icon")
  [[ "$actual" == "${size}x${size}" ]] || wrong_icons+=("${size}: $actual")
done
[[ ${#wrong_icons[@]} -eq 0 ]] && pass "each PNG icon is a PNG of its folder's size" ||
  fail "icons of the wrong kind or size: ${wrong_icons[*]}"

svg=$stage/usr/share/icons/hicolor/scalable/apps/$app_id.svg
if [[ -f "$svg" ]] && xmllint --noout "$svg" &&
  [[ $(xmllint --xpath 'local-name(/*)' "$svg") == svg ]] &&
  (($(xmllint --xpath 'count(//*[local-name()="path"])' "$svg") > 0)); then
  pass "the scalable icon is an SVG with paths"
else
  fail "the scalable icon is not a well-formed SVG with paths"
fi

if zcat "$stage/usr/share/man/man1/molvara.1.gz" | grep -q "^\.TH MOLVARA 1 .*\"Molvara $version\""; then
  pass "the manual page names version $version"
else
  fail "the manual page's header does not name version $version"
fi

# --- The binaries ---------------------------------------------------------------------------
binaries=("$stage/usr/bin/molvara" "$stage/usr/libexec/molvara/molvara-picture-reader"
  "$stage/usr/libexec/molvara/molvara-qt-picture-reader")

# Installed unstripped: a build id is there, and no path of the source or build folder, which
# would make the build id (a hash over the debug info) differ from folder to folder. (readelf's
# output is read whole: grep -q would end it early and fail the pipe.)
failures_before=$failures
for binary in "${binaries[@]}"; do
  name=${binary#"$stage"}
  notes=$(readelf -nW "$binary")
  grep -q 'Build ID: [0-9a-f]' <<<"$notes" || fail "$name has no build id"
  for folder in "$source_dir" "$build"; do
    if grep -qF "$folder" "$binary"; then fail "$name names the folder $folder"; fi
  done
done
((failures == failures_before)) &&
  pass "both binaries have a build id and name neither the source nor the build folder"

build_type=$(cache_value CMAKE_BUILD_TYPE)
if [[ $(cache_value MOLVARA_HARDENING) == ON && $(cache_value MOLVARA_SANITIZE) != ON &&
  -z "$(cache_value CMAKE_CXX_FLAGS)" && -z "$(cache_value CMAKE_EXE_LINKER_FLAGS)" ]]; then
  failures_before=$failures
  for binary in "${binaries[@]}"; do
    name=${binary#"$stage"}
    grep -q GNU_RELRO <<<"$(readelf -lW "$binary")" || fail "$name: no RELRO segment (-z relro)"
    grep -qE '\(FLAGS\).*BIND_NOW' <<<"$(readelf -dW "$binary")" || fail "$name: not bound at start (-z now)"
    grep -q ' __stack_chk_fail@' <<<"$(readelf --dyn-syms -W "$binary")" || fail "$name: no stack protector"
  done
  ((failures == failures_before)) &&
    pass "both binaries are linked with -z relro -z now and have a stack protector"
  # The reader's one call with a checked form (read) fills a buffer of a size known only at run
  # time, so it is left unchecked; the program has checked calls.
  if [[ $build_type =~ ^(Release|RelWithDebInfo|MinSizeRel)$ ]]; then
    if grep -qE ' __[a-z]+_chk@' <<<"$(readelf --dyn-syms -W "$stage/usr/bin/molvara")"; then
      pass "the program calls the checked functions of _FORTIFY_SOURCE"
    else
      fail "the program calls no checked function: built without _FORTIFY_SOURCE"
    fi
  fi
else
  echo "SKIP: hardening is off or left to the packager's flags in this build"
fi

# --- The copyright file and the changelog --------------------------------------------------
copyright=$stage/usr/share/doc/molvara/copyright
if [[ "$(head -n 1 "$copyright")" == "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ]] &&
  grep -qE '^Files: .*src/catalogue/element_table\.cpp' "$copyright"; then
  pass "the copyright file is machine-readable and has a paragraph for the element table"
else
  fail "the copyright file has no DEP-5 Format line or no paragraph for the element table"
fi
# The element data's three sources, with the licence each states.
for source in lmmentel/mendeleev Bowserinator/Periodic-Table-JSON pylada/pylada-light; do
  grep -qF "https://github.com/$source" "$copyright" || fail "the copyright file does not name $source"
done
data_licence=$(grep -A 10 '^Files: .*element_table' "$copyright" | grep -m 1 '^License:' || true)
for licence in MIT CC-BY-SA-3.0 GPL-3.0; do
  grep -qE " $licence( |$)" <<<"$data_licence" || fail "the element table's licence lacks $licence: $data_licence"
done
# Debian keeps no CC BY-SA 3.0 in /usr/share/common-licenses: its legal code is there in full.
awk '/^License: CC-BY-SA-3.0$/ { inside = 1 } inside && /^$/ { exit } inside' "$copyright" |
  grep -q 'Creative Commons may be contacted at' || fail "the copyright file lacks the full text of CC BY-SA 3.0"

changelog=$stage/usr/share/doc/molvara/changelog.gz
if [[ "$(zcat "$changelog" | head -n 1)" == "molvara ($version) "* ]]; then
  pass "the changelog's newest entry is for version $version"
else
  fail "the changelog begins '$(zcat "$changelog" | head -n 1)', not with version $version"
fi
# gzip -n: no file name (flag byte 3) and no time (bytes 4 to 7) in the header.
[[ "$(od -An -tx1 -j3 -N5 "$changelog" | tr -d ' \n')" == 0000000000 ]] ||
  fail "changelog.gz keeps a file name or a time in its header"

# --- The distribution's validators ----------------------------------------------------------
desktop_file=$stage/usr/share/applications/$app_id.desktop
status=0
report=$(desktop-file-validate "$desktop_file" 2>&1) || status=$?
# Hints pass: the required categories Education and Science are both main categories.
if [[ $status -eq 0 ]] && ! grep -qE ': (error|warning): ' <<<"$report"; then
  pass "desktop-file-validate passes"
else
  fail "desktop-file-validate: $report"
fi
[[ -n "$report" ]] && echo "$report"

if appstreamcli validate --no-net "$stage/usr/share/metainfo/$app_id.metainfo.xml"; then
  pass "appstreamcli validate passes"
else
  fail "appstreamcli validate"
fi
if appstreamcli validate-tree --no-net "$stage/usr"; then
  pass "appstreamcli validate-tree passes (metainfo, desktop entry and icons together)"
else
  fail "appstreamcli validate-tree"
fi

check_command_line "$stage/usr/bin/molvara" "installed program"

# --- The package ----------------------------------------------------------------------------
# Packed under three umasks: the same bytes each time.
deb_name=molvara_${version}_$(dpkg --print-architecture).deb
for mask in 022 002 077; do
  if ! (cd "$scratch" && umask "$mask" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb-$mask") \
    >"$scratch/cpack.log" 2>&1 || [[ ! -f "$scratch/deb-$mask/$deb_name" ]]; then
    cat "$scratch/cpack.log" >&2
    fail "cpack did not make $deb_name under umask $mask"
    exit 1
  fi
done
deb=$scratch/deb-022/$deb_name
pass "cpack made $deb_name"
if cmp "$deb" "$scratch/deb-002/$deb_name" && cmp "$deb" "$scratch/deb-077/$deb_name"; then
  pass "the package is the same, bit for bit, under umask 022, 002 and 077"
else
  fail "the package differs with the umask it is packed under"
fi
wrong=$(dpkg-deb --contents "$scratch/deb-077/$deb_name" |
  awk '$1 !~ /^(drwxr-xr-x|-rw-r--r--|-rwxr-xr-x|lrwxrwxrwx)$/ || $2 != "root/root" { print $1, $2, $NF }')
members=$(ar tv "$scratch/deb-077/$deb_name" | awk '$1 != "rw-r--r--" { print $1, $NF }')
[[ -z "$wrong$members" ]] && pass "packed under umask 077, folders are 755 and files 644 or 755, all root's" ||
  fail "packed under umask 077: $(printf '%s\n%s' "$wrong" "$members" | tr '\n' ' ')"

depends=$(dpkg-deb -f "$deb" Depends)
for package in "${font_packages[@]}"; do
  [[ ", $depends," == *", $package,"* ]] || fail "Depends lacks $package: $depends"
done
grep -qE "(^|, )libqt6widgets6( |,|$)" <<<"$depends" || fail "Depends lacks libqt6widgets6: $depends"
pass "Depends names the fonts and Qt: $depends"

# Each font is named so that this release installs it, and not as a transitional package, which
# a later release drops: one of its alternatives is installed here, at a version it allows, and
# is no such package.
installed_alternative() { # ALTERNATIVES ("name (op version) | name ...")
  local alternative alternatives name op wanted status version
  IFS='|' read -ra alternatives <<<"$1"
  for alternative in "${alternatives[@]}"; do
    read -r name op wanted <<<"${alternative//[()]/ }"
    status=$(dpkg-query -W -f='${Status}' "$name" 2>/dev/null || true)
    [[ "$status" == "install ok installed" ]] || continue
    version=$(dpkg-query -W -f='${Version}' "$name")
    if [[ -n "$op" ]]; then
      dpkg --compare-versions "$version" "$op" "$wanted" || continue
    fi
    dpkg-query -W -f='${Description}' "$name" | grep -qi transitional && continue
    echo "$name $version"
    return 0
  done
  return 1
}
for package in "${font_packages[@]}"; do
  if found=$(installed_alternative "$package"); then
    pass "'$package' is met here by $found"
  else
    fail "no package installed here meets '$package' but by a transitional one"
  fi
done
[[ "$(dpkg-deb -f "$deb" Recommends)" == qt6-wayland ]] || fail "Recommends is not qt6-wayland"
# The picture reader's decoders, found by dpkg-shlibdeps in the reader alone: the window links
# neither.
for package in libjpeg62-turbo 'libpng16-16(t64)?'; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks the picture reader's $package: $depends"
done
for library in libjpeg libpng; do
  ! readelf -d "$stage/usr/bin/molvara" | grep -q "NEEDED.*$library" || fail "the window links $library"
done
pass "Depends names the picture reader's libjpeg and libpng, which the window does not link"
[[ "$(dpkg-deb -f "$deb" Section)" == science ]] || fail "Section is not science"
[[ "$(dpkg-deb -f "$deb" Version)" == "$version" ]] || fail "Version is not $version"
[[ -n "$(dpkg-deb -f "$deb" Maintainer)" && -n "$(dpkg-deb -f "$deb" Description)" ]] ||
  fail "no Maintainer or Description"

dpkg-deb --contents "$deb" | awk '{ print $NF }' >"$scratch/contents"
missing=()
for file in "${expected_files[@]}"; do
  grep -qxF "./usr/$file" "$scratch/contents" || missing+=("$file")
done
[[ ${#missing[@]} -eq 0 ]] && pass "the package holds all ${#expected_files[@]} files" ||
  fail "not in the package: ${missing[*]}"

# Only tags that apply to a package outside the Debian archive remain (the README names them).
if command -v lintian >/dev/null; then
  status=0
  report=$(lintian --fail-on error,warning "$deb" 2>&1) || status=$?
  if [[ $status -eq 0 ]]; then
    pass "lintian finds no error and no warning"
  else
    fail "lintian: $report"
  fi
  [[ -n "$report" ]] && echo "$report"
else
  echo "SKIP: lintian is not installed"
fi

root=$scratch/unpacked
dpkg -x "$deb" "$root"
check_command_line "$root/usr/bin/molvara" "unpacked program"

# --- The unpacked program in an X server ----------------------------------------------------
# Started directly, so that $! is the program. Both windows must offer their icon at every size a
# desktop asks for; then the program must still run and end by the signal it is sent, not by a
# failure of its own.
window_icon_sizes=(16 24 32 48 64 128 256)
check_window_icon() { # WINDOW WHAT
  local offered missing=() size tries
  # The splash window sets its icon once its first frame is on screen: polled, within 5 s.
  for ((tries = 0; tries < 50; tries++)); do
    # All sizes together take some 350 kB, more than xprop reads unless told.
    offered=$(xprop -len 4000000 -id "$1" _NET_WM_ICON 2>/dev/null | grep -o 'Icon ([0-9]* x [0-9]*)' || true)
    missing=()
    for size in "${window_icon_sizes[@]}"; do
      grep -qxF "Icon ($size x $size)" <<<"$offered" || missing+=("$size")
    done
    [[ ${#missing[@]} -eq 0 ]] && break
    sleep 0.1
  done
  if [[ ${#missing[@]} -eq 0 ]]; then
    pass "$2 offers its icon at ${window_icon_sizes[*]} px"
  else
    fail "$2 offers no icon at ${missing[*]} px; _NET_WM_ICON has: $(tr '\n' ' ' <<<"$offered")"
  fi
}

if ! command -v Xvfb >/dev/null || ! command -v xdotool >/dev/null || ! command -v xprop >/dev/null; then
  echo "SKIP: Xvfb, xdotool or xprop is not installed: the unpacked program is not started"
elif x_session_start "$scratch"; then
  log=$scratch/program.log
  "$root/usr/bin/molvara" >"$log" 2>&1 &
  app_pid=$!
  if splash=$(wait_for_window '^     Quillmoor$' 10); then
    check_window_icon "$splash" "the splash window"
    xdotool windowfocus --sync "$splash" key Return
    if main=$(wait_for_window '^Molvara$' 10); then
      check_window_icon "$main" "the main window"
    else
      fail "Enter on the splash window opened no main window"
    fi
  else
    fail "the unpacked program showed no splash window within 10 s"
  fi
  # The status is the program's own only if the signal reaches the program, not a shell that
  # started it.
  signalled=$(readlink "/proc/$app_pid/exe" 2>/dev/null || true)
  if [[ -n "$signalled" && "$signalled" != "$(realpath "$root/usr/bin/molvara")" ]]; then
    fail "the process to be signalled, $app_pid, runs $signalled, not the unpacked program"
  elif kill -TERM "$app_pid" 2>/dev/null; then
    status=0
    wait "$app_pid" || status=$?
    if [[ $status -eq 143 ]] && ! grep -q '^molvara: ' "$log"; then
      pass "the unpacked program runs in an X server and ends on SIGTERM"
    else
      fail "the unpacked program ended with status $status: $(cat "$log")"
    fi
  else
    status=0
    wait "$app_pid" || status=$?
    fail "the unpacked program ended by itself, status $status: $(cat "$log")"
  fi
  end_process "$app_pid"
  app_pid=""
  x_session_stop
else
  fail "no X server for the unpacked program"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed; the scratch folder is $scratch" >&2
  exit 1
fi
echo "All package checks passed"
