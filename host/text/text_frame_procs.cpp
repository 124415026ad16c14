// The frames, lines, hit tests and linked stories of text: the operations
// modules reach them by.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <set>

#include "host/documents.h"
#include "host/fonts.h"
#include "host/text_frames.h"
#include "sdk/fixed.h"
#include "text_procs_internal.h"

namespace lm::host::textframes {
namespace {

using namespace textprocs;

FixedRect ToFixed(const LayoutFrame& f) {
  return {DoubleToFixed(f.top), DoubleToFixed(f.left), DoubleToFixed(f.bottom), DoubleToFixed(f.right)};
}

}  // namespace

// --- frames

int32_t GetTextFrameOffset(ObjectRef ref, FixedRect* bounds) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr || !Fits(bounds)) return kResultRefused;
  // The object in edit is laid out in its record's rectangle; any other
  // text in its frame.
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    *bounds = ToFixed(T().FrameOf(*record));
  } else {
    *bounds = object->header.frame;
  }
  return kResultOk;
}

void TextRectToDocRect(const Rect16* rect, const uint16_t* fractions, FixedRect* out) {
  if (!Fits(rect) || !Fits(out, sizeof(FixedRect))) return;
  const uint16_t none[4] = {0, 0, 0, 0};
  const uint16_t* f = fractions != nullptr && Fits(fractions, 4 * sizeof(uint16_t)) ? fractions : none;
  *out = {(Fixed(rect->top) << 16) + f[0], (Fixed(rect->left) << 16) + f[1], (Fixed(rect->bottom) << 16) + f[2],
          (Fixed(rect->right) << 16) + f[3]};
}

// The rectangle grows to hold the record's laid-out text (an auto-sized
// record also narrows to it) and becomes the frame of the record's object.
void AdjustTextFrameRect(Rect16* rect, TextRecord* record) {
  if (!Fits(rect) || !T().IsRecord(record)) return;
  T().Recalc(*record);
  const TextLayout* layout = T().LayoutOf(record);
  if (layout == nullptr) return;
  const int32_t used = int32_t(std::ceil(layout->usedHeight - 1e-6));
  if (record->autoWidth != 0) {
    *rect = record->rect;
    rect->bottom = int16_t(std::clamp(rect->top + used, -32768, 32767));
  } else if (rect->bottom - rect->top < used) {
    rect->bottom = int16_t(std::clamp(rect->top + used, -32768, 32767));
  }
  const ObjectRef ref = T().ObjectOf(record);
  if (ref != kNoObject) {
    FixedRect frame;
    TextRectToDocRect(rect, nullptr, &frame);
    CurrentHost().procs().SetObjectFrame(ref, &frame);
  }
}

int32_t SetTextObjectFrame(ObjectRef ref, const FixedRect* frame) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr || !Fits(frame) || frame->right < frame->left || frame->bottom < frame->top) {
    return kResultRefused;
  }
  const int32_t status = CurrentHost().procs().SetObjectFrame(object->ref, frame);
  if (status != kResultOk) return status;
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    record->rect = {int16_t(frame->top >> 16), int16_t(frame->left >> 16), int16_t(frame->bottom >> 16),
                    int16_t(frame->right >> 16)};
    record->rectFraction[0] = uint16_t(frame->top & 0xFFFF);
    record->rectFraction[1] = uint16_t(frame->left & 0xFFFF);
    record->rectFraction[2] = uint16_t(frame->bottom & 0xFFFF);
    record->rectFraction[3] = uint16_t(frame->right & 0xFFFF);
    T().Recalc(*record);
  }
  return kResultOk;
}

int32_t GetTextFrameInfo(ObjectRef ref, TextFrameInfo* info) {
  const DrawingObject* object = TextObject(ref);
  if (object == nullptr || !Fits(info)) return kResultRefused;
  *info = object->extras().text.frameInfo;
  if (info->shape == 0) info->shape = kFrameRectangle;
  return kResultOk;
}

int32_t SetTextFrameInfo(ObjectRef ref, const TextFrameInfo* info) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr || !Fits(info) || info->shape < kFrameRectangle || info->shape > kFrameDiamond ||
      std::min({info->insetTop, info->insetLeft, info->insetBottom, info->insetRight}) < 0) {
    return kResultRefused;
  }
  ObjectChange change(CurrentHost(), {object->ref});
  object->editExtras().text.frameInfo = *info;
  change.Commit();
  if (TextRecord* record = T().OpenRecordOf(object->ref)) T().Recalc(*record);
  CurrentHost().documents().RecalcBounds(*object);
  return kResultOk;
}

// The box through the object's transformation, as the bounds around it.
FixedRect TransformedTextBox(const DrawingObject& object, double left, double top, double right, double bottom) {
  if (!object.extras().transform) return ToFixed({left, top, right, bottom});
  const double* m = object.extras().transform->m;
  double minH = 1e300, minV = 1e300, maxH = -1e300, maxV = -1e300;
  for (const auto& [x, y] : {std::pair{left, top}, {right, top}, {left, bottom}, {right, bottom}}) {
    const double h = x * m[0] + y * m[3] + m[6], v = x * m[1] + y * m[4] + m[7];
    minH = std::min(minH, h), maxH = std::max(maxH, h), minV = std::min(minV, v), maxV = std::max(maxV, v);
  }
  return ToFixed({minH, minV, maxH, maxV});
}

// A text object's laid-out lines, with its frame when `withFrame`, through
// its transformation.
FixedRect LaidTextBounds(DrawingObject& object, bool withFrame) {
  LayoutRequest request;
  const TextLayout layout = T().LayOutObject(object, &request);
  double top = 1e300, left = 1e300, bottom = -1e300, right = -1e300;
  if (withFrame || layout.lines.empty()) {
    top = request.frame.top, left = request.frame.left, bottom = request.frame.bottom, right = request.frame.right;
  }
  for (const LaidLine& line : layout.lines) {
    top = std::min(top, line.top);
    bottom = std::max(bottom, line.top + line.height);
    left = std::min(left, line.left);
    right = std::max(right, line.left + line.Width());
  }
  return TransformedTextBox(object, left, top, right, bottom);
}

// Text objects: the frame and every laid-out line, through the object's
// transformation; any other object: its bounds.
int32_t GetTextObjectBounds(ObjectRef ref, FixedRect* bounds) {
  if (!Fits(bounds)) return kResultRefused;
  DrawingObject* object = CurrentHost().documents().Single(ref);
  if (object == nullptr) return kResultRefused;
  *bounds = object->kind() == kObjectText ? LaidTextBounds(*object, true) : object->header.bounds;
  return kResultOk;
}

// A text without lines answers its frame.
int32_t GetTextBounds(ObjectRef ref, FixedRect* bounds) {
  if (!Fits(bounds)) return kResultRefused;
  DrawingObject* object = CurrentHost().documents().Single(ref);
  if (object == nullptr || object->kind() != kObjectText) return kResultRefused;
  *bounds = LaidTextBounds(*object, false);
  return kResultOk;
}

// --- lines and hit tests

int32_t GetTextLineIndex(TextRecord** handle, int32_t offset, int32_t /*mode*/) {
  TextRecord* record = RecordOf(handle);
  const TextLayout* layout = record != nullptr ? T().LayoutOf(record) : nullptr;
  if (layout == nullptr) return -1;
  return layout->LineOf(std::clamp(offset, 0, record->length));
}

void RemeasureLine(TextRecord** handle, int32_t /*line*/) {
  // One line is never laid out alone: the breaks after it may move.
  if (TextRecord* record = RecordOf(handle)) T().Recalc(*record);
}

int32_t BeginTextHitTest(TextRecord** handle, int32_t* state) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return kResultRefused;
  const bool laidOut = T().LayoutOf(record) != nullptr;
  if (!laidOut) T().Recalc(*record);
  if (state != nullptr && Fits(state)) *state = laidOut ? 0 : 1;
  return kResultOk;
}

int32_t TextOffsetAtPoint(TextRecord** handle, const FixedPoint* point, int32_t* line) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr || !Fits(point)) return 0;
  if (T().LayoutOf(record) == nullptr) T().Recalc(*record);
  const TextLayout* layout = T().LayoutOf(record);
  if (layout == nullptr) return 0;
  const int32_t offset = layout->OffsetAt(FixedToDouble(point->h), FixedToDouble(point->v), record->length);
  if (line != nullptr && Fits(line)) *line = layout->LineOf(offset);
  return offset;
}

void EndTextHitTest(TextRecord** /*handle*/, int32_t /*state*/) {}

// --- linked stories

TextLinkData* GetTextLinkData(void* block) {
  const size_t size = T().ShapeBlockSize(block);
  if (size < sizeof(TextShapeHeader)) return nullptr;
  const ShapeBlockView view = ReadShapeBlock({static_cast<const std::byte*>(block), size});
  if (view.linkOffset == 0) return nullptr;
  return reinterpret_cast<TextLinkData*>(static_cast<std::byte*>(block) + view.linkOffset);
}

int16_t IsTextRecordLinked(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  return record != nullptr && (record->flags & kTextLinked) != 0 && GetTextLinkData(record->shapeBlock) != nullptr;
}

// The link data of a text object (its open record's, when it has one).
std::optional<TextLinkData> LinkOf(ObjectRef ref) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return std::nullopt;
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    if (const TextLinkData* link = GetTextLinkData(record->shapeBlock)) return *link;
    return std::nullopt;
  }
  const ShapeBlockView view = ReadShapeBlock(object->extras().text.shapeBlock);
  if (view.linkOffset == 0 || (object->extras().text.data.flags & kTextLinked) == 0) return std::nullopt;
  TextLinkData link;
  std::memcpy(&link, object->extras().text.shapeBlock.data() + view.linkOffset, sizeof link);
  return link;
}

int16_t IsTextLinked(ObjectRef ref) { return LinkOf(ref).has_value(); }

// The frames of the story `ref` belongs to, from its first; a link that
// comes back round ends the walk.
std::vector<ObjectRef> StoryOf(ObjectRef ref) {
  std::set<ObjectRef> seen{ref};
  ObjectRef head = ref;
  for (std::optional<TextLinkData> link = LinkOf(ref); link && link->previous > 0 && seen.insert(link->previous).second;
       link = LinkOf(link->previous)) {
    head = link->previous;
  }
  std::vector<ObjectRef> story{head};
  seen = {head};
  for (std::optional<TextLinkData> link = LinkOf(head); link && link->next > 0 && seen.insert(link->next).second;
       link = LinkOf(link->next)) {
    story.push_back(link->next);
  }
  return story;
}

namespace {
int32_t TextLengthOf(ObjectRef ref) {
  if (TextRecord* record = T().OpenRecordOf(ref)) return record->length;
  const DrawingObject* object = TextObject(ref);
  return object != nullptr ? int32_t(object->extras().text.chars.size()) : 0;
}
}  // namespace

int32_t GetLinkedTextOffset(ObjectRef ref) {
  if (!IsTextLinked(ref)) return 0;
  int32_t offset = 0;
  for (ObjectRef frame : StoryOf(ref)) {
    if (frame == ref) break;
    offset += TextLengthOf(frame);
  }
  return offset;
}

// Lays out again every frame of the story of the object in edit.
int32_t RelayoutLinkedText(int32_t /*first*/, int32_t /*last*/) {
  const ObjectRef edit = T().editObject();
  if (edit == kNoObject || !IsTextLinked(edit)) return kResultRefused;
  for (ObjectRef frame : StoryOf(edit)) {
    if (TextRecord* record = T().OpenRecordOf(frame)) {
      T().Recalc(*record);
    } else if (DrawingObject* object = TextObject(frame)) {
      T().LayOutObject(*object);
    }
  }
  return kResultOk;
}

TextRecord** FindOpenTextRecord(ObjectRef ref) {
  if (T().OpenRecordOf(ref) == nullptr) return nullptr;
  return T().HandleOf(T().OpenRecordOf(ref));
}

// FNV-1a over the characters: it changes whenever they do.
int32_t ComputeTextSummary(const char* chars, int32_t length) {
  if (chars == nullptr || length <= 0 || !Fits(chars, size_t(length))) return 0;
  uint32_t hash = 2166136261u;
  for (int32_t i = 0; i < length; ++i) hash = (hash ^ uint8_t(chars[i])) * 16777619u;
  return int32_t(hash);
}

}  // namespace lm::host::textframes

namespace lm::host::textprocs {

void InstallFrameProcs(HostProcs& procs) {
  using namespace textframes;
  procs.GetTextFrameOffset = &GetTextFrameOffset;
  procs.TextRectToDocRect = &TextRectToDocRect;
  procs.AdjustTextFrameRect = &AdjustTextFrameRect;
  procs.SetTextObjectFrame = &SetTextObjectFrame;
  procs.GetTextObjectBounds = &GetTextObjectBounds;
  procs.GetTextBounds = &GetTextBounds;
  procs.GetTextFrameInfo = &GetTextFrameInfo;
  procs.SetTextFrameInfo = &SetTextFrameInfo;
  procs.GetTextLineIndex = &GetTextLineIndex;
  procs.RemeasureLine = &RemeasureLine;
  procs.BeginTextHitTest = &BeginTextHitTest;
  procs.TextOffsetAtPoint = &TextOffsetAtPoint;
  procs.EndTextHitTest = &EndTextHitTest;
  procs.GetTextLinkData = &GetTextLinkData;
  procs.IsTextRecordLinked = &IsTextRecordLinked;
  procs.GetLinkedTextOffset = &GetLinkedTextOffset;
  procs.RelayoutLinkedText = &RelayoutLinkedText;
  procs.FindOpenTextRecord = &FindOpenTextRecord;
  procs.ComputeTextSummary = &ComputeTextSummary;
}

}  // namespace lm::host::textprocs
