// gdsf-compile SCRIPT.txt OUT: compiles a stream script written as text into
// the binary script the kit's filters replay.
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "gdsf_script.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fprintf(stderr, "usage: gdsf-compile SCRIPT.txt OUT\n");
    return 2;
  }
  std::ifstream in(argv[1], std::ios::binary);
  if (!in) {
    std::fprintf(stderr, "gdsf-compile: cannot read %s\n", argv[1]);
    return 1;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  try {
    const std::vector<uint8_t> bytes = filterkit::testing::CompileScript(text);
    const std::string part = std::string(argv[2]) + ".part";
    std::ofstream out(part, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    if (!out.flush() || std::rename(part.c_str(), argv[2]) != 0) {
      std::remove(part.c_str());
      std::fprintf(stderr, "gdsf-compile: cannot write %s\n", argv[2]);
      return 1;
    }
  } catch (const filterkit::testing::ScriptError& error) {
    std::fprintf(stderr, "gdsf-compile: %s: %s\n", argv[1], error.what());
    return 1;
  }
  return 0;
}
