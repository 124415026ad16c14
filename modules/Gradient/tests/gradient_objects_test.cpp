// Gradients on objects and their geometry: reading an object's gradient,
// writing a record back as one undoable step, mapping placements between
// boxes, a directional axis across a box, and a cut piece's gradient.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <nlohmann/json.hpp>

#include "edit_recording.h"
#include "edit_session.h"
#include "fill_descriptor.h"
#include "gradient_editor.h"
#include "gradient_fixture.h"
#include "gradient_geometry.h"
#include "gradient_mask.h"
#include "gradient_objects.h"
#include "gradient_selection.h"
#include "gradient_state.h"
#include "gradient_suite.h"
#include "host/actions.h"
#include "host/alerts.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_recording.h"
#include "host/messages.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_pointer.h"
#include "host/undo.h"
#include "host_testing/test_files.h"
#include "ink_data.h"
#include "palette_sync.h"
#include "sdk/fixed.h"
#include "sdk/image_records.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "vector_gradient_drag.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace gradient_test;
using namespace lm::gradient;
using nlohmann::json;

constexpr double kFixedUnit = 1.0 / 65536;

json Rect(double top, double left, double bottom, double right) {
  return json{{"kind", 4},
              {"frame", {top, left, bottom, right}},
              {"bounds", {top, left, bottom, right}},
              {"fill", 0},
              {"flags", json::array({"closed"})}};
}

double Pct(lm::Fixed v) { return lm::FixedToDouble(v); }

// A left-to-right red to blue gradient whose points are the editor's
// percent points (y, x).
lm::GradientInk LeftToRight() {
  lm::GradientInk ink =
      Ink(lm::kGradientDirectional, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}, lm::kGradientEditorPoints);
  ink.header.startPoint = {0x8000, 0}, ink.header.endPoint = {0x8000, 0x10000};
  ink.header.editStartPoint = {50 << 16, 0}, ink.header.editEndPoint = {50 << 16, 100 << 16};
  return ink;
}

class GradientObjects : public EngineTest {
 protected:
  // The sample's objects are left out: the page holds `objects` alone.
  void Open(std::initializer_list<json> objects) {
    json document = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
    json& layer = document["pages"][0]["layers"][0]["objects"];
    layer = json::array();
    for (const json& object : objects) layer.push_back(object);
    lm::host::LoadDocumentText(host_.host(), document.dump());
  }
  lm::ObjectRef Object(int index) {
    return lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/" + std::to_string(index));
  }
  lm::InkRef Fill(lm::ObjectRef object, const lm::GradientInk& ink) {
    const std::vector<uint8_t> bytes = Bytes(ink);
    const lm::InkRef ref = lm::Host().AddInk(lm::kGradientToolCode, bytes.data(), uint32_t(bytes.size()), "Ramp");
    EXPECT_EQ(lm::Host().SetObjectFillInk(object, ref), 0);
    return ref;
  }
  lm::GradientInk FillOf(lm::ObjectRef object) {
    const lm::InkRef ink = lm::Host().GetObjectFillInk(object);
    EXPECT_EQ(lm::Host().GetInkType(ink), lm::kGradientToolCode);
    auto read = lm::ReadGradientInk(lm::Host().GetInkData(ink), lm::Host().GetInkDataSize(ink));
    EXPECT_TRUE(read.has_value());
    return read.value_or(lm::GradientInk{});
  }
  lm::GradientRecord ColourRecord(const lm::GradientInk& ink) {
    lm::GradientRecord record{};
    record.hasColors = 1;
    const std::vector<uint8_t> bytes = Bytes(ink);
    EXPECT_EQ(InitFromSource(bytes.data(), &record), 0);
    return record;
  }
  void SetUp() override { lm::ModuleInstance = &lumaro_module_resources; }
  void TearDown() override {
    lm::ModuleInstance = nullptr;
    State().editSessionOpen = false;
    State().editSessionObject = -1;
  }
};

TEST_F(GradientObjects, MappingIntoTheSameBoxKeepsThePlacement) {
  const lm::FixedRect box{10 << 16, 20 << 16, 110 << 16, 220 << 16};
  const lm::FillGeometry g{
      {3 << 16, 4 << 16, 100 << 16, 200 << 16, 5 << 16, 6 << 16, 7 << 16, 8 << 16, 9 << 16, 10 << 16}};
  const auto same = MapGradientToRect(box, g, box);
  ASSERT_TRUE(same);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(same->g[i], g.g[i]) << i;
  // Half the width, shifted right of the reference box by 50: the
  // horizontal values halve and the origins move by the shift.
  const lm::FixedRect half{10 << 16, 70 << 16, 110 << 16, 170 << 16};
  const auto mapped = MapGradientToRect(half, g, box);
  ASSERT_TRUE(mapped);
  EXPECT_EQ(mapped->g[1], (2 + 50) << 16);
  EXPECT_EQ(mapped->g[5], 3 << 16);
  EXPECT_EQ(mapped->g[7], (4 + 50) << 16);
  EXPECT_EQ(mapped->g[0], 3 << 16);
  EXPECT_EQ(mapped->g[3], 200 << 16);
}

TEST_F(GradientObjects, AZeroSizePlacementLeavesTheOutputAsItWas) {
  const lm::FixedRect box{0, 0, 100 << 16, 100 << 16};
  for (int zero : {2, 3}) {
    lm::FillGeometry g{{0, 0, 100 << 16, 100 << 16, 100 << 16, 100 << 16, 0, 0, 100 << 16, 100 << 16}};
    g.g[zero] = 0;
    EXPECT_FALSE(MapGradientToRect(box, g, box)) << zero;
    lm::FillGeometry out{{1, 2, 3, 4, 5, 6, 7, 8, 9, 10}};
    const lm::FillGeometry before = out;
    RealGradientSuite().MapGradientToRect(&box, &g, &box, &out);
    for (int i = 0; i < 10; ++i) EXPECT_EQ(out.g[i], before.g[i]) << zero << " " << i;
  }
}

TEST_F(GradientObjects, DirectionalAxisAcrossTheBox) {
  struct Case {
    const char* name;
    lm::FixedRect box;
    lm::FixedPoint end;  // fractions (y, x)
    double startY, startX, endY, endX;
  };
  const lm::FixedRect square{0, 0, 100 << 16, 100 << 16}, wide{0, 0, 100 << 16, 200 << 16};
  const Case cases[] = {
      {"up", square, {0x4000, 0x8000}, 100, 50, 0, 50},
      {"right", square, {0x8000, 0xC000}, 50, 0, 50, 100},
      {"down", square, {0xC000, 0x8000}, 0, 50, 100, 50},
      // At 45 degrees in a box twice as wide as tall, the ends are the feet
      // of the perpendiculars through the bottom-left corner (25, 125) and
      // the top-right corner (175, -25), in document x, y.
      {"wide diagonal", wide, {0x4000, 0xC000}, 125, 12.5, -25, 87.5},
  };
  for (const Case& c : cases) {
    const auto line = DirectionalLineInBox(c.box, c.end, false);
    ASSERT_TRUE(line) << c.name;
    EXPECT_NEAR(Pct(line->start.v), c.startY, 1e-3) << c.name;
    EXPECT_NEAR(Pct(line->start.h), c.startX, 1e-3) << c.name;
    EXPECT_NEAR(Pct(line->end.v), c.endY, 1e-3) << c.name;
    EXPECT_NEAR(Pct(line->end.h), c.endX, 1e-3) << c.name;
  }
  EXPECT_NEAR(DirectionalAngle({0x4000, 0x8000}), 0, 1e-12);
  EXPECT_NEAR(DirectionalAngle({0x8000, 0xC000}), M_PI / 2, 1e-9);
  EXPECT_NEAR(DirectionalAngle({0x8000, 0x4000}), 3 * M_PI / 2, 1e-9);
  for (const lm::FixedRect& empty : {lm::FixedRect{0, 0, 0, 100 << 16}, lm::FixedRect{0, 100 << 16, 100 << 16, 0}})
    EXPECT_FALSE(DirectionalLineInBox(empty, {0x4000, 0x8000}, false));
}

TEST_F(GradientObjects, ReadingAnObjectsGradient) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 400)});
  Fill(Object(0), LeftToRight());
  lm::GradientRecord record{};
  record.hasColors = 1;
  // A transparency the object does not have reads as kind 0.
  EXPECT_EQ(GetObjectGradient(Object(0), &record, 1), 0);
  EXPECT_EQ(record.kind, 0);
  // Its fill reads as a transparency record: kind and points, no colours.
  ASSERT_EQ(GetObjectGradient(Object(0), &record, 0), 0);
  EXPECT_EQ(record.kind, lm::kGradientDirectional);
  EXPECT_EQ(record.hasColors, 0);
  EXPECT_EQ(record.endPoint.h, 100 << 16);
  EXPECT_EQ(record.colors[0].components[0], 0);
  // An object without a gradient fill: kind 0. No single selected object:
  // refused.
  EXPECT_EQ(GetObjectGradient(Object(1), &record, 0), 0);
  EXPECT_EQ(record.kind, 0);
  // Data of a version the module does not know: one refusal, kind 0.
  lm::GradientInk unknown = LeftToRight();
  unknown.header.version = 222;
  Fill(Object(1), unknown);
  EXPECT_EQ(GetObjectGradient(Object(1), &record, 0), lm::kResultRefused);
  EXPECT_EQ(record.kind, 0);
  host_.host().documents().ClearSelection();
  EXPECT_EQ(GetObjectGradient(0, &record, 0), lm::kResultRefused);
  EXPECT_EQ(GetObjectGradient(-1, &record, 0), lm::kResultRefused);
}

TEST_F(GradientObjects, AColourWriteIsOneNamedStepThatKeepsTheMatrix) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 400)});
  lm::TransformService& transforms = *lm::Services().transform;
  lm::Matrix turned = lm::kIdentityMatrix;
  turned.m[1] = 0.25, turned.m[3] = -0.25;
  ASSERT_EQ(transforms.SetObjectTransform(Object(0), &turned), 0);
  // Another object selected: the write reaches the object alone.
  ASSERT_EQ(host_.host().documents().Select(Object(1)), 0);
  const lm::InkRef before = lm::Host().GetObjectFillInk(Object(1));
  lm::GradientRecord record = ColourRecord(LeftToRight());
  record.endPoint = {50 << 16, 200 << 16};
  const size_t steps = host_.host().undo().UndoStepCount();
  ASSERT_EQ(ApplyRecordToObject(Object(0), &record), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Vector Gradient");
  const lm::GradientInk written = FillOf(Object(0));
  EXPECT_EQ(written.header.kind, lm::kGradientDirectional);
  EXPECT_EQ(written.header.editEndPoint.h, 200 << 16);
  EXPECT_EQ(written.header.endPoint.h, 2 << 16);
  EXPECT_TRUE(written.header.flags & lm::kGradientEditorPoints);
  EXPECT_EQ(written.stops[1].color.components[2], 65535);
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(1)), before);
  lm::Matrix now{};
  ASSERT_NE(transforms.GetObjectTransform(Object(0), &now), 0);
  for (int i = 0; i < 9; ++i) EXPECT_DOUBLE_EQ(now.m[i], turned.m[i]) << i;
  // Undone, the object has its old fill again.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(host_.host().undo().RedoText(), "Redo Vector Gradient");
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(0)), lm::Host().GetObjectFillInk(Object(1)));
}

TEST_F(GradientObjects, UndoDuringASessionEndsItAndRedoPutsItsPointsBack) {
  Open({Rect(0, 0, 100, 200)});
  ModuleState& state = State();
  state.editSessionOpen = true, state.editSessionObject = Object(0);
  const lm::FixedPoint shownStart{11 << 16, 12 << 16}, shownEnd{13 << 16, 14 << 16};
  state.sessionShownStart = shownStart, state.sessionShownEnd = shownEnd;
  lm::GradientRecord record = ColourRecord(LeftToRight());
  ASSERT_EQ(ApplyRecordToObject(Object(0), &record), 0);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_FALSE(state.editSessionOpen);
  // A session that runs at the redo gets the points the write saw.
  state.editSessionOpen = true, state.editSessionObject = Object(0);
  state.sessionShownStart = state.sessionShownEnd = {};
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_TRUE(state.editSessionOpen);
  EXPECT_EQ(state.sessionShownStart.v, shownStart.v);
  EXPECT_EQ(state.sessionShownStart.h, shownStart.h);
  EXPECT_EQ(state.sessionShownEnd.v, shownEnd.v);
  EXPECT_EQ(state.sessionShownEnd.h, shownEnd.h);
  // A write made with no session running ends a session its undo finds.
  state.editSessionOpen = false;
  ASSERT_EQ(ApplyRecordToObject(Object(0), &record), 0);
  state.editSessionOpen = true;
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_FALSE(state.editSessionOpen);
}

// A transparency record makes a transparency object over the object's
// bounds filled with the grey gradient, as one named step that undo takes
// back whole; the object's own fill is left.
TEST_F(GradientObjects, ATransparencyWriteGivesTheObjectATransparencyObject) {
  Open({Rect(10, 20, 110, 220)});
  lm::ObjectAttributeService& attributes = *lm::Services().objectAttribute;
  const lm::InkRef fill = lm::Host().GetObjectFillInk(Object(0));
  lm::GradientRecord record{};
  record.kind = lm::kGradientDirectional;
  record.startLevel = 0, record.endLevel = 100 << 16;
  record.startPoint = {50 << 16, 0}, record.endPoint = {50 << 16, 100 << 16};
  const size_t steps = host_.host().undo().UndoStepCount();
  ASSERT_EQ(ApplyRecordToObject(Object(0), &record), 0);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Vector Transparency");
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(0)), fill);
  int32_t kind = 0;
  ASSERT_EQ(attributes.HasObjectAttribute(Object(0), &kind), 1);
  EXPECT_EQ(kind, lm::kAttributeTransparency);
  lm::ObjectRef mask = -1;
  ASSERT_EQ(attributes.GetAttributeObject(Object(0), &mask, 0, 0, 0), 1);
  EXPECT_EQ(lm::Host().GetObjectKind(mask), 4);
  lm::FixedRect frame{};
  ASSERT_EQ(lm::Services().object->GetObjectFrameRect(mask, &frame), 0);
  EXPECT_EQ(frame.top, 10 << 16);
  EXPECT_EQ(frame.right, 220 << 16);
  const lm::GradientInk grey = FillOf(mask);
  EXPECT_TRUE(grey.header.flags & lm::kGradientTransparency);
  ASSERT_EQ(grey.stops.size(), 2u);
  EXPECT_EQ(grey.stops[0].color.components[0], 0);
  EXPECT_EQ(grey.stops[1].color.components[0], 65535);
  // Read back as the object's transparency.
  lm::GradientRecord read{};
  ASSERT_EQ(GetObjectGradient(Object(0), &read, 1), 0);
  EXPECT_EQ(read.kind, lm::kGradientDirectional);
  EXPECT_EQ(read.startLevel, 0);
  EXPECT_EQ(read.endLevel, 100 << 16);
  EXPECT_EQ(read.endPoint.h, 100 << 16);
  // Undone: no transparency; redone: the same object again.
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(host_.host().undo().RedoText(), "Redo Vector Transparency");
  EXPECT_EQ(attributes.HasObjectAttribute(Object(0), &kind), 0);
  EXPECT_EQ(GetObjectGradient(Object(0), &read, 1), 0);
  EXPECT_EQ(read.kind, 0);
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  lm::ObjectRef again = -1;
  ASSERT_EQ(attributes.GetAttributeObject(Object(0), &again, 0, 0, 0), 1);
  EXPECT_EQ(again, mask);
}

// A transparency record that cannot be written, or an object with an empty
// box, is refused with nothing made and no step.
TEST_F(GradientObjects, ABadTransparencyWriteLeavesTheObject) {
  Open({Rect(0, 0, 100, 200), Rect(50, 20, 50, 20)});
  lm::ObjectAttributeService& attributes = *lm::Services().objectAttribute;
  const size_t steps = host_.host().undo().UndoStepCount();
  lm::GradientRecord record{};
  record.startLevel = 0, record.endLevel = 100 << 16;
  for (int32_t kind : {0, 7, -3}) {
    record.kind = kind;
    EXPECT_EQ(ApplyRecordToObject(Object(0), &record), lm::kResultRefused) << kind;
  }
  record.kind = lm::kGradientRadial;
  EXPECT_EQ(ApplyRecordToObject(Object(1), &record), lm::kResultRefused);
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(attributes.HasObjectAttribute(Object(0), nullptr), 0);
  EXPECT_EQ(attributes.HasObjectAttribute(Object(1), nullptr), 0);
}

// A transparency object whose fill is no gradient reads as no gradient; one
// of a version the module does not know is refused.
TEST_F(GradientObjects, ATransparencyObjectWithoutAGradientReadsAsNone) {
  Open({Rect(0, 0, 100, 200)});
  lm::ObjectAttributeService& attributes = *lm::Services().objectAttribute;
  const lm::FixedRect box{0, 0, 100 << 16, 200 << 16};
  lm::ObjectRef mask = -1;
  ASSERT_EQ(lm::Services().object->NewPluginObject(&mask, 4, &box, 0, nullptr, 0), 0);
  ASSERT_EQ(attributes.SetAttributeObject(Object(0), mask, nullptr, 0, 0, 0), 0);
  lm::GradientRecord read{};
  EXPECT_EQ(GetObjectGradient(Object(0), &read, 1), 0);
  EXPECT_EQ(read.kind, 0);
  lm::GradientInk unknown = LeftToRight();
  unknown.header.version = 222;
  Fill(mask, unknown);
  EXPECT_EQ(GetObjectGradient(Object(0), &read, 1), lm::kResultRefused);
  EXPECT_EQ(read.kind, 0);
}

// "Edit" takes one selected object whose fill (or else pen) is a gradient
// other than a shape gradient, while no edit session runs.
TEST_F(GradientObjects, EditTakesOneObjectWithAnEditableGradient) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 400), Rect(200, 0, 300, 100), Rect(200, 300, 300, 400)});
  Fill(Object(0), Ink(lm::kGradientRadial, {{0, Rgb(0, 0, 0)}, {100, Rgb(65535, 0, 0)}}));
  Fill(Object(2), Ink(lm::kGradientShape, {{0, Rgb(0, 0, 0)}, {100, Rgb(65535, 0, 0)}}));
  const std::vector<uint8_t> pen = Bytes(LeftToRight());
  lm::Host().SetObjectPenInk(Object(3),
                             lm::Host().AddInk(lm::kGradientToolCode, pen.data(), uint32_t(pen.size()), "Pen"));
  lm::host::Documents& documents = host_.host().documents();
  struct Case {
    std::vector<int> selected;
    bool session, editable;
  };
  const Case cases[] = {{{0}, false, true}, {{0, 1}, false, false}, {{1}, false, false}, {{2}, false, false},
                        {{3}, false, true}, {{0}, true, false},     {{}, false, false}};
  for (const Case& c : cases) {
    documents.ClearSelection();
    for (int index : c.selected) documents.Select(Object(index));
    State().editSessionOpen = c.session;
    EXPECT_EQ(CanEditSelectedGradient(), c.editable) << c.selected.size() << " " << c.session;
  }
  State().editSessionOpen = false;
  // A shape gradient among the selection keeps the tools off it.
  documents.ClearSelection();
  documents.Select(Object(0));
  EXPECT_TRUE(SelectionTakesGradientTool());
  documents.Select(Object(2));
  EXPECT_FALSE(SelectionTakesGradientTool());
  EXPECT_FALSE(ObjectHasEditableGradient(0));
}

TEST_F(GradientObjects, BadRecordsLeaveTheObject) {
  Open({Rect(0, 0, 100, 200)});
  const lm::InkRef before = lm::Host().GetObjectFillInk(Object(0));
  lm::GradientRecord record = ColourRecord(LeftToRight());
  for (int32_t kind : {0, 7, -1}) {
    record.kind = kind;
    EXPECT_EQ(ApplyRecordToObject(Object(0), &record), lm::kResultRefused) << kind;
  }
  EXPECT_EQ(ApplyRecordToObject(Object(0), nullptr), lm::kResultRefused);
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(0)), before);
}

// A piece cut from the left half keeps the colours in their document place:
// its gradient runs from its left edge to twice its width.
TEST_F(GradientObjects, APieceKeepsItsColoursInPlace) {
  Open({Rect(0, 0, 100, 200), Rect(0, 0, 100, 100), Rect(0, 100, 100, 200)});
  const lm::InkRef source = Fill(Object(0), LeftToRight());
  ASSERT_EQ(lm::Host().SetObjectFillInk(Object(1), source), 0);
  ASSERT_EQ(lm::Host().SetObjectFillInk(Object(2), source), 0);
  const std::vector<uint8_t> sourceBytes = Bytes(LeftToRight());
  // With the palette on the pen, the pieces' fills get the gradient all the same.
  host_.host().documents().inkPalette().target = lm::kInkTargetPen;
  const lm::InkRef pen = lm::Host().GetObjectPenInk(Object(1));
  RealGradientSuite().FitGradientToPiece(source, Object(0), Object(1));
  RealGradientSuite().FitGradientToPiece(source, Object(0), Object(2));
  const struct {
    int index;
    double startX, endX;
  } pieces[] = {{1, 0, 200}, {2, -100, 100}};
  for (const auto& p : pieces) {
    EXPECT_NE(lm::Host().GetObjectFillInk(Object(p.index)), source) << p.index;
    const lm::GradientInk carried = FillOf(Object(p.index));
    EXPECT_NEAR(Pct(carried.header.editStartPoint.h), p.startX, 1e-3) << p.index;
    EXPECT_NEAR(Pct(carried.header.editEndPoint.h), p.endX, 1e-3) << p.index;
    EXPECT_NEAR(Pct(carried.header.editStartPoint.v), 50, 1e-3) << p.index;
    EXPECT_NEAR(Pct(carried.header.endPoint.h), p.endX / 100, 4 * kFixedUnit) << p.index;
  }
  EXPECT_EQ(lm::Host().GetObjectPenInk(Object(1)), pen);
  host_.host().documents().inkPalette().target = lm::kInkTargetFill;
  // The cut object's ink is as it was.
  const uint8_t* data = static_cast<const uint8_t*>(lm::Host().GetInkData(source));
  EXPECT_TRUE(std::equal(sourceBytes.begin(), sourceBytes.begin() + 64, data));
}

// A black to white ramp across a rectangle drawn as a mask at the view's
// scale 1: each column's level is its place along the ramp, and only the
// destination's pixels are written.
TEST_F(GradientObjects, AMaskHoldsTheGreyLevelsOfTheFill) {
  Open({Rect(0, 0, 20, 100), json{{"kind", 6}, {"frame", {0, 0, 20, 100}}, {"bounds", {0, 0, 20, 100}}, {"fill", 0}}});
  lm::GradientInk ramp =
      Ink(lm::kGradientDirectional, {{0, Rgb(0, 0, 0)}, {100, Rgb(65535, 65535, 65535)}}, lm::kGradientEditorPoints);
  ramp.header.startPoint = {0x8000, 0}, ramp.header.endPoint = {0x8000, 0x10000};
  Fill(Object(0), ramp);
  Fill(Object(1), ramp);
  constexpr int32_t kWidth = 100, kHeight = 20, kRow = 104;
  std::vector<uint8_t> pixels(size_t(kRow) * kHeight, 7);
  lm::PixelMapRecord map{1, 0, 0, kHeight, kWidth, lm::kModeGray, kRow, 1, kRow * kHeight, pixels.data(), {}};
  const lm::FixedRect area{0, 0, kHeight << 16, kWidth << 16};
  const lm::FixedRect destination{0, 0, 10, kWidth};  // the upper half
  ASSERT_EQ(RenderGradientMask(Object(0), &map, &destination, 0, &area, nullptr, nullptr), 1u);
  for (int32_t x = 0; x < kWidth; ++x) {
    const double expected = 255.0 * (x + 0.5) / kWidth;
    EXPECT_NEAR(pixels[size_t(5 * kRow + x)], expected, 4) << x;
    EXPECT_EQ(pixels[size_t(15 * kRow + x)], 7) << x;
  }
  EXPECT_EQ(pixels[size_t(5 * kRow + kWidth)], 7);  // past the width, in the row's padding
  // Refused, the map untouched: an ellipse, an empty destination, rows
  // shorter than the width, a map of more than one byte a pixel.
  std::vector<uint8_t> before = pixels;
  EXPECT_EQ(RenderGradientMask(Object(1), &map, &destination, 0, &area, nullptr, nullptr), 0u);
  const lm::FixedRect empty{10, 0, 10, kWidth};
  EXPECT_EQ(RenderGradientMask(Object(0), &map, &empty, 0, &area, nullptr, nullptr), 0u);
  lm::PixelMapRecord shortRows = map;
  shortRows.rowBytes = kWidth - 1;
  EXPECT_EQ(RenderGradientMask(Object(0), &shortRows, &destination, 0, &area, nullptr, nullptr), 0u);
  lm::PixelMapRecord rgb = map;
  rgb.mode = lm::kModeRGB;
  EXPECT_EQ(RenderGradientMask(Object(0), &rgb, &destination, 0, &area, nullptr, nullptr), 0u);
  EXPECT_EQ(pixels, before);
}

// The current gradient laid over objects one batch at a time: one ink for
// the batch, locked objects passed over, the pen when the palette says so.
TEST_F(GradientObjects, TheCurrentGradientGoesToTheBatchThroughOneInk) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 400), Rect(200, 0, 300, 100)});
  void* block = nullptr;
  ASSERT_EQ(NewBlockWith(Bytes(LeftToRight()), &block), 0);
  void* const kept = State().currentGradient;
  State().currentGradient = block;
  ASSERT_EQ(lm::Services().objectAttribute->SetObjectFlag(Object(1), lm::kAttributeLocked, 1), 0);
  const lm::InkRef lockedFill = lm::Host().GetObjectFillInk(Object(1));
  lm::InkRef batch = 0;
  for (int i : {0, 1})
    EXPECT_EQ(ApplyCurrentGradientToObject(Object(i), &batch, lm::Host().GetInkPaletteTarget(0)), 0) << i;
  ASSERT_NE(batch, 0);
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(0)), batch);
  EXPECT_EQ(FillOf(Object(0)).header.editEndPoint.h, 100 << 16);
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(1)), lockedFill);
  host_.host().documents().inkPalette().target = lm::kInkTargetPen;
  EXPECT_EQ(ApplyCurrentGradientToObject(Object(2), &batch, lm::Host().GetInkPaletteTarget(0)), 0);
  host_.host().documents().inkPalette().target = lm::kInkTargetFill;
  EXPECT_EQ(lm::Host().GetObjectPenInk(Object(2)), batch);
  EXPECT_NE(lm::Host().GetObjectFillInk(Object(2)), batch);
  lm::Host().DropInkReference(batch);
  EXPECT_EQ(lm::Host().GetInkType(lm::Host().GetObjectFillInk(Object(0))), lm::kGradientToolCode);
  lm::Host().FreeMemBlock(block);
  State().currentGradient = kept;
}

// An ink handed to the palette's target ends the edit session first.
TEST_F(GradientObjects, AnInkForTheTargetEndsTheSession) {
  Open({Rect(0, 0, 100, 200)});
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  State().editSessionOpen = true, State().editSessionObject = Object(0);
  const std::vector<uint8_t> bytes = Bytes(LeftToRight());
  ASSERT_EQ(ApplyGradientInkToTarget(bytes.data(), uint32_t(bytes.size()), "Ramp", lm::kInkTargetFill), 0);
  EXPECT_FALSE(State().editSessionOpen);
  EXPECT_EQ(FillOf(Object(0)).header.editEndPoint.h, 100 << 16);
}

// A session begins on one visible object with a gradient and on nothing
// else; a document switch ends it, its listener with it, so that a later
// switch reaches nothing of it.
TEST_F(GradientObjects, EditSessionBeginsOnOneVisibleGradientAndEndsOnADocumentSwitch) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 500), Rect(200, 0, 300, 200)});
  Fill(Object(0), LeftToRight());
  Fill(Object(1), LeftToRight());
  lm::SelectionService& selection = *lm::Services().selection;
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  ASSERT_EQ(selection.SelectObject(Object(1), nullptr, 1, 0), 0);
  ASSERT_EQ(selection.GetSelectionCount(), 2);
  EXPECT_EQ(EditObjectGradient(0, nullptr), 0);  // two objects
  EXPECT_EQ(EditObjectGradient(-1, nullptr), -1);
  EXPECT_EQ(EditObjectGradient(Object(2), nullptr), 0);  // no gradient
  ASSERT_EQ(lm::Services().objectAttribute->SetObjectFlag(Object(1), lm::kAttributeHidden, 1), 0);
  EXPECT_EQ(EditObjectGradient(Object(1), nullptr), 0);
  EXPECT_FALSE(EditSessionRuns());
  EXPECT_EQ(EditSessionObject(), -1);

  ASSERT_EQ(EditObjectGradient(Object(0), nullptr), 1);
  EXPECT_EQ(EditSessionObject(), Object(0));
  ASSERT_NE(EditSessionRecord(), nullptr);
  EXPECT_EQ(EditSessionRecord()->kind, lm::kGradientDirectional);
  EXPECT_EQ(EditSessionRecord()->hasColors, 1);
  EXPECT_FALSE(CanEditSelectedGradient());
  lm::DocumentRef document = 0;
  host_.host().messages().Broadcast(lm::TM_NOTIFY_DOCUMENT_CHANGED, &document);
  EXPECT_FALSE(EditSessionRuns());
  // A session begun afresh replaces none and is ended once.
  ASSERT_EQ(EditObjectGradient(Object(0), nullptr), 1);
  ASSERT_EQ(EditObjectGradient(Object(0), nullptr), 1);
  EXPECT_TRUE(EndEditSession(true));
  EXPECT_TRUE(EndEditSession(true));
  host_.host().messages().Broadcast(lm::TM_NOTIFY_DOCUMENT_CHANGED, &document);
  EXPECT_FALSE(EditSessionRuns());
}

// A drag's points as fractions of the union box: radial ones in the
// square around it, boxed kinds from the dragged rectangle's corners.
TEST_F(GradientObjects, DragGeometryPerKind) {
  const lm::FixedRect box{0, 0, 100 << 16, 400 << 16};
  const lm::FixedPoint a{50 << 16, 300 << 16}, b{20 << 16, 100 << 16};
  const struct {
    int32_t kind;
    double sv, sh, ev, eh;
  } cases[] = {
      {lm::kGradientDirectional, 0.5, 0.75, 0.2, 0.25},
      {lm::kGradientRadial, 0.5, 0.75, 0.425, 0.25},  // 150 points above the box in its square
      {lm::kGradientRectangular, 0.2, 0.25, 0.5, 0.75},
  };
  for (const auto& c : cases) {
    lm::GradientInk ink = LeftToRight();
    ink.header.kind = c.kind;
    SetGradientGeometryFromDrag(ink, a, b, box);
    SCOPED_TRACE(c.kind);
    EXPECT_NEAR(Pct(ink.header.startPoint.v), c.sv, 1e-3);
    EXPECT_NEAR(Pct(ink.header.startPoint.h), c.sh, 1e-3);
    EXPECT_NEAR(Pct(ink.header.endPoint.v), c.ev, 1e-3);
    EXPECT_NEAR(Pct(ink.header.endPoint.h), c.eh, 1e-3);
    EXPECT_NEAR(Pct(ink.header.editEndPoint.h), 100 * c.eh, 0.1);
  }
}

}  // namespace

namespace {

int32_t PressesToSession(lm::PaletteTool*, uint32_t code, void* data) {
  if (code != lm::TM_TOOL_MOUSE_DOWN || data == nullptr) return 0;
  return SessionMouseDown(static_cast<const lm::ToolMouseEvent*>(data)->point);
}

// One drawing of the session's figure: its shapes' procedures and corners.
struct Figure {
  std::vector<std::pair<std::string, std::vector<lm::DoublePoint>>> shapes;
  std::vector<int32_t> penModes;
  bool operator==(const Figure& o) const {
    if (shapes.size() != o.shapes.size()) return false;
    for (size_t i = 0; i < shapes.size(); ++i) {
      if (shapes[i].first != o.shapes[i].first || shapes[i].second.size() != o.shapes[i].second.size()) return false;
      for (size_t k = 0; k < shapes[i].second.size(); ++k)
        if (shapes[i].second[k].h != o.shapes[i].second[k].h || shapes[i].second[k].v != o.shapes[i].second[k].v)
          return false;
    }
    return true;
  }
};

// The kind of the palette's current gradient, -1 without one.
int32_t CurrentKind() {
  const std::optional<lm::GradientInk> ink = CurrentGradientInk();
  return ink ? ink->header.kind : -1;
}

// The palette follows the selection: the first selected object's gradient
// fill becomes the current gradient with its name, a plain object leaves
// the current one, and so does an empty selection whose current fill is no
// gradient.
TEST_F(GradientObjects, ThePaletteShowsTheSelectedGradient) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 500), Rect(200, 0, 300, 200)});
  Fill(Object(0), LeftToRight());
  Fill(Object(1), InkWithPoints(lm::kGradientRadial, 0.5, 0.5, 0.5, 1.0));
  lm::SelectionService& selection = *lm::Services().selection;
  ASSERT_EQ(selection.SelectObject(Object(1), nullptr, 1, 0), 0);
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientRadial);
  EXPECT_EQ(State().currentGradientName, "Ramp");
  selection.DeselectAll();
  ASSERT_EQ(selection.SelectObject(Object(0), nullptr, 1, 0), 0);
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientDirectional);
  selection.DeselectAll();
  ASSERT_EQ(selection.SelectObject(Object(2), nullptr, 1, 0), 0);
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientDirectional);
  selection.DeselectAll();
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientDirectional);
}

// A directional gradient that starts off the centre is shown from the
// centre, its end one box away the way it runs across the 200 x 100 object;
// the object's own ink keeps its points, and centred or radial gradients
// are shown as they are.
TEST_F(GradientObjects, ThePaletteShowsADirectionalGradientFromTheCentre) {
  const struct {
    const char* name;
    int32_t kind;
    double sy, sx, ey, ex;    // the object's gradient (v, h fractions)
    double shownEy, shownEx;  // the end the palette shows; start 0.5, 0.5
    double shownSy, shownSx;
  } cases[] = {
      {"left to right", lm::kGradientDirectional, 0.5, 0, 0.5, 1, 0.5, 1.5, 0.5, 0.5},
      {"top to bottom", lm::kGradientDirectional, 0, 0.5, 1, 0.5, 1.5, 0.5, 0.5, 0.5},
      {"right to left", lm::kGradientDirectional, 0.5, 1, 0.5, 0, 0.5, -0.5, 0.5, 0.5},
      // Across the wide box the left-middle to top-right diagonal is
      // steeper in fractions than on the page: atan(200 / 50) from up.
      {"diagonal", lm::kGradientDirectional, 0.5, 0, 0, 1, 0.5 - std::cos(std::atan(4.0)),
       0.5 + std::sin(std::atan(4.0)), 0.5, 0.5},
      {"up and left", lm::kGradientDirectional, 1, 1, 0, 0, 0.5 - std::cos(std::atan(2.0)),
       0.5 - std::sin(std::atan(2.0)), 0.5, 0.5},
      {"centred", lm::kGradientDirectional, 0.5, 0.5, 0.5, 1, 0.5, 1, 0.5, 0.5},
      {"radial", lm::kGradientRadial, 0.2, 0.3, 0.5, 1, 0.5, 1, 0.2, 0.3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    Open({Rect(0, 0, 100, 200)});
    Fill(Object(0), InkWithPoints(c.kind, c.sy, c.sx, c.ey, c.ex));
    ASSERT_EQ(lm::Services().selection->SelectObject(Object(0), nullptr, 1, 0), 0);
    SyncPaletteWithSelection();
    const std::optional<lm::GradientInk> shown = CurrentGradientInk();
    ASSERT_TRUE(shown.has_value());
    EXPECT_NEAR(Pct(shown->header.startPoint.v), c.shownSy, 1e-4);
    EXPECT_NEAR(Pct(shown->header.startPoint.h), c.shownSx, 1e-4);
    EXPECT_NEAR(Pct(shown->header.endPoint.v), c.shownEy, 1e-4);
    EXPECT_NEAR(Pct(shown->header.endPoint.h), c.shownEx, 1e-4);
    const lm::InkRef own = lm::Host().GetObjectFillInk(Object(0));
    const auto kept = lm::ReadGradientInk(lm::Host().GetInkData(own), lm::Host().GetInkDataSize(own));
    ASSERT_TRUE(kept.has_value());
    EXPECT_NEAR(Pct(kept->header.startPoint.h), c.sx, 1e-4);
    EXPECT_NEAR(Pct(kept->header.endPoint.v), c.ey, 1e-4);
    lm::Services().selection->DeselectAll();
  }
}

// A group shows the gradient of its first member, at any depth; a text the
// gradient of its style's fill.
TEST_F(GradientObjects, ThePaletteShowsAGroupsFirstMemberAndATextsStyleGradient) {
  json text;
  const json sample = json::parse(lm::testing::ReadText(std::string(LUMARO_SOURCE_DIR) + "/samples/sample.json"));
  for (const json& page : sample["pages"])
    for (const json& layer : page["layers"])
      for (const json& o : layer["objects"])
        if (o["kind"] == 2 && text.is_null()) text = o;
  ASSERT_FALSE(text.is_null());
  json inner = Rect(0, 0, 100, 500);
  inner["kind"] = 99;
  inner["members"] = json::array({Rect(0, 0, 100, 200), Rect(0, 300, 100, 500)});
  json outer = Rect(0, 0, 300, 500);
  outer["kind"] = 99;
  outer["members"] = json::array({inner, Rect(200, 0, 300, 200)});
  Open({outer, text});
  const lm::ObjectRef first = lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/0/members/0/members/0");
  ASSERT_NE(first, -1);
  Fill(first, InkWithPoints(lm::kGradientRadial, 0.5, 0.5, 0.5, 1.0));
  lm::SelectionService& selection = *lm::Services().selection;
  ASSERT_EQ(selection.SelectObject(Object(0), nullptr, 1, 0), 0);
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientRadial);

  // The text's one style takes a directional gradient as its fill.
  const std::vector<uint8_t> bytes = Bytes(LeftToRight());
  const lm::InkRef ramp = lm::Host().AddInk(lm::kGradientToolCode, bytes.data(), uint32_t(bytes.size()), "Text ramp");
  lm::host::DrawingObject* found = host_.host().documents().FindObject(Object(1));
  ASSERT_NE(found, nullptr);
  for (lm::TextStyle& style : found->editExtras().text.styles)
    if (style.useCount > 0) style.ink = uint32_t(ramp);
  selection.DeselectAll();
  ASSERT_EQ(selection.SelectObject(Object(1), nullptr, 1, 0), 0);
  SyncPaletteWithSelection();
  EXPECT_EQ(CurrentKind(), lm::kGradientDirectional);
  EXPECT_EQ(State().currentGradientName, "Text ramp");
  // Shown, the gradient keeps no levels or edit points of the text's.
  const std::optional<lm::GradientInk> shown = CurrentGradientInk();
  ASSERT_TRUE(shown.has_value());
  EXPECT_EQ(shown->header.flags & lm::kGradientEditorPoints, 0u);
  EXPECT_EQ(shown->header.editEndPoint.h, 0);
  EXPECT_EQ(shown->header.startLevel, 0);
  const auto kept = lm::ReadGradientInk(lm::Host().GetInkData(ramp), lm::Host().GetInkDataSize(ramp));
  ASSERT_TRUE(kept.has_value());
  EXPECT_NE(kept->header.flags & lm::kGradientEditorPoints, 0u) << "the text's own ink keeps them";
}

}  // namespace

// A 100-step drag of the end handle over a 2000 x 2000 object: the figure
// is drawn with the exclusive-or pen, every step takes it away exactly as
// it was drawn before drawing it anew (two handle squares and the line,
// nothing of the page), and the view is asked to draw nothing again until
// the release, which asks for the object and the session's area alone.
TEST_F(GradientObjects, ADragRedrawsOnlyTheSessionsFigure) {
  Open({Rect(0, 0, 2000, 2000)});
  Fill(Object(0), LeftToRight());
  lm::host::Ui& ui = host_.host().ui();
  ui.SelectTool(nullptr);
  ui.SetDefaultToolProc(&PressesToSession);
  std::vector<lm::FixedRect>& invalidated = host_.host().documents().invalidatedRects();
  lm::host::RecordingPort port;
  ASSERT_EQ(EditObjectGradient(Object(0), nullptr), 1);
  invalidated.clear();
  const lm::FixedPoint end{1000 << 16, 2000 << 16}, to{1000 << 16, 1000 << 16};
  ui.mouse().Drag(end, to, 100);
  ui.mouse().Play();
  ui.SetDefaultToolProc(nullptr);

  std::vector<Figure> figures;
  bool open = false, outside = false;
  for (const lm::host::DrawCall& c : port.calls()) {
    if (c.view && c.proc == "BeginViewDrawing") figures.emplace_back(), open = true;
    if (c.view && c.proc == "EndViewDrawing") open = false;
    const bool shape = c.proc == "DrawRect" || c.proc == "DrawLine" || c.proc == "DrawOval" || c.proc == "DrawPolygon";
    if (!open) {
      outside = outside || shape;
      continue;
    }
    if (c.proc == "SetPenMode" && c.flags != lm::kPenCopy) figures.back().penModes.push_back(c.flags);
    if (shape) figures.back().shapes.emplace_back(c.proc, c.points);
  }
  EXPECT_FALSE(outside) << "something was drawn besides the figure";
  ASSERT_GE(figures.size(), 2u * 101);
  ASSERT_EQ(figures.size() % 2, 0u) << "the last figure drawn is taken away at the write";
  for (size_t i = 0; i < figures.size(); ++i) {
    const Figure& f = figures[i];
    ASSERT_EQ(f.penModes, std::vector<int32_t>{lm::kPenXor}) << i;
    // The line and the two filled handle squares of 12 units, nothing more.
    ASSERT_EQ(f.shapes.size(), 3u) << i;
    EXPECT_EQ(f.shapes[0].first, "DrawLine");
    double area = 0;
    for (size_t k = 1; k < 3; ++k) {
      const auto& q = f.shapes[k].second;
      area += (q[1].h - q[0].h) * (q[1].v - q[0].v);
    }
    EXPECT_NEAR(area, 2 * 12.0 * 12.0, 1e-6) << i;
    if (i % 2 == 1) {
      EXPECT_TRUE(f == figures[i - 1]) << "erasing figure " << i << " draws what was shown";
    } else if (i > 0) {
      EXPECT_FALSE(f == figures[i - 1]) << "figure " << i << " follows the pointer";
    }
  }
  // Asked at the write, not at every step.
  ASSERT_FALSE(invalidated.empty());
  EXPECT_LT(invalidated.size(), 10u);
  for (const lm::FixedRect& r : invalidated) {
    EXPECT_GE(r.top, -(7 << 16));
    EXPECT_GE(r.left, -(7 << 16));
    EXPECT_LE(r.bottom, 2007 << 16);
    EXPECT_LE(r.right, 2007 << 16);
  }
  EXPECT_EQ(FillOf(Object(0)).header.editEndPoint.h, 50 << 16);
  EndEditSession(true);
}

// An object turned by a matrix of its own: the session lays the handles out
// in its untransformed frame and draws them through the matrix, and a press
// on the page where the end handle shows takes it (the pointer mapped back
// through the matrix), so that the drag moves the end to mid width.
TEST_F(GradientObjects, ATurnedObjectsHandlesFollowItsMatrix) {
  Open({Rect(0, 0, 100, 200)});
  Fill(Object(0), LeftToRight());
  // x' = 300 - y, y' = 100 + x: a quarter turn moved onto the page.
  const lm::Matrix turn = {{0, 1, 0, -1, 0, 0, 300, 100, 1}};
  ASSERT_EQ(lm::Services().transform->SetObjectMatrix(Object(0), &turn), 0);
  lm::host::Ui& ui = host_.host().ui();
  ui.SelectTool(nullptr);
  ui.SetDefaultToolProc(&PressesToSession);
  lm::host::RecordingPort port;
  ASSERT_EQ(EditObjectGradient(Object(0), nullptr), 1);
  const std::vector<lm::host::DrawCall> pushed = port.Of("PushPortMatrix");
  ASSERT_FALSE(pushed.empty());
  EXPECT_EQ(pushed[0].matrix.m[6], 300);
  EXPECT_EQ(pushed[0].matrix.m[3], -1);
  // Where the untransformed end handle would be, nothing is taken.
  ui.mouse().Drag({50 << 16, 200 << 16}, {50 << 16, 100 << 16}, 4);
  ui.mouse().Play();
  EXPECT_EQ(FillOf(Object(0)).header.editEndPoint.h, 100 << 16);
  // The end handle shows at (v 300, h 250) on the page.
  ui.mouse().Drag({300 << 16, 250 << 16}, {200 << 16, 250 << 16}, 4);
  ui.mouse().Play();
  ui.SetDefaultToolProc(nullptr);
  const lm::GradientInk after = FillOf(Object(0));
  EXPECT_EQ(after.header.editEndPoint.h, 50 << 16);
  EXPECT_EQ(after.header.editEndPoint.v, 50 << 16);
  lm::Matrix kept{};
  ASSERT_NE(lm::Services().transform->GetObjectMatrix(Object(0), &kept), 0);
  EXPECT_EQ(kept.m[6], 300);
  EndEditSession(true);
}

// What a session's end writes to the recording: one step per property
// changed since the copy taken when it began, each with its whole value.
TEST_F(GradientObjects, EditRecordingWritesOneStepPerChangedProperty) {
  Open({Rect(0, 0, 100, 200)});
  const auto record = [](int32_t kind, double sx, double ex, double ey, lm::Fixed startLevel, lm::Fixed endLevel) {
    lm::GradientRecord r{};
    r.kind = kind;
    r.startPoint = {50 << 16, lm::DoubleToFixed(sx)}, r.endPoint = {lm::DoubleToFixed(ey), lm::DoubleToFixed(ex)};
    r.startLevel = startLevel, r.endLevel = endLevel;
    return r;
  };
  constexpr lm::Fixed kUnset = lm::kGradientLevelUnset, k0 = 0, k100 = 100 << 16;
  const struct {
    const char* what;
    lm::GradientRecord before, after;
    std::vector<std::pair<uint32_t, int32_t>> steps;
  } cases[] = {
      {"unset levels to 0 and 100", record(2, 10, 90, 50, kUnset, kUnset), record(2, 10, 90, 50, k0, k100), {}},
      {"levels set",
       record(2, 10, 90, 50, kUnset, kUnset),
       record(2, 10, 90, 50, 25 << 16, 75 << 16),
       {{kStepStartLevel, 25}, {kStepEndLevel, 75}}},
      {"end x 10 to 50", record(2, 10, 10, 50, k0, k100), record(2, 10, 50, 50, k0, k100), {{kStepExtentX, 40}}},
      {"start moved",
       record(2, 10, 90, 50, k0, k100),
       record(2, 30, 90, 20, k0, k100),
       {{kStepStartX, 30}, {kStepExtentY, -30}}},
      // The box is twice as wide as high: 50 percent right and 50 down
      // lies below the 45 degree line.
      {"radial end", record(1, 50, 50, 0, k0, k100), record(1, 50, 100, 100, k0, k100), {{kStepRadialAngle, 117}}},
      {"radial end straight down",
       record(1, 50, 50, 0, k0, k100),
       record(1, 50, 50, 90, k0, k100),
       {{kStepRadialAngle, 180}}},
      {"radial to spiral", record(1, 50, 50, 0, k0, k100), record(6, 50, 50, 0, k0, k100), {{kStepKind, 1}}},
      {"directional to elliptical", record(2, 50, 50, 0, k0, k100), record(5, 50, 50, 0, k0, k100), {{kStepKind, 6}}},
  };
  lm::host::Actions& actions = host_.host().actions();
  actions.StartRecording();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    actions.ClearSteps();
    TakeReferenceCopy(Object(0), c.before);
    RecordGradientEdits(c.after);
    EXPECT_EQ(LastEditedObject(), -1);
    std::vector<std::pair<uint32_t, int32_t>> written;
    for (const lm::host::RecordedStep& step : actions.steps()) {
      EXPECT_EQ(step.ownerCode, kEditStepOwner);
      ASSERT_TRUE(step.hasData);
      ASSERT_EQ(step.data.size(), step.actionId == kStepKind ? 2u : 4u);
      written.emplace_back(step.actionId, step.actionId == kStepKind ? int32_t(int16_t(lm::LoadLE16(step.data.data())))
                                                                     : int32_t(lm::LoadLE32(step.data.data())));
    }
    EXPECT_EQ(written, c.steps);
  }
  // With the recording off nothing is written and the copy is forgotten.
  actions.StopRecording();
  actions.ClearSteps();
  TakeReferenceCopy(Object(0), cases[2].before);
  RecordGradientEdits(cases[2].after);
  EXPECT_EQ(LastEditedObject(), -1);
  EXPECT_TRUE(actions.steps().empty());
}

// A replayed step sets its property of the selected object's gradient; a
// step that cannot be used is refused and leaves the object as it was.
TEST_F(GradientObjects, EditStepsReplayOntoTheSelectedGradient) {
  Open({Rect(0, 0, 100, 200), Rect(200, 0, 300, 200)});
  Fill(Object(0), LeftToRight());
  Fill(Object(1), LeftToRight());
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  const auto play = [](uint32_t id, auto value) { return PerformEditStep(id, &value, sizeof value); };
  EXPECT_EQ(play(kStepExtentX, int32_t(40)), 0);
  EXPECT_EQ(play(kStepStartY, int32_t(20)), 0);
  lm::GradientInk ink = FillOf(Object(0));
  EXPECT_EQ(ink.header.editStartPoint.v, 20 << 16);
  EXPECT_EQ(ink.header.editEndPoint.h, 40 << 16);
  EXPECT_EQ(ink.header.editEndPoint.v, 50 << 16);  // the extent steps are separate
  EXPECT_EQ(play(kStepKind, int16_t(4)), 0);
  EXPECT_EQ(FillOf(Object(0)).header.kind, lm::kGradientRadial);
  // Turned to 90 degrees: the end lies right of the start at the distance
  // it had (40 percent of 200 across, 30 percent of 100 down: 85.44).
  EXPECT_EQ(play(kStepRadialAngle, int32_t(90)), 0);
  ink = FillOf(Object(0));
  EXPECT_EQ(ink.header.editEndPoint.v, 20 << 16);
  EXPECT_NEAR(Pct(ink.header.editEndPoint.h), std::hypot(80.0, 30.0) / 2, 0.01);
  EXPECT_EQ(play(kStepKind, int16_t(1)), 0);
  EXPECT_EQ(FillOf(Object(0)).header.kind, lm::kGradientSpiral);

  const std::vector<uint8_t> before = Bytes(FillOf(Object(0)));
  const struct {
    const char* what;
    uint32_t id;
    std::vector<uint8_t> data;
  } refused[] = {
      {"short value", kStepStartX, {10, 0}},
      {"long kind", kStepKind, {4, 0, 0, 0}},
      {"kind no gradient has", kStepKind, {2, 0}},
      {"level over 100", kStepEndLevel, {101, 0, 0, 0}},
      {"far extent", kStepExtentX, {0x10, 0x27, 0, 0}},
      {"angle of a spiral", kStepRadialAngle, {90, 0, 0, 0}},
      {"unknown step", 24427, {1, 0, 0, 0}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PerformEditStep(c.id, c.data.data(), uint32_t(c.data.size())), lm::kResultRefused);
    EXPECT_EQ(Bytes(FillOf(Object(0))), before);
  }
  EXPECT_EQ(PerformEditStep(kStepStartX, nullptr, 4), lm::kResultRefused);
  ASSERT_EQ(lm::Services().selection->SelectObject(Object(1), nullptr, 1, 0), 0);
  EXPECT_EQ(play(kStepStartX, int32_t(10)), lm::kResultRefused);  // two objects
  EXPECT_EQ(Bytes(FillOf(Object(0))), before);
}

// On an object holding both a colour gradient and a transparency, the
// edit-target step sends the steps after it to the gradient it names, as
// many as it says; then the rule for steps without one applies again.
TEST_F(GradientObjects, AnEditTargetStepSendsTheNextStepsToItsGradient) {
  Open({Rect(0, 0, 100, 200)});
  Fill(Object(0), LeftToRight());
  lm::GradientRecord clear{};
  clear.kind = lm::kGradientDirectional;
  clear.startLevel = 0, clear.endLevel = 100 << 16;
  clear.startPoint = {50 << 16, 0}, clear.endPoint = {50 << 16, 100 << 16};
  ASSERT_EQ(ApplyRecordToObject(Object(0), &clear), 0);
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  const auto transparencyEnd = [&] {
    lm::GradientRecord read{};
    EXPECT_EQ(GetObjectGradient(Object(0), &read, 1), 0);
    return read.endPoint.h >> 16;
  };
  const auto colourEnd = [&] { return FillOf(Object(0)).header.editEndPoint.h >> 16; };
  const int32_t colourBefore = colourEnd();
  const auto play = [](uint32_t id, auto value) { return PerformEditStep(id, &value, sizeof value); };

  EXPECT_EQ(play(kEditTargetStep, std::array<int32_t, 2>{kEditTargetTransparency, 2}), 0);
  EXPECT_EQ(play(kStepExtentX, int32_t(75)), 0);
  EXPECT_EQ(transparencyEnd(), 75);
  EXPECT_EQ(play(kStepStartLevel, int32_t(20)), 0);
  EXPECT_EQ(colourEnd(), colourBefore);
  // Used up: an extent goes to the colour gradient again.
  EXPECT_EQ(play(kStepExtentX, int32_t(60)), 0);
  EXPECT_EQ(colourEnd(), 60);
  EXPECT_EQ(transparencyEnd(), 75);

  EXPECT_EQ(play(kEditTargetStep, std::array<int32_t, 2>{kEditTargetColour, 1}), 0);
  EXPECT_EQ(play(kStepStartLevel, int32_t(30)), lm::kResultRefused);  // a colour gradient has no levels
  EXPECT_EQ(play(kStepExtentX, int32_t(40)), 0);
  EXPECT_EQ(colourEnd(), 40);

  // Target steps out of range are refused and route nothing.
  const struct {
    const char* what;
    std::vector<int32_t> values;
  } refused[] = {{"no such target", {2, 1}}, {"no steps", {1, 0}}, {"too many", {1, 17}}, {"one value", {1}}};
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(PerformEditStep(kEditTargetStep, c.values.data(), uint32_t(c.values.size() * 4)), lm::kResultRefused);
    EXPECT_EQ(play(kStepExtentX, int32_t(30)), 0);
    EXPECT_EQ(colourEnd(), 30);
    EXPECT_EQ(transparencyEnd(), 75);
  }
}

namespace {

// A gradient whose every stored field differs from the default one, with
// stop names as long as a stop holds.
lm::GradientInk EveryFieldSet(int32_t stops) {
  lm::GradientInk ink = LeftToRight();
  ink.header.kind = lm::kGradientElliptical;
  ink.header.revision = 1536;
  ink.header.flags |= lm::kGradientRainbow | lm::kGradientFullTurn;
  ink.header.startLevel = 12 << 16, ink.header.endLevel = 88 << 16, ink.header.reserved44 = 7;
  for (int32_t i = 0; i < 4; ++i) ink.header.reserved64[i] = 99;
  for (uint32_t i = 0; i < lm::kGradientColorTableSize; ++i) ink.header.colorTable[i] = uint8_t(i * 7);
  ink.stops.resize(size_t(stops));
  for (int32_t i = 0; i < stops; ++i) {
    ink.stops[size_t(i)].position = i * 100 / (stops - 1);
    ink.stops[size_t(i)].color = Rgb(uint16_t(i * 4000), 0, uint16_t(65535 - i * 4000));
    std::memset(ink.stops[size_t(i)].name, 'a' + i, sizeof ink.stops[size_t(i)].name - 1);
  }
  return ink;
}

// What a descriptor keeps of a gradient: the words +64..+79 zero and stop
// names of 30 characters.
lm::GradientInk AsKept(lm::GradientInk ink) {
  for (int32_t& word : ink.header.reserved64) word = 0;
  for (lm::GradientStop& stop : ink.stops)
    std::memset(stop.name + kStopNameLength, 0, sizeof stop.name - kStopNameLength);
  return ink;
}

lm::ActionService& Actions() { return *lm::Services().action; }

using Put = std::function<int32_t(lm::ActionWriter*)>;

// The fill-parameter items of `ink`, one writer call each, in their order.
std::vector<Put> FillParamItems(const lm::GradientInk& ink, uint32_t colorTableBytes = lm::kGradientColorTableSize) {
  const DescriptorKeys& k = kFillParamKeys;
  lm::ActionService& a = Actions();
  const lm::GradientInkHeader h = ink.header;
  std::vector<Put> items = {
      [&a](lm::ActionWriter* w) { return a.PutInteger(w, kDescriptorVersionKey, kDescriptorVersion); },
      [&a, k](lm::ActionWriter* w) { return a.PutEnumerated(w, k.target, kTargetPenValue); },
      [&a, k](lm::ActionWriter* w) { return a.PutText(w, k.name, "Ramp"); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutInteger(w, k.version, h.version); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutInteger(w, k.revision, h.revision); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutEnumerated(w, k.kind, StoredKindValue(h.kind)); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutInteger(w, k.flags, int32_t(h.flags)); },
      [&a, k, h](lm::ActionWriter* w) {
        const lm::FixedRect r{h.startPoint.v, h.startPoint.h, h.endPoint.v, h.endPoint.h};
        return a.PutRect(w, k.points, &r);
      },
      [&a, k, n = int32_t(ink.stops.size())](lm::ActionWriter* w) { return a.PutInteger(w, k.stopCount, n); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutFixed(w, k.startLevel, h.startLevel); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutFixed(w, k.endLevel, h.endLevel); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutInteger(w, k.reserved, h.reserved44); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutStructure(w, k.editStart, &h.editStartPoint); },
      [&a, k, h](lm::ActionWriter* w) { return a.PutStructure(w, k.editEnd, &h.editEndPoint); },
      [&a, k, h, colorTableBytes](lm::ActionWriter* w) {
        std::vector<uint8_t> table(colorTableBytes, 0xEE);
        std::memcpy(table.data(), h.colorTable, std::min<size_t>(colorTableBytes, sizeof h.colorTable));
        return a.PutArray(w, k.colorTable, lm::kTypeByte, k.colorElement, colorTableBytes, table.data());
      },
  };
  for (const lm::GradientStop& stop : ink.stops) {
    items.push_back([&a, k, stop](lm::ActionWriter* w) { return a.PutInteger(w, k.stopPosition, stop.position); });
    items.push_back([&a, k, stop](lm::ActionWriter* w) { return a.PutColor(w, k.stopColor, &stop.color); });
    items.push_back([&a, k, stop](lm::ActionWriter* w) {
      return a.PutText(w, k.stopName, std::string(stop.name, strnlen(stop.name, sizeof stop.name)).c_str());
    });
  }
  return items;
}

lm::ActionDescriptor* Written(const std::vector<Put>& items) {
  lm::ActionWriter* writer = Actions().NewWriter();
  for (const Put& put : items) EXPECT_EQ(put(writer), 0);
  lm::ActionDescriptor* descriptor = nullptr;
  EXPECT_EQ(Actions().CloseWriter(0, writer, &descriptor), 0);
  return descriptor;
}

struct FillParamsRead {
  int32_t status = 0;
  std::optional<lm::GradientInk> ink;
  int32_t target = -1;
  std::string name;
};

FillParamsRead ReadBack(lm::ActionDescriptor* descriptor) {
  FillParamsRead out;
  char name[32] = "untouched";
  ReadFillParamsMessage message{
      Actions().OpenReader(descriptor, nullptr), nullptr, 0, 0, sizeof name, name, &out.target, 0};
  ReadFillParams(message);
  Actions().CloseReader(0, message.reader);
  Actions().DisposeDescriptor(descriptor);
  out.status = message.status;
  out.name = name;
  if (message.block != nullptr) {
    EXPECT_EQ(message.inkKind, lm::kGradientToolCode);
    out.ink = lm::ReadGradientInk(message.block, message.size);
    lm::Host().FreeMemBlock(message.block);
  }
  return out;
}

}  // namespace

TEST_F(GradientObjects, AFillWrittenIntoADescriptorReadsBackAsItWasKept) {
  const lm::GradientInk ink = EveryFieldSet(5);
  lm::ActionWriter* writer = Actions().NewWriter();
  const std::vector<uint8_t> bytes = Bytes(ink);
  WriteFillParamsMessage write{writer, bytes.data(), uint32_t(bytes.size()), "Sunset", 1, -5};
  WriteFillParams(write);
  ASSERT_EQ(write.status, 0);
  lm::ActionDescriptor* descriptor = nullptr;
  ASSERT_EQ(Actions().CloseWriter(0, writer, &descriptor), 0);
  const FillParamsRead read = ReadBack(descriptor);
  ASSERT_EQ(read.status, 0);
  ASSERT_TRUE(read.ink.has_value());
  EXPECT_EQ(Bytes(*read.ink), Bytes(AsKept(ink)));
  EXPECT_EQ(read.target, 1);
  EXPECT_EQ(read.name, "Sunset");

  // Kinds no gradient has are stored as "other" and come back as none.
  for (const int32_t kind : {0, 7, -3}) {
    lm::GradientInk odd = ink;
    odd.header.kind = kind;
    EXPECT_EQ(StoredKindValue(kind), kKindOtherValue);
    const FillParamsRead back = ReadBack(Written(FillParamItems(odd)));
    ASSERT_TRUE(back.ink.has_value()) << kind;
    EXPECT_EQ(back.ink->header.kind, 0) << kind;
  }
  // A colour table longer than a gradient's keeps only the gradient's.
  const FillParamsRead wide = ReadBack(Written(FillParamItems(ink, 1000)));
  ASSERT_TRUE(wide.ink.has_value());
  EXPECT_EQ(Bytes(*wide.ink), Bytes(AsKept(ink)));
}

// A stored macro is outside data: any item missing, out of place, under
// another key or of another type, or a stop count no ink holds, gives one
// refusal and no gradient.
TEST_F(GradientObjects, ADescriptorNotAsWrittenGivesNoGradient) {
  const lm::GradientInk ink = EveryFieldSet(3);
  const DescriptorKeys& k = kFillParamKeys;
  struct Case {
    const char* what;
    std::function<void(std::vector<Put>&)> change;
  };
  const Case cases[] = {
      {"no version item", [](std::vector<Put>& v) { v.erase(v.begin()); }},
      {"no kind", [](std::vector<Put>& v) { v.erase(v.begin() + 5); }},
      {"levels exchanged", [](std::vector<Put>& v) { std::swap(v[9], v[11]); }},
      {"the last stop's name missing", [](std::vector<Put>& v) { v.pop_back(); }},
      {"a step key in a fill's place",
       [k](std::vector<Put>& v) {
         v[4] = [k](lm::ActionWriter* w) { return Actions().PutInteger(w, kStepKeys.revision, 1536); };
       }},
      {"the stop count as a short",
       [k](std::vector<Put>& v) { v[8] = [k](lm::ActionWriter* w) { return Actions().PutShort(w, k.stopCount, 3); }; }},
      {"no stop",
       [k](std::vector<Put>& v) {
         v[8] = [k](lm::ActionWriter* w) { return Actions().PutInteger(w, k.stopCount, 0); };
         v.resize(15);
       }},
      {"more stops than an ink holds",
       [k](std::vector<Put>& v) {
         v[8] = [k](lm::ActionWriter* w) { return Actions().PutInteger(w, k.stopCount, 0x10000000); };
       }},
      {"a stop's position as text",
       [k](std::vector<Put>& v) {
         v[15] = [k](lm::ActionWriter* w) { return Actions().PutText(w, k.stopPosition, "5"); };
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Put> items = FillParamItems(ink);
    c.change(items);
    const FillParamsRead read = ReadBack(Written(items));
    EXPECT_NE(read.status, 0);
    EXPECT_FALSE(read.ink.has_value());
    EXPECT_EQ(read.target, -1);
    EXPECT_EQ(read.name, "untouched");
  }
}

// A Vector Gradient step replays over the selection: with nothing selected
// it is refused and changes nothing; with two objects both take the one
// gradient.
TEST_F(GradientObjects, AVectorGradientStepReplaysOverTheSelection) {
  Open({Rect(0, 0, 100, 200), Rect(0, 300, 100, 500)});
  lm::host::Actions& actions = host_.host().actions();
  const lm::GradientInk ink = EveryFieldSet(4);
  actions.StartRecording();
  RecordGradientStep(kVectorGradientStep, ink, "Laid", 0);
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 1u);
  EXPECT_EQ(actions.steps()[0].actionId, kVectorGradientStep);
  lm::ActionDescriptor* descriptor = actions.steps()[0].descriptor.get();
  ASSERT_NE(descriptor, nullptr);

  lm::ActionPlayRecord refused{lm::kReplayNoDialogs, kVectorGradientStep, &descriptor, 5};
  PlayGradientAction(refused);
  EXPECT_EQ(refused.result, lm::kResultRefused);
  EXPECT_NE(lm::Host().GetInkType(lm::Host().GetObjectFillInk(Object(0))), lm::kGradientToolCode);

  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  ASSERT_EQ(lm::Services().selection->SelectObject(Object(1), nullptr, 1, 0), 0);
  lm::ActionPlayRecord laid{lm::kReplayNoDialogs, kVectorGradientStep, &descriptor, 5};
  PlayGradientAction(laid);
  EXPECT_EQ(laid.result, 0);
  const lm::InkRef first = lm::Host().GetObjectFillInk(Object(0));
  EXPECT_EQ(lm::Host().GetInkType(first), lm::kGradientToolCode);
  EXPECT_EQ(lm::Host().GetObjectFillInk(Object(1)), first);
  const lm::GradientInk shown = FillOf(Object(1));
  EXPECT_EQ(shown.header.kind, ink.header.kind);
  EXPECT_EQ(shown.header.startPoint, ink.header.startPoint);
  EXPECT_EQ(shown.header.endPoint, ink.header.endPoint);
  EXPECT_EQ(shown.stops.size(), ink.stops.size());
}

TEST_F(GradientObjects, AGradientRecordedAsAStepReplaysOntoTheSelectionsFillOrPen) {
  Open({Rect(0, 0, 100, 200)});
  Fill(Object(0), LeftToRight());
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  lm::host::Actions& actions = host_.host().actions();
  const lm::GradientInk ink = EveryFieldSet(4);
  const std::vector<uint8_t> bytes = Bytes(ink);
  const std::string longName(40, 'n');

  RecordGradientAction({bytes.data(), uint32_t(bytes.size()), longName.c_str(), 0});
  EXPECT_TRUE(actions.steps().empty());  // not recording
  actions.StartRecording();
  RecordGradientAction({bytes.data(), uint32_t(bytes.size()), longName.c_str(), 0});
  RecordGradientAction({bytes.data(), uint32_t(bytes.size()), "Pen", 1});
  actions.StopRecording();
  ASSERT_EQ(actions.steps().size(), 2u);
  const lm::host::RecordedStep& fill = actions.steps()[0];
  EXPECT_EQ(fill.ownerCode, lm::kGradientToolCode);
  EXPECT_EQ(fill.actionId, kGradientFillStep);
  ASSERT_TRUE(fill.descriptor != nullptr);

  lm::ActionDescriptor* descriptor = fill.descriptor.get();
  lm::ActionPlayRecord play{lm::kReplayNoDialogs, kGradientFillStep, &descriptor, 5};
  PlayGradientAction(play);
  EXPECT_EQ(play.result, 0);
  EXPECT_EQ(Bytes(FillOf(Object(0))), Bytes(AsKept(ink)));
  const lm::InkRef applied = lm::Host().GetObjectFillInk(Object(0));
  char name[64]{};
  lm::Host().GetInkName(applied, name, sizeof name);
  EXPECT_EQ(std::string(name), longName.substr(0, kRecordedNameLength));

  lm::ActionDescriptor* pen = actions.steps()[1].descriptor.get();
  lm::ActionPlayRecord penPlay{lm::kReplayNoDialogs, kGradientFillStep, &pen, 5};
  PlayGradientAction(penPlay);
  EXPECT_EQ(penPlay.result, 0);
  const lm::InkRef penInk = lm::Host().GetObjectPenInk(Object(0));
  EXPECT_EQ(lm::Host().GetInkType(penInk), lm::kGradientToolCode);
}

// A step that did nothing is not reported as done: another step's id, or a
// descriptor the reader refuses, answers -1 and leaves the object as it was.
TEST_F(GradientObjects, AReplayedGradientStepThatCannotBeReadAnswersMinusOne) {
  Open({Rect(0, 0, 100, 200)});
  Fill(Object(0), LeftToRight());
  ASSERT_EQ(host_.host().documents().Select(Object(0)), 0);
  const std::vector<uint8_t> before = Bytes(FillOf(Object(0)));
  std::vector<Put> items = FillParamItems(EveryFieldSet(2));  // fill-parameter keys, not a step's
  lm::ActionDescriptor* descriptor = Written(items);
  for (const uint32_t id : {kGradientFillStep, kGradientFillStep + 1}) {
    lm::ActionPlayRecord play{lm::kReplayNoDialogs, id, &descriptor, 0};
    PlayGradientAction(play);
    EXPECT_EQ(play.result, lm::kResultRefused) << id;
  }
  Actions().DisposeDescriptor(descriptor);
  EXPECT_EQ(Bytes(FillOf(Object(0))), before);
}

namespace {

// The host's step writer, and one that refuses the third step it is given.
int32_t (*gRecordData)(uint32_t, uint32_t, const void*, uint32_t, int32_t) = nullptr;
int gDataCalls = 0;
int32_t RefuseThirdStep(uint32_t owner, uint32_t id, const void* data, uint32_t size, int32_t mode) {
  if (data != nullptr && ++gDataCalls == 3) return lm::kDescriptorNoMemory;
  return gRecordData(owner, id, data, size, mode);
}
int32_t (*gPutText)(lm::ActionWriter*, uint32_t, const char*) = nullptr;
int32_t RefuseText(lm::ActionWriter*, uint32_t, const char*) { return lm::kDescriptorNoMemory; }

}  // namespace

// A step the recording could not keep is not dropped without a word: the
// recording is marked incomplete and the user told once, however many
// steps are lost.
TEST_F(GradientObjects, AStepTheRecordingCannotKeepMarksItIncompleteWithOneAlert) {
  Open({Rect(0, 0, 100, 200)});
  lm::host::Actions& actions = host_.host().actions();
  lm::ActionService& service = Actions();
  const auto alerts = [this] { return host_.host().alerts().shown().size(); };
  actions.StartRecording();
  const size_t before = alerts();
  // Start x, start y, end x and end y all change: four steps, the third refused.
  lm::GradientRecord from{}, to{};
  from.kind = to.kind = lm::kGradientDirectional;
  from.hasColors = to.hasColors = 1;
  to.startPoint = {20 << 16, 10 << 16}, to.endPoint = {60 << 16, 90 << 16};
  gRecordData = service.RecordActionData;
  gDataCalls = 0;
  service.RecordActionData = &RefuseThirdStep;
  TakeReferenceCopy(Object(0), from);
  RecordGradientEdits(to);
  service.RecordActionData = gRecordData;
  EXPECT_EQ(actions.steps().size(), 3u);
  EXPECT_TRUE(actions.incomplete());
  ASSERT_EQ(alerts(), before + 1);
  EXPECT_EQ(host_.host().alerts().shown().back().message,
            "A step could not be recorded: the recording will not replay everything you did.");

  // A gradient step whose descriptor cannot be written is not recorded;
  // the recording is already incomplete, so no second alert.
  const std::vector<uint8_t> bytes = Bytes(EveryFieldSet(2));
  gPutText = service.PutText;
  service.PutText = &RefuseText;
  RecordGradientAction({bytes.data(), uint32_t(bytes.size()), "Ramp", 0});
  service.PutText = gPutText;
  EXPECT_EQ(actions.steps().size(), 3u);
  EXPECT_EQ(alerts(), before + 1);

  // A new recording starts complete, and its first lost step is told again.
  actions.StopRecording();
  actions.StartRecording();
  EXPECT_FALSE(actions.incomplete());
  service.PutText = &RefuseText;
  RecordGradientAction({bytes.data(), uint32_t(bytes.size()), "Ramp", 0});
  service.PutText = gPutText;
  EXPECT_TRUE(actions.incomplete());
  EXPECT_EQ(alerts(), before + 2);
  actions.StopRecording();
}
