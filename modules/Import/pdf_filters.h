// The stream decoders of the open dialog's PDF reader: ASCII85, LZW (early
// change, no predictors) and Flate. The data is whatever file the user
// highlights, so every decoder stops at a bound the caller derives from what
// the stream must hold, and never beyond a hard cap.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace lm::import {

inline constexpr uint32_t kPdfOk = 0;
inline constexpr uint32_t kPdfMalformed = 0x8000FFFF;
inline constexpr uint32_t kPdfNoMemory = 0x8007000E;
// No stream decodes to more than this, whatever its caller allows.
inline constexpr size_t kPdfDecodeCap = size_t(16) << 20;

// Five characters to four bytes, 'z' four zero bytes, "~>" the end, a last
// group of n characters n - 1 bytes; line breaks between groups are
// skipped, any other character outside a group is malformed.
uint32_t PdfAscii85Decode(const uint8_t* data, size_t length, std::vector<uint8_t>& out);
// At most `limit` bytes (and kPdfDecodeCap) come out; a table of more than
// 4096 entries is malformed.
uint32_t PdfLzwDecode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out);
// What inflates before the end, a damage or the bound; empty when nothing
// does. Never fails.
uint32_t PdfFlateDecode(const uint8_t* data, size_t length, size_t limit, std::vector<uint8_t>& out);

}  // namespace lm::import
