#!/usr/bin/env bash
# The resources of a Windows executable: MAINICON in every size from 16 to
# 256 pixels, the manifest (common controls 6, system DPI awareness), the
# version; address randomisation and non-executable data; and imports of
# system DLLs only (everything else linked in).
#   resources_test.sh PROGRAM.exe VERSION
set -euo pipefail
exe=$1 version=$2
source "$(dirname "${BASH_SOURCE[0]}")/../check.sh"

list=$(wrestool -l "$exe")
grep -q -- '--type=14 --name=.MAINICON.' <<<"$list" || { echo "$list"; fail "no icon group MAINICON"; }
# The icon group: a 6-byte header, then 14 bytes an image (width, height,
# colours, reserved, planes: 2 bytes, bits a pixel: 2, size: 4, id: 2); 0 stands for 256.
read -ra group < <(wrestool -x --raw --type=14 --name=MAINICON "$exe" | od -An -tu1 -v | xargs)
sizes=
for ((i = 6; i + 14 <= ${#group[@]}; i += 14)); do
    width=${group[i]}
    ((width == 0)) && width=256
    ((group[i + 6] == 32)) || fail "MAINICON at $width pixels has ${group[i + 6]} bits a pixel"
    sizes+=" $width"
done
[[ $sizes == " 16 32 48 64 128 256" ]] || fail "MAINICON sizes:$sizes"

manifest=$(wrestool -x --raw --type=24 --name=1 "$exe" | tr -d '\r')
grep -q 'name="Microsoft.Windows.Common-Controls" version="6.0.0.0"' <<<"$manifest" ||
    fail "manifest without the version 6 common controls"
grep -q '<dpiAware[^>]*>true</dpiAware>' <<<"$manifest" || fail "manifest not DPI aware"
grep -q '<dpiAwareness[^>]*>system</dpiAwareness>' <<<"$manifest" || fail "manifest not system DPI aware"

# The version block holds its strings in UTF-16.
strings -el "$exe" | grep -qx "$version" || fail "no version $version in the version block"

headers=$(x86_64-w64-mingw32-objdump -p "$exe")
for flag in DYNAMIC_BASE HIGH_ENTROPY_VA NX_COMPAT; do # address randomisation, no executable data
    grep -qw "$flag" <<<"$headers" || fail "not built with $flag"
done
dlls=$(echo "$headers" | sed -n 's/.*DLL Name: //p' | tr 'A-Z' 'a-z' | sort -u | xargs)
for dll in $dlls; do
    case $dll in
    kernel32.dll | user32.dll | gdi32.dll | comctl32.dll | comdlg32.dll | shell32.dll | \
        advapi32.dll | ole32.dll | oleaut32.dll | msvcrt.dll | imm32.dll | uxtheme.dll | \
        shlwapi.dll | dwmapi.dll | version.dll | api-ms-win-*) ;;
    *) fail "imports $dll, not a system DLL" ;;
    esac
done
echo "ok: MAINICON${sizes}; manifest; version $version; imports $dlls"
