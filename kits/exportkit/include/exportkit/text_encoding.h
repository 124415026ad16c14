// Text for markup and URLs: which charset a code page is written in, the
// character references of markup text, UTF-8 conversion and percent escapes.
// Every escaping call answers the caller's own text when nothing needs
// changing, else a result in one module-wide buffer that stays valid until the
// next escaping call.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/windows_types.h"

namespace lm::exportkit {

// Written in the code page with character references / converted to UTF-8.
inline constexpr int32_t kCodePageLatin = 2;
inline constexpr int32_t kCodePageUtf8 = 3;
inline constexpr size_t kStaticEscapeSize = 1024;

uint32_t GetAnsiCodePage();
// The code page of the font selected into `dc`; the ANSI code page for the
// character sets without a code page of their own.
uint32_t FontCodePageOfDc(platform::HDC dc);
// 16-bit characters written including the terminator; 0 on failure. A code
// page the system does not know is read as the ANSI code page.
int32_t MultiByteToWide(uint32_t codePage, const char* text, char16_t* wide, int32_t size);
int32_t CodePageKind(uint32_t codePage);
// The name of the charset whose bytes the writers produce for `codePage`,
// for the document's content-type declaration: for a Latin code page the code
// page's own name (its bytes 0x80-0x9F are not ISO 8859), else "UTF-8".
const char* CharsetNameForCodePage(uint32_t codePage);

// --- markup; null for a null text or when the buffer cannot be had
const char* EscapeMarkupText(const char* text, uint32_t codePage, int32_t* outKind);
const char* EscapeUtf8(const char* text, uint32_t codePage, int32_t* outKind);
const char* EscapeMarkupTextWide(const char* text, uint32_t codePage);
const char* EscapeLatin(const char* text, uint32_t codePage);
const char* EscapeByKind(const char* text, uint32_t codePage, int32_t kind);
// Replaces only `specials` (null: "<&\">"); other characters are copied whole.
const char* EscapeChars(const char* text, const char* specials);

// --- URLs
const char* EscapeUrl(const char* text);
const char* PercentEscape(const char* text);
int32_t IsEscapedTriplet(const char* text);
int32_t IsDrivePath(const char* text);

// --- support
int32_t IsPlainText(const char* text, const char* specials);
int32_t CharInSet(char c, const char* set);
// Room for (length + 1) x factor bytes: the static buffer when that fits,
// else the grown block; null when it cannot grow (recorded).
char* GetEscapeBuffer(const char* text, size_t* outSize, size_t factor);
void FreeEscapeBuffer();
// The replacement text of one character, in a buffer the next call overwrites.
const char* EntityForChar(char16_t c, size_t* outLength);
char* ConvertToUtf8(const char* text, uint32_t codePage, char* buffer, size_t size);
char* ConvertToEntities(const char* text, uint32_t codePage, char* buffer, size_t size);
void Utf8Bytes(char16_t c, uint8_t* lead, uint8_t* second, uint8_t* third);

}  // namespace lm::exportkit
