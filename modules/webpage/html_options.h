// The HTML writer's options: the export header, the 21-byte stored record of
// the twelve HTML options (the "key block"), and the settings the writer
// derives from them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "exportkit/export_driver.h"

namespace lm::webpage {

inline constexpr uint32_t kHtmlCode = 0x48544D4C;  // 'HTML'
inline constexpr uint32_t kHtmlDialogId = 16385;
inline constexpr uint32_t kHtmlOptionsBlockId = (kHtmlDialogId << 16) + 1;
inline constexpr size_t kHtmlRecordSize = 21;
inline constexpr uint8_t kHtmlRecordVersion = 1;

// Byte positions of the options in the record.
enum HtmlRecordField : size_t {
  kHtmlCreateFolder = 8,
  kHtmlImageFolder = 9,
  kHtmlSeparatePages = 10,
  kHtmlGenerateMainFile = 11,
  kHtmlExternalStyles = 12,
  kHtmlTextRendering = 13,  // 1 automatically, 2 never, 3 always as images
  kHtmlImageFormat = 14,    // 1 automatic, 2 JPEG, 3 GIF
  kHtmlImageQuality = 15,   // 1 best, 2 fine, 3 good, 4 draft
  kHtmlAntialiasing = 16,   // 1 finest ... 5 none
  kHtmlExportMode = 17,     // 1 table, 2 CSS layout, 3 centred table
  kHtmlLineEnding = 18,     // 1 LF, 2 CR, 0 and 3 CR LF
  kHtmlFileFormat = 19,     // 1 HTML 4, 2 XHTML 1
  kHtmlCheckByte = 20,
};

using HtmlOptionsRecord = std::array<uint8_t, kHtmlRecordSize>;
HtmlOptionsRecord DefaultHtmlRecord();
// Right size and version, a known byte order and a matching check byte.
bool IsUsableHtmlRecord(const uint8_t* record, size_t size);

// The option text registered with the export type.
inline constexpr const char* kDefaultHtmlOptionText =
    "bCreateFolder=1 bImageFolder=1 bSeparatePages=1 bGenerateMainFile=1 bExternalStyles=1 iTextRendering=1 "
    "iImageFormat=1 iImageQuality=2 iAntialiasing=2 iExportMode=1";

// The Image IO suite's option blocks the writer hands over with each image.
inline constexpr size_t kImageBlockWords = 29;
using ImageBlock = std::array<uint32_t, kImageBlockWords>;
inline constexpr size_t kJpegWordQuality = 2;  // percent
inline constexpr size_t kJpegWordHighQuality = 6;
inline constexpr size_t kGifWordColours = 3;
inline constexpr size_t kGifWordPalette = 4;  // 4: at most 256 colours, 1 otherwise

struct HtmlOptions {
  HtmlOptions();

  // First, so that the driver reaches it through a pointer to the whole.
  lm::exportkit::ExportOptionsHeader header{96, 0, 0, 0, 0, 0, 0, 0, 0};
  HtmlOptionsRecord keys = DefaultHtmlRecord();
  int32_t codePageKind = 0;     // of the system's ANSI code page
  int32_t pageNameFlag = 1;     // 1: page names outside printable ASCII are converted
  int32_t framesAvailable = 1;  // set per document by the document set
  ImageBlock jpegBlock{};
  ImageBlock gifBlock{};
  char previousText[32] = "previous";
  char nextText[32] = "next";
  char colours[5][8] = {"#009999", "#FFFFFF", "#CCCCCC", "#99CCCC", ""};
  char titleFont[64] = "bold 18px Verdana, sans-serif";
  char textFont[64] = "Verdana, sans-serif";

  uint8_t bCreateFolder() const { return keys[kHtmlCreateFolder]; }
  uint8_t bImageFolder() const { return keys[kHtmlImageFolder]; }
  uint8_t bSeparatePages() const { return keys[kHtmlSeparatePages]; }
  uint8_t bGenerateMainFile() const { return keys[kHtmlGenerateMainFile]; }
  uint8_t bExternalStyles() const { return keys[kHtmlExternalStyles]; }
  uint8_t iTextRendering() const { return keys[kHtmlTextRendering]; }
  uint8_t iImageFormat() const { return keys[kHtmlImageFormat]; }
  uint8_t iImageQuality() const { return keys[kHtmlImageQuality]; }
  uint8_t iAntialiasing() const { return keys[kHtmlAntialiasing]; }
  uint8_t iExportMode() const { return keys[kHtmlExportMode]; }
  uint8_t iLineEnding() const { return keys[kHtmlLineEnding]; }
  uint8_t iFileFormat() const { return keys[kHtmlFileFormat]; }
  // Table layout: export mode 1 or 3.
  bool IsTableLayout() const { return iExportMode() == 1 || iExportMode() == 3; }
  bool IsXhtml() const { return iFileFormat() == 2; }
};

// The twelve keys of the option text, each with its range and default.
std::span<const lm::exportkit::OptionSpec> HtmlOptionSpecs();
// Reads the twelve keys from an option text into the record; a missing key or
// a number out of range gives the key's default.
void ReadHtmlOptionText(HtmlOptionsRecord& record, const char* text);
// 1 when the host runs with option texts and has one for the HTML type; the
// record then holds its options.
int32_t ParseHtmlOptionString(HtmlOptionsRecord& record);
// Derives the writer's settings from the accepted record.
void ApplyHtmlOptions(HtmlOptions& options);
// The line end that `iLineEnding` chooses.
const char* HtmlLineEnd(uint8_t choice);

}  // namespace lm::webpage
