// The SVG writer's options: the export header and the 16-byte stored record
// of its options dialog.
#pragma once

#include <array>
#include <cstdint>

#include "exportkit/export_driver.h"
#include "exportkit/image_settings.h"

namespace lm::vectorweb {

inline constexpr uint32_t kSvgCode = 0x53564731;  // 'SVG1'
inline constexpr uint32_t kSvgOptionsBlockId = (16385u << 16) + 1;
inline constexpr size_t kSvgRecordSize = 16;
inline constexpr uint8_t kSvgRecordVersion = 1;

// Byte positions of the fields.
enum SvgRecordField : size_t {
  kCreateFolder = 8,
  kImageFolder = 9,
  kSeparatePages = 10,
  kImageFormat = 11,
  kImageQuality = 12,
  kAntialiasing = 13,
  kLineEnding = 14,
};

using SvgRecord = std::array<uint8_t, kSvgRecordSize>;
SvgRecord DefaultSvgRecord();
// Usable: 16 bytes of version 1 in a known byte order with a matching check byte.
bool IsUsableSvgRecord(const uint8_t* record, size_t size);
// Reads "createFolder", "imageFolder", "separatePages", "imageFormat",
// "imageQuality", "antialiasing" and "lineEnding" (numbers) from option text;
// true when the text held one of them.
bool ApplySvgOptionText(SvgRecord& record, const char* text);
// Those keys, each with its range and default.
std::span<const lm::exportkit::OptionSpec> SvgOptionSpecs();

struct SvgOptions {
  lm::exportkit::ExportOptionsHeader header{96, 0, 0, 0, 0, 0, 0, 0, 0};
  SvgRecord record = DefaultSvgRecord();
  int32_t pageNameFlag = 1;
  // What the pictures' files are written with.
  lm::exportkit::ImageSettings images;
};

// The line end that `iLineEnding` chooses.
const char* LineEndText(uint8_t choice);

}  // namespace lm::vectorweb
