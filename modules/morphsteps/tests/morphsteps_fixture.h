// Shared pieces of the blend module's tests: a host with the module started
// and a document, and drawing objects made through the host's operations.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "blend_records.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "outlines.h"
#include "sdk/fixed.h"
#include "sdk/fourcc.h"
#include "sdk/path_records.h"
#include "sdk/records.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "shell/module_globals.h"

namespace morphsteps_test {

inline lm::Fixed Pt(double value) { return lm::Fixed(value * 65536.0); }

inline lm::ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) {
  lm::ColorRecord color{};
  color.tint = 65535;
  color.components[0] = r, color.components[1] = g, color.components[2] = b;
  color.model = lm::FourCC("rgb ");
  return color;
}

inline lm::ColorRecord Cmyk(uint16_t c, uint16_t m, uint16_t y, uint16_t k) {
  lm::ColorRecord color{};
  color.tint = 65535;
  color.components[0] = c, color.components[1] = m, color.components[2] = y, color.components[3] = k;
  color.model = lm::FourCC("cmyk");
  return color;
}

// A path block of the points, in the engine's memory.
inline lm::MemBlock PathBlock(const std::vector<lm::FixedPoint>& points) {
  const uint32_t size = uint32_t(sizeof(lm::PointBlockHeader) + 8 * points.size());
  lm::MemBlock block = lm::Host().AllocMemBlock(size, 2);
  const lm::PointBlockHeader header{0, int32_t(points.size())};
  std::memcpy(block, &header, sizeof header);
  std::memcpy(lm::morphsteps::Points(block), points.data(), 8 * points.size());
  return block;
}

// The palette's default settings with the shape count and flags.
inline lm::morphsteps::BlendSettings Settings(int32_t shapeCount, uint32_t flags) {
  lm::morphsteps::BlendCommand command{};
  lm::morphsteps::SetBlendDefaults(command, 0);
  lm::Host().FreeMemBlock(command.groupInfo.entries);
  command.settings.shapeCount = shapeCount;
  command.settings.flags = flags;
  return command.settings;
}

// Engine calls reach the host through the module globals; the module itself
// runs beside them with its tool data.
class EngineTest : public testing::Test {
 protected:
  EngineTest() {
    host_.Start({"morphsteps"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::Host().NewDocumentOfKind(1);
  }
  ~EngineTest() override {
    // The history's records call back into the engine as they go.
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }

  // A shape of `kind` with that frame, placed on top of the current layer.
  lm::ObjectRef Shape(int32_t kind, double top, double left, double bottom, double right) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(kind, object);
    const lm::FixedRect frame{Pt(top), Pt(left), Pt(bottom), Pt(right)};
    lm::Host().SetObjectFrame(object, &frame);
    lm::Host().SetObjectFlags(object, lm::kObjectClosed, 1);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  lm::ObjectRef Rect(double top, double left, double bottom, double right) {
    return Shape(lm::kObjectRect, top, left, bottom, right);
  }
  lm::ObjectRef Oval(double top, double left, double bottom, double right) {
    return Shape(lm::kObjectOval, top, left, bottom, right);
  }
  lm::ObjectRef Bezier(std::vector<lm::FixedPoint> points, bool closed) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectBezier, object);
    lm::Host().SetObjectPoints(object, points.data(), int32_t(points.size()));
    if (closed) lm::Host().SetObjectFlags(object, lm::kObjectClosed, 1);
    lm::Host().RecalcObjectBounds(object, 0);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  lm::ObjectRef NewGroup(std::initializer_list<lm::ObjectRef> members) {
    const lm::ObjectRef group = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectGroup, group);
    for (lm::ObjectRef member : members) lm::Host().SetLinkedObject(member, group, lm::kFieldGroup);
    lm::Services().page->PlaceObjectAt(nullptr, group);
    return group;
  }
  void Fill(lm::ObjectRef object, const lm::ColorRecord& color, const char* name = "") {
    lm::Host().SetObjectFillInkData(object, lm::kInkSolid, &color, sizeof color, name);
  }
  void Pen(lm::ObjectRef object, const lm::ColorRecord& color, const char* name = "") {
    lm::Host().SetObjectPenInkData(object, lm::kInkSolid, &color, sizeof color, name);
  }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef object : objects) lm::Services().selection->SelectObject(object, nullptr, 0, 0);
  }
  lm::ColorRecord FillOf(lm::ObjectRef object) {
    lm::ColorRecord color{};
    const void* data = lm::Host().GetInkData(lm::Host().GetObjectFillInk(object));
    if (data != nullptr) std::memcpy(&color, data, sizeof color);
    return color;
  }

  lm::testing::ModuleHost host_;
};

}  // namespace morphsteps_test
