// Holding a shape's fill until its stroke: the gate's shape hooks around a
// scripted host shape procedure, and the calls that reach the writer.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "exportkit/export_driver.h"
#include "exportkit/gate.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::exportkit;
using lm::DoublePoint;

struct Drawn {
  int32_t flags;
  double firstH;
  int16_t subpaths;
  uint8_t transformed;
  double moveH;  // the object matrix's horizontal move
};

class RecordingFilter : public ExFilter {
 public:
  ExportTypeInfo TypeInfo() const override { return {0, "", "", ""}; }
  ExportOptionsHeader* GetOptions() override { return nullptr; }
  ExportDocument* CreateOutput(lm::FileRecord&) override { return nullptr; }
  int32_t DrawPath(int32_t, int32_t flags, const DoublePoint* points, const int32_t*, int16_t subpaths) override {
    const lm::DrawState& s = *lm::ModuleHostGlobals->hostContext->drawState;
    drawn.push_back({flags, points[0].h, subpaths, s.transformed, s.objectMatrix.m[6]});
    return 1;
  }
  std::vector<Drawn> drawn;
};

std::function<void()> gShape;
int32_t ScriptedShape(int32_t, const DoublePoint*, const int32_t*, int16_t) {
  gShape();
  return 0;
}

const DoublePoint kA[4] = {{0, 0}, {0, 10}, {10, 10}, {0, 0}};
const DoublePoint kB[4] = {{5, 5}, {5, 15}, {15, 15}, {5, 5}};
const int32_t kOne[1] = {4};
const int32_t kTwo[2] = {2, 2};

class ShapeMergeTest : public ::testing::Test {
 protected:
  ShapeMergeTest() {
    lm::ModuleHostProcs = &modules.host().procs();
    lm::ModuleHostGlobals = &modules.host().globals();
    port.DrawPolyShape = &ScriptedShape;
    filter.restoreList().Hook<&LmGate::PolyShapePassOn>(&port.DrawPolyShape);
    LmGate::Open(filter);
    LmGate::Enable(1);
  }
  ~ShapeMergeTest() override {
    LmGate::Enable(0);
    LmGate::Close();
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  lm::DrawState& state() { return *lm::ModuleHostGlobals->hostContext->drawState; }
  std::vector<int32_t> Flags() {
    std::vector<int32_t> out;
    for (const Drawn& d : filter.drawn) out.push_back(d.flags);
    return out;
  }
  void Shape(std::function<void()> calls) {
    gShape = std::move(calls);
    EXPECT_EQ(port.DrawPolyShape(3, kA, kOne, 1), 0);
  }

  lm::testing::ModuleHost modules;
  lm::DrawPortProcs port{};
  RecordingFilter filter;
};

TEST_F(ShapeMergeTest, TheStrokeOfTheHeldFillsPathMergesIntoOneCall) {
  struct Case {
    const char* name;
    int32_t fillFlags;
    const DoublePoint* strokePoints;
    const int32_t* strokeCounts;
    int16_t strokeSubpaths;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"same path", 2, kA, kOne, 1, {3}},
      {"pen-colour fill", 8, kA, kOne, 1, {9}},
      {"other subpath count", 2, kA, kTwo, 2, {2, 1}},
      {"same structure, other points", 2, kB, kOne, 1, {2, 1}},
      {"fill and stroke at once", 3, kA, kOne, 1, {3, 1}},
  };
  for (const Case& c : cases) {
    filter.drawn.clear();
    Shape([&] {
      LmGate::PolyPath(c.fillFlags, kA, kOne, 1);
      LmGate::PolyPath(1, c.strokePoints, c.strokeCounts, c.strokeSubpaths);
    });
    EXPECT_EQ(Flags(), c.expected) << c.name;
    EXPECT_EQ(LmGate::HasHeldPath(), 0) << c.name;
  }
  // A different path's stroke does not take the held fill's place.
  filter.drawn.clear();
  Shape([&] {
    LmGate::PolyPath(2, kA, kOne, 1);
    LmGate::PolyPath(1, kB, kOne, 1);
  });
  ASSERT_EQ(filter.drawn.size(), 2u);
  EXPECT_EQ(filter.drawn[0].firstH, 0);
  EXPECT_EQ(filter.drawn[1].firstH, 5);
}

TEST_F(ShapeMergeTest, AHeldFillIsDrawnWhenTheShapeEndsOrAnotherCallComes) {
  size_t duringShape = 99;
  Shape([&] {
    LmGate::PolyPath(2, kA, kOne, 1);
    duringShape = filter.drawn.size();
  });
  EXPECT_EQ(duringShape, 0u);
  EXPECT_EQ(Flags(), std::vector<int32_t>{2});

  filter.drawn.clear();
  Shape([&] {
    LmGate::PolyPath(2, kA, kOne, 1);
    LmGate::TextLine(0, 0, 0, nullptr, 0);
    duringShape = filter.drawn.size();
    LmGate::PolyPath(1, kA, kOne, 1);
  });
  EXPECT_EQ(duringShape, 1u);
  EXPECT_EQ(Flags(), (std::vector<int32_t>{2, 1}));

  // Outside a shape, or with the merge off, a fill is drawn at once.
  filter.drawn.clear();
  EXPECT_EQ(LmGate::PolyPath(2, kA, kOne, 1), 0);
  EXPECT_EQ(filter.drawn.size(), 1u);
  LmGate::Enable(0);
  filter.drawn.clear();
  Shape([&] {
    LmGate::PolyPath(2, kA, kOne, 1);
    duringShape = filter.drawn.size();
    LmGate::PolyPath(1, kA, kOne, 1);
  });
  EXPECT_EQ(duringShape, 1u);
  EXPECT_EQ(Flags(), (std::vector<int32_t>{2, 1}));
}

TEST_F(ShapeMergeTest, AHeldFillKeepsTheTransformationItWasHeldUnder) {
  lm::DrawState& s = state();
  const uint8_t flagBefore = s.transformed;
  const lm::Matrix matrixBefore = s.objectMatrix;
  Shape([&] {
    s.transformed = 1;
    s.objectMatrix = lm::kIdentityMatrix;
    s.objectMatrix.m[6] = 40;
    LmGate::PolyPath(2, kA, kOne, 1);
    s.objectMatrix.m[6] = 70;  // the stroke comes under another transformation: no merge
    LmGate::PolyPath(1, kA, kOne, 1);
  });
  ASSERT_EQ(filter.drawn.size(), 2u);
  EXPECT_EQ(filter.drawn[0].flags, 2);
  EXPECT_EQ(filter.drawn[0].transformed, 1);
  EXPECT_EQ(filter.drawn[0].moveH, 40);
  EXPECT_EQ(filter.drawn[1].moveH, 70);
  EXPECT_EQ(s.objectMatrix.m[6], 70);  // the state is as the host left it
  s.transformed = flagBefore;
  s.objectMatrix = matrixBefore;
}

}  // namespace
