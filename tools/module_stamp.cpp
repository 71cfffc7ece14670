// Stamps a module built beside the program: module_stamp FILE STAMP appends
// the build stamp and the footer that the program checks before it loads it.
#include "platform/module_stamp.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <string>

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: module_stamp FILE STAMP\n";
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  std::ostringstream bytes;
  bytes << in.rdbuf();
  if (!in) {
    std::cerr << "module_stamp: cannot read " << argv[1] << "\n";
    return 1;
  }
  const std::string stamped = torve::StampedModule(bytes.str(), argv[2]);
  const std::string temporary = std::string(argv[1]) + ".stamping";
  {
    std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
    out.write(stamped.data(), static_cast<std::streamsize>(stamped.size()));
    out.close();
    if (!out) {
      std::cerr << "module_stamp: cannot write " << temporary << "\n";
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::permissions(temporary, std::filesystem::status(argv[1]).permissions(), error);
  if (std::rename(temporary.c_str(), argv[1]) != 0) {
    std::perror("module_stamp: rename");
    return 1;
  }
  return 0;
}
