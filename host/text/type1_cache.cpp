// The Type 1 cache: segmented binary copies of .t1 faces and printer font
// metrics made from their .afm files, each written once (through a
// temporary file and a rename, so a reader never sees half a file).
#include "host/type1_cache.h"

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

#include "platform/staged_file.h"

namespace lm::host {
namespace fs = std::filesystem;
namespace {

// Glyph names of the Windows ANSI code page, 32 to 255 (empty: no glyph).
constexpr const char* kAnsiNames[224] = {
    "space",
    "exclam",
    "quotedbl",
    "numbersign",
    "dollar",
    "percent",
    "ampersand",
    "quotesingle",
    "parenleft",
    "parenright",
    "asterisk",
    "plus",
    "comma",
    "hyphen",
    "period",
    "slash",
    "zero",
    "one",
    "two",
    "three",
    "four",
    "five",
    "six",
    "seven",
    "eight",
    "nine",
    "colon",
    "semicolon",
    "less",
    "equal",
    "greater",
    "question",
    "at",
    "A",
    "B",
    "C",
    "D",
    "E",
    "F",
    "G",
    "H",
    "I",
    "J",
    "K",
    "L",
    "M",
    "N",
    "O",
    "P",
    "Q",
    "R",
    "S",
    "T",
    "U",
    "V",
    "W",
    "X",
    "Y",
    "Z",
    "bracketleft",
    "backslash",
    "bracketright",
    "asciicircum",
    "underscore",
    "grave",
    "a",
    "b",
    "c",
    "d",
    "e",
    "f",
    "g",
    "h",
    "i",
    "j",
    "k",
    "l",
    "m",
    "n",
    "o",
    "p",
    "q",
    "r",
    "s",
    "t",
    "u",
    "v",
    "w",
    "x",
    "y",
    "z",
    "braceleft",
    "bar",
    "braceright",
    "asciitilde",
    "",
    "Euro",
    "",
    "quotesinglbase",
    "florin",
    "quotedblbase",
    "ellipsis",
    "dagger",
    "daggerdbl",
    "circumflex",
    "perthousand",
    "Scaron",
    "guilsinglleft",
    "OE",
    "",
    "Zcaron",
    "",
    "",
    "quoteleft",
    "quoteright",
    "quotedblleft",
    "quotedblright",
    "bullet",
    "endash",
    "emdash",
    "tilde",
    "trademark",
    "scaron",
    "guilsinglright",
    "oe",
    "",
    "zcaron",
    "Ydieresis",
    "space",
    "exclamdown",
    "cent",
    "sterling",
    "currency",
    "yen",
    "brokenbar",
    "section",
    "dieresis",
    "copyright",
    "ordfeminine",
    "guillemotleft",
    "logicalnot",
    "hyphen",
    "registered",
    "macron",
    "degree",
    "plusminus",
    "twosuperior",
    "threesuperior",
    "acute",
    "mu",
    "paragraph",
    "periodcentered",
    "cedilla",
    "onesuperior",
    "ordmasculine",
    "guillemotright",
    "onequarter",
    "onehalf",
    "threequarters",
    "questiondown",
    "Agrave",
    "Aacute",
    "Acircumflex",
    "Atilde",
    "Adieresis",
    "Aring",
    "AE",
    "Ccedilla",
    "Egrave",
    "Eacute",
    "Ecircumflex",
    "Edieresis",
    "Igrave",
    "Iacute",
    "Icircumflex",
    "Idieresis",
    "Eth",
    "Ntilde",
    "Ograve",
    "Oacute",
    "Ocircumflex",
    "Otilde",
    "Odieresis",
    "multiply",
    "Oslash",
    "Ugrave",
    "Uacute",
    "Ucircumflex",
    "Udieresis",
    "Yacute",
    "Thorn",
    "germandbls",
    "agrave",
    "aacute",
    "acircumflex",
    "atilde",
    "adieresis",
    "aring",
    "ae",
    "ccedilla",
    "egrave",
    "eacute",
    "ecircumflex",
    "edieresis",
    "igrave",
    "iacute",
    "icircumflex",
    "idieresis",
    "eth",
    "ntilde",
    "ograve",
    "oacute",
    "ocircumflex",
    "otilde",
    "odieresis",
    "divide",
    "oslash",
    "ugrave",
    "uacute",
    "ucircumflex",
    "udieresis",
    "yacute",
    "thorn",
    "ydieresis",
};

void Segment(std::vector<uint8_t>& out, uint8_t type, const std::string_view data) {
  out.push_back(0x80);
  out.push_back(type);
  const auto n = uint32_t(data.size());
  for (int i = 0; i < 4; ++i) out.push_back(uint8_t(n >> (8 * i)));
  out.insert(out.end(), data.begin(), data.end());
}

void PutWord(std::vector<uint8_t>& b, size_t at, uint32_t v) { b[at] = uint8_t(v), b[at + 1] = uint8_t(v >> 8); }
void PutLong(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  PutWord(b, at, v & 0xFFFF);
  PutWord(b, at + 2, v >> 16);
}

struct AfmFont {
  std::map<std::string, std::string> keys;
  std::map<std::string, int> widthByName;
  std::map<int, int> widthByCode;
};

AfmFont ParseAfm(std::string_view text) {
  AfmFont f;
  std::istringstream in{std::string(text)};
  std::string line;
  bool metrics = false;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.rfind("StartCharMetrics", 0) == 0) metrics = true;
    if (line.rfind("EndCharMetrics", 0) == 0) metrics = false;
    if (metrics && line.rfind("C ", 0) == 0) {
      int code = -1, width = 0;
      std::string name;
      std::istringstream fields(line);
      std::string field;
      while (std::getline(fields, field, ';')) {
        std::istringstream one(field);
        std::string k;
        one >> k;
        if (k == "C") one >> code;
        if (k == "WX") one >> width;
        if (k == "N") one >> name;
      }
      if (!name.empty()) f.widthByName[name] = width;
      if (code >= 0 && code < 256) f.widthByCode[code] = width;
      continue;
    }
    const size_t blank = line.find(' ');
    if (!metrics && blank != std::string::npos) f.keys.emplace(line.substr(0, blank), line.substr(blank + 1));
  }
  return f;
}

// A file the cache made: a regular file of the user's, not a link.
bool IsCachedFile(const fs::path& path) {
  struct stat info {};
  return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_uid == ::geteuid();
}

bool WriteOnce(const fs::path& path, const std::vector<uint8_t>& bytes) {
  if (IsCachedFile(path)) return true;
  const std::string_view text(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return platform::WriteWholeFile(path.string(), text, 0600) == 0;
}

// The cache's folder, made 0700 when missing; one that is a link, or is
// another user's, is not used. Its own folder that others may read is
// closed to them first.
bool IsPrivateFolder(const fs::path& folder) {
  std::error_code error;
  fs::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return false;
  struct stat info {};
  if (::lstat(folder.c_str(), &info) != 0 || !S_ISDIR(info.st_mode) || info.st_uid != ::geteuid()) return false;
  return (info.st_mode & 077) == 0 || ::chmod(folder.c_str(), 0700) == 0;
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream s;
  s << in.rdbuf();
  return s.str();
}

}  // namespace

fs::path DefaultType1CacheFolder() {
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && *cache == '/')
    return fs::path(cache) / "lumaro" / "type1";
  // Without HOME, the user's own home folder; never a shared one.
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home != '/') {
    const passwd* user = ::getpwuid(::geteuid());
    home = user != nullptr ? user->pw_dir : nullptr;
  }
  if (home == nullptr || *home != '/') return {};
  return fs::path(home) / ".cache" / "lumaro" / "type1";
}

std::vector<uint8_t> SegmentType1Font(std::string_view font) {
  const std::string_view mark = "currentfile eexec";
  size_t clearEnd = font.find(mark);
  if (font.empty() || uint8_t(font[0]) == 0x80 || clearEnd == std::string_view::npos) return {};
  clearEnd += mark.size();
  while (clearEnd < font.size() && (font[clearEnd] == '\r' || font[clearEnd] == '\n')) ++clearEnd;
  // The trailer: the zeros and cleartomark after the encrypted part.
  size_t trailer = font.rfind("cleartomark");
  if (trailer == std::string_view::npos || trailer < clearEnd) trailer = font.size();
  while (trailer > clearEnd && (font[trailer - 1] == '0' || font[trailer - 1] == '\r' || font[trailer - 1] == '\n' ||
                                font[trailer - 1] == ' ' || font[trailer - 1] == '\t'))
    --trailer;
  std::vector<uint8_t> out;
  Segment(out, 1, font.substr(0, clearEnd));
  Segment(out, 2, font.substr(clearEnd, trailer - clearEnd));
  if (trailer < font.size()) Segment(out, 1, font.substr(trailer));
  out.push_back(0x80);
  out.push_back(3);
  return out;
}

std::vector<uint8_t> PfmFromAfm(std::string_view afmText) {
  const AfmFont afm = ParseAfm(afmText);
  auto key = [&](const char* k) {
    const auto found = afm.keys.find(k);
    return found != afm.keys.end() ? found->second : std::string();
  };
  const std::string postScript = key("FontName"), family = key("FamilyName");
  if (postScript.empty() || family.empty()) return {};
  const bool symbolic = key("EncodingScheme") == "FontSpecific";
  const bool fixed = key("IsFixedPitch") == "true";
  const std::string weightName = key("Weight");
  const bool bold = weightName.find("Bold") != std::string::npos || weightName.find("Demi") != std::string::npos;
  const double italicAngle = std::atof(key("ItalicAngle").c_str());
  int bbox[4] = {0, 0, 0, 0};
  std::istringstream(key("FontBBox")) >> bbox[0] >> bbox[1] >> bbox[2] >> bbox[3];
  const int capHeight = std::atoi(key("CapHeight").c_str()), xHeight = std::atoi(key("XHeight").c_str());
  constexpr int kFirst = 32, kLast = 255, kDefault = 149;
  // Widths by the Windows ANSI names, or by the font's own codes.
  std::vector<int> widths(256, 0);
  const int missing = afm.widthByName.count("space") != 0 ? afm.widthByName.at("space") : 250;
  for (int c = kFirst; c <= kLast; ++c) {
    int w = missing;
    if (symbolic) {
      if (afm.widthByCode.count(c) != 0) w = afm.widthByCode.at(c);
    } else if (const char* name = kAnsiNames[c - kFirst]; *name != 0 && afm.widthByName.count(name) != 0) {
      w = afm.widthByName.at(name);
    }
    widths[size_t(c)] = w;
  }
  int sum = 0, count = 0, maxWidth = 0;
  for (int c = kFirst; c <= kLast; ++c)
    sum += widths[size_t(c)], ++count, maxWidth = std::max(maxWidth, widths[size_t(c)]);
  // Header (117 bytes), extension (30), then the texts, metrics and widths.
  constexpr size_t kExtMetrics = 147, kDevice = kExtMetrics + 52;
  const std::string device = "PostScript";
  const size_t face = kDevice + device.size() + 1, driver = face + family.size() + 1;
  const size_t extents = driver + postScript.size() + 1;
  std::vector<uint8_t> b(extents + 2 * size_t(kLast - kFirst + 1), 0);
  PutWord(b, 0, 0x100);
  PutLong(b, 2, uint32_t(b.size()));
  const std::string notice = key("Notice").substr(0, 59);
  std::memcpy(&b[6], notice.data(), notice.size());
  PutWord(b, 66, 0x81);  // a vector device font
  PutWord(b, 68, 10);    // points
  PutWord(b, 70, 300);   // vertical and horizontal resolution
  PutWord(b, 72, 300);
  PutWord(b, 74, uint32_t(bbox[3]));
  PutWord(b, 76, uint32_t(std::max(0, bbox[3] - bbox[1] - 1000)));  // internal leading
  b[80] = italicAngle != 0 ? 1 : 0;
  PutWord(b, 83, bold ? 700 : 400);
  b[85] = symbolic ? 2 : 0;
  PutWord(b, 88, 1000);
  // Bit 0 set for a variable pitch; the family nibble: roman, swiss, modern.
  const bool serif = family.find("Roman") != std::string::npos || family.find("Serif") != std::string::npos;
  b[90] = uint8_t((fixed ? 0x30 : serif ? 0x10 : 0x20) | (fixed ? 0 : 1));
  PutWord(b, 91, uint32_t(count != 0 ? sum / count : 0));
  PutWord(b, 93, uint32_t(maxWidth));
  b[95] = kFirst, b[96] = uint8_t(kLast), b[97] = uint8_t(kDefault - kFirst);
  PutLong(b, 101, uint32_t(kDevice));
  PutLong(b, 105, uint32_t(face));
  PutWord(b, 117, 30);
  PutLong(b, 119, uint32_t(kExtMetrics));
  PutLong(b, 123, uint32_t(extents));
  PutLong(b, 139, uint32_t(driver));
  PutWord(b, kExtMetrics, 52);
  PutWord(b, kExtMetrics + 2, 240);
  PutWord(b, kExtMetrics + 6, 1000);
  PutWord(b, kExtMetrics + 12, 1000);
  PutWord(b, kExtMetrics + 14, uint32_t(capHeight));
  PutWord(b, kExtMetrics + 16, uint32_t(xHeight));
  PutWord(b, kExtMetrics + 22, uint32_t(int(std::lround(italicAngle * 10))));
  std::memcpy(&b[kDevice], device.data(), device.size());
  std::memcpy(&b[face], family.data(), family.size());
  std::memcpy(&b[driver], postScript.data(), postScript.size());
  for (int c = kFirst; c <= kLast; ++c) PutWord(b, extents + 2 * size_t(c - kFirst), uint32_t(widths[size_t(c)]));
  return b;
}

std::string Type1CacheName(const fs::path& fontPath) {
  std::error_code error;
  const fs::path absolute = fs::absolute(fontPath, error).lexically_normal();
  uint64_t digest = 0xcbf29ce484222325ull;  // FNV-1a: stable from run to run
  for (const char c : (error ? fontPath : absolute).string()) digest = (digest ^ uint8_t(c)) * 0x100000001b3ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(digest));
  return fontPath.stem().string() + "-" + hex;
}

std::optional<Type1CachedFiles> Type1CacheFiles(const fs::path& fontPath, const fs::path& folder) {
  fs::path afm = fontPath;
  afm.replace_extension(".afm");
  std::error_code error;
  if (!fs::exists(afm, error) || folder.empty() || !IsPrivateFolder(folder)) return std::nullopt;
  const std::string name = Type1CacheName(fontPath);
  Type1CachedFiles files{folder / name, folder / name};
  files.fontFile += ".pfb";
  files.metricsFile += ".pfm";
  if (!IsCachedFile(files.fontFile)) {
    std::vector<uint8_t> segmented = SegmentType1Font(ReadText(fontPath));
    if (segmented.empty() || !WriteOnce(files.fontFile, segmented)) return std::nullopt;
  }
  if (!IsCachedFile(files.metricsFile)) {
    std::vector<uint8_t> pfm = PfmFromAfm(ReadText(afm));
    if (pfm.empty() || !WriteOnce(files.metricsFile, pfm)) return std::nullopt;
  }
  return files;
}

}  // namespace lm::host
