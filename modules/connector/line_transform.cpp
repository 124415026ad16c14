#include "line_transform.h"

#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

// The codes of the transformations that leave a matrix on the line: the
// three a host reports for its own transform commands, and the host's
// rotation and scaling. A matrix set on purpose (kTransformMatrix) is left
// to whoever set it.
bool FoldsIn(int32_t code) {
  return code == '%' || code == '$' || code == '#' || code == kTransformRotate || code == kTransformScale;
}

}  // namespace

bool FoldTransform(ObjectRef object, const Matrix& matrix, bool nudge) {
  SmartLineRecord* line = LineRecord(object);
  if (line == nullptr) return false;
  const HostProcs& host = Host();
  // The object's transformation maps the stored points to the drawn ones.
  host.TransformFixedPoint(&line->start, &matrix);
  host.TransformFixedPoint(&line->end, &matrix);
  if (line->kind != kSmartLineKinked) line->parameter = ComputeKindParameter(*line);
  UpdateLineBounds(object);
  Services().transform->SetObjectTransform(object, nullptr);
  // SetObjectTransform may have moved the record; the points are raised by
  // one unit and the offset below brings them back through the host's move.
  if ((line = LineRecord(object)) == nullptr) return false;
  if (nudge) {
    ++line->start.v, ++line->start.h, ++line->end.v, ++line->end.h;
    UpdateLineBounds(object);
    host.OffsetObject(object, -1, -1);
  }
  return true;
}

bool FoldTransformedLine(ObjectRef line, int32_t code) {
  if (!FoldsIn(code) || !IsSmartLine(line)) return false;
  Matrix matrix{};
  if (Services().transform->GetEffectiveTransform(line, &matrix) == 0) return false;
  return FoldTransform(line, matrix, true);
}

int32_t TransformSmartLine(const TransformObjectRecord& record) {
  if (!IsSmartLine(record.object)) return 0;
  return FoldTransform(record.object, record.matrix, false) ? 1 : 0;
}

}  // namespace lm::connector
