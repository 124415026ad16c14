// Type detection by signature and extension.
#include "detect.h"

#include <cstring>
#include <filesystem>
#include <string_view>

#include "catalogue.h"
#include "filterkit/import_records.h"
#include "filterkit/script_format.h"
#include "filterkit/type_table.h"
#include "input.h"
#include "platform/files.h"
#include "sdk/byte_order.h"

namespace filterkit::detail {
namespace {

bool StartsWith(std::span<const uint8_t> head, std::string_view signature, size_t at = 0) {
  return head.size() >= at + signature.size() && std::memcmp(head.data() + at, signature.data(), signature.size()) == 0;
}

// Text without the blanks and line ends it starts with.
std::string_view TrimLeft(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  return start == std::string_view::npos ? std::string_view() : text.substr(start);
}

bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'a' && c <= 'z') c = char(c - 32);
    if (c != prefix[i]) return false;
  }
  return true;
}

// The kit type a signature decides; 0 when none does (a compound document
// holds several formats: its extension decides).
uint8_t TypeOfSignature(std::span<const uint8_t> head) {
  using namespace std::string_view_literals;
  if (StartsWith(head, "II*\0"sv) || StartsWith(head, "MM\0*"sv)) return 0x6B;
  if (StartsWith(head, "\x89PNG\r\n\x1a\n"sv)) return 0x68;
  if (StartsWith(head, "GIF87a"sv) || StartsWith(head, "GIF89a"sv)) return 0x62;
  if (StartsWith(head, "\xFF\xD8\xFF"sv)) return 0x65;
  if (StartsWith(head, "BM"sv) && head.size() >= 14) return 0x61;
  if (StartsWith(head, "8BPS"sv)) return 0x6F;
  if (StartsWith(head, "\x59\xA6\x6A\x95"sv)) return 0x69;
  if (StartsWith(head, "PCD_IPI"sv, 2048)) return 0x66;
  if (StartsWith(head, "RIFF"sv) && StartsWith(head, "CDR"sv, 8)) return 0x01;
  if (StartsWith(head, "RIFF"sv) && StartsWith(head, "CMX"sv, 8)) return 0x03;
  if (StartsWith(head, "%PDF-"sv)) return 0x14;
  if (StartsWith(head, "%!PS"sv) || StartsWith(head, "\xC5\xD0\xD3\xC6"sv)) return 0x18;
  if (StartsWith(head, "\xFFWPC"sv)) return 0x1B;
  if (StartsWith(head, "\xD7\xCD\xC6\x9A"sv)) return 0x1A;
  // A metafile without the placeable header: its type (memory or disk), a
  // header of 9 words and version 1 or 3.
  if (head.size() >= 6 && (head[0] == 1 || head[0] == 2) && head[1] == 0 && head[2] == 9 && head[3] == 0 &&
      head[4] == 0 && (head[5] == 1 || head[5] == 3))
    return 0x1A;
  if (StartsWith(head, "(DWF V"sv)) return 0x1C;
  if (StartsWith(head, "AC10"sv)) return 0x07;
  if (StartsWith(head, "/* XPM */"sv)) return 0x6D;
  if (head.size() >= 3 && head[0] == 0x0A && head[1] <= 5 && head[2] == 1) return 0x67;
  const std::string_view text = TrimLeft({reinterpret_cast<const char*>(head.data()), head.size()});
  if (StartsWithNoCase(text, "BEGMF")) return 0x02;
  if (StartsWith(head, "AutoCAD Binary DXF"sv) ||
      (text.starts_with('0') && TrimLeft(text.substr(1)).starts_with("SECTION")))
    return 0x08;
  return 0;
}

// A script's filter: the kit type of the filter named in its header, 0 when
// it names none or one without a type.
uint8_t TypeOfScript(std::span<const uint8_t> head) {
  if (head.size() < kScriptHeaderSize || std::memcmp(head.data(), kScriptMagic, sizeof kScriptMagic) != 0) return 0;
  const char* name = reinterpret_cast<const char*>(head.data() + 16);
  const int filter = FilterNamed(std::string_view(name, strnlen(name, kScriptFilterNameSize)));
  return filter >= 0 ? kFilters[filter].kitType : 0;
}

bool InFolder(const std::string& folder, const char* file) {
  std::error_code ignored;
  const std::string host = platform::HostPathFor((folder + file).c_str());
  return !host.empty() && std::filesystem::is_regular_file(host, ignored);
}

}  // namespace

uint8_t SignatureType(std::span<const uint8_t> head) { return TypeOfSignature(head); }

uint8_t DetectKitType(const char* path) {
  if (path == nullptr) return 0;
  const std::vector<uint8_t> head = ReadHead(path, 4096);
  if (head.empty()) return 0;
  if (const uint8_t type = TypeOfScript(head)) return type;
  if (const uint8_t type = TypeOfSignature(head)) return type;
  return TypeOfExtension(path);
}

int32_t FindTypeRow(std::span<const uint8_t> table, uint8_t kitType, const std::string& installedFolder) {
  if (kitType == 0) return kNoFileType;
  size_t offset = 0;
  for (int32_t row = 0; offset < table.size(); ++row) {
    const std::optional<TypeTableEntry> entry = ReadTypeTableEntry(table, offset);
    if (!entry) return kNoFileType;
    if (entry->kitType == kitType && (installedFolder.empty() || InFolder(installedFolder, entry->filterFile)))
      return row;
    offset += entry->size;
  }
  return kNoFileType;
}

}  // namespace filterkit::detail
