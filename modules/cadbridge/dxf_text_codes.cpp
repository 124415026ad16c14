#include "dxf_text_codes.h"

#include <cstring>

#include "dxf_ids.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::cadbridge {
namespace {

constexpr size_t kFontEntrySize = 44;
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

// The host's font entries from entry 1 on: whether one is named exactly
// `name`, and the first entry's name.
bool IsFontInstalled(const std::string& name, std::string* first) {
  const HostContext* context = ModuleHostGlobals != nullptr ? ModuleHostGlobals->hostContext : nullptr;
  const auto* list = context != nullptr ? static_cast<const uint8_t*>(context->fontList) : nullptr;
  if (list == nullptr) return false;
  const size_t count = Host().GetBlockSize(context->fontList) / kFontEntrySize;
  for (size_t i = 1; i < count; ++i) {
    const uint8_t* entry = list + i * kFontEntrySize;
    const std::string entryName(reinterpret_cast<const char*>(entry + 1), std::min<size_t>(entry[0], 43));
    if (i == 1 && first != nullptr) *first = entryName;
    if (entryName == name) return true;
  }
  return false;
}

int16_t FallbackFont() {
  std::string first;
  if (IsFontInstalled("Arial", &first)) return HostFontNumber("Arial");
  if (IsFontInstalled("Helv", nullptr)) return HostFontNumber("Helv");
  return HostFontNumber(first);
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
