// TEXT: one host text object in the entity's font, at a size whose capitals
// stand as high as the entity's height, placed by its justification and
// turned by its rotation and the inserting block's.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>

#include "dxf_colors.h"
#include "dxf_converters.h"
#include "dxf_entities.h"
#include "dxf_entity_groups.h"
#include "dxf_layers.h"
#include "dxf_page_fitting.h"
#include "dxf_services.h"
#include "dxf_shapes.h"
#include "dxf_state.h"
#include "dxf_stream.h"
#include "dxf_text.h"
#include "dxf_text_codes.h"
#include "platform/fonts.h"
#include "platform/gdi.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/text_records.h"

namespace lm::cadbridge {
namespace {

constexpr double kTextDegreesPerRadian = 57.29577951307855;
constexpr Fixed kTenPoints = 10 << 16;
constexpr Fixed kFloorSize = 8 << 16;
constexpr size_t kTextLimit = 256, kNameLimit = 32;
constexpr uint32_t kSolidInk = 1;
// Sizes tried for a raised text that reaches off a fitted page.
constexpr int kShrinkTries = 3;

// The font's metrics at 100 points; a font the platform cannot make answers
// plain proportions.
struct FontMetrics {
  double ascent = 80, descent = 20, internalLeading = 0, externalLeading = 0;
  int family = 0;
};

FontMetrics MetricsAt100(int16_t font) {
  FontMetrics m;
  uint8_t name[256] = {};
  Host().GetFontName(font, name);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  if (dc == nullptr) return m;
  platform::LOGFONTA request{};
  request.lfHeight = -100;
  std::snprintf(request.lfFaceName, sizeof request.lfFaceName, "%.*s", int(name[0]), name + 1);
  platform::HFONT handle = platform::CreateFontIndirectA(&request);
  platform::HGDIOBJ before = handle != nullptr ? platform::SelectObject(dc, handle) : nullptr;
  platform::TEXTMETRICA tm{};
  if (handle != nullptr && platform::GetTextMetricsA(dc, &tm) != 0 && tm.tmAscent > 0) {
    m.ascent = double(tm.tmAscent), m.descent = double(tm.tmDescent);
    m.internalLeading = double(tm.tmInternalLeading), m.externalLeading = double(tm.tmExternalLeading);
    m.family = tm.tmPitchAndFamily >> 4;
  }
  if (before != nullptr) platform::SelectObject(dc, before);
  if (handle != nullptr) platform::DeleteObject(handle);
  platform::DeleteDC(dc);
  return m;
}

// The size whose capitals (ascent less internal leading) are `height` high.
Fixed PointSizeForHeight(Fixed height, const FontMetrics& m) {
  const double cap = std::max(1.0, m.ascent - m.internalLeading);
  double size = FixedToDouble(height) * 100.0 / cap;
  const double r = m.ascent / 100.0;
  if (m.family == 0 || r < 1.0)
    size /= r;
  else if (r > 1.0)
    size *= r;
  return DoubleToFixed(size);
}

int16_t ReadTextGroups(DxfTextRecord* r) {
  std::string value;
  return ForEachGroup([&](int16_t code) {
    int16_t status = kStatusOk;
    if (GroupCodeWithin(code, 10, 30) && code % 10 == 0)
      status = DxfReadReal(&r->insertion[code / 10 - 1]);
    else if (GroupCodeWithin(code, 11, 31) && code % 10 == 1)
      status = DxfReadReal(&r->alignment[code / 10 - 1]);
    else if (GroupCodeWithin(code, 210, 230) && code % 10 == 0)
      status = DxfReadReal(&r->extrusion[(code - 210) / 10]);
    else if (code == 40)
      status = DxfReadReal(&r->height);
    else if (code == 41)
      status = DxfReadReal(&r->widthFactor);
    else if (code == 50)
      status = DxfReadReal(&r->rotation);
    else if (code == 62)
      status = DxfReadGroupCode(&r->colour);
    else if (code == 72)
      status = DxfReadGroupCode(&r->justification);
    else if (code == 70)
      status = DxfReadGroupCode(&r->attributeFlags);
    else if (code == 1)
      status = DxfReadString(r->text, kTextLimit);
    else if ((status = DxfReadString(value, kDxfValueLimit)) != kStatusOk)
      return status;
    else if (code == 7)
      r->style = value.substr(0, kNameLimit);
    else if (code == 999 && value.size() < kNameLimit)
      r->font = value;
    else if (code == 8 && (status = SelectLayer(value)) == kStatusOk)
      r->colour = Import().currentColor;  // a 62 before the layer gives way to the layer's colour
    return status;
  });
}

// The turn a block's matrix gives: the direction of its x axis.
double InsertRotation(const BlockMatrix& m) {
  double origin[3] = {0, 0, 0}, x[3] = {1, 0, 0};
  ApplyBlockMatrix(m, origin), ApplyBlockMatrix(m, x);
  const double dx = x[0] - origin[0], dy = x[1] - origin[1];
  if (dx == 0) return dy >= 0 ? 90 : 270;
  double angle = std::atan(dy / dx) * kTextDegreesPerRadian;
  CompleteAngle(dx, dy, &angle);
  return angle;
}

// Colour 7, and by-block colour under a current 7, take the host's default
// text ink; where the host has none, colour 7 is black, as on a white sheet
// (a text without ink draws nothing). *made tells that a new ink was added.
InkRef TextInkForColor(int16_t colour, bool* made) {
  *made = false;
  const HostContext* context = ModuleHostGlobals->hostContext;
  const int16_t current = Import().currentColor;
  const bool seven = colour == 7 || (colour == 0 && current == 7);
  if (seven && context != nullptr && context->defaultTextInk != 0) return context->defaultTextInk;
  ColorRecord record{};
  DxfColorToColorRecord(&record, colour == 0 ? current : colour);
  *made = true;
  return Host().AddInk(kSolidInk, &record, sizeof record, "");
}

FixedRect PlacementBox(const DxfTextRecord& r, const FixedPoint& p1, const FixedPoint& p2, Fixed h,
                       int16_t* alignment) {
  // Sums in 64 bits, kept at the Fixed limits as the host's arithmetic keeps them.
  FixedRect box{SaturateToInt32(int64_t{p1.v} - h), p1.h, p1.v, p1.h};
  *alignment = 0;
  switch (r.justification) {
    case 2:
      *alignment = -1;
      box.left = p2.h, box.right = SaturateToInt32(int64_t{p2.h} + kTenPoints);
      break;
    case 3:
    case 5:
      *alignment = 4;
      box.right = SaturateToInt32(int64_t{p1.h} + kTenPoints);
      break;
    case 4:
      *alignment = 4;
      box.bottom = SaturateToInt32(int64_t{p2.v} + h / 2);
      box.right = SaturateToInt32(2 * int64_t{p2.h} - p1.h);
      break;
    default: break;
  }
  if (box.right < box.left) box.right = SaturateToInt32(int64_t{box.left} + kTenPoints);
  return box;
}

// The text in runs: each "%%u" toggles the underline, an empty run included.
void InsertUnderlineRuns(const std::string& text, TextStyle* style, TextRecord** record) {
  std::string run;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text.compare(i, 3, "%%u") != 0) {
      run.push_back(text[i]);
      continue;
    }
    if (!run.empty()) {
      Host().InsertText(run.data(), int32_t(run.size()), record);
      Host().RecalcText(record);
      run.clear();
    }
    style->face ^= kFaceUnderline;
    Host().SetTextStyle(kSelectFont | kSelectFace | kSelectSize | kSelectInk, style, 0, record);
    i += 2;
  }
  Host().InsertText(run.data(), int32_t(run.size()), record);
  Host().RecalcText(record);
}

// Fills the text object in edit; answers the host's update result.
int16_t FillTextObject(ObjectRef object, const std::string& text, TextStyle* style, int16_t alignment, bool wraps) {
  HostGlobals& globals = *ModuleHostGlobals;
  globals.inTextUpdate = 1, globals.objectBuildFlag = 1, globals.textEditMode = 1;
  int16_t status = kStatusOutOfMemory;
  TextRecord** record = &globals.hostContext->activeText;
  if (Host().SetEditObject(object) != -1 && *record != nullptr) {
    Host().ActivateTextRecord(record);
    (*record)->autoWidth = wraps ? 0 : 1;
    Host().SetTextSelection(0, 0, record);
    ParagraphFormat format{};
    format.alignment = alignment;
    Host().SetParagraphFormat(record, kParaAlignment, &format);
    Host().SetTextStyle(kSelectFont | kSelectFace | kSelectSize | kSelectInk | kSelectScaling, style, 0, record);
    InsertUnderlineRuns(text, style, record);
    // A frame of a fixed width grows downwards to hold its wrapped lines.
    if (wraps) {
      Rect16 frame = (*record)->rect;
      Host().AdjustTextFrameRect(&frame, *record);
      (*record)->rect = frame;
    }
    status = Host().UpdateTextObject();
    Host().EndTextEdit();
  }
  globals.inTextUpdate = 0, globals.objectBuildFlag = 0, globals.textEditMode = 0;
  return status;
}

// What a text is built of once its points, font and turn are known.
struct TextPlan {
  FixedPoint p1{}, p2{};
  int16_t font = 0;
  FontMetrics metrics;
  double rotation = 0, wrap = 0;
};

// The text object at `size` points, placed and turned as the plan says; an
// object that fails half-way is removed.
int16_t BuildText(const DxfTextRecord& r, const TextPlan& plan, Fixed size, ObjectRef* out) {
  *out = -1;
  const FontMetrics& m = plan.metrics;
  const Fixed h = DoubleToFixed((m.ascent - m.externalLeading) * FixedToDouble(size) / 100.0);
  if (const int16_t status = NewObjectOfKind(out, kObjectText); status != kStatusOk) return DiscardObject(out, status);
  int16_t alignment = 0;
  FixedRect box = PlacementBox(r, plan.p1, plan.p2, h, &alignment);
  if (plan.wrap > 0) box.right = SaturateToInt32(int64_t{box.left} + DxfLengthToFixed(plan.wrap));
  Host().SetObjectBounds(&box, *out);
  bool newInk = false;
  TextStyle style{};
  style.font = plan.font;
  style.size = int16_t(size >> 16);
  style.sizeFraction = uint16_t(size & 0xFFFF);
  style.ink = TextInkForColor(r.colour, &newInk);
  const int16_t permille = int16_t(std::clamp(r.widthFactor, 0.01, 30.0) * 1000.0);
  style.scaleNum[0] = r.widthFactor == 1.0 ? 1 : permille, style.scaleDen[0] = r.widthFactor == 1.0 ? 1 : 1000;
  style.scaleNum[1] = style.scaleDen[1] = 1;
  const int16_t status = FillTextObject(*out, r.text, &style, alignment, plan.wrap > 0 && box.right > box.left);
  if (newInk) Host().UnrefInk(style.ink);
  if (status != kStatusOk) return DiscardObject(out, status);
  if (plan.rotation != 0) {
    const FixedPoint baselineStart{box.bottom, box.left};
    if (Host().RotateObject(*out, DoubleToFixed(plan.rotation), &baselineStart) != 0) {
      const int16_t failed = Import().textRotationFailed != 0 ? kStatusNotTurned : kStatusOutOfMemory;
      Import().textRotationFailed = 1;
      return DiscardObject(out, failed);
    }
  }
  return kStatusOk;
}

// The point a text grows from as its size grows: where its justification
// pins it.
FixedPoint TextAnchor(const DxfTextRecord& r, const TextPlan& plan) {
  return r.justification == 2 || r.justification == 4 ? plan.p2 : plan.p1;
}

// The share of its size a text whose bounds grow from `anchor` keeps to lie
// on the page: 1 or more when it does, 0 when the anchor itself is off.
double ShareOnPage(const FixedRect& b, const FixedPoint& anchor) {
  const double width = ToDouble(Import().pageWidth), height = ToDouble(Import().pageHeight);
  const double h = ToDouble(anchor.h), v = ToDouble(anchor.v);
  if (h < 0 || h > width || v < 0 || v > height) return 0;
  // How much of the reach from the anchor to an edge of the bounds the page holds.
  const auto room = [](double reach, double space) { return reach > space ? space / reach : 1.0; };
  return std::min({room(h - ToDouble(b.left), h), room(ToDouble(b.right) - h, width - h), room(v - ToDouble(b.top), v),
                   room(ToDouble(b.bottom) - v, height - v)});
}

}  // namespace

int16_t ReadTextEntity(ObjectRef* out, const BlockMatrix* transform) {
  *out = -1;
  DxfTextRecord r;
  r.height = Import().header.textSize;
  r.colour = Import().currentColor;
  if (const int16_t status = ReadTextGroups(&r); status != kStatusOk) return FailImport(status);
  TranslateControlCodes(r.text);
  return MakeTextObject(r, transform, out);
}

int16_t ReadAttribute(DxfTextRecord* r) {
  r->height = Import().header.textSize;
  r->colour = Import().currentColor;
  if (const int16_t status = ReadTextGroups(r); status != kStatusOk) return FailImport(status);
  TranslateControlCodes(r->text);
  return kStatusOk;
}

int16_t MakeTextObject(DxfTextRecord& r, const BlockMatrix* transform, ObjectRef* out) {
  *out = -1;
  OcsToWcs(r.insertion, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
  OcsToWcs(r.alignment, r.extrusion[0], r.extrusion[1], r.extrusion[2]);
  if (transform != nullptr) ApplyBlockMatrix(*transform, r.insertion), ApplyBlockMatrix(*transform, r.alignment);
  TextPlan plan;
  plan.font = FontForText(r.style, r.font);
  plan.metrics = MetricsAt100(plan.font);
  plan.rotation = r.rotation + (transform != nullptr ? InsertRotation(*transform) : 0);
  // Only a right or middle text is placed by its alignment point: another's
  // (absent, so at 0, 0) is no point of the drawing.
  plan.p1 = DrawingToDocument(r.insertion);
  plan.p2 = r.justification == 2 || r.justification == 4 ? DrawingToDocument(r.alignment) : plan.p1;
  // A text of a column width wraps its lines in a frame of that width (as
  // the block's matrix scales it), and grows downwards to hold them.
  plan.wrap = r.wrapWidth * (transform != nullptr ? std::hypot(transform->m[0], transform->m[1]) : 1.0);
  // A text smaller than a point is drawn at a readable size; the size of
  // its own is kept for a fitted page the raised text would reach off.
  const Fixed own = std::max<Fixed>(1, PointSizeForHeight(DxfLengthToFixed(r.height), plan.metrics));
  if (Host().RoundFixedToShort(own) >= 1) return BuildText(r, plan, own, out);
  const FontMetrics& m = plan.metrics;
  Fixed size = kFloorSize + DoubleToFixed(8.0 * m.descent / (m.ascent + m.descent + m.internalLeading));
  int16_t status = BuildText(r, plan, size, out);
  if (Import().fitToPage != 1 || Import().centreOrigin != 0) return status;
  for (int tries = 0; status == kStatusOk && size > own && tries < kShrinkTries; ++tries) {
    FixedRect bounds{};
    Host().GetObjectBoundsRect(&bounds, *out);
    const double share = ShareOnPage(bounds, TextAnchor(r, plan));
    if (share >= 1.0) break;
    // Texts are laid out in whole points: a little less than the share, and
    // the size of its own on the last try.
    const Fixed less = tries + 1 < kShrinkTries ? Fixed(double(size) * share * 0.96) : own;
    size = std::max(own, less);
    Host().DisposeObject(*out);
    *out = -1;
    --Import().objectsMade;  // the text made again counts once
    status = BuildText(r, plan, size, out);
  }
  return status;
}

}  // namespace lm::cadbridge
