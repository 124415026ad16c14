// Reading a Type 1 font's encoding out of its decoded clear part.
#include "type1/type1_encoding.h"

#include <cstdlib>
#include <cstring>

#include "pdf/pdf_encoding.h"
#include "pdf/pdf_names.h"

namespace lm::docpress {
namespace {

constexpr size_t kNamePool = 4000;

bool EncodingBlank(uint8_t c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// A built-in encoding by the PDF writer's own code tables.
Type1Encoding BuiltInEncoding(Type1Encoding::Form form) {
  Type1Encoding e;
  e.form = form;
  for (int code = 1; code < 256; ++code) {
    uint32_t glyph = PdfGlyphIdForCode(uint16_t(code), kEncStandard);
    // ISOLatin1Encoding agrees with WinAnsi from 160 on and with Standard
    // below 128 but for the two quotes.
    if (form == Type1Encoding::kIsoLatin1) {
      if (code >= 160) glyph = PdfGlyphIdForCode(uint16_t(code), kEncWinAnsi);
      if (code == 39) glyph = PdfNameToId("quoteright");
      if (code == 96) glyph = PdfNameToId("quoteleft");
      if (code >= 128 && code < 160) glyph = kGlyphNotdef;
    }
    const char* name = glyph != 0 && glyph != kGlyphNotdef ? PdfStdNameText(glyph) : nullptr;
    if (name == nullptr || *name == 0) continue;
    e.vector[size_t(code)] = uint16_t(e.names.size());
    e.names.emplace_back(name);
  }
  return e;
}

// The font's own encoding from the first "dup" after `position`; false when
// no entry could be read.
bool ParseOwnEncoding(const Type1Decoded& font, size_t position, Type1Encoding* e) {
  const std::vector<uint8_t>& b = font.bytes;
  const size_t dataEnd = b.size() - std::min(b.size(), kType1IndexBlockSize);
  const size_t window = std::min<size_t>(256, dataEnd - std::min(dataEnd, position));
  const uint8_t* first = FindBytes(b.data() + position, window, "dup");
  if (first == nullptr) return false;
  size_t at = size_t(first - b.data()), pool = 0;
  int entries = 0;
  while (at + 4 < dataEnd && std::memcmp(&b[at], "dup ", 4) == 0) {
    const size_t end = std::min(dataEnd, at + 256);
    std::string line(b.begin() + long(at), b.begin() + long(end));
    char* after = nullptr;
    const long code = std::strtol(line.c_str() + 4, &after, 10);
    if (after == line.c_str() + 4 || code < 0 || code > 255) break;
    const size_t slash = line.find('/');
    if (slash == std::string::npos || slash >= 10) break;
    size_t stop = slash + 1;
    while (stop < line.size() && !EncodingBlank(uint8_t(line[stop]))) ++stop;
    const std::string name = line.substr(slash + 1, stop - slash - 1);
    int index = e->IndexOf(name);
    if (index < 0 && code == 0 && name.rfind("NUL", 0) == 0) index = 0;
    if (index < 0 && pool + name.size() + 1 <= kNamePool) {
      index = int(e->names.size());
      e->names.push_back(name);
      pool += name.size() + 1;
    }
    if (index >= 0) e->vector[size_t(code)] = uint16_t(index);
    ++entries;
    // The next entry: on this line after " put", else on the next line.
    const size_t lineEnd = line.find_first_of("\r\n", stop);
    const size_t next = line.find("dup ", stop);
    const size_t put = line.find(" put", stop);
    if (next != std::string::npos && (lineEnd == std::string::npos || next + 7 <= lineEnd) && put < next) {
      at += next;
      continue;
    }
    if (lineEnd == std::string::npos) break;
    size_t n = lineEnd;
    while (n < line.size() && (line[n] == '\r' || line[n] == '\n')) ++n;
    at += n;
  }
  return entries > 0;
}

}  // namespace

int Type1Encoding::IndexOf(const std::string& name) const {
  const size_t n = std::min<size_t>(names.size(), 256);
  for (size_t i = 0; i < n; ++i)
    if (names[i] == name) return int(i);
  return -1;
}

Type1Encoding ParseType1Encoding(const Type1Decoded& font, const std::vector<std::string>* charsetNames) {
  Type1Encoding e = BuiltInEncoding(Type1Encoding::kStandard);
  const uint32_t position = font.hasIndex ? font.index.Find(kT1Encoding) : 0;
  if (position != 0 && size_t(position) + 256 <= font.bytes.size()) {
    const char* text = reinterpret_cast<const char*>(font.bytes.data() + position);
    if (std::strncmp(text, "/Encoding ISOLatin1Encoding ", 28) == 0) {
      e = BuiltInEncoding(Type1Encoding::kIsoLatin1);
    } else if (std::strncmp(text, "/Encoding StandardEncoding ", 27) != 0) {
      Type1Encoding own;
      own.form = Type1Encoding::kOwn;
      if (ParseOwnEncoding(font, position, &own)) e = std::move(own);
    }
  }
  if (e.form == Type1Encoding::kStandard && charsetNames != nullptr && charsetNames->size() >= 256) {
    Type1Encoding charset;
    charset.form = Type1Encoding::kCharset;
    charset.names.assign(charsetNames->begin(), charsetNames->begin() + 256);
    for (int c = 0; c < 256; ++c) charset.vector[size_t(c)] = uint16_t(c);
    return charset;
  }
  return e;
}

bool IsSymbolicEncoding(const Type1Decoded& font) {
  const Type1Encoding e = ParseType1Encoding(font, nullptr);
  if (e.form != Type1Encoding::kOwn) return false;
  static constexpr const char* kDigits[] = {"zero", "one", "two",   "three", "four",
                                            "five", "six", "seven", "eight", "nine"};
  int found = 0;
  const size_t n = std::min<size_t>(e.names.size(), 256);
  for (size_t i = 0; i < n; ++i) {
    const std::string& name = e.names[i];
    bool letter = name.size() == 1 && name[0] >= 'A' && name[0] <= 'Z';
    for (const char* digit : kDigits) letter = letter || name == digit;
    if (letter && ++found > 25) return false;
  }
  return true;
}

}  // namespace lm::docpress
