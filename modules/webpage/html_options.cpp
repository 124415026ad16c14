#include "html_options.h"

#include <cerrno>
#include <cstdlib>

#include "exportkit/host_access.h"
#include "exportkit/option_text.h"
#include "exportkit/options_dialog.h"
#include "exportkit/text_encoding.h"

namespace lm::webpage {

namespace {

constexpr uint32_t kJpegKind = 1, kJpegTag = 0x10262000;
constexpr uint32_t kGifKind = 2, kGifTag = 0x03091999;

// In the order the option text is read. The ranges are those the dialog
// offers, so that every option a user can choose can also be written as text.
using lm::exportkit::OptionSpec;
constexpr lm::exportkit::OptionType kHtmlNumber = lm::exportkit::OptionType::kInteger;
constexpr OptionSpec kOptionKeys[] = {
    {"bCreateFolder", kHtmlNumber, 0, 1, 1, kHtmlCreateFolder},
    {"bImageFolder", kHtmlNumber, 0, 1, 1, kHtmlImageFolder},
    {"bSeparatePages", kHtmlNumber, 0, 1, 1, kHtmlSeparatePages},
    {"bGenerateMainFile", kHtmlNumber, 0, 1, 1, kHtmlGenerateMainFile},
    {"bExternalStyles", kHtmlNumber, 0, 1, 1, kHtmlExternalStyles},
    {"iTextRendering", kHtmlNumber, 1, 3, 1, kHtmlTextRendering},
    {"iImageFormat", kHtmlNumber, 1, 3, 1, kHtmlImageFormat},
    {"iImageQuality", kHtmlNumber, 1, 4, 2, kHtmlImageQuality},
    {"iAntialiasing", kHtmlNumber, 1, 5, 2, kHtmlAntialiasing},
    {"iExportMode", kHtmlNumber, 1, 3, 1, kHtmlExportMode},
    {"iFileFormat", kHtmlNumber, 1, 2, 1, kHtmlFileFormat},
    {"iLineEnding", kHtmlNumber, 0, 3, 0, kHtmlLineEnding},
};

}  // namespace

HtmlOptionsRecord DefaultHtmlRecord() {
  return {0,
          kHtmlRecordSize,
          kHtmlRecordVersion,
          1,
          0,
          0,
          0,
          0,
          1,
          1,
          1,
          1,
          1,
          1,
          1,
          2,
          2,
          1,
          0,
          1,
          lm::exportkit::kOptionsNoCheckByte};
}

bool IsUsableHtmlRecord(const uint8_t* record, size_t size) {
  if (record == nullptr || size != kHtmlRecordSize) return false;
  return lm::exportkit::CheckOptionsHeader(record, size, kHtmlRecordVersion) == lm::exportkit::OptionsHeader::kUsable &&
         lm::exportkit::OptionsCheckByteMatches(record, size) != 0;
}

HtmlOptions::HtmlOptions() {
  codePageKind = lm::exportkit::CodePageKind(lm::exportkit::GetAnsiCodePage());
  jpegBlock[0] = kJpegKind;
  jpegBlock[1] = kJpegTag;
  jpegBlock[kJpegWordQuality] = 90;
  jpegBlock[4] = 1;
  gifBlock[0] = kGifKind;
  gifBlock[1] = kGifTag;
  gifBlock[kGifWordColours] = 256;
  gifBlock[kGifWordPalette] = 4;
  gifBlock[7] = 1;
}

std::span<const lm::exportkit::OptionSpec> HtmlOptionSpecs() { return kOptionKeys; }

void ReadHtmlOptionText(HtmlOptionsRecord& record, const char* text) {
  for (const OptionSpec& key : kOptionKeys)
    record[key.slot] = static_cast<uint8_t>(lm::exportkit::ReadOptionOr(key, text));
}

int32_t ParseHtmlOptionString(HtmlOptionsRecord& record) {
  lm::HostProcs& procs = lm::Host();
  if (procs.GetHostRunMode() != lm::kFileOperationBatch) return 0;
  lm::FileTypeKey key{};
  key.kind = lm::kFileTypeKeyByExtension;
  key.extension[0] = 'h';
  key.extension[1] = 't';
  key.extension[2] = 'm';
  const uint32_t id = procs.FindFileTypeEntry(lm::kFileTypeExport, &key);
  const lm::FileTypeOptions* options = id != 0 ? procs.GetFileTypeOptions(lm::kFileTypeExport, id) : nullptr;
  if (options == nullptr || options->textFlag != 0) return 0;
  ReadHtmlOptionText(record, options->optionText);
  return 1;
}

void ApplyHtmlOptions(HtmlOptions& options) {
  lm::exportkit::ExportOptionsHeader& header = options.header;
  const int32_t screen = lm::Host().GetScreenResolution();
  header.resolution = static_cast<int16_t>(screen > 60 && screen < 200 ? screen : 96);
  header.colourModel = 3;
  header.unused = 0;
  header.textOption = 0;
  header.structureMarks = 0;
  if (options.IsTableLayout()) options.keys[kHtmlExternalStyles] = 0;
  // Text drawn as the host draws it, variant-free, when it always becomes
  // images or sits in table cells.
  header.renderVariant = options.iTextRendering() == 3 || options.IsTableLayout() ? 0 : 1;
  uint32_t quality = 90;
  switch (options.iImageQuality()) {
    case 1: quality = 100; break;
    case 3: quality = 75; break;
    case 4: quality = 50; break;
    default: break;
  }
  options.jpegBlock[kJpegWordQuality] = quality;
  options.jpegBlock[kJpegWordHighQuality] = quality >= 90 ? 1 : 0;
  options.gifBlock[kGifWordColours] = 256;
  options.gifBlock[kGifWordPalette] = options.iImageFormat() == 3 ? 1 : 4;
  options.pageNameFlag = 1;
}

const char* HtmlLineEnd(uint8_t choice) {
  switch (choice) {
    case 1: return "\n";
    case 2: return "\r";
    default: return "\r\n";
  }
}

}  // namespace lm::webpage
