// Shared pieces of the Arrow Manager's tests: a host with the module
// started and a page, drawn objects placed and selected through the host's
// operations, the module's state made afresh, and pictures compared.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <vector>

#include "../arrow_state.h"
#include "../arrowhead_record.h"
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

namespace linecaps_test {

using lm::ArrowheadPicture;
using lm::LoadArrowheadPicture;
using lm::StoreArrowheadPicture;

inline lm::Fixed Pt(double value) { return lm::DoubleToFixed(value); }
inline double Points(lm::Fixed value) { return lm::FixedToDouble(value); }

class LinecapsTest : public testing::Test {
 protected:
  LinecapsTest() {
    host_.Start({"linecaps"});
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
    lm::ModuleInstance = &lumaro_module_resources;
    lm::Host().NewDocumentOfKind(1);
    lm::Services().document->SetPageSize(Pt(400), Pt(400));
    state_ = lm::linecaps::StartArrowState();
  }
  ~LinecapsTest() override {
    host_.host().undo().Clear();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }

  // Placed on the page, filled black as drawn objects are.
  lm::ObjectRef Place(lm::ObjectRef object) {
    lm::Host().SetObjectFillInk(object, lm::Host().GetProcessInk(3));
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  lm::ObjectRef Rect(double left, double top, double width, double height) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectRect, object);
    const lm::FixedRect frame{Pt(top), Pt(left), Pt(top + height), Pt(left + width)};
    lm::Host().SetObjectFrame(object, &frame);
    return Place(object);
  }
  // A closed polygon of (h, v) corners.
  lm::ObjectRef Polygon(std::initializer_list<std::pair<double, double>> corners) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectPolygon, object);
    std::vector<lm::FixedPoint> points;
    for (auto [h, v] : corners) points.push_back({Pt(v), Pt(h)});
    lm::Host().SetObjectPoints(object, points.data(), int32_t(points.size()));
    lm::Host().SetObjectFlags(object, lm::kObjectClosed, 1);
    lm::Host().RecalcObjectBounds(object, 0);
    return Place(object);
  }
  lm::ObjectRef Line(double h0, double v0, double h1, double v1) {
    const lm::ObjectRef object = lm::Host().NewObject();
    lm::Host().MakeObjectOfKind(lm::kObjectLine, object);
    const lm::FixedPoint points[2] = {{Pt(v0), Pt(h0)}, {Pt(v1), Pt(h1)}};
    lm::Host().SetObjectPoints(object, points, 2);
    lm::Services().page->PlaceObjectAt(nullptr, object);
    return object;
  }
  void Select(std::initializer_list<lm::ObjectRef> objects) {
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef object : objects) lm::Services().selection->SelectObject(object, nullptr, 0, 0);
  }

  // The bytes of a block, and of a record's picture.
  static std::vector<uint8_t> Bytes(const void* block, uint32_t size) {
    const auto* p = static_cast<const uint8_t*>(block);
    return {p, p + size};
  }
  static std::vector<uint8_t> BlockBytes(lm::MemBlock block) { return Bytes(block, lm::Host().GetBlockSize(block)); }
  static std::vector<uint8_t> PictureOf(lm::MemBlock record) {
    return Bytes(lm::linecaps::ArrowheadPictureBytes(record), lm::LoadArrowheadPicture(record).pictureSize);
  }
  // The picture bytes after `edit` ran on a copy of them.
  template <typename Edit>
  static std::vector<uint8_t> Edited(const std::vector<uint8_t>& picture, Edit edit) {
    lm::MemBlock block = lm::Host().AllocMemBlock(uint32_t(picture.size()), 2);
    std::memcpy(block, picture.data(), picture.size());
    edit(block);
    std::vector<uint8_t> out = BlockBytes(block);
    lm::Host().FreeMemBlock(block);
    return out;
  }
  static lm::FixedRect FrameOf(const std::vector<uint8_t>& picture) {
    lm::FixedRect frame{};
    Edited(picture, [&](lm::MemBlock block) { EXPECT_EQ(lm::Host().GetPictureFrame(block, &frame), 0); });
    return frame;
  }

  lm::testing::ModuleHost host_;
  lm::linecaps::ArrowPaletteState* state_ = nullptr;
};

}  // namespace linecaps_test
