#include "eps_header.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <string>

#include "eps_file.h"
#include "epsf_ids.h"
#include "sdk/dos_eps.h"

namespace lm::postframe {
namespace {

bool EpsHeaderStartsWith(const char* text, const char* prefix) {
  return std::strncmp(text, prefix, std::strlen(prefix)) == 0;
}

// A part of the file, whole inside it.
bool Within(uint32_t offset, uint32_t length, int32_t fileLength) {
  return uint64_t(offset) + length <= uint64_t(uint32_t(fileLength));
}

// Reads the preview lines after %%BeginPreview up to %%EndPreview.
void ReadEpsiPreview(const EpsFile& file, EpsHeaderInfo& header, const char* rest) {
  header.previewType = kPreviewEpsi;
  const Rect16 sizes = ParseBoundingBox(rest);
  header.epsiSizes[0] = sizes.left;
  header.epsiSizes[1] = sizes.top;
  header.epsiSizes[2] = sizes.right;
  header.epsiSizes[3] = sizes.bottom;
  int32_t position = 0;
  file.Position(position);
  header.previewOffset = uint32_t(position);
  char line[kEpsLineBuffer];
  while (ReadEpsLine(file, line) == 0) {
    if (line[0] != '%') {
      header.previewType = kPreviewNone;
      header.previewOffset = header.previewLength = 0;
      return;
    }
    if (EpsHeaderStartsWith(line, "%%EndPreview")) {
      file.Position(position);
      header.previewLength = uint32_t(position) - header.previewOffset;
      return;
    }
  }
}

}  // namespace

int16_t ReadEpsHeader(FileSpec spec, EpsHeaderInfo& header) {
  header = EpsHeaderInfo{};
  EpsFile file;
  if (const int32_t status = file.Open(spec); status != 0) return int16_t(status);
  int32_t length = 0;
  uint8_t bytes[kDosEpsHeaderSize] = {};
  if (const int32_t status = file.Length(length); status != 0) return int16_t(status);
  if (const int32_t status = file.Seek(0); status != 0) return int16_t(status);
  int32_t count = kDosEpsHeaderSize;
  if (const int32_t status = file.Read(bytes, count); status != 0) return int16_t(status);
  if (std::memcmp(bytes, "%!PS-Adobe", 10) == 0) std::memset(bytes, 0, sizeof bytes);
  header.postScriptLength = uint32_t(length);
  DosEpsHeader dos{};
  if (count == kDosEpsHeaderSize && ReadDosEpsHeader(bytes, dos)) {
    // A header that points past the end of the file lies about it.
    if (!Within(dos.postScriptOffset, dos.postScriptLength, length) ||
        !Within(dos.tiffOffset, dos.tiffLength, length) || !Within(dos.metafileOffset, dos.metafileLength, length))
      return -1;
    header.postScriptOffset = dos.postScriptOffset;
    header.postScriptLength = dos.postScriptLength;
    if (dos.tiffOffset != 0) {
      header.previewType = kPreviewTiff;
      header.previewOffset = dos.tiffOffset;
      header.previewLength = dos.tiffLength;
    } else if (dos.metafileOffset != 0) {
      header.previewType = kPreviewMetafile;
      header.previewOffset = dos.metafileOffset;
      header.previewLength = dos.metafileLength;
    }
  }
  if (file.Seek(int32_t(header.postScriptOffset)) != 0) return 0;
  char line[kEpsLineBuffer];
  while (ReadEpsLine(file, line) == 0 && line[0] == '%') {
    if (EpsHeaderStartsWith(line, "%%BeginOPI") || EpsHeaderStartsWith(line, "%%ALDImageFileName:")) {
      header.mode = kChoiceOpi;
      break;
    }
    if (EpsHeaderStartsWith(line, "%%EndSetup") || std::strcmp(line, "%%EndProlog") == 0) break;
    if (EpsHeaderStartsWith(line, "%%BeginPreview")) ReadEpsiPreview(file, header, line + 14);
  }
  return 0;
}

Rect16 ParseBoundingBox(const char* text) {
  long values[4] = {};
  const char* p = text;
  while (*p == ':' || *p == ' ') ++p;
  for (long& value : values) {
    if (*p == '\0') break;
    const char* start = p;
    while ((*p >= '0' && *p <= '9') || *p == '-') ++p;
    value = std::strtol(std::string(start, p).c_str(), nullptr, 10);
    if (*p != '\0') ++p;
    while (*p == ' ') ++p;
  }
  // Whole numbers as they were written; negative ones keep their value.
  auto coordinate = [](long v) { return int16_t(std::clamp<long>(v, INT16_MIN, INT16_MAX)); };
  Rect16 box{};
  box.left = coordinate(std::min(values[0], values[2]));
  box.right = coordinate(std::max(values[0], values[2]));
  box.top = coordinate(std::min(values[1], values[3]));
  box.bottom = coordinate(std::max(values[1], values[3]));
  return box;
}

}  // namespace lm::postframe
