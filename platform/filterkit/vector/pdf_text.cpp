#include "pdf_text.h"

#include <GfxFont.h>
#include <UnicodeTypeTable.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <map>
#include <memory>
#include <string_view>
#include <tuple>

#include "platform/codepage.h"
#include "platform/fonts.h"

namespace filterkit::detail {
namespace {

// Code page 1252's characters at 0x80-0x9F (0: the byte is unassigned).
constexpr std::array<Unicode, 32> kHigh1252 = {0x20AC, 0,      0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                               0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0,      0x017D, 0,
                                               0,      0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                               0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0,      0x017E, 0x0178};

// The byte of a character that code page 1252 lacks but shows as one of
// its own of the same meaning, or 0. The minus, the primes and the
// asterisk operator are the Symbol face's own.
char StandInByteOf(Unicode u) {
  switch (u) {
    case 0x2010:  // hyphen, non-breaking hyphen and figure dash
    case 0x2011:
    case 0x2012: return '-';
    case 0x2015: return char(0x97);  // horizontal bar as the em dash
    case 0x2219:                     // bullet operator
    case 0x25CF: return char(0x95);  // black circle
    default: return 0;
  }
}

// The byte of `u` in code page 1252, or of its stand-in there, or 0.
char ByteOf(Unicode u) {
  if (u >= 0x20 && u < 0x7F) return char(u);
  if (u >= 0xA0 && u < 0x100) return char(u);
  for (size_t i = 0; i < kHigh1252.size(); ++i)
    if (kHigh1252[i] == u && u != 0) return char(0x80 + i);
  return StandInByteOf(u);
}

// Whether the code page is a symbol face's own encoding, whose bytes that
// face draws as its symbols.
bool OwnEncoding(uint32_t codePage) { return codePage == platform::CP_SYMBOL || codePage == platform::CP_DINGBATS; }

platform::BYTE OwnByteOf(uint32_t codePage, Unicode c) {
  return codePage == platform::CP_SYMBOL ? platform::SymbolByteOf(c) : platform::DingbatByteOf(c);
}

}  // namespace

bool IsStandIn(const Unicode* u, int length) { return length == 1 && StandInByteOf(u[0]) != 0; }

bool AppendHostCharacters(std::string& bytes, const Unicode* u, int length) {
  bool whole = true;
  for (int k = 0; k < length; ++k) {
    const Unicode c = u[k];
    if (c == '\t') {
      bytes.push_back(' ');
      continue;
    }
    if (c < 0x20) continue;
    if (const char b = ByteOf(c); b != 0) {
      bytes.push_back(b);
      continue;
    }
    // Ligatures, full-width and presentation forms, spaces of other widths:
    // their compatibility decomposition, where all of it is in the code page;
    // never a symbol of the Symbol face's (the black-letter I is no I).
    if (platform::SymbolByteOf(c) != 0) {
      bytes.push_back('?');
      whole = false;
      continue;
    }
    int n = 0;
    Unicode* parts = unicodeNormalizeNFKC(&c, 1, &n, nullptr);
    std::string decomposed;
    bool all = n > 0 && !(n == 1 && parts[0] == c);
    for (int i = 0; i < n && all; ++i) {
      const char b = ByteOf(parts[i]);
      if (b == 0) all = false;
      decomposed.push_back(b);
    }
    gfree(parts);
    if (all) {
      bytes += decomposed;
    } else {
      bytes.push_back('?');
      whole = false;
    }
  }
  return whole;
}

std::optional<uint32_t> HostCharacterOf(const Unicode* u, int length) {
  std::string bytes;
  if (!AppendHostCharacters(bytes, u, length) || bytes.size() != 1) return std::nullopt;
  const auto byte = static_cast<unsigned char>(bytes[0]);
  return byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : uint32_t(byte);
}

std::optional<std::string> CharactersIn(uint32_t codePage, const Unicode* u, int length) {
  std::string bytes;
  if (codePage == 1252) {
    if (!AppendHostCharacters(bytes, u, length)) return std::nullopt;
    return bytes;
  }
  if (OwnEncoding(codePage)) {
    for (int k = 0; k < length; ++k) {
      const Unicode c = u[k] == '\t' ? ' ' : u[k];
      if (c < 0x20) continue;
      const platform::BYTE byte = OwnByteOf(codePage, c);
      if (byte == 0) return std::nullopt;
      bytes.push_back(char(byte));
    }
    return bytes;
  }
  if (codePage == platform::CP_UTF8) {
    for (int k = 0; k < length; ++k) {
      const Unicode c = u[k] == '\t' ? ' ' : u[k];
      if (c < 0x20) continue;
      if (c > 0x10FFFF || (c >= 0xD800 && c < 0xE000)) return std::nullopt;
      platform::AppendUtf8(bytes, c);
    }
    return bytes;
  }
  std::u16string wide;
  for (int k = 0; k < length; ++k) {
    const Unicode c = u[k];
    if (c == '\t') {
      wide.push_back(u' ');
    } else if (c >= 0x20 && c <= 0xFFFF) {
      wide.push_back(char16_t(c));
    } else if (c > 0xFFFF) {
      return std::nullopt;
    }
  }
  if (wide.empty()) return bytes;
  bytes.resize(wide.size() * 2);
  platform::BOOL defaulted = 0;
  const int n = platform::WideCharToMultiByte(codePage, 0, wide.data(), int(wide.size()), bytes.data(),
                                              int(bytes.size()), nullptr, &defaulted);
  if (n <= 0 || defaulted != 0) return std::nullopt;
  bytes.resize(size_t(n));
  return bytes;
}

bool OwnIn1252(const Unicode* u, int length) {
  return std::all_of(u, u + length, [](Unicode c) { return c < 0x20 || (ByteOf(c) != 0 && StandInByteOf(c) == 0); });
}

uint32_t CodePageOf(const Unicode* u, int length, uint32_t first) {
  if (first != 0 && CharactersIn(first, u, length)) return first;
  if (OwnIn1252(u, length)) return 1252;
  // A script's code page that holds the characters themselves comes before
  // 1252's stand-ins and compatibility letters (the numero sign in
  // Cyrillic's, not "No"), as its face is of the same family; the Japanese
  // face's full-width cells (its hyphen, its degrees Celsius) come after them.
  for (const platform::FontScript& script : platform::FontScripts())
    if (script.codePage != platform::CP_UTF8 && CharactersIn(script.codePage, u, length)) return script.codePage;
  if (CharactersIn(platform::CP_SYMBOL, u, length)) return platform::CP_SYMBOL;
  std::string bytes;
  if (AppendHostCharacters(bytes, u, length)) return 1252;
  if (CharactersIn(932, u, length)) return 932;
  return CharactersIn(platform::CP_DINGBATS, u, length) ? platform::CP_DINGBATS : 0;
}

bool NoCodePageHolds(const Unicode* u, int length, uint32_t first) {
  const uint32_t codePage = CodePageOf(u, length, first);
  if (codePage == 0) return true;
  // A stand-in shows another character of the same meaning; so does the
  // Symbol face's letter for a sign of the same shape (its Delta for the
  // increment), unless the text is the Symbol font's own (its omega, which
  // readers take for the ohm sign).
  if (codePage == 1252) return !OwnIn1252(u, length) && std::any_of(u, u + length, StandInByteOf);
  if (codePage != platform::CP_SYMBOL || first == platform::CP_SYMBOL) return false;
  return std::any_of(u, u + length, [](Unicode c) {
    return c >= 0x20 && platform::SymbolCharacterOf(platform::SymbolByteOf(c)) != c;
  });
}

namespace {

std::string Key(std::string_view name) {
  std::string key;
  for (const char c : name)
    if (std::isalnum(static_cast<unsigned char>(c))) key.push_back(char(std::tolower(static_cast<unsigned char>(c))));
  return key;
}

struct Family {
  const char* key;  // the start of a font name's key
  const char* face;
};
// The standard 14, the faces that stand in for them on other systems and
// the other families of the base 35, longest keys first where one starts
// another.
constexpr Family kFamilies[] = {
    {"helveticanarrow", "Nimbus Sans Narrow"},
    {"arialnarrow", "Nimbus Sans Narrow"},
    {"nimbussansnarrow", "Nimbus Sans Narrow"},
    {"helvetica", "Nimbus Sans"},
    {"arial", "Nimbus Sans"},
    {"liberationsans", "Nimbus Sans"},
    {"nimbussans", "Nimbus Sans"},
    {"freesans", "Nimbus Sans"},
    {"timesnewroman", "Nimbus Roman"},
    {"times", "Nimbus Roman"},
    {"liberationserif", "Nimbus Roman"},
    {"nimbusrom", "Nimbus Roman"},
    {"freeserif", "Nimbus Roman"},
    {"couriernew", "Nimbus Mono PS"},
    {"courier", "Nimbus Mono PS"},
    {"liberationmono", "Nimbus Mono PS"},
    {"nimbusmon", "Nimbus Mono PS"},
    {"freemono", "Nimbus Mono PS"},
    {"symbol", "Standard Symbols PS"},
    {"standardsymbol", "Standard Symbols PS"},
    {"zapfdingbats", "D050000L"},
    {"dingbats", "D050000L"},
    {"d050000l", "D050000L"},
    {"palatino", "P052"},
    {"bookantiqua", "P052"},
    {"bookman", "URW Bookman"},
    {"avantgarde", "URW Gothic"},
    {"centurygothic", "URW Gothic"},
    {"newcenturyschlbk", "C059"},
    {"centuryschoolbook", "C059"},
    {"zapfchancery", "Z003"},
    {"dejavusansmono", "DejaVu Sans Mono"},
    {"dejavusans", "DejaVu Sans"},
    {"dejavuserif", "DejaVu Serif"},
};

// TeX's own families, named with their design size (cmr10, cmbx12,
// cmsltt10, and their T1-encoded forms: sfrm1000, sftt1200): each stands
// in by the base-35 face of its look, weight and slant. The math italic and
// the symbols are set in the roman face, whose italic draws the math
// letters; what the symbols show that code page 1252 lacks goes to the
// Symbol face as any font's.
struct TeXFamily {
  const char* key;
  const char* face;
  bool bold, italic;
};
constexpr TeXFamily kTeXFamilies[] = {
    {"cmsltt", "Nimbus Mono PS", false, true}, {"cmitt", "Nimbus Mono PS", false, true},
    {"cmtt", "Nimbus Mono PS", false, false},  {"cmssbx", "Nimbus Sans", true, false},
    {"cmssi", "Nimbus Sans", false, true},     {"cmss", "Nimbus Sans", false, false},
    {"cmbxti", "Nimbus Roman", true, true},    {"cmbxsl", "Nimbus Roman", true, true},
    {"cmbx", "Nimbus Roman", true, false},     {"cmbsy", "Nimbus Roman", true, false},
    {"cmb", "Nimbus Roman", true, false},      {"cmti", "Nimbus Roman", false, true},
    {"cmsl", "Nimbus Roman", false, true},     {"cmmib", "Nimbus Roman", true, true},
    {"cmmi", "Nimbus Roman", false, true},     {"cmcsc", "Nimbus Roman", false, false},
    {"cmsy", "Nimbus Roman", false, false},    {"cmex", "Nimbus Roman", false, false},
    {"cmr", "Nimbus Roman", false, false},     {"sfrm", "Nimbus Roman", false, false},
    {"sfbx", "Nimbus Roman", true, false},     {"sfti", "Nimbus Roman", false, true},
    {"sfsl", "Nimbus Roman", false, true},     {"sftt", "Nimbus Mono PS", false, false},
    {"sfss", "Nimbus Sans", false, false},     {"sfsx", "Nimbus Sans", true, false},
    {"sfsi", "Nimbus Sans", false, true},
};

// The TeX family of a font name's key: its name then its design size.
const TeXFamily* TeXFamilyOf(std::string_view key) {
  for (const TeXFamily& family : kTeXFamilies) {
    const std::string_view name = family.key;
    if (key.size() > name.size() && key.substr(0, name.size()) == name &&
        std::isdigit(static_cast<unsigned char>(key[name.size()])))
      return &family;
  }
  return nullptr;
}

bool Has(std::string_view key, std::string_view part) { return key.find(part) != std::string_view::npos; }

constexpr const char* kSymbolFamily = "Standard Symbols PS";
constexpr const char* kDingbatsFamily = "D050000L";

}  // namespace

bool IsSymbolic(const HostFace& face) { return platform::IsSymbolFamily(face.family); }

uint32_t OwnEncodingOf(const HostFace& face) {
  if (platform::FamilySetsSymbols(face.family)) return platform::CP_SYMBOL;
  return platform::FamilySetsDingbats(face.family) ? platform::CP_DINGBATS : 0;
}

HostFace HostFaceOf(const GfxFont& font) {
  std::string name = font.getName().value_or("");
  if (name.size() > 7 && name[6] == '+') name.erase(0, 7);  // the subset tag
  if (name.empty() && font.getFamily() != nullptr) name = font.getFamily()->toStr();
  const std::string key = Key(name);
  if (const TeXFamily* tex = TeXFamilyOf(key)) return {tex->face, tex->bold, tex->italic};
  const char* face = nullptr;
  for (const Family& family : kFamilies) {
    if (key.rfind(family.key, 0) == 0) {
      face = family.face;
      break;
    }
  }
  // Symbolic faces have no weights; every other face is drawn by its look.
  if (face != nullptr && (Has(face, "Symbols") || Has(face, "D050000L") || Has(face, "Z003"))) return {face};
  if (face == nullptr) {
    if (font.isFixedWidth() || Has(key, "mono") || Has(key, "courier") || Has(key, "typewriter"))
      face = "Nimbus Mono PS";
    else if (font.isSerif() || Has(key, "serif") || Has(key, "roman") || Has(key, "times") || Has(key, "garamond"))
      face = "Nimbus Roman";
    else
      face = "Nimbus Sans";
  }
  const GfxFont::Weight weight = font.getWeight();
  const bool bold = font.isBold() || (weight != GfxFont::WeightNotDefined && weight >= GfxFont::W600) ||
                    Has(key, "bold") || Has(key, "black") || Has(key, "heavy") || Has(key, "demi") ||
                    Has(key, "semibold");
  const bool italic = font.isItalic() || Has(key, "italic") || Has(key, "oblique") || Has(key, "slant");
  return {face, bold, italic};
}

std::string HostFace::Name() const {
  if (!document.empty()) return document;
  std::string name = family;
  for (const platform::FontScript& script : platform::FontScripts())
    if (script.codePage == codePage) name += script.suffix;
  if (!bold && !italic) return name;
  return name + " " + (bold ? "Bold" : "") + (italic ? "Italic" : "");
}

std::optional<HostFace> UnicodeFaceFor(const HostFace& face, const Unicode* u, int length) {
  if (length <= 0 || std::any_of(u, u + length, [](Unicode c) { return c >= 0xE000 && c < 0xF900; })) return {};
  HostFace out = face;
  out.codePage = platform::CP_UTF8;
  out.document.clear();
  // A symbol face's family sets its own bytes, not Unicode text.
  if (IsSymbolic(face) || OwnEncodingOf(face) != 0) out.family = "Nimbus Roman";
  if (!CharactersIn(platform::CP_UTF8, u, length)) return {};
  if (FaceDraws(out, u, length)) return out;
  out.family = "DejaVu Sans";
  if (FaceDraws(out, u, length)) return out;
  return {};
}

std::optional<HostFace> FaceForCodePage(const HostFace& face, uint32_t codePage) {
  HostFace out = face;
  out.codePage = codePage;
  if (OwnEncoding(codePage)) {
    const char* family = codePage == platform::CP_SYMBOL ? kSymbolFamily : kDingbatsFamily;
    if (!platform::LocateFace(family, false, false)) return std::nullopt;
    return HostFace{family, false, false, codePage};
  }
  // A symbol face's bytes are its own symbols: letters are set in a text face.
  if (IsSymbolic(face)) out.family = "Nimbus Roman";
  if (codePage == 1252) return out;
  if (codePage == 932) {
    if (!platform::LocateFace("IPAGothic", false, false)) return std::nullopt;
    out.family = "IPAGothic";
    return out;
  }
  if (platform::FamilyDrawsCodePage(face.family, codePage)) return out;
  const bool mono = Has(face.family, "Mono");
  const bool serif = !mono && (Has(face.family, "Roman") || Has(face.family, "Serif") || face.family == "C059" ||
                               face.family == "P052" || Has(face.family, "Bookman"));
  for (const char* family : {mono ? "DejaVu Sans Mono" : serif ? "DejaVu Serif" : "DejaVu Sans", "DejaVu Sans"}) {
    if (platform::FamilyDrawsCodePage(family, codePage)) {
      out.family = family;
      return out;
    }
  }
  return std::nullopt;
}

namespace {

// The installed face that sets `face`, or null.
const platform::FontFace* OpenedFace(const HostFace& face) {
  // Runs are serialised by the library's entry; a face is looked up once.
  static std::map<std::tuple<std::string, bool, bool>, std::shared_ptr<platform::FontFace>> opened;
  const auto key = std::make_tuple(face.family, face.bold, face.italic);
  auto at = opened.find(key);
  if (at == opened.end()) {
    std::shared_ptr<platform::FontFace> open;
    if (const auto location = platform::LocateFace(face.family, face.bold, face.italic))
      open = platform::FontFace::Open(*location);
    at = opened.emplace(key, std::move(open)).first;
  }
  return at->second.get();
}

}  // namespace

bool FaceDraws(const HostFace& face, const Unicode* u, int length) {
  const platform::FontFace* f = OpenedFace(face);
  if (f == nullptr) return false;
  // A symbol face is asked for its bytes, as the host sets them.
  if (OwnEncoding(face.codePage)) {
    const std::optional<std::string> bytes = CharactersIn(face.codePage, u, length);
    return bytes && std::all_of(bytes->begin(), bytes->end(), [f](char b) {
             return b == ' ' || f->GlyphIndex(0xF000u + static_cast<unsigned char>(b)) != 0;
           });
  }
  for (int k = 0; k < length; ++k)
    if (u[k] > 0x20 && f->GlyphIndex(u[k]) == 0) return false;
  return true;
}

double HostAdvance(const HostFace& face, const std::string& bytes, double size) {
  const platform::FontFace* f = OpenedFace(face);
  if (f == nullptr || f->UnitsPerEm() <= 0) return 0;
  double units = 0;
  if (face.codePage == 1252) {
    for (const char c : bytes) {
      const auto byte = static_cast<unsigned char>(c);
      const Unicode u = byte >= 0x80 && byte < 0xA0 ? kHigh1252[byte - 0x80] : Unicode(byte);
      units += f->Advance(f->GlyphIndex(u));
    }
  } else if (OwnEncoding(face.codePage)) {
    for (const char c : bytes) units += f->Advance(f->GlyphIndex(0xF000u + static_cast<unsigned char>(c)));
  } else if (face.codePage == platform::CP_UTF8) {
    for (size_t i = 0; i < bytes.size();) {
      int length = 0;
      units += f->Advance(f->GlyphIndex(platform::Utf8CharAt(bytes, i, length)));
      i += size_t(length);
    }
  } else if (!bytes.empty()) {
    std::u16string wide(bytes.size(), u'\0');
    const int n =
        platform::MultiByteToWideChar(face.codePage, 0, bytes.data(), int(bytes.size()), wide.data(), int(wide.size()));
    for (int i = 0; i < n; ++i) units += f->Advance(f->GlyphIndex(wide[size_t(i)]));
  }
  return units * size / f->UnitsPerEm();
}

}  // namespace filterkit::detail
