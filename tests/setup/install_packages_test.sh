#!/usr/bin/env bash
# .ci/install-packages against stand-ins for dpkg-query, id, sudo and apt-get:
# what it installs, how it gets root, and what it refuses.
# Arguments: the torve binary (unused) and the source directory.
set -u
script="$(realpath "$2")/.ci/install-packages"
scratch="$(mktemp -d "${TMPDIR:-/tmp}/torve-install.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT
failures=0

# A PATH of the few real tools the script uses plus the stand-ins: no sudo
# unless a case puts one there. Each stand-in notes its call in calls.
make_path() { # installed(yes/no) uid with-sudo(yes/no)
  local bin="$scratch/bin"
  rm -rf "$bin" && mkdir -p "$bin"
  local tool
  for tool in bash env grep cat; do ln -s "$(command -v "$tool")" "$bin/$tool"; done
  printf '#!/bin/sh\n[ %s = yes ] && printf "install ok installed"\nexit 0\n' "$1" >"$bin/dpkg-query"
  printf '#!/bin/sh\necho %s\n' "$2" >"$bin/id"
  printf '#!/bin/sh\necho "apt-get $*" >>"%s/calls"\n' "$scratch" >"$bin/apt-get"
  [ "$3" = yes ] && printf '#!/bin/sh\necho "sudo $1" >>"%s/calls"\nexec "$@"\n' "$scratch" >"$bin/sudo"
  chmod +x "$bin"/*
  rm -f "$scratch/calls"
  touch "$scratch/calls"
}

run_script() { PATH="$scratch/bin" "$script" "$@" >"$scratch/out" 2>"$scratch/err"; }

check() { # description expected-status arguments... ; then tests on the files
  local description="$1" expected="$2"
  shift 2
  run_script "$@"
  local status=$?
  if [ "$status" -ne "$expected" ]; then
    echo "FAILED: $description: exit status $status, expected $expected" >&2
    sed 's/^/  err: /' "$scratch/err" >&2
    failures=$((failures + 1))
    return 1
  fi
}
expect() { # description command...
  local description="$1"
  shift
  if "$@"; then echo "ok: $description"; else
    echo "FAILED: $description" >&2
    sed 's/^/  calls: /' "$scratch/calls" >&2
    sed 's/^/  err: /' "$scratch/err" >&2
    failures=$((failures + 1))
  fi
}
calls="$scratch/calls"
installs() { grep -q "^apt-get .*install -y -q --no-install-recommends .*$1" "$calls"; }
nothing_installed() { ! grep -q install "$calls"; }

# Arguments it does not know, and --help, install nothing.
for arguments in "--bogus" "tests" "--program --bogus" "--help --program"; do
  make_path no 0 no
  # shellcheck disable=SC2086
  check "refuses $arguments" 2 $arguments &&
    expect "refuses '$arguments' and installs nothing" nothing_installed
done
usage_only() { grep -q '^Usage: .ci/install-packages' "$scratch/out" && nothing_installed; }
make_path no 0 no
check "--help" 0 --help && expect "--help prints the usage and installs nothing" usage_only

# As root: apt-get itself, without recommended packages, everything missing.
everything_as_root() {
  installs cmake && installs libgtest-dev && installs tmux && installs python3 &&
    ! grep -q '^sudo' "$calls"
}
make_path no 0 no
check "as root" 0 &&
  expect "as root everything missing is installed, python3 for the tools too" everything_as_root

# --program: only what the calculator needs, no GoogleTest.
program_only() { installs 'cmake g++ make libncurses-dev$' && ! grep -q gtest "$calls"; }
make_path no 0 no
check "--program" 0 --program &&
  expect "--program installs the compiler and ncurses but not GoogleTest" program_only

# Another user: through sudo, or a clear message when there is none.
through_sudo() { [ "$(grep -c '^sudo env' "$calls")" -eq 2 ] && installs cmake; }
make_path no 1000 yes
check "through sudo" 0 && expect "another user installs through sudo" through_sudo
says_how() {
  nothing_installed && grep -q 'sudo is not installed' "$scratch/err" &&
    grep -q 'libgtest-dev' "$scratch/err" && grep -q 'run this script as root' "$scratch/err"
}
make_path no 1000 no
check "no sudo" 1 && expect "without sudo it says what is missing and how to install it" says_how

# Nothing missing: no apt-get at all, not even as a user without sudo.
no_calls() { [ ! -s "$calls" ]; }
make_path yes 1000 no
check "nothing missing" 0 && expect "nothing missing runs no apt-get" no_calls

((failures == 0)) || { echo "$failures check(s) failed" >&2; exit 1; }
echo "all checks passed"
