// The font list: the fixed table of sample families, located through the
// platform's face lookup, and the fonts added by description.
#include "host/fonts.h"

#include <algorithm>
#include <atomic>
#include <cctype>
#include <cstring>

#include "host/host.h"
#include "platform/codepage.h"

namespace lm::host {
namespace {

struct FixedFont {
  int16_t number;
  const char* family;
  FontTechnologyCode technology;
  bool doubleByte;
  // The name shown for it, in the bytes of its code page (932 for the
  // Japanese families, fixed here so that listing the fonts need not load a
  // converter for it); null: the family name.
  const char* displayName;
};

// The numbers are part of stored documents and preferences: never renumber,
// only append.
constexpr FixedFont kFixedFonts[] = {
    {kFontDejaVuSans, "DejaVu Sans", kFontTechnologyTrueType, false, nullptr},
    {kFontDejaVuSerif, "DejaVu Serif", kFontTechnologyTrueType, false, nullptr},
    {kFontDejaVuSansMono, "DejaVu Sans Mono", kFontTechnologyTrueType, false, nullptr},
    {4, "Nimbus Sans", kFontTechnologyType1, false, nullptr},
    {5, "Nimbus Roman", kFontTechnologyType1, false, nullptr},
    {6, "Nimbus Mono PS", kFontTechnologyType1, false, nullptr},
    {7, "Nimbus Sans Narrow", kFontTechnologyType1, false, nullptr},
    {8, "URW Bookman", kFontTechnologyType1, false, nullptr},
    {9, "URW Gothic", kFontTechnologyType1, false, nullptr},
    {10, "C059", kFontTechnologyType1, false, nullptr},
    {11, "P052", kFontTechnologyType1, false, nullptr},
    {12, "Z003", kFontTechnologyType1, false, nullptr},
    {13, "Standard Symbols PS", kFontTechnologyType1, false, nullptr},
    {14, "D050000L", kFontTechnologyType1, false, nullptr},
    // "IPA" and "Gothic" in katakana, then "IPA P" and the same.
    {kFontIpaGothic, "IPAGothic", kFontTechnologyTrueType, true,
     "IPA\x83S\x83V\x83"
     "b\x83N"},
    {16, "IPAPGothic", kFontTechnologyTrueType, true,
     "IPA P\x83S\x83V\x83"
     "b\x83N"},
};

std::string Lower(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = char(std::tolower(static_cast<unsigned char>(c)));
  return out;
}

platform::FontTechnology PlatformTechnology(FontTechnologyCode code) {
  return code == kFontTechnologyType1      ? platform::FontTechnology::kType1
         : code == kFontTechnologyTrueType ? platform::FontTechnology::kTrueType
                                           : platform::FontTechnology::kNone;
}

// The fonts of the scripts a fixed font's faces draw.
void AddScriptFonts(std::vector<FontEntry>& entries) {
  std::vector<FontEntry> scriptFonts;
  for (const FontEntry& base : entries) {
    if (base.doubleByte) continue;
    const std::span<const platform::FontScript> scripts = platform::FontScripts();
    for (size_t k = 0; k < scripts.size(); ++k) {
      if (!platform::FamilyDrawsCodePage(base.family, scripts[k].codePage)) continue;
      FontEntry e = base;
      e.number = int16_t(kFirstScriptFont + (base.number - 1) * 8 + int(k));
      e.name = e.displayName = base.name + scripts[k].suffix;
      e.codePage = scripts[k].codePage;
      scriptFonts.push_back(std::move(e));
    }
  }
  entries.insert(entries.end(), scriptFonts.begin(), scriptFonts.end());
}

void StoreName(uint8_t* out, size_t capacity, std::string_view name) {
  const size_t n = std::min(name.size(), capacity - 1);
  out[0] = uint8_t(n);
  std::memcpy(out + 1, name.data(), n);
}

}  // namespace

void RegisterFontProcs(Host& host);

Fonts::Fonts(Host& host) { RegisterFontProcs(host); }

void Fonts::List() const {
  std::call_once(listed_, [this] {
    // The list is filled once, before anything reads it.
    Fonts& fonts = const_cast<Fonts&>(*this);
    std::vector<FontEntry> fixed;
    for (const FixedFont& f : kFixedFonts) {
      FontEntry e;
      e.number = f.number;
      e.name = e.family = f.family;
      e.displayName = f.displayName != nullptr ? f.displayName : e.name;
      e.technology = f.technology;
      e.doubleByte = f.doubleByte;
      e.codePage = f.doubleByte ? 932 : 1252;
      e.faces = platform::FacesOfFamily(f.family, PlatformTechnology(f.technology));
      // Not installed here: not in the list (GetFontNumber answers 0 for it).
      if (e.faces.empty()) continue;
      e.available = true;
      for (const platform::FaceLocation& face : e.faces) {
        e.faceFlags |= face.bold && face.italic ? kFamilyHasBoldItalic
                       : face.bold              ? kFamilyHasBold
                       : face.italic            ? kFamilyHasItalic
                                                : kFamilyHasRegular;
      }
      fixed.push_back(std::move(e));
    }
    AddScriptFonts(fixed);
    fonts.entries_ = std::move(fixed);
    fonts.Rebuild();
  });
}

Fonts::~Fonts() {
  for (FontHandle& h : uiFonts_) {
    if (h != nullptr) platform::DeleteObject(static_cast<platform::HFONT>(h));
  }
}

const FontEntry* Fonts::Find(int16_t number) const {
  List();
  for (const FontEntry& e : entries_) {
    if (e.number == number) return &e;
  }
  return nullptr;
}

const FontEntry* Fonts::FindByName(std::string_view name) const {
  if (name.empty()) return nullptr;
  List();
  const auto same = [name](std::string_view other) {
    return other.size() == name.size() && std::equal(name.begin(), name.end(), other.begin(), [](char a, char b) {
             return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
           });
  };
  for (const FontEntry& e : entries_) {
    if (same(e.name) || same(e.displayName)) return &e;
  }
  return nullptr;
}

int16_t Fonts::Add(std::string_view name) {
  if (name.empty()) return 0;
  if (const FontEntry* e = FindByName(name)) return e->number;
  FontEntry e;
  e.number = kFirstAddedFont;
  for (const FontEntry& other : entries_) e.number = std::max<int16_t>(e.number, int16_t(other.number + 1));
  e.name = e.family = std::string(name.substr(0, 63));
  e.displayName = e.name;
  // A name with bytes above 127 is taken for a Japanese name.
  e.doubleByte = std::any_of(e.name.begin(), e.name.end(), [](char c) { return uint8_t(c) >= 0x80; });
  e.codePage = e.doubleByte ? 932 : 1252;
  if (const platform::FontScript* script = platform::ScriptOfFontName(e.name)) e.codePage = script->codePage;
  e.documentFace = platform::DocumentFaceOf(e.name);
  if (e.documentFace) {
    e.codePage = 1252;
    const FontEntry* standIn = FindByName(platform::DocumentFaceStandIn(e.name).value_or(""));
    e.standIn = standIn != nullptr && standIn->available ? standIn->number : 0;
  }
  entries_.push_back(e);
  Rebuild();
  return e.number;
}

int16_t Fonts::Substitute(int16_t number) const {
  const FontEntry* e = Find(number);
  if (e == nullptr) return kFontDejaVuSans;
  if (e->available) return number;
  if (e->documentFace && e->standIn != 0) return e->standIn;
  std::string_view family;
  const platform::FontScript* script = platform::ScriptOfFontName(e->name, &family);
  const std::string name = Lower(family);
  auto has = [&](const char* part) { return name.find(part) != std::string::npos; };
  if (e->doubleByte || has("mincho") || has("gothic") || has("ming")) {
    if (Find(kFontIpaGothic) != nullptr) return kFontIpaGothic;
  }
  int16_t base = kFontDejaVuSans;
  if (has("mono") || has("courier") || has("typewriter"))
    base = kFontDejaVuSansMono;
  else if (has("times") || (has("serif") && !has("sans")) || has("roman") || has("georgia") || has("garamond"))
    base = kFontDejaVuSerif;
  // A script's font stands in by the same script's font of the substitute,
  // where its faces draw that script.
  if (script != nullptr) {
    const auto scriptFont = int16_t(kFirstScriptFont + (base - 1) * 8 + (script - platform::FontScripts().data()));
    if (Find(scriptFont) != nullptr) return scriptFont;
  }
  return base;
}

int16_t Fonts::Installed(int16_t number) const {
  const FontEntry* e = Find(number);
  return e != nullptr && e->documentFace ? Substitute(number) : number;
}

std::optional<platform::FaceLocation> Fonts::Face(int16_t number, int16_t style) const {
  if (const FontEntry* own = Find(number); own != nullptr && own->documentFace) return own->documentFace;
  const FontEntry* e = Find(Substitute(number));
  if (e == nullptr || e->faces.empty()) return std::nullopt;
  return platform::LocateFace(e->family, (style & kTextBold) != 0, (style & kTextItalic) != 0,
                              PlatformTechnology(e->technology));
}

void Fonts::Changed() {
  static std::atomic<uint64_t> states{0};
  state_ = ++states;
  const std::lock_guard lock(openMutex_);
  open_.clear();
}

std::shared_ptr<const Fonts::OpenedFace> Fonts::Opened(int16_t number, int16_t style) const {
  // Listing the fonts changes the state, which takes the lock below.
  List();
  const std::lock_guard lock(openMutex_);
  const auto [at, added] = open_.try_emplace({number, style}, nullptr);
  if (added) {
    auto opened = std::make_shared<OpenedFace>();
    if (const std::optional<platform::FaceLocation> location = Face(number, style))
      opened->face = platform::FontFace::Open(*location);
    if (opened->face != nullptr) {
      // A symbol face's script fonts ("... Greek") hold their script's letters.
      const FontEntry* own = Find(number);
      opened->symbols = platform::IsSymbolFamily(opened->face->Family()) && (own == nullptr || own->codePage == 1252);
      for (uint32_t c = 0; c < opened->glyphs.size(); ++c) {
        opened->glyphs[c] = opened->face->GlyphIndex(opened->symbols ? platform::SymbolCodePoint(*opened->face, c) : c);
        opened->advances[c] = opened->face->Advance(opened->glyphs[c]);
      }
    }
    at->second = std::move(opened);
  }
  return at->second;
}

std::shared_ptr<platform::FontFace> Fonts::OpenFace(int16_t number, int16_t style) const {
  return Opened(number, style)->face;
}

void Fonts::Rebuild() {
  Changed();
  listBytes_.assign(kFontListHeaderSize + entries_.size() * sizeof(FontListEntry), 0);
  const auto count = int16_t(entries_.size());
  std::memcpy(listBytes_.data(), &count, sizeof count);
  families_.assign(1, FontFamilyRecord{});
  for (size_t i = 0; i < entries_.size(); ++i) {
    const FontEntry& e = entries_[i];
    FontListEntry r{};
    r.fontNumber = e.number;
    std::strncpy(r.name, e.name.c_str(), sizeof r.name - 1);
    r.technology = e.technology;
    r.faceFlags = e.faceFlags;
    r.doubleByte = e.doubleByte ? 1 : 0;
    r.available = e.available ? 1 : 0;
    std::memcpy(listBytes_.data() + kFontListHeaderSize + i * sizeof r, &r, sizeof r);
    if (e.available && e.name == e.family) {
      FontFamilyRecord f{};
      StoreName(f.name, sizeof f.name, e.name);
      f.faceFlags = e.faceFlags;
      f.fontNumber = e.number;
      families_.push_back(f);
    }
  }
  families_[0].fontNumber = int16_t(families_.size() - 1);
}

FontHandle Fonts::UIFont(bool alternate) {
  FontHandle& h = uiFonts_[alternate ? 1 : 0];
  if (h == nullptr) {
    // 9 and 8 points at the 96 pixels per inch of the platform's screen.
    h = platform::CreateFontA(alternate ? -11 : -12, 0, 0, 0, platform::FW_NORMAL, 0, 0, 0, platform::ANSI_CHARSET, 0,
                              0, 0, 0, "DejaVu Sans");
  }
  return h;
}

}  // namespace lm::host
