#!/usr/bin/env bash
# The quick part of the fault-injection harness (tools/fault_injection.sh):
# chosen write faults in DEFAULT.DAT, the report and the table, each with its
# error window, and DEFAULT.DAT kept byte for byte. Skipped (77) where strace
# cannot trace.
# Arguments: the torve binary and the source directory.
exec bash "$2/tools/fault_injection.sh" --quick "$1" "$2/data"
