#include "dxf_text_codes.h"

#include <cstring>

#include "dxf_ids.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr int16_t kFirstHostFont = 1;
constexpr size_t kFontNameLimit = 32;

char SignOf(int32_t stringId) {
  const char* text = ToolString().FromResource(stringId).Text();
  return text != nullptr && text[0] != '\0' ? text[0] : '?';
}

// The code at text[at] ("%%" and its letter); answers the characters removed.
size_t ExpandPercentCode(std::string& text, size_t at) {
  const char c = at + 2 < text.size() ? text[at + 2] : '\0';
  if (c == 'u') return 0;
  if (c == 'd' || c == 'p' || c == 'c')
    text[at + 2] = SignOf(c == 'd' ? kStringDegreeSign : c == 'p' ? kStringPlusMinusSign : kStringDiameterSign);
  text.erase(at, 2);
  return 2;
}

int16_t HostFontNumber(const std::string& name) {
  if (name.empty() || name.size() > 255) return 0;
  uint8_t counted[256] = {};
  counted[0] = uint8_t(name.size());
  std::memcpy(counted + 1, name.data(), name.size());
  int16_t number = 0;
  Host().GetFontNumber(counted, &number);
  return number;
}

// A font the host has under exactly that name, with its faces installed.
bool IsFontInstalled(const std::string& name) {
  const int16_t number = HostFontNumber(name);
  if (number == 0 || Host().IsFontAvailable(number) == 0) return false;
  uint8_t found[256] = {};
  Host().GetFontName(number, found);
  return std::string(reinterpret_cast<const char*>(found + 1), found[0]) == name;
}

// Arial, else Helv, else the host's first font.
int16_t FallbackFont() {
  if (IsFontInstalled("Arial")) return HostFontNumber("Arial");
  if (IsFontInstalled("Helv")) return HostFontNumber("Helv");
  return kFirstHostFont;
}

}  // namespace

void TranslateControlCodes(std::string& text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 1 < text.size() && text[i + 1] == '%') ExpandPercentCode(text, i);
    if (i >= text.size()) break;
    const uint8_t c = uint8_t(text[i]);
    if (c == 127) text[i] = char(0xA1);
    if (c == 128) text[i] = char(0xB1);
    if (c == 129) text[i] = char(0xBF);
  }
}

int16_t FontForText(const std::string& styleName, const std::string& fontName) {
  if (const int16_t named = HostFontNumber(fontName); named != 0) return named;
  for (const DxfStyleRecord& style : Import().styles) {
    if (!SameText(style.name, styleName) || std::strlen(style.font) >= kFontNameLimit) continue;
    if (const int16_t number = HostFontNumber(style.font); number != 0) return number;
    break;
  }
  if (const int16_t fallback = FallbackFont(); fallback != 0) return fallback;
  return HostFontNumber("Arial");
}

}  // namespace lm::cadbridge
