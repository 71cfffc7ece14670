#pragma once

#include <string_view>

#include "state/program.h"

namespace torve {

// Finds the FIL*.DAT catalogues, lets the user choose one and loads it. Ends
// the program (ProgramEnd) when there is none or the user presses Escape.
void ChooseRateFamily(Program& program);

// How to start the program where its data files are, for messages on stderr.
inline constexpr std::string_view DATA_FOLDER_ADVICE =
    "torve: start torve in the folder of the rate-family files (FIL*.DAT, the files\n"
    "torve: they name and DEFAULT.DAT), for example: ./run, or cd build/data && ../torve\n";

}  // namespace torve
