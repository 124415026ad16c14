#include "html_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <utility>
#include <vector>

#include "exportkit/font_families.h"
#include "exportkit/host_access.h"
#include "exportkit/text_encoding.h"
#include "exportkit/text_runs.h"
#include "html_images.h"
#include "htmlkit/css_style.h"
#include "htmlkit/markup_ids.h"
#include "htmlkit/table_layout.h"
#include "platform/codepage.h"
#include "sdk/color_rgb.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_records.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;
using namespace lm::htmlkit;

// A paragraph's alignment as a CSS keyword; 0 for left.
uint32_t AlignKeyword(int16_t alignment) {
  switch (alignment) {
    case -1: return kCssRight;
    case 1: return kCssCenter;
    case 4: return kCssJustify;
    default: return 0;
  }
}

struct Paragraph {
  size_t first, end;  // characters [first, end)
  uint32_t align;
};

// The paragraph format of the run holding character `index`; null for a
// default paragraph.
const lm::ParagraphFormat* FormatAt(const lm::TextObjectInfo& info, size_t index) {
  const auto* runs = info.runs != nullptr ? lm::RunsOf(info.runs) : nullptr;
  const int32_t runCount = info.runs != nullptr ? info.runs->runCount : 0;
  const int32_t formats = info.paragraphs != nullptr ? info.paragraphs->formatCount : 0;
  if (runs == nullptr || info.styles == nullptr || formats <= 0 || runCount <= 0) return nullptr;
  int32_t r = 0;
  while (r + 1 < runCount && runs[r + 1].first <= static_cast<int32_t>(index)) ++r;
  const int16_t number = info.styles[runs[r].style].paragraph;
  if (number < 1 || number > formats) return nullptr;
  return &lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs))[number - 1];
}

std::vector<Paragraph> Paragraphs(const lm::TextObjectInfo& info, const std::string& text) {
  std::vector<Paragraph> out;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const lm::ParagraphFormat* format = FormatAt(info, start);
    out.push_back({start, end, AlignKeyword(format != nullptr ? format->alignment : 0)});
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

struct StyledRun {
  size_t first, end;  // characters [first, end)
  CssStyleRecord style;
};

int32_t InkRgb(uint32_t ink) {
  const auto ref = static_cast<lm::InkRef>(ink);
  const auto* color = ink != 0 && Host().GetInkType(ref) == lm::kInkSolid
                          ? static_cast<const lm::ColorRecord*>(Host().GetInkData(ref))
                          : nullptr;
  return color != nullptr ? int32_t(lm::PackedRgbOf(*color) & 0xFFFFFF) : 0;
}

// The frame's look on the text box: a solid pen draws its border (1 pixel
// at least, else the pen's width). A text's fill is the colour of its
// characters here, so it gives the box no background: the text would vanish.
void SetFrameLook(lm::ObjectRef object, CssStyleRecord& box) {
  const lm::InkRef pen = Host().GetObjectPenInk(object);
  const lm::StrokeRef stroke = Host().GetObjectStroke(object);
  if (pen != 0 && stroke != 0 && Host().GetStrokeType(stroke) != 0 && Host().GetInkType(pen) == lm::kInkSolid &&
      Host().GetInkData(pen) != nullptr) {
    box[kStyleBorderColor] = InkRgb(uint32_t(pen));
    box[kStyleBorder] = kKeySolid;
    box[kStyleBorderWidth] = 1;
    const auto* data = static_cast<const lm::StrokeRecord*>(Host().GetStrokeData(stroke));
    if (data != nullptr && data->width > 0x10000) box[kStyleBorderWidth] = int32_t(std::lround(data->width / 65536.0));
    for (size_t margin : {kStyleMarginLeft, kStyleMarginTop}) {
      if (box[margin] != kStyleUnset && 2 * box[margin] > box[kStyleBorderWidth])
        box[margin] -= (box[kStyleBorderWidth] + 1) / 2;
    }
  }
}

lm::Fixed ScaleOf(int16_t num, int16_t den) { return num != 0 && den != 0 ? lm::Fixed(int64_t(num) * 65536 / den) : 0; }

// The CSS values of a run's host style.
CssStyleRecord RunStyle(const lm::TextStyle& style) {
  CssStyleRecord r;
  r[kStyleFont] = style.font;
  const lm::Fixed vertical = ScaleOf(style.scaleNum[1], style.scaleDen[1]);
  int64_t fixedSize = int64_t(style.size) << 16;
  if (vertical != 0 && vertical != 65536) fixedSize = fixedSize * vertical / 65536;
  r[kStyleFontSize] = int32_t(fixedSize >> 16);
  r[kStyleFontWeight] = (style.face & lm::kFaceBold) != 0 ? kKeyBold : kKeyNormal;
  r[kStyleFontStyle] = (style.face & lm::kFaceItalic) != 0 ? kKeyOblique : kKeyNormal;
  r[kStyleLetterSpacing] = kKeyNormal;
  r[kStyleFontStretch] = FontStretchKeyword(ScaleOf(style.scaleNum[0], style.scaleDen[0]), vertical);
  r[kStyleTextDecoration] = (style.face & lm::kFaceUnderline) != 0       ? kKeyUnderline
                            : (style.face & lm::kFaceStrikethrough) != 0 ? kKeyLineThrough
                                                                         : kKeyNone;
  r[kStyleColor] = InkRgb(style.ink);
  // The grey of a shadow; the value is told from a keyword by its high bit.
  r[kStyleTextShadow] = (style.face & lm::kFaceShadow) != 0 ? 0x1999999 : kKeyNone;
  r[kStyleVerticalAlign] = style.shift == 0 ? kKeyBaseline : style.shift > 0 ? kKeySub : kKeySuper;
  r[kStyleBackground] = kKeyNone;
  r[kStyleBorder] = kKeyNone;
  r[kStyleBorderColor] = kKeyNone;
  r[kStyleBorderWidth] = 0;
  r[kStyleLink] = 0;
  return r;
}

// The links of the text's linked runs by the record their styles name.
std::map<uint32_t, HtmlLink> AskRunLinks(const lm::TextObjectInfo& info, const RunLinkOf& runLinks) {
  std::vector<uint32_t> references;
  if (info.runs != nullptr && info.styles != nullptr && runLinks) {
    const lm::TextRun* runs = lm::RunsOf(info.runs);
    for (int32_t i = 0; i < info.runs->runCount; ++i) {
      const lm::TextStyle& style = info.styles[runs[i].style];
      if ((style.flags & lm::kRunLink) != 0 && style.extension > 0) references.push_back(uint32_t(style.extension));
    }
  }
  // Asking may read the text again, which ends the life of `info`'s tables:
  // the references are copied out first.
  std::map<uint32_t, HtmlLink> out;
  for (uint32_t reference : references)
    if (!out.contains(reference)) out[reference] = runLinks(reference);
  return out;
}

// The text's runs with their styles; a linked run's style holds the number
// of its link in `links`, counted from 1.
std::vector<StyledRun> StyledRuns(const lm::TextObjectInfo& info, size_t length,
                                  const std::map<uint32_t, HtmlLink>& linkOf, std::vector<HtmlLink>* links) {
  std::vector<StyledRun> out;
  if (info.runs == nullptr || info.styles == nullptr) return out;
  const lm::TextRun* runs = lm::RunsOf(info.runs);
  for (int32_t i = 0; i < info.runs->runCount; ++i) {
    const size_t first = size_t(std::max(runs[i].first, 0));
    const size_t end = i + 1 < info.runs->runCount ? size_t(std::max(runs[i + 1].first, 0)) : length;
    if (first >= end) continue;
    const lm::TextStyle& style = info.styles[runs[i].style];
    StyledRun run{first, std::min(end, length), RunStyle(style)};
    const auto found = (style.flags & lm::kRunLink) != 0 ? linkOf.find(uint32_t(style.extension)) : linkOf.end();
    if (found != linkOf.end() && found->second.present) {
      const HtmlLink& link = found->second;
      auto known = std::find_if(links->begin(), links->end(),
                                [&link](const HtmlLink& l) { return l.href == link.href && l.target == link.target; });
      if (known == links->end()) known = links->insert(links->end(), link);
      run.style[kStyleLink] = int32_t(known - links->begin()) + 1;
    }
    out.push_back(run);
  }
  return out;
}

const CssStyleRecord* RunAt(const std::vector<StyledRun>& runs, size_t index) {
  for (const StyledRun& run : runs)
    if (run.first <= index && index < run.end) return &run.style;
  return nullptr;
}

constexpr uint32_t kLinkFieldBit = 0x4000;

// A linked run's own link, in the run's colour and decoration rather than
// the browser's link look. 1 ok.
int32_t OpenRunLink(MarkupNode& root, const CssStyleRecord& run, const CssStyleRecord& paragraph,
                    const HtmlLink& link) {
  CssStyleRecord look;
  for (size_t field : {kStyleColor, kStyleTextDecoration})
    look[field] = run.IsSet(field) ? run[field] : paragraph[field];
  return OpenLink(root, link, 0) && WriteCssStyle(root, look, {});
}

// The elements a run opens for what it changes of the paragraph's style:
// none, "i" for oblique, "b" for bold, "i" holding "b" for both, its link
// alone, else a "span" with the declarations and the link inside. The
// number opened, -1 when one failed.
int32_t OpenRunElements(MarkupNode& root, const CssStyleRecord& paragraph, const CssStyleRecord& run,
                        const FontFamilyText& family, const std::vector<HtmlLink>& links) {
  CssStyleRecord difference;
  if (!RunStyleDifference(paragraph, run, &difference)) return 0;
  const uint32_t mask = StyleFieldMask(difference);
  const bool oblique = difference[kStyleFontStyle] == kKeyOblique, bold = difference[kStyleFontWeight] == kKeyBold;
  if (mask == 0x08 && oblique) return root.AddChild(kTagI, kMarkupOpen, 0) != 0 ? 1 : -1;
  if (mask == 0x04 && bold) return root.AddChild(kTagB, kMarkupOpen, 0) != 0 ? 1 : -1;
  if (mask == 0x0C && bold && oblique)
    return root.AddChild(kTagI, kMarkupOpen, 0) != 0 && root.AddChild(kTagB, kMarkupOpen, 0) != 0 ? 2 : -1;
  const int32_t number = (mask & kLinkFieldBit) != 0 ? difference[kStyleLink] : 0;
  const HtmlLink* link = number > 0 && size_t(number) <= links.size() ? &links[size_t(number) - 1] : nullptr;
  int32_t opened = 0;
  if ((mask & ~kLinkFieldBit) != 0) {
    if (root.AddChild(kTagSpan, kMarkupOpen, 0) == 0 || WriteCssStyle(root, difference, family) == 0) return -1;
    opened = 1;
  }
  if (link != nullptr) {
    if (OpenRunLink(root, run, paragraph, *link) == 0) return -1;
    ++opened;
  }
  return opened;
}

// Where the host breaks the paragraph's lines: the starts of its lines
// after the first, except where a line ends the paragraph; `hyphenated`
// gets those where the line before breaks a word and shows a hyphen.
std::vector<size_t> LineBreaksIn(const lm::TextObjectInfo& info, const std::string& text, const Paragraph& p,
                                 std::vector<size_t>& hyphenated) {
  std::vector<size_t> breaks;
  const auto* lines = static_cast<const lm::TextLineEntry*>(info.lineHeights);  // the host's line table
  for (int32_t n = 1; info.lineStarts != nullptr && n < info.lineCount; ++n) {
    const auto start = size_t(std::clamp(info.lineStarts[n], 0, int32_t(text.size())));
    if (start > p.first && start < p.end && text[start - 1] != '\r' && text[start - 1] != '\n') {
      breaks.push_back(start);
      if (lines != nullptr && (lines[n - 1].flags & lm::kLineEndsHyphenated) != 0) hyphenated.push_back(start);
    }
  }
  return breaks;
}

// A piece of one line: its leading blanks kept (the browser would collapse
// them), the rest converted from its font's code page (the host's ANSI code
// page for a symbol face's) to the file's UTF-8.
int32_t WriteLineText(MarkupNode& root, std::string characters, uint32_t codePage, bool* lineStarted) {
  int32_t ok = 1;
  if (!*lineStarted) {
    size_t blanks = 0;
    while (blanks < characters.size() && characters[blanks] == ' ') ++blanks;
    for (size_t b = 0; ok && b < blanks; ++b) ok = root.AddText("&nbsp;", 0);
    characters.erase(0, blanks);
    *lineStarted = !characters.empty();
  }
  const char* escaped = characters.empty() ? "" : EscapeUtf8(characters.c_str(), codePage, nullptr);
  if (ok && escaped != nullptr && *escaped != '\0') ok = root.AddText(escaped, 0);
  return ok;
}

// The end of a line inside a paragraph: a line break, or for justified
// text only a break of the source, so that the browser justifies the lines.
int32_t LineEnd(MarkupNode& root, bool justified) {
  return justified ? root.AddChild(kMarkupNoName, kMarkupEmpty, 1) : root.AddChild(kTagBr, kMarkupEmpty, 0);
}

// A paragraph's indents and the space around it, in whole pixels, as the
// host lays them out: the first line's indent from the left margin, the
// space before and after as the top and bottom margins. None is written at 0.
int32_t WriteParagraphSpacing(MarkupNode& root, const lm::ParagraphFormat* format) {
  if (format == nullptr) return 1;
  const auto px = [](lm::Fixed v) { return int32_t(std::lround(v / 65536.0)); };
  const std::pair<uint32_t, int32_t> spacing[] = {{kCssTextIndent, px(format->firstLine)},
                                                  {kCssMarginLeft, px(format->leftMargin)},
                                                  {kCssMarginRight, px(format->rightMargin)},
                                                  {kCssMarginTop, px(format->spaceBefore)},
                                                  {kCssMarginBottom, px(format->spaceAfter)}};
  int32_t ok = 1;
  for (const auto& [property, value] : spacing)
    if (ok && value != 0) ok = root.AddStyleNumber(property, value, "px", 0);
  return ok;
}

int32_t OpenBoxAt(const lm::Rect32& area, MarkupNode& root) {
  return root.AddChild(kTagDiv, kMarkupOpen, 1) && root.AddAttribute(kAttrClass, "LmObject", 0) &&
         root.AddStyleKeyword(kCssPosition, kCssAbsolute, 0) && root.AddStyleNumber(kCssLeft, area.left, "px", 0) &&
         root.AddStyleNumber(kCssTop, area.top, "px", 0) &&
         root.AddStyleNumber(kCssWidth, area.right - area.left, "px", 0) &&
         root.AddStyleNumber(kCssHeight, area.bottom - area.top, "px", 0);
}

// One alignment for the whole text (not justified): the box is an eighth
// wider, and stays where the text is, so that the browser's own font has
// room before it wraps a line the host kept whole.
int32_t OpenPositionedBox(const std::vector<Paragraph>& paragraphs, const lm::Rect32& area, MarkupNode& root) {
  lm::Rect32 box = area;
  const uint32_t shared = paragraphs.front().align;
  const bool single =
      std::all_of(paragraphs.begin(), paragraphs.end(), [shared](const Paragraph& p) { return p.align == shared; });
  if (single && shared != kCssJustify) {
    const int32_t e = (area.right - area.left) / 16;
    box.left -= shared == kCssRight ? 2 * e : shared == kCssCenter ? e : 0;
    box.right = box.left + (area.right - area.left) + 2 * e;
  }
  return OpenBoxAt(box, root);
}

// What markup cannot show of the text's frame: a pen that is not a plain
// line in a plain colour, a fill that is not a plain colour (a gradient,
// a pattern), or painted text set in a slanted shape.
bool FrameNeedsImage(lm::ObjectRef object, const lm::TextObjectInfo& info) {
  if (Host().GetObjectHeader(object) == nullptr) return false;
  const auto other = [](uint32_t type) { return type != 0 && type != lm::kInkSolid; };
  const lm::InkRef pen = Host().GetObjectPenInk(object), fill = Host().GetObjectFillInk(object);
  const lm::StrokeRef stroke = Host().GetObjectStroke(object);
  const uint32_t penType = pen != 0 ? Host().GetInkType(pen) : 0, fillType = fill != 0 ? Host().GetInkType(fill) : 0;
  if (pen != 0 && stroke != 0) {
    const int32_t strokeType = Host().GetStrokeType(stroke);
    if ((strokeType != 0 && strokeType != 1) || (strokeType == 1 && other(penType))) return true;
  }
  if (other(fillType)) return true;
  // The link bit only says the frame is part of a story.
  const auto* shape = static_cast<const lm::TextShapeHeader*>(info.shapeBlock);
  const uint16_t kind = shape != nullptr ? uint16_t(shape->kind & ~lm::kShapeLinked) : 0;
  return (penType != 0 || fillType != 0) && kind != 0 && kind != lm::kShapeWrap;
}

}  // namespace

bool TextNeedsImage(lm::ObjectRef object, int32_t textRendering, const lm::Rect32* page) {
  if (textRendering == 3) return true;
  if (textRendering != 1 && textRendering != 2) return false;
  // A turn or a slant beyond 1/16 is beyond what markup text can show.
  lm::Matrix m{};
  if (Services().transform != nullptr && Services().transform->GetObjectTransform(object, &m) != 0) {
    const double a = m.m[0], b = m.m[1], c = m.m[3], d = m.m[4], limit = 4097.0 / 65536.0;
    for (double off : {a - 1.0, d - 1.0, b, c, d - a, c - b})
      if (std::abs(off) >= limit) return true;
  }
  lm::FixedRect bounds{};
  if (page != nullptr && Host().GetObjectBounds(object, &bounds) == 0) {
    const lm::Rect32 area = PixelArea(bounds);
    if (area.left < page->left || area.top < page->top || area.right > page->right || area.bottom > page->bottom)
      return true;
  }
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0) return false;
  // Vertical text has no markup of its own.
  if ((info.flags & lm::kTextVertical) != 0) return true;
  if (textRendering == 2) return false;
  if (FrameNeedsImage(object, info)) return true;
  if (info.runs == nullptr || info.styles == nullptr) return false;
  const lm::TextRun* runs = lm::RunsOf(info.runs);
  for (int32_t i = 0; i < info.runs->runCount; ++i) {
    const int32_t end = i + 1 < info.runs->runCount ? runs[i + 1].first : info.length;
    if (end <= runs[i].first) continue;
    const lm::TextStyle& style = info.styles[runs[i].style];
    // Outlines and drop shadows are drawn, not declared.
    if ((style.face & (lm::kFaceOutline | lm::kFaceShadow)) != 0) return true;
    // A run stretched one way more than 5 % against the other is drawn.
    const double h = ScaleOf(style.scaleNum[0], style.scaleDen[0]) / 65536.0;
    const double v = ScaleOf(style.scaleNum[1], style.scaleDen[1]) / 65536.0;
    if (h > 0 && v > 0 && h != v) return std::max(h, v) / std::min(h, v) > 1.05;
    const auto ink = static_cast<lm::InkRef>(style.ink);
    if (style.ink != 0 && Host().GetInkType(ink) != 0 && Host().GetInkType(ink) != lm::kInkSolid) return true;
    // A run with a frame of its own is drawn.
    if (style.frameStroke != 0 && Host().GetStrokeType(static_cast<lm::StrokeRef>(style.frameStroke)) != 0) return true;
    // So is a link style painted with more than a plain colour.
    if (LinkStyleNeedsPicture(style.flags, style.extension)) return true;
  }
  return false;
}

uint32_t TextCellFlags(lm::ObjectRef object) {
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return kBoxText | kBoxUnframedText;
  const std::string text(info.chars, static_cast<size_t>(std::max(info.length, 0)));
  const std::vector<Paragraph> paragraphs = Paragraphs(info, text);
  // The alignment most paragraphs have sets the cell's.
  std::vector<int32_t> alignments;
  for (const Paragraph& p : paragraphs) alignments.push_back(int32_t(p.align));
  int32_t count = 1;
  const auto shared = uint32_t(DominantParagraphValue(alignments, 0, &count));
  uint32_t flags = kBoxText | kBoxUnframedText;
  flags |= shared == kCssCenter ? 0u : shared == kCssRight ? uint32_t(kBoxAlignRight) : uint32_t(kBoxAlignLeft);
  // Text set in more than one way, or justified, needs the room it had.
  if (count > 1 || shared == kCssJustify) flags |= kBoxKeepSize;
  return flags;
}

int32_t OpenLink(MarkupNode& root, const HtmlLink& link, int32_t lineBreak) {
  if (root.AddChild(kTagA, kMarkupOpen, lineBreak) == 0) return 0;
  if (link.href.empty()) return root.AddAttribute(kAttrHref, "#", 0);
  return root.AddAttribute(kAttrHref, link.href.c_str(), 0) && root.AddAttribute(kAttrTarget, link.target.c_str(), 0);
}

std::vector<FramedBox> FramedTextBoxes(lm::ObjectRef object, bool positioned) {
  std::vector<FramedBox> out;
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr || info.lineStarts == nullptr ||
      info.lineHeights == nullptr)
    return out;
  // The host keeps no paragraph format for paragraphs set as the default:
  // the link alone makes the text framed.
  if ((info.flags & lm::kTextLinked) == 0) return out;
  const lm::ObjectHeader* header = Host().GetObjectHeader(object);
  if (header == nullptr) return out;
  const std::string text(info.chars, static_cast<size_t>(std::max(info.length, 0)));
  const auto* lines = static_cast<const lm::TextLineEntry*>(info.lineHeights);
  const double frameLeft = header->frame.left / 65536.0, frameTop = header->frame.top / 65536.0;
  const double columnHeight = (header->frame.bottom - header->frame.top) / 65536.0;
  bool paragraphStart = true;
  for (int32_t n = 0; n < info.lineCount; ++n) {
    const size_t first = size_t(std::clamp(info.lineStarts[n], 0, info.length));
    const size_t end = size_t(std::clamp(info.lineStarts[n + 1], int32_t(first), info.length));
    size_t shown = end;
    while (shown > first && (text[shown - 1] == '\r' || text[shown - 1] == '\n')) --shown;
    const bool endsParagraph = shown < end;
    if (!paragraphStart) {
      // The paragraph's further lines flow in its box.
      out.back().end = shown;
      paragraphStart = endsParagraph;
      continue;
    }
    paragraphStart = endsParagraph;
    const lm::TextLineEntry& line = lines[n];
    const lm::ParagraphFormat* format = FormatAt(info, first);
    const int16_t alignment = format != nullptr ? format->alignment : 0;
    // Edges rounded alike, so that boxes of lines that meet do not overlap.
    const double x = frameLeft + line.left / 65536.0, y = frameTop + line.top / 65536.0;
    const auto left = int32_t(std::lround(x)), top = int32_t(std::lround(y));
    const int32_t width = std::max(1, int32_t(std::lround(x + line.width / 65536.0)) - left);
    const int32_t height = std::max(1, int32_t(std::lround(y + line.height / 65536.0)) - top);
    // A lead-in: the paragraph's first characters over its first lines,
    // its width measured by the host.
    const bool leadIn = format != nullptr && format->dropCap > 0 && format->dropCapChars >= 1 &&
                        format->dropCapLines >= 1 && shown > first;
    if (leadIn) {
      const int32_t leadWidth = format->dropCap >> 16;
      const size_t leadEnd = std::min(shown, first + size_t(format->dropCapChars));
      int32_t leadHeight = height * format->dropCapLines;
      const int32_t slack = int32_t(columnHeight) - leadHeight;
      if (slack > 0 && positioned) leadHeight = int32_t(columnHeight);
      out.push_back({{top, left, top + leadHeight, left + std::max(leadWidth, 1)}, first, leadEnd, alignment});
      // The rest beside it, no wider than the line less the lead-in.
      const int32_t restWidth = std::max(1, width - leadWidth);
      const int32_t w2 = positioned ? restWidth + restWidth / 4 : restWidth;
      out.push_back({{top, left + leadWidth, top + height, left + leadWidth + w2}, leadEnd, shown, alignment});
      continue;
    }
    const int32_t q = positioned ? width / 4 : 0;
    const int32_t moved = alignment == -1 ? q : alignment == 1 ? q / 2 : 0;
    out.push_back({{top, left - moved, top + height, left - moved + width + q}, first, shown, alignment});
  }
  return out;
}

uint32_t FramedBoxCellFlags(const FramedBox& box) {
  const uint32_t base = kBoxText | kBoxFramedParagraph;
  return box.alignment == 1 ? base : box.alignment == -1 ? base | kBoxAlignRight : base | kBoxAlignLeft;
}

int32_t WriteTextBox(lm::ObjectRef object, const lm::Rect32& area, const HtmlLink& link, const RunLinkOf& runLinks,
                     MarkupNode& root, FontFamilies& fonts, bool positioned, const FramedBox* framed) {
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return 0;
  const std::map<uint32_t, HtmlLink> linkOf = AskRunLinks(info, runLinks);
  if (!linkOf.empty() && (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr)) return 0;
  const std::string text(info.chars, static_cast<size_t>(std::max(info.length, 0)));
  std::vector<Paragraph> paragraphs = Paragraphs(info, text);
  if (framed != nullptr) {
    // The paragraph the box holds, cut to the box's characters.
    std::vector<Paragraph> part;
    for (Paragraph p : paragraphs) {
      if (p.end < framed->first || p.first > framed->end || (p.first == framed->end && framed->end > framed->first))
        continue;
      p.first = std::max(p.first, framed->first);
      p.end = std::min(p.end, framed->end);
      part.push_back(p);
      break;
    }
    if (part.empty()) return 1;
    paragraphs = std::move(part);
  }
  std::vector<HtmlLink> links;
  const std::vector<StyledRun> runs = StyledRuns(info, text.size(), linkOf, &links);
  const FontFamilyText family = [&fonts](int32_t font) { return fonts.ValueOf(int16_t(font)); };
  // In a table cell the cell is the box: the font goes on it. A box of
  // framed text has its size already.
  int32_t ok = !positioned         ? 1
               : framed != nullptr ? OpenBoxAt(framed->area, root)
                                   : OpenPositionedBox(paragraphs, area, root);
  // The box takes its first run's font and colour in the size most of its
  // characters have, and the plain look; it declares what differs from the
  // defaults, its paragraphs and runs what they change of it.
  CssStyleRecord box = runs.empty() ? DefaultCssStyle() : runs.front().style, declarations;
  std::vector<std::pair<int32_t, int32_t>> sizes;
  for (const StyledRun& run : runs) sizes.push_back({run.style[kStyleFontSize], int32_t(run.end - run.first)});
  box[kStyleFontSize] = DominantRunValue(sizes, box[kStyleFontSize]);
  for (size_t field : {kStyleFontWeight, kStyleFontStyle, kStyleLetterSpacing, kStyleTextDecoration,
                       kStyleVerticalAlign, kStyleLineHeight, kStyleTextAlign})
    box[field] = DefaultCssStyle()[field];
  SetFrameLook(object, box);
  StyleDifference(DefaultCssStyle(), box, &declarations);
  const int32_t size = box[kStyleFontSize] > 0 ? box[kStyleFontSize] : 12;
  ok = ok && root.AddStyleNumber(kCssLineHeight, size + size / 5, "px", 0) &&
       WriteCssStyle(root, declarations, family) && root.AddStyleNumber(kCssMargin, 0, "px", 0);
  if (ok && link.present) ok = OpenLink(root, link, 1);
  for (size_t i = 0; ok && i < paragraphs.size(); ++i) {
    const Paragraph& p = paragraphs[i];
    ok = root.AddChild(kTagDiv, kMarkupOpen, 1) && root.AddAttribute(kAttrClass, "LmParagraph", 0) &&
         (p.align == 0 || root.AddStyleKeyword(kCssTextAlign, p.align, 0));
    // A framed paragraph's box stands where its first line does already.
    if (ok && framed == nullptr) ok = WriteParagraphSpacing(root, FormatAt(info, p.first));
    const CssStyleRecord* first = RunAt(runs, p.first);
    CssStyleRecord paragraph = first != nullptr ? *first : box, difference;
    // Links are the runs' own: a paragraph opening with a linked run does
    // not carry the link over the rest of it.
    paragraph[kStyleLink] = 0;
    if (ok && RunStyleDifference(box, paragraph, &difference)) ok = WriteCssStyle(root, difference, family);
    // An empty paragraph keeps its height.
    if (ok && p.end == p.first) ok = root.AddText("&nbsp;", 0);
    std::vector<size_t> hyphenated;
    const std::vector<size_t> breaks = LineBreaksIn(info, text, p, hyphenated);
    bool lineStarted = false;
    for (const StyledRun& run : runs) {
      const size_t from = std::max(run.first, p.first), to = std::min(run.end, p.end);
      if (!ok || from >= to) continue;
      const int32_t opened = OpenRunElements(root, paragraph, run.style, family, links);
      ok = opened >= 0;
      uint32_t codePage = FontCodePage(int16_t(run.style[kStyleFont]));
      if (codePage == platform::CP_SYMBOL || codePage == platform::CP_DINGBATS) codePage = GetAnsiCodePage();
      // The run's characters line by line, each host line ending where the
      // document's does.
      for (size_t at = from; ok && at < to;) {
        const auto next = std::upper_bound(breaks.begin(), breaks.end(), at);
        const size_t end = next != breaks.end() && *next < to ? *next : to;
        ok = WriteLineText(root, text.substr(at, end - at), codePage, &lineStarted);
        if (ok && std::binary_search(breaks.begin(), breaks.end(), end)) {
          // A broken word keeps its hyphen where the document's line ends.
          if (std::binary_search(hyphenated.begin(), hyphenated.end(), end)) ok = root.AddText("-", 0);
          ok = ok && LineEnd(root, p.align == kCssJustify);
          lineStarted = false;
        }
        at = end;
      }
      // Text after a line break is a run node of its own: it ends before
      // the run's elements do.
      for (MarkupNode* open = root.CurrentChild(0);
           ok && open != nullptr && open != &root && open->tag() == kMarkupNoName; open = root.CurrentChild(0))
        root.CloseChild(0);
      for (int32_t k = 0; ok && k < opened; ++k) root.CloseChild(0);
    }
    // Closed as an element: text after a run's element is a run of its own
    // that CloseChild would take for the paragraph.
    if (ok) root.AddChild(kTagDiv, kMarkupClose, 0);
  }
  if (ok && link.present) root.CloseChild(0);
  if (ok && positioned) root.CloseChild(1);
  return ok;
}

}  // namespace lm::webpage
