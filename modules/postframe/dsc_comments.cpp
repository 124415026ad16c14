#include "dsc_comments.h"

#include <strings.h>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>

#include "sdk/fourcc.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

// What a "%%+" line continues.
enum Continuation : uint32_t { kContinueFonts = 0x1, kContinueCustom = 0x2, kContinueCmyk = 0x4 };

bool StartsWith(const char* text, const char* prefix) { return std::strncmp(text, prefix, std::strlen(prefix)) == 0; }

// The text after the keyword and the character that follows it (normally
// its colon); empty when the line ends first.
const char* ValueAt(const char* line, size_t at) { return std::strlen(line) >= at ? line + at : ""; }

void CopyShortText(ShortText& field, const char* text) {
  const size_t length = std::min<size_t>(std::strlen(text), 31);
  field[0] = uint8_t(length);
  std::memcpy(field + 1, text, length);
}

const char* SkipColonAndBlanks(const char* p) {
  while (*p == ':' || *p == ' ') ++p;
  return p;
}

// A name in parentheses or up to the next blank (or CR); `p` moves past it.
std::string NextName(const char*& p) {
  while (*p == ' ') ++p;
  std::string name;
  if (*p == '(') {
    const char* close = std::strchr(p + 1, ')');
    const char* end = close != nullptr ? close : p + std::strlen(p);
    name.assign(p + 1, end);
    p = close != nullptr ? close + 1 : end;
  } else {
    const char* start = p;
    while (*p != '\0' && *p != ' ' && *p != '\r') ++p;
    name.assign(start, p);
  }
  return name;
}

std::vector<std::string> Words(const char* text, const char* separators) {
  std::vector<std::string> words;
  const char* p = text;
  while (*p != '\0') {
    p += std::strspn(p, separators);
    const size_t length = std::strcspn(p, separators);
    if (length > 0) words.emplace_back(p, length);
    p += length;
  }
  return words;
}

uint32_t PlateType(const char* type) {
  if (type == nullptr) return 0;
  if (std::strcmp(type, "EPS") == 0) return FourCC("EPS ");
  if (std::strcmp(type, "TIFF") == 0) return FourCC("TIFF");
  if (std::strcmp(type, "JPEG") == 0) return FourCC("JPEG");
  return 0;
}

// The host's ink of a process plate, as an entry; plate comments give the
// data type "EPS".
void AddProcessPlate(EpsHeaderInfo& header, EpsInfo& info, int32_t plate, const char* type = nullptr) {
  static constexpr uint32_t kFlags[] = {kEpsCyan, kEpsMagenta, kEpsYellow, kEpsBlack};
  info.colorFlags |= kFlags[plate];
  ColorRecord color{};
  std::string name;
  if (GetProcessInk(plate, color, &name)) AddPlateEntry(header, name.c_str(), type, 0, 0, &color);
}

// Cyan, Magenta, Yellow and Black among blank-separated words.
void ProcessColors(EpsHeaderInfo& header, EpsInfo& info, const char* value) {
  static constexpr const char* kNames[] = {"Cyan", "Magenta", "Yellow", "Black"};
  std::string list = SkipColonAndBlanks(value);
  list = list.substr(0, list.find('\r'));
  for (const std::string& word : Words(list.c_str(), " ")) {
    for (int32_t plate = 0; plate < 4; ++plate) {
      const std::string bracketed = std::string("(") + kNames[plate] + ")";
      if (strcasecmp(word.c_str(), kNames[plate]) == 0 || strcasecmp(word.c_str(), bracketed.c_str()) == 0)
        AddProcessPlate(header, info, plate);
    }
  }
}

// Capital C, M, Y and K anywhere in the value.
void ColorPlates(EpsHeaderInfo& header, EpsInfo& info, const char* value) {
  for (const char* p = SkipColonAndBlanks(value); *p != '\0'; ++p) {
    static constexpr char kLetters[] = "CMYK";
    const char* letter = std::strchr(kLetters, *p);
    if (letter != nullptr) AddProcessPlate(header, info, int32_t(letter - kLetters));
  }
}

// A single plate comment: the host's ink for it.
void PlateComment(EpsHeaderInfo& header, EpsInfo& info, int32_t plate) {
  info.colorFlags |= kEpsPlateComments;
  AddProcessPlate(header, info, plate, "EPS");
}

// "%%PlateFile: (name) type #offset length".
void PlateFile(EpsHeaderInfo& header, EpsInfo& info, const char* value) {
  info.colorFlags |= kEpsPlateFileComments;
  const char* p = value;
  while (*p == ' ') ++p;
  const std::string name = NextName(p);
  const std::vector<std::string> rest = Words(p, " ");
  const std::string type = rest.empty() ? std::string() : rest[0];
  uint32_t offset = 0, length = 0;
  if (rest.size() >= 2 && rest[1][0] == '#') {
    offset = uint32_t(std::strtoul(rest[1].c_str() + 1, nullptr, 10));
    if (rest.size() >= 3) length = uint32_t(std::strtoul(rest[2].c_str(), nullptr, 10));
  }
  if (name.empty()) return;
  AddPlateEntry(header, name.c_str(), type.c_str(), offset, length, nullptr);
  if (offset != 0 && (info.smallestPlateOffset == 0 || offset < info.smallestPlateOffset))
    info.smallestPlateOffset = offset;
}

void CustomColors(EpsHeaderInfo& header, EpsInfo& info, const char* value) {
  const char* p = SkipColonAndBlanks(value);
  static constexpr uint16_t kBlack[4] = {0, 0, 0, 65535};
  while (*p != '\0' && *p != '\r') {
    const std::string name = NextName(p);
    if (name.empty()) {
      if (*p != '\0' && *p != '\r') ++p;
      continue;
    }
    info.colorFlags |= kEpsCustomColors;
    const ColorRecord color = MakeSpotColor(kBlack);
    AddPlateEntry(header, name.c_str(), nullptr, 0, 0, &color);
  }
}

// "%%CMYKCustomColor: c m y k (name)".
void CmykCustomColor(EpsHeaderInfo& header, const char* value) {
  const char* p = SkipColonAndBlanks(value);
  uint16_t cmyk[4] = {};
  for (uint16_t& component : cmyk) {
    while (*p == ' ') ++p;
    const char* start = p;
    while ((*p >= '0' && *p <= '9') || *p == '.') ++p;
    const double v = std::clamp(std::strtod(std::string(start, p).c_str(), nullptr), 0.0, 1.0);
    component = uint16_t(uint16_t(v * 255) * 257);
  }
  const std::string name = NextName(p);
  if (name.empty()) return;
  const ColorRecord color = MakeSpotColor(cmyk);
  AddPlateEntry(header, name.c_str(), nullptr, 0, 0, &color);
}

// Font names split at commas and blanks; the resource form starts with the
// word "font".
void FontNames(const char* value, bool resourceForm) {
  const std::vector<std::string> words = Words(value, ", \t");
  size_t first = 0;
  if (resourceForm) {
    if (words.empty() || words[0] != "font") return;
    first = 1;
  }
  for (size_t i = first; i < words.size(); ++i) FontList().Add(words[i]);
}

}  // namespace

void EpsFontList::Add(const std::string& name) {
  const std::string kept = name.substr(0, 255);
  offeredBytes_ += uint32_t(kept.size() + 1);
  if (std::find(names_.begin(), names_.end(), kept) == names_.end()) names_.push_back(kept);
}

EpsFontList& FontList() {
  static EpsFontList list;
  return list;
}

bool GetProcessInk(int32_t plate, ColorRecord& color, std::string* name) {
  const InkRef ink = Host().GetProcessInk(plate);
  const void* data = ink != kNoInk ? Host().GetInkData(ink) : nullptr;
  if (data == nullptr) return false;
  std::memcpy(&color, data, sizeof color);
  if (name != nullptr) {
    char text[64] = {};
    Host().GetInkName(ink, text, int32_t(sizeof text));
    *name = text;
  }
  return true;
}

ColorRecord MakeSpotColor(const uint16_t (&cmyk)[4]) {
  const CMYKColor16 components{cmyk[0], cmyk[1], cmyk[2], cmyk[3]};
  ColorRecord color{};
  Host().CmykToColorSpec(&components, &color);
  Host().SetSpotColor(&color, 65535);
  return color;
}

void AddPlateEntry(EpsHeaderInfo& header, const char* name, const char* type, uint32_t offset, uint32_t length,
                   const ColorRecord* color) {
  if (name == nullptr) return;
  while (*name == ' ') ++name;
  if (*name == '(') ++name;
  std::string plain = name;
  const size_t last = plain.find_last_not_of(' ');
  if (last != std::string::npos && plain[last] == ')') plain.erase(last);
  if (plain.empty()) return;
  for (PlateEntry& entry : header.plates) {
    if (strcasecmp(entry.name, plain.c_str()) != 0) continue;
    if (color != nullptr) {
      if (entry.color.model != 0 && entry.color.model != color->model) continue;
      entry.color = *color;
    }
    if (entry.dataType == 0 && entry.dataOffset == 0 && entry.dataLength == 0) {
      entry.dataType = PlateType(type);
      entry.dataOffset = offset;
      entry.dataLength = length;
    }
    return;
  }
  PlateEntry entry{};
  std::memcpy(entry.name, plain.data(), std::min<size_t>(plain.size(), sizeof entry.name - 1));
  if (color != nullptr) entry.color = *color;
  entry.dataType = PlateType(type);
  entry.dataOffset = offset;
  entry.dataLength = length;
  header.plates.push_back(entry);
}

namespace {

// The box a header of "%%BoundingBox: (atend)" defers to the trailer: the
// last such comment of the PostScript that gives numbers. The file stands
// where it stood.
bool TrailerBoundingBox(const EpsFile& file, const EpsHeaderInfo& header, Rect16* box) {
  constexpr char kComment[] = "%%BoundingBox:";
  int32_t back = 0;
  file.Position(back);
  const uint32_t span = std::min<uint32_t>(header.postScriptLength, 65536);
  std::string tail(span, '\0');
  bool found = false;
  if (span > 0 && file.Seek(int32_t(header.postScriptOffset + header.postScriptLength - span)) == 0 &&
      file.ReadAll(tail.data(), int32_t(span)) == 0) {
    for (size_t at = tail.rfind(kComment); at != std::string::npos && !found;
         at = at == 0 ? std::string::npos : tail.rfind(kComment, at - 1)) {
      const std::string line = tail.substr(at, tail.find_first_of("\r\n", at) - at);
      if (line.find("(atend)") != std::string::npos) continue;
      *box = ParseBoundingBox(line.c_str() + sizeof kComment - 1);
      found = true;
    }
  }
  file.Seek(back);
  return found;
}

}  // namespace

bool ParseDscComments(EpsInfo& info, EpsHeaderInfo& header, const EpsFile& file) {
  info.title[0] = info.creator[0] = info.creationDate[0] = 0;
  info.colorFlags = 0;
  info.smallestPlateOffset = 0;
  header.plates.clear();
  uint32_t continuation = 0;
  bool resourceFonts = false, boxFound = false;
  char line[kEpsLineBuffer];
  while (ReadEpsLine(file, line) == 0) {
    if (StartsWith(line, "%%EndComments") || line[0] != '%') break;
    if (StartsWith(line, "%%+")) {
      const char* rest = line + 3;
      if (continuation & kContinueFonts)
        FontNames(rest, resourceFonts);
      else if (continuation & kContinueCustom)
        CustomColors(header, info, rest);
      else if (continuation & kContinueCmyk)
        CmykCustomColor(header, rest);
      continue;
    }
    continuation = 0;
    if (StartsWith(line, "%%BoundingBox")) {
      Rect16 box{};
      if (std::strstr(line, "(atend)") == nullptr)
        box = ParseBoundingBox(ValueAt(line, 14));
      else if (!TrailerBoundingBox(file, header, &box))
        continue;
      info.bounds[0] = box.top, info.bounds[1] = box.left, info.bounds[2] = box.bottom, info.bounds[3] = box.right;
      boxFound = true;
    } else if (StartsWith(line, "%%Creator")) {
      CopyShortText(info.creator, ValueAt(line, 10));
    } else if (StartsWith(line, "%%Title")) {
      CopyShortText(info.title, ValueAt(line, 8));
    } else if (StartsWith(line, "%%CreationDate")) {
      CopyShortText(info.creationDate, ValueAt(line, 15));
    } else if (StartsWith(line, "%%DocumentProcessColors")) {
      ProcessColors(header, info, ValueAt(line, 24));
    } else if (StartsWith(line, "%%ColorPlates")) {
      ColorPlates(header, info, ValueAt(line, 14));
    } else if (StartsWith(line, "%%CyanPlate")) {
      PlateComment(header, info, 0);
    } else if (StartsWith(line, "%%MagentaPlate")) {
      PlateComment(header, info, 1);
    } else if (StartsWith(line, "%%YellowPlate")) {
      PlateComment(header, info, 2);
    } else if (StartsWith(line, "%%BlackPlate")) {
      PlateComment(header, info, 3);
    } else if (StartsWith(line, "%%PlateFile")) {
      PlateFile(header, info, ValueAt(line, 12));
    } else if (StartsWith(line, "%%DocumentCustomColors")) {
      CustomColors(header, info, ValueAt(line, 23));
      continuation = kContinueCustom;
    } else if (StartsWith(line, "%%CMYKCustomColor")) {
      CmykCustomColor(header, ValueAt(line, 18));
      continuation = kContinueCmyk;
    } else if (StartsWith(line, "%%DocumentNeededFonts")) {
      resourceFonts = false;
      FontNames(ValueAt(line, 22), false);
      continuation = kContinueFonts;
    } else if (StartsWith(line, "%%DocumentFonts")) {
      resourceFonts = false;
      FontNames(ValueAt(line, 16), false);
      continuation = kContinueFonts;
    } else if (StartsWith(line, "%%LanguageLevel")) {
      // Read and not used.
    } else if (StartsWith(line, "%%DocumentNeededResources:")) {
      resourceFonts = true;
      FontNames(ValueAt(line, 26), true);
      continuation = kContinueFonts;
    } else if (StartsWith(line, "%%DocumentResources:")) {
      resourceFonts = true;
      FontNames(ValueAt(line, 20), true);
      continuation = kContinueFonts;
    }
  }
  if (header.plates.empty()) {
    ColorRecord black{};
    std::string name;
    if (GetProcessInk(3, black, &name)) AddPlateEntry(header, name.c_str(), nullptr, 0, 0, &black);
  }
  return boxFound;
}

}  // namespace lm::postframe
