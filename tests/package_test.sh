#!/usr/bin/env bash
# Builds the Debian package, checks it as a distribution would, and starts
# the program from its contents on a private X server.
# Usage: package_test.sh BUILD_DIR
set -uo pipefail
BUILD=$1
ID=invalid.tetelek.Tetelek
source "$(dirname "$0")/../scripts/xsession.sh"

failures=0
check() { # description, actual, expected (an extended regex)
    if [[ $2 =~ ^($3)$ ]]; then echo "ok   $1"; else echo "FAIL $1: got '$2', want '$3'"; failures=$((failures + 1)); fi
}

cd "$BUILD" || exit 1
rm -f tetelek*.deb tetelek*.ddeb
cpack -G DEB >/dev/null || { echo "FAIL cpack"; exit 1; }
deb=$(ls tetelek_*_amd64.deb)
dbgsym=$(ls tetelek-dbgsym_*.ddeb tetelek-dbgsym_*.deb 2>/dev/null | head -n1)
root=$(mktemp -d)
trap 'xsession_stop; rm -rf "$root"' EXIT
dpkg-deb -x "$deb" "$root/main"
[[ -n $dbgsym ]] && dpkg-deb -x "$dbgsym" "$root/dbgsym"
binary=$root/main/usr/bin/tetelek
build_id=$(readelf -n "$binary" | awk '/Build ID/ {print $3}')

# lintian at warning level and above says nothing. Informational tags left:
# none expected; any that appear are printed by --info for the record.
lintian_out=$(lintian --fail-on none "$deb" 2>&1 | grep -E '^[EW]:')
lintian --info --fail-on none "$deb" 2>&1 | grep -E '^[IP]:' | sed 's/^/     lintian says: /'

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
row 'desktop entry names program and icon' \
    'grep -E '\''^(Exec|Icon|StartupNotify)='\'' "$root/main/usr/share/applications/$ID.desktop" | tr '\''\n'\'' '\'' '\''' \
    'Exec=tetelek Icon=invalid\.tetelek\.Tetelek StartupNotify=true '
row 'appstreamcli validate passes' \
    'appstreamcli validate --no-net "$root/main/usr/share/metainfo/$ID.metainfo.xml" >/dev/null 2>&1 && echo passed' \
    'passed'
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
row 'section' \
    'dpkg-deb -f "$deb" Section' \
    'education'

xsession_start 96
env -u QT_QPA_PLATFORM "$binary" 2>/dev/null &
program=$!
window=$(xsession_wait_window Form1) || { kill -9 "$program"; window=""; }
check "packaged program opens its window" "${window:+yes}" "yes"
kill -TERM "$program" 2>/dev/null
wait "$program"
check "and ends cleanly" "$?" "0"

exit $((failures > 0))
