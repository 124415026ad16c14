// The type module's fixed-size text value: at most 256 bytes in an inline
// buffer, with the editing and searching operations of names, labels and
// list entries. When the host runs with double-byte text a lead byte and the
// byte after it are one character: searches, trims and reversals step by
// characters, and what is appended or copied in never ends in half a
// character.
#pragma once

#include <climits>
#include <cstdint>

namespace lm::fontstyler {

class TypeString {
 public:
  static constexpr int kCapacity = 256;

  TypeString() = default;
  explicit TypeString(const char* text) { Append(text); }

  const char* Text() const { return text_; }
  int Length() const;

  // Appends `count` bytes of `text` from `start` (INT_MAX: all the rest);
  // nothing when the result would pass 256 bytes.
  TypeString& Append(const char* text, int start = 0, int count = INT_MAX);
  // Becomes `count` bytes of `other` from `start`; empty when start is not
  // inside the other's text or count <= 0.
  TypeString& AssignSubstring(const TypeString& other, int start, int count);
  // `count` copies of the byte; empty when count < 0 or count > 256.
  TypeString& Fill(char character, int count);

  // Positions of the first match at or after `start`; -1 when none.
  int Find(const char* pattern, int start = 0) const;
  // `character` is the 16-bit code (lead << 8 | trail) of a double-byte character.
  int FindChar(uint16_t character, int start = 0) const;
  // A start beyond the text searches the whole text from its end.
  int ReverseFindChar(uint16_t character, int start = INT_MAX) const;
  int FindAny(const char* set, int start = 0) const;
  int FindNotInSet(const char* set, int start = 0) const;

  // The module's string, else the host's; false when neither has it.
  bool LoadText(int32_t id);
  // Characters; bytes without double-byte text.
  int CharCount() const;

  TypeString& ToUpper();
  TypeString& ToLower();
  TypeString& TrimLeft(char character);
  // Nothing with double-byte text, where the byte may be a trail byte.
  TypeString& TrimRight(char character);
  TypeString& Trim(char character);
  TypeString& TrimLeftSet(const TypeString& set);
  TypeString& TrimRightSet(const TypeString& set);
  TypeString& TrimSet(const TypeString& set);

  TypeString& Erase(int position, int count);
  // Nothing when position > length, count <= 0 or the result would pass 256 bytes.
  TypeString& InsertFill(int position, int count, char character);
  TypeString& Insert(int position, const char* text);
  // Sets `count` bytes from `position` to the byte, not beyond the end.
  TypeString& OverwriteFill(int position, int count, char character);
  // Replaces the first byte of every character that starts with `from`.
  TypeString& ReplaceChar(char from, char to);
  // Every occurrence, searching on after each replacement; the text is left
  // as it was when the result would pass 256 bytes.
  TypeString& ReplaceAll(const char* pattern, const char* replacement);
  // Pads with the byte up to a width below 256, or cuts the text at the width.
  TypeString& SetLength(int width, char fill);
  // Double-byte characters keep their byte order.
  TypeString& Reverse();

 private:
  uint8_t lead_ = 0;  // not part of the text; no operation touches it
  char text_[kCapacity + 1] = {};
};
static_assert(sizeof(TypeString) == 258);

// The runtime's case-insensitive comparison.
int CompareNoCase(const char* a, const char* b);
// -1, 0 or 1 by the first character that differs, compared as codes.
int CompareDbcs(const char* a, const char* b);
int DbcsStrNCmp(const char* a, const char* b, int characters);

// Whether the host's text is double-byte.
bool DoubleByteText();
// 0x81-0x9F and 0xE0-0xFE start a two-byte character.
bool IsDbcsLead(uint8_t byte);

// The double-byte routines; `code` is a character's 16-bit code, 0 the terminator.
const char* DbcsStrChr(const char* text, uint16_t code);
const char* DbcsStrRChr(const char* text, uint16_t code);
int DbcsCharCount(const char* text);
const char* DbcsStrStr(const char* text, const char* pattern);
// `characters` characters of `source`; the rest of the count is NUL bytes.
char* DbcsStrNCpy(char* destination, const char* source, int characters);
char* DbcsStrNCat(char* destination, const char* source, int characters);
// 0 a single byte, 1 a lead byte, 2 a trail byte; -1 beyond the text.
int DbcsByteType(const char* text, int position);
const char* DbcsStrPBrk(const char* text, const char* set);
char* DbcsReverse(char* text);

}  // namespace lm::fontstyler
