// The export options of the slicer: the 88-byte record of the export
// options dialog, kept in the document and, as the user's default, in the
// preference block.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace lm::webcutter {

inline constexpr uint32_t kSliceExportSettingsSize = 88;
inline constexpr int32_t kSliceExportBlockId = 0x40010001;
inline constexpr size_t kExportNameSize = 32;

enum ExportField : size_t {
  kExportReplaceExisting = 8,
  kExportForceDefaults = 9,
  kExportProduceHtml = 10,
  kExportRenderEmpty = 11,
  kExportUseSpacerGifs = 12,
  kExportImagesToSubfolder = 13,
  kExportSpacerName = 14,
  kExportSubfolderName = 46,
  kExportImageFormat = 78,
  kExportJpegQuality = 79,
  kExportAntiAliasing = 80,
  kExportWriteEncoding = 81,
  kExportTextEncoding = 82,
};

struct SliceExportSettings {
  std::array<uint8_t, kSliceExportSettingsSize> bytes{};

  uint8_t at(size_t field) const { return bytes[field]; }
  bool on(size_t field) const { return bytes[field] == 1; }
  // A name field, NUL-terminated within its 32 bytes.
  const char* text(size_t field) const { return reinterpret_cast<const char*>(bytes.data() + field); }
};

// The built-in record, byte for byte.
SliceExportSettings DefaultSliceExportSettings();

}  // namespace lm::webcutter
