// Finding installed faces by family and style through fontconfig. Only the
// fonts fontconfig lists are used, never its substitutions, so that a family
// that is not installed is reported as such.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <map>
#include <mutex>
#include <tuple>
#include <unordered_map>

#include "codepage_internal.h"
#include "platform/codepage.h"
#include "platform/fonts.h"
#include "text_case.h"

namespace platform {
namespace {

bool EndsWith(const std::string& text, std::string_view tail) {
  return text.size() >= tail.size() && text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

// The sample Type 1 faces come as .t1 (or .pfb) outlines with an .afm beside;
// the same faces also exist as OpenType CFF files, which count as neither.
FontTechnology TechnologyOf(const std::string& path, const std::string& format) {
  if (format == "TrueType" &&
      (EndsWith(detail::AsciiLower(path), ".ttf") || EndsWith(detail::AsciiLower(path), ".ttc")))
    return FontTechnology::kTrueType;
  if (format == "Type 1") {
    std::filesystem::path afm(path);
    afm.replace_extension(".afm");
    if (std::filesystem::exists(afm)) return FontTechnology::kType1;
  }
  return FontTechnology::kNone;
}

struct Installed {
  std::vector<FaceLocation> faces;  // every usable face, sorted by path
  // The faces of each family (by its name in lower case), in that order.
  std::unordered_map<std::string, std::vector<size_t>> byFamily;
  // The characters each face maps, by file and index, as fontconfig's cache
  // holds them: the list and its configuration stay for the process, so that
  // a question about a face's coverage opens no font file.
  std::map<std::pair<std::string, int>, const FcCharSet*> charsets;
  FcFontSet* list = nullptr;
  FcConfig* config = nullptr;
  ~Installed() {
    if (list != nullptr) FcFontSetDestroy(list);
    if (config != nullptr) FcConfigDestroy(config);
  }
};

const Installed& All() {
  static Installed installed;
  static std::once_flag once;
  std::call_once(once, [] {
    FcConfig* config = FcInitLoadConfigAndFonts();
    if (config == nullptr) return;
    FcPattern* pattern = FcPatternCreate();
    FcObjectSet* objects = FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT, FC_WIDTH,
                                            FC_FONTFORMAT, FC_CHARSET, nullptr);
    FcFontSet* set = FcFontList(config, pattern, objects);
    for (int i = 0; set != nullptr && i < set->nfont; ++i) {
      FcPattern* font = set->fonts[i];
      FcChar8* file = nullptr;
      FcChar8* family = nullptr;
      FcChar8* style = nullptr;
      FcChar8* format = nullptr;
      int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
      if (FcPatternGetString(font, FC_FILE, 0, &file) != FcResultMatch) continue;
      if (FcPatternGetString(font, FC_FAMILY, 0, &family) != FcResultMatch) continue;
      FcPatternGetString(font, FC_STYLE, 0, &style);
      FcPatternGetString(font, FC_FONTFORMAT, 0, &format);
      FcPatternGetInteger(font, FC_INDEX, 0, &index);
      FcPatternGetInteger(font, FC_WEIGHT, 0, &weight);
      FcPatternGetInteger(font, FC_SLANT, 0, &slant);
      FaceLocation face;
      face.path = reinterpret_cast<const char*>(file);
      face.index = index;
      face.family = reinterpret_cast<const char*>(family);
      face.style = style != nullptr ? reinterpret_cast<const char*>(style) : "";
      face.bold = weight >= FC_WEIGHT_DEMIBOLD;
      face.italic = slant != FC_SLANT_ROMAN;
      face.technology = TechnologyOf(face.path, format != nullptr ? reinterpret_cast<const char*>(format) : "");
      // Only regular-width faces: the condensed DejaVu files share the family
      // name and would otherwise compete with the regular faces.
      int width = FC_WIDTH_NORMAL;
      if (FcPatternGetInteger(font, FC_WIDTH, 0, &width) == FcResultMatch && width != FC_WIDTH_NORMAL) continue;
      if (face.technology == FontTechnology::kNone) continue;
      FcCharSet* characters = nullptr;
      if (FcPatternGetCharSet(font, FC_CHARSET, 0, &characters) == FcResultMatch)
        installed.charsets.try_emplace({face.path, face.index}, characters);
      installed.faces.push_back(std::move(face));
    }
    FcObjectSetDestroy(objects);
    FcPatternDestroy(pattern);
    // The set and the configuration are kept: the character sets lie in them.
    installed.list = set;
    installed.config = config;
    // A face listed by two paths (a link) counts once: the first path wins.
    std::sort(installed.faces.begin(), installed.faces.end(), [](const FaceLocation& a, const FaceLocation& b) {
      return a.path != b.path ? a.path < b.path : a.index < b.index;
    });
    for (size_t i = 0; i < installed.faces.size(); ++i)
      installed.byFamily[detail::AsciiLower(installed.faces[i].family)].push_back(i);
  });
  return installed;
}

// What LocateFace answered for a family, style and technology: text is set
// glyph by glyph, and each glyph asks for its face again.
struct FaceRequest {
  std::string family;  // lower case
  bool bold, italic;
  FontTechnology technology;
  bool operator<(const FaceRequest& o) const {
    return std::tie(family, bold, italic, technology) < std::tie(o.family, o.bold, o.italic, o.technology);
  }
};

}  // namespace

std::vector<FaceLocation> FacesOfFamily(std::string_view family, FontTechnology technology) {
  const Installed& all = All();
  std::vector<FaceLocation> out;
  const auto members = all.byFamily.find(detail::AsciiLower(family));
  if (members == all.byFamily.end()) return out;
  for (const size_t index : members->second) {
    const FaceLocation& face = all.faces[index];
    if (technology != FontTechnology::kNone && face.technology != technology) continue;
    // One face per style and technology: the .t1 and .pfb copies of a Type 1
    // face are the same face.
    const bool seen = std::any_of(out.begin(), out.end(), [&](const FaceLocation& f) {
      return f.bold == face.bold && f.italic == face.italic && f.technology == face.technology &&
             detail::AsciiLower(f.style) == detail::AsciiLower(face.style);
    });
    if (!seen) out.push_back(face);
  }
  // Keep the .t1 copies of Type 1 faces first: they are the ones shipped with
  // their metrics.
  std::stable_sort(out.begin(), out.end(), [](const FaceLocation& a, const FaceLocation& b) {
    return EndsWith(a.path, ".t1") > EndsWith(b.path, ".t1");
  });
  return out;
}

namespace {

std::optional<FaceLocation> FindFace(std::string_view family, bool bold, bool italic, FontTechnology technology) {
  std::vector<FaceLocation> faces = FacesOfFamily(family, technology);
  if (faces.empty() && technology == FontTechnology::kNone) return std::nullopt;
  // Prefer the face whose style name is the family's regular one among faces
  // of equal weight and slant (DejaVu Sans has Book and ExtraLight).
  auto score = [&](const FaceLocation& f) {
    int s = 0;
    if (f.bold == bold) s += 4;
    if (f.italic == italic) s += 8;
    const std::string style = detail::AsciiLower(f.style);
    if (style.find("light") == std::string::npos && style.find("narrow") == std::string::npos) s += 1;
    return s;
  };
  const FaceLocation* best = nullptr;
  for (const FaceLocation& f : faces) {
    if (best == nullptr || score(f) > score(*best)) best = &f;
  }
  if (best == nullptr) return std::nullopt;
  return *best;
}

}  // namespace

std::optional<FaceLocation> LocateFace(std::string_view family, bool bold, bool italic, FontTechnology technology) {
  static std::map<FaceRequest, std::optional<FaceLocation>> answers;
  static std::mutex mutex;
  const FaceRequest request{detail::AsciiLower(family), bold, italic, technology};
  std::lock_guard<std::mutex> lock(mutex);
  auto found = answers.find(request);
  if (found == answers.end()) found = answers.emplace(request, FindFace(family, bold, italic, technology)).first;
  return found->second;
}

std::vector<std::string> InstalledFamilies() {
  std::vector<std::string> out;
  for (const FaceLocation& face : All().faces) {
    if (std::find(out.begin(), out.end(), face.family) == out.end()) out.push_back(face.family);
  }
  std::sort(out.begin(), out.end());
  return out;
}

}  // namespace platform

namespace platform {

namespace {

// How many of `codePoints` the face maps, from fontconfig's character set of
// it where the list holds one, else from the face's own character map.
int MappedCharacters(const FaceLocation& location, std::span<const char16_t> codePoints) {
  const Installed& installed = All();
  const auto known = installed.charsets.find({location.path, location.index});
  if (known == installed.charsets.end()) return FontFace::MappedCharacters(location, codePoints);
  int mapped = 0;
  for (const char16_t c : codePoints) mapped += FcCharSetHasChar(known->second, c) ? 1 : 0;
  return mapped;
}

}  // namespace

bool FamilyDrawsCodePage(std::string_view family, UINT codePage) {
  static std::mutex mutex;
  static std::map<std::pair<std::string, UINT>, bool> known;
  const std::lock_guard lock(mutex);
  const auto [at, added] = known.try_emplace({std::string(family), codePage}, false);
  if (!added) return at->second;
  const std::optional<FaceLocation> location = LocateFace(family, false, false);
  if (!location) return false;
  // UTF-8 holds every character: each installed family has a face for it,
  // which draws the characters it has.
  if (codePage == CP_UTF8) return at->second = true;
  char16_t wide[64];
  if (const std::array<char16_t, 64>* letters = UpperQuarterLetters(codePage)) {
    std::ranges::copy(*letters, wide);
  } else {
    char bytes[64];
    for (int i = 0; i < 64; ++i) bytes[i] = char(0xC0 + i);
    if (MultiByteToWideChar(codePage, 0, bytes, 64, wide, 64) != 64) return false;
  }
  // Unassigned bytes, Hebrew points, Arabic marks and the tatweel, and the
  // marks of direction are not asked for; of the others nine in ten, as
  // a face may lack a letter or two of another language of the script.
  char16_t asked[64];
  size_t count = 0;
  for (const char16_t c : wide) {
    if (c == u'\uFFFD' || (c >= 0x0591 && c <= 0x05C7) || (c >= 0x0640 && c <= 0x065F) || c >= 0x2000) continue;
    asked[count++] = c;
  }
  const int drawn = MappedCharacters(*location, {asked, count});
  at->second = count > 0 && drawn >= 0 && size_t(drawn) * 10 >= count * 9;
  return at->second;
}

}  // namespace platform
