// The text operations of HostProcs.
#include <algorithm>
#include <cstring>
#include <optional>

#include "host/documents.h"
#include "host/host.h"
#include "host/memory.h"
#include "host/memory_families.h"
#include "host/text.h"
#include "host/text_frames.h"
#include "host/tools.h"
#include "sdk/fixed.h"
#include "text_procs_internal.h"

namespace lm::host {
namespace textprocs {

TextRecord* RecordOf(TextRecord** handle) {
  if (handle == nullptr || !T().IsRecord(*handle)) return nullptr;
  return *handle;
}

DrawingObject* TextObject(ObjectRef ref) {
  DrawingObject* object = CurrentHost().documents().Single(ref);
  return object != nullptr && object->kind() == kObjectText ? object : nullptr;
}

bool Fits(const void* data, size_t size) {
  if (data == nullptr) return false;
  const BlockHeader* block = CurrentHost().memory().blocks().Find(data, MemKind::Block);
  return block == nullptr || block->size >= size;
}

bool IsBlock(const void* data) {
  return data != nullptr && CurrentHost().memory().blocks().Find(data, MemKind::Block) != nullptr;
}

text::StyleKeep KeepOf(const HostGlobals& globals) { return {globals.faceKeepMask, globals.runFlagKeepMask}; }

}  // namespace textprocs

namespace {

using namespace textprocs;

template <typename Change>
int32_t Edit(TextRecord** handle, Change change) {
  return T().Edit(RecordOf(handle), change);
}

// --- records

TextRecord* NewTextRecord(const Rect16* destination, const Rect16* /*view*/) { return T().NewRecord(destination); }
void ReleaseTextRecord(TextRecord* record) { T().Release(record); }

ObjectRef OpenObjectText(ObjectRef object, TextRecord** record, int32_t /*reserved*/) {
  if (record == nullptr) return kNoObject;
  *record = T().OpenObject(object);
  return *record != nullptr ? object : kNoObject;
}

int32_t StoreTextRecord(TextRecord** handle, ObjectRef* object) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return kResultRefused;
  const ObjectRef target = object != nullptr ? *object : T().ObjectOf(record);
  TextContent content;
  if (!T().Load(*record, content)) return kResultRefused;
  return T().StoreIntoObject(target, content);
}

void ActivateText(TextRecord** handle) { T().SetActive(RecordOf(handle)); }

// --- information

int16_t GetTextObjectInfo(ObjectRef ref, TextObjectInfo* info) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr || info == nullptr) return int16_t(kResultRefused);
  LayoutRequest request;
  const std::shared_ptr<const TextLayout> layout = T().SharedLayOutObject(*object, &request);
  T().FillInfo(object, object->extras().text, *info, *layout, request.frame,
               object->extras().text.shapeBlock.empty() ? nullptr : object->extras().text.shapeBlock.data());
  // The text's left and right edges, as an open record's rectangle gives them.
  info->left = int16_t(FixedRound(object->header.frame.left));
  info->right = int16_t(FixedRound(object->header.frame.right));
  // A view pixel is a document point and views do not scroll.
  info->windowTop = int16_t(FixedRound(object->header.frame.top));
  info->windowLeft = info->left;
  info->windowBottom = int16_t(FixedRound(object->header.frame.bottom));
  info->windowRight = info->right;
  return 0;
}

int16_t GetTextCaretRect(ObjectRef ref, int32_t line, int32_t position, FixedRect* caret) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr || caret == nullptr) return int16_t(kResultRefused);
  const std::shared_ptr<const TextLayout> layout = T().SharedLayOutObject(*object, nullptr);
  if (line < 0 || size_t(line) >= layout->lines.size()) return int16_t(kResultRefused);
  *caret = layout->CaretOn(line, position);
  return 0;
}

int16_t GetTextEditInfo(TextRecord** handle, TextObjectInfo* info) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || info == nullptr || !T().Load(*record, content)) return int16_t(kResultRefused);
  TextLayout layout;
  if (const TextLayout* kept = T().LayoutOf(record)) {
    layout = *kept;
  } else if (!T().StoreLayout(content, *record, &layout)) {
    return int16_t(kResultRefused);
  }
  T().FillInfo(record, content, *info, layout, T().FrameOf(*record), record->shapeBlock);
  info->left = record->rect.left;
  info->right = record->rect.right;
  info->windowTop = record->rect.top;
  info->windowLeft = record->rect.left;
  info->windowBottom = record->rect.bottom;
  info->windowRight = record->rect.right;
  return 0;
}

void* GetTextObjectData(ObjectRef ref) {
  DrawingObject* object = CurrentHost().documents().Single(ref);
  if (object == nullptr) return nullptr;
  if (object->kind() == kObjectText) return &object->editExtras().text.data;
  return object->record.empty() ? nullptr : object->record.data();
}

int32_t CountTextRuns(TextRecord** handle) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return 0;
  return int32_t(content.runs.size());
}

int32_t GetTextRun(TextRecord** handle, int32_t index, TextRun* run, TextStyle* style) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return kResultRefused;
  if (index < 0 || size_t(index) >= content.runs.size()) return kResultRefused;
  const TextRun& found = content.runs[size_t(index)];
  if (Fits(run)) *run = found;
  if (Fits(style)) *style = content.styles[size_t(found.style)];
  return kResultOk;
}

int16_t GetCharStyle(int32_t position, TextStyle* style) {
  TextRecord* record = T().active();
  TextContent content;
  if (record == nullptr || !Fits(style) || !T().Load(*record, content)) return int16_t(kResultRefused);
  *style = text::StyleAt(content, std::max(0, position - 1));
  return 0;
}

int32_t GetParagraphFormatAt(TextRecord** handle, int32_t offset, ParagraphFormat* format) {
  TextRecord* record = RecordOf(handle);
  TextContent content;
  if (record == nullptr || !T().Load(*record, content)) return 0;
  const int16_t index = int16_t(text::FormatIndexAt(content, offset));
  if (Fits(format)) *format = text::FormatOf(content, index);
  return index;
}

// --- styles and paragraphs

}  // namespace

// Shared with ApplyTextStyleAttributes: the fields `mode` selects, applied
// to the selection or, at a caret, to the typing style.
int32_t textprocs::ApplyStyleToSelection(TextRecord** handle, uint32_t mode, const TextStyle& given) {
  const text::StyleKeep keep = KeepOf(CurrentHost().globals());
  TextStyle caret{};
  return Edit(handle, [&](TextRecord& record, TextContent& content, TextStyle& typing) -> const TextStyle* {
    if (record.selStart == record.selEnd) {
      text::ApplyStyleFields(typing, mode, given, keep);
      caret = typing;
      return &caret;
    }
    text::ApplyStyle(content, record.selStart, record.selEnd, mode, given, keep);
    return nullptr;
  });
}

namespace {

void SetTextStyle(uint32_t mode, const TextStyle* style, int32_t /*redraw*/, TextRecord** handle) {
  if (!Fits(style)) return;
  const TextStyle given = *style;
  if (ApplyStyleToSelection(handle, mode, given) == kResultOk) T().SendStyleChanged(*handle, mode, given);
}

int32_t SetParagraphFormat(TextRecord** handle, uint32_t mask, const ParagraphFormat* format) {
  if (!Fits(format)) return kResultRefused;
  const ParagraphFormat given = *format;
  return Edit(handle, [&](TextRecord& record, TextContent& content, TextStyle&) -> const TextStyle* {
    text::ApplyParagraph(content, record.selStart, record.selEnd, mask, given);
    return nullptr;
  });
}

void CopyRunFields(TextStyle* destination, const TextStyle* source, uint32_t mask) {
  if (!Fits(destination) || !Fits(source)) return;
  // The flags word takes the combiner the mask names, as SetTextStyle does:
  // owners of their own style tables apply a link or its removal so.
  const uint32_t flags = destination->flags;
  text::CopyStyleFields(*destination, *source, mask);
  if (mask & kSelectFlags) destination->flags = text::CombinedFlags(flags, source->flags, mask);
}

void CopyParagraphFields(ParagraphFormat* destination, const ParagraphFormat* source, uint32_t mask) {
  if (Fits(destination) && Fits(source)) text::CopyParagraphFields(*destination, *source, mask);
}

uint32_t CompareTextStyleFields(const TextStyle* a, const TextStyle* b, uint32_t mask) {
  return Fits(a) && Fits(b) ? text::CompareStyleFields(*a, *b, mask) : mask;
}

uint32_t CompareParagraphFields(const ParagraphFormat* a, const ParagraphFormat* b, uint32_t mask) {
  return Fits(a) && Fits(b) ? text::CompareParagraphFields(*a, *b, mask) : mask;
}

void MergeRunStyle(TextStyle* accumulated, uint32_t* mask, const TextStyle* other) {
  if (!Fits(accumulated) || !Fits(mask) || !Fits(other)) return;
  *mask &= ~text::CompareStyleFields(*accumulated, *other, *mask);
}

uint32_t MergeParagraphFormat(ParagraphFormat* accumulated, uint32_t* mask, const ParagraphFormat* other) {
  if (!Fits(mask)) return 0;
  if (!Fits(accumulated) || !Fits(other)) return *mask;
  *mask &= ~text::CompareParagraphFields(*accumulated, *other, *mask);
  return *mask;
}

uint32_t MergeTextStyle(uint32_t mask, ParagraphFormat* accumulated, const ParagraphFormat* other) {
  return MergeParagraphFormat(accumulated, &mask, other);
}

// --- edits

int32_t InsertText(const char* chars, int32_t count, TextRecord** handle) {
  if (count < 0 || (chars == nullptr && count > 0) || (count > 0 && !Fits(chars, size_t(count)))) {
    return kResultRefused;
  }
  return T().Insert(RecordOf(handle), std::string_view(chars != nullptr ? chars : "", size_t(count)));
}

int32_t InsertControlChar(int32_t character, TextRecord** handle) {
  const char byte = char(character);
  return InsertText(&byte, 1, handle);
}

int32_t DeleteTextSelection(TextRecord** handle) {
  return Edit(handle, [&](TextRecord& record, TextContent& content, TextStyle&) -> const TextStyle* {
    text::Erase(content, record.selStart, record.selEnd);
    record.selEnd = record.selStart;
    return nullptr;
  });
}

// --- undo

// The record data of the plain forms: what callers read and mark.
struct TextUndoData {
  int16_t kind;
  int16_t reserved;
  int32_t form;
};
constexpr int32_t kFormChangeRecord = 4;

// The kind a range record takes after a delete record of the same text in
// one undo step: the pair is one replacement.
constexpr int16_t kKindReplacement = 6;

UndoRecord* NewTextRangeUndoRecord(int32_t kind, int32_t form, const void* change) {
  Text& text = T();
  TextRecord* record = text.active();
  if (record == nullptr) return nullptr;
  const bool replacement = text.FollowsDeleteRecord(record);
  text.NoteDeleteRecord(nullptr, nullptr);
  if (form == kFormChangeRecord && change != nullptr) {
    if (!Fits(change, sizeof(TextChangeRecord))) return nullptr;
    TextChangeRecord data;
    std::memcpy(&data, change, sizeof data);
    if (replacement) data.reserved0 = (data.reserved0 & ~0xFFFF) | kKindReplacement;
    return text.NewUndoSnapshot(record, &data, sizeof data);
  }
  const TextUndoData data{replacement ? kKindReplacement : int16_t(kind), 0, form};
  return text.NewUndoSnapshot(record, &data, sizeof(data));
}

UndoRecord* NewTextDeleteUndoRecord(int32_t kind) {
  Text& text = T();
  TextRecord* record = text.active();
  if (record == nullptr) return nullptr;
  const TextUndoData data{int16_t(kind), 0, 0};
  UndoRecord* made = text.NewUndoSnapshot(record, &data, sizeof(data));
  text.NoteDeleteRecord(record, made);
  return made;
}

// --- streams and the hook

int32_t AddStreamRecord(uint32_t owner, int32_t kind, const void* bytes, uint32_t size) {
  return T().AddStreamRecord(owner, kind, bytes, size);
}

TextStream* GetCurrentTextStream() { return T().currentStream(); }
TextStream* SetCurrentTextStream(TextStream* stream) { return T().SetCurrentStream(stream); }

void* GetStreamRecord(TextStream* stream, int32_t number) {
  if (stream == nullptr || number < 1 || size_t(number) > stream->records.size()) return nullptr;
  const std::vector<std::byte>& bytes = stream->records[size_t(number - 1)].bytes;
  void* copy = CurrentHost().procs().AllocMemBlock(uint32_t(std::max<size_t>(bytes.size(), 1)), 2);
  if (copy != nullptr && !bytes.empty()) std::memcpy(copy, bytes.data(), bytes.size());
  return copy;
}

void ReleaseStreamRecord(TextStream* /*stream*/, void* record) {
  if (record != nullptr) CurrentHost().procs().FreeMemBlock(record);
}

TextHookRecord* GetTextHookRecord(TextHookRecord* /*scratch*/) {
  T().SetHookOwner(CurrentHost().tools().caller());
  return &T().hookRecord();
}

// --- linked text frames

DrawingObject* TextFrame(ObjectRef ref) {
  DrawingObject* object = CurrentHost().documents().FindObject(ref);
  return object != nullptr && object->kind() == kObjectText ? object : nullptr;
}

// The neighbours of a frame: the text frame its link names, and the text
// frame whose link names it.
bool FrameNeighbours(ObjectRef ref, ObjectRef& previous, ObjectRef& next) {
  const DrawingObject* frame = TextFrame(ref);
  if (frame == nullptr) return false;
  next = (frame->linked != ref && TextFrame(frame->linked) != nullptr) ? frame->linked : 0;
  previous = 0;
  for (const auto& [other, object] : CurrentHost().documents().objects()) {
    if (other != ref && object->kind() == kObjectText && object->linked == ref) {
      previous = other;
      break;
    }
  }
  return true;
}

// A frame is linked when its shape block carries link data, as the text
// utilities and old documents write it, or when its link field names the
// next frame of a chain.
int32_t IsTextLinked(ObjectRef text) {
  if (textframes::IsTextLinked(text)) return 1;
  ObjectRef previous = 0, next = 0;
  return FrameNeighbours(text, previous, next) && (previous != 0 || next != 0) ? 1 : 0;
}

int16_t GetTextObjectLinkData(ObjectRef text, TextLinkData* link) {
  if (link == nullptr) return -1;
  if (std::optional<TextLinkData> data = textframes::LinkOf(text)) {
    *link = *data;
    return 0;
  }
  ObjectRef previous = 0, next = 0;
  if (!FrameNeighbours(text, previous, next)) return -1;
  *link = TextLinkData{};
  link->capacity = kUnlimitedCapacity;
  link->previous = previous;
  link->next = next;
  link->self = text;
  return 0;
}

}  // namespace

void InstallTextProcs(HostProcs& procs) {
  procs.IsTextLinked = &IsTextLinked;
  procs.GetTextObjectLinkData = &GetTextObjectLinkData;
  InstallFrameProcs(procs);
  InstallFlowProcs(procs);
  InstallFollowUpProcs(procs);
  InstallDrawStateProcs(procs);
  InstallEditProcs(procs);
  InstallStyleProcs(procs);
  InstallRulerProcs(procs);
  InstallDefaultProcs(procs);
  InstallBoxFrameProcs(procs);
  InstallObjectTableProcs(procs);
  InstallStyleSheetProcs(procs);
  InstallDoubleByteProcs(procs);
  procs.NewTextRecord = &NewTextRecord;
  procs.ReleaseTextRecord = &ReleaseTextRecord;
  procs.OpenObjectText = &OpenObjectText;
  procs.StoreTextRecord = &StoreTextRecord;
  procs.ActivateText = &ActivateText;
  procs.GetTextObjectInfo = &GetTextObjectInfo;
  procs.GetTextCaretRect = &GetTextCaretRect;
  procs.GetTextEditInfo = &GetTextEditInfo;
  procs.GetTextObjectData = &GetTextObjectData;
  procs.CountTextRuns = &CountTextRuns;
  procs.GetTextRun = &GetTextRun;
  procs.GetCharStyle = &GetCharStyle;
  procs.GetParagraphFormatAt = &GetParagraphFormatAt;
  procs.SetTextStyle = &SetTextStyle;
  procs.SetParagraphFormat = &SetParagraphFormat;
  procs.CopyRunFields = &CopyRunFields;
  procs.CopyParagraphFields = &CopyParagraphFields;
  procs.CompareTextStyleFields = &CompareTextStyleFields;
  procs.CompareParagraphFields = &CompareParagraphFields;
  procs.MergeRunStyle = &MergeRunStyle;
  procs.MergeTextStyleDifferences = &MergeRunStyle;
  procs.MergeParagraphFormat = &MergeParagraphFormat;
  procs.MergeTextStyle = &MergeTextStyle;
  procs.InsertText = &InsertText;
  procs.InsertControlChar = &InsertControlChar;
  procs.DeleteTextSelection = &DeleteTextSelection;
  procs.NewTextRangeUndoRecord = &NewTextRangeUndoRecord;
  procs.NewTextDeleteUndoRecord = &NewTextDeleteUndoRecord;
  procs.AddStreamRecord = &AddStreamRecord;
  procs.GetCurrentTextStream = &GetCurrentTextStream;
  procs.SetCurrentTextStream = &SetCurrentTextStream;
  procs.GetStreamRecord = &GetStreamRecord;
  procs.ReleaseStreamRecord = &ReleaseStreamRecord;
  procs.GetTextHookRecord = &GetTextHookRecord;
}

}  // namespace lm::host
