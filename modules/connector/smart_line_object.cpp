#include "smart_line_object.h"

#include <cstring>
#include <string>
#include <vector>

#include "connector_ids.h"
#include "line_shape.h"
#include "sdk/draw_port.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"
#include "tool_data.h"

namespace lm::connector {
namespace {

constexpr int32_t kStrKindName = 1524;  // "Smart Line"

bool VerticalFlag(const SmartLineRecord& line, int half) {
  uint16_t flags[2] = {};
  std::memcpy(flags, &line.parameter, sizeof flags);
  return flags[half] != 0;
}

void DrawPoints(const SmartLineRecord& line) {
  DrawLineShape(line.kind, VerticalFlag(line, 0), VerticalFlag(line, 1), line.start, line.end);
}

// Kinds a stored record may carry; a record of any other is kept unread.
bool KnownKind(int32_t kind) { return kind >= kSmartLineBasic && kind <= kSmartLineInvisible; }

constexpr uint32_t kLargestKeptRecord = 1 << 16;

// A whole stored record of `size` bytes from the stream; a block of another
// size or a short read is refused.
bool ReadStored(void* input, uint32_t size, SmartLineRecord& out) {
  if (input == nullptr || size != sizeof(SmartLineRecord)) return false;
  SmartLineRecord read{};
  if (Host().ReadPipeBytes(static_cast<InputPipe*>(input), &read, sizeof read) != 0) return false;
  out = read;
  return true;
}

// Which corners of its bounds the points hold: 1 start bottom left,
// 2 start bottom right, 3 start top right, 4 (ties too) start top left.
int CornerCase(const SmartLineRecord& line) {
  const bool startBelow = line.start.v > line.end.v, startAbove = line.start.v < line.end.v;
  if (startBelow && line.start.h < line.end.h) return 1;
  if (startBelow && line.start.h > line.end.h) return 2;
  if (startAbove && line.start.h > line.end.h) return 3;
  return 4;
}

// The points put at the corners of `area` that they held in their own bounds.
void PlaceInto(SmartLineRecord& line, const FixedRect& area) {
  const FixedPoint topLeft{area.top, area.left}, topRight{area.top, area.right};
  const FixedPoint bottomLeft{area.bottom, area.left}, bottomRight{area.bottom, area.right};
  switch (CornerCase(line)) {
    case 1: line.start = bottomLeft, line.end = topRight; break;
    case 2: line.start = bottomRight, line.end = topLeft; break;
    case 3: line.start = topRight, line.end = bottomLeft; break;
    default: line.start = topLeft, line.end = bottomRight; break;
  }
}

}  // namespace

int32_t WriteSmartLine(ObjectWriteRecord& record) {
  if (!IsSmartLine(record.object)) return 0;
  // A record kept unread goes back as it came.
  const uint32_t size = Host().GetPluginObjectDataSize(record.object);
  const void* data = Host().GetObjectRecord(record.object);
  if (data == nullptr || size == 0) return 0;
  // The object's own stored bytes, not a message record.
  const std::vector<uint8_t> copy(static_cast<const uint8_t*>(data), static_cast<const uint8_t*>(data) + size);
  record.status = Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), copy.data(), size);
  return 1;
}

int32_t ReadSmartLine(ObjectReadRecord& record) {
  if (record.input == nullptr || record.size == 0 || record.size > kLargestKeptRecord) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  std::vector<uint8_t> bytes(record.size);
  if (Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), bytes.data(), record.size) != 0) {
    record.status = int16_t(kResultRefused);
    return 0;
  }
  SmartLineRecord read{};
  if (record.size == sizeof read) std::memcpy(&read, bytes.data(), sizeof read);
  if (record.size != sizeof read || !KnownKind(read.kind)) {
    // Kept as stored, so that nothing of the document is lost, but neither
    // drawn nor linked; the user is told which object it is.
    if (Host().SetObjectData(record.object, bytes.data(), record.size) != 0) {
      record.status = int16_t(kResultRefused);
      return 0;
    }
    const std::string text = "The smart line " + std::to_string(record.object) + " holds a record of " +
                             std::to_string(record.size) + " bytes" +
                             (record.size == sizeof read ? " of kind " + std::to_string(read.kind) : "") +
                             " that is not a smart line's; it is kept but neither drawn nor linked.";
    Host().ShowAlertOfKind(text.c_str(), "OK", "", "", kAlertNote);
    return 1;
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

namespace lm::connector {

void FitLineToRect(const FixedRect& to, ObjectRef object) {
  SmartLineRecord* line = LineRecord(object);
  if (line == nullptr) return;
  const FixedRect from = line->bounds;
  const Fixed dT = to.top - from.top, dL = to.left - from.left, dB = to.bottom - from.bottom,
              dR = to.right - from.right;
  const auto move = [](FixedPoint& p, Fixed dv, Fixed dh) { p.v += dv, p.h += dh; };
  switch (CornerCase(*line)) {
    case 1: move(line->start, dB, dL), move(line->end, dT, dR); break;
    case 2: move(line->start, dB, dR), move(line->end, dT, dL); break;
    case 3: move(line->start, dT, dR), move(line->end, dB, dL); break;
    default: move(line->start, dT, dL), move(line->end, dB, dR); break;
  }
  if (line->kind != kSmartLineKinked) line->parameter = ComputeKindParameter(*line);
  UpdateLineBounds(object);
}

int32_t SetSmartLineFrame(ObjectNewFrameRecord& record) {
  SmartLineRecord* line = LineRecord(record.object);
  if (line == nullptr || record.frame == nullptr) return 1;
  // While a move is shown the line keeps its points: the frame the host
  // sets then is the feedback's, not the line's.
  const SmartLineToolData* data = ToolData();
  const bool shown = data != nullptr && data->moveState == kMoveShown;
  if (!SettingLineBounds() && !shown) FitLineToRect(*record.frame, record.object);
  *record.frame = line->bounds;
  return 1;
}

int32_t OutlineSmartLine(ObjectOutlineRecord& record) {
  const SmartLineRecord* line = LineRecord(record.object);
  if (line == nullptr) return 0;
  FixedPoint points[4] = {line->start, line->end};
  int32_t count = 2;
  if (line->kind == kSmartLineKinked) {
    count = KinkedPoints(VerticalFlag(*line, 0), VerticalFlag(*line, 1), line->start, line->end, points);
  }
  MemBlock block = nullptr;
  const int16_t status = Host().NewMemBlock(&block, uint32_t(count) * 8 + 8);
  if (status != 0 || block == nullptr) {
    if (block != nullptr) Host().FreeMemBlock(block);
    record.status = status != 0 ? status : int16_t(-108);
    return 0;
  }
  auto* bytes = static_cast<uint8_t*>(block);
  std::memcpy(bytes + 4, &count, 4);
  std::memcpy(bytes + 8, points, size_t(count) * sizeof(FixedPoint));
  record.outline = block;
  record.given = 1;
  record.status = 0;
  return 0;
}

int32_t InvalidateSmartLineHandles(const ObjectHandlesRecord& record) {
  if (const SmartLineRecord* line = LineRecord(record.object)) {
    Host().InvalidateHandleAt(&line->start);
    Host().InvalidateHandleAt(&line->end);
  }
  return 1;
}

int32_t NoteSmartLineCopy(ObjectCopiedRecord& record) {
  if (record.source <= 0 || record.copy <= 0 || !IsSmartLine(record.source)) return 0;
  if (SmartLineRecord* copy = LineRecord(record.copy)) copy->self = record.copy;
  return 0;
}

}  // namespace lm::connector
