#!/usr/bin/env bash
# Installs Molvara into a scratch folder and packs it as a .deb, then checks both the way a
# distribution would: the installed tree, the desktop entry and metainfo validators, the
# command line with no display, the package's control data and contents, and the program
# unpacked from the package. Writes only under BUILD_DIR/package-check; installs nothing.
set -euo pipefail

usage="usage: package_test.sh BUILD_DIR VERSION CMAKE CPACK"
build=$(cd "${1:?$usage}" && pwd)
version=${2:?$usage}
cmake=${3:?$usage}
cpack=${4:?$usage}

scratch=$build/package-check
rm -rf "$scratch"
mkdir -p "$scratch"
app_pid=""
cleanup() { [[ -n "$app_pid" ]] && kill "$app_pid" 2>/dev/null || true; }
trap cleanup EXIT

app_id=io.github.molvara.Molvara
icon_sizes=(16 22 24 32 48 64 128 256)
font_packages=(fonts-liberation2 fonts-gamaliel fonts-roboto-unhinted fonts-dancingscript)
# What a user gets, relative to the prefix.
expected_files=(
  bin/molvara
  libexec/molvara/molvara-picture-reader
  share/applications/$app_id.desktop
  share/metainfo/$app_id.metainfo.xml
  share/man/man1/molvara.1.gz
  share/doc/molvara/copyright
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
stage=$scratch/stage
if ! DESTDIR=$stage "$cmake" --install "$build" --prefix /usr >"$scratch/install.log" 2>&1; then
  cat "$scratch/install.log" >&2
  fail "cmake --install failed"
  exit 1
fi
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
# input: a BMP of one red pixel, answered with a header, then the pixel (in the order blue,
# green, red, alpha).
printf 'BM\x3a\0\0\0\0\0\0\0\x36\0\0\0\x28\0\0\0\x01\0\0\0\x01\0\0\0\x01\0\x18\0\0\0\0\0\x04\0\0\0\x13\x0b\0\0\x13\x0b\0\0\0\0\0\0\0\0\0\0\0\0\xff\0' >"$scratch/dot.bmp"
if answer=$(QT_QPA_PLATFORM=offscreen "$stage/usr/libexec/molvara/molvara-picture-reader" <"$scratch/dot.bmp" 2>/dev/null | od -A n -t x1 | tr -d ' \n') &&
  [[ "$answer" == *0000ffff ]] && [[ ${#answer} -eq 48 ]]; then
  pass "the installed picture reader reads a picture"
else
  fail "the installed picture reader answered '$answer'"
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
deb=$scratch/deb/molvara_${version}_$(dpkg --print-architecture).deb
if ! (cd "$scratch" && "$cpack" --config "$build/CPackConfig.cmake" -G DEB -B "$scratch/deb") \
  >"$scratch/cpack.log" 2>&1 || [[ ! -f "$deb" ]]; then
  cat "$scratch/cpack.log" >&2
  fail "cpack did not make $(basename "$deb")"
  exit 1
fi
pass "cpack made $(basename "$deb")"

depends=$(dpkg-deb -f "$deb" Depends)
for package in "${font_packages[@]}" libqt6widgets6; do
  grep -qE "(^|, )$package( |,|$)" <<<"$depends" || fail "Depends lacks $package: $depends"
done
pass "Depends names the fonts and Qt: $depends"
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

root=$scratch/unpacked
dpkg -x "$deb" "$root"
check_command_line "$root/usr/bin/molvara" "unpacked program"

# Started for real on the offscreen platform, it must still run after a second (the splash window
# is painted by then) and end by the signal it is sent, not by a failure of its own.
log=$scratch/offscreen.log
without_display env QT_QPA_PLATFORM=offscreen "$root/usr/bin/molvara" >"$log" 2>&1 &
app_pid=$!
sleep 1
if kill -0 "$app_pid" 2>/dev/null; then
  kill -TERM "$app_pid"
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  if [[ $status -eq 143 ]] && ! grep -q '^molvara: ' "$log"; then
    pass "the unpacked program runs on the offscreen platform and ends on SIGTERM"
  else
    fail "the unpacked program ended with status $status: $(cat "$log")"
  fi
else
  status=0
  wait "$app_pid" || status=$?
  app_pid=""
  fail "the unpacked program ended by itself within a second, status $status: $(cat "$log")"
fi

if ((failures > 0)); then
  echo "$failures check(s) failed; the scratch folder is $scratch" >&2
  exit 1
fi
echo "All package checks passed"
