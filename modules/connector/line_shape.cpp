#include "line_shape.h"

#include "sdk/draw_port.h"
#include "sdk/sdk.h"
#include "sdk/smart_line_records.h"
#include "shell/module_globals.h"

namespace lm::connector {

int32_t KinkedPoints(bool verticalStart, bool verticalStop, FixedPoint p0, FixedPoint p1, FixedPoint out[4]) {
  const bool four = verticalStart == verticalStop;
  out[0] = p0;
  if (verticalStart && four) {
    const Fixed m = (p0.v >> 1) + (p1.v >> 1);
    out[1] = {m, p0.h}, out[2] = {m, p1.h};
  } else if (verticalStart) {
    out[1] = {p1.v, p0.h};
  } else if (four) {
    const Fixed m = (p0.h >> 1) + (p1.h >> 1);
    out[1] = {p0.v, m}, out[2] = {p1.v, m};
  } else {
    out[1] = {p0.v, p1.h};
  }
  const int32_t count = four ? 4 : 3;
  out[count - 1] = p1;
  return count;
}

void DrawLineShape(int32_t kind, bool verticalStart, bool verticalStop, FixedPoint p0, FixedPoint p1) {
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  if (kind == kSmartLineInvisible) return;
  if (kind == kSmartLineKinked) {
    FixedPoint points[4];
    const int32_t count = KinkedPoints(verticalStart, verticalStop, p0, p1, points);
    port.DrawPolygon(kVerbFrame, points, count);
    return;
  }
  port.DrawLine(&p0, &p1);
}

}  // namespace lm::connector
