#include "font_names.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>

#include "platform/language.h"
#include "sdk/font_records.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

constexpr size_t kNameLimit = 255;
constexpr size_t kShortestName = 4;
constexpr const char* kJapaneseEncoding = "90ms-RKSJ-";
constexpr size_t kEncodingTail = 12;
// "MS Mincho" in the Japanese code page.
constexpr uint16_t kJapanese = 17;
constexpr const char kMincho[] = "\x82\x6c\x82\x72\x20\x96\xbe\x92\xa9";

struct Suffix {
  const char* text;
  int16_t style;
};
constexpr Suffix kSuffixes[] = {
    {"BoldOblique", 3}, {"BoldItalic", 3}, {"BOLDITALIC", 3}, {"Italic", 2},   {"ITALIC", 2}, {"Bold", 1},  {"BOLD", 1},
    {"SEMILIGHT", 0},   {"Oblique", 2},    {"Regular", 0},    {"Reguital", 2}, {"Regu", 0},   {"Roman", 0},
};

bool Contains(const std::string& text, const char* part) { return text.find(part) != std::string::npos; }

bool EqualNoCase(const std::string& a, const std::string& b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

void CutEncoding(std::string& name) {
  if (Contains(name, kJapaneseEncoding)) name.resize(name.size() > kEncodingTail ? name.size() - kEncodingTail : 0);
}

void TrimRight(std::string& text) {
  while (!text.empty() && (text.back() == '\0' || std::isspace(static_cast<unsigned char>(text.back()))))
    text.pop_back();
}

bool DoubleByteHost() { return ModuleHostGlobals != nullptr && ModuleHostGlobals->doubleByteText != 0; }

// Blanks and dashes out, the character after each copied as it is.
std::string KeyOf(std::string name) {
  if (name.rfind("ITC", 0) == 0) name.erase(0, std::min<size_t>(4, name.size()));
  std::string key;
  for (size_t i = 0; i < name.size(); ++i) {
    if (name[i] == '-' || name[i] == ' ') {
      if (++i >= name.size()) break;
    }
    key.push_back(name[i]);
  }
  if (key.size() >= 2 && key.ends_with("MT")) key.resize(key.size() - 2);
  return key;
}

// The name as a request: colons, blanks, dashes and "PS" out.
std::string RequestKey(std::string name) {
  CutEncoding(name);
  std::string key;
  size_t i = 0;
  while (i < name.size()) {
    if (name[i] == ':' || name[i] == ' ' || name[i] == '-') {
      ++i;
    } else if (name.compare(i, 2, "PS") == 0) {
      i += 2;
    }
    if (i >= name.size()) break;
    key.push_back(name[i++]);
  }
  return key;
}

}  // namespace

std::string ModernSubstitute(bool doubleByte, uint16_t language) {
  // A Japanese system names Mincho in its own code page.
  if (!doubleByte) return "Arial";
  return language == kJapanese ? kMincho : "MSMincho";
}

FontMap& TheFontMap() {
  static FontMap map;
  return map;
}

void FontMap::Load() {
  loaded_ = true;
  systemLanguage_ = platform::PrimaryLangId(platform::GetSystemDefaultLangID());
  HostProcs& host = Host();
  if (host.HasFontList() == 0) return;
  int16_t count = 0;
  const uint8_t* list = host.GetFontList(&count);
  if (list == nullptr || count <= 0) return;
  for (int16_t i = 0; i < count; ++i) {
    FontListEntry entry;
    std::memcpy(&entry, list + kFontListHeaderSize + size_t(i) * sizeof entry, sizeof entry);
    const std::string name(entry.name, strnlen(entry.name, sizeof entry.name));
    entries_.push_back({name, KeyOf(name)});
  }
}

int32_t FontMap::Match(std::string& name, int16_t& style) {
  if (name.size() < kShortestName) return 0;
  if (!loaded_) Load();
  if (entries_.empty()) return 0;
  if (!lastName_.empty() && name == lastName_) {
    style = lastStyle_;
    name = lastResult_;
    return 1;
  }
  style = 0;
  std::string b = RequestKey(name);
  if (Contains(b, "Modern")) b = ModernSubstitute(DoubleByteHost(), systemLanguage_);
  if (b.size() > 2 && b.ends_with("MT")) b.resize(b.size() - 2);
  if (Contains(b, "Times") && !Contains(b, "TimesNew")) {
    const size_t at = b.find("Times");
    const bool roman = b.compare(at + 5, 2, "Ro") == 0;
    b.replace(at, 5, roman ? "TimesNew" : "TimesNewRoman");
  }
  auto find = [&](const std::string& key) -> const Entry* {
    for (const Entry& e : entries_)
      if (EqualNoCase(e.key, key)) return &e;
    return nullptr;
  };
  const Entry* found = find(b);
  if (found == nullptr) {
    for (const Suffix& suffix : kSuffixes) {
      const size_t at = b.find(suffix.text);
      if (at == std::string::npos) continue;
      style = suffix.style;
      b.resize(at);
      found = find(b);
      break;
    }
  }
  if (found == nullptr) return 0;
  lastResult_ = found->name;
  lastName_ = name.substr(0, 127);
  lastStyle_ = style;
  name = found->name;
  return 1;
}

void CleanFontName(std::string& name) {
  if (const size_t colon = name.find(':'); colon != std::string::npos) {
    size_t start = colon + 1;
    while (start < name.size() && name[start] == ' ') ++start;
    name.erase(0, start);
    if (!name.empty() && name[0] == '[') {
      name.erase(0, 1);
      if (const size_t close = name.find(']'); close != std::string::npos) name[close] = ' ';
    }
  }
  if (!name.empty() && name.back() == ']') {
    name.pop_back();
    if (!name.empty() && name[0] == '[') name.erase(0, 1);
  }
  if (!DoubleByteHost()) {
    std::erase_if(name, [](char c) { return !std::isalnum(static_cast<unsigned char>(c)) && c != ' '; });
  }
  TrimRight(name);
}

int32_t MapImportFontName(std::string& name, int16_t& number, int16_t& style) {
  std::replace(name.begin(), name.end(), '\n', ' ');
  CleanFontName(name);
  const std::string asked = name;
  if (TheFontMap().Match(name, style) == 0 && Contains(name, kJapaneseEncoding)) {
    CutEncoding(name);
    if (Contains(name, "MS-Mincho")) name = kMincho;
  }
  HostProcs& host = Host();
  uint8_t text[256] = {};
  const auto ask = [&](const std::string& font) {
    const size_t n = std::min(font.size(), kNameLimit);
    text[0] = uint8_t(n);
    std::memcpy(text + 1, font.data(), n);
    return host.GetFontNumber(text, nullptr);
  };
  // A font the host has by the very name (one a document brought) is that
  // font, in the style its name gives; any other is the one it maps to.
  number = asked != name ? ask(asked) : 0;
  if (number == 0) number = ask(name);
  // A font the host does not know is drawn in its first font.
  if (number == 0) number = 1;
  uint8_t hostName[256] = {};
  host.GetFontName(number, hostName);
  name.assign(reinterpret_cast<const char*>(hostName + 1), hostName[0]);
  return 0;
}

void MatchFontName(CFontInfo& font, const char* bytes, int32_t count) {
  if (count <= 0 || bytes == nullptr || bytes[0] == '\0') {
    const DrawState* drawState = ModuleHostGlobals->hostContext->drawState;
    if (drawState != nullptr && drawState->font != 0) font.fontNumber = drawState->font;
    font.mapped = 0;
    font.vertical = 0;
    return;
  }
  std::string name;
  for (int32_t i = 0; i < count && name.size() < kNameLimit; ++i)
    if (bytes[i] != '\0') name.push_back(bytes[i]);
  if (std::string("Modern:Modern").find(name) != std::string::npos) {
    name = "Arial";
  } else if (std::string("Roman:Roman").find(name) != std::string::npos) {
    name = "Times New Roman";
  } else if (Contains(name, "RKSJ-V")) {
    font.vertical = 1;
  }
  MapImportFontName(name, font.fontNumber, font.style);
  font.mapped = 1;
  font.name = name;
}

void SetTextSize(CFontInfo& font, double size, int32_t kind) {
  if (kind == 1) return;
  if (kind == 3) {
    font.size = size;
    return;
  }
  font.size = std::trunc(size * 1.36 + 0.5 + size * 0.01);
}

}  // namespace lm::import
