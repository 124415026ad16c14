#include "svg_markup.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "exportkit/text_encoding.h"
#include "platform/codepage.h"

namespace lm::vectorweb {

std::string FormatReal(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%f", value);
  std::string s(text);
  if (s.find('.') != std::string::npos) {
    while (!s.empty() && s.back() == '0') s.pop_back();
    if (!s.empty() && s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

std::string FormatLength(double value, const char* unit) {
  if (unit == nullptr || *unit == '\0') return FormatReal(value);
  std::string unitText(unit);
  if (unitText == "px") {
    const int32_t whole = value < 1.0 ? 1 : static_cast<int32_t>(std::floor(value + 0.5));
    return std::to_string(whole) + unitText;
  }
  return FormatReal(value) + unitText;
}

std::string ColorText(uint32_t rgb) {
  rgb &= 0xFFFFFF;
  const uint32_t r = rgb >> 16, g = (rgb >> 8) & 0xFF, b = rgb & 0xFF;
  char text[16];
  if (r >> 4 == (r & 15) && g >> 4 == (g & 15) && b >> 4 == (b & 15)) {
    std::snprintf(text, sizeof text, "#%X%X%X", r & 15, g & 15, b & 15);
  } else {
    std::snprintf(text, sizeof text, "#%06X", rgb);
  }
  return text;
}

int32_t AddRealAttribute(lm::exportkit::MarkupNode& node, uint32_t id, double value, const char* unit,
                         int32_t toThisNode) {
  return node.AddAttribute(id, FormatLength(value, unit).c_str(), toThisNode);
}

int32_t AddIntAttribute(lm::exportkit::MarkupNode& node, uint32_t id, int32_t value, const char* unit,
                        int32_t toThisNode) {
  const std::string text = std::to_string(value) + (unit != nullptr ? unit : "");
  return node.AddAttribute(id, text.c_str(), toThisNode);
}

int32_t AddKeywordAttribute(lm::exportkit::MarkupNode& node, uint32_t id, uint32_t keyword, int32_t toThisNode) {
  return node.AddAttribute(id, lm::exportkit::FindMarkupName(keyword), toThisNode);
}

std::string XmlText(const char* text, uint32_t codePage) {
  if (text == nullptr) return {};
  if (codePage == 0) codePage = lm::exportkit::GetAnsiCodePage();
  std::vector<char16_t> wide(std::char_traits<char>::length(text) + 1);
  if (codePage == platform::CP_SYMBOL || codePage == platform::CP_DINGBATS) {
    // A symbol face's bytes as the symbols they stand for.
    for (size_t i = 0; text[i] != 0; ++i) {
      const auto byte = static_cast<platform::BYTE>(text[i]);
      const char16_t c = byte < 0x20                       ? byte
                         : codePage == platform::CP_SYMBOL ? platform::SymbolCharacterOf(byte)
                                                           : platform::DingbatCharacterOf(byte);
      wide[i] = c != 0 ? c : char16_t(0xFFFD);
    }
  } else if (lm::exportkit::MultiByteToWide(codePage, text, wide.data(), static_cast<int32_t>(wide.size())) <= 0) {
    return {};
  }
  std::string out;
  auto put = [&out](uint32_t c) {
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      out += static_cast<char>(0xF0 | (c >> 18));
      out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  };
  for (size_t i = 0; i < wide.size() && wide[i] != 0; ++i) {
    const char16_t c = wide[i];
    switch (c) {
      case u'<': out += "&lt;"; continue;
      case u'>': out += "&gt;"; continue;
      case u'&': out += "&amp;"; continue;
      case u'"': out += "&quot;"; continue;
      case u'\'': out += "&#39;"; continue;
      default: break;
    }
    // XML 1.0 allows TAB, LF and CR below the blank and neither of the two
    // non-characters at the top of the plane; a surrogate half without its
    // partner (or a byte the code page does not map) becomes U+FFFD, so that
    // the file always parses and the reader sees that a character was there.
    if ((c < 0x20 && c != 9 && c != 10 && c != 13) || c == 0xFFFE || c == 0xFFFF) continue;
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      put(0x10000 + ((uint32_t(c) - 0xD800) << 10) + (uint32_t(wide[i + 1]) - 0xDC00));
      ++i;
      continue;
    }
    put(c >= 0xD800 && c <= 0xDFFF ? 0xFFFD : c);
  }
  return out;
}

}  // namespace lm::vectorweb
