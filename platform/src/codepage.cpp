// Code-page conversion. iconv works on UTF-16LE bytes; the wide units are
// assembled from them so the host's byte order does not matter.
#include "platform/codepage.h"

#include <iconv.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <map>
#include <mutex>
#include <string>
#include <vector>

#include "codepage_internal.h"
#include "platform/language.h"
#include "platform/system.h"

namespace platform {
namespace {

// iconv's name for a code page, or empty.
std::string IconvName(UINT codePage) {
  if (codePage == CP_ACP) codePage = GetACP();
  if (codePage == CP_OEMCP) codePage = GetOEMCP();
  if (codePage == CP_UTF8) return "UTF-8";
  if (codePage == 20127) return "ASCII";
  if (codePage == 28591) return "ISO-8859-1";
  if (codePage == CP_SYMBOL || codePage == 0 || codePage > 65535) return {};
  return "CP" + std::to_string(codePage);
}

// Opened conversions, kept for the next call: opening one loads the code
// page's module, which closing it unloads again.
struct OpenConversions {
  std::mutex mutex;
  std::multimap<std::string, iconv_t> idle;
};
OpenConversions& Conversions() {
  static OpenConversions* conversions = new OpenConversions;  // outlives every caller
  return *conversions;
}

class Converter {
 public:
  Converter(const std::string& to, const std::string& from) : key_(to + '\n' + from) {
    if (to.empty() || from.empty()) return;
    {
      OpenConversions& open = Conversions();
      const std::lock_guard lock(open.mutex);
      if (const auto at = open.idle.find(key_); at != open.idle.end()) {
        handle_ = at->second;
        open.idle.erase(at);
        return;
      }
    }
    handle_ = iconv_open(to.c_str(), from.c_str());
  }
  ~Converter() {
    if (!valid()) return;
    iconv(handle_, nullptr, nullptr, nullptr, nullptr);  // back to the initial state
    OpenConversions& open = Conversions();
    const std::lock_guard lock(open.mutex);
    open.idle.emplace(key_, handle_);
  }
  Converter(const Converter&) = delete;
  Converter& operator=(const Converter&) = delete;
  bool valid() const { return handle_ != iconv_t(-1); }
  // Converts as much as possible; answers false at a sequence that does not
  // convert (errno says why) with `in` left at it.
  bool Run(const char*& in, size_t& inLeft, std::string& out) {
    while (inLeft > 0) {
      char buffer[256];
      char* outPtr = buffer;
      size_t outLeft = sizeof buffer;
      char* inPtr = const_cast<char*>(in);
      const size_t result = iconv(handle_, &inPtr, &inLeft, &outPtr, &outLeft);
      out.append(buffer, size_t(outPtr - buffer));
      in = inPtr;
      if (result == size_t(-1) && errno != E2BIG) return false;
    }
    // Code pages with combining marks (1255, 1258) hold the last character
    // back until they know no mark follows.
    char buffer[16];
    char* outPtr = buffer;
    size_t outLeft = sizeof buffer;
    iconv(handle_, nullptr, nullptr, &outPtr, &outLeft);
    out.append(buffer, size_t(outPtr - buffer));
    return true;
  }

 private:
  std::string key_;
  iconv_t handle_ = iconv_t(-1);
};

bool SingleByte(UINT codePage) {
  if (codePage == CP_ACP) codePage = GetACP();
  return codePage != 932 && codePage != 936 && codePage != 949 && codePage != 950 && codePage != CP_UTF8;
}

int Fail(DWORD error) {
  SetLastError(error);
  return 0;
}

}  // namespace

UINT GetACP() { return 1252; }

UINT GetOEMCP() { return 437; }

BOOL IsValidCodePage(UINT codePage) {
  if (codePage == CP_ACP || codePage == CP_OEMCP) return 0;
  return Converter("UTF-16LE", IconvName(codePage)).valid() ? 1 : 0;
}

BOOL IsDBCSLeadByteEx(UINT codePage, BYTE byte) {
  if (codePage == CP_ACP) codePage = GetACP();
  switch (codePage) {
    case 932: return (byte >= 0x81 && byte <= 0x9F) || (byte >= 0xE0 && byte <= 0xFE);
    case 936:
    case 949:
    case 950: return byte >= 0x81 && byte <= 0xFE;
    default: return 0;
  }
}

BOOL IsDBCSLeadByte(BYTE byte) { return IsDBCSLeadByteEx(CP_ACP, byte); }

int MultiByteToWideChar(UINT codePage, DWORD flags, LPCSTR source, int sourceLength, LPWSTR wide, int wideSize) {
  if (source == nullptr || sourceLength == 0 || sourceLength < -1 || wideSize < 0 || (wideSize > 0 && wide == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  Converter converter("UTF-16LE", IconvName(codePage));
  if (!converter.valid()) return Fail(ERROR_INVALID_PARAMETER);
  const size_t length = sourceLength == -1 ? std::strlen(source) + 1 : size_t(sourceLength);
  const bool singleByte = SingleByte(codePage);
  std::string out;
  const char* in = source;
  size_t inLeft = length;
  while (!converter.Run(in, inLeft, out)) {
    if ((flags & MB_ERR_INVALID_CHARS) != 0) return Fail(ERROR_NO_UNICODE_TRANSLATION);
    // One byte that maps to nothing (or a lead byte without its trail).
    const BYTE bad = BYTE(*in);
    const char16_t replacement = singleByte && (bad >= 0x80 && bad <= 0x9F) ? bad : u'\uFFFD';
    out += char(replacement & 0xFF);
    out += char(replacement >> 8);
    ++in;
    --inLeft;
  }
  const size_t units = out.size() / 2;
  if (wideSize == 0) return int(units);
  if (units > size_t(wideSize)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  for (size_t i = 0; i < units; ++i) wide[i] = char16_t(uint8_t(out[2 * i]) | (uint8_t(out[2 * i + 1]) << 8));
  return int(units);
}

int WideCharToMultiByte(UINT codePage, DWORD, LPCWSTR source, int sourceLength, LPSTR bytes, int byteSize,
                        LPCSTR defaultChar, BOOL* usedDefault) {
  if (usedDefault != nullptr) *usedDefault = 0;
  if (source == nullptr || sourceLength == 0 || sourceLength < -1 || byteSize < 0 || (byteSize > 0 && bytes == nullptr))
    return Fail(ERROR_INVALID_PARAMETER);
  Converter converter(IconvName(codePage), "UTF-16LE");
  if (!converter.valid()) return Fail(ERROR_INVALID_PARAMETER);
  size_t length = 0;
  if (sourceLength == -1) {
    while (source[length] != 0) ++length;
    ++length;
  } else {
    length = size_t(sourceLength);
  }
  std::string in16;
  in16.reserve(length * 2);
  for (size_t i = 0; i < length; ++i) {
    in16 += char(source[i] & 0xFF);
    in16 += char(source[i] >> 8);
  }
  const std::string fallback = defaultChar != nullptr && *defaultChar != '\0' ? defaultChar : "?";
  std::string out;
  const char* in = in16.data();
  size_t inLeft = in16.size();
  while (!converter.Run(in, inLeft, out)) {
    // Skip the character that does not map: a surrogate pair counts as one.
    const char16_t unit = char16_t(uint8_t(in[0]) | (uint8_t(in[1]) << 8));
    size_t skip = 2;
    if (unit >= 0xD800 && unit <= 0xDBFF && inLeft >= 4) {
      const char16_t next = char16_t(uint8_t(in[2]) | (uint8_t(in[3]) << 8));
      if (next >= 0xDC00 && next <= 0xDFFF) skip = 4;
    }
    out += fallback;
    if (usedDefault != nullptr) *usedDefault = 1;
    in += skip;
    inLeft -= std::min(skip, inLeft);
  }
  if (byteSize == 0) return int(out.size());
  if (out.size() > size_t(byteSize)) return Fail(ERROR_INSUFFICIENT_BUFFER);
  std::memcpy(bytes, out.data(), out.size());
  return int(out.size());
}

namespace {

struct CharsetRow {
  UINT charset;
  UINT codePage;
  int signatureBit;
};

constexpr CharsetRow kCharsets[] = {
    {0, 1252, 0},   {238, 1250, 1}, {204, 1251, 2},  {161, 1253, 3},     {162, 1254, 4}, {177, 1255, 5},
    {178, 1256, 6}, {186, 1257, 7}, {163, 1258, 8},  {222, 874, 16},     {128, 932, 17}, {134, 936, 18},
    {129, 949, 19}, {136, 950, 20}, {130, 1361, 21}, {2, CP_SYMBOL, 31},
};

}  // namespace

BOOL TranslateCharsetInfo(DWORD* source, CHARSETINFO* info, DWORD flags) {
  if (info == nullptr) return 0;
  const uintptr_t value = reinterpret_cast<uintptr_t>(source);
  for (const CharsetRow& row : kCharsets) {
    bool match = false;
    switch (flags) {
      case TCI_SRCCHARSET: match = value == row.charset; break;
      case TCI_SRCCODEPAGE: match = value == row.codePage; break;
      case TCI_SRCFONTSIG: match = source != nullptr && (source[0] & (1u << row.signatureBit)) != 0; break;
      default: return 0;
    }
    if (!match) continue;
    std::memset(info, 0, sizeof *info);
    info->ciCharset = row.charset;
    info->ciACP = row.codePage;
    info->fs.fsCsb[0] = 1u << row.signatureBit;
    return 1;
  }
  return 0;
}

namespace {

// The letters of the upper quarter (0xC0-0xFF) of the single-byte code pages
// of the font list's scripts, as MultiByteToWideChar gives them (U+FFFD for a
// byte the code page leaves unassigned). Asking whether a family draws a
// script reads these instead of loading the code page's converter: listing the
// fonts loaded seven converters a run for it.
struct Letters {
  UINT codePage;
  std::array<char16_t, 64> letters;
};

constexpr Letters kLetters[] = {
    {1250, {0x0154, 0x00C1, 0x00C2, 0x0102, 0x00C4, 0x0139, 0x0106, 0x00C7, 0x010C, 0x00C9, 0x0118, 0x00CB, 0x011A,
            0x00CD, 0x00CE, 0x010E, 0x0110, 0x0143, 0x0147, 0x00D3, 0x00D4, 0x0150, 0x00D6, 0x00D7, 0x0158, 0x016E,
            0x00DA, 0x0170, 0x00DC, 0x00DD, 0x0162, 0x00DF, 0x0155, 0x00E1, 0x00E2, 0x0103, 0x00E4, 0x013A, 0x0107,
            0x00E7, 0x010D, 0x00E9, 0x0119, 0x00EB, 0x011B, 0x00ED, 0x00EE, 0x010F, 0x0111, 0x0144, 0x0148, 0x00F3,
            0x00F4, 0x0151, 0x00F6, 0x00F7, 0x0159, 0x016F, 0x00FA, 0x0171, 0x00FC, 0x00FD, 0x0163, 0x02D9}},
    {1251, {0x0410, 0x0411, 0x0412, 0x0413, 0x0414, 0x0415, 0x0416, 0x0417, 0x0418, 0x0419, 0x041A, 0x041B, 0x041C,
            0x041D, 0x041E, 0x041F, 0x0420, 0x0421, 0x0422, 0x0423, 0x0424, 0x0425, 0x0426, 0x0427, 0x0428, 0x0429,
            0x042A, 0x042B, 0x042C, 0x042D, 0x042E, 0x042F, 0x0430, 0x0431, 0x0432, 0x0433, 0x0434, 0x0435, 0x0436,
            0x0437, 0x0438, 0x0439, 0x043A, 0x043B, 0x043C, 0x043D, 0x043E, 0x043F, 0x0440, 0x0441, 0x0442, 0x0443,
            0x0444, 0x0445, 0x0446, 0x0447, 0x0448, 0x0449, 0x044A, 0x044B, 0x044C, 0x044D, 0x044E, 0x044F}},
    {1253, {0x0390, 0x0391, 0x0392, 0x0393, 0x0394, 0x0395, 0x0396, 0x0397, 0x0398, 0x0399, 0x039A, 0x039B, 0x039C,
            0x039D, 0x039E, 0x039F, 0x03A0, 0x03A1, 0xFFFD, 0x03A3, 0x03A4, 0x03A5, 0x03A6, 0x03A7, 0x03A8, 0x03A9,
            0x03AA, 0x03AB, 0x03AC, 0x03AD, 0x03AE, 0x03AF, 0x03B0, 0x03B1, 0x03B2, 0x03B3, 0x03B4, 0x03B5, 0x03B6,
            0x03B7, 0x03B8, 0x03B9, 0x03BA, 0x03BB, 0x03BC, 0x03BD, 0x03BE, 0x03BF, 0x03C0, 0x03C1, 0x03C2, 0x03C3,
            0x03C4, 0x03C5, 0x03C6, 0x03C7, 0x03C8, 0x03C9, 0x03CA, 0x03CB, 0x03CC, 0x03CD, 0x03CE, 0xFFFD}},
    {1254, {0x00C0, 0x00C1, 0x00C2, 0x00C3, 0x00C4, 0x00C5, 0x00C6, 0x00C7, 0x00C8, 0x00C9, 0x00CA, 0x00CB, 0x00CC,
            0x00CD, 0x00CE, 0x00CF, 0x011E, 0x00D1, 0x00D2, 0x00D3, 0x00D4, 0x00D5, 0x00D6, 0x00D7, 0x00D8, 0x00D9,
            0x00DA, 0x00DB, 0x00DC, 0x0130, 0x015E, 0x00DF, 0x00E0, 0x00E1, 0x00E2, 0x00E3, 0x00E4, 0x00E5, 0x00E6,
            0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x00EC, 0x00ED, 0x00EE, 0x00EF, 0x011F, 0x00F1, 0x00F2, 0x00F3,
            0x00F4, 0x00F5, 0x00F6, 0x00F7, 0x00F8, 0x00F9, 0x00FA, 0x00FB, 0x00FC, 0x0131, 0x015F, 0x00FF}},
    {1255, {0x05B0, 0x05B1, 0x05B2, 0x05B3, 0x05B4, 0x05B5, 0x05B6, 0x05B7, 0x05B8, 0x05B9, 0xFFFD, 0x05BB, 0x05BC,
            0x05BD, 0x05BE, 0x05BF, 0x05C0, 0x05C1, 0x05C2, 0x05C3, 0x05F0, 0x05F1, 0x05F2, 0x05F3, 0x05F4, 0xFFFD,
            0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0xFFFD, 0x05D0, 0x05D1, 0x05D2, 0x05D3, 0x05D4, 0x05D5, 0x05D6,
            0x05D7, 0x05D8, 0x05D9, 0x05DA, 0x05DB, 0x05DC, 0x05DD, 0x05DE, 0x05DF, 0x05E0, 0x05E1, 0x05E2, 0x05E3,
            0x05E4, 0x05E5, 0x05E6, 0x05E7, 0x05E8, 0x05E9, 0xFFFD, 0xFFFD, 0x05EA, 0x200E, 0x200F, 0xFFFD}},
    {1256, {0x06C1, 0x0621, 0x0622, 0x0623, 0x0624, 0x0625, 0x0626, 0x0627, 0x0628, 0x0629, 0x062A, 0x062B, 0x062C,
            0x062D, 0x062E, 0x062F, 0x0630, 0x0631, 0x0632, 0x0633, 0x0634, 0x0635, 0x0636, 0x00D7, 0x0637, 0x0638,
            0x0639, 0x063A, 0x0640, 0x0641, 0x0642, 0x0643, 0x00E0, 0x0644, 0x00E2, 0x0645, 0x0646, 0x0647, 0x0648,
            0x00E7, 0x00E8, 0x00E9, 0x00EA, 0x00EB, 0x0649, 0x064A, 0x00EE, 0x00EF, 0x064B, 0x064C, 0x064D, 0x064E,
            0x00F4, 0x064F, 0x0650, 0x00F7, 0x0651, 0x00F9, 0x0652, 0x00FB, 0x00FC, 0x200E, 0x200F, 0x06D2}},
    {1257, {0x0104, 0x012E, 0x0100, 0x0106, 0x00C4, 0x00C5, 0x0118, 0x0112, 0x010C, 0x00C9, 0x0179, 0x0116, 0x0122,
            0x0136, 0x012A, 0x013B, 0x0160, 0x0143, 0x0145, 0x00D3, 0x014C, 0x00D5, 0x00D6, 0x00D7, 0x0172, 0x0141,
            0x015A, 0x016A, 0x00DC, 0x017B, 0x017D, 0x00DF, 0x0105, 0x012F, 0x0101, 0x0107, 0x00E4, 0x00E5, 0x0119,
            0x0113, 0x010D, 0x00E9, 0x017A, 0x0117, 0x0123, 0x0137, 0x012B, 0x013C, 0x0161, 0x0144, 0x0146, 0x00F3,
            0x014D, 0x00F5, 0x00F6, 0x00F7, 0x0173, 0x0142, 0x015B, 0x016B, 0x00FC, 0x017C, 0x017E, 0x02D9}},
};

constexpr FontScript kFontScripts[] = {
    {" CE", 238, 1250},
    {" CYR", 204, 1251},
    {" Greek", 161, 1253},
    {" TUR", 162, 1254},
    {" Hebrew", 177, 1255},
    {" Arabic", 178, 1256},
    {" Baltic", 186, 1257},
    // Characters no code page above holds, in UTF-8; last, so that text a
    // code page holds keeps going into that code page's face.
    {" Unicode", 1, CP_UTF8},
};

}  // namespace

std::span<const FontScript> FontScripts() { return kFontScripts; }

const std::array<char16_t, 64>* UpperQuarterLetters(UINT codePage) {
  const auto at = std::ranges::find(kLetters, codePage, &Letters::codePage);
  return at != std::end(kLetters) ? &at->letters : nullptr;
}

const FontScript* ScriptOfFontName(std::string_view name, std::string_view* family) {
  for (const FontScript& script : kFontScripts) {
    const std::string_view suffix = script.suffix;
    if (name.size() > suffix.size() && name.ends_with(suffix)) {
      if (family != nullptr) *family = name.substr(0, name.size() - suffix.size());
      return &script;
    }
  }
  if (family != nullptr) *family = name;
  return nullptr;
}

// The system language, from the locale as the code pages are.
namespace {

struct LanguageCode {
  const char* code;  // ISO 639-1
  uint16_t primary;
};

constexpr LanguageCode kLanguages[] = {
    {"ar", 0x01}, {"bg", 0x02}, {"ca", 0x03}, {"zh", 0x04}, {"cs", 0x05}, {"da", 0x06}, {"de", 0x07},
    {"el", 0x08}, {"en", 0x09}, {"es", 0x0A}, {"fi", 0x0B}, {"fr", 0x0C}, {"he", 0x0D}, {"hu", 0x0E},
    {"is", 0x0F}, {"it", 0x10}, {"ja", 0x11}, {"ko", 0x12}, {"nl", 0x13}, {"nb", 0x14}, {"no", 0x14},
    {"pl", 0x15}, {"pt", 0x16}, {"ro", 0x18}, {"ru", 0x19}, {"hr", 0x1A}, {"sk", 0x1B}, {"sv", 0x1D},
    {"th", 0x1E}, {"tr", 0x1F}, {"uk", 0x22}, {"sl", 0x24}, {"et", 0x25}, {"lv", 0x26}, {"lt", 0x27},
};
constexpr uint16_t kSublangDefault = 1;
constexpr LANGID kUsEnglish = 0x0409;

std::string LocaleName() {
  for (const char* variable : {"LC_ALL", "LANG"}) {
    const char* value = std::getenv(variable);
    if (value != nullptr && value[0] != '\0') return value;
  }
  return {};
}

}  // namespace

LANGID GetSystemDefaultLangID() {
  const std::string locale = LocaleName();
  std::string code;
  for (char c : locale) {
    if (!std::isalpha(static_cast<unsigned char>(c))) break;
    code.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  }
  for (const LanguageCode& language : kLanguages)
    if (code == language.code) return LANGID(kSublangDefault << 10 | language.primary);
  return kUsEnglish;
}

int Utf8Length(std::string_view text, size_t at) {
  if (at >= text.size()) return 0;
  const auto lead = static_cast<unsigned char>(text[at]);
  if (lead < 0x80) return 1;
  int length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  } else {
    return 0;
  }
  if (at + size_t(length) > text.size()) return 0;
  for (int k = 1; k < length; ++k) {
    const auto c = static_cast<unsigned char>(text[at + size_t(k)]);
    if (c < (k == 1 ? low : 0x80) || c > (k == 1 ? high : 0xBF)) return 0;
  }
  return length;
}

char32_t Utf8CharAt(std::string_view text, size_t at, int& length) {
  length = 0;
  if (at >= text.size()) return 0;
  length = Utf8Length(text, at);
  if (length == 0) {
    length = 1;
    return 0xFFFD;
  }
  const auto lead = static_cast<unsigned char>(text[at]);
  char32_t c = length == 1 ? lead : lead & (0x7F >> length);
  for (int k = 1; k < length; ++k) c = (c << 6) | (static_cast<unsigned char>(text[at + size_t(k)]) & 0x3F);
  return c;
}

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += char(c);
  } else if (c < 0x800) {
    out += char(0xC0 | (c >> 6));
    out += char(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += char(0xE0 | (c >> 12));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  } else {
    out += char(0xF0 | (c >> 18));
    out += char(0x80 | ((c >> 12) & 0x3F));
    out += char(0x80 | ((c >> 6) & 0x3F));
    out += char(0x80 | (c & 0x3F));
  }
}

}  // namespace platform
