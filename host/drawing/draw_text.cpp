// Line layout of text objects and glyph outlines of text runs.
#include "host/draw_text.h"

#include <algorithm>
#include <cstring>

#include "host/fonts.h"
#include "host/text.h"
#include "sdk/fixed.h"

namespace lm::host {
namespace {

double SizeOf(const TextStyle& style) { return style.size + style.sizeFraction / 65536.0; }
int16_t FaceBits(const TextStyle& style) { return int16_t(style.face & (kTextBold | kTextItalic)); }
bool SameLook(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && FaceBits(a) == FaceBits(b) && a.size == b.size && a.sizeFraction == b.sizeFraction &&
         a.ink == b.ink && a.shift == b.shift;
}

// Characters [from, to) of one line.
struct Line {
  size_t from = 0;
  size_t to = 0;
};

class Layout {
 public:
  Layout(const Fonts& fonts, const DrawingObject& object)
      : fonts_(fonts), object_(object), chars_(object.text.chars), styles_(text::Expand(object.text)) {}

  std::vector<TextRun> Run() {
    const FixedRect& frame = object_.header.frame;
    double top = FixedToDouble(frame.top);
    size_t start = 0;
    while (start <= chars_.size()) {
      size_t end = chars_.find_first_of("\r\n", start);
      if (end == std::string::npos) end = chars_.size();
      top = Paragraph(start, end, top);
      if (end == chars_.size()) break;
      start = end + 1;
    }
    return std::move(runs_);
  }

 private:
  TextStyle StyleOf(size_t i) const {
    if (i < styles_.size()) return styles_[i];
    return text::StyleAt(object_.text, int32_t(i));
  }
  double Width(size_t from, size_t to) const {
    double width = 0;
    for (size_t i = from; i < to;) {
      size_t j = i + 1;
      while (j < to && SameLook(StyleOf(j), StyleOf(i))) ++j;
      const TextStyle s = StyleOf(i);
      width += fonts_.Advance(s.font, FaceBits(s), SizeOf(s), std::string_view(chars_).substr(i, j - i));
      i = j;
    }
    return width;
  }
  size_t TrimEnd(size_t from, size_t to) const {
    while (to > from && chars_[to - 1] == ' ') --to;
    return to;
  }

  // Lays out [from, to) below `top`; answers the top of what follows.
  double Paragraph(size_t from, size_t to, double top) {
    const ParagraphFormat format = text::FormatOf(object_.text, StyleOf(from).paragraph);
    const FixedRect& frame = object_.header.frame;
    const double left = FixedToDouble(frame.left) + FixedToDouble(format.leftMargin);
    const double right = FixedToDouble(frame.right) - FixedToDouble(format.rightMargin);
    top += FixedToDouble(format.spaceBefore);
    // Greedy filling: a word (with the spaces after it) goes on the line when
    // its visible part fits; a line holds at least one word.
    std::vector<Line> lines;
    Line line{from, from};
    bool first = true;
    for (size_t i = from; i < to;) {
      size_t word = i;
      while (word < to && chars_[word] == ' ') ++word;
      while (word < to && chars_[word] != ' ') ++word;
      while (word < to && chars_[word] == ' ') ++word;
      const double indent = first ? FixedToDouble(format.firstLine) : 0;
      if (line.to > line.from && Width(line.from, TrimEnd(line.from, word)) > right - left - indent) {
        lines.push_back(line);
        line = {i, i};
        first = false;
      }
      line.to = word;
      i = word;
    }
    lines.push_back(line);
    first = true;
    for (const Line& l : lines) {
      top = PlaceLine(l, format, left + (first ? FixedToDouble(format.firstLine) : 0), right, top);
      first = false;
    }
    return top + FixedToDouble(format.spaceAfter);
  }

  double PlaceLine(const Line& line, const ParagraphFormat& format, double left, double right, double top) {
    double ascent = 0, height = 0;
    const size_t last = std::max(line.to, line.from + 1);
    for (size_t i = line.from; i < last; ++i) {
      const TextStyle s = StyleOf(i);
      ascent = std::max(ascent, fonts_.Ascent(s.font, FaceBits(s), SizeOf(s)));
      height = std::max(height, fonts_.LineHeight(s.font, FaceBits(s), SizeOf(s)));
    }
    if (format.leading > 0) height = FixedToDouble(format.leading);
    const double baseline = top + ascent;
    const size_t visible = TrimEnd(line.from, line.to);
    const double spare = right - left - Width(line.from, visible);
    double h = left + (format.alignment == 1 ? spare / 2 : format.alignment == -1 ? spare : 0);
    for (size_t i = line.from; i < visible;) {
      size_t j = i + 1;
      while (j < visible && SameLook(StyleOf(j), StyleOf(i))) ++j;
      const TextStyle s = StyleOf(i);
      TextRun run;
      run.text = chars_.substr(i, j - i);
      run.font = s.font;
      run.size = DoubleToFixed(SizeOf(s));
      run.style = FaceBits(s);
      run.ink = s.ink;
      // A positive shift raises the characters.
      run.pen = {DoubleToFixed(baseline - FixedToDouble(s.shift)), DoubleToFixed(h)};
      h += fonts_.Advance(s.font, run.style, SizeOf(s), run.text);
      runs_.push_back(std::move(run));
      i = j;
    }
    return top + height;
  }

  const Fonts& fonts_;
  const DrawingObject& object_;
  const std::string& chars_;
  std::vector<TextStyle> styles_;
  std::vector<TextRun> runs_;
};

}  // namespace

std::vector<TextRun> LayOutTextObject(const Fonts& fonts, const DrawingObject& object) {
  if (!object.text.chars.empty()) return Layout(fonts, object).Run();
  std::vector<TextRun> runs;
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
  for (const ShapedGlyph& g : fonts.Shape(run.font, int16_t(run.style), size, run.text)) {
    advance = g.x + g.advance;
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
