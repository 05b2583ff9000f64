#!/usr/bin/env bash
# The Windows packages under Wine: the installer installs silently per machine
# with a Start-menu shortcut and an Add/Remove Programs entry, upgrades an
# installation where it is (also one the earlier installer made), refuses to
# touch an installation whose program runs (installer and uninstaller, with a
# non-zero exit code), leaves nothing where its folder cannot be written,
# and its uninstaller leaves nothing behind; the zip
# holds the same files.
#   installer_test.sh BUILD_DIR PREFIX PROBE.exe
set -euo pipefail
build=$1 prefix=$2 probe_exe=$3
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh"
log=$wine_session_log

cd "$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
[[ -n $version ]] || fail "no version in CPackConfig.cmake"
rm -f tetelek-*-setup.exe tetelek-*-windows.zip
cpack >>"$log" 2>&1 || fail "cpack (see $log)"
setup=$build/tetelek-$version-setup.exe zip=tetelek-$version-windows.zip
[[ -f $setup && -f $zip ]] || fail "no $setup or $zip"
file "$setup" | grep -q 'PE32+ executable (GUI) x86-64' || fail "$setup is not a 64-bit Windows program"
files=(LICENSE.txt tetelek.exe)
contents=$(unzip -Z1 "$zip")
for name in "${files[@]}"; do
    grep -qx "tetelek-$version-windows/$name" <<<"$contents" || fail "$zip lacks $name"
done

# What the installer packs (each package strips the program itself: the
# zip's differs in its time stamp).
staged=$build/_CPack_Packages/win64/NSIS/tetelek-$version-setup
drive=$WINEPREFIX/drive_c
programs="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
key='HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall\Tetelek'
vendor_key='HKLM\Software\The tetelek developers'

status=0 # of the last Windows program run by `run`
run() {
    status=0
    timeout -k 5 120 wine "$@" </dev/null >>"$log" 2>&1 || status=$?
}

# The Unix path of a Windows path on drive C.
unix_path() {
    local path=${1#C:\\}
    echo "$drive/${path//\\//}"
}

# Every line of the prefix's registry that names the program, keys without
# their times. Stops the Wine server, which writes the registry out.
registry_traces() {
    wine_prefix_stop
    grep -ih tetelek "$WINEPREFIX"/*.reg | sed 's/^\(\[.*\]\) [0-9]*$/\1/' | sort || true
}

# The Add/Remove entry as "name type value" lines, sorted.
entry() {
    timeout -k 5 60 wine reg query "$key" </dev/null 2>>"$log" | tr -d '\r' |
        sed -n 's/^    \([^ ]*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2 \3/p' | sort
}

# The installation in folder $1: the package's files, the uninstaller, the
# shortcut, and the entry with exactly these values and types.
check_installed() {
    local folder=$1 dir size_kb
    dir=$(unix_path "$folder")
    for name in "${files[@]}"; do
        cmp -s "$staged/$name" "$dir/$name" || fail "$dir/$name is not the package's"
    done
    [[ -f $dir/Uninstall.exe ]] || fail "no uninstaller in $dir"
    [[ -f $programs/Tetelek.lnk ]] || fail "no Start-menu shortcut"
    [[ ! -e $programs/Tetelek ]] || fail "a Start-menu folder: $(ls "$programs/Tetelek")"
    size_kb=$(($(cat "$dir"/* | wc -c) / 1024))
    local expected actual
    expected=$(sort <<EOF
DisplayIcon REG_SZ $folder\\tetelek.exe
DisplayName REG_SZ Tetelek
DisplayVersion REG_SZ $version
EstimatedSize REG_DWORD size
InstallLocation REG_SZ $folder
NoModify REG_DWORD 0x1
NoRepair REG_DWORD 0x1
Publisher REG_SZ The tetelek developers
QuietUninstallString REG_SZ "$folder\\Uninstall.exe" /S _?=$folder
UninstallString REG_SZ "$folder\\Uninstall.exe"
EOF
    )
    actual=$(entry)
    local estimated
    estimated=$(sed -n 's/^EstimatedSize REG_DWORD \(0x[0-9a-f]*\)$/\1/p' <<<"$actual")
    [[ -n $estimated ]] && ((estimated >= size_kb - 3 && estimated <= size_kb + 3)) ||
        fail "EstimatedSize ${estimated:-missing}, the files take $size_kb KiB"
    actual=$(sed 's/^EstimatedSize REG_DWORD .*/EstimatedSize REG_DWORD size/' <<<"$actual")
    [[ $actual == "$expected" ]] ||
        fail "Add/Remove entry:"$'\n'"$actual"$'\n'"not:"$'\n'"$expected"
    [[ $(grep -c '^DisplayName REG_SZ Tetelek$' < <(timeout -k 5 60 wine reg query \
        'HKLM\Software\Microsoft\Windows\CurrentVersion\Uninstall' /s </dev/null 2>>"$log" |
        tr -d '\r' | sed 's/^ *\([^ ]*\) \+\(REG_[A-Z_]*\) \+/\1 \2 /')) -eq 1 ]] ||
        fail "not exactly one Add/Remove entry"
}

# Nothing of the program left: files, folder, shortcut, keys, any trace in the
# registry that was not there before.
check_removed() {
    local dir
    dir=$(unix_path "$1")
    [[ ! -e $dir ]] || fail "left after uninstalling: $dir: $(ls -A "$dir")"
    [[ ! -e $programs/Tetelek.lnk && ! -e $programs/Tetelek ]] || fail "Start-menu entry left"
    [[ $(registry_traces) == "$registry_before" ]] ||
        fail "left in the registry:"$'\n'"$(diff <(echo "$registry_before") <(registry_traces))"
}

# The uninstaller as its QuietUninstallString runs it. The words after the
# quoted program go as they are, so that Wine passes the command line
# unchanged (NSIS reads _?= up to its end).
quiet_uninstall() {
    local quiet words
    quiet=$(entry | sed -n 's/^QuietUninstallString REG_SZ //p')
    [[ $quiet == \"*\"\ * ]] || fail "QuietUninstallString: $quiet"
    read -ra words <<<"${quiet#\"*\" }"
    quiet=${quiet#\"}
    run "${quiet%%\"*}" "${words[@]}"
}

# The state of an installation, to compare before and after a refusal.
snapshot() {
    (cd "$(unix_path "$1")" && sha256sum -- *)
    ls "$programs"
    entry
}

default='C:\Program Files\Tetelek' custom='C:\Tanari Tetelek'
locked='C:\Locked' partial='C:\Partial'
# What a failed run may have left in the shared prefix goes first.
rm -rf "$(unix_path "$default")" "$(unix_path "$custom")" "$(unix_path "$partial")" \
    "$programs/Tetelek.lnk" "$programs/Tetelek"
rm -f "$(unix_path "$locked")"
for k in "$key" "$vendor_key"; do
    timeout -k 5 60 wine reg delete "$k" /f </dev/null >/dev/null 2>&1 || true
done
registry_before=$(registry_traces)
# Installers are windowed programs even when silent: give them a display.
xsession_start 96

# A fresh installation, then one over it.
run "$setup" /S
((status == 0)) || fail "installer: exit code $status (see $log)"
check_installed "$default"
echo "x" >>"$(unix_path "$default")/LICENSE.txt"
run "$setup" /S
((status == 0)) || fail "installer over an installation: exit code $status (see $log)"
check_installed "$default"

# A running copy: both refuse with a non-zero exit code and change nothing.
# The licence is made to differ, so that a file replaced would show.
wine_session_run "$default\\tetelek.exe"
echo "x" >>"$(unix_path "$default")/LICENSE.txt"
before=$(snapshot "$default")
run "$setup" /S
((status != 0)) || fail "installer over a running copy: exit code 0"
[[ $(snapshot "$default") == "$before" ]] || fail "installer over a running copy changed it"
quiet_uninstall
((status != 0)) || fail "uninstaller while the program runs: exit code 0"
[[ $(snapshot "$default") == "$before" ]] || fail "uninstaller while the program runs changed it"
wine_session_close
run "$setup" /S
((status == 0)) || fail "installer after the program ended: exit code $status"
check_installed "$default"
quiet_uninstall
((status == 0)) || fail "uninstaller: exit code $status (see $log)"
# It has handed over to its copy in the temporary folder: wait for Wine to go idle.
timeout -k 5 60 wineserver -w || true
check_removed "$default"

# What the earlier installer left, in a folder of the user's choice: its own
# entry values (NoModify and NoRepair as text), a key of the vendor's naming
# the folder, a Start-menu folder with an uninstaller shortcut. The upgrade
# goes into that folder and leaves only what this installer makes.
read -ra words <<<"/D=$custom" # unquoted on the command line, as NSIS wants it
run "$setup" /S "${words[@]}"
((status == 0)) || fail "installer into $custom: exit code $status"
earlier=$WINEPREFIX/earlier.reg folder=${custom//\\/\\\\}
cat >"$earlier" <<EOF
REGEDIT4

[${key/HKLM/HKEY_LOCAL_MACHINE}]
"DisplayName"="Tetelek"
"DisplayVersion"="1.0.0"
"Publisher"="The tetelek developers"
"UninstallString"="\"$folder\\\\Uninstall.exe\""
"NoRepair"="1"
"NoModify"="1"
"DisplayIcon"="$folder\\\\tetelek.exe"
"Contact"="dev@tetelek.invalid"
"StartMenu"="Tetelek"
"EstimatedSize"=dword:00000100

[${vendor_key/HKLM/HKEY_LOCAL_MACHINE}\\Tetelek]
@="$folder"
"Start Menu Folder"="Tetelek"
EOF
timeout -k 5 60 wine reg delete "$key" /f </dev/null >>"$log" 2>&1 || fail "reg delete"
timeout -k 5 60 wine reg import "$(winepath_of "$earlier")" </dev/null >>"$log" 2>&1 || fail "reg import"
rm -f "$earlier" "$programs/Tetelek.lnk"
mkdir -p "$programs/Tetelek"
touch "$programs/Tetelek/Tetelek.lnk" "$programs/Tetelek/Uninstall.lnk"
echo "x" >>"$(unix_path "$custom")/tetelek.exe"
run "$setup" /S
((status == 0)) || fail "installer over the earlier installation: exit code $status"
[[ ! -e $(unix_path "$default") ]] || fail "the upgrade went to $default, not $custom"
check_installed "$custom"
timeout -k 5 60 wine reg query "$vendor_key" </dev/null >/dev/null 2>&1 && fail "$vendor_key left"
# Started as a user does it, the uninstaller hands over at once.
run "$custom\\Uninstall.exe" /S
((status == 0)) || fail "uninstaller: exit code $status"
timeout -k 5 60 wineserver -w || true
check_removed "$custom"

# An installation that cannot be written stops with exit code 2 and leaves
# nothing: no entry, no shortcut, no file of its own. C:\Locked is a folder
# nobody may write, root included (one of procfs's); in C:\Partial the
# program's name is taken by a folder, so that the licence is in before the
# copying stops.
ln -s /proc/sys "$(unix_path "$locked")"
mkdir -p "$(unix_path "$partial")/tetelek.exe"
for folder in "$locked" "$partial"; do
    before=$(ls -A "$(unix_path "$folder")/")
    read -ra words <<<"/D=$folder"
    run "$setup" /S "${words[@]}"
    ((status == 2)) || fail "installer into $folder, which cannot be written: exit code $status, not 2"
    [[ $(ls -A "$(unix_path "$folder")/") == "$before" ]] ||
        fail "a failed installation left in $folder: $(ls -A "$(unix_path "$folder")/")"
    [[ ! -e $programs/Tetelek.lnk ]] || fail "a failed installation left its shortcut"
    [[ $(registry_traces) == "$registry_before" ]] ||
        fail "a failed installation left in the registry:"$'\n'"$(diff <(echo "$registry_before") <(registry_traces))"
done
rm -f "$(unix_path "$locked")"
rm -rf "$(unix_path "$partial")"

echo "ok: $setup installs, upgrades, refuses while the program runs, uninstalls; $zip holds ${files[*]}"
