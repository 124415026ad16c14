// Code pages: conversions between 8-bit text and UTF-16 through iconv.
#pragma once

#include <span>
#include <string>
#include <string_view>

#include "platform/system_types.h"

namespace platform {

inline constexpr UINT CP_ACP = 0;
inline constexpr UINT CP_OEMCP = 1;
inline constexpr UINT CP_SYMBOL = 42;
inline constexpr UINT CP_DINGBATS = 43;  // the Dingbats face's own encoding
inline constexpr UINT CP_UTF8 = 65001;
inline constexpr DWORD MB_PRECOMPOSED = 0x1;
inline constexpr DWORD MB_ERR_INVALID_CHARS = 0x8;
inline constexpr DWORD WC_NO_BEST_FIT_CHARS = 0x400;

// The ANSI code page: 1252.
UINT GetACP();
// The OEM code page: 437.
UINT GetOEMCP();
BOOL IsValidCodePage(UINT codePage);
// Lead bytes: 0x81-0x9F and 0xE0-0xFE for 932; 0x81-0xFE for 936, 949, 950;
// none for single-byte code pages.
BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte);
BOOL IsDBCSLeadByte(BYTE byte);

// `sourceLength` -1 converts through the NUL and counts it. `wideSize` 0 asks
// for the size needed. 0 on failure with GetLastError set
// (ERROR_INSUFFICIENT_BUFFER, ERROR_NO_UNICODE_TRANSLATION with
// MB_ERR_INVALID_CHARS, ERROR_INVALID_PARAMETER for an unknown code page).
// Without MB_ERR_INVALID_CHARS a byte that maps to nothing becomes U+FFFD, but
// in 1252 the five unassigned bytes stand for the control characters of the
// same value.
int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR wide, int wideSize);
// Characters the code page lacks become `defaultChar` (null: "?") and set
// *usedDefault.
int WideCharToMultiByte(UINT codePage, DWORD flags, LPCWSTR source, int sourceLength, LPSTR bytes, int byteSize,
                        LPCSTR defaultChar, BOOL* usedDefault);

// UTF-8 (CP_UTF8) one character at a time. The length of the well-formed
// character at `at` (1 to 4 bytes; no overlong form, surrogate or value past
// U+10FFFF), 0 for a byte that starts none.
int Utf8Length(std::string_view text, size_t at);
// The character at `at` and its length; U+FFFD and 1 for a byte that starts
// none, 0 and 0 past the end.
char32_t Utf8CharAt(std::string_view text, size_t at, int& length);
void AppendUtf8(std::string& out, char32_t c);

// The symbol faces' own byte encoding (the host's Symbol face sets its text
// in it): the character a byte stands for, 0 for one it leaves unassigned;
// the byte of a character, 0 for one it lacks.
char16_t SymbolCharacterOf(BYTE byte);
BYTE SymbolByteOf(char32_t character);
// Whether a family's text is in that encoding (the Symbol face's family).
bool FamilySetsSymbols(std::string_view family);
// The same for the Dingbats face's encoding (check marks, stars, circled
// numbers, arrows).
char16_t DingbatCharacterOf(BYTE byte);
BYTE DingbatByteOf(char32_t character);
bool FamilySetsDingbats(std::string_view family);

struct FONTSIGNATURE {
  DWORD fsUsb[4];
  DWORD fsCsb[2];
};
struct CHARSETINFO {
  UINT ciCharset;
  UINT ciACP;
  FONTSIGNATURE fs;
};
inline constexpr DWORD TCI_SRCCHARSET = 1;
inline constexpr DWORD TCI_SRCCODEPAGE = 2;
inline constexpr DWORD TCI_SRCFONTSIG = 3;
// `source` carries the character set or code page in its pointer value (or
// points at fsCsb words for TCI_SRCFONTSIG). False for character sets without
// a code page of their own (DEFAULT 1, MAC 77, OEM 255).
BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags);

// A family's face for the text of another script is named after the family
// and the script ("Nimbus Sans CYR"): its text is in that script's code page.
struct FontScript {
  const char* suffix;  // with the blank before it
  BYTE charset;
  UINT codePage;
};
// Central European, Cyrillic, Greek, Turkish, Hebrew, Arabic and Baltic,
// then Unicode (CP_UTF8, DEFAULT_CHARSET) for what none of them holds.
std::span<const FontScript> FontScripts();
// The script a font name ends in, with `family` set to the name before it;
// null for a name that ends in none (its family is then the name).
const FontScript* ScriptOfFontName(std::string_view name, std::string_view* family = nullptr);

}  // namespace platform
