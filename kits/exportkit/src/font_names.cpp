#include "exportkit/font_names.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "exportkit/host_access.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "sdk/byte_order.h"

namespace lm::exportkit {
namespace {

constexpr int16_t kTrueType = 2;
constexpr int32_t kNoNameTableScript = 0x2;
constexpr size_t kNameHeaderSize = 6;
constexpr size_t kNameRecordSize = 12;
constexpr size_t kMetricsHeaderSize = 147;
constexpr long kMetricsFaceOffset = 105;
constexpr long kMetricsDriverOffset = 139;
constexpr size_t kMetricsNameSize = 80;
// What a table of 16-bit counts and offsets can reach.
constexpr platform::DWORD kMaxNameTableSize = kNameHeaderSize + 0xFFFF * kNameRecordSize + 2 * 0xFFFF;

DrawState& FontState() { return *ModuleHostGlobals->hostContext->drawState; }

void CopyName(char* out, size_t size, const char* name) {
  if (size == 0) return;
  const size_t n = std::min(std::strlen(name), size - 1);
  std::memcpy(out, name, n);
  out[n] = '\0';
}

std::string HostName(int16_t number) {
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  return std::string(reinterpret_cast<const char*>(name + 1), name[0]);
}

// A memory device context with the drawing state's font selected, as the
// host's own drawing has it while it draws the text.
class StateFontDC {
 public:
  StateFontDC() {
    const DrawState& s = FontState();
    const std::string name = HostName(s.font);
    dc_ = platform::CreateCompatibleDC(nullptr);
    if (dc_ == nullptr || name.empty()) return;
    platform::LOGFONTA request{};
    request.lfHeight = -12;
    request.lfWeight = (s.textStyle & 1) != 0 ? 700 : 400;
    request.lfItalic = (s.textStyle & 2) != 0 ? 1 : 0;
    CopyName(request.lfFaceName, sizeof request.lfFaceName, name.c_str());
    font_ = platform::CreateFontIndirectA(&request);
    if (font_ != nullptr) before_ = platform::SelectObject(dc_, font_);
  }
  ~StateFontDC() {
    if (before_ != nullptr) platform::SelectObject(dc_, before_);
    if (font_ != nullptr) platform::DeleteObject(font_);
    if (dc_ != nullptr) platform::DeleteDC(dc_);
  }
  StateFontDC(const StateFontDC&) = delete;
  StateFontDC& operator=(const StateFontDC&) = delete;
  void* dc() const { return font_ != nullptr ? dc_ : nullptr; }

 private:
  platform::HDC dc_ = nullptr;
  platform::HFONT font_ = nullptr;
  platform::HGDIOBJ before_ = nullptr;
};

constexpr platform::DWORD NameTag() { return platform::DWORD('n' | 'a' << 8 | 'm' << 16 | 'e' << 24); }

// The whole of `size` bytes at `offset`, or nothing.
bool ReadTable(void* dc, uint32_t offset, void* buffer, uint32_t size) {
  const platform::DWORD got = platform::GetFontData(static_cast<platform::HDC>(dc), NameTag(), offset, buffer, size);
  return got != platform::GDI_ERROR && got == size;
}

}  // namespace

int32_t FindNameRecord(char* out, size_t capacity, uint16_t platform, uint16_t nameId, const NameRecord* records,
                       const uint8_t* storage, size_t storageSize, size_t count) {
  if (out == nullptr) return 0;
  out[0] = '\0';
  const uint16_t encoding = platform == 3 ? 1 : 0, language = platform == 3 ? 1033 : 0;
  size_t i = 0;
  while (i < count &&
         !(records[i].platform == platform && records[i].encoding == encoding && records[i].language == language))
    ++i;
  for (; i < count && records[i].language == language; ++i) {
    if (records[i].nameId != nameId) continue;
    const size_t bytes = std::min<size_t>(capacity, records[i].length);
    // A text that would reach past the storage read gives no name.
    if (size_t(records[i].offset) + bytes > storageSize) return 0;
    const uint8_t* text = storage + records[i].offset;
    size_t n = 0;
    for (; n < bytes / 2; ++n) out[n] = char(text[2 * n + 1]);
    out[n] = '\0';
    return 1;
  }
  return 0;
}

int32_t ReadFamilyFromNameTable(const uint8_t* table, size_t tableSize, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  if (table == nullptr || tableSize < kNameHeaderSize) return 0;
  const size_t count = LoadBE16(table + 2);
  const size_t storageOffset = LoadBE16(table + 4);
  // Records the table does not hold whole are not read.
  if (count == 0 || kNameHeaderSize + count * kNameRecordSize > tableSize) return 0;
  std::vector<NameRecord> records(count);
  size_t storageLength = 0;
  for (size_t i = 0; i < count; ++i) {
    const uint8_t* p = table + kNameHeaderSize + i * kNameRecordSize;
    records[i] = {LoadBE16(p), LoadBE16(p + 2), LoadBE16(p + 4), LoadBE16(p + 6), LoadBE16(p + 8), LoadBE16(p + 10)};
    storageLength += records[i].length;
  }
  if (storageLength == 0 || storageOffset >= tableSize) return 0;
  // The storage is read only as far as the table goes.
  storageLength = std::min(storageLength, tableSize - storageOffset);
  std::vector<uint8_t> storage(storageLength + 2, 0);
  std::memcpy(storage.data(), table + storageOffset, storageLength);
  char name[256];
  if (FindNameRecord(name, sizeof name - 1, 3, 1, records.data(), storage.data(), storageLength, count) == 0) return 0;
  CopyName(out, size, name);
  return out[0] != '\0' ? 1 : 0;
}

int32_t ReadTrueTypeFamilyName(void* dc, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  if (dc == nullptr) return 0;
  const platform::DWORD tableSize = platform::GetFontData(static_cast<platform::HDC>(dc), NameTag(), 0, nullptr, 0);
  // A name table is at most 6 + 65535 records of 12 bytes and 2 x 65535 bytes of text.
  if (tableSize == platform::GDI_ERROR || tableSize < kNameHeaderSize || tableSize > kMaxNameTableSize) return 0;
  std::vector<uint8_t> table(tableSize);
  if (!ReadTable(dc, 0, table.data(), tableSize)) return 0;
  return ReadFamilyFromNameTable(table.data(), table.size(), out, size);
}

int32_t GetTrueTypeFaceName(void* dc, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  if ((FontState().scriptWord & kNoNameTableScript) != 0 || dc == nullptr) return 0;
  platform::LOGFONTA selected{};
  platform::HGDIOBJ font = platform::GetCurrentObject(static_cast<platform::HDC>(dc), platform::OBJ_FONT);
  if (font != nullptr && platform::GetObjectA(font, sizeof selected, &selected) != 0 &&
      strncmp(selected.lfFaceName, "Symbol", sizeof selected.lfFaceName) == 0) {
    CopyName(out, size, selected.lfFaceName);
    return 1;
  }
  char name[256];
  if (ReadTrueTypeFamilyName(dc, name, sizeof name) == 0) return 0;
  CopyName(out, size, name);
  return 1;
}

int32_t GetFontFileRecord(FontFileRecord* out) {
  *out = FontFileRecord{};
  const DrawState& s = FontState();
  uint8_t name[80] = {};
  Host().GetFontName(s.font, name);
  if (name[0] == 0) return 0;
  const size_t n = std::min<size_t>(std::min<size_t>(name[0], sizeof name - 1), sizeof out->name - 1);
  std::memcpy(out->name, name + 1, n);
  if ((s.textStyle & 1) != 0) out->style |= 2;
  if ((s.textStyle & 2) != 0) out->style |= 1;
  return 1;
}

int32_t FindStyledFontFiles(FontFileRecord& record, StyledFontFiles* files) {
  if (Host().GetStyledFontName(&record, files) == 0) return 1;
  if (record.style != 0) return 0;
  // A plain face that is not there may be had as the family's italic, bold
  // italic or bold face.
  for (int16_t style : {1, 3, 2}) {
    record.style = style;
    if (Host().GetStyledFontName(&record, files) == 0) return 1;
  }
  record.style = 0;
  return 0;
}

int32_t ReadTextLine(FILE* stream, char* buffer, size_t size) {
  size_t n = 0;
  int c = 0;
  while ((c = std::fgetc(stream)) != EOF && c != '\r' && c != '\n' && c != 0xFF) {
    if (n + 1 < size) buffer[n++] = char(c);
  }
  if (size != 0) buffer[n] = '\0';
  if (c == '\r' || c == '\n') {
    while ((c = std::fgetc(stream)) == '\r' || c == '\n') {
    }
    if (c != EOF) std::ungetc(c, stream);
  }
  return 1;
}

int32_t ReadOutlineFamilyName(const char* path, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  char line[256];
  bool started = false;
  while (!started) {
    ReadTextLine(file, line, sizeof line);
    if (line[0] == '/') {
      started = true;
    } else if (std::feof(file) != 0) {
      break;
    }
  }
  int32_t found = 0;
  while (started) {
    const char* family = std::strstr(line, "/FamilyName");
    const char* open = std::strchr(line, '(');
    const char* close = open != nullptr ? std::strchr(open, ')') : nullptr;
    if (family != nullptr && open != nullptr && close != nullptr) {
      const char* first = open + 1;
      const char* last = close;
      while (first < last && *first == ' ') ++first;
      while (last > first && last[-1] == ' ') --last;
      const size_t n = std::min(size_t(last - first), size - 1);
      std::memcpy(out, first, n);
      out[n] = '\0';
      found = 1;
      break;
    }
    if (std::feof(file) != 0) break;
    // The family is read only from the clear text before the encrypted part.
    ReadTextLine(file, line, sizeof line);
    if (std::strstr(line, "eexec") != nullptr) break;
  }
  std::fclose(file);
  return found;
}

int32_t ReadMetricsNames(const char* path, char* face, char* postScript, size_t size) {
  FILE* file = std::fopen(path, "rb");
  if (file == nullptr) return 0;
  uint8_t header[kMetricsHeaderSize];
  if (std::fread(header, 1, sizeof header, file) != sizeof header) {
    std::fclose(file);
    return 0;
  }
  std::fseek(file, 0, SEEK_END);
  const long fileSize = std::ftell(file);
  auto readName = [&](char* out, long at) {
    if (out == nullptr || size <= kMetricsNameSize) return false;
    out[0] = '\0';
    // An offset whose 80 bytes do not all lie in the file gives no name.
    if (at < 0 || fileSize < 0 || at > fileSize - long(kMetricsNameSize) || std::fseek(file, at, SEEK_SET) != 0)
      return true;
    char name[kMetricsNameSize];
    if (std::fread(name, 1, sizeof name, file) != sizeof name) return true;
    name[kMetricsNameSize - 1] = '\0';
    CopyName(out, size, name);
    return true;
  };
  const bool gotFace = readName(face, long(LoadLE32(header + kMetricsFaceOffset)));
  const bool gotPostScript = readName(postScript, long(LoadLE32(header + kMetricsDriverOffset)));
  std::fclose(file);
  return gotFace || gotPostScript ? 1 : 0;
}

int32_t GetType1FontName(void* /*dc*/, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  if (Host().CanLookUpFontFiles() == 0) return 0;
  FontFileRecord record{};
  if (GetFontFileRecord(&record) == 0) return 0;
  StyledFontFiles files{};
  if (FindStyledFontFiles(record, &files) == 0) return 0;
  char family[256] = {}, face[256] = {}, postScript[256] = {};
  const bool outline = ReadOutlineFamilyName(files.fontFile, family, 255) != 0;
  const bool metrics = ReadMetricsNames(files.metricsFile, face, postScript, 255) != 0;
  if (!outline && !metrics) return 0;
  CopyName(out, size, metrics && postScript[0] != '\0' ? postScript : outline ? family : face);
  return 1;
}

int32_t GetFontNameFallback(int16_t fontNumber, void* dc, char* out, size_t size) {
  if (size == 0) return 0;
  out[0] = '\0';
  if (dc != nullptr) {
    auto* context = static_cast<platform::HDC>(dc);
    if (Host().GetFontTechnology(FontState().font) == kTrueType) {
      // The record is followed by its names; their fields hold offsets from
      // the record's start, read only inside what was filled.
      const platform::UINT needed = platform::GetOutlineTextMetricsA(context, 0, nullptr);
      std::vector<char> buffer(std::max<size_t>({needed, 1236, sizeof(platform::OUTLINETEXTMETRICA)}), '\0');
      auto* metrics = reinterpret_cast<platform::OUTLINETEXTMETRICA*>(buffer.data());
      if (needed != 0 && platform::GetOutlineTextMetricsA(context, platform::UINT(buffer.size()), metrics) != 0) {
        auto nameAt = [&buffer](platform::LPSTR field) -> const char* {
          const auto offset = reinterpret_cast<uintptr_t>(field);
          if (offset == 0 || offset >= buffer.size()) return nullptr;
          const char* name = buffer.data() + offset;
          return strnlen(name, buffer.size() - offset) < buffer.size() - offset ? name : nullptr;
        };
        const char* family = nameAt(metrics->otmpFamilyName);
        const char* name = family != nullptr && family[0] != '\0' ? family : nameAt(metrics->otmpFaceName);
        if (name != nullptr && name[0] != '\0') {
          CopyName(out, size, name);
          return 1;
        }
      }
    }
    if (platform::GetTextFaceA(context, int(std::min<size_t>(size, 0x7FFFFFFF)), out) > 0) return 1;
  }
  uint8_t name[256] = {};
  Host().GetFontName(fontNumber, name);
  if (name[0] < 1 || name[0] > 127) {
    out[0] = '\0';
    return 0;
  }
  name[name[0] + 1] = '\0';
  CopyName(out, size, reinterpret_cast<const char*>(name + 1));
  return 1;
}

int32_t GetFontFaceName(int16_t fontNumber, char* out, size_t size) {
  if (out == nullptr || size == 0) return 0;
  out[0] = '\0';
  StateFontDC dc;
  const int32_t found = Host().GetFontTechnology(FontState().font) == kTrueType
                            ? GetTrueTypeFaceName(dc.dc(), out, size)
                            : GetType1FontName(dc.dc(), out, size);
  return found != 0 ? 1 : GetFontNameFallback(fontNumber, dc.dc(), out, size);
}

int32_t GetFontFaceNameOf(int16_t fontNumber, int16_t style, char* out, size_t size) {
  DrawState& s = FontState();
  const int16_t font = s.font;
  const int32_t textStyle = s.textStyle;
  s.font = fontNumber;
  s.textStyle = style;
  const int32_t found = GetFontFaceName(fontNumber, out, size);
  s.font = font;
  s.textStyle = textStyle;
  return found;
}

}  // namespace lm::exportkit
