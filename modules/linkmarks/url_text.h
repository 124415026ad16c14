// URL text utilities: link texts normalised byte by byte in the host's
// single-byte code page. Texts are NUL-terminated; link texts are at most
// 511 characters.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm::linkmarks {

inline constexpr size_t kMaxLinkText = 512;

// Removes every byte below 32 taken as a signed value (0x80-0xFF stay).
int32_t StripControlChars(char* text);
// 1 when every character is a space, also for the empty text.
int32_t IsAllBlanks(const char* text);
// 1 when `prefix` is not longer than `text` and equals its start ignoring the
// case of a-z.
int32_t StartsWithNoCase(const char* text, const char* prefix);
// Puts the text of string 2005 in front of a text that begins with "www." or
// "ww2." (any case). 1, with the text left alone, when the result would be
// 512 characters or more; `text` has room for 512 bytes.
int32_t AddSchemeToWwwText(char* text);
// `out` (512 bytes) gets the text with a localised "Play:", "Sound Off:" or
// "Sound On:" prefix replaced by the literal keyword; the empty text when the
// result would be too long; otherwise a copy.
void CanonicalSoundKeyword(const char* text, char* out);
// 1 for the simple shapes whose outline the host flattens into areas, and
// for plug-in objects whose owner tool says so.
int32_t IsPlainShapeObject(ObjectRef object);

}  // namespace lm::linkmarks
