#include "wrap_build.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <vector>

#include "flowwrap_ids.h"
#include "frame_text.h"
#include "later_parts.h"
#include "remove_wrap.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"
#include "text_geometry.h"
#include "wrap_margins.h"
#include "wrap_outline.h"
#include "wrap_state.h"

namespace lm::flowwrap {

WrapState& Wrap() {
  static WrapState state;
  return state;
}

namespace {

int16_t Alignment(ObjectRef text) {
  TextObjectInfo info{};
  if (Host().GetTextObjectInfo(text, &info) != 0) return 0;
  uint32_t mask = 0xFFFFFFFF;
  ParagraphFormat format{};
  Host().AccumulateParagraphFormat(&info, &mask, &format, 1);
  return format.alignment;
}

// A span narrower than the narrowest wrap grows by the text's alignment.
void WidenNarrow(ObjectRef text, int16_t& left, int16_t& right) {
  if (right - left >= kNarrowestWrap) return;
  switch (Alignment(text)) {
    case 1: left = int16_t(left - 10), right = int16_t(right + 10); break;
    case -1: left = int16_t(right - kNarrowestWrap); break;
    default: right = int16_t(left + kNarrowestWrap);
  }
}

// The text in edit for the scope; false when it cannot be put in edit.
class TextInEdit {
 public:
  explicit TextInEdit(ObjectRef text) : text_(text), before_(Context().editObject) {
    ok_ = Host().SetEditObject(text) == 0 && Context().editObject == text && Context().activeText != nullptr;
  }
  ~TextInEdit() {
    if (text_ != before_ && Context().editObject == text_) Host().EndEditObject(text_, 0);
  }
  TextInEdit(const TextInEdit&) = delete;
  TextInEdit& operator=(const TextInEdit&) = delete;
  bool ok() const { return ok_; }
  TextRecord* record() const { return Context().activeText; }

 private:
  ObjectRef text_;
  ObjectRef before_;
  bool ok_ = false;
};

void UpdateText(ObjectRef text) {
  StoreTextOrUpdate(nullptr, text);
  Host().InvalidateObject(text, 1);
}

// Puts the margin table of a painted mask into the text; 1 when installed.
int16_t InstallWrapShape(ObjectRef text, const WrapOutline& outline) {
  if (!outline.nonEmpty()) {
    // Nothing left to wrap around: the text lays out as a plain frame.
    TextInEdit edited(text);
    if (edited.ok()) {
      if (edited.record()->shapeBlock != nullptr) RemoveWrapShape();
      UpdateText(text);
    }
    return 0;
  }
  MemBlock table = BuildMarginTable(outline.bitmap(), kWrapBandHeight);
  if (table == nullptr) return 0;
  TextInEdit edited(text);
  if (!edited.ok()) {
    Host().FreeMemBlock(table);
    return 0;
  }
  TextRecord* record = edited.record();
  std::optional<TextLinkData> link;
  if (record->shapeBlock != nullptr) {
    const auto* old = static_cast<const TextShapeHeader*>(record->shapeBlock);
    if ((old->kind & kShapeLinked) != 0 && old->kind < kShapeSlant) {
      if (const TextLinkData* stored = Host().GetTextLinkData(record->shapeBlock)) link = *stored;
    }
    Host().FreeMemBlock(record->shapeBlock);
  }
  record->shapeBlock = table;
  record->autoWidth = 0;
  record->flags |= kTextLinked;
  if (link) {
    static_cast<TextShapeHeader*>(table)->kind |= kShapeLinked;
    if (TextLinkData* room = Host().GetTextLinkData(table)) *room = *link;
  }
  WidenNarrow(text, record->rect.left, record->rect.right);
  // Storing the text lays it out again with its new shape.
  UpdateText(text);
  return 1;
}

// The frame of a text wrapped inside a shape is the shape's bounds, in the
// text's own coordinates.
void FitTextToShape(ObjectRef text, const WrapRecord* record) {
  const ObjectRef shape = WrapMembers(const_cast<WrapRecord*>(record))[1];
  FixedRect bounds{};
  if (!AskOwnerWrapBounds(shape, &bounds) && Host().GetObjectBounds(shape, &bounds) != 0) return;
  MapIntoTextSpace(text, &bounds);
  const bool saved = Wrap().rewrapSuppressed;
  Wrap().rewrapSuppressed = true;
  Host().SetObjectFrame(text, &bounds);
  Host().RecalcObjectBounds(text, 0);
  Wrap().rewrapSuppressed = saved;
}

// The wrap's record: the text, then every other object, each active.
std::vector<uint8_t> MakeRecord(int16_t mode, ObjectRef text, const std::vector<ObjectRef>& objects) {
  std::vector<ObjectRef> members{text};
  for (ObjectRef m : objects) {
    if (m != text) members.push_back(m);
  }
  std::vector<uint8_t> bytes(WrapRecordSize(int32_t(members.size())), 0);
  auto* record = reinterpret_cast<WrapRecord*>(bytes.data());
  record->memberCount = int32_t(members.size());
  record->mode = mode;
  std::memcpy(WrapMembers(record), members.data(), members.size() * sizeof(ObjectRef));
  std::fill_n(WrapActive(record), members.size(), uint8_t(1));
  return bytes;
}

std::vector<ObjectRef> SelectedObjects() {
  std::vector<ObjectRef> objects;
  for (int32_t i = 0, n = Host().CountMemberObjects(1); i < n; ++i) objects.push_back(Host().GetMemberObject(1, i));
  return objects;
}

void GrowByMembers(const WrapRecord* record, bool vertical, Rect16& bounds) {
  auto* r = const_cast<WrapRecord*>(record);
  for (int32_t i = 1; i < record->memberCount; ++i) {
    const ObjectRef m = WrapMembers(r)[i];
    if (m <= 0 || Host().GetObjectKind(m) < 0) continue;
    Rect16 b{};
    ObjectShortRect(m, &b);
    // Vertical text grows leftwards: a member further left widens the mask
    // that way, any other one may still lengthen it downwards.
    if (vertical && b.left < bounds.left) {
      bounds.left = b.left;
    } else {
      bounds.bottom = std::max(bounds.bottom, b.bottom);
    }
  }
}

}  // namespace

bool HasShapedFrame(ObjectRef text) {
  TextFrameInfo frame{};
  return Host().GetObjectKind(text) == kTextObjectKind && Host().GetTextFrameInfo(text, &frame) == 0 &&
         frame.shape >= kFrameRoundedRectangle && frame.shape <= kFrameDiamond;
}

int16_t RenderAndInstall(int16_t mode, WrapRecord* record, Rect16 maskBounds) {
  const WrapOutline outline = WrapOutline::Render(mode, record, maskBounds);
  if (!outline) return 0;
  const ObjectRef text = WrapMembers(record)[0];
  const int16_t installed = InstallWrapShape(text, outline);
  if (mode == kWrapInside && installed != 0 && record->memberCount > 1 && WrapMembers(record)[1] != text) {
    FitTextToShape(text, record);
  }
  return installed;
}

int16_t BuildWrapOf(int16_t mode, int16_t recordUndo, MemBlock objects, ObjectRef object) {
  const bool fromSelection = objects == nullptr && object == kNoObject;
  if (fromSelection && Host().CountSelectedObjects() == 0) return 1;
  std::vector<ObjectRef> list;
  if (objects != nullptr) {
    const uint32_t count = Host().GetBlockSize(objects) / sizeof(ObjectRef);
    const auto* refs = static_cast<const ObjectRef*>(objects);
    list.assign(refs, refs + count);
  } else if (object != kNoObject) {
    list = {object};
  } else {
    list = SelectedObjects();
  }
  if (list.empty()) return 1;
  Host().AnimateBusyCursor();
  ObjectRef text = kNoObject, shape = kNoObject;
  bool selfWrap = false;
  if (mode == kWrapInside) {
    if (object != kNoObject && objects == nullptr) {
      selfWrap = true;
      text = shape = object;
    } else if (list.size() == 1 && HasShapedFrame(list[0])) {
      selfWrap = true;
      text = shape = list[0];
    } else if (list.size() == 2) {
      const bool firstIsText = Host().GetObjectKind(list[0]) == kTextObjectKind;
      text = firstIsText ? list[0] : list[1];
      shape = firstIsText ? list[1] : list[0];
      if (Host().GetObjectKind(text) != kTextObjectKind) return 1;
    } else {
      return 1;  // inside needs one text and one shape, or a text of a shaped frame
    }
  } else if (objects != nullptr) {
    text = list[0];
  } else {
    for (ObjectRef m : list) {
      if (Host().GetObjectKind(m) == kTextObjectKind) {
        text = m;
        break;
      }
    }
  }
  if (text == kNoObject || Host().GetObjectKind(text) != kTextObjectKind) return 1;
  if (mode == kWrapInside && !selfWrap) list = {text, shape};
  std::vector<uint8_t> bytes = MakeRecord(mode, text, selfWrap ? std::vector<ObjectRef>{} : list);
  auto* record = reinterpret_cast<WrapRecord*>(bytes.data());
  if (recordUndo != 0) RecordWrapUndo(text);

  Rect16 maskBounds{};
  if (mode != kWrapInside) {
    ObjectShortRect(text, &maskBounds);
    maskBounds.bottom = int16_t(std::min<int32_t>(maskBounds.bottom + kWrapAroundReach, 32767));
    WidenNarrow(text, maskBounds.left, maskBounds.right);
    GrowByMembers(record, IsVerticalTextObject(text) != 0, maskBounds);
  } else {
    ObjectShortRect(shape, &maskBounds);
  }
  if (const AttachmentRef old = FindTextAttachment(text, kWrapAttachmentKey); old != kNoObject) {
    Host().DisposeAttachment(old);
  }
  RenderAndInstall(mode, record, maskBounds);
  if (!selfWrap) {
    MemBlock data = Host().AllocMemBlock(uint32_t(bytes.size()), 2);
    if (data == nullptr) return 0;
    std::memcpy(data, bytes.data(), bytes.size());
    Host().NewAttachment(record->memberCount, WrapMembers(record), kTextUtilitiesCode,
                         mode != kWrapInside ? kWrapAroundHeardEvents : kWrapInsideEvents, data, kWrapAttachmentKey);
    Host().FreeMemBlock(data);
  }
  return 1;
}

void RebuildWrap(AttachmentRef attachment, const WrapRecord* stored) {
  std::vector<uint8_t> copy;
  if (stored == nullptr) {
    const WrapRecord* live = WrapRecordOf(attachment);
    if (live == nullptr) return;
    const auto* bytes = reinterpret_cast<const uint8_t*>(live);
    copy.assign(bytes, bytes + WrapRecordSize(live->memberCount));
  } else {
    const auto* bytes = reinterpret_cast<const uint8_t*>(stored);
    copy.assign(bytes, bytes + WrapRecordSize(stored->memberCount));
  }
  auto* record = reinterpret_cast<WrapRecord*>(copy.data());
  if (record->memberCount < 2) return;
  const ObjectRef ref = WrapMembers(record)[record->mode != kWrapInside ? 0 : 1];
  if (ref == kNoObject || Host().GetObjectKind(ref) < 0 || Host().GetObjectKind(ref) == kUnpaintedKind) return;
  Rect16 maskBounds{};
  ObjectShortRect(ref, &maskBounds);
  if (record->mode != kWrapInside) GrowByMembers(record, IsVerticalTextObject(ref) != 0, maskBounds);
  RenderAndInstall(record->mode, record, maskBounds);
}

}  // namespace lm::flowwrap
