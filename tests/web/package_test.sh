#!/usr/bin/env bash
# The zip a teacher passes on: the page as built, the licences and a short
# README, in one folder named for the version.
#   package_test.sh BUILD_DIR WORK
set -euo pipefail
build=$1 work=$2
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

rm -rf "$work"
mkdir -p "$work"
cd "$build"
version=$(sed -n 's/^set(CPACK_PACKAGE_VERSION "\(.*\)")$/\1/p' CPackConfig.cmake)
[[ -n $version ]] || fail "no version in CPackConfig.cmake"
zip=tetelek-$version-web.zip
rm -f "$zip"
cpack >"$work/cpack.log" 2>&1 || fail "cpack (see $work/cpack.log)"
[[ -f $zip ]] || fail "no $zip"

expected=$(printf "tetelek-$version-web/%s\n" FONT-LICENSE.txt LICENSE.txt README.txt \
    tetelek.html | sort)
contents=$(unzip -Z1 "$zip" | sort)
[[ $contents == "$expected" ]] || fail "$zip holds:" $contents
unzip -q "$zip" -d "$work"
folder=$work/tetelek-$version-web
cmp -s "$folder/tetelek.html" tetelek.html || fail "the zip's page is not the one built"
grep -qi 'Open Font License' "$folder/FONT-LICENSE.txt" || fail "no font licence"
grep -q 'MIT License' "$folder/LICENSE.txt" || fail "no licence"
grep -q 'tetelek.html' "$folder/README.txt" || fail "the README does not name the page"
echo "web package: passed"
