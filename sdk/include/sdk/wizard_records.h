// The records the wizards hand to other tools: the options of a save to the
// web (read by the HTML export as its options record, whose first 21 bytes
// are that export's key block) and the header and footer of a document of
// pages (taken by the host's header tool 'HdrT').
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/fourcc.h"

namespace lm {

struct SaveToWebOptions {
  uint8_t version;     // +0  0
  uint8_t keySize;     // +1  21
  uint8_t byteOrder;   // +2  1
  uint8_t keyKind;     // +3  1
  int32_t word4;       // +4  0
  uint8_t unset[6];    // +8  0xFE each (the export keeps its own choice)
  uint8_t htmlOption;  // +14 1, 2 or 3; 0xFE until chosen
  uint8_t compression;
  uint8_t antiAlias;
  uint8_t browser;
  uint8_t unset18[2];  // +18 0xFE
  uint8_t checkByte;   // +20 170
  uint8_t whatToSave;  // +21 0 the document, 1 its pages, 2 the selected images
  uint8_t zero22[2];
  uint8_t allOrOne;      // +24 0 a numbered series, 1 one file each
  char seriesName[255];  // +25 terminated
};
static_assert(sizeof(SaveToWebOptions) == 280);
static_assert(offsetof(SaveToWebOptions, htmlOption) == 14 && offsetof(SaveToWebOptions, checkByte) == 20 &&
              offsetof(SaveToWebOptions, allOrOne) == 24 && offsetof(SaveToWebOptions, seriesName) == 25);

inline constexpr size_t kHeaderFooterTextSize = 256;
inline constexpr size_t kHeaderFooterFontSize = 32;

struct HeaderFooterRecord {
  char headerText[kHeaderFooterTextSize];      // +0
  char footerText[kHeaderFooterTextSize];      // +256
  char footerFontName[kHeaderFooterFontSize];  // +512
  char headerFontName[kHeaderFooterFontSize];  // +544
  int32_t footerFontSize;                      // +576 points
  int32_t headerFontSize;                      // +580
  uint8_t headerPageNumber;                    // +584 the page number shown, 0 none
  uint8_t footerPageNumber;                    // +585
  uint8_t reserved[2];
  int32_t headerPosition;  // +588 the paragraph alignment: 0 left, 1 centre, -1 right
  int32_t footerPosition;  // +592
};
static_assert(sizeof(HeaderFooterRecord) == 596);
static_assert(offsetof(HeaderFooterRecord, footerFontName) == 512 &&
              offsetof(HeaderFooterRecord, footerFontSize) == 576 &&
              offsetof(HeaderFooterRecord, headerPageNumber) == 584 &&
              offsetof(HeaderFooterRecord, headerPosition) == 588);

// The host's header tool and its message: the record for the current page
// (data: a HeaderFooterRecord). 0 when kept.
inline constexpr uint32_t kHeaderToolCode = FourCC("HdrT");
inline constexpr uint32_t TM_SET_HEADER_FOOTER = 267;

}  // namespace lm
