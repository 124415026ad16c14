// Double-byte text: the byte types of code page 932 text (lead bytes
// 0x81-0x9F and 0xE0-0xFE, through the platform layer's code pages), letters
// and the single-byte forms of full-width characters.
#include <algorithm>

#include "host/documents.h"
#include "host/fonts.h"
#include "platform/codepage.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace text {

int32_t ByteType(std::string_view chars, int32_t offset, bool whole) {
  if (offset < 0 || size_t(offset) >= chars.size()) return kByteSingle;
  for (int32_t i = 0; i <= offset;) {
    // In a whole text a lead byte at its very end has no trail and is single.
    const bool lead =
        platform::IsDBCSLeadByteEx(932, uint8_t(chars[size_t(i)])) && (!whole || size_t(i) + 1 < chars.size());
    if (!lead) {
      if (i == offset) return kByteSingle;
      ++i;
      continue;
    }
    if (i == offset) return kByteLead;
    if (i + 1 == offset) return kByteTrail;
    i += 2;
  }
  return kByteSingle;
}

}  // namespace text

namespace {

using namespace textprocs;

// The UTF-16 character of a double-byte character (lead << 8 | trail), or 0.
char16_t WideOf(uint32_t character) {
  if (character <= 0xFF || character > 0xFFFF) return 0;
  const char bytes[2] = {char(character >> 8), char(character & 0xFF)};
  if (!platform::IsDBCSLeadByteEx(932, uint8_t(bytes[0]))) return 0;
  char16_t wide[2] = {};
  return platform::MultiByteToWideChar(932, platform::MB_ERR_INVALID_CHARS, bytes, 2, wide, 2) == 1 ? wide[0] : 0;
}

// The single-byte form of a full-width character: the ideographic space and
// the full-width forms of the ASCII characters.
char NarrowOf(char16_t wide) {
  if (wide == 0x3000) return ' ';
  if (wide >= 0xFF01 && wide <= 0xFF5E) return char(wide - 0xFF01 + 0x21);
  return 0;
}

bool IsSingleByteLetter(uint8_t c) {
  if ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') return true;
  // The letters of code page 1252 above ASCII.
  switch (c) {
    case 0x83:
    case 0x8A:
    case 0x8C:
    case 0x8E:
    case 0x9A:
    case 0x9C:
    case 0x9E:
    case 0x9F:
    case 0xAA:
    case 0xB5:
    case 0xBA: return true;
    default: return c >= 0xC0 && c != 0xD7 && c != 0xF7;
  }
}

bool IsWideLetter(char16_t w) {
  return (w >= 0xFF21 && w <= 0xFF3A) || (w >= 0xFF41 && w <= 0xFF5A) ||  // full-width Latin
         (w >= 0x0391 && w <= 0x03C9) || (w >= 0x0401 && w <= 0x0451) ||  // Greek, Cyrillic
         (w >= 0x3041 && w <= 0x30FF) || (w >= 0x4E00 && w <= 0x9FFF) ||  // kana, ideographs
         (w >= 0xFF66 && w <= 0xFF9F);                                    // half-width kana
}

int32_t GetCharByteType(const char* chars, int32_t offset) {
  if (offset < 0 || !Fits(chars, size_t(offset) + 1)) return text::kByteSingle;
  // Only the bytes up to `offset` are read: the caller's text may end there.
  return text::ByteType(std::string_view(chars, size_t(offset) + 1), offset, false);
}

int32_t GetByteTypeInText(TextRecord** handle, int32_t offset) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return text::kByteSingle;
  return text::ByteTypeInContent(content, offset, CurrentHost().fonts());
}

int32_t IsLetterChar(uint32_t character) {
  if (character <= 0xFF) return IsSingleByteLetter(uint8_t(character)) ? 1 : 0;
  const char16_t wide = WideOf(character);
  return wide != 0 && IsWideLetter(wide) ? 1 : 0;
}

int32_t WideCharToNarrow(uint32_t character) { return uint8_t(NarrowOf(WideOf(character))); }

int32_t IsConvertibleWideChar(uint32_t character) { return WideCharToNarrow(character) != 0 ? 1 : 0; }

}  // namespace

void textprocs::InstallDoubleByteProcs(HostProcs& procs) {
  procs.GetCharByteType = &GetCharByteType;
  procs.GetByteTypeInText = &GetByteTypeInText;
  procs.IsLetterChar = &IsLetterChar;
  procs.IsConvertibleWideChar = &IsConvertibleWideChar;
  procs.WideCharToNarrow = &WideCharToNarrow;
}

}  // namespace lm::host
