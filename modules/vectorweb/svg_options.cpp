#include "svg_options.h"

#include <cstdlib>

#include "exportkit/host_access.h"
#include "exportkit/option_text.h"
#include "exportkit/options_dialog.h"

namespace lm::vectorweb {

SvgRecord DefaultSvgRecord() {
  return {0, kSvgRecordSize, kSvgRecordVersion, 1, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 0, lm::exportkit::kOptionsNoCheckByte};
}

bool IsUsableSvgRecord(const uint8_t* record, size_t size) {
  if (record == nullptr || size != kSvgRecordSize || record[1] != kSvgRecordSize) return false;
  return lm::exportkit::CheckOptionsHeader(record, size, kSvgRecordVersion) == lm::exportkit::OptionsHeader::kUsable &&
         lm::exportkit::OptionsCheckByteMatches(record, size) != 0;
}

void ApplySvgOptionText(SvgRecord& record, const char* text) {
  if (text == nullptr || *text == '\0') return;
  static constexpr struct {
    const char* key;
    size_t field;
    int low, high;
  } kKeys[] = {{"createFolder", kCreateFolder, 0, 1},   {"imageFolder", kImageFolder, 0, 1},
               {"separatePages", kSeparatePages, 0, 1}, {"imageFormat", kImageFormat, 1, 3},
               {"imageQuality", kImageQuality, 1, 4},   {"antialiasing", kAntialiasing, 1, 5},
               {"lineEnding", kLineEnding, 0, 3}};
  for (const auto& key : kKeys) {
    const char* value = lm::exportkit::FindOptionValue(key.key, text);
    if (value == nullptr || *value == '\0') continue;
    char* end = nullptr;
    const long number = std::strtol(value, &end, 10);
    // A value that is not a number in range leaves the field as it was.
    if (end == value || *end != '\0' || number < key.low || number > key.high) continue;
    record[key.field] = static_cast<uint8_t>(number);
  }
}

const char* LineEndText(uint8_t choice) {
  switch (choice) {
    case 1: return "\n";
    case 2: return "\r";
    default: return "\r\n";
  }
}

}  // namespace lm::vectorweb
