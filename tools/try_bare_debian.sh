#!/usr/bin/env bash
# Runs the README's first two lines in a freshly bootstrapped Debian 12 root:
# nothing installed but the minimal base, the repository's committed files
# copied in, both lines in one shell one after the other. The calculator's
# line gets F10 through a pseudo-terminal once it is up, so the run ends by
# itself.
#
#   tools/try_bare_debian.sh [work-folder]     (as root; default /tmp/torve-bare-debian)
#
# The downloaded base packages are kept in work-folder/base.tgz and reused;
# the root itself is made afresh on every run.
set -euo pipefail
repository="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
work="${1:-/tmp/torve-bare-debian}"
mirror="${DEBIAN_MIRROR:-http://deb.debian.org/debian}"
[ "$(id -u)" -eq 0 ] || { echo "$0: debootstrap and chroot need root" >&2; exit 1; }
command -v debootstrap >/dev/null || { echo "$0: debootstrap is not installed" >&2; exit 1; }

mkdir -p "$work"
base="$work/base.tgz"
root="$work/root"
if [ ! -s "$base" ]; then
  echo "== downloading the Debian 12 base into $base"
  rm -rf "$work/download"
  debootstrap --variant=minbase --make-tarball="$base" bookworm "$work/download" "$mirror"
  rm -rf "$work/download"
fi

unmount_all() {
  for point in dev/pts dev proc sys; do
    mountpoint -q "$root/$point" && umount -l "$root/$point"
  done
  return 0
}
trap unmount_all EXIT
unmount_all
rm -rf "$root"
echo "== bootstrapping a clean Debian 12 root in $root"
debootstrap --variant=minbase --unpack-tarball="$base" bookworm "$root" "$mirror" >"$work/debootstrap.log"
mount -t proc proc "$root/proc"
mount -t sysfs sys "$root/sys"
mount --bind /dev "$root/dev"
mount --bind /dev/pts "$root/dev/pts"
cp /etc/resolv.conf "$root/etc/resolv.conf"

echo "== copying the committed files of $(git -C "$repository" rev-parse --short HEAD)"
mkdir -p "$root/home/user/torve"
git -C "$repository" archive HEAD | tar -x -C "$root/home/user/torve"

# The README's first two lines, exactly as they stand.
mapfile -t lines < <(sed -n '1,2p' "$repository/README.md")
echo "== in the root, one shell:"
printf '   %s\n' "${lines[@]}"
cat >"$root/home/user/try.sh" <<SCRIPT
set -x
cd /home/user/torve
${lines[0]}
echo "first line ended with status \$?"
git_status=\$(find . -newer /home/user/try.sh -not -path './build*' -type f)
echo "files changed outside build/: \${git_status:-none}"
${lines[1]}
echo "second line ended with status \$?"
SCRIPT
# Python stands in for a terminal: a pseudo-terminal of 80 x 25 that sends F10
# (quit) once the worksheet has had time to come up. The
# chroot has no python, so it runs here and the shell inside runs under it.
python3 - "$root" <<'PYTHON'
import fcntl, os, pty, select, struct, sys, termios, time
root = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.environ.clear()
    os.environ.update(PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                      HOME="/root", TERM="xterm", LANG="C.UTF-8")
    os.execvp("chroot", ["chroot", root, "bash", "/home/user/try.sh"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
seen = b""
quit_sent = False
while True:
    ready, _, _ = select.select([fd], [], [], 1.0)
    if ready:
        try:
            data = os.read(fd, 65536)
        except OSError:
            break
        if not data:
            break
        seen = (seen + data)[-4096:]
        if not quit_sent and b"\x1b[?1049h" in data:
            # The calculator took the terminal: give it time to draw, then F10.
            time.sleep(3)
            os.write(fd, b"\x1b[21~")
            quit_sent = True
            sys.stdout.write("\n[calculator started; F10 sent]\n")
            continue
        if not quit_sent:
            sys.stdout.write(data.decode("utf-8", "replace"))
        elif b"\x1b[?1049l" in data:
            sys.stdout.write(data.split(b"\x1b[?1049l")[-1].decode("utf-8", "replace"))
            quit_sent = None
        elif quit_sent is None:
            sys.stdout.write(data.decode("utf-8", "replace"))
        sys.stdout.flush()
_, status = os.waitpid(pid, 0)
sys.exit(os.waitstatus_to_exitcode(status))
PYTHON
