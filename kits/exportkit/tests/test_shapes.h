// Drawing objects for the kit's tests: a shape of a kind on its frame,
// placed on the current page or appended to a group.
#pragma once

#include <gtest/gtest.h>

#include "host/host.h"
#include "sdk/procs/documents_types.h"

namespace lm::exportkit {

inline ObjectRef MakeTestShape(host::Host& host, int8_t kind, FixedRect frame, ObjectRef group = kNoObject) {
  HostProcs& procs = host.procs();
  const ObjectRef object = procs.NewObject();
  EXPECT_EQ(procs.MakeObjectOfKind(kind, object), 0);
  EXPECT_EQ(procs.SetObjectFrame(object, &frame), 0);
  procs.RecalcObjectBounds(object, 0);
  if (group != kNoObject) {
    procs.AppendChildObject(group, object);
  } else {
    EXPECT_EQ(host.services().page->PlaceObjectAt(nullptr, object), 0);
  }
  return object;
}

}  // namespace lm::exportkit
