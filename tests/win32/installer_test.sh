#!/usr/bin/env bash
# The Windows packages under Wine: the installer installs silently for all
# users and for the current user alone, each mode with its own folder,
# Start-menu shortcut and Add/Remove Programs entry in its own hive, upgrades
# an installation where it is (also one the earlier installer made), refuses
# to touch an installation whose program runs (installer and uninstaller,
# with a non-zero exit code), leaves nothing where its folder cannot be
# written, and each mode's uninstaller removes what that mode wrote and
# nothing else; the zip holds the same files. Under Wine the user is always an
# administrator: a standard user's default and refusal of /AllUsers are not
# reached here.
#   installer_test.sh BUILD_DIR PREFIX PROBE.exe
set -euo pipefail
build=$1 prefix=$2 probe_exe=$3
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"
source "$(dirname "${BASH_SOURCE[0]}")/../../scripts/wine-session.sh" "$probe_exe" "$prefix" installer_test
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
uninstall_key='Software\Microsoft\Windows\CurrentVersion\Uninstall\Tetelek'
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

# One of the current user's folders, as Windows names it.
user_folder() {
    timeout -k 5 60 wine cmd.exe /c echo "%$1%" </dev/null 2>>"$log" | tr -d '\r'
}
local_appdata=$(user_folder LOCALAPPDATA) appdata=$(user_folder APPDATA)
[[ $local_appdata == C:\\* && $appdata == C:\\* ]] || fail "no user folders: $local_appdata $appdata"

# Where each mode puts things: the default folder, the Start menu, the hive.
declare -A default_of programs_of hive_of
default_of[AllUsers]='C:\Program Files\Tetelek'
default_of[CurrentUser]="$local_appdata\\Programs\\Tetelek"
programs_of[AllUsers]="$drive/ProgramData/Microsoft/Windows/Start Menu/Programs"
programs_of[CurrentUser]="$(unix_path "$appdata")/Microsoft/Windows/Start Menu/Programs"
hive_of[AllUsers]=HKLM hive_of[CurrentUser]=HKCU

# Every line of the prefix's registry that names the program, keys without
# their times. Stops the Wine server, which writes the registry out.
registry_traces() {
    wine_prefix_stop
    grep -ih tetelek "$WINEPREFIX"/*.reg | sed 's/^\(\[.*\]\) [0-9]*$/\1/' | sort || true
}

# Mode $1's Add/Remove entry as "name type value" lines, sorted.
entry() {
    timeout -k 5 60 wine reg query "${hive_of[$1]}\\$uninstall_key" </dev/null 2>>"$log" |
        tr -d '\r' | sed -n 's/^    \([^ ]*\)    \(REG_[A-Z_]*\)    \(.*\)$/\1 \2 \3/p' | sort
}

# Mode $1's installation in folder $2 (default: the mode's): the package's
# files, the uninstaller, the shortcut in the mode's Start menu, and the
# entry in the mode's hive with exactly these values and types, the only one
# there.
check_installed() {
    local mode=$1 folder=${2:-${default_of[$1]}} dir size_kb programs=${programs_of[$1]}
    dir=$(unix_path "$folder")
    for name in "${files[@]}"; do
        cmp -s "$staged/$name" "$dir/$name" || fail "$mode: $dir/$name is not the package's"
    done
    [[ -f $dir/Uninstall.exe ]] || fail "$mode: no uninstaller in $dir"
    [[ -f $programs/Tetelek.lnk ]] || fail "$mode: no Start-menu shortcut in $programs"
    [[ ! -e $programs/Tetelek ]] || fail "$mode: a Start-menu folder: $(ls "$programs/Tetelek")"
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
QuietUninstallString REG_SZ "$folder\\Uninstall.exe" /S /$mode _?=$folder
UninstallString REG_SZ "$folder\\Uninstall.exe" /$mode
EOF
    )
    actual=$(entry "$mode")
    local estimated
    estimated=$(sed -n 's/^EstimatedSize REG_DWORD \(0x[0-9a-f]*\)$/\1/p' <<<"$actual")
    [[ -n $estimated ]] && ((estimated >= size_kb - 3 && estimated <= size_kb + 3)) ||
        fail "$mode: EstimatedSize ${estimated:-missing}, the files take $size_kb KiB"
    actual=$(sed 's/^EstimatedSize REG_DWORD .*/EstimatedSize REG_DWORD size/' <<<"$actual")
    [[ $actual == "$expected" ]] ||
        fail "$mode: Add/Remove entry:"$'\n'"$actual"$'\n'"not:"$'\n'"$expected"
    [[ $(grep -c '^DisplayName REG_SZ Tetelek$' < <(timeout -k 5 60 wine reg query \
        "${hive_of[$mode]}\\Software\\Microsoft\\Windows\\CurrentVersion\\Uninstall" /s \
        </dev/null 2>>"$log" | tr -d '\r' | sed 's/^ *\([^ ]*\) \+\(REG_[A-Z_]*\) \+/\1 \2 /')) -eq 1 ]] ||
        fail "$mode: not exactly one Add/Remove entry in ${hive_of[$mode]}"
}

# Nothing of mode $1's installation in folder $2 (default: the mode's) left:
# files, folder, shortcut, entry.
check_mode_removed() {
    local mode=$1 dir programs=${programs_of[$1]}
    dir=$(unix_path "${2:-${default_of[$1]}}")
    [[ ! -e $dir ]] || fail "$mode: left after uninstalling: $dir: $(ls -A "$dir")"
    [[ ! -e $programs/Tetelek.lnk && ! -e $programs/Tetelek ]] || fail "$mode: Start-menu entry left"
    [[ -z $(entry "$mode") ]] || fail "$mode: Add/Remove entry left in ${hive_of[$mode]}"
}

# Nothing of the program left in either mode (the installation for all users
# in folder $1, default its own), nor any trace in the registry that was not
# there before.
check_removed() {
    check_mode_removed AllUsers "${1:-}"
    check_mode_removed CurrentUser
    [[ $(registry_traces) == "$registry_before" ]] ||
        fail "left in the registry:"$'\n'"$(diff <(echo "$registry_before") <(registry_traces))"
}

# Mode $1's uninstaller as its QuietUninstallString runs it; then, where it
# did not refuse, a wait for the copy in the temporary folder it hands over
# to. The words after the
# quoted program go as they are, so that Wine passes the command line
# unchanged (NSIS reads _?= up to its end).
quiet_uninstall() {
    local quiet words
    quiet=$(entry "$1" | sed -n 's/^QuietUninstallString REG_SZ //p')
    [[ $quiet == \"*\"\ * ]] || fail "$1: QuietUninstallString: $quiet"
    read -ra words <<<"${quiet#\"*\" }"
    quiet=${quiet#\"}
    run "${quiet%%\"*}" "${words[@]}"
    if ((status == 0)); then timeout -k 5 60 wineserver -w || true; fi
}

# The state of mode $1's installation, to compare before and after.
snapshot() {
    (cd "$(unix_path "${default_of[$1]}")" && sha256sum -- *)
    ls "${programs_of[$1]}"
    entry "$1"
}

custom='C:\Tanari Tetelek' locked='C:\Locked' partial='C:\Partial'
# What a failed run may have left in the shared prefix goes first.
for mode in AllUsers CurrentUser; do
    rm -rf "$(unix_path "${default_of[$mode]}")" "${programs_of[$mode]}/Tetelek.lnk" \
        "${programs_of[$mode]}/Tetelek"
    timeout -k 5 60 wine reg delete "${hive_of[$mode]}\\$uninstall_key" /f </dev/null >/dev/null 2>&1 || true
done
rm -rf "$(unix_path "$custom")" "$(unix_path "$partial")"
rm -f "$(unix_path "$locked")"
timeout -k 5 60 wine reg delete "$vendor_key" /f </dev/null >/dev/null 2>&1 || true
registry_before=$(registry_traces)
# Installers are windowed programs even when silent: give them a display.
xsession_start 96

# A fresh installation by an administrator without a flag is for all users;
# then one over it by the flag. The licence is made to differ, so that a file
# replaced would show.
run "$setup" /S
((status == 0)) || fail "installer: exit code $status (see $log)"
check_installed AllUsers
[[ -z $(entry CurrentUser) ]] || fail "an installation for all users wrote the current user's entry"
echo "x" >>"$(unix_path "${default_of[AllUsers]}")/LICENSE.txt"
run "$setup" /S /AllUsers
((status == 0)) || fail "installer over an installation: exit code $status (see $log)"
check_installed AllUsers

# For the current user beside it: its own folder, shortcut and entry, the
# installation for all users untouched. Without a flag, the installer
# upgrades the current user's copy first.
echo "x" >>"$(unix_path "${default_of[AllUsers]}")/LICENSE.txt"
all_users=$(snapshot AllUsers)
run "$setup" /S /CurrentUser
((status == 0)) || fail "installer for the current user: exit code $status (see $log)"
check_installed CurrentUser
echo "x" >>"$(unix_path "${default_of[CurrentUser]}")/LICENSE.txt"
run "$setup" /S
((status == 0)) || fail "installer over two installations: exit code $status (see $log)"
check_installed CurrentUser
[[ $(snapshot AllUsers) == "$all_users" ]] ||
    fail "an installation for the current user changed the one for all users"

# A running copy: in either mode, installer and uninstaller refuse with a
# non-zero exit code and change nothing.
for mode in AllUsers CurrentUser; do
    wine_session_run "${default_of[$mode]}\\tetelek.exe"
    echo "x" >>"$(unix_path "${default_of[$mode]}")/LICENSE.txt"
    before=$(snapshot "$mode")
    run "$setup" /S "/$mode"
    ((status != 0)) || fail "$mode: installer over a running copy: exit code 0"
    [[ $(snapshot "$mode") == "$before" ]] || fail "$mode: installer over a running copy changed it"
    quiet_uninstall "$mode"
    ((status != 0)) || fail "$mode: uninstaller while the program runs: exit code 0"
    [[ $(snapshot "$mode") == "$before" ]] || fail "$mode: uninstaller while the program runs changed it"
    wine_session_close
    run "$setup" /S "/$mode"
    ((status == 0)) || fail "$mode: installer after the program ended: exit code $status"
    check_installed "$mode"
done

# Each mode's uninstaller removes what its mode wrote, and leaves the other.
all_users=$(snapshot AllUsers)
quiet_uninstall CurrentUser
((status == 0)) || fail "uninstaller for the current user: exit code $status (see $log)"
check_mode_removed CurrentUser
[[ $(snapshot AllUsers) == "$all_users" ]] ||
    fail "the current user's uninstaller changed the installation for all users"
check_installed AllUsers
quiet_uninstall AllUsers
((status == 0)) || fail "uninstaller: exit code $status (see $log)"
check_removed

# Started as a user does it, without a flag, the current user's uninstaller
# finds its mode by its folder and hands over at once.
run "$setup" /S /CurrentUser
((status == 0)) || fail "installer for the current user: exit code $status"
run "${default_of[CurrentUser]}\\Uninstall.exe" /S
((status == 0)) || fail "uninstaller for the current user: exit code $status"
timeout -k 5 60 wineserver -w || true
check_removed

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

[HKEY_LOCAL_MACHINE\\$uninstall_key]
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
programs=${programs_of[AllUsers]}
timeout -k 5 60 wine reg delete "HKLM\\$uninstall_key" /f </dev/null >>"$log" 2>&1 || fail "reg delete"
timeout -k 5 60 wine reg import "$(winepath_of "$earlier")" </dev/null >>"$log" 2>&1 || fail "reg import"
rm -f "$earlier" "$programs/Tetelek.lnk"
mkdir -p "$programs/Tetelek"
touch "$programs/Tetelek/Tetelek.lnk" "$programs/Tetelek/Uninstall.lnk"
echo "x" >>"$(unix_path "$custom")/tetelek.exe"
run "$setup" /S
((status == 0)) || fail "installer over the earlier installation: exit code $status"
[[ ! -e $(unix_path "${default_of[AllUsers]}") ]] ||
    fail "the upgrade went to ${default_of[AllUsers]}, not $custom"
check_installed AllUsers "$custom"
timeout -k 5 60 wine reg query "$vendor_key" </dev/null >/dev/null 2>&1 && fail "$vendor_key left"
# Started as a user does it, the uninstaller hands over at once.
run "$custom\\Uninstall.exe" /S
((status == 0)) || fail "uninstaller: exit code $status"
timeout -k 5 60 wineserver -w || true
check_removed "$custom"

# An installation that cannot be written stops with exit code 2 and leaves
# nothing, in either mode: no entry, no shortcut, no file of its own.
# C:\Locked is a folder nobody may write, root included (one of procfs's);
# in C:\Partial the program's name is taken by a folder, so that the licence
# is in before the copying stops.
ln -s /proc/sys "$(unix_path "$locked")"
mkdir -p "$(unix_path "$partial")/tetelek.exe"
for mode in AllUsers CurrentUser; do
    for folder in "$locked" "$partial"; do
        before=$(ls -A "$(unix_path "$folder")/")
        read -ra words <<<"/D=$folder"
        run "$setup" /S "/$mode" "${words[@]}"
        ((status == 2)) ||
            fail "$mode: installer into $folder, which cannot be written: exit code $status, not 2"
        [[ $(ls -A "$(unix_path "$folder")/") == "$before" ]] ||
            fail "$mode: a failed installation left in $folder: $(ls -A "$(unix_path "$folder")/")"
        [[ ! -e ${programs_of[$mode]}/Tetelek.lnk ]] || fail "$mode: a failed installation left its shortcut"
        [[ $(registry_traces) == "$registry_before" ]] ||
            fail "$mode: a failed installation left in the registry:"$'\n'"$(diff <(echo "$registry_before") <(registry_traces))"
    done
done
rm -f "$(unix_path "$locked")"
rm -rf "$(unix_path "$partial")"

echo "ok: $setup installs for all users and for the current user, upgrades, refuses while" \
    "the program runs, leaves nothing where it cannot write, and uninstalls each mode alone;" \
    "$zip holds ${files[*]}"
