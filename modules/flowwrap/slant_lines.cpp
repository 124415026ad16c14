#include "slant_lines.h"

#include <cstring>

#include "sdk/text_layout_records.h"
#include "shell/module_globals.h"
#include "text_geometry.h"

namespace lm::flowwrap {
namespace {

struct FrameScaleRecord {
  int32_t reserved;
  Fixed previousLeft;   // +4
  Fixed previousRight;  // +8
};

TextShapeHeader* SlantBlockOf(void* block) {
  auto* header = static_cast<TextShapeHeader*>(block);
  return header != nullptr && header->kind >= kShapeSlant ? header : nullptr;
}

}  // namespace

Fixed SlantShiftOfLine(void* record, const void* shapeBlock) {
  auto* block = SlantBlockOf(const_cast<void*>(shapeBlock));
  if (record == nullptr || block == nullptr) return 0;
  auto& line = *static_cast<SlantLineRecord*>(record);
  if ((block->kind & kShapeLinked) != 0) {
    const TextLinkData* link = Host().GetTextLinkData(block);
    if (link != nullptr && link->capacity < (line.lineOffset >> 16)) return 0;
  }
  if (line.answered != nullptr) *line.answered = 1;
  line.extent = block->firstRow;
  line.flags |= 1;
  const Fixed amount = block->endRow;
  Fixed position = line.lineHeight + line.lineOffset;
  // A negative slant runs from the frame's far edge.
  if (amount < 0) {
    const int32_t across = line.vertical != 0 ? line.frame.right - line.frame.left : line.frame.bottom - line.frame.top;
    position -= across * 65536;
  }
  return Host().FixedMul(position, amount);
}

void RescaleSlantOfEditedText(const void* change) {
  const HostContext& context = Context();
  TextRecord* record = context.activeText;
  if (change == nullptr || context.editObject <= 0 || record == nullptr) return;
  TextShapeHeader* block = SlantBlockOf(record->shapeBlock);
  if (block == nullptr) return;
  FrameScaleRecord scale;
  std::memcpy(&scale, change, sizeof scale);
  const Fixed before = ((scale.previousRight >> 16) - (scale.previousLeft >> 16)) * 65536;
  const ObjectHeader* header = Host().GetObjectHeader(context.editObject);
  if (header == nullptr) return;
  Rect16 now{};
  Host().ShortRectOfFixedRect(&header->bounds, &now);
  const Fixed after = (now.right - now.left) * 65536;
  if (after == before || before == 0) return;
  if (ModuleHostGlobals->undoRecordingOff != 0) {
    // Undone or redone: the extent the frame had comes back.
    const Fixed kept = block->bandHeight * 65536;
    block->bandHeight = int16_t(block->firstRow >> 16);
    block->firstRow = kept;
  } else {
    block->bandHeight = int16_t(block->firstRow >> 16);
    block->firstRow = Host().FixedMul(block->firstRow, Host().FixedDiv(after, before));
  }
  Host().RecalcText(&Context().activeText);
}

}  // namespace lm::flowwrap
