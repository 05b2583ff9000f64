#!/usr/bin/env bash
# Runs the README's two commands, exactly as written there, in a minimal
# Debian 12 root made with debootstrap: what a fresh machine lacks shows up
# here, where it never would on a developer's machine. Needs root.
#   scripts/clean-room.sh           the README's run command (headless), then its test command
#   scripts/clean-room.sh --desktop the same, after a typical desktop's extra fonts
#                                   and packages (installed with their recommends)
# The minimal root is cached as a tarball in build-clean-room/, so a second
# run starts in seconds; each run starts from a fresh copy of it, with a
# clean clone of HEAD (uncommitted changes are not in it). Prints each
# command's time, result and the packages installed by then.
set -euo pipefail
ROOT=$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)
WORK=$ROOT/build-clean-room
SUITE=bookworm
DESKTOP_PACKAGES=(fonts-noto-core fonts-noto-mono fonts-noto-color-emoji ghostscript)

mode=plain
case ${1:-} in
    "") ;;
    --desktop) mode=desktop ;;
    *) echo "usage: $0 [--desktop]" >&2; exit 2 ;;
esac
[[ $(id -u) -eq 0 ]] || { echo "clean-room: run as root (debootstrap, chroot, mount)" >&2; exit 2; }
command -v debootstrap >/dev/null || { echo "clean-room: apt-get install debootstrap" >&2; exit 2; }

# The Debian mirror this machine's own apt uses.
mirror() {
    local uri
    uri=$(grep -hsE '^(URIs:|deb )' /etc/apt/sources.list /etc/apt/sources.list.d/*.sources \
        /etc/apt/sources.list.d/*.list | grep -v security |
        grep -oE 'https?://[^ ]*/debian/?' | head -n1) || true
    echo "${uri:-http://deb.debian.org/debian}"
}

# The README's command that starts with $1 (scripts/run.sh or scripts/test.sh).
readme_command() {
    sed -nE "s|^    ($1[^#]*)#.*|\1|p" "$ROOT/README.md" | head -n1 | sed 's/ *$//'
}

root=$WORK/$mode-root
mounted=()
unmount_all() {
    local i
    for ((i = ${#mounted[@]} - 1; i >= 0; i--)); do
        umount "${mounted[i]}" 2>/dev/null || umount -l "${mounted[i]}" 2>/dev/null || true
    done
    mounted=()
}
trap unmount_all EXIT
trap 'exit 129' HUP
trap 'exit 130' INT
trap 'exit 143' TERM
mount_in() { # mount arguments..., the last being the mount point
    mount "$@"
    mounted+=("${*: -1}")
}

mkdir -p "$WORK"
tarball=$WORK/$SUITE-minbase.tar.gz
if [[ ! -f $tarball ]]; then
    echo "== making a minimal $SUITE root from $(mirror)"
    rm -rf "$WORK/bootstrap"
    debootstrap --variant=minbase "$SUITE" "$WORK/bootstrap" "$(mirror)" >"$WORK/debootstrap.log" 2>&1 ||
        { tail -n 20 "$WORK/debootstrap.log" >&2; exit 1; }
    tar -C "$WORK/bootstrap" -czf "$tarball.part" . && mv "$tarball.part" "$tarball"
    rm -rf "$WORK/bootstrap"
fi

echo "== fresh root in $root"
# A run killed outright leaves its mounts behind; removing the root through
# them would remove the host's /dev.
leftover=$(awk -v root="$root/" 'index($2 "/", root) == 1 {print $2}' /proc/mounts | sort -r)
for point in $leftover; do umount "$point" 2>/dev/null || umount -l "$point"; done
rm -rf --one-file-system "$root"
mkdir -p "$root"
tar -C "$root" -xzf "$tarball"
cp /etc/resolv.conf "$root/etc/resolv.conf"
git -C "$ROOT" clone -q --no-hardlinks "$ROOT" "$root/work/tetelek"
echo "   clone of $(git -C "$ROOT" rev-parse --short HEAD)"

mount_in -t proc proc "$root/proc"
mount_in --bind /dev "$root/dev"
mount --make-rprivate "$root/dev" # nothing mounted below it reaches the host's /dev
mount_in -t tmpfs -o mode=1777 shm "$root/dev/shm"

# In the root as CI runs: root, no display, no standard input, a plain environment.
in_root() {
    chroot "$root" /usr/bin/env -i HOME=/root LANG=C.UTF-8 TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "$1" </dev/null
}
packages() { in_root "dpkg-query -W -f='\${Status}\n' | grep -c 'install ok installed'"; }

echo "   $(packages) packages in the minimal root"
if [[ $mode == desktop ]]; then
    echo "== a typical desktop's extras: ${DESKTOP_PACKAGES[*]} (with recommends)"
    in_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
        apt-get install -y -qq ${DESKTOP_PACKAGES[*]}" >"$WORK/$mode-desktop.log" 2>&1 ||
        { tail -n 20 "$WORK/$mode-desktop.log" >&2; exit 1; }
    echo "   $(packages) packages with them"
fi

status=0
for name in run test; do
    command=$(readme_command "scripts/$name.sh")
    [[ -n $command ]] || { echo "clean-room: no scripts/$name.sh command in the README" >&2; exit 1; }
    log=$WORK/$mode-$name.log
    echo "== $command   (log: $log)"
    start=$(date +%s)
    result=0
    in_root "cd /work/tetelek && $command" >"$log" 2>&1 || result=$?
    seconds=$(($(date +%s) - start))
    printf '   exit %d after %d min %02d s, %d packages installed by then\n' \
        "$result" $((seconds / 60)) $((seconds % 60)) "$(packages)"
    if ((result)); then
        tail -n 30 "$log" | sed 's/^/   | /'
        status=1
    fi
done
[[ $status -eq 0 ]] && echo "== clean room ($mode): both commands passed" ||
    echo "== clean room ($mode): FAILED"
exit $status
