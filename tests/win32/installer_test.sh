#!/usr/bin/env bash
# The Windows packages: the installer installs silently per machine into
# Program Files with a Start-menu shortcut and an Add/Remove Programs entry,
# and its uninstaller removes all of it; the zip holds the same files.
#   installer_test.sh BUILD_DIR PREFIX
set -euo pipefail
build=$1 prefix=$2
scripts=$(cd "$(dirname "${BASH_SOURCE[0]}")/../../scripts" && pwd)
source "$scripts/xsession.sh"
source "$scripts/wine-prefix.sh"
unset WINEDLLOVERRIDES WINEDEBUG
wine_prefix_env "$prefix"
wine_prefix_create
log=${prefix%/}.aside/installer_test.log
: >"$log"

fail() {
    echo "FAIL: $*" >&2
    exit 1
}
trap 'wine_prefix_stop; xsession_stop' EXIT

cd "$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
[[ -n $version ]] || fail "no version in CPackConfig.cmake"
rm -f tetelek-*-setup.exe tetelek-*-windows.zip
cpack >>"$log" 2>&1 || fail "cpack (see $log)"
setup=tetelek-$version-setup.exe zip=tetelek-$version-windows.zip
[[ -f $setup && -f $zip ]] || fail "no $setup or $zip"
file "$setup" | grep -q 'PE32+ executable (GUI) x86-64' || fail "$setup is not a 64-bit Windows program"

expected=(LICENSE.txt)
[[ -f app/windows/tetelek.exe ]] && expected+=(tetelek.exe)
contents=$(unzip -Z1 "$zip")
for name in "${expected[@]}"; do
    grep -qx "tetelek-$version-windows/$name" <<<"$contents" || fail "$zip lacks $name"
done

dir="$WINEPREFIX/drive_c/Program Files/Tetelek"
menu="$WINEPREFIX/drive_c/ProgramData/Microsoft/Windows/Start Menu/Programs/Tetelek"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tetelek'
[[ ! -e $dir ]] || fail "$dir there before the installation"

# Installers are windowed programs even when silent: give them a display.
wine_prefix_stop
xsession_start 96
timeout -k 5 120 wine "$build/$setup" /S </dev/null >>"$log" 2>&1 || fail "installer failed (see $log)"
timeout -k 5 60 wineserver -w || true

for name in "${expected[@]}" Uninstall.exe; do
    [[ -f $dir/$name ]] || fail "not installed: $name"
done
[[ -f $menu/Tetelek.lnk ]] || fail "no Start-menu shortcut"
entry=$(timeout -k 5 60 wine reg query "$key" </dev/null 2>>"$log" | tr -d '\r')
for line in "DisplayName +REG_SZ +Tetelek" "DisplayVersion +REG_SZ +$version" \
    "Publisher +REG_SZ +The tetelek developers" \
    'DisplayIcon +REG_SZ +C:\\Program Files\\Tetelek\\tetelek.exe' \
    'UninstallString +REG_SZ +"C:\\Program Files\\Tetelek\\Uninstall.exe"' \
    "EstimatedSize +REG_DWORD +0x[0-9a-f]+"; do
    grep -Eq "^ +$line\$" <<<"$entry" || { echo "$entry" >&2; fail "Add/Remove Programs entry lacks: $line"; }
done

# The uninstaller copies itself away and returns at once: wait for Wine to go idle.
timeout -k 5 120 wine "C:\\Program Files\\Tetelek\\Uninstall.exe" /S </dev/null >>"$log" 2>&1 ||
    fail "uninstaller failed (see $log)"
timeout -k 5 60 wineserver -w || true
[[ ! -e $dir ]] || fail "left after uninstalling: $(ls "$dir")"
[[ ! -e $menu ]] || fail "Start-menu folder left after uninstalling"
if timeout -k 5 60 wine reg query "$key" </dev/null >/dev/null 2>&1; then
    fail "Add/Remove Programs entry left after uninstalling"
fi
echo "ok: $setup installed and uninstalled; $zip holds ${expected[*]}"
