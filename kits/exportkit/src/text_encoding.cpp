#include "exportkit/text_encoding.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "exportkit/errors.h"
#include "platform/codepage.h"
#include "platform/gdi.h"

namespace lm::exportkit {
namespace {

constexpr const char* kMarkupSpecials = "<&\">";
// The URL-unsafe characters; the reserved ones an escape may already stand for.
constexpr const char* kUrlUnsafe = "<{[|^ %\\\"`]}>";
constexpr const char* kUrlReserved = ";/?:@=&<>\" #%{}|\\^~[]`";

// Named references of 160..255 in order.
constexpr const char* kLatin1Names[96] = {
    "nbsp",   "iexcl",  "cent",   "pound",  "curren", "yen",    "brvbar", "sect",   "uml",    "copy",   "ordf",
    "laquo",  "not",    "shy",    "reg",    "macr",   "deg",    "plusmn", "sup2",   "sup3",   "acute",  "micro",
    "para",   "middot", "cedil",  "sup1",   "ordm",   "raquo",  "frac14", "frac12", "frac34", "iquest", "Agrave",
    "Aacute", "Acirc",  "Atilde", "Auml",   "Aring",  "AElig",  "Ccedil", "Egrave", "Eacute", "Ecirc",  "Euml",
    "Igrave", "Iacute", "Icirc",  "Iuml",   "ETH",    "Ntilde", "Ograve", "Oacute", "Ocirc",  "Otilde", "Ouml",
    "times",  "Oslash", "Ugrave", "Uacute", "Ucirc",  "Uuml",   "Yacute", "THORN",  "szlig",  "agrave", "aacute",
    "acirc",  "atilde", "auml",   "aring",  "aelig",  "ccedil", "egrave", "eacute", "ecirc",  "euml",   "igrave",
    "iacute", "icirc",  "iuml",   "eth",    "ntilde", "ograve", "oacute", "ocirc",  "otilde", "ouml",   "divide",
    "oslash", "ugrave", "uacute", "ucirc",  "uuml",   "yacute", "thorn",  "yuml"};

const char* NamedReference(char16_t c) {
  switch (c) {
    case u'"': return "&quot;";
    case u'&': return "&amp;";
    case u'<': return "&lt;";
    case u'>': return "&gt;";
    default: break;
  }
  if (c < 160 || c > 255) return nullptr;
  static char named[16];
  std::snprintf(named, sizeof named, "&%s;", kLatin1Names[c - 160]);
  return named;
}

char gStatic[kStaticEscapeSize];
MemBlock gGrown;

bool ToWide(const char* text, uint32_t codePage, std::vector<char16_t>& wide) {
  int32_t needed = MultiByteToWide(codePage, text, nullptr, 0);
  if (needed <= 0) return false;
  wide.resize(static_cast<size_t>(needed));
  return MultiByteToWide(codePage, text, wide.data(), needed) > 0;
}

// Copies `out` into the buffer when it fits; the buffer's own start otherwise null.
char* Deliver(const std::string& out, char* buffer, size_t size) {
  if (out.size() + 1 > size) return nullptr;
  std::memcpy(buffer, out.c_str(), out.size() + 1);
  return buffer;
}

// A result that must outlive the escape buffer's next use (EscapeUrl's copy).
char* CopyOut(const char* text) {
  size_t length = std::strlen(text);
  char* copy = static_cast<char*>(HandleAlloc(length + 1));
  if (copy != nullptr) std::memcpy(copy, text, length + 1);
  return copy;
}

const char* IntoBuffer(const char* text) {
  char* buffer = GetEscapeBuffer(text, nullptr, 1);
  if (buffer == nullptr) return nullptr;
  std::memmove(buffer, text, std::strlen(text) + 1);
  return buffer;
}

}  // namespace

uint32_t GetAnsiCodePage() { return platform::GetACP(); }

uint32_t FontCodePageOfDc(platform::HDC dc) {
  platform::LOGFONTA font{};
  platform::HGDIOBJ object = platform::GetCurrentObject(dc, platform::OBJ_FONT);
  if (object == nullptr || platform::GetObjectA(object, sizeof font, &font) == 0) return GetAnsiCodePage();
  uint32_t charset = font.lfCharSet;
  if (charset == 0 || charset == 1 || charset == 2 || charset == 77 || charset == 255) return GetAnsiCodePage();
  platform::CHARSETINFO info{};
  platform::DWORD* source = reinterpret_cast<platform::DWORD*>(static_cast<uintptr_t>(charset));
  if (!platform::TranslateCharsetInfo(source, &info, platform::TCI_SRCCHARSET)) return GetAnsiCodePage();
  return info.ciACP;
}

int32_t MultiByteToWide(uint32_t codePage, const char* text, char16_t* wide, int32_t size) {
  if (text == nullptr) return 0;
  if (!platform::IsValidCodePage(codePage)) codePage = GetAnsiCodePage();
  return platform::MultiByteToWideChar(codePage, 0, text, -1, wide, size);
}

int32_t CodePageKind(uint32_t codePage) {
  switch (codePage) {
    case 437:
    case 850:
    case 857:
    case 860:
    case 861:
    case 863:
    case 865:
    case 1252:
    case 1254:
    case 10000:
    case 10079:
    case 10081:
    case 852:
    case 1250:
    case 10029: return kCodePageLatin;
    default: return kCodePageUtf8;
  }
}

const char* CharsetNameForCodePage(uint32_t codePage) {
  switch (codePage) {
    case 437: return "IBM437";
    case 850: return "IBM850";
    case 852: return "IBM852";
    case 857: return "IBM857";
    case 860: return "IBM860";
    case 861: return "IBM861";
    case 863: return "IBM863";
    case 865: return "IBM865";
    case 1250: return "windows-1250";
    case 1252: return "windows-1252";
    case 1254: return "windows-1254";
    case 10000: return "macintosh";
    case 10029: return "x-mac-ce";
    case 10079: return "x-mac-icelandic";
    case 10081: return "x-mac-turkish";
    default: return "UTF-8";
  }
}

int32_t CharInSet(char c, const char* set) { return set != nullptr && c != 0 && std::strchr(set, c) != nullptr; }

int32_t IsPlainText(const char* text, const char* specials) {
  if (text == nullptr) return 0;
  for (const char* p = text; *p != 0; ++p) {
    auto byte = static_cast<uint8_t>(*p);
    if (byte < 32 || byte > 126 || CharInSet(*p, specials)) return 0;
  }
  return 1;
}

char* GetEscapeBuffer(const char* text, size_t* outSize, size_t factor) {
  size_t needed = ((text != nullptr ? std::strlen(text) : 0) + 1) * factor;
  if (needed <= kStaticEscapeSize) {
    if (outSize != nullptr) *outSize = kStaticEscapeSize;
    return gStatic;
  }
  // The block only grows, so a result stays where it was while it fits.
  void* block = gGrown.Size() >= needed ? gGrown.Data() : gGrown.Resize(needed, true);
  if (block == nullptr) return nullptr;
  if (outSize != nullptr) *outSize = gGrown.Size();
  return static_cast<char*>(block);
}

void FreeEscapeBuffer() { gGrown.Free(); }

const char* EntityForChar(char16_t c, size_t* outLength) {
  static char out[16];
  if (const char* named = NamedReference(c)) {
    std::snprintf(out, sizeof out, "%s", named);
  } else if (c > 127) {
    std::snprintf(out, sizeof out, "&#%u;", static_cast<unsigned>(c));
  } else if (c >= 32) {
    out[0] = static_cast<char>(c);
    out[1] = 0;
  } else if (c == 31) {
    std::snprintf(out, sizeof out, "&shy;");
  } else if (c == 3) {
    std::snprintf(out, sizeof out, "<br>");
  } else {
    std::snprintf(out, sizeof out, "&nbsp;");
  }
  if (outLength != nullptr) *outLength = std::strlen(out);
  return out;
}

void Utf8Bytes(char16_t c, uint8_t* lead, uint8_t* second, uint8_t* third) {
  uint8_t bytes[3] = {};
  if (c < 0x80) {
    bytes[0] = static_cast<uint8_t>(c);
  } else if (c < 0x800) {
    bytes[0] = static_cast<uint8_t>(0xC0 | (c >> 6));
    bytes[1] = static_cast<uint8_t>(0x80 | (c & 0x3F));
  } else {
    bytes[0] = static_cast<uint8_t>(0xE0 | (c >> 12));
    bytes[1] = static_cast<uint8_t>(0x80 | ((c >> 6) & 0x3F));
    bytes[2] = static_cast<uint8_t>(0x80 | (c & 0x3F));
  }
  if (lead != nullptr) *lead = bytes[0];
  if (second != nullptr) *second = bytes[1];
  if (third != nullptr) *third = bytes[2];
}

namespace {

// With `references` the markup characters become references: the writers put
// the markup form into markup as it is. URLs take the bare bytes, because the
// attribute writer escapes them later.
char* Utf8Of(const char* text, uint32_t codePage, char* buffer, size_t size, bool references) {
  std::vector<char16_t> wide;
  if (!ToWide(text, codePage, wide)) return nullptr;
  std::string out;
  for (size_t i = 0; i < wide.size(); ++i) {
    const char16_t c = wide[i];
    if (c == 0) break;
    if (references && (c == u'<' || c == u'&' || c == u'"' || c == u'>')) {
      out += NamedReference(c);
      continue;
    }
    // A character past U+FFFF (of UTF-8 text) is one of four bytes, not its
    // two surrogate halves.
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < wide.size() && wide[i + 1] >= 0xDC00 && wide[i + 1] <= 0xDFFF) {
      platform::AppendUtf8(out, 0x10000 + ((char32_t(c) - 0xD800) << 10) + (char32_t(wide[++i]) - 0xDC00));
      continue;
    }
    uint8_t b[3];
    Utf8Bytes(c, &b[0], &b[1], &b[2]);
    out += static_cast<char>(b[0]);
    if (c >= 0x80) out += static_cast<char>(b[1]);
    if (c >= 0x800) out += static_cast<char>(b[2]);
  }
  return Deliver(out, buffer, size);
}

}  // namespace

char* ConvertToUtf8(const char* text, uint32_t codePage, char* buffer, size_t size) {
  return Utf8Of(text, codePage, buffer, size, true);
}

char* ConvertToEntities(const char* text, uint32_t codePage, char* buffer, size_t size) {
  std::vector<char16_t> wide;
  if (!ToWide(text, codePage, wide)) return nullptr;
  std::string out;
  for (char16_t c : wide) {
    if (c == 0) break;
    size_t length = 0;
    const char* replacement = EntityForChar(c, &length);
    if (length == 0)
      out += static_cast<char>(c & 0xFF);
    else
      out.append(replacement, length);
  }
  return Deliver(out, buffer, size);
}

const char* EscapeLatin(const char* text, uint32_t codePage) {
  if (text == nullptr) return nullptr;
  if (IsPlainText(text, kMarkupSpecials)) return text;
  size_t size = 0;
  char* buffer = GetEscapeBuffer(text, &size, 8);
  if (buffer == nullptr) return nullptr;
  return ConvertToEntities(text, codePage, buffer, size);
}

const char* EscapeUtf8(const char* text, uint32_t codePage, int32_t* outKind) {
  if (outKind != nullptr) *outKind = kCodePageLatin;
  if (text == nullptr) return nullptr;
  if (IsPlainText(text, kMarkupSpecials)) return text;
  size_t size = 0;
  // Three bytes a character, and room for "&quot;" should every one be a quote.
  char* buffer = GetEscapeBuffer(text, &size, 6);
  if (buffer == nullptr) return nullptr;
  char* result = ConvertToUtf8(text, codePage, buffer, size);
  if (result != nullptr && outKind != nullptr) *outKind = kCodePageUtf8;
  return result;
}

const char* EscapeMarkupTextWide(const char* text, uint32_t codePage) { return EscapeUtf8(text, codePage, nullptr); }

const char* EscapeMarkupText(const char* text, uint32_t codePage, int32_t* outKind) {
  if (CodePageKind(codePage) == kCodePageUtf8) return EscapeUtf8(text, codePage, outKind);
  if (outKind != nullptr) *outKind = kCodePageLatin;
  return EscapeLatin(text, codePage);
}

const char* EscapeByKind(const char* text, uint32_t codePage, int32_t kind) {
  return kind == kCodePageUtf8 ? EscapeMarkupTextWide(text, codePage) : EscapeLatin(text, codePage);
}

const char* EscapeChars(const char* text, const char* specials) {
  if (text == nullptr) return nullptr;
  if (specials == nullptr) specials = kMarkupSpecials;
  if (IsPlainText(text, specials)) return text;
  size_t size = 0;
  char* buffer = GetEscapeBuffer(text, &size, 6);
  if (buffer == nullptr) return nullptr;
  std::string out;
  for (const char* p = text; *p != 0;) {
    size_t length = platform::IsDBCSLeadByte(static_cast<uint8_t>(*p)) && p[1] != 0 ? 2 : 1;
    if (length == 1 && CharInSet(*p, specials))
      out += EntityForChar(static_cast<uint8_t>(*p), nullptr);
    else
      out.append(p, length);
    p += length;
  }
  return Deliver(out, buffer, size);
}

int32_t IsDrivePath(const char* text) {
  if (text == nullptr) return 0;
  char c = text[0];
  return ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z')) && text[1] == ':';
}

int32_t IsEscapedTriplet(const char* text) {
  if (text == nullptr || text[0] != '%' || text[1] < '2' || text[1] > '7') return 0;
  char low = text[2];
  int value;
  if (low >= '0' && low <= '9')
    value = low - '0';
  else if (low >= 'a' && low <= 'f')
    value = low - 'a' + 10;
  else if (low >= 'A' && low <= 'F')
    value = low - 'A' + 10;
  else
    return 0;
  return CharInSet(static_cast<char>((text[1] - '0') * 16 + value), kUrlReserved);
}

const char* PercentEscape(const char* text) {
  if (text == nullptr) return nullptr;
  size_t size = 0;
  char* buffer = GetEscapeBuffer(text, &size, 3);
  if (buffer == nullptr) return nullptr;
  std::string out;
  for (const char* p = text; *p != 0; ++p) {
    auto byte = static_cast<uint8_t>(*p);
    if (*p == '%' && IsEscapedTriplet(p)) {
      out.append(p, 3);
      p += 2;
    } else if (byte < 32 || byte > 126 || CharInSet(*p, kUrlUnsafe)) {
      char escape[4];
      std::snprintf(escape, sizeof escape, "%%%02X", byte);
      out += escape;
    } else {
      out += *p;
    }
  }
  return Deliver(out, buffer, size);
}

const char* EscapeUrl(const char* text) {
  if (text == nullptr) return nullptr;
  size_t length = std::strlen(text);
  if (length > 2 && text[0] == '"' && text[length - 1] == '"') {
    char* buffer = GetEscapeBuffer(text, nullptr, 1);
    if (buffer == nullptr) return text;
    std::memmove(buffer, text + 1, length - 2);
    buffer[length - 2] = 0;
    return buffer;
  }
  char* copy = nullptr;
  const char* work = text;
  if (std::strchr(text, '\\') != nullptr) {
    copy = CopyOut(text);
    if (copy == nullptr) return text;
    for (char* p = copy; *p != 0; ++p) {
      if (platform::IsDBCSLeadByte(static_cast<uint8_t>(*p)) && p[1] != 0)
        ++p;
      else if (*p == '\\')
        *p = '/';
    }
    work = copy;
  }
  const char* result = nullptr;
  if (IsPlainText(work, nullptr)) {
    bool unsafe = false;
    for (const char* p = work; *p != 0 && !unsafe; ++p) unsafe = CharInSet(*p, kUrlUnsafe) != 0;
    if (IsDrivePath(work) || !unsafe)
      result = work == copy ? IntoBuffer(copy) : work;
    else
      result = PercentEscape(work);
  } else {
    size_t size = 0;
    char* buffer = GetEscapeBuffer(work, &size, 3);
    const char* converted = buffer != nullptr ? Utf8Of(work, GetAnsiCodePage(), buffer, size, false) : nullptr;
    if (converted != nullptr && IsDrivePath(converted)) {
      result = converted;
    } else if (converted != nullptr) {
      char* second = CopyOut(converted);
      if (second != nullptr) {
        result = PercentEscape(second);
        HandleFree(second);
      }
    }
  }
  HandleFree(copy);
  return result != nullptr ? result : text;
}

}  // namespace lm::exportkit
