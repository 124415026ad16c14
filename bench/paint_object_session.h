// Places an image as a paint object of the host's current document and
// enters its paint session, as a paint tool's benchmark needs before its
// strokes; false when no session opens.
#pragma once

#include "host/broker.h"
#include "host/host.h"
#include "host/painting.h"
#include "sdk/geometry.h"
#include "sdk/services/paint_suites.h"

namespace lm::bench {

inline bool EnterPaintObject(lm::host::Host& host, lm::ImageDoc* image, int rows, int columns) {
  lm::PaintObjectSuite* paint = nullptr;
  host.broker().Acquire(lm::kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&paint));
  const lm::FixedRect frame{0, 0, rows << 16, columns << 16};
  lm::ObjectRef object = lm::kNoObject;
  paint->NewPaintObjectFromImage(&object, &frame, image);
  host.broker().Release(lm::kPaintObjectSuiteName, 1);
  return host.painting().Enter(object) != nullptr;
}

}  // namespace lm::bench
