// Text frames of a linked story for tests: a link-only shape block that
// names a frame's neighbours in its story, as the text-flow tool gives one.
#pragma once

#include <cstring>
#include <vector>

#include "host/documents.h"
#include "host/host.h"
#include "host/text_layout.h"
#include "sdk/text_layout_records.h"
#include "sdk/text_tool_messages.h"

namespace lm::testing {

// The text object becomes one frame of a linked story between `previous`
// and `next` (0: none) that holds `capacity` points of text.
inline void GiveLinkOnlyShape(host::Host& host, ObjectRef object, ObjectRef previous, ObjectRef next,
                              int16_t capacity) {
  host::DrawingObject* o = host.documents().FindObject(object);
  std::vector<std::byte> block(kLinkOnlyShapeBlockSize);
  TextShapeHeader header{};
  header.kind = kShapeLinked;
  header.owner = kTextFlowTool;
  header.endRow = kLinkOnlyEndRow;
  std::memcpy(block.data(), &header, sizeof header);
  const TextLinkData link{capacity, 0, previous, next, 0, 0, 0, 0, object};
  std::memcpy(block.data() + host::LinkDataOffset(header, block.size()), &link, sizeof link);
  o->editExtras().text.shapeBlock = block;
  o->editExtras().text.data.flags |= kTextLinked;
}

}  // namespace lm::testing
