#include "easy_shape_draw.h"

#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shapekit_ids.h"
#include "shell/module_globals.h"

namespace lm::shapekit {
namespace {

constexpr int32_t kOutlineGivenPolygons = 3;

DrawPortProcs& Port() { return *ModuleHostGlobals->hostContext->drawPort; }

bool Drawn(const Subpath& subpath, int32_t textArea, bool textWrapOnly) {
  if (subpath.points.size() <= 1) return false;
  if (!textWrapOnly) return subpath.number != textArea;
  return textArea == 0 || subpath.number == textArea;
}

// Objects whose damage the user was told of; a damaged object is drawn on
// every refresh, the note comes once.
std::set<ObjectRef>& Told() {
  static std::set<ObjectRef> told;
  return told;
}

void DrawFrameOfDamaged(ObjectRef object, const FixedRect& frame) {
  Port().DrawRect(kVerbPen, &frame);
  if (!Told().insert(object).second) return;
  const std::string note = ToolString().FromResource(kStrDamagedShape).Text();
  Host().ShowAlert(ToolString(note.c_str()), ToolString("OK"), ToolString(""), ToolString(""));
}

std::span<const uint8_t> ObjectBytes(ObjectRef object) {
  const auto* data = static_cast<const uint8_t*>(Host().GetPluginObjectData(object));
  if (data == nullptr) return {};
  return {data, Host().GetPluginObjectDataSize(object)};
}

}  // namespace

FixedPoint ToFrame(const ShapePoint& p, const FixedRect& frame) {
  const double v = FixedToDouble(frame.top) + FixedToDouble(frame.bottom - frame.top) * p.v;
  const double h = FixedToDouble(frame.left) + FixedToDouble(frame.right - frame.left) * p.h;
  return {DoubleToFixed(v), DoubleToFixed(h)};
}

int32_t DrawEasyShape(const EasyShape& shape, const FixedRect& frame, int32_t verb, bool textWrapOnly) {
  const int32_t textArea = shape.TextArea();
  const std::vector<uint32_t> shaded = shape.ShadedPaths();
  DrawState& state = *ModuleHostGlobals->hostContext->drawState;
  std::vector<DoublePoint> points;
  for (const Subpath& subpath : shape.subpaths) {
    if (!Drawn(subpath, textArea, textWrapOnly)) continue;
    points.clear();
    for (const ShapePoint& p : subpath.points) {
      const FixedPoint at = ToFrame(p, frame);
      points.push_back({FixedToDouble(at.h), FixedToDouble(at.v)});
    }
    const auto count = int32_t(points.size());
    if (std::find(shaded.begin(), shaded.end(), uint32_t(subpath.number)) == shaded.end()) {
      Port().DrawBezierPaths(verb, points.data(), &count, 1);
      continue;
    }
    if ((verb & kVerbFill) == 0) continue;
    const ColorRecord kept = state.penColor;
    Port().SetForeColor(&ModuleHostGlobals->defaultColor);
    Port().DrawBezierPaths(kVerbFill | kPathPenFill, points.data(), &count, 1);
    Port().SetForeColor(&kept);
  }
  return 0;
}

bool IsEasyShape(ObjectRef object) {
  if (object == 0 || object == 1 || object == -1) return false;
  return Host().GetObjectKind(object) == kObjectKindEasyShape &&
         uint32_t(Host().GetObjectField(object, kFieldOwner)) == kShapekitOwner;
}

std::optional<EasyShape> ReadEasyShape(ObjectRef object) {
  if (!IsEasyShape(object)) return std::nullopt;
  std::optional<EasyShape> shape = ParseEasyShapeData(ObjectBytes(object));
  if (!shape || shape->subpaths.empty()) return std::nullopt;
  return shape;
}

int32_t DrawEasyShapeObject(ObjectRef object, const FixedRect& frame, int32_t verb, bool textWrapOnly) {
  if (!IsEasyShape(object)) return -1;
  Host().LockObject(object);
  const std::optional<EasyShape> shape = ReadEasyShape(object);
  if (shape) {
    DrawEasyShape(*shape, frame, verb, textWrapOnly);
  } else {
    DrawFrameOfDamaged(object, frame);
  }
  Host().UnlockObject(object);
  return shape ? 0 : -1;
}

int32_t DrawEasyShapeStream(ObjectStreamDrawRecord& record) {
  std::vector<uint8_t> data;
  if (record.storedData != nullptr) {
    const auto* bytes = static_cast<const uint8_t*>(record.storedData);
    data.assign(bytes, bytes + record.size);
  } else {
    data.resize(record.size);
    if (record.input == nullptr ||
        Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), data.data(), uint32_t(data.size())) != 0)
      return 0;
  }
  // The stored form leads with its size word.
  if (data.size() < 4) return 0;
  const std::optional<EasyShape> shape = ParseEasyShapeData(std::span(data).subspan(4));
  if (!shape || shape->subpaths.empty()) {
    Port().DrawRect(kVerbPen, &record.area);
    return 1;
  }
  DrawEasyShape(*shape, record.area, kVerbPen | kVerbFill, false);
  return 1;
}

int32_t GetEasyShapeOutline(ObjectOutlineRecord& record) {
  FixedRect bounds{};
  Host().GetObjectBounds(record.object, &bounds);
  const std::optional<EasyShape> shape = ReadEasyShape(record.object);
  if (!shape) {
    record.status = -1;
    return 0;
  }
  const int32_t textArea = shape->TextArea();
  std::vector<uint8_t> polygons;
  for (const Subpath& subpath : shape->subpaths) {
    if (subpath.points.size() <= 1 || subpath.number == textArea) continue;
    const size_t at = polygons.size();
    polygons.resize(at + 8 + sizeof(FixedPoint) * subpath.points.size());
    const uint32_t header[2] = {0, uint32_t(subpath.points.size())};
    std::memcpy(polygons.data() + at, header, sizeof header);
    for (size_t i = 0; i < subpath.points.size(); ++i) {
      const FixedPoint p = ToFrame(subpath.points[i], bounds);
      std::memcpy(polygons.data() + at + 8 + sizeof p * i, &p, sizeof p);
    }
  }
  MemBlock block = polygons.empty() ? nullptr : Host().AllocMemBlock(uint32_t(polygons.size()), 0);
  if (block == nullptr) {
    record.status = -1;
    return 0;
  }
  std::memcpy(block, polygons.data(), polygons.size());
  record.outline = block;
  record.given = kOutlineGivenPolygons;
  record.status = 0;
  return 0;
}

int32_t GetTextAreaRect(TextAreaRequest& request) {
  if (!IsEasyShape(request.object)) return 1;
  Host().LockObject(request.object);
  const std::optional<EasyShape> shape = ReadEasyShape(request.object);
  Host().UnlockObject(request.object);
  if (!shape) return 1;
  const Subpath* area = shape->TextArea() != 0 ? shape->Numbered(shape->TextArea()) : nullptr;
  if (area == nullptr || area->points.empty()) return 1;
  FixedRect bounds{};
  Host().GetObjectBounds(request.object, &bounds);
  FixedRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
  for (const ShapePoint& p : area->points) {
    const FixedPoint at = ToFrame(p, bounds);
    box.top = std::min(box.top, at.v), box.bottom = std::max(box.bottom, at.v);
    box.left = std::min(box.left, at.h), box.right = std::max(box.right, at.h);
  }
  request.bounds = box;
  request.answered = 1;
  return 1;
}

}  // namespace lm::shapekit
