#include "smart_line_object.h"

#include <cstring>

#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr int32_t kStrKindName = 1524;  // "Smart Line"

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

void DrawPoints(const SmartLineRecord& line) {
  if (line.kind == kSmartLineInvisible) return;
  Port().DrawLine(&line.start, &line.end);
}

// A whole stored record of `size` bytes from the stream; a block of another
// size or a short read is refused.
bool ReadStored(void* input, uint32_t size, SmartLineRecord& out) {
  if (input == nullptr || size != sizeof(SmartLineRecord)) return false;
  SmartLineRecord read{};
  if (Host().ReadPipeBytes(static_cast<InputPipe*>(input), &read, sizeof read) != 0) return false;
  out = read;
  return true;
}

// The points put at the corners of `area` that they held in their own
// bounds: the start below and left of the end goes to the bottom left, and
// so on; ties take the top left for the start.
void PlaceInto(SmartLineRecord& line, const FixedRect& area) {
  const FixedPoint topLeft{area.top, area.left}, topRight{area.top, area.right};
  const FixedPoint bottomLeft{area.bottom, area.left}, bottomRight{area.bottom, area.right};
  const bool startBelow = line.start.v > line.end.v, startAbove = line.start.v < line.end.v;
  if (startBelow && line.start.h < line.end.h) {
    line.start = bottomLeft, line.end = topRight;
  } else if (startBelow && line.start.h > line.end.h) {
    line.start = bottomRight, line.end = topLeft;
  } else if (startAbove && line.start.h > line.end.h) {
    line.start = topRight, line.end = bottomLeft;
  } else {
    line.start = topLeft, line.end = bottomRight;
  }
}

}  // namespace

int32_t WriteSmartLine(ObjectWriteRecord& record) {
  const SmartLineRecord* line = LineRecord(record.object);
  if (line == nullptr) return 0;
  const SmartLineRecord copy = *line;
  record.status = Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), &copy, sizeof copy);
  return 1;
}

int32_t ReadSmartLine(ObjectReadRecord& record) {
  SmartLineRecord read{};
  if (!ReadStored(record.input, record.size, read)) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  // The reference the file knew is gone; the line is the object read into.
  read.self = record.object;
  if (Host().SetObjectData(record.object, &read, sizeof read) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  return 1;
}

int32_t SwapSmartLineBlock(ObjectSwapBlockRecord& record) {
  if (record.block == nullptr || record.size != sizeof(SmartLineRecord)) return 0;
  SwapSmartLineRecord(*static_cast<SmartLineRecord*>(record.block));
  return 1;
}

int32_t NameSmartLineKind(ObjectKindNameRecord& record) {
  if (!IsSmartLine(record.object)) return 0;
  std::memset(record.name, 0, sizeof record.name);
  std::strncpy(record.name, ToolString().FromResource(kStrKindName).Text(), sizeof record.name - 1);
  record.given = 1;
  return 0;
}

int32_t DrawSmartLine(const ObjectDrawRecord& record) {
  if (const SmartLineRecord* line = LineRecord(record.object)) DrawPoints(*line);
  return 1;
}

int32_t DrawSmartLineStream(ObjectStreamDrawRecord& record) {
  SmartLineRecord line{};
  if (!ReadStored(record.input, record.size, line)) return 0;
  PlaceInto(line, record.area);
  DrawPoints(line);
  return 1;
}

}  // namespace lm::connector
