// Line layout of text objects and glyph outlines of text runs.
#include "host/draw_text.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "host/fonts.h"
#include "host/text.h"
#include "host/text_layout.h"
#include "platform/codepage.h"
#include "platform/text_direction.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

bool IsPictureChar(const std::string& chars, const TextStyle& style, int32_t i) {
  return chars[size_t(i)] == 0x02 && (style.flags & kRunInlinePicture) != 0;
}

bool SameLook(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && StyleFace(a) == StyleFace(b) && a.size == b.size && a.sizeFraction == b.sizeFraction &&
         a.ink == b.ink && a.shift == b.shift && (a.flags & kRunMisspelled) == (b.flags & kRunMisspelled) &&
         (a.flags & kRunInlinePicture) == (b.flags & kRunInlinePicture);
}

// The runs of one laid-out line: one per stretch of one look whose
// characters sit where their plain advances put them; tracking, tabs and
// justification start a new run where they move a character.
void LineRuns(const Fonts& fonts, const std::string& chars, const std::vector<TextStyle>& styles, const LaidLine& line,
              std::vector<TextRun>& out) {
  auto styleOf = [&](int32_t i) -> const TextStyle& {
    return styles[size_t(std::min<int32_t>(i, int32_t(styles.size()) - 1))];
  };
  auto caret = [&](int32_t i) { return line.carets[size_t(i - line.start)]; };
  for (int32_t i = line.start; i < line.visibleEnd;) {
    if (chars[size_t(i)] == '\t') {
      ++i;
      continue;
    }
    const TextStyle& s = styleOf(i);
    const bool picture = IsPictureChar(chars, s, i);
    int32_t j = i + 1;
    while (!picture && j < line.visibleEnd && chars[size_t(j)] != '\t' && SameLook(styleOf(j), s) &&
           !IsPictureChar(chars, styleOf(j), j) && !std::binary_search(line.moved.begin(), line.moved.end(), j)) {
      ++j;
    }
    // A look that changes inside a UTF-8 character (a misspelled word's
    // mark on part of it) changes after it: its bytes are drawn together.
    const FontEntry* font = fonts.Find(s.font);
    if (text::RunCodePage(font) == platform::CP_UTF8) {
      while (j < line.visibleEnd && (uint8_t(chars[size_t(j)]) & 0xC0) == 0x80) ++j;
    }
    TextRun run;
    // Right-to-left words show from right to left in their run's place.
    run.text =
        platform::TurnRightToLeft(font != nullptr ? font->codePage : 1252, chars.substr(size_t(i), size_t(j - i)));
    run.font = s.font;
    run.size = DoubleToFixed(StyleSize(s));
    run.style = StyleFace(s);
    run.ink = s.ink;
    if ((s.flags & kRunMisspelled) != 0) run.misspelledWidth = DoubleToFixed(std::max(0.0, caret(j) - caret(i)));
    // A positive shift lowers the characters (subscript), a negative one
    // raises them (superscript), as the type settings and the exports read it.
    run.pen = {DoubleToFixed(line.Baseline() + FixedToDouble(s.shift)), DoubleToFixed(caret(i))};
    run.inlinePicture = picture;
    run.lineTop = DoubleToFixed(line.top);
    run.lineNextTop = DoubleToFixed(line.top + line.height);
    if ((s.flags & kRunInlinePicture) != 0) run.pictureStyle = s;
    out.push_back(std::move(run));
    i = j;
  }
  // A word broken at the line's end: its hyphen, in the last letter's look.
  if (line.hyphen > 0 && line.visibleEnd > line.start) {
    const TextStyle& s = styleOf(line.visibleEnd - 1);
    TextRun run;
    run.text = "-";
    run.font = s.font;
    run.size = DoubleToFixed(StyleSize(s));
    run.style = StyleFace(s);
    run.ink = s.ink;
    run.pen = {DoubleToFixed(line.Baseline() + FixedToDouble(s.shift)), DoubleToFixed(caret(line.visibleEnd))};
    run.lineTop = DoubleToFixed(line.top);
    run.lineNextTop = DoubleToFixed(line.top + line.height);
    out.push_back(std::move(run));
  }
}

// The runs of one column of vertical text: each character upright on its
// own, centred across the column, its cell's top at its caret.
void ColumnRuns(const Fonts& fonts, const std::string& chars, const std::vector<TextStyle>& styles,
                const LaidLine& column, std::vector<TextRun>& out) {
  const double centre = -(column.top + column.height / 2);
  for (int32_t i = column.start; i < column.visibleEnd;) {
    const TextStyle& s = styles[size_t(std::min<int32_t>(i, int32_t(styles.size()) - 1))];
    const FontEntry* font = fonts.Find(s.font);
    const int32_t bytes = text::CharLength(text::RunCodePage(font),
                                           std::string_view(chars).substr(0, size_t(column.visibleEnd)), size_t(i));
    const int32_t next = i + bytes;
    if (chars[size_t(i)] == '\t' || chars[size_t(i)] == ' ') {
      i = next;
      continue;
    }
    TextRun run;
    run.text = chars.substr(size_t(i), size_t(bytes));
    run.font = s.font;
    run.size = DoubleToFixed(StyleSize(s));
    run.style = StyleFace(s);
    run.ink = s.ink;
    const double width = StyledAdvance(fonts, s, run.text) - FixedToDouble(s.kerning);
    const double top = column.carets[size_t(i - column.start)];
    const double ascent = fonts.Ascent(s.font, StyleFace(s), StyleSize(s));
    run.pen = {DoubleToFixed(top + (ascent > 0 ? ascent : StyleSize(s))), DoubleToFixed(centre - width / 2)};
    if ((s.flags & kRunMisspelled) != 0) run.misspelledWidth = DoubleToFixed(std::max(0.0, width));
    run.inlinePicture = IsPictureChar(chars, s, i);
    if ((s.flags & kRunInlinePicture) != 0) run.pictureStyle = s;
    run.lineTop = DoubleToFixed(top);
    run.lineNextTop = DoubleToFixed(column.carets[size_t(next - column.start)]);
    out.push_back(std::move(run));
    i = next;
  }
}

}  // namespace

std::vector<TextRun> LayOutTextObject(const Fonts& fonts, const DrawingObject& object, SlantOffsetProc slant) {
  std::vector<TextRun> runs;
  if (!object.extras().text.chars.empty()) {
    LayoutRequest request = ObjectLayoutRequest(object);
    request.slant = std::move(slant);
    const TextLayout layout = LayOutText(fonts, object.extras().text, request);
    std::vector<TextStyle> styles = text::Expand(object.extras().text);
    if (styles.empty()) styles.push_back(text::StyleAt(object.extras().text, 0));
    for (const LaidLine& line : layout.lines) {
      if (layout.vertical) {
        ColumnRuns(fonts, object.extras().text.chars, styles, line, runs);
      } else {
        LineRuns(fonts, object.extras().text.chars, styles, line, runs);
      }
    }
    return runs;
  }
  if (object.record.empty()) return runs;
  TextRun run;
  run.font = kFontDejaVuSans;
  run.text.assign(reinterpret_cast<const char*>(object.record.data()), object.record.size());
  if (const size_t nul = run.text.find('\0'); nul != std::string::npos) run.text.resize(nul);
  const double ascent = fonts.Ascent(run.font, 0, FixedToDouble(run.size));
  run.pen = {object.header.frame.top + DoubleToFixed(ascent > 0 ? ascent : FixedToDouble(run.size)),
             object.header.frame.left};
  if (!run.text.empty()) runs.push_back(std::move(run));
  return runs;
}

bool OutlineTextRun(const Fonts& fonts, const TextRun& run, GlyphOutlines& out) {
  out = {};
  const double size = FixedToDouble(run.size);
  if (!fonts.Face(run.font, int16_t(run.style))) return false;
  double advance = 0;
  out.face = fonts.FaceOf(run.font, int16_t(run.style));
  out.size = size;
  for (const ShapedGlyph& g : fonts.Shape(run.font, int16_t(run.style), size, run.text)) {
    advance = g.x + g.advance;
    out.glyphs.push_back({g.glyph, {g.x, 0}});
    const platform::GlyphPath path = fonts.GlyphOutline(run.font, int16_t(run.style), size, g.glyph);
    // Every segment becomes a cubic of four points; lines get their thirds.
    DoublePoint start{}, at{};
    size_t subpath = out.points.size();
    auto toPort = [&g](const platform::OutlinePoint& p) { return DoublePoint{g.x + p.x, -p.y}; };
    auto lineTo = [&](DoublePoint b) {
      out.points.insert(out.points.end(), {at,
                                           {at.h + (b.h - at.h) / 3, at.v + (b.v - at.v) / 3},
                                           {at.h + 2 * (b.h - at.h) / 3, at.v + 2 * (b.v - at.v) / 3},
                                           b});
      at = b;
    };
    auto endSubpath = [&] {
      if (out.points.size() > subpath) {
        if (!(at == start)) lineTo(start);
        out.counts.push_back(int32_t(out.points.size() - subpath));
      }
      subpath = out.points.size();
    };
    for (const platform::OutlineSegment& s : path) {
      switch (s.kind) {
        case platform::OutlineSegment::kMove:
          endSubpath();
          start = at = toPort(s.p[0]);
          break;
        case platform::OutlineSegment::kLine: lineTo(toPort(s.p[0])); break;
        case platform::OutlineSegment::kCubic:
          out.points.insert(out.points.end(), {at, toPort(s.p[0]), toPort(s.p[1]), toPort(s.p[2])});
          at = toPort(s.p[2]);
          break;
        case platform::OutlineSegment::kClose: endSubpath(); break;
      }
    }
    endSubpath();
  }
  out.advance = DoubleToFixed(advance);
  return true;
}

}  // namespace lm::host
