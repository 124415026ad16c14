// Shared pieces of the align module's tests: a host with the module started
// and a 100 by 100 page, rectangles placed and selected through the host's
// operations, and their bounds read back.
#pragma once

#include <gtest/gtest.h>

#include <initializer_list>

#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/records.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace align_test {

inline lm::Fixed Pt(double value) { return lm::Fixed(value * 65536.0); }
inline double Points(lm::Fixed value) { return double(value) / 65536.0; }

class AlignTest : public testing::Test {
 protected:
  AlignTest() {
    host_.Start({"Align"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    lm::Host().NewDocumentOfKind(1);
    lm::Services().document->SetPageSize(Pt(100), Pt(100));
  }
  ~AlignTest() override {
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }

  int16_t Id() { return host_.tools().Find(lm::FourCC("ALGN")); }

  // A rectangle from (left, top), width by height.
  lm::ObjectRef Rect(double left, double top, double width, double height) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectRect, object);
    const lm::FixedRect frame{Pt(top), Pt(left), Pt(top + height), Pt(left + width)};
    lm::Host().SetObjectFrame(object, &frame);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef object : objects) lm::Services().selection->SelectObject(object, nullptr, 0, 0);
  }
  lm::FixedRect Bounds(lm::ObjectRef object) {
    lm::FixedRect bounds{};
    lm::Host().GetObjectBounds(object, &bounds);
    return bounds;
  }
  double Left(lm::ObjectRef object) { return Points(Bounds(object).left); }
  double Top(lm::ObjectRef object) { return Points(Bounds(object).top); }
  void Lock(lm::ObjectRef object) { lm::Host().SetObjectFlags(object, lm::kObjectLocked, 1); }

  lm::testing::ModuleHost host_;
};

}  // namespace align_test
