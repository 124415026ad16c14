// The preview readers: the EPS file's own preview (a TIFF image or a
// Windows metafile behind the DOS EPS header, or EPSI hex lines in the
// header comments) turned into the object's preview block.
#pragma once

#include <cstdint>

#include "eps_file.h"
#include "eps_header.h"
#include "sdk/geometry.h"
#include "sdk/host_types.h"

namespace lm::postframe {

// The block of the header's preview, the no-preview block when none was
// made; 0, or the reader's status (-1 for a preview type it does not know).
int16_t BuildEpsfPreview(const EpsFile& file, const Rect16& box, const EpsHeaderInfo& header, MemBlock* out);

// Decodes hexadecimal text into at most `outputSize` bytes: pairs of
// characters from the first hex digit on, each pair followed by a skip to
// the next digit; a character that is no digit counts 0. The bytes written.
uint32_t DecodeHexPreview(const char* text, uint32_t length, uint8_t* output, uint32_t outputSize);

}  // namespace lm::postframe
