// The engine in place with a document of squares: a closed square placed on
// the current layer, or one extruded with the working settings turned 12,
// 13 and 2 degrees, as the palette's Apply makes it.
#pragma once

#include <vector>

#include "apply_extrusion.h"
#include "engine_fixture.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/services/page_service.h"

class SquareFixture : public EngineFixture {
 protected:
  SquareFixture() {
    lm::extrude::Module().palette.working = lm::extrude::ExtrusionSettings::Fresh();
    procs().NewSharedSlot(lm::extrude::kExtrudeOwner, 0, 0);
    procs().NewSharedSlot(lm::extrude::kExtrudeOwner, 1, 0);
  }
  static constexpr lm::Fixed SquareF(double v) { return lm::Fixed(v * 65536.0); }
  lm::ObjectRef PlaceSquare(double at, double size) { return PlaceRect(at, at, size, size); }
  // A closed rectangle placed on the current layer.
  lm::ObjectRef PlaceRect(double top, double left, double height, double width) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectPolygon, object), 0);
    const double bottom = top + height, right = left + width;
    const std::vector<lm::FixedPoint> points{{SquareF(top), SquareF(left)},
                                             {SquareF(top), SquareF(right)},
                                             {SquareF(bottom), SquareF(right)},
                                             {SquareF(bottom), SquareF(left)},
                                             {SquareF(top), SquareF(left)}};
    EXPECT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs().SetObjectFlags(object, lm::kObjectClosed, 1);
    procs().RecalcObjectBounds(object, 0);
    const lm::ObjectPosition place{0, 0, 0};
    EXPECT_EQ(host.services().page->PlaceObjectAt(&place, object), 0);
    return object;
  }
  lm::ObjectRef FirstObject() {
    lm::PageService& pages = *host.services().page;
    return pages.GetObjectByIndex(pages.GetCurrentLayer(), 1);
  }
  lm::ObjectRef ExtrudedSquare() {
    using namespace lm::extrude;
    Module().palette.currentObject = PlaceSquare(10, 80);
    ExtrusionSettings settings = Module().palette.working;
    RotationMatrixFromDegrees(12, 13, 2, settings.matrix);
    EXPECT_EQ(ApplyExtrusion(&settings, false, nullptr), 0);
    const lm::ObjectRef made = FirstObject();
    EXPECT_TRUE(IsExtrudedObject(made));
    return made;
  }
};
