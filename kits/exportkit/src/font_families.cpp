#include "exportkit/font_families.h"

#include <algorithm>
#include <cctype>
#include <cstddef>
#include <cstdio>
#include <vector>

#include "exportkit/font_names.h"
#include "exportkit/host_access.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "platform/gdi.h"

namespace lm::exportkit {
namespace {

constexpr int16_t kTrueType = 2;

std::string HostFontName(int16_t number) {
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

}  // namespace

uint32_t FontCodePage(int16_t fontNumber) {
  const std::string name = HostFontName(fontNumber);
  if (const platform::FontScript* script = platform::ScriptOfFontName(name)) return script->codePage;
  if (platform::FamilySetsSymbols(name)) return platform::CP_SYMBOL;
  if (platform::FamilySetsDingbats(name)) return platform::CP_DINGBATS;
  return Host().IsDoubleByteFont(fontNumber) != 0 ? 932 : platform::GetACP();
}

const char* GenericFontFamily(const std::string& face, int16_t technology) {
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  if (dc == nullptr) return nullptr;
  platform::LOGFONTA request{};
  request.lfHeight = -12;
  std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%s", face.c_str());
  platform::HFONT font = platform::CreateFontIndirectA(&request);
  platform::HGDIOBJ before = font != nullptr ? platform::SelectObject(dc, font) : nullptr;
  const char* generic = nullptr;
  if (technology == kTrueType) {
    // The record is followed by the face's names: room for them is asked first.
    const platform::UINT needed = platform::GetOutlineTextMetricsA(dc, 0, nullptr);
    std::vector<std::byte> buffer(std::max<size_t>(needed, sizeof(platform::OUTLINETEXTMETRICA)));
    auto* metrics = reinterpret_cast<platform::OUTLINETEXTMETRICA*>(buffer.data());
    if (needed != 0 && platform::GetOutlineTextMetricsA(dc, needed, metrics) != 0) {
      const platform::PANOSE& p = metrics->otmPanoseNumber;
      if (p.bFamilyType == 5)
        generic = "fantasy";
      else if (p.bFamilyType == 3)
        generic = "cursive";
      else if (p.bSerifStyle >= 11 && p.bSerifStyle <= 13)
        generic = "sans-serif";
      else if (p.bArmStyle == 5 || p.bArmStyle == 6 || p.bArmStyle == 10 || p.bArmStyle == 11)
        generic = "serif";
      else
        generic = "sans-serif";
    }
  } else {
    platform::TEXTMETRICA metrics{};
    if (platform::GetTextMetricsA(dc, &metrics) != 0) {
      switch (metrics.tmPitchAndFamily & 0xF0) {
        case 0x10: generic = "serif"; break;
        case 0x20: generic = "sans-serif"; break;
        case 0x40: generic = "cursive"; break;
        case 0x50: generic = "fantasy"; break;
        // The pitch bit set means variable pitch.
        default: generic = (metrics.tmPitchAndFamily & 1) == 0 ? "monospace" : nullptr; break;
      }
    }
  }
  if (before != nullptr) platform::SelectObject(dc, before);
  if (font != nullptr) platform::DeleteObject(font);
  platform::DeleteDC(dc);
  return generic;
}

std::string QuoteFontName(const std::string& name) {
  bool plain = !name.empty() && std::isdigit(static_cast<unsigned char>(name[0])) == 0;
  for (char c : name) {
    const auto u = static_cast<unsigned char>(c);
    if (std::isalnum(u) == 0 && c != '-' && c != '_') plain = false;
  }
  if (plain) return name;
  std::string quoted = "'";
  for (char c : name) {
    if (c == '\'' || c == '\\') quoted += '\\';
    quoted += c;
  }
  return quoted + "'";
}

const std::string& FontFamilies::ValueOf(int16_t fontNumber) {
  auto found = values_.find(fontNumber);
  if (found != values_.end()) return found->second;
  const std::string name = HostFontName(fontNumber);
  std::string value;
  if (!name.empty()) {
    // The name the font file gives first; the host's name after it when it
    // differs (a Type 1 font's PostScript name is not what every reader matches).
    char fileName[256] = {};
    if (GetFontFaceNameOf(fontNumber, 0, fileName, sizeof fileName) != 0 && fileName[0] != '\0' && name != fileName)
      value = QuoteFontName(fileName) + ", ";
    value += QuoteFontName(name);
    if (const char* generic = GenericFontFamily(name, Host().GetFontTechnology(fontNumber)))
      value += std::string(", ") + generic;
  }
  return values_.emplace(fontNumber, std::move(value)).first->second;
}

}  // namespace lm::exportkit
