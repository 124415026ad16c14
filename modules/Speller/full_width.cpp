// The two-byte forms of code page 932 for the characters the Speller
// checks: 130 before digits and capitals (the character plus 31) and small
// letters (plus 32); 129 before a full stop (66) and a space (64).
#include "full_width.h"

#include <cstdint>

#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::speller {
namespace {

constexpr uint8_t kLetterLead = 130;
constexpr uint8_t kMarkLead = 129;

}  // namespace

bool IsDoubleByteLead(unsigned char b) { return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC); }

bool IsFullWidth(const std::string& text) {
  if (ModuleHostGlobals->doubleByteText == 0 || text.empty() || !IsDoubleByteLead(uint8_t(text[0]))) return false;
  bool narrow = false;
  for (size_t i = 0; i + 1 < text.size();) {
    if (Host().GetCharByteType(text.c_str(), int32_t(i)) != 1) {
      ++i;
      continue;
    }
    const uint32_t character = uint32_t(uint8_t(text[i])) << 8 | uint8_t(text[i + 1]);
    if (Host().IsConvertibleWideChar(character) != 0) {
      const int32_t form = Host().WideCharToNarrow(character);
      narrow = form > 0 && form < 256;
    }
    i += 2;
  }
  return narrow;
}

std::string ToFullWidth(const std::string& text) {
  std::string out;
  out.reserve(text.size() * 2);
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = uint8_t(text[i]);
    if (IsDoubleByteLead(c) && i + 1 < text.size()) {
      out += text.substr(i, 2);
      ++i;
    } else if ((c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z')) {
      out += char(kLetterLead);
      out += char(c + 31);
    } else if (c >= 'a' && c <= 'z') {
      out += char(kLetterLead);
      out += char(c + 32);
    } else if (c == '.') {
      out += char(kMarkLead);
      out += char(66);
    } else if (c == ' ') {
      out += char(kMarkLead);
      out += char(64);
    } else {
      out += char(c);
    }
  }
  return out;
}

std::string FromFullWidth(const std::string& text) {
  std::string out;
  for (size_t i = 0; i + 1 < text.size(); i += 2) {
    const uint8_t lead = uint8_t(text[i]), trail = uint8_t(text[i + 1]);
    char narrow = 0;
    if (lead == kLetterLead && trail >= 79 && trail <= 88) narrow = char('0' + (trail - 79));
    if (lead == kLetterLead && trail >= 96 && trail <= 121) narrow = char('A' + (trail - 96));
    if (lead == kLetterLead && trail >= 129 && trail <= 154) narrow = char('a' + (trail - 129));
    if (lead == kMarkLead && trail == 64) narrow = ' ';
    if (narrow == 0) break;
    out += narrow;
  }
  return out;
}

}  // namespace lm::speller
