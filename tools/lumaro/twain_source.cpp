#include "twain_source.h"

#include <cstring>
#include <fstream>
#include <iterator>
#include <vector>

#include "imaging/twain.h"
#include "platform/windows_types.h"

namespace lumaro {

bool InstallTwainSource(const std::string& path, std::string* problem) {
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    *problem = path + ": cannot be read";
    return false;
  }
  std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  constexpr size_t kFileHeader = 14;
  if (bytes.size() >= kFileHeader && bytes[0] == 'B' && bytes[1] == 'M')
    bytes.erase(bytes.begin(), bytes.begin() + kFileHeader);
  platform::BITMAPINFOHEADER header{};
  if (bytes.size() < sizeof header) {
    *problem = path + ": not a BMP file or packed DIB";
    return false;
  }
  std::memcpy(&header, bytes.data(), sizeof header);
  if (header.biSize < sizeof header || header.biSize > bytes.size()) {
    *problem = path + ": not a BMP file or packed DIB";
    return false;
  }
  imaging::FakeTwainSource source;
  source.dib = std::move(bytes);
  imaging::InstallFakeTwainSource(std::move(source));
  return true;
}

}  // namespace lumaro
