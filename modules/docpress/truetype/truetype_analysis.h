// Describing the TrueType font of exported text: its PDF name, descriptor
// metrics and flags, widths and encoding, or for double-byte text the CID
// metrics of a Type 0 font; and, when it is to be embedded and may be, a
// temporary copy of the font file for the subset at the end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/gdi.h"

namespace lm::docpress {

class TrueTypeReader;
struct PdfFontRecord;
struct TtNameRecord;

// What the host's drawing state says of the text.
struct PdfTextState {
  platform::HDC dc = nullptr;
  uint32_t style = 0;  // bit 0 bold, bit 1 italic
  uint32_t flags = 0;  // 2 double-byte text, 4 vertical text
};
inline constexpr uint32_t kTextStyleBold = 1;
inline constexpr uint32_t kTextStyleItalic = 2;
inline constexpr uint32_t kTextDoubleByte = 2;
inline constexpr uint32_t kTextVertical = 4;

// False tells the caller to describe the font by a standard font instead.
bool AnalyzeTrueTypeFont(PdfFontRecord& record, bool embed, const PdfTextState& text);
bool AnalyzeDeviceFont(PdfFontRecord& record, bool embed, const PdfTextState& text);
bool AnalyzeTrueTypeTables(TrueTypeReader& reader, PdfFontRecord& record, bool embed, const PdfTextState& text);
bool BuildCjkWidths(PdfFontRecord& record, bool monospaced, const PdfTextState& text);
// Forgets the user's answer to the embedding question (a new module life).
void ResetEmbeddingPermission();

// Metric helpers shared by the analysis steps.
int32_t ScaleToThousandths(int32_t value, uint16_t unitsPerEm);
void ComputeDescriptorMetrics(TrueTypeReader& reader, PdfFontRecord& record, const PdfTextState& text);
bool ComputeSimpleWidths(TrueTypeReader& reader, PdfFontRecord& record);
bool TempFontCopy(TrueTypeReader& reader, PdfFontRecord& record);
bool EmbeddingAllowed(const PdfFontRecord& record, uint16_t fsType);

}  // namespace lm::docpress
