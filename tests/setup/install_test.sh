#!/usr/bin/env bash
# cmake --install of the build into a scratch prefix: the program through
# bin/torve with its pictures module, the manual page naming every
# subcommand, the bash completion and the sample family.
# Arguments: the torve binary and the source directory.
source "$(dirname "$0")/../acceptance/lib.sh"
build="$(dirname "$(realpath "$1")")"
prefix="$TEST_SCRATCH/prefix"

cmake --install "$build" --prefix "$prefix" >"$TEST_SCRATCH/install.log" 2>&1 ||
  fail "cmake --install failed: $(tail -3 "$TEST_SCRATCH/install.log")"
for file in bin/torve share/man/man1/torve.1 share/bash-completion/completions/torve \
  share/torve/data/FILZR.DAT; do
  [ -e "$prefix/$file" ] || fail "$file was not installed"
done
[ -L "$prefix/bin/torve" ] || fail "bin/torve is not a link to the program"

installed="$prefix/bin/torve"
"$installed" --version | grep -q '^torve ' || fail "the installed torve gives no version"
# The pictures module is found beside the program the link points to.
if ! "$installed" curve --dir "$prefix/share/torve/data" --demand 100 --format svg \
  >"$TEST_SCRATCH/curve.svg" 2>"$TEST_SCRATCH/curve.err"; then
  fail "the installed torve draws no picture: $(cat "$TEST_SCRATCH/curve.err")"
elif ! grep -q '<svg' "$TEST_SCRATCH/curve.svg"; then
  fail "the picture is not SVG"
fi

page="$prefix/share/man/man1/torve.1"
warnings=$(groff -man -ww -z "$page" 2>&1)
[ -z "$warnings" ] || fail "the manual page has roff warnings: $warnings"
shown=$(MANWIDTH=80 man -l "$page" 2>/dev/null | col -b)
subcommands=$("$installed" --help | sed -n '/^Subcommands:/,/^$/{s/^  \([a-z][a-z]*\) .*/\1/p}')
[ -n "$subcommands" ] || fail "torve --help lists no subcommands"
for subcommand in $subcommands; do
  grep -q "^ *torve $subcommand\$" <<<"$shown" || fail "the manual page has no section for $subcommand"
done
grep -q -- "--demand" <<<"$shown" || fail "the manual page lists no options"

complete_words() {
  PATH="$prefix/bin:$PATH" bash --norc --noprofile -c '
    source "$1"; shift
    COMP_WORDS=("$@"); COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
    _torve; printf "%s\n" "${COMPREPLY[@]}"' _ "$prefix/share/bash-completion/completions/torve" "$@"
}
[ "$(complete_words torve qu)" = "quote" ] || fail "completion of 'torve qu': $(complete_words torve qu)"
grep -qx -- "--demand" <<<"$(complete_words torve quote --dem)" ||
  fail "completion of 'torve quote --dem': $(complete_words torve quote --dem)"
grep -qx "json" <<<"$(complete_words torve quote --format j)" ||
  fail "completion of 'torve quote --format j': $(complete_words torve quote --format j)"
echo "all checks passed"
