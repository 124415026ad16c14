#include "ruby_compose.h"

#include <cstring>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"
#include "text_runs.h"

namespace lm::linkmarks {
namespace {

constexpr Fixed kHorizontalShiftCorrection = 0x14000;  // 1.25 points

void* Word(uint32_t value) { return reinterpret_cast<void*>(uintptr_t(value)); }

}  // namespace

TextRecord** TextInEdit() {
  HostContext* context = ModuleHostGlobals->hostContext;
  if (context == nullptr || context->editObject == -1 || context->activeText == nullptr) return nullptr;
  return &context->activeText;
}

ObjectRef MakeComposedText(const FixedRect& bounds, bool follow, bool vertical, const char* chars, int32_t count,
                           const TextStyle& style) {
  const ObjectRef object = Host().NewObject();
  if (object == -1) return -1;
  if (Host().MakeObjectOfKind(kObjectText, object) != 0) {
    Host().DisposeObject(object);
    return -1;
  }
  Host().SetObjectBounds(&bounds, object);
  Host().SetObjectField(object, follow ? 1 : 0, kFieldFollowsText);
  TextRecord** text = nullptr;
  if (Host().SetEditObject(object) != 0 || (text = TextInEdit()) == nullptr) {
    Host().DisposeObject(object);
    return -1;
  }
  if (vertical) (*text)->flags |= kTextVertical;
  Host().InsertText(chars, count, text);
  Host().SetTextSelectionRange(text, 0, (*text)->length, nullptr, 2);
  Host().SetTextStyle(kComposeStyleMask, &style, 0, text);
  // The frame follows the text: it takes the size of the styled text before
  // the object is updated.
  if (follow) {
    Host().RecalcText(text);
    Rect16 frame = (*text)->rect;
    Host().AdjustTextFrameRect(&frame, *text);
    (*text)->rect = frame;
  }
  Host().UpdateTextObject();
  return object;
}

Fixed PictureShift(ObjectRef base, bool vertical) {
  TextObjectInfo info{};
  Fixed shift = 0;
  if (Host().GetTextObjectInfo(base, &info) == 0 && info.lineHeights != nullptr && info.lineCount > 0) {
    TextLineEntry line;
    std::memcpy(&line, info.lineHeights, sizeof line);
    shift = line.height - line.fontHeight;
  }
  return vertical ? shift : shift - kHorizontalShiftCorrection;
}

void PlaceRuby(ObjectRef ruby, ObjectRef base, int32_t justification, double baseline, bool vertical) {
  FixedRect r{}, b{};
  Host().GetObjectBoundsRect(&r, ruby);
  Host().GetObjectBoundsRect(&b, base);
  const Fixed distance = DoubleToFixed(baseline);
  // The halving truncates toward zero, as the signed division does.
  if (!vertical) {
    Fixed across = 0;
    if (justification == 3) across = b.right - r.right;
    if (justification == 2) across = ((b.right - b.left) - (r.right - r.left)) / 2;
    if (justification == 1) across = b.left - r.left + kFixedOne;
    Host().OffsetObject(ruby, across, distance + b.top - r.bottom);
  } else {
    Fixed along = 0;
    if (justification == 3) along = b.bottom - r.bottom;
    if (justification == 2) along = ((b.bottom - b.top) - (r.bottom - r.top)) / 2 - r.top;
    if (justification == 1) along = b.top - r.top + kFixedOne;
    Host().OffsetObject(ruby, distance + b.right - r.left, along);
  }
}

FixedRect UnionOfBounds(ObjectRef first, ObjectRef second) {
  FixedRect a{}, b{}, frame{};
  Host().GetObjectBoundsRect(&a, first);
  Host().GetObjectBoundsRect(&b, second);
  Host().UnionFixedRect(&a, &b, &frame);
  return frame;
}

MemBlock RecordObjects(const ObjectRef* objects, int32_t count) {
  const DrawingCapture capture = Host().NewDrawingCapture(0, 3);
  if (capture == nullptr) return nullptr;
  Host().DrawObjectsIntoCapture(capture, 0, objects, count, 1, 1, 0);
  return Host().GetCapturedDrawing(capture);
}

ObjectRef RebuildRecordPicture(int32_t reference) {
  const std::vector<uint8_t> record = CopyOfLinkRecord(reference);
  if (record.size() < sizeof(ExtensionRecordHeader)) return -1;
  const ExtensionRecordHeader header = ReadRecordHeader(record.data());
  if (header.partASize == 0 || header.partAOffset < sizeof header ||
      uint64_t(header.partAOffset) + header.partASize > record.size()) {
    return -1;
  }
  // The host reads pictures out of its own blocks.
  MemBlock picture = Host().AllocMemBlock(header.partASize, 2);
  if (picture == nullptr) return -1;
  std::memcpy(picture, record.data() + header.partAOffset, header.partASize);
  uint8_t scratch[8] = {};
  const ObjectRef object = Host().UnflattenObject(picture, scratch);
  Host().FreeMemBlock(picture);
  return object;
}

int32_t InsertRecording(TextRecord** text, MemBlock recording, const FixedRect& frame) {
  if (recording == nullptr) return kResultRefused;
  const uint32_t size = Host().GetBlockSize(recording);
  const int32_t status = InsertPicture(text, recording, Word(size), Word(uint32_t(frame.bottom - frame.top)),
                                       Word(uint32_t(frame.right - frame.left)));
  Host().FreeMemBlock(recording);
  return status;
}

bool FirstRunStyle(ObjectRef object, TextStyle* style) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(object, &info) != 0 || info.runs == nullptr || info.styles == nullptr) return false;
  if (info.runs->runCount == 0) return false;
  const int16_t index = RunsOf(info.runs)[0].style;
  if (index < 0 || index >= int16_t(info.runs->styleCount)) return false;
  *style = info.styles[index];
  return true;
}

}  // namespace lm::linkmarks
