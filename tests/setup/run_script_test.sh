#!/usr/bin/env bash
# ./run and ./run tests, one after the other in one shell, on a copy of the
# repository's set-up files: cmake and ctest are stand-ins (the build is the
# real torve binary), so what is checked is where the calculator runs, what
# it writes, and that the repository stays as it was.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/../acceptance/lib.sh"
torve="$(realpath "$1")"
source_dir="$(realpath "$2")"

copy="$TEST_SCRATCH/repository"
calls="$TEST_SCRATCH/calls"
mkdir -p "$copy/.ci" "$TEST_SCRATCH/bin"
cp "$source_dir/run" "$copy/"
cp "$source_dir/.ci/install-packages" "$copy/.ci/"
cp -R "$source_dir/data" "$copy/"
cat >"$TEST_SCRATCH/bin/cmake" <<STANDIN
#!/bin/sh
echo "cmake \$*" >>"$calls"
case "\$*" in
  *--build*) cp "$torve" build/torve ;;
  *) mkdir -p build && echo "configured" >build/CMakeCache.txt ;;
esac
STANDIN
printf '#!/bin/sh\necho "ctest $*" >>"%s"\n' "$calls" >"$TEST_SCRATCH/bin/ctest"
printf '#!/bin/sh\nprintf "install ok installed"\n' >"$TEST_SCRATCH/bin/dpkg-query"
chmod +x "$TEST_SCRATCH/bin"/*

start_pane -c "$copy" env PATH="$TEST_SCRATCH/bin:$PATH" TERM=tmux-256color LC_ALL=C.UTF-8 \
  PS1='$ ' bash --norc --noprofile -i || fail "no shell"
wait_for_text '$' || fail "no prompt"

shell_command() { # command text, typed into the shell
  send_text "$1"
  send_keys Enter
}
called() { grep -qxF -- "$1" "$calls"; }

runs_the_calculator_in_build_data() {
  shell_command "./run"
  wait_for_text "Total Bill" || return 1
  called "cmake -S . -B build -DTORVE_TESTS=OFF" &&
    called "cmake --build build -j4 --target torve" || { cat "$calls" >&2; return 1; }
  send_keys F5 C-F4
  wait_until "$WAIT_TIMEOUT" compgen -G "$copy/build/data/kw*" >/dev/null ||
    { echo "no kw table in build/data" >&2; return 1; }
  send_keys F10
  wait_for_text "ZR Calculator Active for:" || return 1
  wait_for_text '$' || return 1
  [ -f "$copy/build/data/DEFAULT.DAT" ] || { echo "F5 wrote no build/data/DEFAULT.DAT" >&2; return 1; }
  diff -r "$source_dir/data" "$copy/data" >&2 || { echo "data/ changed" >&2; return 1; }
}

runs_the_tests_from_the_same_shell() {
  : >"$calls"
  shell_command "./run tests"
  wait_until "$WAIT_TIMEOUT" grep -q '^ctest' "$calls" 2>/dev/null ||
    { echo "./run tests ran no ctest" >&2; cat "$calls" >&2; return 1; }
  called "cmake -S . -B build -DTORVE_TESTS=ON" && called "cmake --build build -j4" &&
    called "ctest --test-dir build --output-on-failure -j4"
}

keeps_the_working_copy() {
  : >"$calls"
  sed -i 's/^\("Customer.s Name: *",\)".*"/\1"KEPT FROM LAST RUN"/' "$copy/build/data/DEFAULT.DAT"
  send_keys C-l
  shell_command "./run"
  wait_for_text "Total Bill" || return 1
  wait_for_text "KEPT FROM LAST RUN" || return 1
  # The build folder is set up already: its test setting stays as it is.
  called "cmake -S . -B build" || { cat "$calls" >&2; return 1; }
  send_keys F10
  wait_for_text "ZR Calculator Active for:"
}

# The README opens with its title, then (after a blank line) the two commands.
readme_and_ci_use_these_commands() {
  local title first second
  title="$(sed -n '1p' "$source_dir/README.md")"
  first="$(sed -n '3s/#.*//p' "$source_dir/README.md" | xargs)"
  second="$(sed -n '4s/#.*//p' "$source_dir/README.md" | xargs)"
  [[ $title == "# "* ]] && [ "$first" = "./run" ] && [ "$second" = "./run tests" ] &&
    grep -qxF -- "$second" "$source_dir/.ci/run"
}

check "./run starts the calculator in build/data; the repository stays as it was" \
  runs_the_calculator_in_build_data
check "./run tests builds everything and runs ctest from the same shell" \
  runs_the_tests_from_the_same_shell
check "a second ./run keeps the working copy and its saved defaults" keeps_the_working_copy
check "the README opens with its title, then ./run and ./run tests; CI runs the second" \
  readme_and_ci_use_these_commands
finish
