// The greedy line breaker and the placement of each line's characters.
#include "host/text_layout.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstring>
#include <optional>
#include <string_view>

#include "host/fonts.h"
#include "host/text.h"
#include "hyphenation.h"
#include "platform/codepage.h"
#include "sdk/fixed.h"
#include "text_layout_cache.h"
#include "text_layout_internal.h"

namespace lm::host {

double StyleSize(const TextStyle& style) { return style.size + style.sizeFraction / 65536.0; }
int16_t StyleFace(const TextStyle& style) { return int16_t(style.face & (kTextBold | kTextItalic)); }

double StyledAdvance(const Fonts& fonts, const TextStyle& style, std::string_view chars) {
  const double tracking = FixedToDouble(style.kerning);
  double width = 0;
  for (const ShapedGlyph& g : fonts.Shape(style.font, StyleFace(style), StyleSize(style), chars)) {
    width += std::max(0.0, g.advance + tracking);
  }
  return width;
}

namespace {

using layout::Room;

bool IsReturn(char c) { return c == '\r' || c == '\n'; }

bool SameFace(const TextStyle& a, const TextStyle& b) {
  return a.font == b.font && StyleFace(a) == StyleFace(b) && a.size == b.size && a.sizeFraction == b.sizeFraction &&
         a.kerning == b.kerning;
}

// A percentage field of a paragraph format; 0 means `otherwise`.
// The character an inline picture stands on, and how far below the
// baseline the picture's bottom lies.
constexpr char kPictureChar = 0x02;
constexpr double kPictureDrop = 1.0;
// What a paragraph that hyphenates takes when its numbers are not set: the
// fewest letters before and after a break, the shortest word broken, the
// most lines in a row that end broken.
constexpr int kHyphenMinHead = 3;
constexpr int kHyphenMinTail = 2;
constexpr int16_t kHyphenMinWord = 6;
constexpr int16_t kHyphenMaxLines = 3;

double Percent(Fixed value, double otherwise) { return value > 0 ? FixedToDouble(value) / 100 : otherwise; }

class Breaker {
 public:
  Breaker(const Fonts& fonts, const TextContent& content, const LayoutRequest& request)
      : fonts_(fonts), content_(content), request_(request), chars_(content.chars), styles_(text::Expand(content)) {
    Measure();
  }

  TextLayout Run() {
    shape_ = ReadShapeBlock(request_.shapeBlock);
    out_.shapeProblem = shape_.problem;
    if (shape_.linkOffset != 0) {
      TextLinkData link;
      std::memcpy(&link, request_.shapeBlock.data() + shape_.linkOffset, sizeof link);
      if (link.capacity != kUnlimitedCapacity) capacity_ = std::max<int16_t>(link.capacity, 0);
    }
    slant_ = shape_.kind >= kShapeSlant && request_.slant;
    y_ = request_.frame.top + request_.frame.insetTop;
    const int32_t length = int32_t(chars_.size());
    out_.overflow = length;
    int32_t start = 0;
    while (!stopped_) {
      int32_t end = start;
      while (end < length && !IsReturn(chars_[size_t(end)])) ++end;
      Paragraph(start, end);
      if (end >= length) break;
      start = end + 1;
    }
    for (const LaidLine& line : out_.lines) out_.widest = std::max(out_.widest, line.Width());
    if (!out_.lines.empty()) {
      const LaidLine& last = out_.lines.back();
      out_.usedHeight = last.top + last.height - request_.frame.top;
    }
    out_.neededHeight = std::max(out_.usedHeight, refusedBottom_ - request_.frame.top);
    return std::move(out_);
  }

  // Whether a callback of the request was asked anything.
  bool askedOut() const { return askedOut_; }

 private:
  const TextStyle& StyleOf(int32_t i) const {
    static const TextStyle kNone = text::DefaultStyle();
    if (styles_.empty()) return content_.styles.empty() ? kNone : content_.styles.front();
    return styles_[size_t(std::clamp<int32_t>(i, 0, int32_t(styles_.size()) - 1))];
  }

  // The natural advance of every character, tracking included: one shaping
  // call per run of one face. A character of more bytes than one (double-byte
  // or UTF-8) has its advance on its first byte.
  void Measure() {
    advance_.assign(chars_.size(), 0);
    plain_.assign(chars_.size(), 0);
    trail_.assign(chars_.size(), false);
    for (size_t i = 0; i < chars_.size();) {
      size_t j = i + 1;
      while (j < chars_.size() && SameFace(styles_[j], styles_[i]) && !IsReturn(chars_[j]) && chars_[j] != '\t') ++j;
      if (IsReturn(chars_[i]) || chars_[i] == '\t') j = i + 1;
      const TextStyle& s = styles_[i];
      const FontEntry* font = fonts_.Find(s.font);
      const uint32_t codePage = text::RunCodePage(font);
      const std::string_view run = std::string_view(chars_).substr(i, j - i);
      const double tracking = FixedToDouble(s.kerning);
      std::vector<size_t> units;  // the first byte of each character
      for (size_t k = i; k < j;) {
        units.push_back(k);
        const size_t length = size_t(text::CharLength(codePage, run, k - i));
        for (size_t t = 1; t < length; ++t) trail_[k + t] = true;
        k += length;
      }
      if (!IsReturn(chars_[i]) && chars_[i] != '\t') {
        const std::vector<ShapedGlyph> glyphs =
            fonts_.Shape(s.font, StyleFace(s), StyleSize(s), std::string_view(chars_).substr(i, j - i));
        for (size_t k = 0; k < units.size() && k < glyphs.size(); ++k) {
          plain_[units[k]] = glyphs[k].advance;
          advance_[units[k]] = std::max(0.0, glyphs[k].advance + tracking);
        }
      }
      i = j;
    }
    if (request_.vertical) StandUpright();
    MeasurePictures();
  }

  // Upright characters one under the other: each advances down its column
  // by its font's line height (a double-byte character's on its lead byte).
  void StandUpright() {
    for (size_t i = 0; i < chars_.size(); ++i) {
      if (advance_[i] <= 0 && plain_[i] <= 0) continue;
      const TextStyle& s = styles_[i];
      const double height = fonts_.LineHeight(s.font, StyleFace(s), StyleSize(s));
      advance_[i] = plain_[i] = std::max(0.0, (height > 0 ? height : StyleSize(s)) + FixedToDouble(s.kerning));
    }
  }

  // A picture character advances by its picture's width and holds its
  // line's height; its bottom lies a point below the baseline.
  void MeasurePictures() {
    pictureHeight_.assign(chars_.size(), 0);
    if (!request_.inlinePicture) return;
    for (size_t i = 0; i < chars_.size() && i < styles_.size(); ++i) {
      if (chars_[i] != kPictureChar || (styles_[i].flags & kRunInlinePicture) == 0) continue;
      askedOut_ = true;
      if (const std::optional<InlinePictureSize> size = request_.inlinePicture(styles_[i])) {
        advance_[i] = plain_[i] = std::max(0.0, size->width);
        pictureHeight_[i] = std::max(0.0, size->height);
      }
    }
  }
  bool IsPicture(int32_t i) const {
    return i >= 0 && size_t(i) < pictureHeight_.size() && pictureHeight_[size_t(i)] > 0;
  }

  struct Metrics {
    double ascent = 0;
    double fontHeight = 0;
  };
  Metrics MetricsOf(int32_t from, int32_t to) const {
    Metrics m;
    double pictureAscent = 0;
    for (int32_t i = from; i < std::max(to, from + 1); ++i) {
      if (IsPicture(i)) {
        pictureAscent = std::max(pictureAscent, pictureHeight_[size_t(i)] - kPictureDrop);
        continue;
      }
      const TextStyle& s = StyleOf(i);
      if (i > from && i < int32_t(styles_.size()) && !IsPicture(i - 1) && SameFace(s, StyleOf(i - 1))) continue;
      m.ascent = std::max(m.ascent, fonts_.Ascent(s.font, StyleFace(s), StyleSize(s)));
      m.fontHeight = std::max(m.fontHeight, fonts_.LineHeight(s.font, StyleFace(s), StyleSize(s)));
    }
    if (m.fontHeight <= 0) m.fontHeight = m.ascent = StyleSize(StyleOf(from));
    if (pictureAscent > m.ascent) {
      const double descent = std::max(m.fontHeight - m.ascent, kPictureDrop);
      m.ascent = pictureAscent;
      m.fontHeight = pictureAscent + descent;
    }
    return m;
  }
  double HeightOf(const Metrics& m, const ParagraphFormat& format, size_t lineIndex) const {
    double height = format.leading > 0 ? FixedToDouble(format.leading) : m.fontHeight;
    if (lineIndex < request_.lineSpacing.size()) height += request_.lineSpacing[lineIndex];
    return std::max(height, 1.0);  // every row moves down: the layout ends
  }

  const RulerBytes* RulerOf(const ParagraphFormat& format) const {
    if (format.rulerIndex > 0 && format.rulerIndex <= content_.rulers.size()) {
      return &content_.rulers[format.rulerIndex - 1];
    }
    return content_.ownRuler.empty() ? nullptr : &content_.ownRuler;
  }
  // The stop a tab at `x` (from the text's start edge) goes to.
  TabStop NextTab(const RulerBytes* ruler, double x) const {
    double interval = 36;
    if (ruler != nullptr && ruler->size() >= sizeof(RulerRecord)) {
      RulerRecord head;
      std::memcpy(&head, ruler->data(), sizeof head);
      const size_t count = std::min<size_t>(size_t(std::max<int16_t>(head.tabCount, 0)),
                                            (ruler->size() - sizeof head) / sizeof(TabStop));
      double last = 0;
      for (size_t k = 0; k < count; ++k) {
        TabStop stop;
        std::memcpy(&stop, ruler->data() + sizeof head + k * sizeof stop, sizeof stop);
        const double at = FixedToDouble(stop.position);
        if (at > x + 1e-9) return stop;
        last = std::max(last, at);
      }
      if (head.tabInterval > 0) interval = FixedToDouble(head.tabInterval);
      const double next = last + interval * (std::floor((x - last) / interval) + 1);
      return TabStop{DoubleToFixed(next), kTabLeft, 0, 0};
    }
    return TabStop{DoubleToFixed(interval * (std::floor(x / interval) + 1)), kTabLeft, 0, 0};
  }

  // Moves a caret across the characters of a line, from 0: tabs go to the
  // ruler's stops (`edge` is the line's start from the text's start edge),
  // spaces take the word spacing, the rest the letter spacing.
  class CaretWalk {
   public:
    CaretWalk(const Breaker& breaker, int32_t to, const ParagraphFormat& format, double edge)
        : b_(breaker),
          to_(to),
          ruler_(breaker.RulerOf(format)),
          edge_(edge),
          wordScale_(Percent(format.wordSpacing[1], 1)),
          letterScale_(Percent(format.letterSpacing[1], 1)) {}
    double x = 0;
    void Past(int32_t i) {
      const char c = b_.chars_[size_t(i)];
      if (c == '\t') {
        const TabStop stop = b_.NextTab(ruler_, edge_ + x);
        double target = FixedToDouble(stop.position) - edge_;
        if (stop.kind != kTabLeft) {
          // The text up to the next tab (or to a decimal mark) ends at, or
          // is centred on, the stop.
          const char mark = stop.kind == kTabDecimal ? '.' : stop.kind == kTabComma ? ',' : '\0';
          double w = 0;
          for (int32_t j = i + 1;
               j < to_ && b_.chars_[size_t(j)] != '\t' && (mark == '\0' || b_.chars_[size_t(j)] != mark); ++j) {
            w += b_.advance_[size_t(j)];
          }
          target -= stop.kind == kTabCenter ? w / 2 : w;
        }
        x = std::max(x, target);
      } else {
        x += b_.advance_[size_t(i)] * (c == ' ' ? wordScale_ : letterScale_);
      }
    }

   private:
    const Breaker& b_;
    int32_t to_;
    const RulerBytes* ruler_;
    double edge_, wordScale_, letterScale_;
  };

  // The caret positions of [from, to) from 0; one more for the end.
  std::vector<double> Carets(int32_t from, int32_t to, const ParagraphFormat& format, double edge) const {
    std::vector<double> carets(size_t(to - from) + 1, 0);
    CaretWalk walk(*this, to, format, edge);
    for (int32_t i = from; i < to; ++i) {
      carets[size_t(i - from)] = walk.x;
      walk.Past(i);
    }
    carets[size_t(to - from)] = walk.x;
    return carets;
  }

  // Where a line from `from` in `width` ends: after the last word that fits
  // (its spaces hang past the edge), else inside a word too long for the
  // line; one character at least. The caret walks only as far as the line.
  // In a paragraph that hyphenates, the word that does not fit is broken
  // where its patterns allow and the head with its hyphen fits.
  struct LineEnd {
    int32_t end = 0;
    double hyphen = 0;  // the advance of the hyphen drawn after `end`; 0: none
  };
  LineEnd Fill(int32_t from, int32_t to, double width, const ParagraphFormat& format, double edge,
               bool mayHyphenate) const {
    CaretWalk walk(*this, to, format, edge);
    int32_t lastBreak = -1;
    for (int32_t i = from; i < to; ++i) {
      walk.Past(i);
      const char c = chars_[size_t(i)];
      if (c == ' ' || c == '\t') {
        lastBreak = i + 1;
        continue;
      }
      // A character's later bytes (double-byte or UTF-8) add nothing: the caret is
      // already past the whole character.
      if (trail_[size_t(i)]) continue;
      if (walk.x > width + 1e-6 && i > from) {
        const int32_t wordStart = lastBreak > from ? lastBreak : from;
        if (mayHyphenate) {
          if (const std::optional<LineEnd> broken = Hyphenate(from, wordStart, to, width, format, edge)) {
            return *broken;
          }
        }
        return {lastBreak > from ? lastBreak : i};
      }
    }
    return {to};
  }

  // The latest break of the word at `wordStart` whose head and hyphen fit
  // the line from `from`.
  std::optional<LineEnd> Hyphenate(int32_t from, int32_t wordStart, int32_t to, double width,
                                   const ParagraphFormat& format, double edge) const {
    auto isLetter = [&](int32_t i) { return std::isalpha(static_cast<unsigned char>(chars_[size_t(i)])) != 0; };
    int32_t first = wordStart;
    while (first < to && !isLetter(first) && chars_[size_t(first)] != ' ') ++first;
    int32_t last = first;
    while (last < to && isLetter(last)) ++last;
    const int32_t minWord = format.hyphenation[2] > 0 ? format.hyphenation[2] : kHyphenMinWord;
    if (last - first < minWord) return std::nullopt;
    if ((format.flags & kParagraphSkipCaps) != 0 && std::isupper(static_cast<unsigned char>(chars_[size_t(first)]))) {
      return std::nullopt;
    }
    const int minHead = format.hyphenation[0] > 0 ? format.hyphenation[0] : kHyphenMinHead;
    const int minTail = format.hyphenation[1] > 0 ? format.hyphenation[1] : kHyphenMinTail;
    const std::vector<int32_t> heads =
        HyphenationPoints(std::string_view(chars_).substr(size_t(first), size_t(last - first)), minHead, minTail);
    for (auto head = heads.rbegin(); head != heads.rend(); ++head) {
      const int32_t end = first + *head;
      if (end <= from) break;
      CaretWalk walk(*this, to, format, edge);
      for (int32_t i = from; i < end; ++i) walk.Past(i);
      const double hyphen = HyphenAdvance(end - 1);
      if (walk.x + hyphen <= width + 1e-6) return LineEnd{end, hyphen};
    }
    return std::nullopt;
  }

  // The hyphen after character `i`, in its style.
  double HyphenAdvance(int32_t i) const {
    const TextStyle& s = StyleOf(i);
    const std::vector<ShapedGlyph> glyphs = fonts_.Shape(s.font, StyleFace(s), StyleSize(s), "-");
    return glyphs.empty() ? 0 : std::max(0.0, glyphs.front().advance + FixedToDouble(s.kerning));
  }

  // The room of the row at the current top, for a line of `height`.
  std::optional<Room> RoomAt(double height, size_t lineIndex) const {
    std::optional<Room> room = layout::RowRoom(request_.frame, shape_, y_, height, request_.repellers);
    if (room && slant_) {
      askedOut_ = true;
      const std::optional<double> shift = request_.slant(height, y_ - request_.frame.top);
      (void)lineIndex;
      if (shift) {
        if (*shift >= 0) {
          room->left += *shift;
        } else {
          room->right += *shift;
        }
      }
    }
    return room;
  }

  bool InsideFrame(double height) const {
    return y_ + height <= request_.frame.bottom - request_.frame.insetBottom + 1e-6;
  }
  bool FitsCapacity(double height) const {
    return !capacity_ || y_ + height - request_.frame.top <= double(*capacity_) + 1e-6;
  }

  void Stop(int32_t at) {
    stopped_ = true;
    out_.overflow = at;
  }
  // Stops at a line of `height` at the current top that the capacity refuses.
  void Refuse(int32_t at, double height) {
    refusedBottom_ = y_ + height;
    Stop(at);
  }

  void Paragraph(int32_t from, int32_t to) {
    const ParagraphFormat format = text::FormatOf(content_, StyleOf(from).paragraph);
    const double frameStart = request_.frame.left + request_.frame.insetLeft;
    y_ += FixedToDouble(format.spaceBefore);
    const bool hasReturn = size_t(to) < chars_.size();
    int32_t at = from;
    bool first = true;
    const int16_t maxHyphenated = format.hyphenation[3] > 0 ? format.hyphenation[3] : kHyphenMaxLines;
    int16_t hyphenatedInARow = 0;
    while (!stopped_) {
      const Metrics estimate = MetricsOf(at, at + 1);
      const double height = HeightOf(estimate, format, out_.lines.size());
      if (!FitsCapacity(height)) return Refuse(at, height);
      const std::optional<Room> room = RoomAt(height, out_.lines.size());
      const double indent = FixedToDouble(format.leftMargin) + (first ? FixedToDouble(format.firstLine) : 0);
      const double left = room ? room->left + std::max(0.0, indent) : 0;
      const double right = room ? room->right - FixedToDouble(format.rightMargin) : 0;
      if (!room || right - left <= 1e-6) {
        // No room in this row: try the next one while inside the frame.
        if (!InsideFrame(height) || request_.frame.autoSize) return Stop(at);
        y_ += height;
        continue;
      }
      const double edge = left - frameStart;
      const bool mayHyphenate = (format.flags & kParagraphHyphenate) != 0 && hyphenatedInARow < maxHyphenated;
      const LineEnd fill = at < to ? Fill(at, to, right - left, format, edge, mayHyphenate) : LineEnd{to};
      const int32_t end = fill.end;
      const bool last = end >= to;
      hyphenatedInARow = fill.hyphen > 0 ? int16_t(hyphenatedInARow + 1) : int16_t(0);
      PlaceLine(at, end, last && hasReturn ? to + 1 : end, format, left, right, last, edge, fill.hyphen);
      if (stopped_) return;
      at = end;
      first = false;
      if (last) break;
    }
    y_ += FixedToDouble(format.spaceAfter);
  }

  void PlaceLine(int32_t from, int32_t end, int32_t stored, const ParagraphFormat& format, double left, double right,
                 bool lastOfParagraph, double edge, double hyphen) {
    int32_t visible = end;
    while (visible > from && (chars_[size_t(visible - 1)] == ' ')) --visible;
    const Metrics m = MetricsOf(from, visible);
    LaidLine line;
    line.height = HeightOf(m, format, out_.lines.size());
    if (!FitsCapacity(line.height)) return Refuse(from, line.height);
    line.start = from;
    line.end = stored;
    line.visibleEnd = visible;
    line.top = y_;
    line.ascent = m.ascent;
    line.fontHeight = m.fontHeight;
    if (out_.lines.size() < request_.lineSpacing.size()) line.extraSpacing = request_.lineSpacing[out_.lines.size()];
    line.carets = Carets(from, stored, format, edge);
    line.hyphen = hyphen;
    const double width = line.carets[size_t(visible - from)] + hyphen;
    double spare = request_.frame.autoSize ? 0 : std::max(0.0, right - left - width);
    double shift = 0;
    if (format.alignment == 1) {
      shift = spare / 2;
    } else if (format.alignment == -1) {
      shift = spare;
    } else if (format.alignment == 4 && !lastOfParagraph) {
      Justify(line, visible, spare, format);
    }
    for (double& c : line.carets) c += left + shift;
    // A character of several bytes is one: its later bytes never start a run, and
    // the next character is placed after its lead byte's advance.
    for (int32_t i = from + 1; i < visible; ++i) {
      if (trail_[size_t(i)]) continue;
      int32_t before = i - 1;
      while (before > from && trail_[size_t(before)]) --before;
      const double placed = line.carets[size_t(i - from)] - line.carets[size_t(before - from)];
      if (std::abs(placed - plain_[size_t(before)]) > 1e-4) line.moved.push_back(i);
    }
    line.left = line.carets.front();
    out_.lines.push_back(std::move(line));
    y_ += out_.lines.back().height;
  }

  // Spreads the spare width over the gaps between words, as far as the
  // word spacing's maximum lets it, and the rest over the letters, as far as
  // the letter spacing's maximum does.
  void Justify(LaidLine& line, int32_t visible, double spare, const ParagraphFormat& format) const {
    int32_t gaps = 0, letters = 0;
    double spaceWidth = 0, letterWidth = 0;
    for (int32_t i = line.start; i < visible; ++i) {
      if (chars_[size_t(i)] == ' ') {
        ++gaps;
        spaceWidth += advance_[size_t(i)];
      } else if (!trail_[size_t(i)] && i + 1 < visible) {
        ++letters;
        letterWidth += advance_[size_t(i)];
      }
    }
    const double wordMax =
        format.wordSpacing[2] > 0 ? Percent(format.wordSpacing[2], 1) - Percent(format.wordSpacing[1], 1) : 1e9;
    const double letterMax =
        format.letterSpacing[2] > 0 ? Percent(format.letterSpacing[2], 1) - Percent(format.letterSpacing[1], 1) : 0;
    const double perGap = gaps > 0 ? std::min(spare / gaps, wordMax * spaceWidth / gaps) : 0;
    spare -= perGap * gaps;
    const double perLetter =
        letters > 0 ? std::min(spare / letters, std::max(0.0, letterMax) * letterWidth / letters) : 0;
    double add = 0;
    for (int32_t i = line.start; i < int32_t(line.end); ++i) {
      line.carets[size_t(i - line.start)] += add;
      if (i >= visible) continue;
      if (chars_[size_t(i)] == ' ') {
        add += perGap;
      } else if (!trail_[size_t(i)] && i + 1 < visible) {
        add += perLetter;
      }
    }
    line.carets.back() += add;
  }

  const Fonts& fonts_;
  const TextContent& content_;
  const LayoutRequest& request_;
  const std::string& chars_;
  std::vector<TextStyle> styles_;
  std::vector<double> advance_;
  std::vector<double> plain_;  // without tracking
  std::vector<bool> trail_;
  std::vector<double> pictureHeight_;  // of picture characters; 0 for the others
  ShapeBlockView shape_;
  std::optional<int16_t> capacity_;
  bool slant_ = false;
  bool stopped_ = false;
  mutable bool askedOut_ = false;
  double y_ = 0;
  double refusedBottom_ = -1e300;
  TextLayout out_;
};

}  // namespace

namespace {

// Vertical text is laid out as lines of the frame turned a quarter: the
// lines run down the frame's height and follow each other leftwards from
// its right edge. A document point (h, v) of the frame stands at (v, -h) of
// the turned one. The shape block is the turned frame's as it stands: the
// wrap bands are measured on the mask turned the same way (a band's rows
// count leftwards from the frame's right edge, its indent down from the
// top), a link's capacity is the frame's width and the slant shifts each
// column's start down by the column's place from the right edge.
LayoutRequest TurnedRequest(const LayoutRequest& request) {
  LayoutRequest turned = request;
  const LayoutFrame& f = request.frame;
  turned.frame = {f.top,      -f.right,    f.bottom,      -f.left, f.insetRight,
                  f.insetTop, f.insetLeft, f.insetBottom, f.shape, f.autoSize};
  for (RepelArea& a : turned.repellers) a = {a.top, -a.right, a.bottom, -a.left, a.oval};
  return turned;
}

}  // namespace

TextLayout LayOutText(const Fonts& fonts, const TextContent& content, const LayoutRequest& request) {
  return LayoutValue(SharedLayOutText(fonts, content, request));
}

TextLayout LayoutValue(std::shared_ptr<const TextLayout> layout) {
  // Every shared layout is made as a TextLayout of its own, so the one owner may take it.
  if (layout.use_count() == 1) return std::move(const_cast<TextLayout&>(*layout));
  return *layout;
}

std::shared_ptr<const TextLayout> SharedLayOutText(const Fonts& fonts, const TextContent& content,
                                                   const LayoutRequest& request) {
  std::string key = layout::LayoutKey(fonts, content, request);
  if (std::shared_ptr<const TextLayout> kept = layout::KeptLayout(key)) return kept;
  const std::optional<LayoutRequest> turned =
      request.vertical ? std::optional<LayoutRequest>(TurnedRequest(request)) : std::nullopt;
  Breaker breaker(fonts, content, turned ? *turned : request);
  auto laidOut = std::make_shared<TextLayout>(breaker.Run());
  laidOut->vertical = request.vertical;
  if (!breaker.askedOut()) layout::KeepLayout(std::move(key), laidOut);
  return laidOut;
}

FixedRect TextLayout::CaretOn(int32_t line, int32_t offset) const {
  if (lines.empty()) return {};
  const LaidLine& l = lines[size_t(std::clamp<int32_t>(line, 0, int32_t(lines.size()) - 1))];
  const int32_t at = std::clamp(offset, l.start, l.visibleEnd);
  double along = l.carets[size_t(at - l.start)];
  if (at == l.visibleEnd) along += l.hyphen;
  if (vertical) {
    return {DoubleToFixed(along), DoubleToFixed(-(l.top + l.height)), DoubleToFixed(along), DoubleToFixed(-l.top)};
  }
  return {DoubleToFixed(l.top), DoubleToFixed(along), DoubleToFixed(l.top + l.height), DoubleToFixed(along)};
}

std::vector<int32_t> TextLayout::LineStarts() const {
  std::vector<int32_t> starts;
  LineStartsInto(starts);
  return starts;
}

void TextLayout::LineStartsInto(std::vector<int32_t>& starts) const {
  starts.clear();
  starts.reserve(lines.size() + 1);
  for (const LaidLine& line : lines) starts.push_back(line.start);
  starts.push_back(lines.empty() ? 0 : lines.back().end);
}

std::vector<TextLineEntry> TextLayout::LineTable(const LayoutFrame& frame) const {
  std::vector<TextLineEntry> table;
  LineTableInto(frame, table);
  return table;
}

void TextLayout::LineTableInto(const LayoutFrame& frame, std::vector<TextLineEntry>& table) const {
  table.assign(lines.size() + 1, TextLineEntry{});
  for (size_t i = 0; i < lines.size(); ++i) {
    const LaidLine& line = lines[i];
    TextLineEntry& e = table[i];
    e.height = DoubleToFixed(line.height);
    e.fontHeight = DoubleToFixed(line.fontHeight);
    e.ascent = DoubleToFixed(line.ascent);
    e.extraSpacing = DoubleToFixed(line.extraSpacing);
    e.width = DoubleToFixed(line.Width());
    // A column's entry: its start down from the frame's top, its place
    // leftwards from the frame's right edge.
    e.left = DoubleToFixed(line.left - (vertical ? frame.top : frame.left));
    e.top = DoubleToFixed(line.top - (vertical ? -frame.right : frame.top));
    e.flags = line.hyphen > 0 ? uint32_t(kLineEndsHyphenated) : 0u;
  }
}

int32_t TextLayout::LineOf(int32_t offset) const {
  for (size_t i = 0; i < lines.size(); ++i) {
    if (offset < lines[i].end || (offset == lines[i].end && i + 1 == lines.size())) return int32_t(i);
  }
  return lines.empty() ? 0 : int32_t(lines.size()) - 1;
}

int32_t TextLayout::OffsetAt(double h, double v, int32_t length) const {
  if (lines.empty()) return 0;
  if (vertical) {
    const double down = v;
    v = -h;  // leftwards across the columns
    h = down;
  }
  if (v >= lines.back().top + lines.back().height) return std::min(length, overflow);
  size_t n = 0;
  while (n + 1 < lines.size() && v >= lines[n].top + lines[n].height) ++n;
  const LaidLine& line = lines[n];
  const size_t last = size_t(line.visibleEnd - line.start);
  if (h <= line.carets.front()) return line.start;
  if (h >= line.carets[last]) return line.visibleEnd;
  size_t best = 0;
  for (size_t k = 1; k <= last; ++k) {
    if (std::abs(line.carets[k] - h) < std::abs(line.carets[best] - h)) best = k;
  }
  return line.start + int32_t(best);
}

}  // namespace lm::host
