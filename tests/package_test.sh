#!/usr/bin/env bash
# Builds the Debian package, checks it as a distribution would, and starts
# the program from its contents on a private X server and in a Wayland-only
# session; installs the build into a private prefix and uninstalls it.
# Usage: package_test.sh BUILD_DIR WORK_DIR
# (WORK_DIR, in the build folder, takes everything the checks write)
set -uo pipefail
BUILD=$(cd "$1" && pwd)
ID=invalid.tetelek.Tetelek
HERE=$(cd "$(dirname "$0")" && pwd)
source "$HERE/../scripts/xsession.sh"
source "$HERE/../scripts/private-env.sh"
private_env "$2" || exit 1
WORK=$(cd "$2" && pwd)
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM QT_QPA_PLATFORMTHEME QT_SCALE_FACTOR \
    QT_SCREEN_SCALE_FACTORS QT_FONT_DPI XDG_SESSION_TYPE

source "$HERE/check.sh"

cd "$BUILD" || exit 1
program=
compositor=
root=
record=$BUILD/installed_files.txt
rm -f "$WORK/installed_files.saved"
[[ -f $record ]] && cp "$record" "$WORK/installed_files.saved"
cleanup() {
    if [[ -n $program ]]; then kill -9 "$program" 2>/dev/null || true; fi
    if [[ -n $compositor ]]; then kill "$compositor" 2>/dev/null; wait "$compositor" 2>/dev/null || true; fi
    xsession_stop
    # The user's own install stays the one the uninstall target undoes.
    if [[ -f $WORK/installed_files.saved ]]; then
        mv "$WORK/installed_files.saved" "$record"
    else
        rm -f "$record"
    fi
    if [[ -n $root ]]; then rm -rf "$root"; fi
    return 0
}
trap cleanup EXIT

# cmake --install into a private prefix; the package built after it must
# leave the install's record alone (checked by uninstalling at the end).
prefix=$WORK/prefix
rm -rf "$prefix"
cmake --install "$BUILD" --prefix "$prefix" >"$WORK/install.log" 2>&1
check "cmake --install records every file it puts in place" \
    "$(find "$prefix" -type f | sort | tr '\n' ' ')" "$(sort "$record" | tr '\n' ' ')"
check "the install holds the program" "$(test -x "$prefix/bin/tetelek" && echo yes)" "yes"

rm -f tetelek*.deb tetelek*.ddeb
# As `cpack --preset deb` does, for this build folder.
cpack -G DEB >/dev/null || { echo "FAIL cpack"; exit 1; }
packages=(tetelek*.deb tetelek*.ddeb)
check "the packages: the program and its symbols" "${packages[*]}" \
    "tetelek_1\.1\.0_amd64\.deb tetelek-dbgsym_1\.1\.0_amd64\.ddeb"
deb=$(ls tetelek_*_amd64.deb)
dbgsym=$(ls tetelek-dbgsym_*.ddeb tetelek-dbgsym_*.deb 2>/dev/null | head -n1)
root=$(mktemp -d)
dpkg-deb -x "$deb" "$root/main"
[[ -n $dbgsym ]] && dpkg-deb -x "$dbgsym" "$root/dbgsym"
binary=$root/main/usr/bin/tetelek
build_id=$(readelf -n "$binary" | awk '/Build ID/ {print $3}')

# lintian at warning level and above says nothing. Informational tags left:
# none expected; any that appear are printed by --info for the record.
# Every package made.
lintian_out=$(lintian --fail-on none "${packages[@]}" 2>&1 | grep -E '^[EW]:')
lintian --info --fail-on none "${packages[@]}" 2>&1 | grep -E '^[IP]:' | sed 's/^/     lintian says: /'

# One row a check: what is checked, the command whose output is checked, and
# the output expected (an extended regex).
row() { check "$1" "$(eval "$2")" "$3"; }
row 'lintian: no error or warning' \
    'echo "$lintian_out"' \
    ''
row 'holds the program' \
    'test -x "$binary" && echo yes' \
    'yes'
row 'holds the copyright' \
    'head -n1 "$root/main/usr/share/doc/tetelek/copyright"' \
    'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/'
row 'holds the changelog' \
    'zcat "$root/main/usr/share/doc/tetelek/changelog.gz" | head -n1' \
    'tetelek \(1\.1\.0\) unstable; urgency=medium'
row 'holds the man page' \
    'zcat "$root/main/usr/share/man/man1/tetelek.1.gz" | head -n1' \
    '\.TH TETELEK 1 .*'
row 'man -l renders it' \
    'man -l "$root/main/usr/share/man/man1/tetelek.1.gz" 2>&1 | grep -c "takes no options"' \
    '1'
row 'holds the metainfo' \
    'test -f "$root/main/usr/share/metainfo/$ID.metainfo.xml" && echo yes' \
    'yes'
row 'holds the desktop entry' \
    'test -f "$root/main/usr/share/applications/$ID.desktop" && echo yes' \
    'yes'
row 'holds every icon size' \
    'for s in 16 32 48 64 128 256; do file -b "$root/main/usr/share/icons/hicolor/${s}x$s/apps/$ID.png" | grep -o "$s x $s"; done | tr '\''\n'\'' '\'' '\''' \
    '16 x 16 32 x 32 48 x 48 64 x 64 128 x 128 256 x 256 '
row 'holds the scalable icon' \
    'test -f "$root/main/usr/share/icons/hicolor/scalable/apps/$ID.svg" && echo yes' \
    'yes'
row 'desktop entry is valid' \
    'desktop-file-validate "$root/main/usr/share/applications/$ID.desktop" 2>&1' \
    ''
row 'desktop entry names program, icon and window class' \
    'grep -E '\''^(Exec|Icon|StartupNotify|StartupWMClass)='\'' "$root/main/usr/share/applications/$ID.desktop" | tr '\''\n'\'' '\'' '\''' \
    'Exec=tetelek Icon=invalid\.tetelek\.Tetelek StartupNotify=true StartupWMClass=tetelek '
# With the network checks where there is one: every address named must exist.
row 'appstreamcli validate passes' \
    'appstreamcli validate "$root/main/usr/share/metainfo/$ID.metainfo.xml" >/dev/null 2>&1 && echo passed' \
    'passed'
row 'metainfo names no web address (the project has no home yet)' \
    'grep -cE "<url|<screenshot|https?://" "$root/main/usr/share/metainfo/$ID.metainfo.xml"' \
    '0'
row 'appstreamcli compose gives the component with a 64 px icon' \
    'appstreamcli compose --no-color --result-root="$root/compose" --origin=tetelek "$root/main" >/dev/null 2>&1; zcat "$root"/compose/usr/share/swcatalog/xml/tetelek.xml.gz | grep -cE "<id>$ID</id>|<icon type=\"cached\" width=\"64\" height=\"64\">$ID.png</icon>"' \
    '2'
row 'binary is stripped' \
    'file -b "$binary" | grep -c '\''not stripped'\''' \
    '0'
row 'binary has no .comment section' \
    'readelf -S "$binary" | grep -c '\''\.comment'\''' \
    '0'
row 'binary has a debug link' \
    'readelf --string-dump=.gnu_debuglink "$binary" | grep -c '\''\.debug'\''' \
    '1'
row 'dbgsym package: its md5sums names its file from the root' \
    'dpkg-deb --ctrl-tarfile "$dbgsym" | tar -xO ./md5sums | awk '\''{print $2}'\''' \
    "usr/lib/debug/\\.build-id/${build_id:0:2}/${build_id:2}\\.debug"
row 'dbgsym package: its documentation is the program'\''s' \
    'readlink "$root/dbgsym/usr/share/doc/tetelek-dbgsym"' \
    'tetelek'
row 'dbgsym package holds symbols for that build' \
    'test -f "$root/dbgsym/usr/lib/debug/.build-id/${build_id:0:2}/${build_id:2}.debug" && echo yes' \
    'yes'
row 'binary is hardened (full RELRO, PIE)' \
    'readelf -d "$binary" | grep -cE '\''BIND_NOW|FLAGS_1.*NOW.*PIE'\''' \
    '2'
row 'binary has fortified functions' \
    'nm -D "$binary" | grep -c '\''__[a-z]*_chk@'\'' | grep -v '\''^0$'\'' | sed '\''s/.*/some/'\''' \
    'some'
row 'depends on the window font' \
    'dpkg-deb -f "$deb" Depends' \
    '.*fonts-lato.*'
row 'depends on Qt Widgets' \
    'dpkg-deb -f "$deb" Depends' \
    '.*libqt6widgets6.*'
row 'recommends Qt'\''s Wayland plugin' \
    'dpkg-deb -f "$deb" Recommends' \
    'qt6-wayland'
row 'section' \
    'dpkg-deb -f "$deb" Section' \
    'education'

# Ends the program with SIGTERM and sets $status to its exit code; a program
# still running after 15 s is killed and gives 124. (A headless compositor on
# a busy machine can hold the end up for a few seconds, as in the Wayland test.)
end_program() {
    kill -TERM "$program" 2>/dev/null
    for _ in $(seq 150); do kill -0 "$program" 2>/dev/null || break; sleep 0.1; done
    if kill -9 "$program" 2>/dev/null; then
        wait "$program" 2>/dev/null
        status=124
    else
        wait "$program"
        status=$?
    fi
    program=
}
entry=$root/main/usr/share/applications/$ID.desktop

xsession_start 96
"$binary" 2>/dev/null &
program=$!
window=$(xsession_wait_window Form1) || window=""
check "packaged program opens its window" "${window:+yes}" "yes"
# A desktop shell shows the window under its launcher when the class matches.
check "its class is the desktop entry's StartupWMClass" \
    "$(xprop -id "${window:-0}" WM_CLASS 2>&1 | sed 's/.*", "//; s/"$//')" \
    "$(sed -n 's/^StartupWMClass=//p' "$entry")"
end_program
check "and ends cleanly" "$status" "0"
xsession_stop

# Wayland alone (no X server at all): a native Wayland window, through the
# plugin the package recommends; its application id names the desktop entry.
weston --backend=headless-backend.so --socket=tetelek-package --width=1280 --height=1024 \
    --idle-time=0 >"$WORK/weston.log" 2>&1 &
compositor=$!
for _ in $(seq 100); do [[ -S $XDG_RUNTIME_DIR/tetelek-package ]] && break; sleep 0.1; done
env -u DISPLAY WAYLAND_DISPLAY=tetelek-package WAYLAND_DEBUG=client "$binary" 2>"$WORK/wayland.err" &
program=$!
for _ in $(seq 200); do
    grep -q 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$WORK/wayland.err" && break
    kill -0 "$program" 2>/dev/null || break
    sleep 0.1
done
check "Wayland alone: the packaged program opens a native window titled Form1" \
    "$(grep -c 'xdg_toplevel@[0-9]*\.set_title("Form1")' "$WORK/wayland.err")" "[1-9][0-9]*"
check "Wayland alone: its application id is the desktop entry's name" \
    "$(grep -o 'xdg_toplevel@[0-9]*\.set_app_id("[^"]*")' "$WORK/wayland.err" | sed 's/.*("//; s/")$//' | sort -u)" \
    "$(basename "$entry" .desktop)"
end_program
check "Wayland alone: ends cleanly" "$status" "0"
kill "$compositor" 2>/dev/null
wait "$compositor" 2>/dev/null
compositor=

# The uninstall target after the package was built: no file of the install
# is left, nor the program's own documentation directory.
cmake --build "$BUILD" --target uninstall >"$WORK/uninstall.log" 2>&1
check "the uninstall target succeeds" "$?" "0"
check "and leaves no file of the install behind" "$(find "$prefix" \( -type f -o -type l \) | wc -l)" "0"
check "nor the documentation directory" "$(test -e "$prefix/share/doc/tetelek" && echo left || echo gone)" "gone"

checks_done
