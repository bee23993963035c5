#!/usr/bin/env bash
# Builds the Debian package of a configured build folder and checks it as a user's machine would meet it:
# lintian finds no error, apt installs it with what dpkg-shlibdeps says it needs, the installed command line
# calculates a delivered example with a fresh HOME (and links no Qt) and starts the installed screens
# program, the launcher and the AppStream file validate, a delivered vehicle is of the package's file type and
# opens with the launcher, and apt removes it leaving nothing behind.
# Installs what it needs (lintian, desktop-file-utils, appstream, dpkg-dev) when missing, as root or
# through sudo. Usage: scripts/check-package.sh [BUILD_DIR]   (default: build). Any failure exits non-zero.
set -euo pipefail
cd "$(dirname "${BASH_SOURCE[0]}")/.."
build=$(realpath "${1:-build}")
# shellcheck source=scripts/setup.sh
source scripts/setup.sh
# xdg-mime reads the shared MIME database through mimetype (libfile-mimeinfo-perl), not through file.
LW_PACKAGES=(lintian desktop-file-utils appstream dpkg-dev file shared-mime-info xdg-utils libfile-mimeinfo-perl)
lw_install_packages
[ -f "$build/CMakeCache.txt" ] || { echo "check-package: $build is not a configured build folder" >&2; exit 1; }

app_id=io.github.launchwise.launchwise
work=$(mktemp -d)
installed=
finish() {
  local status=$?
  if [ -n "$installed" ]; then
    lw_as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq launchwise >/dev/null 2>&1 || true
  fi
  rm -rf "$work"
  [ $status = 0 ] || echo "check-package: FAILED" >&2
  exit $status
}
trap finish EXIT
fail() { echo "check-package: $*" >&2; exit 1; }

echo "==> Building the package"
rm -f "$build"/launchwise_*.deb
cmake --build "$build" --target package >"$work/package.log" 2>&1 || { cat "$work/package.log" >&2; fail "cpack failed"; }
debs=("$build"/launchwise_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "expected one launchwise_*.deb in $build, found: ${debs[*]}"
deb=${debs[0]}
echo "    $(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"

echo "==> lintian (errors fail, warnings are listed)"
lintian --fail-on error "$deb" || fail "lintian found errors"

echo "==> Installing with apt"
if dpkg-query -W -f='${Status}' launchwise 2>/dev/null | grep -q "install ok installed"; then
  fail "a launchwise package is installed already; remove it first (apt-get remove launchwise)"
fi
cp "$deb" "$work/"  # apt reads a local package as the _apt user: a folder it can enter
chmod 755 "$work" && chmod 644 "$work/$(basename "$deb")"
installed=yes
lw_as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "$work/$(basename "$deb")" \
  >"$work/apt.log" 2>&1 || { cat "$work/apt.log" >&2; fail "apt-get install failed"; }

echo "==> Running the installed program"
[ -x /usr/bin/launchwise ] || fail "/usr/bin/launchwise is not installed"
if readelf -d /usr/bin/launchwise | grep -E 'NEEDED.*(Qt|qcustomplot)'; then
  fail "/usr/bin/launchwise links Qt"
fi
example=/usr/share/launchwise/LWPFiles/EXAMPLES/V8AUTO
[ -f "$example" ] || fail "the delivered example $example is not installed"
user="$work/user"
mkdir -p "$user"
run() { env -i PATH=/usr/bin:/bin HOME="$user" QT_QPA_PLATFORM=offscreen "$@"; }
run /usr/bin/launchwise calc "$example" >"$work/slip.txt" 2>"$work/calc.err" \
  || { cat "$work/slip.txt" "$work/calc.err" >&2; fail "launchwise calc failed"; }
grep -q "1/4 mile" "$work/slip.txt" || { cat "$work/slip.txt" >&2; fail "launchwise calc printed no time slip"; }
[ -d "$user/.local/share/launchwise/LWPFiles" ] || fail "no program folder was made in the new HOME"
# The same slip as the build folder's program.
env -i PATH=/usr/bin:/bin HOME="$work/user-build" "$build/launchwise" calc "$example" >"$work/slip-build.txt" \
  || fail "the build folder's launchwise calc failed"
cmp -s "$work/slip.txt" "$work/slip-build.txt" || { diff "$work/slip-build.txt" "$work/slip.txt" >&2; fail "the installed program printed another slip"; }
# The screens program, started by the command line with the libraries the package brought in.
run /usr/bin/launchwise screenshot --screen main --out "$work/main.png" >"$work/shot.log" 2>&1 \
  || { cat "$work/shot.log" >&2; fail "launchwise screenshot (the screens program) failed"; }
[ -s "$work/main.png" ] || fail "launchwise screenshot wrote no picture"

echo "==> Validating the launcher and the AppStream file"
desktop-file-validate "/usr/share/applications/$app_id.desktop" || fail "desktop-file-validate failed"
exec_line=$(sed -n 's/^Exec=//p' "/usr/share/applications/$app_id.desktop")
exec_path=${exec_line% %f}
[ "$exec_line" = "$exec_path %f" ] || fail "the launcher does not take a file: Exec=$exec_line"
[ -x "$exec_path" ] || fail "the launcher starts '$exec_path', which is not an installed program"
appstreamcli validate --no-net "/usr/share/metainfo/$app_id.metainfo.xml" || fail "appstreamcli validate failed"

echo "==> The vehicle file type"
type=$(run xdg-mime query filetype "$example") || fail "xdg-mime query filetype failed"
[ "$type" = application/x-launchwise-vehicle ] || fail "$example is of type '$type', not application/x-launchwise-vehicle"
opener=$(run xdg-mime query default application/x-launchwise-vehicle) || fail "xdg-mime query default failed"
[ "$opener" = "$app_id.desktop" ] || fail "a vehicle file opens with '$opener', not $app_id.desktop"

echo "==> Removing"
lw_as_root env DEBIAN_FRONTEND=noninteractive apt-get remove -y -qq launchwise >"$work/remove.log" 2>&1 \
  || { cat "$work/remove.log" >&2; fail "apt-get remove failed"; }
installed=
if dpkg-query -W -f='${Status}' launchwise 2>/dev/null | grep -q "install ok installed"; then
  fail "launchwise is still installed after apt-get remove"
fi
for left in /usr/bin/launchwise /usr/libexec/launchwise /usr/share/launchwise "/usr/share/applications/$app_id.desktop" \
  "/usr/share/mime/packages/$app_id.xml" /usr/share/mime/application/x-launchwise-vehicle.xml; do
  [ ! -e "$left" ] || fail "$left is left after apt-get remove"
done
echo "check-package: all checks passed ($(basename "$deb"))"
