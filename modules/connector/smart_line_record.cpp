#include "smart_line_record.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "line_shape.h"
#include "sdk/sdk.h"
#include "shell/module_globals.h"

namespace lm::connector {
namespace {

constexpr Fixed kPi = 205888;  // 16.16

bool gSettingBounds = false;

}  // namespace

bool IsSmartLine(ObjectRef object) {
  const HostProcs& host = Host();
  if (object <= 0) return false;
  int32_t kind = host.GetObjectKind(object);
  if (kind > 100) kind -= 100;
  return kind == kObjectPlugin && uint32_t(host.GetObjectField(object, kFieldOwner)) == kSmartLineOwner;
}

SmartLineRecord* LineRecord(ObjectRef object) {
  if (!IsSmartLine(object)) return nullptr;
  void* record = Host().GetObjectRecord(object);
  // A record of another size or kind, kept as a document gave it, is no
  // line to draw or link.
  if (record == nullptr || Host().GetPluginObjectDataSize(object) != sizeof(SmartLineRecord)) return nullptr;
  auto* line = static_cast<SmartLineRecord*>(record);
  return line->kind >= kSmartLineBasic && line->kind <= kSmartLineInvisible ? line : nullptr;
}

int32_t ComputeKindParameter(const SmartLineRecord& line) {
  const HostProcs& host = Host();
  switch (line.kind) {
    case kSmartLineFixedLength: {
      const double dv = host.FixedToDouble(line.end.v - line.start.v);
      const double dh = host.FixedToDouble(line.end.h - line.start.h);
      return host.DoubleToFixed(std::hypot(dv, dh));
    }
    case kSmartLineFixedAngle: {
      const Fixed angle = host.FixedAtan2(line.end.h - line.start.h, line.end.v - line.start.v);
      return angle < 0 ? angle + kPi : angle;
    }
    case kSmartLineKinked: {
      const uint16_t flags[2] = {uint16_t(VerticalSite(line.startSite)), uint16_t(VerticalSite(line.endSite))};
      int32_t parameter = 0;
      std::memcpy(&parameter, flags, sizeof parameter);
      return parameter;
    }
    default: return 0;
  }
}

void UpdateLineBounds(ObjectRef object) {
  SmartLineRecord* line = LineRecord(object);
  if (line == nullptr) return;
  FixedRect bounds{std::min(line->start.v, line->end.v), std::min(line->start.h, line->end.h),
                   std::max(line->start.v, line->end.v), std::max(line->start.h, line->end.h)};
  // A line along an axis, or one point, still has an area to hit and draw.
  if (bounds.bottom == bounds.top) ++bounds.bottom;
  if (bounds.right == bounds.left) ++bounds.right;
  line->bounds = bounds;
  // The host hands the bounds back as a frame to fit: that one is ours.
  gSettingBounds = true;
  Host().SetObjectBounds(&bounds, object);
  gSettingBounds = false;
  Host().RecalcObjectBounds(object, 0);
}

bool SettingLineBounds() { return gSettingBounds; }

void SwapSmartLineRecord(SmartLineRecord& line) {
  const HostProcs& host = Host();
  host.SwapRecordByTemplate(&line, &line, kSmartLineSwapTemplate, offsetof(SmartLineRecord, parameter));
  if (line.kind == kSmartLineKinked) {
    auto* flags = reinterpret_cast<uint16_t*>(&line.parameter);
    host.SwapShort(&flags[0]);
    host.SwapShort(&flags[1]);
  } else {
    host.SwapLong(reinterpret_cast<uint32_t*>(&line.parameter));
  }
}

bool IsRigidKind(int32_t kind) { return kind == kSmartLineLocked || kind == kSmartLineInvisible; }

}  // namespace lm::connector
