#include "svg_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/font_families.h"
#include "exportkit/host_access.h"
#include "exportkit/text_runs.h"
#include "sdk/color_rgb.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"
#include "svg_links.h"
#include "svg_markup.h"

namespace lm::vectorweb {
namespace {

using namespace lm::exportkit;

// Name ids of the text elements beyond the shapes' (svg_markup.h).
constexpr uint32_t kNameText = 1207;
constexpr uint32_t kNameTspan = 1208;
constexpr uint32_t kNameTextAnchor = 1218;
constexpr uint32_t kNameEnd = 1220;
constexpr uint32_t kNameMiddle = 1221;
constexpr uint32_t kNameTextLength = 1223;
constexpr uint32_t kNameXmlSpace = 1256;
constexpr uint32_t kNamePreserve = 1257;
constexpr uint32_t kNameStyle = kMarkupStyle;

constexpr int16_t kAlignRight = -1;
constexpr int16_t kAlignCentre = 1;
constexpr int16_t kAlignJustify = 4;

bool PlainInk(uint32_t type) { return type == 0 || type == lm::kInkSolid; }

std::string InkColor(lm::InkRef ink) {
  if (ink == 0 || Host().GetInkType(ink) != lm::kInkSolid) return {};
  const auto* color = static_cast<const lm::ColorRecord*>(Host().GetInkData(ink));
  return color != nullptr ? ColorText(lm::PackedRgbOf(*color)) : std::string();
}

void AddDeclaration(std::string& out, const char* property, const std::string& value) {
  if (!out.empty()) out += ' ';
  out += property;
  out += ": ";
  out += value;
  out += ';';
}

std::string Decoration(const SvgTextStyle& s) {
  if (s.underline && s.strike) return "underline line-through";
  if (s.underline) return "underline";
  return s.strike ? "line-through" : "none";
}

// One run of a line: characters [first, end) in one style.
struct Piece {
  int32_t first, end;
  int16_t style;
  bool placed = false;  // starts a word of a justified line: set at `x`
  double x = 0;         // from the frame's left edge
};

constexpr auto kNoPiece = -1;

}  // namespace

std::string StyleDeclarations(const SvgTextStyle& s, const SvgTextStyle* base) {
  const SvgTextStyle initial;
  const SvgTextStyle& b = base != nullptr ? *base : initial;
  std::string out;
  if (!s.family.empty() && (base == nullptr || s.family != b.family)) AddDeclaration(out, "font-family", s.family);
  if (s.size > 0 && (base == nullptr || s.size != b.size)) AddDeclaration(out, "font-size", FormatReal(s.size) + "px");
  if (s.bold != b.bold) AddDeclaration(out, "font-weight", s.bold ? "bold" : "normal");
  if (s.italic != b.italic) AddDeclaration(out, "font-style", s.italic ? "italic" : "normal");
  if (s.underline != b.underline || s.strike != b.strike) AddDeclaration(out, "text-decoration", Decoration(s));
  if (!s.fill.empty() && (base == nullptr || s.fill != b.fill)) AddDeclaration(out, "fill", s.fill);
  if (s.letterSpacing != b.letterSpacing)
    AddDeclaration(out, "letter-spacing", s.letterSpacing == 0 ? "normal" : FormatReal(s.letterSpacing) + "px");
  return out;
}

int32_t TextNeedsImage(lm::ObjectRef object, const lm::FixedRect* page) {
  const lm::ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr) return 1;
  const lm::FixedRect& b = header->bounds;
  if (page != nullptr && (b.left < page->left || b.top < page->top || b.right > page->right || b.bottom > page->bottom))
    return 1;
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0) return 1;
  if ((info.flags & lm::kTextVertical) != 0) return 1;
  if (header->stroke != 0) {
    const int32_t type = Host().GetStrokeType(header->stroke);
    if (type == lm::kStrokePlain ? !PlainInk(Host().GetInkType(header->penInk)) : type != lm::kStrokeNone) return 1;
  }
  if (header->fillInk != 0 && !PlainInk(Host().GetInkType(header->fillInk))) return 1;
  // Painted text in a slanted shape (the link bit only says the frame is
  // part of a story).
  const auto* shape = static_cast<const lm::TextShapeHeader*>(info.shapeBlock);
  const uint16_t kind = shape != nullptr ? uint16_t(shape->kind & ~lm::kShapeLinked) : 0;
  const bool painted = (header->penInk != 0 && Host().GetInkType(header->penInk) != 0) ||
                       (header->fillInk != 0 && Host().GetInkType(header->fillInk) != 0);
  if (painted && kind != 0 && kind != lm::kShapeWrap) return 1;
  if (info.runs == nullptr || info.styles == nullptr) return 0;
  const lm::TextRun* runs = lm::RunsOf(info.runs);
  for (int32_t r = 0; r < info.runs->runCount; ++r) {
    if (runs[r].style < 0 || runs[r].style >= info.runs->styleCount) continue;
    const lm::TextStyle& style = info.styles[runs[r].style];
    if ((style.face & lm::kFaceOutline) != 0) return 1;
    if (style.ink != 0 && !PlainInk(Host().GetInkType(static_cast<lm::InkRef>(style.ink)))) return 1;
    // A link style painted with more than a plain colour is drawn too.
    if (LinkStyleNeedsPicture(style.flags, style.extension)) return 1;
  }
  return 0;
}

namespace {

// Everything one text object's lines are written from.
class TextObjectWriter {
 public:
  TextObjectWriter(const lm::TextObjectInfo& info, lm::ObjectRef object, FontFamilies& fonts)
      : info_(info), fonts_(fonts) {
    const lm::ObjectHeader* header = Host().GetObjectHeader(object);
    if (header != nullptr) {
      objectFill_ = InkColor(header->fillInk);
      if (objectFill_.empty()) objectFill_ = InkColor(header->penInk);
    }
    if (objectFill_.empty()) objectFill_ = "#000";
    if (info.runs != nullptr && info.styles != nullptr) {
      runs_ = lm::RunsOf(info.runs);
      runCount_ = info.runs->runCount;
      styleCount_ = info.runs->styleCount;
    }
  }

  SvgTextStyle StyleOf(int16_t index) {
    SvgTextStyle s;
    s.fill = objectFill_;
    s.size = 12;
    if (index < 0 || index >= styleCount_) return s;
    const lm::TextStyle& t = info_.styles[index];
    s.family = fonts_.ValueOf(t.font);
    if (t.size > 0) s.size = t.size + t.sizeFraction / 65536.0;
    s.bold = (t.face & lm::kFaceBold) != 0;
    s.italic = (t.face & lm::kFaceItalic) != 0;
    s.underline = (t.face & lm::kFaceUnderline) != 0;
    s.strike = (t.face & lm::kFaceStrikethrough) != 0;
    if (const std::string own = InkColor(static_cast<lm::InkRef>(t.ink)); !own.empty()) s.fill = own;
    s.letterSpacing = FixedToDouble(t.kerning);
    s.codePage = lm::exportkit::FontCodePage(t.font);
    return s;
  }

  // The pieces of [first, end), one per run.
  std::vector<Piece> PiecesOf(int32_t first, int32_t end) const {
    std::vector<Piece> pieces;
    if (runs_ == nullptr || runCount_ == 0) {
      if (end > first) pieces.push_back({first, end, kNoPiece});
      return pieces;
    }
    int32_t r = 0;
    while (r + 1 < runCount_ && runs_[r + 1].first <= first) ++r;
    for (int32_t at = first; at < end; ++r) {
      const int32_t runEnd = r + 1 < runCount_ ? std::min(runs_[r + 1].first, end) : end;
      if (runEnd > at) pieces.push_back({at, runEnd, runs_[r].style});
      at = std::max(at, runEnd);
      if (r + 1 >= runCount_) break;
    }
    return pieces;
  }

  // The style that covers most characters of the text: the object's base.
  SvgTextStyle DominantStyle() {
    std::vector<int32_t> counts(static_cast<size_t>(std::max<int32_t>(styleCount_, 0)), 0);
    for (const Piece& p : PiecesOf(0, info_.length))
      if (p.style >= 0 && p.style < styleCount_) counts[static_cast<size_t>(p.style)] += p.end - p.first;
    const auto most = std::max_element(counts.begin(), counts.end());
    return StyleOf(most == counts.end() ? -1 : static_cast<int16_t>(most - counts.begin()));
  }

  // The width the pieces take set without justification, tracking included.
  double NaturalWidth(const std::vector<Piece>& pieces) const {
    double width = 0;
    for (const Piece& p : pieces) {
      if (p.style < 0 || p.style >= styleCount_) continue;
      const lm::TextStyle& t = info_.styles[p.style];
      const lm::TextRunStyle style{t.font, t.face, (int32_t(t.size) << 16) | t.sizeFraction, t.kerning};
      width += FixedToDouble(Host().MeasureTextRun(info_.chars + p.first, p.end - p.first, &style));
    }
    return width;
  }

  // The link text of a run in `style`, or null.
  const char* LinkOf(int16_t style, const RunLinks& links) const {
    if (style < 0 || style >= styleCount_ || !links) return nullptr;
    const lm::TextStyle& t = info_.styles[style];
    return (t.flags & lm::kRunLink) != 0 ? links(uint32_t(t.extension)) : nullptr;
  }

  int16_t AlignmentAt(int16_t style) const {
    if (style < 0 || style >= styleCount_ || info_.paragraphs == nullptr) return 0;
    const int16_t number = info_.styles[style].paragraph;
    if (number < 1 || number > info_.paragraphs->formatCount) return 0;
    return lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info_.paragraphs))[number - 1].alignment;
  }

  const lm::TextObjectInfo& info_;
  FontFamilies& fonts_;
  std::string objectFill_;
  const lm::TextRun* runs_ = nullptr;
  int32_t runCount_ = 0;
  int32_t styleCount_ = 0;
};

bool IsBreak(char c) { return c == '\r' || c == '\n' || c == 3; }

std::string Characters(const char* chars, int32_t first, int32_t end, uint32_t codePage) {
  return XmlText(std::string(chars + first, static_cast<size_t>(end - first)).c_str(), codePage);
}

// The group's transform: where the frame's corner lands on the page.
std::string GroupTransform(const lm::FixedRect& frame) {
  const double left = FixedToDouble(frame.left), top = FixedToDouble(frame.top);
  lm::TransformRecord t{};
  char text[200];
  if (GetCurrentTransform(&t) != 0) {
    const double* m = t.matrix.m;
    std::snprintf(text, sizeof text, "matrix(%.3f,%.3f,%.3f,%.3f,%.3f,%.3f)", m[0], m[1], m[3], m[4],
                  m[6] + left * m[0] + top * m[3], m[7] + left * m[1] + top * m[4]);
  } else {
    std::snprintf(text, sizeof text, "translate(%d,%d)", Whole(left), Whole(top));
  }
  return text;
}

// The pieces of a justified line cut where words start, each word after the
// first placed as the host places it: the line's extra width shared out
// over its blanks.
std::vector<Piece> PlaceWords(const TextObjectWriter& text, const std::vector<Piece>& pieces, const char* chars,
                              double left, double width) {
  std::vector<Piece> words;
  for (const Piece& p : pieces) {
    Piece part = p;
    for (int32_t i = p.first + 1; i < p.end; ++i) {
      if (chars[i - 1] != ' ' || chars[i] == ' ') continue;
      part.end = i;
      words.push_back(part);
      part = Piece{i, p.end, p.style, true};
    }
    if (part.first > p.first && chars[part.first - 1] == ' ') part.placed = true;
    words.push_back(part);
  }
  if (words.empty()) return words;
  words.front().placed = false;
  const double extra = width - text.NaturalWidth(words);
  const auto blanks = std::count(chars + words.front().first, chars + words.back().end, ' ');
  if (blanks == 0 || extra <= 0) {
    for (Piece& w : words) w.placed = false;
    return words;
  }
  double natural = 0;
  int64_t blanksBefore = 0;
  for (Piece& w : words) {
    w.x = left + natural + extra * double(blanksBefore) / double(blanks);
    natural += text.NaturalWidth({w});
    blanksBefore += std::count(chars + w.first, chars + w.end, ' ');
  }
  return words;
}

}  // namespace

int32_t SvgTextWriter::Write(lm::ObjectRef object, MarkupNode& root, const lm::FixedRect& page, const RunLinks& links,
                             const SvgDocFile* file) {
  // The links are asked for first: the URL engine reads the text too, and
  // each reading gives the host's information record anew.
  if (links) links(0);
  lm::TextObjectInfo info{};
  const lm::ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr || Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return -1;
  const auto* lines = static_cast<const lm::TextLineEntry*>(info.lineHeights);
  TextObjectWriter text(info, object, fonts_);
  const SvgTextStyle base = text.DominantStyle();
  const std::string transform = GroupTransform(header->frame);
  const bool transformed = transform[0] == 'm';
  // Untransformed, lines sit at whole pixels of the page, however the frame's
  // corner was rounded.
  const double frameLeft = FixedToDouble(header->frame.left), frameTop = FixedToDouble(header->frame.top);
  auto position = [&](double from, double offset) {
    return transformed ? Whole(offset) : Whole(from + offset) - Whole(from);
  };
  int32_t ok = root.AddChild(kNameG, kMarkupOpen, 1) && root.AddAttribute(kNameTransform, transform.c_str(), 0) &&
               AddKeywordAttribute(root, kNameXmlSpace, kNamePreserve);
  const std::string groupStyle = XmlText(StyleDeclarations(base, nullptr).c_str());
  if (ok && !groupStyle.empty()) ok = root.AddAttribute(kNameStyle, groupStyle.c_str(), 0);
  for (int32_t n = 0; ok && lines != nullptr && info.lineStarts != nullptr && n < info.lineCount; ++n) {
    const int32_t first = std::clamp(info.lineStarts[n], 0, info.length);
    const int32_t end = std::clamp(info.lineStarts[n + 1], first, info.length);
    // What the line shows: its breaks and the blanks it wrapped at are not drawn.
    int32_t shown = end;
    while (shown > first && IsBreak(info.chars[shown - 1])) --shown;
    const bool endsParagraph = shown < end || n + 1 == info.lineCount;
    while (shown > first && info.chars[shown - 1] == ' ') --shown;
    const lm::TextLineEntry& line = lines[n];
    // Lines the host lays out past the page's edge (a long text runs on
    // below it) are not drawn: the file follows what the page shows.
    const double lineTop = frameTop + FixedToDouble(line.top);
    if (!transformed &&
        (lineTop >= FixedToDouble(page.bottom) || lineTop + FixedToDouble(line.height) <= FixedToDouble(page.top)))
      continue;
    if (shown == first) continue;
    std::vector<Piece> pieces = text.PiecesOf(first, shown);
    if (pieces.empty()) continue;
    const int16_t lineStyleIndex = pieces.front().style;
    const SvgTextStyle lineStyle = text.StyleOf(lineStyleIndex);
    const int16_t align = text.AlignmentAt(lineStyleIndex);
    const double left = FixedToDouble(line.left), width = FixedToDouble(line.width);
    const double anchor = align == kAlignRight ? left + width : align == kAlignCentre ? left + width / 2 : left;
    ok = root.AddChild(kNameText, kMarkupOpen, 1) && AddIntAttribute(root, kNameX, position(frameLeft, anchor), "px") &&
         AddIntAttribute(root, kNameY, position(frameTop, FixedToDouble(line.top) + FixedToDouble(line.ascent)), "px");
    if (ok && (align == kAlignRight || align == kAlignCentre))
      ok = AddKeywordAttribute(root, kNameTextAnchor, align == kAlignRight ? kNameEnd : kNameMiddle);
    if (ok && align == kAlignJustify && !endsParagraph) {
      ok = AddRealAttribute(root, kNameTextLength, width, "px");
      // The host widens the blanks of a justified line: each word is also
      // set where the host sets it, for readers that do not stretch text
      // to its length (the length then holds already).
      pieces = PlaceWords(text, pieces, info.chars, left, width);
    }
    const std::string lineDeclarations = XmlText(StyleDeclarations(lineStyle, &base).c_str());
    if (ok && !lineDeclarations.empty()) ok = root.AddAttribute(kNameStyle, lineDeclarations.c_str(), 0);
    for (size_t p = 0; ok && p < pieces.size(); ++p) {
      const Piece& piece = pieces[p];
      const SvgTextStyle style = text.StyleOf(piece.style);
      const std::string characters = Characters(info.chars, piece.first, piece.end, style.codePage);
      if (characters.empty()) continue;
      // A linked run is the content of an "a" of its own.
      const char* link = text.LinkOf(piece.style, links);
      if (link != nullptr) {
        ok = root.AddChild(kNameA, kMarkupOpen, 0) && WriteLinkAttributes(root, link, file);
      }
      if (ok && style == lineStyle && !piece.placed) {
        ok = root.AddText(characters.c_str(), 0);
      } else if (ok) {
        const std::string declarations = XmlText(StyleDeclarations(style, &lineStyle).c_str());
        ok = root.AddChild(kNameTspan, kMarkupOpen, 0) &&
             (!piece.placed || AddIntAttribute(root, kNameX, position(frameLeft, piece.x), "px")) &&
             (declarations.empty() || root.AddAttribute(kNameStyle, declarations.c_str(), 0)) &&
             root.AddText(characters.c_str(), 0) && root.AddChild(kNameTspan, kMarkupClose, 0);
      }
      if (ok && link != nullptr) ok = root.AddChild(kNameA, kMarkupClose, 0);
    }
    // A word the host broke at the line's end shows its hyphen there.
    if (ok && (line.flags & lm::kLineEndsHyphenated) != 0) ok = root.AddText("-", 0);
    ok = ok && root.AddChild(kNameText, kMarkupClose, 0);
  }
  return ok && root.AddChild(kNameG, kMarkupClose, 1) ? 1 : 0;
}

}  // namespace lm::vectorweb
