#include "svg_options.h"

#include <cstdlib>

#include "exportkit/host_access.h"
#include "exportkit/option_rules.h"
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

namespace {

// The record's defaults are the options' defaults.
constexpr lm::exportkit::OptionType kSvgNumber = lm::exportkit::OptionType::kInteger;
constexpr lm::exportkit::OptionSpec kSvgOptionSpecs[] = {
    {"createFolder", kSvgNumber, 0, 1, 1, kCreateFolder},   {"imageFolder", kSvgNumber, 0, 1, 1, kImageFolder},
    {"separatePages", kSvgNumber, 0, 1, 1, kSeparatePages}, {"imageFormat", kSvgNumber, 1, 3, 1, kImageFormat},
    {"imageQuality", kSvgNumber, 1, 4, 2, kImageQuality},   {"antialiasing", kSvgNumber, 1, 5, 2, kAntialiasing},
    {"lineEnding", kSvgNumber, 0, 3, 0, kLineEnding}};

}  // namespace

std::span<const lm::exportkit::OptionSpec> SvgOptionSpecs() { return kSvgOptionSpecs; }

bool ApplySvgOptionText(SvgRecord& record, const char* text) {
  if (text == nullptr || *text == '\0') return false;
  // A value that is not a number in range leaves the field as it was.
  bool read = false;
  for (const lm::exportkit::OptionSpec& spec : kSvgOptionSpecs) {
    if (const std::optional<int32_t> value = lm::exportkit::ReadOption(spec, text)) {
      record[spec.slot] = static_cast<uint8_t>(*value);
      read = true;
    }
  }
  return read;
}

const char* LineEndText(uint8_t choice) {
  switch (choice) {
    case 1: return "\n";
    case 2: return "\r";
    default: return "\r\n";
  }
}

}  // namespace lm::vectorweb
