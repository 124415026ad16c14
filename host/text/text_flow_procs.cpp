// What the text-flow tool uses while it moves characters between the
// records of a story's frames by hand: layout without the reflow message,
// the end of a paragraph in an information record, the paragraph formats
// and style slots of a record, and the wrap kind of a text object.
#include <algorithm>
#include <cstring>
#include <vector>

#include "host/documents.h"
#include "host/text_layout.h"
#include "text_procs_internal.h"
#include "text_record_blocks.h"

namespace lm::host {
namespace {

using namespace textprocs;
using textblocks::BlockSize;

int32_t RecalcTextLines(TextRecord* record, int32_t /*mode*/) {
  if (!T().IsRecord(record)) return kResultRefused;
  T().Recalc(*record);
  return kResultOk;
}

int32_t RecalcTextFrom(TextRecord** handle, int32_t /*offset*/) {
  // The breaks before the offset may move as well: the whole text is laid out.
  return RecalcTextLines(RecordOf(handle), 0);
}

int32_t FindParagraphEndInInfo(const TextObjectInfo* info, int32_t from, int32_t limit) {
  if (!Fits(info) || info->length <= 0 || info->chars == nullptr) return 0;
  const int32_t end = std::clamp(limit, 0, info->length);
  int32_t at = std::clamp(from, 0, end);
  while (at < end && info->chars[at] != '\r') ++at;
  return at;
}

int16_t FindOrAddTextStyle(TextRecord** handle, const ParagraphFormat* format) {
  TextRecord* record = RecordOf(handle);
  if (record == nullptr) return 0;
  ParagraphFormat wanted = format != nullptr && Fits(format) ? *format : T().documentText().defaultFormat;
  wanted.inUse = 0;
  Host& host = CurrentHost();
  const uint32_t size = BlockSize(host, record->paragraphs);
  std::vector<std::byte> table;
  if (size >= sizeof(TextStyleBlock)) {
    table.assign(reinterpret_cast<const std::byte*>(record->paragraphs),
                 reinterpret_cast<const std::byte*>(record->paragraphs) + size);
  } else {
    table.assign(sizeof(TextStyleBlock), std::byte{0});
  }
  auto* block = reinterpret_cast<TextStyleBlock*>(table.data());
  const size_t room = (table.size() - sizeof(TextStyleBlock)) / sizeof(ParagraphFormat);
  const size_t count = std::min(size_t(std::max(block->formatCount, 0)), room);
  const ParagraphFormat* formats = FormatsOf(block);
  for (size_t i = 0; i < count; ++i) {
    if (text::SameFormat(formats[i], wanted)) return int16_t(i + 1);
  }
  if (count >= 32767) return 0;
  // The new format goes after the others, before the ruler entries.
  const size_t at = sizeof(TextStyleBlock) + count * sizeof(ParagraphFormat);
  table.insert(table.begin() + ptrdiff_t(at), reinterpret_cast<const std::byte*>(&wanted),
               reinterpret_cast<const std::byte*>(&wanted) + sizeof wanted);
  reinterpret_cast<TextStyleBlock*>(table.data())->formatCount = int32_t(count + 1);
  if (!textblocks::SizeBlock(host, record->paragraphs, uint32_t(table.size()))) return 0;
  std::memcpy(record->paragraphs, table.data(), table.size());
  return int16_t(count + 1);
}

int32_t FindEqualStyle(const TextStyle* style, TextRecord* record) {
  if (!Fits(style) || !T().IsRecord(record)) return -1;
  Host& host = CurrentHost();
  const uint32_t runBytes = BlockSize(host, record->runs);
  if (runBytes < sizeof(TextRunTable)) return -1;
  const size_t count = std::min<size_t>(record->runs->styleCount, BlockSize(host, record->styles) / sizeof(TextStyle));
  int32_t free = -1;
  for (size_t i = 0; i < count; ++i) {
    const TextStyle& slot = record->styles[i];
    if (slot.useCount == 0) {
      if (free < 0) free = int32_t(i);
    } else if (text::SameStyle(slot, *style)) {
      return int32_t(i);
    }
  }
  return free >= 0 ? (kFreeStyleSlot | free) : -1;
}

int16_t GetTextWrapKind(ObjectRef ref) {
  DrawingObject* object = TextObject(ref);
  if (object == nullptr) return 0;
  std::span<const std::byte> block = object->extras().text.shapeBlock;
  if (TextRecord* record = T().OpenRecordOf(object->ref)) {
    block = {static_cast<const std::byte*>(record->shapeBlock), BlockSize(CurrentHost(), record->shapeBlock)};
  }
  const ShapeBlockView view = ReadShapeBlock(block);
  return view.header != nullptr ? int16_t(view.kind & ~uint16_t(kShapeLinked)) : int16_t(0);
}

}  // namespace

namespace textprocs {

void InstallFlowProcs(HostProcs& procs) {
  procs.RecalcTextLines = &RecalcTextLines;
  procs.RecalcTextFrom = &RecalcTextFrom;
  procs.FindParagraphEndInInfo = &FindParagraphEndInInfo;
  procs.FindOrAddTextStyle = &FindOrAddTextStyle;
  procs.FindEqualStyle = &FindEqualStyle;
  procs.GetTextWrapKind = &GetTextWrapKind;
}

}  // namespace textprocs
}  // namespace lm::host
