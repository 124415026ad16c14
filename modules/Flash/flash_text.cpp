#include "flash_text.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "swfkit/basic_records.h"
#include "swfkit/display_tags.h"
#include "swfkit/fonts.h"
#include "swfkit/movie.h"
#include "swfkit/shape_records.h"
#include "swfkit/text.h"

namespace lm::flash {

using namespace lm::swf;

namespace {

constexpr uint16_t kFirstWholeRunCode = 0xE000;
constexpr uint16_t kLastWholeRunCode = 0xF8FF;
// Curves are approximated within one font unit.
constexpr double kCurveUnits = 4.0;

int32_t Round(double v) { return static_cast<int32_t>(v < 0 ? v - 0.5 : v + 0.5); }

int16_t ClampInt16(int64_t v) {
  return static_cast<int16_t>(
      std::clamp<int64_t>(v, std::numeric_limits<int16_t>::min(), std::numeric_limits<int16_t>::max()));
}

bool FitsInt16(int64_t v) {
  return v >= std::numeric_limits<int16_t>::min() && v <= std::numeric_limits<int16_t>::max();
}

struct UnitPoint {
  int32_t x = 0, y = 0;
  bool operator==(const UnitPoint&) const = default;
};

UnitPoint Units(const Point& p, double scale) { return {Round(p.x * scale), Round(p.y * scale)}; }

}  // namespace

uint32_t FontSizeClass(float points) {
  if (points < 6.01f) return 0;
  if (points < 10.01f) return 1;
  if (points < 20.01f) return 2;
  if (points < 40.01f) return 3;
  return 4;
}

TextMatrix TextMatrix::From(const lm::Matrix& m) {
  TextMatrix t;
  t.scaleX = static_cast<int32_t>(m.m[0] * 65536.0);
  t.scaleY = static_cast<int32_t>(m.m[4] * 65536.0);
  t.skew0 = static_cast<int32_t>(m.m[1] * 65536.0);
  t.skew1 = static_cast<int32_t>(m.m[3] * 65536.0);
  t.translateX = Round(m.m[6] * 20.0);
  t.translateY = Round(m.m[7] * 20.0);
  t.identity = false;
  return t;
}

bool TextMatrix::operator==(const TextMatrix& o) const {
  if (identity && o.identity) return true;
  return scaleX == o.scaleX && scaleY == o.scaleY && skew0 == o.skew0 && skew1 == o.skew1 &&
         translateX == o.translateX && translateY == o.translateY && identity == o.identity;
}

// --- glyph outlines

void GlyphOutline::AddPath(bool curved, const lm::DoublePoint* points, const int32_t* counts, int16_t subpaths) {
  if (points == nullptr || counts == nullptr) return;
  size_t q = 0;
  for (int16_t i = 0; i < subpaths; ++i) {
    const int32_t count = counts[i];
    if (count <= 0) continue;
    const lm::DoublePoint* p = points + q;
    q += static_cast<size_t>(count);
    Contour contour;
    contour.start = {p[0].h, p[0].v};
    if (curved) {
      // Each segment's fourth point is the next one's start.
      for (int32_t k = 1; k + 2 < count; k += 4)
        contour.segments.push_back(
            {Segment::kCubic, {p[k].h, p[k].v}, {p[k + 1].h, p[k + 1].v}, {p[k + 2].h, p[k + 2].v}});
    } else {
      for (int32_t k = 1; k < count; ++k) contour.segments.push_back({Segment::kLine, {p[k].h, p[k].v}, {}, {}});
    }
    contours_.push_back(std::move(contour));
  }
}

double GlyphOutline::UnitsPerTwip(float size, bool playerMode) {
  const int32_t twips = Round(double(size) * 20.0);
  double s = twips > 0 ? 1024.0 / twips : 1.0;
  if (playerMode && s < 1.0) s = 1.0;
  return s;
}

SwfShape* GlyphOutline::ToShape(bool playerMode) const {
  auto* shape = new SwfShape;
  shape->SetFillBits(1);
  shape->SetLineBits(0);
  const double scale = 20.0 * UnitsPerTwip(size_, playerMode);
  for (const Contour& contour : contours_) {
    const UnitPoint start = Units(contour.start, scale);
    shape->AddRecord(new SwfStyleChangeRecord(0, 0, 1, 0, 1, start.x, start.y, 0, 1, 0, nullptr, nullptr));
    // Every edge ends on its point rounded: the pen never drifts from the
    // outline, and the contour closes where it began.
    UnitPoint at = start;
    auto straight = [&](const UnitPoint& to) {
      if (to == at) return;
      shape->AddRecord(new SwfStraightEdgeRecord(to.x - at.x, to.y - at.y));
      at = to;
    };
    auto quadratic = [&](const UnitPoint& control, const UnitPoint& to) {
      if (control == at || control == to) {
        straight(to);
        return;
      }
      shape->AddRecord(new SwfCurvedEdgeRecord(control.x - at.x, control.y - at.y, to.x - control.x, to.y - control.y));
      at = to;
    };
    Point from = contour.start;
    for (const Segment& s : contour.segments) {
      if (s.kind == Segment::kLine) {
        straight(Units(s.p1, scale));
      } else if (s.kind == Segment::kCubic) {
        const double k = scale / kCurveUnits;
        auto in = [k](const Point& p) { return Point{p.x * k, p.y * k}; };
        for (const Segment& q : ApproximateCubic(in(from), in(s.p1), in(s.p2), in(s.p3))) {
          if (q.kind == Segment::kLine)
            straight(Units(q.p1, kCurveUnits));
          else if (q.kind == Segment::kQuadratic)
            quadratic(Units(q.p1, kCurveUnits), Units(q.p2, kCurveUnits));
        }
      }
      from = s.End();
    }
    straight(start);
  }
  shape->AddRecord(new SwfEndShapeRecord);
  return shape;
}

// --- font table

FontTable::FontTable() = default;
FontTable::~FontTable() = default;

int32_t FontTable::FontEntry::Find(uint16_t code) const {
  for (size_t i = 0; i < glyphs.size(); ++i)
    if (glyphs[i].code == code) return static_cast<int32_t>(i);
  return -1;
}

size_t FontTable::GlyphCount(size_t font) const { return font < fonts_.size() ? fonts_[font]->glyphs.size() : 0; }

void FontTable::AddRun(int32_t font, int32_t glyph, const CharInfo& info) {
  runs_.push_back({font, glyph, info, currentDepth_});
}

bool FontTable::AddCharacter(const FontKey& key, const CharInfo& info, ShapeContext& shapes) {
  const bool shadow = (info.decoration & kDecorationShadow) != 0;
  const uint16_t last = static_cast<uint16_t>(shapes.nextDepth - 1);
  // A character follows the text before it at its depth unless something
  // was placed between them or it is transformed otherwise (one text a
  // depth); a shadow needs the depth below its text free.
  const bool fresh = currentDepth_ < last || last == 0 || !(info.matrix == currentMatrix_);
  if ((fresh || (shadow && !currentHasShadowDepth_)) && shapes.nextDepth < 0xFFFE) {
    if (shadow) ++shapes.nextDepth;
    currentDepth_ = shapes.nextDepth++;
    currentHasShadowDepth_ = shadow;
    currentMatrix_ = info.matrix;
  }
  if (current_ >= 0 && fonts_[current_]->key == key) {
    FontEntry& font = *fonts_[current_];
    if (const int32_t g = font.Find(info.code); g >= 0) {
      AddRun(current_, g, info);
      return false;
    }
    if (!font.isWritten) {
      font.glyphs.push_back({info.code, info.size, nullptr});
      AddRun(current_, static_cast<int32_t>(font.glyphs.size() - 1), info);
      return true;
    }
  }
  current_ = -1;
  for (size_t i = 0; i < fonts_.size(); ++i) {
    FontEntry& font = *fonts_[i];
    if (!(font.key == key)) continue;
    if (const int32_t g = font.Find(info.code); g >= 0) {
      current_ = static_cast<int32_t>(i);
      AddRun(current_, g, info);
      return false;
    }
    if (!font.isWritten) current_ = static_cast<int32_t>(i);
  }
  if (current_ < 0) {
    auto font = std::make_unique<FontEntry>();
    font->key = key;
    fonts_.push_back(std::move(font));
    current_ = static_cast<int32_t>(fonts_.size() - 1);
  }
  FontEntry& font = *fonts_[current_];
  font.glyphs.push_back({info.code, info.size, nullptr});
  AddRun(current_, static_cast<int32_t>(font.glyphs.size() - 1), info);
  return true;
}

GlyphOutline* FontTable::NewGlyphOutline(const CharInfo& info, float size) {
  if (current_ < 0) return nullptr;
  FontEntry& font = *fonts_[current_];
  const int32_t g = font.Find(info.code);
  if (g < 0 || font.isWritten) return nullptr;
  GlyphEntry& glyph = font.glyphs[g];
  glyph.outline = std::make_unique<GlyphOutline>(size);
  glyph.size = size;
  return glyph.outline.get();
}

uint16_t FontTable::WholeRunCode(std::string_view run) {
  const auto found = wholeRunCodes_.find(std::string(run));
  if (found != wholeRunCodes_.end()) return found->second;
  const size_t next = kFirstWholeRunCode + wholeRunCodes_.size();
  if (next > kLastWholeRunCode) return 0;
  wholeRunCodes_.emplace(std::string(run), static_cast<uint16_t>(next));
  return static_cast<uint16_t>(next);
}

int32_t FontTable::MaxGlyphCount(int32_t first) const {
  int32_t most = 0;
  for (size_t i = std::max(first, 0); i < runs_.size(); ++i)
    most = std::max(most, static_cast<int32_t>(fonts_[runs_[i].font]->glyphs.size()));
  return most;
}

void FontTable::WriteFont(SwfMovie& movie, FontEntry& font, bool playerMode) {
  auto* tag = new SwfDefineFont;
  font.id = tag->GetCharacterId();
  font.written = 0;
  for (GlyphEntry& glyph : font.glyphs) {
    SwfShape* shape = glyph.outline != nullptr ? glyph.outline->ToShape(playerMode) : nullptr;
    if (shape == nullptr) {
      shape = new SwfShape;
      shape->AddRecord(new SwfEndShapeRecord);
    }
    // A font holds 64 KB of glyphs: the characters of those past it are left out.
    if (!tag->AddGlyph(shape)) {
      delete shape;
      break;
    }
    ++font.written;
  }
  for (GlyphEntry& glyph : font.glyphs) glyph.outline.reset();
  movie.AddTag(tag);
  font.isWritten = true;
  if (playerMode) return;
  auto* info = new SwfDefineFontInfo(font.key.name, font.id, kSwfShiftJis, font.key.italic, font.key.bold);
  for (size_t g = 0; g < font.written; ++g) info->AddCode(font.glyphs[g].code);
  movie.AddTag(info);
}

void FontTable::WriteText(SwfMovie& movie, size_t first, size_t end, bool playerMode, bool shadow, uint32_t* leftOut) {
  struct Entry {
    const GlyphRun* run;
    uint16_t fontId, height;
    int32_t x, y;  // twips from the text's origin
  };
  const GlyphRun& head = runs_[first];
  // The text's origin is its first character: the records' 16-bit offsets
  // then reach across a text, wherever it stands on a large page.
  const int32_t originX = Round(head.info.x * 20.0), originY = Round(head.info.y * 20.0);
  std::vector<Entry> entries;
  int32_t left = 0, top = 0, right = 0, bottom = 0;
  for (size_t i = first; i < end; ++i) {
    const GlyphRun& run = runs_[i];
    if (shadow && (run.info.decoration & kDecorationShadow) == 0) continue;
    const FontEntry& font = *fonts_[run.font];
    const int32_t twips = Round(double(run.info.size) * 20.0);
    const int64_t x = int64_t{Round(run.info.x * 20.0)} - originX, y = int64_t{Round(run.info.y * 20.0)} - originY;
    if (static_cast<size_t>(run.glyph) >= font.written || twips <= 0 || !FitsInt16(x) || !FitsInt16(y)) {
      if (!shadow && leftOut != nullptr) ++*leftOut;
      continue;
    }
    // The glyph's units per em of the size it was captured at; the run is
    // drawn at its own size.
    const float captured = font.glyphs[run.glyph].size;
    const double units = Round(double(captured) * 20.0) * GlyphOutline::UnitsPerTwip(captured, playerMode);
    const auto height = static_cast<uint16_t>(std::clamp(Round(twips * 1024.0 / units), 1, 0xFFFF));
    int32_t offset = 0;
    if (shadow) offset = std::max(20, twips / 25 + 6);
    Entry e{&run, font.id, height, int32_t(x) + offset, int32_t(y) + offset};
    if (!FitsInt16(e.x) || !FitsInt16(e.y)) continue;
    if (entries.empty()) {
      left = right = e.x;
      top = bottom = e.y;
    }
    // Generous: a glyph reaches about its height above the baseline and
    // less below it, and at most twice its height to the right.
    left = std::min(left, e.x - twips);
    right = std::max(right, e.x + 2 * twips);
    top = std::min(top, e.y - 2 * twips);
    bottom = std::max(bottom, e.y + twips);
    entries.push_back(e);
  }
  if (entries.empty()) return;
  const TextMatrix& m = head.info.matrix;
  const double a = m.scaleX / 65536.0, b = m.skew0 / 65536.0, c = m.skew1 / 65536.0, d = m.scaleY / 65536.0;
  const int32_t tx = m.translateX + Round(a * originX + c * originY),
                ty = m.translateY + Round(b * originX + d * originY);
  const bool hasScale = m.scaleX != 0x10000 || m.scaleY != 0x10000;
  const bool hasRotate = m.skew0 != 0 || m.skew1 != 0;
  auto* text = new SwfDefineText2(new SwfRect(left, top, right, bottom),
                                  new SwfMatrix(hasScale, m.scaleX, m.scaleY, hasRotate, m.skew0, m.skew1, tx, ty));
  for (size_t k = 0; k < entries.size(); ++k) {
    const Entry& e = entries[k];
    const uint32_t rgb = shadow ? 0xA0A0A0 : e.run->info.colour;
    text->AddTextRecord(new SwfTextRecord(1, 1, 1, 1, e.fontId, e.height,
                                          new SwfRgb(rgb >> 16 & 0xFF, rgb >> 8 & 0xFF, rgb & 0xFF, 255),
                                          ClampInt16(e.x), ClampInt16(e.y)));
    // Each character has its own position; the advance carries the pen to
    // the next one's, the last keeps the one before it.
    int64_t advance = 0;
    if (k + 1 < entries.size())
      advance = entries[k + 1].x - e.x;
    else if (k > 0)
      advance = e.x - entries[k - 1].x;
    auto* glyphs = new SwfGlyphEntries;
    glyphs->AddGlyph(static_cast<uint16_t>(e.run->glyph), static_cast<uint16_t>(ClampInt16(advance)));
    text->AddTextRecord(glyphs);
  }
  const uint16_t id = text->GetCharacterId();
  movie.AddTag(text);
  const uint16_t depth = shadow ? static_cast<uint16_t>(head.depth - 1) : head.depth;
  movie.AddTag(new SwfPlaceObject2(0, 0, 1, 0, depth, id, nullptr, nullptr, 0, nullptr, 0));
}

void FontTable::Flush(SwfMovie& movie, bool playerMode, uint32_t* leftOut) {
  for (auto& font : fonts_)
    if (!font->isWritten) WriteFont(movie, *font, playerMode);
  for (size_t i = 0; i < runs_.size();) {
    size_t end = i + 1;
    while (end < runs_.size() && runs_[end].depth == runs_[i].depth && runs_[end].info.matrix == runs_[i].info.matrix)
      ++end;
    WriteText(movie, i, end, playerMode, false, leftOut);
    WriteText(movie, i, end, playerMode, true, leftOut);
    i = end;
  }
  runs_.clear();
  // The texts are placed: what comes next takes a depth of its own.
  currentDepth_ = 0;
}

void FontTable::Clear() {
  fonts_.clear();
  runs_.clear();
  current_ = -1;
  currentDepth_ = 0;
  currentHasShadowDepth_ = false;
  currentMatrix_ = {};
  wholeRunCodes_.clear();
}

}  // namespace lm::flash
