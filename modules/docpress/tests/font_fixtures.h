// Font bytes for the font tests: the installed DejaVu faces, the fixtures
// made by fonts/make_test_fonts.py, and small fonts assembled from tables.
#pragma once

#include <cstdint>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include <cstring>

#include "platform/fonts.h"
#include "sdk/byte_order.h"

namespace lm::docpress::testing {

inline std::vector<uint8_t> ReadFontFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}
inline std::string DejaVu(const char* file) { return std::string("/usr/share/fonts/truetype/dejavu/") + file; }
inline std::string Fixture(const char* file) {
  return std::string(LUMARO_SOURCE_DIR) + "/modules/docpress/tests/fonts/" + file;
}

// A font of the given tables (tag letters and bytes), in the order given.
inline std::vector<uint8_t> AssembleFont(const std::vector<std::pair<std::string, std::vector<uint8_t>>>& tables,
                                         uint32_t version = 0x00010000) {
  std::vector<uint8_t> font(12 + 16 * tables.size());
  StoreBE32(&font[0], version);
  StoreBE16(&font[4], uint16_t(tables.size()));
  for (size_t i = 0; i < tables.size(); ++i) {
    uint8_t* e = &font[12 + 16 * i];
    for (int k = 0; k < 4; ++k) e[k] = uint8_t(tables[i].first[size_t(k)]);
    StoreBE32(e + 8, uint32_t(font.size()));
    StoreBE32(e + 12, uint32_t(tables[i].second.size()));
    font.insert(font.end(), tables[i].second.begin(), tables[i].second.end());
    while (font.size() % 4 != 0) font.push_back(0);
  }
  return font;
}

// The directory entry of a table in a font's bytes: offset and length.
inline std::pair<uint32_t, uint32_t> TableAt(const std::vector<uint8_t>& font, const char* tag) {
  const uint32_t count = LoadBE16(&font[4]);
  for (uint32_t i = 0; i < count; ++i) {
    const uint8_t* e = &font[12 + 16 * i];
    if (std::string(reinterpret_cast<const char*>(e), 4) == tag) return {LoadBE32(e + 8), LoadBE32(e + 12)};
  }
  return {0, 0};
}

// A memory device context with a face selected.
class SelectedFace {
 public:
  explicit SelectedFace(const char* face, platform::LONG weight = 400, platform::BYTE charset = 0) {
    dc_ = platform::CreateCompatibleDC(nullptr);
    platform::LOGFONTA font{};
    font.lfHeight = -100;
    font.lfWeight = weight;
    font.lfCharSet = charset;
    std::strncpy(font.lfFaceName, face, sizeof font.lfFaceName - 1);
    font_ = platform::CreateFontIndirectA(&font);
    old_ = platform::SelectObject(dc_, font_);
  }
  ~SelectedFace() {
    platform::SelectObject(dc_, old_);
    platform::DeleteObject(font_);
    platform::DeleteDC(dc_);
  }
  platform::HDC dc() const { return dc_; }

 private:
  platform::HDC dc_;
  platform::HFONT font_;
  platform::HGDIOBJ old_;
};

}  // namespace lm::docpress::testing
