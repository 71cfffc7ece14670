#pragma once

#include <string>

namespace torve::testing {

// DEFAULT.DAT as its format lays it out, with the five values filled in as
// they stand in the file (the name with its quotes).
inline std::string DefaultsText(const std::string& method, const std::string& monitor,
                                const std::string& port, const std::string& margin,
                                const std::string& quotedName) {
  return "\"This file contains the defaults for the QBC ZR Calculator\"\r\n"
         "\"Calculation Method:  1=Standard, 2=Shortcut\"," +
         method +
         "\r\n"
         "\"Screen Display:      1=Color,  2=B/W       \"," +
         monitor +
         "\r\n"
         "\"Printing Device: LPT (1,2 or 3)            \"," +
         port +
         "\r\n"
         "\"Amount of Indent while printing:           \"," +
         margin +
         "\r\n"
         "\"Customer's Name:                           \"," +
         quotedName +
         "\r\n"
         "\"Fuel is included in the FCR*.DAT files     \"\r\n";
}

}  // namespace torve::testing
