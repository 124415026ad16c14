// The drawing gate: which primitives the writer takes and which the host
// draws, the page pass, and the host's tables after every run.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "export_test_support.h"
#include "format_table.h"
#include "host/drawing.h"
#include "insofilt.h"
#include "sdk/services/document_service.h"
#include "sdk/services/view_draw_service.h"
#include "shape_gate.h"

namespace lm::exporter::testing {
namespace {

// A writer that takes every primitive handed to it and writes the call down.
class RecordingWriter : public CExInsoFilt {
 public:
  int32_t ExDrawRect(int32_t verb, const FixedRect*) override { return Note("rect " + std::to_string(verb)); }
  int32_t ExDrawOval(int32_t verb, const FixedRect*) override { return Note("oval " + std::to_string(verb)); }
  int32_t ExDrawLine(const FixedPoint*, const FixedPoint*) override { return Note("line"); }
  int32_t FPDrawBezier(int32_t verb, const DoublePoint*, const int32_t*, int16_t) override {
    return Note("bezier " + std::to_string(verb));
  }
  int32_t FPDrawPolygon(int32_t verb, const DoublePoint*, const int32_t*, int16_t) override {
    return Note("polygon " + std::to_string(verb));
  }
  int32_t FPLowDrawPolygon(int32_t verb, const DoublePoint* points, const int32_t*, int16_t) override {
    lowPoints.assign(points, points + 1);
    return Note("low polygon " + std::to_string(verb));
  }
  int32_t FPLowDrawBezier(int32_t verb, const DoublePoint*, const int32_t*, int16_t) override {
    return Note("low bezier " + std::to_string(verb));
  }
  // The structure goes nowhere: these tests have no kit open.
  int32_t SetLayer(LayerInfo*, int32_t) override { return 1; }
  int32_t EndObject(ObjectRef, int32_t) override { return 0; }
  int32_t BeginGroup(int32_t) override { return 1; }
  int32_t EndGroup(int32_t) override { return 1; }
  int32_t BeginObject(ObjectRef, void*) override {
    Note("object");
    return 0;
  }
  int32_t SetPageMatrix(double a, double, double, double d, double, double) override {
    matrixScale = a;
    matrixFlip = d;
    return 1;
  }
  int32_t PageDrawn(PageRef) override { return Note("page drawn"); }
  int32_t EndPage() override { return Note("end page"); }
  int32_t CreateViewBuffer(View** out) override {
    if (failView) return 0;
    return CExInsoFilt::CreateViewBuffer(out);
  }
  int32_t Note(const std::string& call) {
    calls.push_back(call);
    return 1;
  }
  std::vector<std::string> calls;
  std::vector<DoublePoint> lowPoints;
  double matrixScale = 0, matrixFlip = 0;
  bool failView = false;
};

class GateTest : public EngineTest {
 protected:
  GateTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    record.formatRow = kFormatDraw;
    writer.fileRecord = &record;
  }
  ~GateTest() override { ShapeGate::End(); }
  DrawState& State() { return *host().globals().hostContext->drawState; }
  DrawPortProcs& Port() { return *host().globals().hostContext->drawPort; }
  ViewProcs& Views() { return *host().globals().hostContext->viewProcs; }
  void Open() {
    ASSERT_EQ(ShapeGate::Begin(&writer, &writer.options), 1);
    writer.calls.clear();
  }

  FileRecord record{};
  RecordingWriter writer;
  const FixedRect rect{0, 0, 10 << 16, 20 << 16};
};

TEST_F(GateTest, EachPrimitiveGoesToTheWriterOnlyWhenItCanTakeItAsItIs) {
  struct Case {
    const char* what;
    int32_t fillInkKind, penInkKind, lineStyleKind, basicStrokeOnly, dashes, transformed;
    const char* rect;  // the writer's call for DrawRect (3), "" when the host drew it
    const char* line;  // the same for DrawLine
    const char* polygon;
  };
  const Case cases[] = {
      {"plain", 1, 1, 1, 0, 0, 0, "rect 3", "line", "polygon 3"},
      {"gradient fill", 2, 1, 1, 0, 0, 0, "", "line", ""},
      {"complex pen ink", 1, 2, 1, 0, 0, 0, "", "line", ""},
      {"complex pen ink, basic strokes", 1, 2, 1, 1, 0, 0, "rect 3", "line", "polygon 3"},
      {"complex line style", 1, 1, 2, 0, 0, 0, "", "", ""},
      {"complex line style, basic strokes", 1, 1, 2, 1, 0, 0, "rect 3", "line", "polygon 3"},
      {"six dashes", 1, 1, 1, 0, 6, 0, "rect 3", "line", "polygon 3"},
      {"seven dashes, basic strokes", 1, 1, 1, 1, 7, 0, "", "", ""},
      // The rectangle procedure hands it to the host, whose shape the writer takes.
      {"object matrix", 1, 1, 1, 0, 0, 1, "polygon 3", "", "polygon 3"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    writer.options.basicStrokeOnly = c.basicStrokeOnly;
    Open();
    DrawState& state = State();
    state.fillInkKind = c.fillInkKind;
    state.penInkKind = c.penInkKind;
    state.lineStyleKind = c.lineStyleKind;
    state.dashOn = c.dashes != 0;
    state.dash.count = c.dashes;
    state.transformed = uint8_t(c.transformed);
    state.objectMatrix = kIdentityMatrix;

    Port().DrawRect(3, &rect);
    EXPECT_EQ(writer.calls.empty() || writer.calls[0].rfind("low", 0) == 0 ? "" : writer.calls[0], std::string(c.rect));
    writer.calls.clear();
    const FixedPoint from{0, 0}, to{10 << 16, 10 << 16};
    Port().DrawLine(&from, &to);
    EXPECT_EQ(!writer.calls.empty() && writer.calls[0] == "line" ? "line" : "", std::string(c.line));
    writer.calls.clear();
    const DoublePoint points[3] = {{0, 0}, {10, 0}, {10, 10}};
    const int32_t count = 3;
    Port().DrawPolygonPaths(3, points, &count, 1);
    EXPECT_EQ(writer.calls.empty() || writer.calls[0].rfind("low", 0) == 0 ? "" : writer.calls[0],
              std::string(c.polygon));
    ShapeGate::End();
    state.fillInkKind = state.penInkKind = state.lineStyleKind = 1;
    state.dashOn = 0;
    state.transformed = 0;
  }
}

TEST_F(GateTest, ABezierWithAGradientFillSendsItsOutlineToTheWriterAndItsFillToTheHost) {
  Open();
  State().fillInkKind = 2;
  State().penInkKind = 1;
  const DoublePoint points[4] = {{0, 0}, {5, 0}, {10, 5}, {10, 10}};
  const int32_t count = 4;
  Port().DrawBezierPaths(3, points, &count, 1);
  // The host paints the fill through its path procedure, which the gate
  // hands on transformed: the writer sees it as a low-level fill.
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"low bezier 2", "bezier 1"}));
  State().fillInkKind = 1;
}

TEST_F(GateTest, LowLevelPathsReachTheWriterAfterTheDrawingsMatrices) {
  Open();
  DrawState& state = State();
  state.viewTransformed = 1;
  state.viewMatrix = {{2, 0, 0, 0, 2, 0, 0, 0, 1}};
  state.transformed = 1;
  state.objectMatrix = {{1, 0, 0, 0, 1, 0, 5, 7, 1}};
  const DoublePoint points[1] = {{1, 1}};
  const int32_t count = 1;
  Port().DrawPolyPath(2, points, &count, 1);
  ASSERT_EQ(writer.lowPoints.size(), 1u);
  // The object's move acts first, then the view's scale.
  EXPECT_EQ(writer.lowPoints[0], (DoublePoint{12, 16}));
  EXPECT_EQ(points[0], (DoublePoint{1, 1})) << "the host's points are its own";
  state.viewTransformed = state.transformed = 0;
}

TEST_F(GateTest, TheHostsTablesAndCaptureKindComeBackAfterEveryRun) {
  Port().SetCaptureKind(5);
  const DrawPortProcs port = Port();
  const ViewProcs views = Views();
  const int32_t accessBefore = host().services().document->BeginPortAccess();
  host().services().document->EndPortAccess();

  for (const bool failView : {false, true}) {
    SCOPED_TRACE(failView ? "no view" : "a run");
    writer.failView = failView;
    EXPECT_EQ(ShapeGate::Begin(&writer, &writer.options), failView ? 0 : 1);
    if (!failView) {
      EXPECT_EQ(Port().SetCaptureKind(3), 3);
      EXPECT_NE(std::memcmp(&port, &Port(), sizeof port), 0) << "the replacements stand in the port";
      EXPECT_EQ(ShapeGate::BypassTable().count(), 24u);
    }
    ShapeGate::End();
    EXPECT_EQ(std::memcmp(&port, &Port(), sizeof port), 0);
    EXPECT_EQ(std::memcmp(&views, &Views(), sizeof views), 0);
    EXPECT_EQ(Port().SetCaptureKind(5), 5) << "the kind in force before the run";
    EXPECT_EQ(host().services().document->BeginPortAccess(), accessBefore) << "the port access was ended";
    host().services().document->EndPortAccess();
    EXPECT_EQ(ShapeGate::ViewBuffer(), nullptr);
  }
  Port().SetCaptureKind(0);
}

TEST_F(GateTest, ProceduresThatHeldNothingBeforeAreEmptiedAgain) {
  DrawPortProcs& port = Port();
  const auto oval = port.DrawOval;
  port.DrawOval = nullptr;
  Open();
  EXPECT_NE(port.DrawOval, nullptr);
  ShapeGate::End();
  EXPECT_EQ(port.DrawOval, nullptr);
  port.DrawOval = oval;
}

TEST_F(GateTest, AnIllustratorExportKeepsTheHostsOvalProcedure) {
  const auto oval = Port().DrawOval;
  record.formatRow = kFormatIllustrator;
  Open();
  EXPECT_EQ(Port().DrawOval, oval);
  EXPECT_EQ(ShapeGate::BypassTable().count(), 23u);
  ShapeGate::End();
  record.formatRow = kFormatWordPerfect;
  Open();
  Port().DrawOval(3, &rect);
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"oval 3"}));
}

TEST_F(GateTest, ThePagePassScalesByTheResolution) {
  for (const auto& [resolution, scale] : {std::pair{1, 1.0}, {4, 600.0 / 72}}) {
    writer.options.resolution = uint16_t(resolution);
    Open();
    EXPECT_DOUBLE_EQ(ShapeGate::OutputScale(), scale);
    ShapeGate::SelectPage(1);
    EXPECT_EQ(ShapeGate::ExportPage(), 1);
    EXPECT_DOUBLE_EQ(writer.matrixScale, scale);
    EXPECT_DOUBLE_EQ(writer.matrixFlip, -scale);
    ShapeGate::End();
  }
}

TEST_F(GateTest, ASelectionExportWithNothingSelectedDrawsNothingButTheDrawnPageCounts) {
  PlaceFilledRect(procs(), pages());
  writer.options.selectionOnly = 1;
  Open();
  ShapeGate::SelectPage(0);
  EXPECT_EQ(ShapeGate::ExportPage(), 1);
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"page drawn", "end page"}));

  writer.options.selectionOnly = 0;
  writer.calls.clear();
  EXPECT_EQ(ShapeGate::ExportPage(), 1);
  EXPECT_EQ(writer.calls, (std::vector<std::string>{"object", "rect 3", "page drawn", "end page"}))
      << "the whole page: the object and its rectangle";
}

}  // namespace
}  // namespace lm::exporter::testing
