// The knife tool on the stand-in host, driven by played scripts as a user
// drags it: what a drag cuts, what it leaves alone, and undo.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/memory.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "knife_documents.h"
#include "knife_fixture.h"
#include "sdk/fourcc.h"
#include "sdk/path_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/suites/gradient.h"

namespace {

// The documents and drags of knife_documents.h.
using namespace knifetest;

// Gradient ink data of `stops` stops, `size` bytes long (the whole record
// when 0); the knife reads only its size and stop count.
std::vector<uint8_t> GradientData(int32_t stops, size_t size = 0) {
  std::vector<uint8_t> data(size != 0 ? size : size_t(lm::GradientInkSize(uint64_t(stops))));
  lm::StoreLE32(data.data(), uint32_t(lm::kGradientInkVersion));
  if (data.size() >= 36) lm::StoreLE32(data.data() + 32, uint32_t(stops));
  return data;
}

// The gradient suite's fitting of a gradient to a piece, as calls.
struct CarryCall {
  lm::InkRef ink;
  lm::ObjectRef cut, piece;
};
std::vector<CarryCall> gCarried;
void RecordCarry(lm::InkRef ink, lm::ObjectRef cut, lm::ObjectRef piece) { gCarried.push_back({ink, cut, piece}); }

class KnifeTool : public knifetest::KnifeHostTest {
 protected:
  void SetUp() override {
    StartModules({"Knife"});
    gCarried.clear();
  }
  void SetScope(uint8_t scope) {
    const lm::PrefBlock block = host().procs().FindPrefBlock(lm::FourCC("KNIF"), 0, 1);
    ASSERT_NE(block, 0);
    *static_cast<uint8_t*>(host().procs().GetPrefBlockData(block)) = scope;
  }
};

TEST_F(KnifeTool, RegistersItsToolAndTheScopeOption) {
  ASSERT_NE(host().ui().FindTool(lm::FourCC("KNIF")), nullptr);
  const lm::PrefBlock block = host().procs().FindPrefBlock(lm::FourCC("KNIF"), 0, 1);
  ASSERT_NE(block, 0);
  EXPECT_EQ(*static_cast<const uint8_t*>(host().procs().GetPrefBlockData(block)), 1);
}

TEST_F(KnifeTool, AGradientRectangleBecomesTwoPiecesWithItsInksAndOneUndoBringsItBack) {
  static lm::GradientSuite recording{};
  recording.FitGradientToPiece = &RecordCarry;
  ASSERT_EQ(host().broker().PublishHostSuite(lm::kGradientSuiteName, 1, &recording, lm::kGradientSuiteSlotCount), 0);
  Open(Document(json::array({Rect(50, 60, 150, 240)})));
  const lm::ObjectRef rect = Objects().at(0);
  const std::vector<uint8_t> gradientData = GradientData(2);
  const lm::InkRef gradient =
      host().procs().AddInk(lm::FourCC("ObFl"), gradientData.data(), uint32_t(gradientData.size()), "Sunset");
  ASSERT_EQ(host().procs().SetObjectFillInk(rect, gradient), 0);
  const lm::Matrix fillMatrix = {{2, 0, 0, 0, 2, 0, 5, 7, 1}};
  ASSERT_EQ(host().services().transform->SetFillMatrix(rect, &fillMatrix), 0);
  const lm::InkRef pen = host().procs().GetObjectPenInk(rect);
  const lm::StrokeRef stroke = host().procs().GetObjectStroke(rect);
  host().undo().Clear();
  const std::string before = Saved();

  Play(Drag(90, 110));
  const std::vector<lm::ObjectRef> pieces = Objects();
  ASSERT_EQ(pieces.size(), 2u);
  double area = 0;
  for (lm::ObjectRef piece : pieces) {
    EXPECT_NE(piece, rect);
    EXPECT_EQ(host().procs().GetObjectKind(piece), lm::kObjectBezier);
    EXPECT_EQ(host().procs().GetObjectFillInk(piece), gradient);
    EXPECT_EQ(host().procs().GetObjectPenInk(piece), pen);
    EXPECT_EQ(host().procs().GetObjectStroke(piece), stroke);
    lm::Matrix m{};
    ASSERT_NE(host().services().transform->GetFillMatrix(piece, &m), 0);
    for (int k = 0; k < 9; ++k) EXPECT_DOUBLE_EQ(m.m[k], fillMatrix.m[k]) << k;
    lm::FixedRect b{};
    host().procs().GetObjectBounds(piece, &b);
    EXPECT_EQ(b.left, 60 << 16);
    EXPECT_EQ(b.right, 240 << 16);
    area += lm::FixedToDouble(b.bottom - b.top);
  }
  // The two pieces stack to the rectangle's height with the cut's slope between them.
  EXPECT_GT(area, 100.0);
  EXPECT_LT(area, 125.0);
  ASSERT_EQ(gCarried.size(), 2u);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_EQ(gCarried[i].ink, gradient);
    EXPECT_EQ(gCarried[i].cut, rect);
    EXPECT_TRUE(gCarried[i].piece == pieces[0] || gCarried[i].piece == pieces[1]);
  }
  EXPECT_NE(gCarried[0].piece, gCarried[1].piece);
  EXPECT_EQ(host().undo().UndoText(), "Undo Knife Tool");
  EXPECT_EQ(host().undo().UndoStepCount(), 1u);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Objects(), std::vector<lm::ObjectRef>{rect});
  EXPECT_EQ(Saved(), before);
}

// Without the gradient suite, or with ink data shorter than its record or
// than its stops, the suite is not asked and the pieces keep the gradient
// as copied.
TEST_F(KnifeTool, AGradientWhoseDataIsShortIsNotFitted) {
  Open(Document(json::array({Rect(50, 60, 150, 240)})));
  const std::vector<uint8_t> whole = GradientData(2);
  const lm::InkRef kept = host().procs().AddInk(lm::FourCC("ObFl"), whole.data(), uint32_t(whole.size()), "Kept");
  ASSERT_EQ(host().procs().SetObjectFillInk(Objects().at(0), kept), 0);
  Play(Drag(90, 110));
  ASSERT_EQ(Objects().size(), 2u);
  for (lm::ObjectRef piece : Objects()) EXPECT_EQ(host().procs().GetObjectFillInk(piece), kept);

  static lm::GradientSuite recording{};
  recording.FitGradientToPiece = &RecordCarry;
  ASSERT_EQ(host().broker().PublishHostSuite(lm::kGradientSuiteName, 1, &recording, lm::kGradientSuiteSlotCount), 0);
  for (const std::vector<uint8_t>& data : {GradientData(2, 16), GradientData(3, size_t(lm::GradientInkSize(2)))}) {
    Open(Document(json::array({Rect(50, 60, 150, 240)})));
    const lm::InkRef ink = host().procs().AddInk(lm::FourCC("ObFl"), data.data(), uint32_t(data.size()), "Short");
    ASSERT_EQ(host().procs().SetObjectFillInk(Objects().at(0), ink), 0);
    Play(Drag(90, 110));
    ASSERT_EQ(Objects().size(), 2u);
    for (lm::ObjectRef piece : Objects()) EXPECT_EQ(host().procs().GetObjectFillInk(piece), ink);
  }
  EXPECT_TRUE(gCarried.empty());
}

TEST_F(KnifeTool, AnArcIsCutAsThePieThroughItsCentre) {
  const json arc = Arc(0, 90);
  Open(Document(json::array({arc})));
  // The quarter from 12 to 3 o'clock spans x 160..220, y 40..100; the cut at
  // y 70 crosses the pie, not only the open arc.
  Play(Drag(70, 70));
  const std::vector<lm::ObjectRef> pieces = Objects();
  ASSERT_EQ(pieces.size(), 2u);
  bool throughCentre = false;
  for (lm::ObjectRef piece : pieces) {
    lm::MemBlock block = host().procs().GetObjectPoints(piece, 1);
    ASSERT_NE(block, nullptr);
    const auto* header = static_cast<const lm::PointBlockHeader*>(block);
    const auto* points = reinterpret_cast<const lm::FixedPoint*>(header + 1);
    for (int32_t i = 0; i < header->count; ++i) {
      if (points[i].v == (100 << 16) && points[i].h == (160 << 16)) throughCentre = true;
    }
    host().procs().FreeMemBlock(block);
  }
  EXPECT_TRUE(throughCentre);
}

TEST_F(KnifeTool, AGroupMembersPiecesStayInTheGroupAtItsPlace) {
  json group = {{"kind", 99},
                {"bounds", {20.0, 20.0, 180.0, 280.0}},
                {"frame", {20.0, 20.0, 180.0, 280.0}},
                {"members", json::array({Rect(20, 20, 60, 280), Rect(80, 60, 150, 240), Rect(160, 20, 180, 280)})}};
  Open(Document(json::array({group})));
  const lm::ObjectRef g = Objects().at(0);
  std::vector<lm::ObjectRef> before;
  for (int32_t i = 0; i < host().procs().CountMemberObjects(g); ++i)
    before.push_back(host().procs().GetMemberObject(g, i));
  Play(Drag(100, 110));
  EXPECT_EQ(Objects(), std::vector<lm::ObjectRef>{g});
  ASSERT_EQ(host().procs().CountMemberObjects(g), 4);
  EXPECT_EQ(host().procs().GetMemberObject(g, 0), before[0]);
  EXPECT_EQ(host().procs().GetMemberObject(g, 3), before[2]);
  for (int32_t i = 1; i <= 2; ++i) {
    EXPECT_EQ(host().procs().GetObjectKind(host().procs().GetMemberObject(g, i)), lm::kObjectBezier);
  }
  EXPECT_TRUE(gCarried.empty());
}

TEST_F(KnifeTool, OnlyTheObjectTheDragCrossesChanges) {
  Open(Document(json::array({Rect(20, 20, 60, 90), Rect(80, 110, 150, 190), Rect(20, 210, 60, 280)})));
  const std::vector<lm::ObjectRef> before = Objects();
  const std::string untouched = json::parse(Saved())["pages"][0]["layers"][0]["objects"][0].dump() +
                                json::parse(Saved())["pages"][0]["layers"][0]["objects"][2].dump();
  // The drag's rectangle meets all three bounds; its line crosses only the middle one.
  Play(json::array({{{"tool", "KNIF"}},
                    {{"press", {10, 55}}},
                    {{"move", {30, 100}}},
                    {{"move", {150, 120}}},
                    {{"move", {270, 100}}},
                    {{"release", {290, 55}}}}));
  const std::vector<lm::ObjectRef> after = Objects();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.front(), before[0]);
  EXPECT_EQ(after.back(), before[2]);
  const json saved = json::parse(Saved())["pages"][0]["layers"][0]["objects"];
  EXPECT_EQ(saved[0].dump() + saved[3].dump(), untouched);
  EXPECT_EQ(host().undo().UndoStepCount(), 1u);
}

// Drags that cut nothing leave the document as it was, with at most the
// alert that says why.
TEST_F(KnifeTool, DragsThatCutNothingLeaveTheDocumentAsItWas) {
  const json locked = Rect(50, 60, 150, 140, {{"flags", {"closed", "locked"}}});
  const json locked2 = Rect(50, 160, 150, 240, {{"flags", {"closed", "locked"}}});
  struct Case {
    const char* name;
    json objects;
    json script;
    uint8_t scope;
    std::vector<std::string> alerts;
    bool refused = false;  // the play fails at the press: it did nothing
  };
  const std::string lockedText =
      "The Knife path intersects one or more locked objects. The Knife tool does not cut locked objects.";
  // What cut nothing says why, once: no knife path, or a path across nothing.
  const std::string noPath = "Nothing was cut: drag the Knife across the objects to cut them.";
  const std::string crossedNothing = "Nothing was cut: the Knife path crosses no object that it can cut.";
  const std::vector<Case> cases = {
      {"a click",
       json::array({Rect(50, 60, 150, 240)}),
       json::array({{{"tool", "KNIF"}}, {{"press", {100, 100}}}, {{"release", {100, 100}}}}),
       1,
       {noPath},
       true},
      {"two points",
       json::array({Rect(50, 60, 150, 240)}),
       json::array({{{"tool", "KNIF"}}, {{"press", {20, 100}}}, {{"release", {280, 100}}}}),
       1,
       {noPath},
       true},
      {"over nothing", json::array({Rect(150, 60, 190, 240)}), Drag(20, 30), 1, {crossedNothing}, true},
      {"across the bounds only",
       json::array({json{{"kind", 6},
                         {"bounds", {50.0, 60.0, 150.0, 240.0}},
                         {"frame", {50.0, 60.0, 150.0, 240.0}},
                         {"fill", 0},
                         {"flags", {"closed"}}}}),
       json::array({{{"tool", "KNIF"}}, {{"press", {55, 55}}}, {{"move", {62, 52}}}, {{"release", {70, 51}}}}),
       1,
       {crossedNothing},
       true},
      {"locked objects", json::array({locked, locked2}), Drag(100, 100), 1, {lockedText}},
      {"nothing selected",
       json::array({Rect(50, 60, 150, 240)}),
       Drag(90, 110),
       0,
       {"Only selected objects can be cut."}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Open(Document(c.objects));
    SetScope(c.scope);
    host().undo().Clear();
    const size_t alertsBefore = host().alerts().shown().size();
    const std::string before = Saved();
    bool refused = false;
    try {
      Play(c.script);
    } catch (const lm::host::PlayScriptError&) {
      refused = true;
    }
    EXPECT_EQ(refused, c.refused);
    EXPECT_EQ(Saved(), before);
    const std::vector<std::string> shown = Alerts();
    EXPECT_EQ(std::vector<std::string>(shown.begin() + long(alertsBefore), shown.end()), c.alerts);
  }
}

// Whatever allocation fails, the press leaves either both pieces or the
// document as it was, and a failure is reported.
TEST_F(KnifeTool, AFailingPieceLeavesTheDocumentAsItWas) {
  Open(Document(json::array({Rect(50, 60, 150, 240)})));
  const std::string before = Saved();
  lm::host::Memory& memory = host().memory();
  const uint64_t limit = memory.limit();
  bool failed = false, cut = false;
  for (uint64_t room = 0; room < 400000 && !cut; room += 4096) {
    const size_t alerts = host().alerts().shown().size();
    memory.SetLimit(memory.liveBytes() + room);
    // A cut that failed for want of memory says so, and the play fails at it.
    std::string refused;
    try {
      Play(Drag(90, 110));
    } catch (const lm::host::PlayScriptError& e) {
      refused = e.what();
    }
    memory.SetLimit(limit);
    if (Objects().size() == 2) {
      cut = true;
      EXPECT_EQ(refused, "") << room;
    } else {
      failed = true;
      EXPECT_EQ(Saved(), before) << room;
      EXPECT_GT(host().alerts().shown().size(), alerts) << room;
      EXPECT_NE(refused.find("Could not knife object"), std::string::npos) << room << ": " << refused;
    }
  }
  EXPECT_TRUE(failed);
  EXPECT_TRUE(cut);
}

TEST_F(KnifeTool, TheOptionsDialogSetsTheScopeOnlyWithOK) {
  host().ui().SelectTool(host().ui().FindTool(lm::FourCC("KNIF")));
  const lm::PrefBlock block = host().procs().FindPrefBlock(lm::FourCC("KNIF"), 0, 1);
  const auto* scope = static_cast<const uint8_t*>(host().procs().GetPrefBlockData(block));
  host().ui().script().PressItem(1819).PressItem(1);
  EXPECT_EQ(host().ui().SendToolEvent(lm::TM_TOOL_OPTIONS, nullptr), 1);
  EXPECT_EQ(*scope, 0);
  host().ui().script().PressItem(1818).PressItem(2);
  host().ui().SendToolEvent(lm::TM_TOOL_OPTIONS, nullptr);
  EXPECT_EQ(*scope, 0);
  host().ui().script().PressItem(1818).PressItem(1);
  host().ui().SendToolEvent(lm::TM_TOOL_OPTIONS, nullptr);
  EXPECT_EQ(*scope, 1);
}

TEST_F(KnifeTool, WithTheSelectedScopeOnlySelectedObjectsAreCut) {
  Open(Document(json::array({Rect(50, 20, 150, 90), Rect(50, 110, 150, 190), Rect(50, 210, 150, 280)})));
  const std::vector<lm::ObjectRef> before = Objects();
  SetScope(0);
  json script = Drag(100, 100);
  script.insert(script.begin(), json{{"select", {"/pages/0/layers/0/objects/1"}}});
  Play(script);
  const std::vector<lm::ObjectRef> after = Objects();
  ASSERT_EQ(after.size(), 4u);
  EXPECT_EQ(after.front(), before[0]);
  EXPECT_EQ(after.back(), before[2]);
}

TEST_F(KnifeTool, TheHostsRequestCutsTheSelectionAlongAnObject) {
  json line = {
      {"kind", 3},   {"bounds", {30.0, 20.0, 170.0, 280.0}},    {"frame", {30.0, 20.0, 170.0, 280.0}}, {"pen", 1},
      {"stroke", 0}, {"points", {{20.0, 30.0}, {280.0, 170.0}}}};
  Open(Document(json::array({Rect(50, 60, 150, 240), line})));
  const lm::ObjectRef rect = Objects().at(0);
  const lm::ObjectRef along = Objects().at(1);
  host().procs().SelectOnly(rect);
  host().procs().AddToSelection(along);
  lm::KnifeCutAlongRecord request{along, -1};
  EXPECT_EQ(modules_.Send(modules_.tools().Find(lm::FourCC("KNIF")), lm::TM_KNIFE_CUT_ALONG, &request), 0);
  EXPECT_EQ(request.status, 0);
  const std::vector<lm::ObjectRef> after = Objects();
  ASSERT_EQ(after.size(), 3u);
  EXPECT_EQ(after.back(), along);
  EXPECT_EQ(std::count(after.begin(), after.end(), rect), 0);
}

}  // namespace
