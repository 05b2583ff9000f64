#!/usr/bin/env bash
# Runs the README's two commands, exactly as written there, in a minimal
# Debian 12 root made with debootstrap: what a fresh machine lacks shows up
# here, where it never would on a developer's machine. Needs root.
#   scripts/clean-room.sh           the README's commands in the minimal root
#   scripts/clean-room.sh --desktop the same, after a typical desktop's extra fonts
#                                   and packages (installed with their recommends)
# First as CI runs them: root in a tree of its own, no locale, the run command
# headless, then the test command. Then in a user's tree: root's run command
# first, then the user's two, with a UTF-8 locale. Last, nothing may be left
# in the homes or the temporary folders.
# The minimal root is cached as a tarball in build-clean-room/, so a second
# run starts in seconds; each run starts from a fresh copy of it, with a
# copy of HEAD as a newcomer gets it, a tarball made by git archive
# (uncommitted changes are not in it, nor is .git). Prints each
# command's time, result and the packages installed by then, and the disk
# the root and the trees take.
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
# The tree as a newcomer has it: HEAD's tarball, unpacked.
unpack_tree() { mkdir -p "$1" && git -C "$ROOT" archive --prefix=tetelek/ HEAD | tar -x -C "$1"; }
unpack_tree "$root/work"
echo "   the tree of $(git -C "$ROOT" rev-parse --short HEAD)"

mount_in -t proc proc "$root/proc"
mount_in --bind /dev "$root/dev"
mount --make-rprivate "$root/dev" # nothing mounted below it reaches the host's /dev
mount_in -t tmpfs -o mode=1777 shm "$root/dev/shm"

# In the root, with no display, no standard input and a fresh root's plain
# environment: as root with no locale at all (as CI runs), or, given
# "pupil", as that user with the usual UTF-8 one.
in_root() { # command [pupil]
    local who=() env=(HOME=/root)
    if [[ ${2:-} == pupil ]]; then
        who=(setpriv --reuid=pupil --regid=pupil --init-groups)
        env=(HOME=/home/pupil USER=pupil LOGNAME=pupil LANG=C.UTF-8)
    fi
    chroot "$root" "${who[@]}" /usr/bin/env -i "${env[@]}" TERM=dumb \
        PATH=/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin \
        bash -c "$1" </dev/null
}
packages() { in_root "dpkg-query -W -f='\${Status}\n' | grep -c 'install ok installed'"; }
# What lies in the homes and the temporary folder, the users' trees aside,
# and root's .ssh, which systemd's package makes as it installs (its
# tmpfiles rule for provisioned keys).
outside_trees() {
    in_root "find /root /home /tmp /var/tmp -mindepth 1 -not -path /home/pupil/tetelek \
        -not -path '/home/pupil/tetelek/*' -not -path /root/.ssh | sort"
}

echo "   $(packages) packages in the minimal root"
if [[ $mode == desktop ]]; then
    echo "== a typical desktop's extras: ${DESKTOP_PACKAGES[*]} (with recommends)"
    in_root "export DEBIAN_FRONTEND=noninteractive; apt-get update -qq &&
        apt-get install -y -qq ${DESKTOP_PACKAGES[*]}" >"$WORK/$mode-desktop.log" 2>&1 ||
        { tail -n 20 "$WORK/$mode-desktop.log" >&2; exit 1; }
    echo "   $(packages) packages with them"
fi

in_root "useradd --create-home --shell /bin/bash pupil"
unpack_tree "$root/home/pupil"
in_root "chown -R pupil:pupil /home/pupil/tetelek"
before=$(outside_trees)

# Runs the README's command for $1 (run or test) in tree $2 as $3 (root or
# pupil), printing its time, result and the packages installed by then.
status=0
readme() {
    local command log result=0 start seconds
    command=$(readme_command "scripts/$1.sh")
    [[ -n $command ]] || { echo "clean-room: no scripts/$1.sh command in the README" >&2; exit 1; }
    log=$WORK/$mode-$1-$3-in-$(basename "$(dirname "$2")").log
    echo "== $3 in $2: $command   (log: $log)"
    start=$(date +%s)
    in_root "cd $2 && $command" "$3" >"$log" 2>&1 || result=$?
    seconds=$(($(date +%s) - start))
    printf '   exit %d after %d min %02d s, %d packages installed by then\n' \
        "$result" $((seconds / 60)) $((seconds % 60)) "$(packages)"
    if ((result)); then
        tail -n 30 "$log" | sed 's/^/   | /'
        status=1
    fi
}
# As CI runs them: root in its own tree, no locale.
readme run /work/tetelek root
readme test /work/tetelek root
# Root first in a user's tree, then the user.
readme run /home/pupil/tetelek root
readme run /home/pupil/tetelek pupil
readme test /home/pupil/tetelek pupil

left=$(comm -13 <(echo "$before") <(outside_trees))
if [[ -n $left ]]; then
    echo "== left in the homes and the temporary folders:"
    sed 's/^/   | /' <<<"$left" | head -n 40
    status=1
fi
echo "   disk: $(du -sh --one-file-system "$root" | cut -f1) in the root," \
    "$(du -sh "$root/work/tetelek" | cut -f1) in root's tree," \
    "$(du -sh "$root/home/pupil/tetelek" | cut -f1) in the user's"
[[ $status -eq 0 ]] && echo "== clean room ($mode): every command passed" ||
    echo "== clean room ($mode): FAILED"
exit $status
