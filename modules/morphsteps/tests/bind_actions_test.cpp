// Bind To Path and the recorded steps: which of two selected objects is
// placed, the turn of an object placed on a segment, and what the Blend and
// Bind To Path descriptors carry, accept and refuse.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "../bind_to_path.h"
#include "../blend_actions.h"
#include "morphsteps_fixture.h"
#include "sdk/services/action_service.h"

namespace morphsteps_test {
namespace {

using lm::FixedPoint;
using namespace lm::morphsteps;

FixedPoint P(double h, double v) { return {Pt(v), Pt(h)}; }

std::vector<FixedPoint> Line(double h0, double v0, double h1, double v1) {
  return {P(h0, v0), P(h0, v0), P(h1, v1), P(h1, v1)};
}

class BindTest : public EngineTest {
 protected:
  lm::ActionService& service() { return *host_.host().services().action; }

  // A descriptor written item by item.
  lm::ActionDescriptor* Written(const std::function<void(lm::ActionWriter*)>& items) {
    lm::ActionWriter* writer = service().NewWriter();
    service().PutInteger(writer, kKeyVersion, kDescriptorVersion);
    items(writer);
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(service().CloseWriter(0, writer, &descriptor), 0);
    return descriptor;
  }
};

TEST_F(BindTest, TheFrontObjectIsPlacedUnlessOnlyItCanBeAPath) {
  const lm::ObjectRef curve = Bezier(Line(0, 0, 100, 0), false);
  const lm::ObjectRef square = Rect(10, 10, 20, 20);
  const lm::ObjectRef group = NewGroup({Rect(40, 40, 50, 50)});
  struct Case {
    const char* name;
    std::vector<lm::ObjectRef> selected;
    lm::ObjectRef objects, path;
  };
  const Case cases[] = {
      {"the square in front of the curve", {curve, square}, square, curve},
      {"a group and a path, either order", {curve, group}, group, curve},
      {"a group in front of the square", {square, group}, group, square},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::Services().selection->DeselectAll();
    for (lm::ObjectRef o : c.selected) lm::Services().selection->SelectObject(o, nullptr, 0, 0);
    lm::ObjectRef objects = lm::kNoObject, path = lm::kNoObject;
    ASSERT_EQ(GetBindSelection(&objects, &path), 1);
    EXPECT_EQ(objects, c.objects);
    EXPECT_EQ(path, c.path);
  }
  // Only the front one can serve as a path: the text behind is placed.
  const lm::ObjectRef text = lm::Host().NewObject();
  lm::Host().MakeObjectOfKind(lm::kObjectText, text);
  lm::Services().page->PlaceObjectAt(nullptr, text);
  const lm::ObjectRef front = Bezier(Line(0, 50, 100, 50), false);
  Select({text, front});
  lm::ObjectRef objects = lm::kNoObject, path = lm::kNoObject;
  ASSERT_EQ(GetBindSelection(&objects, &path), 1);
  EXPECT_EQ(objects, text);
  EXPECT_EQ(path, front);
  Select({curve});
  EXPECT_EQ(GetBindSelection(&objects, &path), 0);
}

// A group and a path with one copy: the group's own members go along the
// path, their centres on it, and no group is made.
TEST_F(BindTest, AGroupWithOneCopyPlacesItsOwnMembers) {
  const lm::ObjectRef path = Bezier(Line(0, 300, 400, 300), false);
  const lm::ObjectRef a = Rect(10, 10, 30, 30);
  const lm::ObjectRef b = Rect(10, 50, 50, 90);
  const lm::ObjectRef c = Rect(60, 10, 70, 40);
  const lm::ObjectRef group = NewGroup({a, b, c});
  lm::Host().RecalcObjectBounds(group, 0);
  Select({path, group});
  StoreBindSettings(BindToPathSettings{kAlignCenters, 1, 1});
  char errorText[256] = {};
  ASSERT_EQ(BindObjectsToPath(group, path, errorText), 0);
  EXPECT_EQ(lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()), 2);
  ASSERT_EQ(lm::Host().CountMemberObjects(group), 3);
  const double expected[] = {0, 200, 400};
  for (int32_t i = 0; i < 3; ++i) {
    lm::FixedRect r{};
    lm::Host().GetObjectBounds(lm::Host().GetMemberObject(group, i), &r);
    EXPECT_NEAR(lm::FixedToDouble(r.left + (r.right - r.left) / 2), expected[i], 0.01) << i;
    EXPECT_NEAR(lm::FixedToDouble(r.top + (r.bottom - r.top) / 2), 300, 0.01) << i;
  }
}

TEST_F(BindTest, PlacedObjectsTurnWithTheSegment) {
  struct Case {
    const char* name;
    std::vector<FixedPoint> segment;
    double t;
    double degrees;  // the turn, counter-clockwise on screen
  };
  const Case cases[] = {
      {"level, left to right", Line(0, 0, 100, 0), 0.5, 0},
      {"level, right to left", Line(100, 0, 0, 0), 0.5, -180},
      {"level, right to left, at its start", Line(100, 0, 0, 0), 0, -180},
      {"upright, downwards", Line(0, 0, 0, 100), 0.5, -90},
      {"upright, upwards", Line(0, 100, 0, 0), 0.5, -270},
      {"up and right at 45 degrees", Line(0, 100, 100, 0), 0.3, 45},
      // A quarter of a circle from 12 o'clock clockwise, at its middle the
      // tangent runs down and to the right.
      {"a curve", {P(0, 0), P(55.23, 0), P(100, 44.77), P(100, 100)}, 0.5, -45},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FixedPoint pieces[8];
    lm::Host().SplitBezierSegment(c.segment.data(), Pt(c.t), pieces);
    const double turn = lm::FixedToDouble(PathDirectionAngle(pieces, pieces + 4, c.segment.data()));
    EXPECT_NEAR(turn * 180 / 3.14159265358979, c.degrees, 0.05);
  }
}

TEST_F(BindTest, BlendDescriptorsReadBackByTheirColourAndFlagItems) {
  struct Case {
    const char* name;
    uint32_t colours;
    int16_t colourMode;
    uint8_t wheelDirection;
  };
  const Case cases[] = {
      {"normal colours", kColoursNormal, kColourNormal, 1},
      {"rainbow counter-clockwise", kColoursCounterClockwise, kColourRainbow, 1},
      {"rainbow clockwise", kColoursClockwise, kColourRainbow, 0},
      {"an unknown value", 0xFFFFFFFF, kColourNormal, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    lm::ActionDescriptor* descriptor = Written([&](lm::ActionWriter* w) {
      service().PutInteger(w, kKeyShapes, 9);
      service().PutEnumerated(w, kKeyColours, c.colours);
      service().PutBoolean(w, kKeyBind, 1);
      service().PutBoolean(w, kKeyPoints, 0);
      service().PutBoolean(w, kKeyDynamic, 0);
    });
    BlendAction action;
    EXPECT_EQ(action.ReadParameters(descriptor), 0);
    EXPECT_EQ(action.command.settings.shapeCount, 9);
    EXPECT_EQ(action.command.settings.colourMode, c.colourMode);
    EXPECT_EQ(action.command.settings.wheelDirection, c.wheelDirection);
    EXPECT_EQ(action.command.settings.flags, uint32_t(kBlendFlagBindToPath));
    service().DisposeDescriptor(descriptor);
  }
  // Written and read back: the same settings.
  BlendAction rainbow;
  rainbow.command.settings.colourMode = kColourRainbow;
  rainbow.command.settings.wheelDirection = 0;
  rainbow.command.settings.shapeCount = 30;
  rainbow.command.settings.flags = kBlendFlagChoosePoints | kBlendFlagDynamic;
  lm::ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(rainbow.WriteParameters(&descriptor), 0);
  BlendAction read;
  EXPECT_EQ(read.ReadParameters(descriptor), 0);
  EXPECT_EQ(read.command.settings.colourMode, kColourRainbow);
  EXPECT_EQ(read.command.settings.wheelDirection, 0);
  EXPECT_EQ(read.command.settings.shapeCount, 30);
  EXPECT_EQ(read.command.settings.flags, uint32_t(kBlendFlagChoosePoints | kBlendFlagDynamic));
  service().DisposeDescriptor(descriptor);
}

TEST_F(BindTest, ADescriptorMissingAnItemOrOutOfOrderChangesNoSettings) {
  const std::function<void(lm::ActionWriter*)> blends[] = {
      // Every item read well, but the dynamic flag is missing.
      [&](lm::ActionWriter* w) {
        service().PutInteger(w, kKeyShapes, 40);
        service().PutEnumerated(w, kKeyColours, kColoursClockwise);
        service().PutBoolean(w, kKeyBind, 1);
        service().PutBoolean(w, kKeyPoints, 1);
      },
      // Two items exchanged.
      [&](lm::ActionWriter* w) {
        service().PutEnumerated(w, kKeyColours, kColoursClockwise);
        service().PutInteger(w, kKeyShapes, 40);
        service().PutBoolean(w, kKeyBind, 1);
        service().PutBoolean(w, kKeyPoints, 1);
        service().PutBoolean(w, kKeyDynamic, 0);
      },
  };
  for (const auto& items : blends) {
    lm::ActionDescriptor* descriptor = Written(items);
    BlendAction action;
    EXPECT_EQ(action.ReadParameters(descriptor), -1);
    EXPECT_EQ(action.command.settings.shapeCount, 12);
    EXPECT_EQ(action.command.settings.colourMode, kColourNormal);
    EXPECT_EQ(action.command.settings.flags, uint32_t(kBlendFlagDynamic));
    service().DisposeDescriptor(descriptor);
  }
  // Bind To Path: alignment codes, and copies the dialog would not take.
  struct Case {
    int32_t copies;
    uint32_t alignment;
    int32_t status, readAlignment;
  };
  const Case cases[] = {{7, kAlignCodeCenters, 0, kAlignCenters}, {7, kAlignCodeBottom, 0, kAlignBottom},
                        {7, kAlignCodeTops, 0, kAlignTops},       {7, 0xFFFFFFFF, 0, kAlignTops},
                        {0, kAlignCodeBottom, -1, kAlignCenters}, {1000, kAlignCodeBottom, -1, kAlignCenters}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.copies);
    SCOPED_TRACE(c.alignment);
    lm::ActionDescriptor* descriptor = Written([&](lm::ActionWriter* w) {
      service().PutInteger(w, kKeyCopies, c.copies);
      service().PutEnumerated(w, kKeyAlignment, c.alignment);
      service().PutBoolean(w, kKeyRotate, 0);
    });
    BindToPathSettingsAction action;
    action.ResetParameters();
    EXPECT_EQ(action.ReadParameters(descriptor), c.status);
    EXPECT_EQ(action.settings.alignment, c.readAlignment);
    EXPECT_EQ(action.settings.copies, c.status == 0 ? c.copies : 1);
    EXPECT_EQ(action.settings.rotate, c.status == 0 ? 0 : 1);
    service().DisposeDescriptor(descriptor);
  }
}

TEST_F(BindTest, TheSettingsStepWithoutASuitableSelectionDoesNothing) {
  const lm::ObjectRef square = Rect(10, 10, 20, 20);
  Select({square});
  BindToPathSettingsAction action(BindToPathSettings{kAlignBottom, 1, 5});
  EXPECT_EQ(action.Run(), 0);
  EXPECT_EQ(lm::Host().GetObjectKind(square), lm::kObjectRect);
  EXPECT_EQ(lm::Host().CountSelectedObjects(), 1);
}

}  // namespace
}  // namespace morphsteps_test
