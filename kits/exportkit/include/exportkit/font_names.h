// The name a font file gives its font, for markup that names fonts: the
// family of a TrueType face from its `name` table, the PostScript or family
// name of a Type 1 font from its metrics and outline files, else what the
// system's metrics, the device context or the host call it. Every file and
// table is read fresh, and every offset it holds is checked against what
// was read before it is followed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>

#include "sdk/font_records.h"

namespace lm::exportkit {

// The drawing state's font (its number, style word and script word) as the
// markup writers name it; `fontNumber` only for the host's own name.
// Nonzero when a name was found; `out` always terminated.
int32_t GetFontFaceName(int16_t fontNumber, char* out, size_t size);
// The same for a font and style that are not the drawing state's.
int32_t GetFontFaceNameOf(int16_t fontNumber, int16_t style, char* out, size_t size);

// The steps, with `dc` a platform device context with the font selected (or null).
int32_t GetTrueTypeFaceName(void* dc, char* out, size_t size);
int32_t GetType1FontName(void* dc, char* out, size_t size);
int32_t GetFontNameFallback(int16_t fontNumber, void* dc, char* out, size_t size);
int32_t ReadTrueTypeFamilyName(void* dc, char* out, size_t size);
// The family (name 1 of platform 3) of a whole `name` table's bytes.
int32_t ReadFamilyFromNameTable(const uint8_t* table, size_t tableSize, char* out, size_t size);

// One record of a `name` table, in host byte order.
struct NameRecord {
  uint16_t platform, encoding, language, nameId, length, offset;
};
// 1 when the record (platform 3: encoding 1, language 1033; others 0 and 0)
// was found and its text, one low byte per character, copied (at most
// capacity bytes of it, then a terminator); 0 otherwise.
int32_t FindNameRecord(char* out, size_t capacity, uint16_t platform, uint16_t nameId, const NameRecord* records,
                       const uint8_t* storage, size_t storageSize, size_t count);

// Type 1 files.
int32_t GetFontFileRecord(FontFileRecord* out);
int32_t FindStyledFontFiles(FontFileRecord& record, StyledFontFiles* files);
// The family name of the outline file's "/FamilyName (...)" line before "eexec".
int32_t ReadOutlineFamilyName(const char* path, char* out, size_t size);
// The face name and PostScript name of a printer font metrics file.
int32_t ReadMetricsNames(const char* path, char* face, char* postScript, size_t size);
// One text line (CR, LF, the end or 0xFF end it), at most size - 1 kept; 1.
int32_t ReadTextLine(FILE* stream, char* buffer, size_t size);

}  // namespace lm::exportkit
