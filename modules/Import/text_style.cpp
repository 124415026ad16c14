// The picture's text output: the run style and paragraph record made from
// the text state, the bullet at the start of a paragraph, and the layout
// and placement of a finished text object.
#include <cmath>
#include <cstring>
#include <numeric>

#include "font_names.h"
#include "import_status.h"
#include "picture.h"
#include "sdk/byte_order.h"
#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr uint32_t kRatioMark = 1u << 28;
constexpr int32_t kLargestRatioPart = 0x0fff;
constexpr double kFirstIndentShift = 30.0;
constexpr uint32_t kBulletRunMode = obj::kImportedRunFields;
constexpr uint8_t kBulletBlank = 183;
constexpr uint32_t kParagraphLayoutBits = 0x7;

TextRecord* TextStyleActiveText() { return ModuleHostGlobals->hostContext->activeText; }

// The expansion factor as a ratio of small whole numbers, each at least 1.
void ExpansionRatio(double e, int32_t& numerator, int32_t& denominator) {
  numerator = denominator = 1;
  if (!(std::fabs(e - 1.0) >= 0.1) || !std::isfinite(e) || e <= 0.0) return;
  int32_t den = 1000;
  int32_t num = int32_t(std::lround(std::min(e, 4.0) * den));
  const int32_t g = std::gcd(num, den);
  num /= g == 0 ? 1 : g;
  den /= g == 0 ? 1 : g;
  while (num > kLargestRatioPart || den > kLargestRatioPart) {
    num /= 2;
    den /= 2;
  }
  numerator = std::max(num, 1);
  denominator = std::max(den, 1);
}

InkRef AddColourInk(const CColorDef& colour) {
  ColorRecord record{};
  colour.ToColorRecord(record);
  return Host().AddInk(kInkSolid, &record, sizeof record, nullptr);
}

Fixed SpaceOf(int32_t mode, double spacing, double fontSize) {
  if (mode == 1) return spacing > 0.0 ? TruncToFixed(spacing * fontSize) : 0;
  return TruncToFixed(spacing);
}

}  // namespace

TextStyle CPicture::MakeTextStyle(const TextBundle& bundle, CTextDef& text) {
  TextStyle style{};
  const double f = ScaleRatioAbove(text.orientation) != 0.0 ? std::fabs(text.orientation.betweenSine) : 1.0;
  // Text before any character height keeps the font's size.
  if (f * text.characterHeight > 0.0) SetTextSize(text.textFont, f * text.characterHeight, text.sizeKind);
  double size = text.textFont.size;
  int32_t level = 0;
  if (textState.baselineMode == 1 || textState.baselineMode == 2) {
    level = textState.baselineMode == 1 ? -1 : 1;
    size /= 2.0;
  }
  int32_t numerator = 1, denominator = 1;
  ExpansionRatio(bundle.expansion, numerator, denominator);
  const Fixed letterSpacing = TruncToFixed(bundle.spacing * text.characterHeight);

  const EdgeBundle& edge = edgeBundles[0];
  bool outline = edge.visibility != 0;
  StrokeRecord stroke{};
  if (outline) {
    stroke = MakeStrokeRecord(edge.width);
    if (edge.second == 0) {
      outline = textState.outlineColourMode == 1;
      stroke.width = stroke.height = 1;
    }
  }
  InkRef fillInk = 0, outlineInk = 0;
  StrokeRef outlineStroke = 0;
  if (textState.textFillMode == 0) fillInk = AddColourInk(bundle.colour);
  if ((textState.textFillMode == 0 || textState.textFillMode == 1) && outline && !IsPdfImport()) {
    outlineInk = AddColourInk(textState.outlineColourMode == 1 ? textState.outlineColour : bundle.colour);
    outlineStroke = Host().NewStroke(1);
    Host().SetStrokeRecord(&outlineStroke, &stroke, sizeof stroke);
  }

  style.font = text.textFont.fontNumber;
  uint8_t face = uint8_t(text.textFont.style);
  const int32_t underline = textState.underlineMode;
  if (underline == 1 || underline == 3 || underline == 4) face |= kFaceUnderline;
  if (underline == 5) face |= 0x80;
  style.face = face;
  const Fixed fixedSize = TruncToFixed(size);
  style.size = int16_t(fixedSize >> 16);
  style.sizeFraction = uint16_t(fixedSize & 0xFFFF);
  style.ink = uint32_t(fillInk);
  style.kerning = letterSpacing;
  StoreLE32(reinterpret_cast<uint8_t*>(style.scaleNum), uint32_t(numerator) | kRatioMark);
  StoreLE32(reinterpret_cast<uint8_t*>(style.scaleDen), uint32_t(denominator) | kRatioMark);
  style.shift = Fixed(level * 65536);
  style.frameInk = uint32_t(outlineInk);
  style.frameStroke = uint32_t(outlineStroke);
  return style;
}

ParagraphFormat CPicture::MakeParagraphRecord(const CTextDef& text) const {
  ParagraphFormat record{};
  record.alignment = text.paragraphAlignment == 1 ? -1 : (text.paragraphAlignment == 2 ? 1 : 0);
  const double first =
      text.indents[0] != 0.0 && text.indents[1] != 0.0 ? text.indents[0] - kFirstIndentShift : text.indents[0];
  record.firstLine = TruncToFixed(first);
  record.leftMargin = TruncToFixed(text.indents[1]);
  record.rightMargin = TruncToFixed(text.indents[2]);
  record.spaceBefore = SpaceOf(text.paragraphSpacingMode, text.paragraphSpacing[0], text.textFont.size);
  record.spaceAfter = SpaceOf(text.paragraphSpacingMode, text.paragraphSpacing[1], text.textFont.size);
  if (TextRecord* active = TextStyleActiveText()) {
    active->copyFlags &= ~kParagraphLayoutBits;
    if (!text.textFrames.empty()) {
      const int32_t mode = text.textFrames.front().frameModes[0];
      if (mode == 1) active->copyFlags |= 2;
      if (mode == 2) active->copyFlags |= 1;
    }
  }
  return record;
}

uint8_t CPicture::InsertBullet(obj::CTextObj& builder, const TextBundle& bundle, CTextDef& text) {
  if (text.currentBullet < 0) return 0;
  const auto found = text.bullets.find(text.currentBullet);
  if (found == text.bullets.end() || found->second.kind != 1) return 0;
  const BulletEntry& entry = found->second;
  TextBundle bulletBundle = bundle;
  bulletBundle.colour = entry.font.colour;
  const PictureTextState savedState = textState;
  const CFontInfo savedFont = text.textFont;
  text.characterHeight = entry.font.size - 4.0 * text.currentBullet;
  textState.baselineMode = 0;
  textState.underlineMode = entry.font.underlineMode;
  textState.secondTextColour = entry.font.secondColour;
  textState.outlineColourMode = 0;
  text.textFont.fontNumber = entry.font.fontNumber;
  text.textFont.style = entry.font.style;
  text.textFont.size = entry.font.size;
  text.textFont.mapped = entry.font.mapped;
  text.textFont.vertical = entry.font.vertical;
  text.textFont.name = entry.font.name;
  const TextStyle style = MakeTextStyle(bulletBundle, text);
  const char characters[2] = {char(entry.character == ' ' ? kBulletBlank : entry.character), '\t'};
  builder.InsertTextRun(text.insertionPosition, characters, 2, &style, kBulletRunMode, text.runScale, false);
  text.insertionPosition += 2;
  textState = savedState;
  text.textFont = savedFont;
  text.characterHeight = entry.font.size;
  return 1;
}

void CPicture::LayoutFramedText(CTextDef& text) {
  for (obj::CTextObj& frame : text.textFrames) {
    if (frame.object == -1) continue;
    frame.BeginTextEdit();
    frame.RecalcTextLayout();
    frame.EndTextEdit();
  }
  ApplyObjectPlacement(text, DPoint());
}

void CPicture::LayoutText(CTextDef& text) {
  obj::CTextObj& object = text.textObject;
  if (object.object == -1) return;
  if (Host().GetObjectField(object.object, obj::kTextKindField) == 0) {
    LayoutFramedText(text);
    return;
  }
  object.BeginTextEdit();
  FixedRect bounds{};
  object.GetBounds(&bounds);
  const double width = std::fabs((bounds.right - bounds.left) / 65536.0);
  int32_t horizontal = text.horizontalAlignment;
  if (horizontal == 0) horizontal = text.textPath == 0 ? 1 : (text.textPath == 1 ? 3 : 2);
  const double h = horizontal == 2 ? -width / 2.0 : (horizontal == 3 ? -width : 0.0);
  int32_t vertical = text.verticalAlignment;
  if (vertical == 0) vertical = text.textPath == 3 ? 1 : 4;
  double v = 0.0;
  TextRecord* active = TextStyleActiveText();
  if (active != nullptr && active->lineHeights != nullptr &&
      Host().GetBlockSize(active->lineHeights) >= sizeof(TextLineEntry)) {
    TextLineEntry line{};
    std::memcpy(&line, active->lineHeights, sizeof line);
    // The first line's height and its baseline below the top.
    const double a = line.height / 65536.0, b = line.ascent / 65536.0;
    if (vertical == 3) v = -a / 2.0;
    if (vertical == 4) v = -b;
    if (vertical == 5) v = -a;
  }
  object.RecalcTextLayout();
  object.EndTextEdit();
  // The box is set once the layout is done: this host's layout of whole
  // text sizes the object to its characters.
  if (text.boxWidth > 0.1 && text.boxHeight > 0.1) {
    object.GetBounds(&bounds);
    const FixedRect box{bounds.top, bounds.left, bounds.top + TruncToFixed(text.boxHeight),
                        bounds.left + TruncToFixed(text.boxWidth)};
    if (Suites().object != nullptr) Suites().object->SetObjectBoundsRect(object.object, &box);
  }
  ApplyObjectPlacement(text, DPoint(h, v));
}

}  // namespace lm::import
