#pragma once

namespace torve {

// Gives each of standard input, output and error that the process was started
// without (`>&-`) a stand-in, before any file is opened, so that no file
// opened later takes its number: standard input reads nothing (/dev/null),
// and a write to the others fails as to a full disk (/dev/full), so that the
// lost output is reported and not taken for success.
void StandInForClosedStandardStreams();

// A write past the file size limit (`ulimit -f`) fails as a full disk
// (EFBIG) instead of killing the program, so that it can say so.
void FailWritesPastTheFileSizeLimit();

// Whether the process's standard output is a terminal.
bool StandardOutputIsTerminal();

}  // namespace torve
