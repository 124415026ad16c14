// Slice names: the slice's own name or the preferences' name template, with
// the document, page and page-index placeholders expanded, a run of '#' or
// '&' replaced by the slice number in digits or letters, an optional piece
// suffix, and every character unsafe in a file name or in markup replaced.
#pragma once

#include <cstddef>
#include <cstdint>

#include "sdk/procs/documents_types.h"
#include "slice_record.h"

namespace lm::webcutter {

inline constexpr size_t kNameWorkSize = 128;

// Fills `buffer` (size bytes) and answers it.
char* SliceName(const SliceRecord& record, int32_t suffix, char* buffer, size_t size);
// "NONAME" when the object has no sound slice record.
char* SliceNameForObject(ObjectRef object, int32_t suffix, char* buffer, size_t size);
// Expands the placeholders of the NUL-terminated `text` in place, never
// beyond `capacity` bytes.
void ExpandNameTemplate(char* text, size_t capacity, bool sanitize);
void SanitizeSliceName(char* text);
// `number` in letters a to z ('a' the zero digit), left-padded with 'a' to
// `width`.
void NumberInLetters(uint32_t number, int32_t width, char* out, size_t size);

}  // namespace lm::webcutter
