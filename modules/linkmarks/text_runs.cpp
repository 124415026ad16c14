#include "text_runs.h"

#include "picture_command.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "object_comments.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_globals.h"

namespace lm::linkmarks {
namespace {

UndoService& TextRunsUndo() { return *ModuleHostGlobals->hostServices->undo; }

using Bytes = std::vector<uint8_t>;
constexpr uint32_t kHeaderSize = sizeof(ExtensionRecordHeader);
constexpr uint32_t kPictureSize = 180;
constexpr uint8_t kRecordMark = 60;
// The character that stands for an inline picture in the text.
constexpr int32_t kPictureChar = 0x02;
constexpr int32_t kWideningMargin = 30;  // points beside a picture that widened its frame

// The picture part of a record whose run has no inline picture.
Bytes EmptyPicture() {
  Bytes part(kPictureSize);
  const uint32_t word = 0x100;
  std::memcpy(part.data(), &word, sizeof word);
  return part;
}

// A record's header and part A and B, split out of a checked record.
struct Parts {
  ExtensionRecordHeader header{};
  Bytes partA;
  Bytes partB;
};

Parts Split(const Bytes& record) {
  Parts parts;
  if (record.size() < kHeaderSize) return parts;
  std::memcpy(&parts.header, record.data(), kHeaderSize);
  const uint8_t* a = record.data() + kHeaderSize;
  const uint64_t aSize = std::min<uint64_t>(parts.header.partASize, record.size() - kHeaderSize);
  const uint64_t bSize = std::min<uint64_t>(parts.header.partBSize, record.size() - kHeaderSize - aSize);
  parts.partA.assign(a, a + aSize);
  parts.partB.assign(a + aSize, a + aSize + bSize);
  return parts;
}

// Offset in part A of a part the header names, when `least` bytes fit there.
bool PartAt(const Parts& parts, uint32_t recordOffset, uint32_t least, uint32_t* at) {
  if (recordOffset < kHeaderSize) return false;
  *at = recordOffset - kHeaderSize;
  return uint64_t(*at) + least <= parts.partA.size();
}

// Records and the parts inside them start on 4-byte boundaries, where their
// readers take them in place: parts are padded with zeros.
void Pad(Bytes& bytes) { bytes.resize((bytes.size() + 3) & ~size_t(3)); }

Bytes Join(ExtensionRecordHeader header, Bytes partA, Bytes partB) {
  Pad(partA);
  Pad(partB);
  header.partAOffset = kHeaderSize;
  header.partASize = uint32_t(partA.size());
  header.partBOffset = kHeaderSize + uint32_t(partA.size());
  header.partBSize = uint32_t(partB.size());
  header.byteOrder = kNativeOrder;
  header.mark = kRecordMark;
  header.useCount = 0;
  Bytes record(kHeaderSize + partA.size() + partB.size());
  std::memcpy(record.data(), &header, kHeaderSize);
  std::copy(partA.begin(), partA.end(), record.begin() + kHeaderSize);
  std::copy(partB.begin(), partB.end(), record.begin() + kHeaderSize + partA.size());
  return record;
}

void TextRunsSetUndoTexts(int32_t undoString) {
  TextRunsUndo().SetUndoText(ToolString().FromResource(undoString).Text(),
                             ToolString().FromResource(undoString + 1).Text());
}

TextRecord* RecordOf(void* handle) {
  auto** record = static_cast<TextRecord**>(handle);
  return record != nullptr ? *record : nullptr;
}

// Marks the selected runs with `flag` and a pending reference, then
// re-points every pending style of the record (its table and its insertion
// style) with `restyle`, which answers 0 or -108. One undoable step whose
// undo puts the text's styles, and so their old references, back.
int32_t ChangeSelectedRuns(void* handle, uint32_t flag, int32_t undoString,
                           const std::function<int32_t(TextStyle&)>& restyle) {
  auto** textRecord = static_cast<TextRecord**>(handle);
  if (RecordOf(handle) == nullptr) return kResultRefused;
  if (int32_t e = TextRunsUndo().BeginUndoGroup()) return e;
  Host().ActivateText(textRecord);
  int32_t status = Host().NewTextRangeUndoRecord(0, 1, nullptr) != nullptr ? 0 : kResultOutOfMemory;
  if (status == 0) {
    TextRunsSetUndoTexts(undoString);
    TextStyle change{};
    change.flags = flag;
    change.extension = int32_t(kPendingExtension);
    Host().SetTextStyle(kSelectExtension | kSelectFlags | kSelectOr, &change, 0, textRecord);
    TextRecord* record = *textRecord;
    auto restyleOne = [&](TextStyle& style) {
      if (!IsPendingExtension(style.extension)) return;
      const int32_t result = (style.flags & flag) ? restyle(style) : kResultOutOfMemory;
      if (result != 0) {
        // A style the table did not take keeps its old record, without the flag.
        style.flags &= ~flag;
        style.extension = int32_t(uint32_t(style.extension) & ~kPendingExtension);
      }
      status |= result;
    };
    const uint16_t styles = record->runs != nullptr ? record->runs->styleCount : 0;
    const uint32_t room = record->styles ? Host().GetBlockSize(record->styles) / sizeof(TextStyle) : 0;
    for (uint32_t i = 0; i < std::min<uint32_t>(styles, room); ++i) {
      if (record->styles[i].useCount != 0) restyleOne(record->styles[i]);
    }
    if (record->insertionStyle != nullptr && Host().GetBlockSize(record->insertionStyle) >= 2 + sizeof(TextStyle)) {
      int16_t count = 0;
      std::memcpy(&count, record->insertionStyle, sizeof count);
      TextStyle typing;
      std::memcpy(&typing, record->insertionStyle + 2, sizeof typing);
      if (count != 0) restyleOne(typing);
      std::memcpy(record->insertionStyle + 2, &typing, sizeof typing);
    }
    // Touch the record through the host once, so the styles written above are
    // taken in (merged where equal now) before anyone reads them.
    TextStyle none{};
    Host().SetTextStyle(0, &none, 0, textRecord);
  }
  return TextRunsUndo().EndUndoGroup(status);
}

// Points `style` at `record` stored in the table; -108 when it is not taken.
int32_t Repoint(TextStyle& style, const Bytes& record) {
  const int32_t number = StoreExtensionRecord(record);
  if (number <= 0) return kResultOutOfMemory;
  style.extension = number;
  return 0;
}

// The undo data of a frame a picture widened: state 1 while the new frame
// is in place.
struct TextFrameUndoData {
  int16_t state;
  int16_t unused;
  ObjectRef object;
  Rect16 oldFrame;
  Rect16 newFrame;
};
static_assert(sizeof(TextFrameUndoData) == 24);

FixedRect FrameOf(const Rect16& rect) {
  return {rect.top * kFixedOne, rect.left * kFixedOne, rect.bottom * kFixedOne, rect.right * kFixedOne};
}
Rect16 Rect16Of(const FixedRect& rect) {
  return {int16_t(FixedRound(rect.top)), int16_t(FixedRound(rect.left)), int16_t(FixedRound(rect.bottom)),
          int16_t(FixedRound(rect.right))};
}

// The frame goes back and forth; the text open for it follows.
int32_t UndoTextFrame(UndoRecord* record, int32_t code, void*) {
  if (code != kUndoCodeUndo && code != kUndoCodeRedo) return 0;
  auto& data = *static_cast<TextFrameUndoData*>(TextRunsUndo().GetUndoRecordData(record));
  data.state = data.state != 0 ? 0 : 1;
  const FixedRect frame = FrameOf(data.state != 0 ? data.newFrame : data.oldFrame);
  Host().SetTextObjectFrame(data.object, &frame);
  return 0;
}

// A fixed frame of the text in edit narrower than the picture grows to the
// picture's width in whole points and 30 more, as a step of the undo group.
void WidenFrameFor(Fixed pictureWidth) {
  const HostContext* context = ModuleHostGlobals->hostContext;
  const ObjectRef object = context != nullptr ? context->editObject : -1;
  FixedRect frame{};
  if (object == -1 || Host().GetObjectField(object, kFieldFollowsText) != 0) return;
  if (Host().GetObjectFrame(object, &frame) != 0 || pictureWidth <= frame.right - frame.left) return;
  const Rect16 oldFrame = Rect16Of(frame);
  frame.right = frame.left + (FixedTrunc(pictureWidth) + kWideningMargin) * kFixedOne;
  Host().SetTextObjectFrame(object, &frame);
  UndoRecord* undo = nullptr;
  // Without its undo record the wider frame stays.
  if (TextRunsUndo().NewUndoRecord(&undo, Guarded<&UndoTextFrame>, sizeof(TextFrameUndoData), kOwner) != 0) return;
  auto& data = *static_cast<TextFrameUndoData*>(TextRunsUndo().GetUndoRecordData(undo));
  data = {1, 0, object, oldFrame, Rect16Of(frame)};
  TextRunsUndo().PostUndoRecord(undo, 0);
}

int32_t PreviousReference(const TextStyle& style) { return int32_t(uint32_t(style.extension) & ~kPendingExtension); }

// --- link style parts

InkRef InkOf(void* ink) { return InkRef(reinterpret_cast<intptr_t>(ink)); }

struct StyleData {
  Bytes ink1, ink2, stroke, stroke2, stroke3;
};

// The old part's header and data blocks (zeroed when there is none).
bool ReadOldStyle(const Parts& parts, LinkStyleHeader& header, StyleData& data) {
  uint32_t at = 0;
  if (!PartAt(parts, parts.header.linkStyleOffset, sizeof header, &at)) return false;
  std::memcpy(&header, parts.partA.data() + at, sizeof header);
  const uint8_t* p = parts.partA.data() + at + sizeof header;
  const uint64_t total =
      uint64_t(header.ink1Size) + header.ink2Size + header.strokeSize + header.stroke2Size + header.stroke3Size;
  if (header.mark != kRecordMark || at + sizeof header + total > parts.partA.size()) return false;
  for (auto [block, size] : {std::pair{&data.ink1, header.ink1Size}, std::pair{&data.ink2, header.ink2Size},
                             std::pair{&data.stroke, header.strokeSize}, std::pair{&data.stroke2, header.stroke2Size},
                             std::pair{&data.stroke3, header.stroke3Size}}) {
    block->assign(p, p + size);
    p += size;
  }
  return true;
}

void TakeInk(InkRef ink, uint32_t& kind, Bytes& data, char (&name)[30]) {
  kind = Host().GetInkType(ink);
  data.clear();
  std::memset(name, 0, sizeof name);
  if (kind == 0) return;
  const auto* bytes = static_cast<const uint8_t*>(Host().GetInkData(ink));
  if (bytes != nullptr) data.assign(bytes, bytes + Host().GetInkDataSize(ink));
  char label[64] = {};
  Host().GetInkLabel(ink, label, sizeof label);
  std::memcpy(name, label, std::min(std::strlen(label), sizeof name - 1));
}

Bytes Copy(const void* bytes, uint32_t size) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  return p != nullptr ? Bytes(p, p + size) : Bytes{};
}

Bytes LinkStylePart(const Parts& old, void* ink1, void* ink2, void* stroke, const LinkPenRecord* pen) {
  LinkStyleHeader header{};
  StyleData data;
  const bool hasOld = ReadOldStyle(old, header, data);
  if (!hasOld) header = LinkStyleHeader{};
  if (ink1 != nullptr) TakeInk(InkOf(ink1), header.ink1Kind, data.ink1, header.ink1Name);
  if (ink2 != nullptr) TakeInk(InkOf(ink2), header.ink2Kind, data.ink2, header.ink2Name);
  if (stroke != nullptr) {
    const StrokeRef ref = InkOf(stroke);
    header.strokeKind = uint32_t(Host().GetStrokeType(ref));
    header.hasPenBlock = 0;
    data.stroke = header.strokeKind != 0 ? Copy(Host().GetStrokeData(ref), Host().GetStrokeDataSize(ref)) : Bytes{};
    data.stroke2.clear();
    data.stroke3.clear();
  } else if (pen != nullptr) {
    if (pen->action == 2) {
      header.hasPenBlock = pen->dataA != nullptr ? 1 : 0;
      if (pen->dataA != nullptr) std::memcpy(header.penBlock, pen->dataA, std::min<uint32_t>(pen->sizeA, 64));
    } else if (pen->action == 3) {
      if (pen->which & 1) data.stroke2 = Copy(pen->dataA, pen->sizeA);
      if (pen->which & 2) data.stroke3 = Copy(pen->dataB, pen->sizeB);
    } else if (pen->sizeA == 0 || pen->dataA == nullptr) {
      header.strokeKind = 0;
      header.hasPenBlock = 0;
      data.stroke.clear();
      data.stroke2.clear();
      data.stroke3.clear();
    } else {
      header.strokeKind = pen->strokeKind;
      data.stroke = Copy(pen->dataA, pen->sizeA);
    }
  }
  header.ink1Size = uint32_t(data.ink1.size());
  header.ink2Size = uint32_t(data.ink2.size());
  header.strokeSize = uint32_t(data.stroke.size());
  header.stroke2Size = uint32_t(data.stroke2.size());
  header.stroke3Size = uint32_t(data.stroke3.size());
  header.byteOrder = kNativeOrder;
  header.mark = kRecordMark;
  Bytes part(sizeof header);
  for (const Bytes* block : {&data.ink1, &data.ink2, &data.stroke, &data.stroke2, &data.stroke3}) {
    part.insert(part.end(), block->begin(), block->end());
  }
  header.totalSize = uint32_t(part.size());
  std::memcpy(part.data(), &header, sizeof header);
  return part;
}

}  // namespace

namespace {

// The record `old` with `list` (empty: none) in place of its comment list:
// part A's picture part before it and link style part after it stay, the
// link style part at its distance from the list's end.
Bytes RecordWithList(const Bytes& old, const std::function<Bytes(const Bytes* oldList)>& makeList) {
  Parts parts = Split(old);
  ExtensionRecordHeader& header = parts.header;
  Bytes prefix, oldList, suffix;
  uint32_t listAt = 0;
  bool hasList = PartAt(parts, header.commentListOffset, sizeof(CommentListHeader), &listAt);
  if (hasList) {
    CommentListHeader list;
    std::memcpy(&list, parts.partA.data() + listAt, sizeof list);
    hasList = list.totalSize >= sizeof list && uint64_t(listAt) + list.totalSize <= parts.partA.size();
    if (hasList) oldList.assign(parts.partA.begin() + listAt, parts.partA.begin() + listAt + list.totalSize);
  }
  uint32_t linkAt = 0;
  const bool hasLink = PartAt(parts, header.linkStyleOffset, sizeof(LinkStyleHeader), &linkAt);
  if (parts.partA.empty()) {
    prefix = EmptyPicture();
  } else if (hasList) {
    prefix.assign(parts.partA.begin(), parts.partA.begin() + listAt);
    suffix.assign(parts.partA.begin() + listAt + oldList.size(), parts.partA.end());
  } else {
    prefix = parts.partA;
  }
  // A list that is not sound is replaced, never extended.
  const bool sound = hasList && NormaliseCommentList(oldList.data(), uint32_t(oldList.size()));
  const Bytes list = makeList(sound ? &oldList : nullptr);
  Pad(prefix);
  header.commentListOffset = list.empty() ? 0 : kHeaderSize + uint32_t(prefix.size());
  Bytes partA = prefix;
  partA.insert(partA.end(), list.begin(), list.end());
  Pad(partA);
  if (!hasLink) {
    header.linkStyleOffset = 0;
  } else if (hasList && linkAt >= listAt + oldList.size()) {
    // The link style part keeps its distance from the list's end, on a 4-byte boundary.
    const size_t distance = linkAt - listAt - oldList.size();
    partA.resize(partA.size() + ((4 - (partA.size() + distance) % 4) % 4));
    header.linkStyleOffset = uint32_t(kHeaderSize + partA.size() + distance);
  }
  partA.insert(partA.end(), suffix.begin(), suffix.end());
  return Join(header, partA, parts.partB);
}

}  // namespace

Bytes RecordWithComment(const Bytes& old, const char* reviewer, const char* comment, const void* data, uint32_t size,
                        int32_t kind, int16_t append, uint32_t ticks) {
  return RecordWithList(old, [&](const Bytes* oldList) {
    return ListWithComment(append != 0 ? oldList : nullptr, reviewer, comment, data, size, kind, ticks);
  });
}

Bytes RecordWithCommentReplaced(const Bytes& old, const char* comment, const CommentView* replacement, int32_t* left) {
  *left = 0;
  bool taken = false;
  Bytes made = RecordWithList(old, [&](const Bytes* oldList) {
    Bytes list;
    if (oldList == nullptr) return list;
    CommentView view{};
    for (int32_t n = 1; CommentAt(oldList->data(), n, view); ++n) {
      const bool replaced = !taken && std::strcmp(view.comment, comment) == 0;
      taken = taken || replaced;
      if (replaced && replacement == nullptr) continue;
      // A changed comment keeps its place in the list and its tick count.
      const CommentView& entry = replaced ? *replacement : view;
      list = ListWithComment(*left == 0 ? nullptr : &list, entry.reviewer, entry.comment, entry.data, entry.dataSize,
                             entry.kind, view.ticks);
      ++*left;
    }
    return list;
  });
  return taken ? made : old;
}

Bytes RecordWithoutComment(const Bytes& old, const char* comment, int32_t* left) {
  return RecordWithCommentReplaced(old, comment, nullptr, left);
}

Bytes RecordWithLinkStyle(const Bytes& old, const Bytes& part) {
  Parts parts = Split(old);
  ExtensionRecordHeader& header = parts.header;
  uint32_t linkAt = 0;
  Bytes partA;
  Bytes padded = part;
  Pad(padded);
  if (PartAt(parts, header.linkStyleOffset, sizeof(LinkStyleHeader), &linkAt)) {
    // The old part with the padding that followed it.
    uint32_t oldSize = 0;
    std::memcpy(&oldSize, parts.partA.data() + linkAt, sizeof oldSize);
    oldSize = uint32_t(std::min<uint64_t>((uint64_t(oldSize) + 3) & ~uint64_t(3), parts.partA.size() - linkAt));
    partA.assign(parts.partA.begin(), parts.partA.begin() + linkAt);
    partA.insert(partA.end(), padded.begin(), padded.end());
    partA.insert(partA.end(), parts.partA.begin() + linkAt + oldSize, parts.partA.end());
    if (header.commentListOffset > header.linkStyleOffset) {
      header.commentListOffset = uint32_t(int64_t(header.commentListOffset) + int64_t(padded.size()) - oldSize);
    }
  } else {
    partA = parts.partA.empty() ? EmptyPicture() : parts.partA;
    Pad(partA);
    header.linkStyleOffset = kHeaderSize + uint32_t(partA.size());
    partA.insert(partA.end(), padded.begin(), padded.end());
  }
  return Join(header, partA, parts.partB);
}

int32_t AddPictureRecord(const void* picture, uint32_t size, Fixed height, Fixed width) {
  if (picture == nullptr || size == 0) return 0;
  ExtensionRecordHeader header{};
  header.width = width;
  header.height = height;
  return StoreExtensionRecord(Join(header, Copy(picture, size), {}));
}

int32_t InsertPicture(void* textRecord, void* picture, void* size, void* height, void* width) {
  auto** handle = static_cast<TextRecord**>(textRecord);
  if (RecordOf(textRecord) == nullptr) return kResultRefused;
  if (int32_t e = TextRunsUndo().BeginUndoGroup()) return e;
  TextRunsSetUndoTexts(kStrUndoInsertPicture);
  const auto word = [](void* value) { return uint32_t(reinterpret_cast<uintptr_t>(value)); };
  // Without a picture of its own the caller inserts the clipboard's.
  Bytes clipboard;
  Fixed pictureHeight = Fixed(word(height));
  Fixed pictureWidth = Fixed(word(width));
  uint32_t pictureSize = word(size);
  if (picture == nullptr && TakeClipboardPicture(clipboard, &pictureHeight, &pictureWidth)) {
    picture = clipboard.data();
    pictureSize = uint32_t(clipboard.size());
  }
  const int32_t number = AddPictureRecord(picture, pictureSize, pictureHeight, pictureWidth);
  int32_t status = number > 0 ? 0 : kResultRefused;
  if (status == 0) WidenFrameFor(pictureWidth);
  if (status == 0) {
    Host().ActivateText(handle);
    // One snapshot before the change puts back the selection it replaced.
    status = Host().NewTextRangeUndoRecord(8, 1, nullptr) != nullptr ? 0 : kResultOutOfMemory;
  }
  if (status == 0) {
    if ((*handle)->selStart != (*handle)->selEnd) Host().DeleteTextSelection(handle);
    const int32_t at = (*handle)->selStart;
    status = Host().InsertControlChar(kPictureChar, handle);
    if (status == 0) {
      Host().SetTextSelectionRange(handle, at, at + 1, nullptr, 2);
      TextStyle style{};
      style.extension = number;
      Host().SetTextStyle(kSelectExtension | kSelectReplace, &style, 0, handle);
      style.flags = kRunInlinePicture;
      Host().SetTextStyle(kSelectFlags | kSelectOr, &style, 1, handle);
      Host().SetTextSelectionRange(handle, at + 1, at + 1, nullptr, 2);
    }
  }
  return TextRunsUndo().EndUndoGroup(status);
}

int32_t AddTextComment(void* textRecord, const char* reviewer, const char* comment, const void* data, uint32_t size,
                       int32_t kind, int16_t append) {
  if (reviewer == nullptr || comment == nullptr) return kResultRefused;
  const uint32_t ticks = Host().GetTickCount();
  return ChangeSelectedRuns(textRecord, kRunComment, kStrUndoSetComment, [&](TextStyle& style) {
    const Bytes old = CopyOfLinkRecord(PreviousReference(style));
    return Repoint(style, RecordWithComment(old, reviewer, comment, data, size, kind, append, ticks));
  });
}

namespace {

// The comment whose text is `comment` replaced in (or, without a
// replacement, taken out of) the records of a text object's characters
// [first, end), as one undoable step.
int32_t ReplaceTextComment(ObjectRef object, int32_t first, int32_t end, const char* comment,
                           const CommentView* replacement, int32_t undoString) {
  if (Host().GetObjectKind(object) != kObjectText || comment == nullptr || end <= first) return kResultRefused;
  HostContext& context = *ModuleHostGlobals->hostContext;
  const ObjectRef edited = context.editObject;
  if (Host().SetEditObject(object) == -1 || context.activeText == nullptr) return kResultOutOfMemory;
  TextRecord** handle = &context.activeText;
  Host().SetTextSelectionRange(handle, first, end, nullptr, 2);
  const int32_t status = ChangeSelectedRuns(handle, kRunComment, undoString, [&](TextStyle& style) {
    // A run of the range without a record stays without one.
    if (PreviousReference(style) == 0) {
      style.flags &= ~uint32_t(kRunComment);
      style.extension = 0;
      return 0;
    }
    int32_t left = 0;
    const int32_t result = Repoint(
        style, RecordWithCommentReplaced(CopyOfLinkRecord(PreviousReference(style)), comment, replacement, &left));
    if (result == 0 && left == 0) style.flags &= ~uint32_t(kRunComment);
    return result;
  });
  Host().UpdateTextObject();
  if (edited != object) Host().EndTextEdit();
  return status;
}

}  // namespace

int32_t RemoveTextComment(ObjectRef object, int32_t first, int32_t end, const char* comment) {
  return ReplaceTextComment(object, first, end, comment, nullptr, kStrUndoRemoveComment);
}

int32_t ModifyTextComment(ObjectRef object, int32_t first, int32_t end, const char* comment,
                          const CommentView& replacement) {
  if (replacement.reviewer == nullptr || replacement.comment == nullptr) return kResultRefused;
  return ReplaceTextComment(object, first, end, comment, &replacement, kStrUndoModifyComment);
}

int32_t SetTextLinkStyle(void* textRecord, void* ink1, void* ink2, void* stroke, const void* pen) {
  const auto* penRecord = static_cast<const LinkPenRecord*>(pen);
  return ChangeSelectedRuns(textRecord, kRunLinkStyle, kStrUndoSetTextAttribute, [&](TextStyle& style) {
    const Parts old = Split(CopyOfLinkRecord(PreviousReference(style)));
    const Bytes part = LinkStylePart(old, ink1, ink2, stroke, penRecord);
    const int32_t status = Repoint(style, RecordWithLinkStyle(CopyOfLinkRecord(PreviousReference(style)), part));
    // A link style without inks or strokes is no link style.
    if (status == 0 && part.size() == sizeof(LinkStyleHeader)) style.flags &= ~uint32_t(kRunLinkStyle);
    return status;
  });
}

}  // namespace lm::linkmarks
