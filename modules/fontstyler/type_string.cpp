// The type string and the double-byte routines beneath it.
#include "type_string.h"

#include <strings.h>
#include <algorithm>
#include <cctype>
#include <cstring>

#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

const uint8_t* Bytes(const char* text) { return reinterpret_cast<const uint8_t*>(text); }

// The code of the character at `text` and its size in bytes; a lead byte
// before the terminator is the end (code 0).
uint16_t CodeAt(const char* text, bool doubleByte, int& size) {
  const uint8_t* bytes = Bytes(text);
  size = 1;
  if (doubleByte && IsDbcsLead(bytes[0])) {
    if (bytes[1] == 0) return 0;
    size = 2;
    return uint16_t(bytes[0] << 8 | bytes[1]);
  }
  return bytes[0];
}

bool InSet(const char* set, uint16_t code, bool doubleByte) {
  if (code == 0 || set == nullptr) return false;
  if (doubleByte) return DbcsStrChr(set, code) != nullptr;
  return code <= 0xFF && std::strchr(set, char(code)) != nullptr;
}

// The most bytes of `text`, at most `count`, that end on a character's end.
int WholeBytes(const char* text, int count, bool doubleByte) {
  int position = 0;
  while (position < count && text[position] != '\0') {
    int size = 1;
    if (CodeAt(text + position, doubleByte, size) == 0) break;
    if (position + size > count) break;
    position += size;
  }
  return position;
}

}  // namespace

bool DoubleByteText() { return ModuleHostGlobals != nullptr && ModuleHostGlobals->doubleByteText != 0; }

bool IsDbcsLead(uint8_t byte) { return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE); }

int TypeString::Length() const { return int(std::strlen(text_)); }

TypeString& TypeString::Append(const char* text, int start, int count) {
  if (text == nullptr) return *this;
  const int sourceLength = int(std::strlen(text));
  if (start < 0 || start > sourceLength) return *this;
  if (count == INT_MAX) count = sourceLength - start;
  const int length = Length();
  if (count <= 0 || length + count > kCapacity) return *this;
  const int taken = WholeBytes(text + start, count, DoubleByteText());
  std::memmove(text_ + length, text + start, size_t(taken));
  text_[length + taken] = '\0';
  return *this;
}

TypeString& TypeString::AssignSubstring(const TypeString& other, int start, int count) {
  const int length = other.Length();
  if (start < 0 || start >= length || count <= 0) {
    text_[0] = '\0';
    return *this;
  }
  const int taken = WholeBytes(other.text_ + start, count, DoubleByteText());
  std::memmove(text_, other.text_ + start, size_t(taken));
  text_[taken] = '\0';
  return *this;
}

TypeString& TypeString::Fill(char character, int count) {
  if (count < 0 || count > kCapacity) count = 0;
  std::memset(text_, character, size_t(count));
  text_[count] = '\0';
  return *this;
}

int TypeString::Find(const char* pattern, int start) const {
  if (pattern == nullptr || start < 0 || start >= Length()) return -1;
  const char* found = DoubleByteText() ? DbcsStrStr(text_ + start, pattern) : std::strstr(text_ + start, pattern);
  return found == nullptr ? -1 : int(found - text_);
}

int TypeString::FindChar(uint16_t character, int start) const {
  if (character == 0 || start < 0 || start >= Length()) return -1;
  const char* found = nullptr;
  if (DoubleByteText()) {
    found = DbcsStrChr(text_ + start, character);
  } else if (character <= 0xFF) {
    found = std::strchr(text_ + start, char(character));
  }
  return found == nullptr ? -1 : int(found - text_);
}

int TypeString::ReverseFindChar(uint16_t character, int start) const {
  const int length = Length();
  if (character == 0 || start < 0) return -1;
  const bool doubleByte = DoubleByteText();
  if (!doubleByte) {
    if (character > 0xFF) return -1;
    for (int i = std::min(start, length - 1); i >= 0; --i) {
      if (text_[i] == char(character)) return i;
    }
    return -1;
  }
  // Characters are only found from their first byte, so walk them forward.
  int found = -1;
  for (int position = 0; position < length && position <= start;) {
    int size = 1;
    if (CodeAt(text_ + position, true, size) == character) found = position;
    position += size;
  }
  return found;
}

int TypeString::FindAny(const char* set, int start) const {
  const int length = Length();
  if (start < 0 || start >= length) return -1;
  const bool doubleByte = DoubleByteText();
  for (int position = start; position < length;) {
    int size = 1;
    const uint16_t code = CodeAt(text_ + position, doubleByte, size);
    if (code == 0) break;
    if (InSet(set, code, doubleByte)) return position;
    position += size;
  }
  return -1;
}

int TypeString::FindNotInSet(const char* set, int start) const {
  const int length = Length();
  if (start < 0 || start > length) return -1;
  const bool doubleByte = DoubleByteText();
  for (int position = start; position < length;) {
    int size = 1;
    const uint16_t code = CodeAt(text_ + position, doubleByte, size);
    if (code == 0) break;
    if (!InSet(set, code, doubleByte)) return position;
    position += size;
  }
  return -1;
}

bool TypeString::LoadText(int32_t id) {
  ToolString text;
  text.FromResource(id);
  if (text.Text()[0] == '\0') return false;
  text_[0] = '\0';
  const int length = WholeBytes(text.Text(), kCapacity, DoubleByteText());
  std::memcpy(text_, text.Text(), size_t(length));
  text_[length] = '\0';
  return true;
}

int TypeString::CharCount() const { return DoubleByteText() ? DbcsCharCount(text_) : Length(); }

namespace {

// Cases the single-byte characters only: a trail byte is no letter.
template <int (*Case)(int)>
void CaseText(char* text) {
  const bool doubleByte = DoubleByteText();
  for (int position = 0; text[position] != '\0';) {
    int size = 1;
    CodeAt(text + position, doubleByte, size);
    if (size == 1) text[position] = char(Case(static_cast<unsigned char>(text[position])));
    position += size;
  }
}

}  // namespace

TypeString& TypeString::ToUpper() {
  CaseText<std::toupper>(text_);
  return *this;
}

TypeString& TypeString::ToLower() {
  CaseText<std::tolower>(text_);
  return *this;
}

TypeString& TypeString::TrimLeft(char character) {
  int count = 0;
  while (text_[count] != '\0' && text_[count] == character) ++count;
  return Erase(0, count);
}

TypeString& TypeString::TrimRight(char character) {
  if (DoubleByteText()) return *this;
  int length = Length();
  while (length > 0 && text_[length - 1] == character) --length;
  text_[length] = '\0';
  return *this;
}

TypeString& TypeString::Trim(char character) { return TrimRight(character).TrimLeft(character); }

TypeString& TypeString::TrimLeftSet(const TypeString& set) {
  const int keep = FindNotInSet(set.Text(), 0);
  return Erase(0, keep < 0 ? Length() : keep);
}

TypeString& TypeString::TrimRightSet(const TypeString& set) {
  const bool doubleByte = DoubleByteText();
  int runStart = -1;
  for (int position = 0; text_[position] != '\0';) {
    int size = 1;
    const uint16_t code = CodeAt(text_ + position, doubleByte, size);
    if (code == 0) break;
    if (!InSet(set.Text(), code, doubleByte)) {
      runStart = -1;
    } else if (runStart < 0) {
      runStart = position;
    }
    position += size;
  }
  if (runStart >= 0) text_[runStart] = '\0';
  return *this;
}

TypeString& TypeString::TrimSet(const TypeString& set) { return TrimRightSet(set).TrimLeftSet(set); }

TypeString& TypeString::Erase(int position, int count) {
  const int length = Length();
  if (position < 0 || position >= length || count <= 0) return *this;
  count = std::min(count, length - position);
  std::memmove(text_ + position, text_ + position + count, size_t(length - position - count + 1));
  return *this;
}

TypeString& TypeString::InsertFill(int position, int count, char character) {
  const int length = Length();
  if (position < 0 || position > length || count <= 0 || length + count > kCapacity) return *this;
  std::memmove(text_ + position + count, text_ + position, size_t(length - position + 1));
  std::memset(text_ + position, character, size_t(count));
  return *this;
}

TypeString& TypeString::Insert(int position, const char* text) {
  const int length = Length();
  if (text == nullptr || position < 0 || position > length) return *this;
  const int count = int(std::strlen(text));
  if (length + count > kCapacity) return *this;
  char copy[kCapacity + 1];  // `text` may be this string's own
  std::memcpy(copy, text, size_t(count));
  std::memmove(text_ + position + count, text_ + position, size_t(length - position + 1));
  std::memcpy(text_ + position, copy, size_t(count));
  return *this;
}

TypeString& TypeString::OverwriteFill(int position, int count, char character) {
  const int length = Length();
  if (position < 0 || position >= length || count <= 0) return *this;
  std::memset(text_ + position, character, size_t(std::min(count, length - position)));
  return *this;
}

TypeString& TypeString::ReplaceChar(char from, char to) {
  const bool doubleByte = DoubleByteText();
  for (int position = 0; text_[position] != '\0';) {
    int size = 1;
    CodeAt(text_ + position, doubleByte, size);
    if (text_[position] == from) text_[position] = to;
    position += size;
  }
  return *this;
}

TypeString& TypeString::ReplaceAll(const char* pattern, const char* replacement) {
  if (pattern == nullptr || pattern[0] == '\0') return *this;
  if (replacement == nullptr) replacement = "";
  const bool doubleByte = DoubleByteText();
  const int patternLength = int(std::strlen(pattern));
  const int replacementLength = int(std::strlen(replacement));
  char result[kCapacity + 1];
  int written = 0;
  const char* rest = text_;
  while (const char* found = doubleByte ? DbcsStrStr(rest, pattern) : std::strstr(rest, pattern)) {
    const int before = int(found - rest);
    if (written + before + replacementLength > kCapacity) return *this;
    std::memcpy(result + written, rest, size_t(before));
    std::memcpy(result + written + before, replacement, size_t(replacementLength));
    written += before + replacementLength;
    rest = found + patternLength;
  }
  const int tail = int(std::strlen(rest));
  if (written + tail > kCapacity) return *this;
  std::memcpy(result + written, rest, size_t(tail) + 1);
  std::memcpy(text_, result, size_t(written + tail) + 1);
  return *this;
}

TypeString& TypeString::SetLength(int width, char fill) {
  const int length = Length();
  if (width < 0) return *this;
  if (width <= length) {
    text_[width] = '\0';
  } else if (width < kCapacity) {
    std::memset(text_ + length, fill, size_t(width - length));
    text_[width] = '\0';
  }
  return *this;
}

TypeString& TypeString::Reverse() {
  if (DoubleByteText()) {
    DbcsReverse(text_);
  } else {
    std::reverse(text_, text_ + Length());
  }
  return *this;
}

int CompareNoCase(const char* a, const char* b) { return strcasecmp(a, b); }

int CompareDbcs(const char* a, const char* b) { return DbcsStrNCmp(a, b, INT_MAX); }

int DbcsStrNCmp(const char* a, const char* b, int characters) {
  for (int i = 0; i < characters; ++i) {
    int sizeA = 1, sizeB = 1;
    const uint16_t codeA = CodeAt(a, true, sizeA);
    const uint16_t codeB = CodeAt(b, true, sizeB);
    if (codeA != codeB) return codeA > codeB ? 1 : -1;
    if (codeA == 0) return 0;
    a += sizeA;
    b += sizeB;
  }
  return 0;
}

const char* DbcsStrChr(const char* text, uint16_t code) {
  for (;; ++text) {
    const uint8_t byte = Bytes(text)[0];
    if (IsDbcsLead(byte)) {
      if (text[1] == '\0') return nullptr;
      if (uint16_t(byte << 8 | Bytes(text)[1]) == code) return text;
      ++text;
      continue;
    }
    if (byte == code) return text;
    if (byte == 0) return nullptr;
  }
}

const char* DbcsStrRChr(const char* text, uint16_t code) {
  const char* found = nullptr;
  for (const char* at = text; (at = DbcsStrChr(at, code)) != nullptr;) {
    found = at;
    if (code == 0) break;
    at += code > 0xFF ? 2 : 1;
  }
  return found;
}

int DbcsCharCount(const char* text) {
  int count = 0;
  for (int size = 1; CodeAt(text, true, size) != 0; text += size) ++count;
  return count;
}

const char* DbcsStrStr(const char* text, const char* pattern) {
  const size_t length = std::strlen(text);
  const size_t patternLength = std::strlen(pattern);
  if (patternLength > length) return nullptr;
  const char* last = text + (length - patternLength);
  for (const char* at = text; at <= last;) {
    if (std::memcmp(at, pattern, patternLength) == 0) return at;
    int size = 1;
    if (CodeAt(at, true, size) == 0) break;
    at += size;
  }
  return nullptr;
}

char* DbcsStrNCpy(char* destination, const char* source, int characters) {
  char* out = destination;
  for (; characters > 0 && *source != '\0'; --characters) {
    int size = 1;
    if (CodeAt(source, true, size) == 0) break;  // a lead byte at the end
    std::memcpy(out, source, size_t(size));
    out += size;
    source += size;
  }
  for (; characters > 0; --characters) *out++ = '\0';
  return destination;
}

char* DbcsStrNCat(char* destination, const char* source, int characters) {
  char* out = destination + std::strlen(destination);
  for (; characters > 0 && *source != '\0'; --characters) {
    int size = 1;
    if (CodeAt(source, true, size) == 0) break;
    std::memcpy(out, source, size_t(size));
    out += size;
    source += size;
  }
  *out = '\0';
  const int length = int(out - destination);
  if (length > 0 && DbcsByteType(destination, length - 1) == 1) destination[length - 1] = '\0';
  return destination;
}

int DbcsByteType(const char* text, int position) {
  if (position < 0) return -1;
  for (int at = 0; text[at] != '\0';) {
    const bool lead = IsDbcsLead(Bytes(text)[at]);
    if (at == position) return lead ? 1 : 0;
    if (lead && text[at + 1] != '\0') {
      if (at + 1 == position) return 2;
      at += 2;
    } else {
      ++at;
    }
  }
  return -1;
}

const char* DbcsStrPBrk(const char* text, const char* set) {
  for (int size = 1;; text += size) {
    const uint16_t code = CodeAt(text, true, size);
    if (code == 0) return nullptr;
    if (DbcsStrChr(set, code) != nullptr) return text;
  }
}

char* DbcsReverse(char* text) {
  const int length = int(std::strlen(text));
  for (int at = 0; at < length;) {
    int size = 1;
    CodeAt(text + at, true, size);
    if (size == 2) std::swap(text[at], text[at + 1]);
    at += size;
  }
  std::reverse(text, text + length);
  return text;
}

}  // namespace lm::fontstyler
