#pragma once

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime_error.h"
#include "tests/support/test_program.h"

// Small rate families written into a test directory, every value telling
// where it came from, so a test can see that each landed in its own place.
namespace torve::testing {

inline constexpr const char* CRLF = "\r\n";

inline std::string Quoted(const std::string& text) {
  return "\"" + text + "\"";
}

// The value of RateTable(rate, block, step, component) in the files below.
inline double CellValue(int rate, int block, int step, int component) {
  return rate * 1000 + block * 100 + step * 10 + component + 0.25;
}
inline double ExcessReactivePriceOf(int rate) {
  return rate + 0.5;
}
inline double MinBillDemandPriceOf(int rate) {
  return rate * 2 + 0.75;
}
inline double MinBillAllowanceOf(int rate) {
  return rate * 10.0;
}

inline std::string CatalogueText(const std::vector<std::string>& names) {
  std::string text;
  for (const std::string& name : names) text += Quoted(name) + CRLF;
  return text;
}

inline std::string Number(double value) {
  std::string text = std::to_string(value);
  text.erase(text.find_last_not_of('0') + 1);
  if (text.back() == '.') text.pop_back();
  return text;
}

// A rate file of rates 1 to 3: one record per line, or all 58 fields on one line.
inline std::string RateFileText(int rate, const std::string& rateName, bool oneLine = false) {
  const std::string end = oneLine ? "," : CRLF;
  std::string text =
      Quoted("ZR rate file") + "," + Quoted(rateName) + "," + Quoted("dollars") + end;
  text += Number(ExcessReactivePriceOf(rate)) + "," + Number(MinBillDemandPriceOf(rate)) + "," +
          Number(MinBillAllowanceOf(rate)) + end;
  for (int block = 1; block <= 4; ++block) {
    text += Quoted("Block " + std::to_string(block)) + end;
    for (int step = 1; step <= 4; ++step) {
      for (int component = 1; component <= 3; ++component) {
        text += Number(CellValue(rate, block, step, component));
        text += component < 3 ? "," : end;
      }
    }
  }
  if (oneLine) {
    text.pop_back();
    text += CRLF;
  }
  return text;
}

inline std::string HlfFileText(const std::string& rateName) {
  return Quoted("HLF rate file") + "," + Quoted(rateName) + "," + Quoted("dollars") + CRLF +
         Number(ExcessReactivePriceOf(4)) + "," + Number(MinBillDemandPriceOf(4)) + "," +
         Number(MinBillAllowanceOf(4)) + CRLF + Quoted("HLF prices") + ",250.5,12.25,0.0375" + CRLF;
}

// The shape of the fuel file and of the rate adjustment files.
inline std::string NamedValueText(const std::string& name, const std::string& value) {
  return Quoted("Data file") + "," + Quoted("Name:") + "," + Quoted(name) + CRLF +
         Quoted("Value:") + "," + value + CRLF;
}

// The seven names of a family whose files carry the given tag.
inline std::vector<std::string> FamilyNames(const std::string& tag) {
  return {"ZRS" + tag + ".DAT",
          "ZRM" + tag + ".DAT",
          "ZRL" + tag + ".DAT",
          "ZRH" + tag + ".DAT",
          "FCR" + tag + ".DAT",
          "RA-1.DAT",
          "RA-0.DAT"};
}

// The data files every family below may name, apart from the rate and fuel files.
inline void WriteAdjustmentFiles(const TempDirectory& directory) {
  directory.Write("RA-0.DAT", NamedValueText("No adjustment", "0"));
  directory.Write("RA-1.DAT", NamedValueText("Winter credit", "1.5"));
  directory.Write("RA-2.DAT", NamedValueText("Tax refund", "2.25"));
}

// Writes a catalogue and the rate and fuel files of its family.
inline void WriteFamily(const TempDirectory& directory, const std::string& catalogue,
                        const std::string& tag) {
  const std::vector<std::string> names = FamilyNames(tag);
  directory.Write(catalogue, CatalogueText(names));
  directory.Write(names[0], RateFileText(1, "Small " + tag));
  directory.Write(names[1], RateFileText(2, "Medium " + tag));
  directory.Write(names[2], RateFileText(3, "Large " + tag));
  directory.Write(names[3], HlfFileText("High load factor " + tag));
  directory.Write(names[4], NamedValueText("FCR" + tag, "0.0251"));
  WriteAdjustmentFiles(directory);
}

}  // namespace torve::testing
