#!/usr/bin/env bash
# Runs the README's two set-up commands (its lines 3 and 4, after the title) in a freshly bootstrapped Debian 12 root:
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

# The README's two set-up commands, under its title, exactly as they stand.
mapfile -t lines < <(sed -n '3,4p' "$repository/README.md")
echo "== in the root, one shell:"
printf '   %s\n' "${lines[@]}"
cat >"$root/home/user/try.sh" <<SCRIPT
set -x
cd /home/user/torve
${lines[0]}
first=\$?
echo "first line ended with status \$first"
changed=\$(find . -newer /home/user/try.sh -not -path './build*' -type f)
echo "files changed outside build/: \${changed:-none}"
${lines[1]}
second=\$?
echo "second line ended with status \$second"
[ "\$first" -eq 0 ] && [ "\$second" -eq 0 ] && [ -z "\$changed" ]
SCRIPT
# Python stands in for a terminal: a pseudo-terminal of 80 x 24, the size most
# terminal emulators open at, that sends F10 (quit) once the worksheet has had
# time to come up, and says whether its bill was drawn. The chroot has no
# python, so it runs here and the shell inside runs under it.
python3 - "$root" <<'PYTHON'
import fcntl, os, pty, select, struct, sys, termios, time
root = sys.argv[1]
pid, fd = pty.fork()
if pid == 0:
    os.environ.clear()
    os.environ.update(PATH="/usr/local/sbin:/usr/local/bin:/usr/sbin:/usr/bin:/sbin:/bin",
                      HOME="/root", TERM="xterm", LANG="C.UTF-8")
    os.execvp("chroot", ["chroot", root, "bash", "/home/user/try.sh"])
fcntl.ioctl(fd, termios.TIOCSWINSZ, struct.pack("HHHH", 24, 80, 0, 0))
screen = None        # what the calculator drew, from its start until F10
quit_at = None       # when F10 is due
worksheet_shown = False
after_quit = False
while True:
    timeout = 1.0 if quit_at is None else max(0.0, quit_at - time.monotonic())
    ready, _, _ = select.select([fd], [], [], timeout)
    if quit_at is not None and time.monotonic() >= quit_at:
        worksheet_shown = b"Total Bill" in screen
        os.write(fd, b"\x1b[21~")
        quit_at = None
        sys.stdout.write("\n[calculator started at 80 x 24; worksheet with its Total Bill shown: %s;"
                         " F10 sent]\n" % ("yes" if worksheet_shown else "NO"))
        sys.stdout.flush()
    if not ready:
        continue
    try:
        data = os.read(fd, 65536)
    except OSError:
        break
    if not data:
        break
    if screen is None and b"\x1b[?1049h" in data:
        # The calculator took the terminal: give it time to draw, then F10.
        head, _, screen = data.partition(b"\x1b[?1049h")
        sys.stdout.write(head.decode("utf-8", "replace"))
        quit_at = time.monotonic() + 3
    elif quit_at is not None:
        screen += data
    elif not after_quit and screen is not None:
        if b"\x1b[?1049l" in data:
            data = data.split(b"\x1b[?1049l")[-1]
            after_quit = True
            sys.stdout.write(data.decode("utf-8", "replace"))
    else:
        sys.stdout.write(data.decode("utf-8", "replace"))
    sys.stdout.flush()
_, status = os.waitpid(pid, 0)
status = os.waitstatus_to_exitcode(status)
if not worksheet_shown:
    print("the calculator's worksheet was not shown", file=sys.stderr)
    status = status or 1
print("== both lines done, status %d" % status)
sys.exit(status)
PYTHON
