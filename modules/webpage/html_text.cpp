#include "html_text.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "exportkit/font_families.h"
#include "exportkit/host_access.h"
#include "exportkit/text_encoding.h"
#include "htmlkit/markup_ids.h"
#include "htmlkit/table_layout.h"
#include "sdk/color_rgb.h"
#include "sdk/text_records.h"

namespace lm::webpage {
namespace {

using namespace lm::exportkit;
using namespace lm::htmlkit;

constexpr uint32_t kTagBr = 1035;
constexpr uint32_t kCssFontFamily = 2061;
constexpr uint32_t kCssFontStyle = 2062;
constexpr uint32_t kCssFontSize = 2063;
constexpr uint32_t kCssFontWeight = 2065;
constexpr uint32_t kCssLineHeight = 2068;
constexpr uint32_t kCssTextAlign = 2071;
constexpr uint32_t kCssMargin = 2078;
constexpr uint32_t kCssBold = 2084;
constexpr uint32_t kCssItalic = 2085;
constexpr uint32_t kCssColor = 2098;
constexpr uint32_t kCssRight = 2099;
constexpr uint32_t kCssCenter = 2100;
constexpr uint32_t kCssJustify = 2101;

std::string ColorOfInk(uint32_t ink) {
  const auto ref = static_cast<lm::InkRef>(ink);
  const auto* color = ink != 0 && Host().GetInkType(ref) == lm::kInkSolid
                          ? static_cast<const lm::ColorRecord*>(Host().GetInkData(ref))
                          : nullptr;
  if (color == nullptr) return "#000000";
  char text[8];
  std::snprintf(text, sizeof text, "#%06X", lm::PackedRgbOf(*color) & 0xFFFFFF);
  return text;
}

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

std::vector<Paragraph> Paragraphs(const lm::TextObjectInfo& info, const std::string& text) {
  const auto* runs = info.runs != nullptr ? lm::RunsOf(info.runs) : nullptr;
  const int32_t runCount = info.runs != nullptr ? info.runs->runCount : 0;
  const int32_t formats = info.paragraphs != nullptr ? info.paragraphs->formatCount : 0;
  auto formatAt = [&](size_t index) -> const lm::ParagraphFormat* {
    if (runs == nullptr || info.styles == nullptr || formats <= 0) return nullptr;
    int32_t r = 0;
    while (r + 1 < runCount && runs[r + 1].first <= static_cast<int32_t>(index)) ++r;
    const int16_t number = info.styles[runs[r].style].paragraph;
    if (number < 1 || number > formats) return nullptr;
    return &lm::FormatsOf(const_cast<lm::TextStyleBlock*>(info.paragraphs))[number - 1];
  };
  std::vector<Paragraph> out;
  for (size_t start = 0; start <= text.size();) {
    size_t end = text.find_first_of("\r\n", start);
    if (end == std::string::npos) end = text.size();
    const lm::ParagraphFormat* format = formatAt(start);
    out.push_back({start, end, AlignKeyword(format != nullptr ? format->alignment : 0)});
    if (end == text.size()) break;
    start = end + 1;
  }
  return out;
}

// One alignment for the whole text (not justified): the box is an eighth
// wider, and stays where the text is, so that the browser's own font has
// room before it wraps a line the host kept whole.
int32_t OpenPositionedBox(const std::vector<Paragraph>& paragraphs, const lm::Rect32& area, MarkupNode& root) {
  int32_t left = area.left, width = area.right - area.left;
  const uint32_t shared = paragraphs.front().align;
  const bool single =
      std::all_of(paragraphs.begin(), paragraphs.end(), [shared](const Paragraph& p) { return p.align == shared; });
  if (single && shared != kCssJustify) {
    const int32_t e = width / 16;
    left -= shared == kCssRight ? 2 * e : shared == kCssCenter ? e : 0;
    width += 2 * e;
  }
  return root.AddChild(kTagDiv, kMarkupOpen, 1) && root.AddAttribute(kAttrClass, "LmObject", 0) &&
         root.AddStyleKeyword(kCssPosition, kCssAbsolute, 0) && root.AddStyleNumber(kCssLeft, left, "px", 0) &&
         root.AddStyleNumber(kCssTop, area.top, "px", 0) && root.AddStyleNumber(kCssWidth, width, "px", 0) &&
         root.AddStyleNumber(kCssHeight, area.bottom - area.top, "px", 0);
}

}  // namespace

uint32_t TextCellFlags(lm::ObjectRef object) {
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return kBoxText | kBoxUnframedText;
  const std::string text(info.chars, static_cast<size_t>(std::max(info.length, 0)));
  const std::vector<Paragraph> paragraphs = Paragraphs(info, text);
  const uint32_t shared = paragraphs.front().align;
  const bool single =
      std::all_of(paragraphs.begin(), paragraphs.end(), [shared](const Paragraph& p) { return p.align == shared; });
  uint32_t flags = kBoxText | kBoxUnframedText;
  flags |= shared == kCssCenter ? 0u : shared == kCssRight ? uint32_t(kBoxAlignRight) : uint32_t(kBoxAlignLeft);
  // Text set in more than one way, or justified, needs the room it had.
  if (!single || shared == kCssJustify) flags |= kBoxKeepSize;
  return flags;
}

int32_t WriteTextBox(lm::ObjectRef object, const lm::Rect32& area, const std::string& link, MarkupNode& root,
                     FontFamilies& fonts, bool positioned) {
  lm::TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.chars == nullptr) return 0;
  const std::string text(info.chars, static_cast<size_t>(std::max(info.length, 0)));
  const std::vector<Paragraph> paragraphs = Paragraphs(info, text);
  // In a table cell the cell is the box: the font goes on it.
  int32_t ok = positioned ? OpenPositionedBox(paragraphs, area, root) : 1;
  // The first run's style sets the box's font.
  if (ok && info.runs != nullptr && info.styles != nullptr && info.runs->runCount > 0) {
    const lm::TextStyle& style = info.styles[lm::RunsOf(info.runs)[0].style];
    const int32_t size = style.size > 0 ? style.size : 12;
    const std::string& family = fonts.ValueOf(style.font);
    ok = root.AddStyleNumber(kCssFontSize, size, "px", 0) &&
         root.AddStyleNumber(kCssLineHeight, size + size / 5, "px", 0) &&
         root.AddStyle(kCssColor, ColorOfInk(style.ink).c_str(), 0) &&
         (family.empty() || root.AddStyle(kCssFontFamily, family.c_str(), 0)) &&
         ((style.face & lm::kFaceBold) == 0 || root.AddStyleKeyword(kCssFontWeight, kCssBold, 0)) &&
         ((style.face & lm::kFaceItalic) == 0 || root.AddStyleKeyword(kCssFontStyle, kCssItalic, 0));
  }
  ok = ok && root.AddStyleNumber(kCssMargin, 0, "px", 0);
  if (ok && !link.empty()) ok = root.AddChild(kTagA, kMarkupOpen, 1) && root.AddAttribute(kAttrHref, link.c_str(), 0);
  for (size_t i = 0; ok && i < paragraphs.size(); ++i) {
    const Paragraph& p = paragraphs[i];
    ok = root.AddChild(kTagDiv, kMarkupOpen, 1) && root.AddAttribute(kAttrClass, "LmParagraph", 0) &&
         (p.align == 0 || root.AddStyleKeyword(kCssTextAlign, p.align, 0));
    const std::string line = text.substr(p.first, p.end - p.first);
    // Host text is in the ANSI code page; the file is UTF-8 and says so. An
    // empty paragraph keeps its height.
    const char* escaped = line.empty() ? "&nbsp;" : EscapeUtf8(line.c_str(), GetAnsiCodePage(), nullptr);
    if (ok && escaped != nullptr && *escaped != '\0') ok = root.AddText(escaped, 0);
    if (ok) root.CloseChild(0);
  }
  if (ok && !link.empty()) root.CloseChild(0);
  if (ok && positioned) root.CloseChild(1);
  return ok;
}

}  // namespace lm::webpage
