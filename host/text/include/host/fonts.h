// The host's font list over the installed sample faces, the text state that
// measuring uses, and glyph advances and outlines for drawing text as paths.
// Font numbers are fixed by family name, so they are the same in every run
// and on every machine that has the family; fonts a document names that are
// not installed are added behind them for the run.
#pragma once

#include <array>
#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/fonts.h"
#include "sdk/font_records.h"
#include "sdk/geometry.h"
#include "sdk/procs/fonts_types.h"

namespace lm::host {

class Host;

struct FontEntry {
  int16_t number = 0;
  std::string name;         // the family name ("Nimbus Sans CYR" for a script's font)
  std::string family;       // the installed family its faces are of
  std::string displayName;  // code page 932 for the Japanese faces
  FontTechnologyCode technology = kFontTechnologyNone;
  bool doubleByte = false;
  // What its text's bytes are: 1252, 932 for a double-byte font, the
  // script's for a script's font.
  uint32_t codePage = 1252;
  bool available = false;
  uint16_t faceFlags = 0;  // FontFaceFlags of the installed faces
  std::vector<platform::FaceLocation> faces;
  // A font a document brought (platform::AddDocumentFace): its text is drawn
  // and measured with that face, while it stays unavailable to what needs an
  // installed font's file (exports, which take its substitute).
  std::optional<platform::FaceLocation> documentFace;
  int16_t standIn = 0;  // the installed font that stands in for the document face
};

// Numbers of the fixed table; they do not depend on what is installed.
inline constexpr int16_t kFontDejaVuSans = 1;
inline constexpr int16_t kFontDejaVuSerif = 2;
inline constexpr int16_t kFontDejaVuSansMono = 3;
inline constexpr int16_t kFontIpaGothic = 15;
// A fixed font's faces for the text of the scripts that they draw
// (platform::FontScripts) are numbered from here: 8 numbers a fixed font, in
// the order of the scripts. They are in the font list, not in the family
// table that menus show.
inline constexpr int16_t kFirstScriptFont = 100;
// Fonts added by description are numbered from here on.
inline constexpr int16_t kFirstAddedFont = 1000;

struct ShapedGlyph {
  uint32_t glyph = 0;
  uint32_t codePoint = 0;
  double x = 0;        // pen position of the glyph from the run's start, points
  double advance = 0;  // points
};

class Fonts {
 public:
  explicit Fonts(Host& host);
  ~Fonts();
  Fonts(const Fonts&) = delete;
  Fonts& operator=(const Fonts&) = delete;

  const std::vector<FontEntry>& entries() const {
    List();
    return entries_;
  }
  const FontEntry* Find(int16_t number) const;
  const FontEntry* FindByName(std::string_view name) const;
  // The number of `name`, added as an unavailable font when the list lacks it
  // (with its face when a document brought one of that name).
  int16_t Add(std::string_view name);
  int16_t Substitute(int16_t number) const;
  // The font whose installed files stand for `number` where a file is
  // needed: the stand-in of a font a document brought, else `number`.
  int16_t Installed(int16_t number) const;

  // The installed face of the font closest to `style` (TextStyleBits); for an
  // unavailable font, the substitute's.
  std::optional<platform::FaceLocation> Face(int16_t number, int16_t style) const;

  // The text state measuring and the pen operations use.
  struct TextState {
    int16_t font = kFontDejaVuSans;
    int16_t style = 0;
    Fixed size = 12 << 16;
    FixedPoint pen{0, 0};
  };
  TextState& textState() { return text_; }

  // The glyphs of `text` (bytes in the font's code page) with their advances
  // at `size` points.
  std::vector<ShapedGlyph> Shape(int16_t number, int16_t style, double size, std::string_view text) const;
  double Advance(int16_t number, int16_t style, double size, std::string_view text) const;
  // Ascent plus descent at `size` points.
  double LineHeight(int16_t number, int16_t style, double size) const;
  // The height above the baseline at `size` points.
  double Ascent(int16_t number, int16_t style, double size) const;
  // The outline of a glyph (as Shape gives it) at `size` points, y up from the
  // baseline at the glyph's pen position.
  platform::GlyphPath GlyphOutline(int16_t number, int16_t style, double size, uint32_t glyph) const;
  // The opened face of a font and style (as Face() names it), to draw its glyphs.
  std::shared_ptr<platform::FontFace> FaceOf(int16_t number, int16_t style) const { return OpenFace(number, style); }

  // Where GetStyledFontName looks for a face's .pfm file when none lies next
  // to the font file (the sample Type 1 faces ship none).
  void SetMetricsFolder(std::filesystem::path folder) {
    metricsFolder_ = std::move(folder);
    Changed();
  }
  const std::filesystem::path& metricsFolder() const { return metricsFolder_; }
  // Where the segmented copies and metrics of ASCII Type 1 faces are made
  // (host/type1_cache.h); empty: DefaultType1CacheFolder().
  void SetType1CacheFolder(std::filesystem::path folder) {
    type1CacheFolder_ = std::move(folder);
    Changed();
  }
  const std::filesystem::path& type1CacheFolder() const { return type1CacheFolder_; }

  // The bytes GetFontList and GetFontFamilyTable hand out.
  const std::vector<uint8_t>& ListBytes() const {
    List();
    return listBytes_;
  }
  const std::vector<FontFamilyRecord>& FamilyTable() const {
    List();
    return families_;
  }

  FontHandle UIFont(bool alternate);

  // Numbers the fonts' state: a new number (never used before in the process)
  // whenever what text is measured with changes, so kept measurements can
  // tell whether they still hold.
  uint64_t state() const {
    List();
    return state_;
  }

  // The fonts by PostScript name and by family name (FindFontByName), made
  // by PrepareFontLookup: number and style.
  struct NamedFace {
    int16_t number;
    int16_t style;
  };
  std::map<std::string, NamedFace, std::less<>> facesByName;
  bool facesByNameReady = false;

 private:
  // The installed faces of the fixed families are looked up the first time
  // the list is asked for: reading the system's font list takes a start-up
  // time and memory that a run setting no text never needs.
  void List() const;
  void Rebuild();
  void Changed();
  // The face Face() names, opened, with the glyphs and advances of the
  // ASCII codes read once: most text is ASCII, and measuring it then asks
  // the face nothing. Kept by number and style until the fonts change.
  struct OpenedFace {
    std::shared_ptr<platform::FontFace> face;
    std::array<uint32_t, 128> glyphs{};
    std::array<int, 128> advances{};  // font units
    // A symbol face set in its own encoding: its bytes are that encoding's,
    // not a code page's.
    bool symbols = false;
  };
  std::shared_ptr<const OpenedFace> Opened(int16_t number, int16_t style) const;
  std::shared_ptr<platform::FontFace> OpenFace(int16_t number, int16_t style) const;
  mutable std::once_flag listed_;
  std::vector<FontEntry> entries_;
  std::vector<uint8_t> listBytes_;
  std::vector<FontFamilyRecord> families_;
  TextState text_;
  std::filesystem::path metricsFolder_;
  std::filesystem::path type1CacheFolder_;
  FontHandle uiFonts_[2] = {nullptr, nullptr};
  uint64_t state_ = 0;
  mutable std::mutex openMutex_;
  mutable std::map<std::pair<int16_t, int16_t>, std::shared_ptr<const OpenedFace>> open_;
};

}  // namespace lm::host
