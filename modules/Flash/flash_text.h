// Text in a movie: every drawn character becomes a glyph of an SWF font
// (one font a face, whole size and size class), its outline captured once
// from the host's own drawing of it, and the characters become DefineText2
// records over those fonts, placed at their text object's depth.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "flash_paths.h"
#include "sdk/draw_port.h"
#include "sdk/matrix.h"
#include "sdk/records.h"

namespace lm::swf {
class SwfMovie;
class SwfShape;
}  // namespace lm::swf

namespace lm::flash {

// 0 below 6.01 points, 1 below 10.01, 2 below 20.01, 3 below 40.01, else 4.
uint32_t FontSizeClass(float points);

// A dimension object's text may come a character or two a call from a pen
// its owner does not move on: the calls' widths are added up so that each
// lands after the ones before it. Once the owner moves the pen, counting
// starts again from there. Longer calls, and text of other objects, are
// placed at the pen as they come.
class DimensionTextOffset {
 public:
  void Begin() { active_ = true, started_ = false; }
  void End() { active_ = false; }
  // Whether a call of `count` bytes is placed by the offset.
  bool Places(int32_t count) const { return active_ && (count == 1 || count == 2); }
  // The horizontal shift of such a call made at `pen`; `Add` its width after.
  Fixed ShiftAt(const FixedPoint& pen) {
    if (!started_ || !(pen == pen_)) offset_ = 0, pen_ = pen, started_ = true;
    return offset_;
  }
  void Add(Fixed width) { offset_ += width; }

 private:
  Fixed offset_ = 0;
  FixedPoint pen_{};
  bool active_ = false, started_ = false;
};

// What decides which characters share a font.
struct FontKey {
  uint32_t fontNumber = 0;
  uint32_t sizeClass = 0;
  uint16_t wholeSize = 0;
  std::string name;
  uint8_t bold = 0, italic = 0;
  bool operator==(const FontKey&) const = default;
};

// The text's transformation: scales and skews 16.16, translations in twips.
struct TextMatrix {
  int32_t scaleX = 0x10000, scaleY = 0x10000;
  int32_t skew0 = 0, skew1 = 0;
  int32_t translateX = 0, translateY = 0;
  bool identity = true;
  // From a host matrix of doubles row by row (a, b, 0, c, d, 0, tx, ty, 1).
  static TextMatrix From(const lm::Matrix& m);
  bool operator==(const TextMatrix& o) const;
};

enum TextDecoration : uint8_t { kDecorationShadow = 1, kDecorationOutline = 2 };

// One drawn character.
struct CharInfo {
  uint16_t code = 0;
  uint32_t colour = 0;  // 0x00RRGGBB
  // The pen in points, fraction kept: characters stand where the host drew them.
  double x = 0, y = 0;
  // The run's own size in points: a text shares a font of its whole size
  // but is drawn at its own height.
  float size = 0;
  TextMatrix matrix;
  uint8_t decoration = 0;
};

// A glyph's outline as the host drew it at the pen's origin, in points.
class GlyphOutline {
 public:
  explicit GlyphOutline(float size) : size_(size) {}
  // The host's path: curved subpaths hold four points a segment (start,
  // two controls, end), line subpaths a point a vertex.
  void AddPath(bool curved, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths);
  float size() const { return size_; }
  bool Empty() const { return contours_.empty(); }
  // The shape in font units: 1024 per em of the size captured (in player
  // mode a glyph captured above 1024 twips keeps its twips). Fill style 1.
  lm::swf::SwfShape* ToShape(bool playerMode) const;
  // The outline's units per twip of the size captured.
  static double UnitsPerTwip(float size, bool playerMode);

 private:
  struct Contour {
    Point start;
    std::vector<Segment> segments;
  };
  float size_;
  std::vector<Contour> contours_;
};

class FontTable {
 public:
  FontTable();
  ~FontTable();

  // Records the character at a depth of its text (consecutive characters
  // with nothing placed between them share one; a shadowed character's
  // text has a free depth below it for its shadow). True when a new glyph
  // was added: its outline must now be captured with NewGlyphOutline.
  bool AddCharacter(const FontKey& key, const CharInfo& info, ShapeContext& shapes);
  GlyphOutline* NewGlyphOutline(const CharInfo& info, float size);
  // The code under which a run drawn whole (a double-byte font's) is filed:
  // one of the private-use range a distinct run, 0 once the range is used up.
  uint16_t WholeRunCode(std::string_view run);

  // Writes the fonts not written yet and a text for each run of characters
  // at one depth, then forgets the runs. Characters whose glyph the font
  // could not hold are left out and counted in `leftOut`.
  void Flush(lm::swf::SwfMovie& movie, bool playerMode, uint32_t* leftOut);
  void Clear();
  bool HasRuns() const { return !runs_.empty(); }
  size_t FontCount() const { return fonts_.size(); }
  size_t GlyphCount(size_t font) const;
  size_t RunCount() const { return runs_.size(); }
  // The largest glyph count among the fonts of the runs from `first` on.
  int32_t MaxGlyphCount(int32_t first) const;

 private:
  struct GlyphEntry {
    uint16_t code = 0;
    // The size its outline was captured at, kept after the font is written.
    float size = 0;
    std::unique_ptr<GlyphOutline> outline;
  };
  struct FontEntry {
    FontKey key;
    uint16_t id = 0;
    std::vector<GlyphEntry> glyphs;
    // Glyphs the written font holds: those past it did not fit the tag.
    size_t written = 0;
    bool isWritten = false;
    int32_t Find(uint16_t code) const;
  };
  struct GlyphRun {
    int32_t font = 0, glyph = 0;
    CharInfo info;
    uint16_t depth = 0;
  };
  void AddRun(int32_t font, int32_t glyph, const CharInfo& info);
  void WriteFont(lm::swf::SwfMovie& movie, FontEntry& font, bool playerMode);
  // The runs [first, end) at one depth as one text and, when any is
  // shadowed, their grey shadow one depth lower.
  void WriteText(lm::swf::SwfMovie& movie, size_t first, size_t end, bool playerMode, bool shadow, uint32_t* leftOut);

  std::vector<std::unique_ptr<FontEntry>> fonts_;
  std::vector<GlyphRun> runs_;
  int32_t current_ = -1;
  uint16_t currentDepth_ = 0;
  bool currentHasShadowDepth_ = false;
  TextMatrix currentMatrix_;
  std::unordered_map<std::string, uint16_t> wholeRunCodes_;
};

}  // namespace lm::flash
