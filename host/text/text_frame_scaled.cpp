// A text frame scaled by the user: the tool that made the text's slant
// keeps an extent that follows the frame's width, so it hears of the change
// while the text is in edit and the text keeps what it made of it. Other
// shape blocks keep nothing of the width, and their texts are not opened.
#include <cstring>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/tools.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"

namespace lm::host {

void Text::TellFrameScaled(ObjectRef ref, const FixedRect& before) {
  const DrawingObject* object = host_.documents().FindObject(ref);
  if (object == nullptr || object->kind() != kObjectText) return;
  const std::vector<std::byte>& block = object->extras().text.shapeBlock;
  if (block.size() < sizeof(TextShapeHeader)) return;
  TextShapeHeader header;
  std::memcpy(&header, block.data(), sizeof header);
  const int16_t tool = header.kind >= kShapeSlant ? host_.tools().Find(header.owner) : int16_t(-1);
  if (tool < 0) return;
  SaveContext();
  if (SetEditObject(ref) == kResultOk) {
    TextFrameScaled scaled{0, {before.left, before.right}};
    host_.tools().Send(tool, TM_TEXT_FRAME_SCALED, &scaled, 0);
    UpdateEditObject();
  }
  RestoreContext();
}

}  // namespace lm::host
