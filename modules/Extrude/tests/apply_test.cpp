// The Extrude command on the stand-in host: the eligibility check's
// refusals and their order, and shapes, composites and groups becoming
// extruded objects in one undo step.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "apply_extrusion.h"
#include "eligibility.h"
#include "engine_fixture.h"
#include "host/alerts.h"
#include "host/draw_recording.h"
#include "host/undo.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "module_state.h"
#include "record_access.h"
#include "sdk/services/page_service.h"
#include "text_capture.h"

namespace {

using namespace lm::extrude;
using lm::FixedPoint;
using lm::ObjectRef;

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }

class Apply : public EngineFixture {
 protected:
  Apply() { Module().palette.working = ExtrusionSettings::Fresh(); }
  ObjectRef Unplaced(int32_t kind) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    return object;
  }
  ObjectRef Square(double at, double size, bool place = true) {
    const ObjectRef object = Unplaced(lm::kObjectPolygon);
    const std::vector<FixedPoint> points{
        {F(at), F(at)}, {F(at), F(at + size)}, {F(at + size), F(at + size)}, {F(at + size), F(at)}, {F(at), F(at)}};
    EXPECT_EQ(procs().SetObjectPoints(object, points.data(), int32_t(points.size())), 0);
    procs().SetObjectFlags(object, lm::kObjectClosed, 1);
    procs().RecalcObjectBounds(object, 0);
    if (place) Place(object);
    return object;
  }
  void Place(ObjectRef object) {
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host.services().page->PlaceObjectAt(&top, object), 0);
  }
  std::vector<ObjectRef> Layer() {
    lm::PageService& pages = *host.services().page;
    const lm::LayerRef layer = pages.GetCurrentLayer();
    std::vector<ObjectRef> out;
    for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) out.push_back(pages.GetObjectByIndex(layer, i));
    return out;
  }
  std::vector<std::string> Messages() {
    std::vector<std::string> out;
    for (const auto& a : host.alerts().shown()) out.push_back(a.message);
    return out;
  }
  int16_t ApplyTo(ObjectRef object, int32_t* refused = nullptr) {
    Module().palette.currentObject = object;
    ExtrusionSettings settings = Module().palette.working;
    return ApplyExtrusion(&settings, false, refused);
  }
};

TEST_F(Apply, ShapesCompositesAndGroupsBecomeOneExtrusionUndoneInOneStep) {
  struct Case {
    const char* name;
    std::function<ObjectRef()> make;
    int32_t parts;
  };
  const Case cases[] = {
      {"square", [this] { return Square(10, 100); }, 1},
      {"composite with a hole",
       [this] {
         const ObjectRef c = Unplaced(lm::kObjectComposite);
         procs().AppendChildObject(c, Square(0, 100, false));
         procs().AppendChildObject(c, Square(25, 50, false));
         procs().RecalcObjectBounds(c, 0);
         Place(c);
         return c;
       },
       1},
      {"group",
       [this] {
         const ObjectRef g = Unplaced(lm::kObjectGroup);
         procs().AppendChildObject(g, Square(0, 40, false));
         procs().AppendChildObject(g, Square(60, 40, false));
         procs().RecalcObjectBounds(g, 0);
         Place(g);
         return g;
       },
       2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectRef source = c.make();
    const size_t steps = host.undo().UndoStepCount();
    int32_t refused = -1;
    ASSERT_EQ(ApplyTo(source, &refused), 0);
    EXPECT_EQ(refused, 0);
    const std::vector<ObjectRef> after = Layer();
    ASSERT_EQ(after.size(), 1u);
    EXPECT_TRUE(IsExtrudedObject(after[0]));
    EXPECT_EQ(GetPartCount(RecordOf(after[0])), c.parts);
    EXPECT_EQ(host.undo().UndoStepCount(), steps + 1);
    EXPECT_EQ(host.undo().UndoText(), "Undo Extrude");
    ASSERT_EQ(host.undo().UndoStep(), 0);
    EXPECT_EQ(Layer(), std::vector<ObjectRef>{source});
    procs().DisposeObject(source);
  }
}

TEST_F(Apply, AnExtrudedObjectOnlyTakesTheNewSettings) {
  ASSERT_EQ(ApplyTo(Square(10, 100)), 0);
  const ObjectRef extruded = Layer().at(0);
  Module().palette.working.smoothness = 7.0;
  ASSERT_EQ(ApplyTo(extruded), 0);
  EXPECT_EQ(Layer(), std::vector<ObjectRef>{extruded});
  EXPECT_EQ(host.undo().UndoText(), "Undo Apply Extrude");
  EXPECT_EQ(RecordOf(extruded).Header().smoothness, 7.0);
  ASSERT_EQ(host.undo().UndoStep(), 0);
  EXPECT_EQ(RecordOf(Layer().at(0)).Header().smoothness, 1.0);
}

TEST_F(Apply, AGroupLeavesOutImagesAndOleObjects) {
  const ObjectRef group = Unplaced(lm::kObjectGroup);
  procs().AppendChildObject(group, Square(0, 40, false));
  procs().AppendChildObject(group, Unplaced(lm::kObjectPaint));
  const ObjectRef ole = Unplaced(lm::kObjectPlugin);
  procs().SetObjectField(ole, int32_t(lm::FourCC("OLE2")), lm::kFieldOwner);
  procs().AppendChildObject(group, ole);
  procs().AppendChildObject(group, Square(60, 40, false));
  procs().RecalcObjectBounds(group, 0);
  ObjectRef result = lm::kNoObject;
  ASSERT_EQ(ExtrudeGroup(group, &result), 0);
  ASSERT_TRUE(IsExtrudedObject(result));
  EXPECT_EQ(GetPartCount(RecordOf(result)), 2);
}

TEST_F(Apply, AWholeTurnSweptIsCircular) {
  ExtrusionSettings settings = ExtrusionSettings::Fresh();
  settings.type = kExtrudeSweep;
  settings.sweepAngle = 360.0;
  EXPECT_EQ(RevolutionParamsFor(&settings).fullTurn, 1);
  EXPECT_EQ(settings.type, kExtrudeCircular);
  settings.type = kExtrudeSweep;
  settings.sweepAngle = 90.0;
  const SweepParams part = RevolutionParamsFor(&settings);
  EXPECT_EQ(part.fullTurn, 0);
  EXPECT_EQ(part.sweepAngle, 90.0);
  EXPECT_EQ(settings.type, kExtrudeSweep);
}

TEST_F(Apply, APaintedSquareMatchesAnIndependentPaintersModel) {
  RotationMatrixFromDegrees(30, 20, 0, Module().palette.working.matrix);
  ASSERT_EQ(ApplyTo(Square(100, 100)), 0);
  const ObjectRef extruded = Layer().at(0);
  lm::host::RecordingPort port(false);
  RefreshExtrudedObject(extruded);
  std::string painted = "[";
  for (const auto& call : port.calls()) {
    if (call.proc != "DrawPolygon" && call.proc != "DrawPolyPolygon") continue;
    painted += painted.size() > 1 ? ",[" : "[";
    for (size_t i = 0; i < call.points.size(); ++i)
      painted += (i ? ",[" : "[") + std::to_string(call.points[i].h) + "," + std::to_string(call.points[i].v) + "]";
    painted += "]";
  }
  painted += "]";
  ASSERT_NE(painted, "[]");
  lm::testing::TempFolder dir;
  const Record record = RecordOf(extruded);
  std::ofstream(dir / "record.bin", std::ios::binary).write(reinterpret_cast<const char*>(record.bytes), record.size);
  std::ofstream(dir / "painted.json") << painted;
  int status = 0;
  const std::string out =
      lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/data/painter_model.py " +
                                  (dir / "record.bin").string() + " " + (dir / "painted.json").string() + " 0.01",
                              &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("facets match"), std::string::npos) << out;
}

TEST_F(Apply, TextIsCapturedFromItsGlyphsAndDoubleByteRunsAreReported) {
  struct Case {
    const char* name;
    std::string text;
    bool parts;
    size_t alerts;
  };
  const Case cases[] = {{"letters", "Ab", true, 0}, {"double-byte first", "\x82\xA0", false, 1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const ObjectRef text = Unplaced(lm::kObjectText);
    const lm::FixedRect frame{F(100), F(100), F(140), F(200)};
    procs().SetObjectFrame(text, &frame);
    ASSERT_EQ(procs().SetObjectData(text, c.text.data(), uint32_t(c.text.size())), 0);
    procs().RecalcObjectBounds(text, 0);
    const size_t before = host.alerts().shown().size();
    ObjectRef result = lm::kNoObject;
    ASSERT_EQ(ExtrudeText(text, &result), 0);
    ASSERT_TRUE(IsExtrudedObject(result));
    EXPECT_EQ(GetPartCount(RecordOf(result)) > 0, c.parts);
    EXPECT_EQ(host.alerts().shown().size() - before, c.alerts);
  }
}

int32_t NoBroker(lm::SuiteBroker**) { return -1; }

TEST_F(Apply, WithoutThePaintSuiteNothingIsLetThrough) {
  const ObjectRef square = Square(0, 40);
  const auto broker = host.procs().GetSuiteBroker;
  host.procs().GetSuiteBroker = &NoBroker;
  const size_t before = host.alerts().shown().size();
  EXPECT_EQ(CanExtrude(square, kExtrudeParallel, true), 0);
  host.procs().GetSuiteBroker = broker;
  ASSERT_EQ(host.alerts().shown().size(), before + 1);
  EXPECT_EQ(host.alerts().shown().back().message, "Extrusions cannot be applied to this object.");
}

class Eligibility : public Apply {
 protected:
  ObjectRef Text(ObjectRef linkTo = lm::kNoObject) {
    const ObjectRef text = Unplaced(lm::kObjectText);
    const lm::FixedRect frame{F(0), F(0), F(20), F(80)};
    procs().SetObjectFrame(text, &frame);
    if (linkTo != lm::kNoObject) {
      EXPECT_EQ(procs().SetLinkedObject(text, linkTo, lm::kFieldLink), 0);
    }
    return text;
  }
  // The check's answer and the messages it showed.
  std::pair<int, std::vector<std::string>> Check(ObjectRef object, int16_t type, bool show = true) {
    const size_t before = host.alerts().shown().size();
    Module().palette.working.type = type;
    const int answer = CanExtrude(object, type, show);
    std::vector<std::string> all = Messages();
    return {answer, std::vector<std::string>(all.begin() + ptrdiff_t(before), all.end())};
  }
};

const std::string kCannot = "Extrusions cannot be applied to this object.";
const std::string kLinked = "Unable to extrude linked text. Use the Unlink Tool to unlink text.";

TEST_F(Eligibility, RefusalsByKindAndType) {
  const ObjectRef group = Unplaced(lm::kObjectGroup);
  procs().AppendChildObject(group, Square(0, 40, false));
  const ObjectRef curveText = Unplaced(lm::kObjectPlugin);
  procs().SetObjectField(curveText, int32_t(lm::FourCC("LmTe")), lm::kFieldOwner);
  const ObjectRef text = Text();
  struct Case {
    const char* name;
    ObjectRef object;
    int16_t type;
    int answer;
    std::vector<std::string> messages;
  };
  const Case cases[] = {
      {"group, circular", group, kExtrudeCircular, 0, {kCannot}}, {"group, parallel", group, kExtrudeParallel, 1, {}},
      {"text, sweep", text, kExtrudeSweep, 0, {kCannot}},         {"text, parallel", text, kExtrudeParallel, 1, {}},
      {"curve text", curveText, kExtrudeParallel, 0, {kCannot}},
  };
  for (const Case& c : cases) {
    const auto [answer, messages] = Check(c.object, c.type);
    EXPECT_EQ(answer, c.answer) << c.name;
    EXPECT_EQ(messages, c.messages) << c.name;
    // Without messages the answer is the same and nothing is shown.
    const auto [quiet, none] = Check(c.object, c.type, false);
    EXPECT_EQ(quiet, c.answer) << c.name;
    EXPECT_TRUE(none.empty()) << c.name;
  }
}

TEST_F(Eligibility, OnlyTheFirstRefusalInOrderIsShown) {
  // Locked and left alone: the lock comes first.
  const ObjectRef square = Square(0, 40);
  procs().SetObjectFlags(square, lm::kObjectLocked | lm::kObjectLeftAlone, 1);
  const auto [answer, messages] = Check(square, kExtrudeParallel);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_NE(messages[0], kCannot);
}

TEST_F(Eligibility, LinkedFramesAndFlowText) {
  // A chain of two: second -> nothing, first -> second.
  const ObjectRef second = Text();
  const ObjectRef first = Text(second);
  host.alerts().Answer({2});
  auto [answer, messages] = Check(first, kExtrudeParallel);
  EXPECT_EQ(answer, 0);
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].rfind("Extruding flow text", 0), 0u) << messages[0];
  host.alerts().Answer({1});
  EXPECT_EQ(Check(first, kExtrudeParallel).first, 1);
  EXPECT_EQ(Check(first, kExtrudeParallel, false).first, 1);
  std::tie(answer, messages) = Check(second, kExtrudeParallel);
  EXPECT_EQ(answer, 0);
  EXPECT_EQ(messages, std::vector<std::string>{kLinked});
  // The head of a chain of three is linked text too.
  const ObjectRef c = Text();
  const ObjectRef b = Text(c);
  const ObjectRef a = Text(b);
  EXPECT_EQ(Check(a, kExtrudeParallel).second, std::vector<std::string>{kLinked});
}

}  // namespace
