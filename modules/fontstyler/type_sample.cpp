// DrawTypeSample: the Type dialog's example text.
#include "type_sample.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "apply_attributes.h"
#include "fontstyler_ids.h"
#include "platform/gdi.h"
#include "platform/resources.h"
#include "sdk/services/view_draw_service.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

constexpr int16_t kSmallestSampleSize = 9;
constexpr RGBColor16 kSampleGrey{32639, 32639, 32639};

// A sample text resource without its NUL: its sentence and carriage return.
std::string SampleText(uint32_t id) {
  const auto* found = platform::FindResourceA(ModuleInstance, id, "RCDATA");
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(platform::LockResource(platform::LoadResource(ModuleInstance, found)));
  if (bytes == nullptr) return {};
  std::string text(bytes, platform::SizeofResource(ModuleInstance, found));
  if (const size_t nul = text.find('\0'); nul != std::string::npos) text.resize(nul);
  return text;
}

// What the next inserted characters are styled with: the record's one
// insertion style.
bool SetInsertionStyle(TextRecord& text, const TextStyle& style) {
  MemBlock block = text.insertionStyle;
  if (Host().ResizeMemBlock(&block, 2 + sizeof(TextStyle)) != 0 || block == nullptr) return false;
  text.insertionStyle = static_cast<std::byte*>(block);
  const uint16_t one = 1;
  std::memcpy(text.insertionStyle, &one, 2);
  std::memcpy(text.insertionStyle + 2, &style, sizeof style);
  return true;
}

ViewDrawService& Views() { return *Services().viewDraw; }

InkRef DefaultTextInk() {
  HostContext* context = ModuleHostGlobals->hostContext;
  return context != nullptr ? context->defaultTextInk : 0;
}

// The middle sentence in the record's paragraph attributes, between two
// grey ones.
void DrawParagraphSample(TextRecord** text, const TypeSampleRecord& built) {
  HostProcs& host = Host();
  const std::string outer = SampleText(kSampleShortText), middle = SampleText(kSampleLongText);
  if (outer.empty() || middle.empty()) return;
  ColorRecord grey{};
  host.SetColorRGB(&kSampleGrey, &grey);
  const InkRef greyInk = host.AddInk(kInkSolid, &grey, sizeof grey, nullptr);
  TextStyle style{};
  style.font = 1;
  style.size = 12;
  style.ink = greyInk;
  style.scaleNum[0] = style.scaleNum[1] = style.scaleDen[0] = style.scaleDen[1] = 1;
  const bool styled = SetInsertionStyle(**text, style);
  host.InsertText(outer.data(), int32_t(outer.size()), text);
  style.ink = DefaultTextInk();
  if (styled) SetInsertionStyle(**text, style);
  host.InsertText(middle.data(), int32_t(middle.size()), text);
  style.ink = greyInk;
  if (styled) SetInsertionStyle(**text, style);
  host.InsertText(outer.data(), int32_t(outer.size()), text);
  // A caret inside the middle paragraph takes the paragraph attributes.
  const int32_t caret = int32_t(outer.size()) + 2;
  host.SetTextSelection(caret, caret, text);
  if (built.paragraphMask != 0) host.SetParagraphFormat(text, built.paragraphMask, &built.format);
  ClampSampleSizes(text);
  host.RecalcText(text);
  Views().DrawTextRecord(&(*text)->rect, *text, 0, 0, 2);
  if (greyInk != 0) host.UnrefInk(greyInk);
}

// The font's name in the record's character attributes, centred.
void DrawCharacterSample(TextRecord** text, const TypeAttributes& record, const TypeSampleRecord& built,
                         const Rect16& area) {
  HostProcs& host = Host();
  const std::string name(record.fontName, strnlen(record.fontName, sizeof record.fontName));
  if (!name.empty()) host.InsertText(name.data(), int32_t(name.size()), text);
  (*text)->autoWidth = 1;
  host.RecalcText(text);
  host.SetTextSelection(0, (*text)->length, text);
  uint32_t mode = (built.runMask | kSelectInk) & 0xFF00FF;
  if (built.runMask > 0xFFFFFF) mode |= kSelectFace;
  TextStyle style = built.style;
  if (style.ink == 0) style.ink = record.fillInk != 0 ? record.fillInk : DefaultTextInk();
  if (record.frameInk != 0 && record.frameStroke != 0) {
    style.frameInk = record.frameInk;
    style.frameStroke = record.frameStroke;
    mode |= kSelectFrameInk | kSelectFrameStroke;
  }
  if (!(mode & kSelectFont)) {
    // The record's font by its name, when the built style has another.
    uint8_t counted[kFontNameSize] = {};
    counted[0] = uint8_t(std::min<size_t>(name.size(), 255));
    std::memcpy(counted + 1, name.data(), counted[0]);
    int16_t number = 0;
    host.GetFontNumber(counted, &number);
    if (number != 0 && number != style.font) {
      style.font = number;
      mode |= kSelectFont;
    }
  }
  host.SetTextStyle(mode, &style, 0, text);
  if (built.runMask & 0x100) host.SetTextStyle(kSelectFlags | kSelectReplace, &style, 0, text);
  host.RecalcText(text);
  // Centred in the area: its width as the record grew to its text, its
  // height that of its laid-out lines.
  TextRecord& laid = **text;
  const int16_t width = int16_t(laid.rect.right - laid.rect.left);
  int16_t height = int16_t(laid.rect.bottom - laid.rect.top);
  if (const auto* lines = static_cast<const TextLineEntry*>(laid.lineHeights); lines != nullptr && laid.lineCount > 0) {
    Fixed sum = 0;
    for (int32_t i = 0; i < laid.lineCount; ++i) sum += lines[i].height;
    height = int16_t(FixedRound(sum));
  }
  host.OffsetShortRect(&laid.rect, int16_t((area.left + area.right - width) / 2 - laid.rect.left),
                       int16_t((area.top + area.bottom - height) / 2 - laid.rect.top));
  Views().DrawTextRecord(&area, *text, 0, 0, 2);
}

}  // namespace

void ClampSampleSizes(TextRecord** handle) {
  if (handle == nullptr || *handle == nullptr) return;
  HostProcs& host = Host();
  TextRecord& text = **handle;
  if (text.styles != nullptr) {
    const uint32_t count = host.GetBlockSize(text.styles) / sizeof(TextStyle);
    for (uint32_t i = 0; i < count; ++i) {
      if (text.styles[i].size < kSmallestSampleSize) {
        text.styles[i].size = kSmallestSampleSize;
        text.styles[i].sizeFraction = 0;
      }
    }
  }
  if (text.paragraphs != nullptr && host.GetBlockSize(text.paragraphs) >= sizeof(TextStyleBlock)) {
    const uint32_t room = (host.GetBlockSize(text.paragraphs) - sizeof(TextStyleBlock)) / sizeof(ParagraphFormat);
    const uint32_t count = std::min(uint32_t(std::max(text.paragraphs->formatCount, 0)), room);
    ParagraphFormat* formats = FormatsOf(text.paragraphs);
    for (uint32_t i = 0; i < count; ++i) {
      // A leading of 0 is the font's own line height, not a fixed one.
      if (formats[i].leadingRatio <= 0 && formats[i].leading > 0 &&
          formats[i].leading < IntToFixed(kSmallestSampleSize))
        formats[i].leading = IntToFixed(kSmallestSampleSize);
    }
  }
}

void DrawTypeSample(const TypeAttributes& shown, const Rect16& rect, void* dc) {
  HostProcs& host = Host();
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->drawPort == nullptr) return;
  const bool paragraph = shown.isCharStyle == 0;
  host.BeginDrawToDC(dc, 0, 1);
  DrawPortProcs& port = *context->drawPort;
  Fixed scaleX = kFixedOne, scaleY = kFixedOne;
  port.GetPortScale(&scaleX, &scaleY);
  FixedPoint origin{};
  port.GetPortOrigin(&origin);
  // A paragraph sample is laid out at twice the size and drawn at half,
  // about the context's own corner (an item's context is moved to its
  // place in the dialog).
  if (paragraph) {
    platform::POINT corner{};
    platform::GetViewportOrgEx(static_cast<platform::HDC>(dc), &corner);
    const FixedPoint moved{origin.v - IntToFixed(corner.y), origin.h - IntToFixed(corner.x)};
    port.SetPortOrigin(&moved);
    port.SetPortScale(kFixedOne / 2, kFixedOne / 2);
  }
  Rect16 area{int16_t(rect.top + 1), int16_t(rect.left + 1), int16_t(rect.bottom - 2), int16_t(rect.right - 1)};
  if (paragraph)
    area = {int16_t(area.top * 2), int16_t(area.left * 2), int16_t(area.bottom * 2), int16_t(area.right * 2)};
  const int32_t state = port.SavePortState();
  const FixedRect clip{IntToFixed(area.top), IntToFixed(area.left), IntToFixed(area.bottom), IntToFixed(area.right)};
  port.DrawRect(kVerbClip, &clip);
  port.ClipPortState();
  const ObjectRef editing = context->editObject;
  context->editObject = -1;
  TextRecord* text = host.NewTextRecord(&area, &area);
  if (text != nullptr) {
    // Every known field is shown, not only the changed ones.
    TypeAttributes record = shown;
    MarkKnownChanged(record);
    TypeSampleRecord built{};
    ApplyTypeAttributes(record, false, &built);
    if (paragraph) {
      DrawParagraphSample(&text, built);
    } else {
      DrawCharacterSample(&text, shown, built, area);
    }
    host.ReleaseTextRecord(text);
  }
  context->editObject = editing;
  port.RestorePortState(state);
  port.SetPortScale(scaleX, scaleY);
  port.SetPortOrigin(&origin);
  host.EndDrawToDC(0);
}

}  // namespace lm::fontstyler
