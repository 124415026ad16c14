// Paint attributes as modules set them: patterns, pens and fills by data,
// dashed strokes with arrowheads, gradient placement, the current fill and
// pen of the ink palette, the colour helpers and the document's tables; the
// document file keeps them all and swaps module-owned ink data on request.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "paint_probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using nlohmann::json;

constexpr lm::Fixed F(int v) { return v << 16; }

class PaintTest : public ::testing::Test {
 protected:
  PaintTest() {
    modules.Start({"paintprobe"});
    probe = modules.tools().Find(paintprobe::kCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host().services().page->GetCurrentPage();
    docs().FindPage(page)->rect = {0, 0, F(100), F(100)};
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  lm::host::Documents& docs() { return host().documents(); }

  ObjectRef Placed(int kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }
  ObjectRef Line(lm::FixedPoint a, lm::FixedPoint b) {
    const ObjectRef line = Placed(lm::kObjectLine, {});
    const lm::FixedPoint points[2] = {a, b};
    EXPECT_EQ(procs().SetObjectPoints(line, points, 2), 0);
    return line;
  }
  paintprobe::PaintLog TakeLog() {
    paintprobe::PaintLog log{};
    modules.Send(probe, paintprobe::kTakeLog, &log);
    return log;
  }
  // What an object's paint is, as one comparable value.
  std::string PaintOf(ObjectRef object) {
    const lm::host::DrawingObject* o = docs().FindObject(object);
    std::string out;
    for (lm::InkRef ink : {o->header.fillInk, o->header.penInk}) {
      const lm::host::Ink* found = docs().FindInk(ink);
      out += found ? std::to_string(found->type) + ":" + std::to_string(found->data.size()) + ";" : "none;";
    }
    const lm::host::Stroke* stroke = docs().FindStroke(o->header.stroke);
    if (stroke)
      out += std::to_string(stroke->kind) + "/" + std::to_string(stroke->dash) + "/" +
             std::to_string(stroke->arrowheads.start.size());
    if (o->fillLayout) out += "/laid";
    return out;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  lm::PageRef page = -1;
};

TEST_F(PaintTest, AModuleSetsEachAttributeAndReadsItBackAndUndoTakesEachBack) {
  paintprobe::PaintRequest request{};
  request.patterned = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
  request.stroked = Line({F(50), F(10)}, {F(50), F(90)});
  request.filled = Placed(lm::kObjectRect, {F(60), F(10), F(90), F(50)});
  const std::string before[3] = {PaintOf(request.patterned), PaintOf(request.stroked), PaintOf(request.filled)};
  ASSERT_EQ(modules.Send(probe, paintprobe::kPaint, &request), 0);

  EXPECT_EQ(request.fillPattern, 0);
  EXPECT_EQ(request.penPattern, 0);
  EXPECT_EQ(request.fillType, lm::kInkPattern);
  EXPECT_EQ(request.fillSize, sizeof(lm::PatternInk));
  EXPECT_EQ(request.fillRows[0], 0xAA);
  EXPECT_EQ(request.fillRows[1], 0x55);
  EXPECT_EQ(request.penType, lm::kInkPattern);
  EXPECT_EQ(request.penSize, sizeof(lm::PatternInk));
  EXPECT_EQ(request.strokeSize, 0);
  EXPECT_EQ(request.dash, 0);
  EXPECT_EQ(request.strokeKind, int32_t(lm::kStrokePlain));
  EXPECT_EQ(request.penExtent.h, F(3));
  EXPECT_EQ(request.dashCount, 1);
  EXPECT_EQ(request.penData, 0);
  EXPECT_EQ(request.penDataType, lm::kInkSolid);
  EXPECT_EQ(request.penDataSize, sizeof(lm::ColorRecord));
  EXPECT_STREQ(request.penDataName, "Leaf");
  EXPECT_EQ(request.fillData, 0);
  EXPECT_EQ(request.gradient, 0);
  EXPECT_EQ(request.gradientType, lm::kInkObjectFill);
  EXPECT_EQ(request.geometryKind, lm::kInkGeometryBox);
  EXPECT_EQ(request.boxUnchanged, 1);
  const lm::host::Stroke* stroke = docs().FindStroke(docs().FindObject(request.stroked)->header.stroke);
  ASSERT_NE(stroke, nullptr);
  EXPECT_FALSE(stroke->arrowheads.start.empty());
  EXPECT_EQ(stroke->arrowheads.start, stroke->arrowheads.end) << "one block serves both ends, copied";
  EXPECT_EQ(stroke->dash, 1);

  // Every setter is a step of its own; undo takes them back in turn, redo
  // gives them again.
  const std::string after[3] = {PaintOf(request.patterned), PaintOf(request.stroked), PaintOf(request.filled)};
  for (int i = 0; i < 3; ++i) EXPECT_NE(after[i], before[i]) << i;
  lm::host::Undo& undo = host().undo();
  while (undo.CanUndo()) undo.UndoStep();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(PaintOf(i == 0 ? request.patterned : i == 1 ? request.stroked : request.filled), before[i]) << i;
  while (undo.CanRedo()) undo.RedoStep();
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(PaintOf(i == 0 ? request.patterned : i == 1 ? request.stroked : request.filled), after[i]) << i;
}

TEST_F(PaintTest, PatternSettersAnswerOneWithoutThePatternTool) {
  const ObjectRef rect = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
  const uint8_t rows[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  const lm::RGBColor16 black{0, 0, 0}, white{65535, 65535, 65535};
  ASSERT_TRUE(host().tools().RemoveHostTool(lm::kInkPattern));
  EXPECT_EQ(procs().SetObjectFillPattern(rect, rows, 8, 8, &black, &white, 8, 1, 1), lm::kPatternToolMissing);
  EXPECT_EQ(procs().SetObjectPenPattern(rect, rows, 8, 8, &black, &white, 8, 1, 1), lm::kPatternToolMissing);
  EXPECT_EQ(procs().GetObjectFillInk(rect), lm::kNoInk);
  EXPECT_EQ(procs().GetObjectPenInk(rect), lm::kNoInk);
}

TEST_F(PaintTest, RecordsOfTheWrongFormAreRefusedAndChangeNothing) {
  const ObjectRef line = Line({F(10), F(10)}, {F(10), F(90)});
  const uint8_t rows[8] = {};
  const lm::RGBColor16 black{0, 0, 0};
  const lm::StrokeRecord negative{-1, F(1), 0, 0, F(4), 0, 0, 0};
  const lm::StrokeRecord plain{F(1), F(1), 0, 0, F(4), 0, 0, 0};
  lm::DashRecord tooLong{F(1), 15, {}};
  for (lm::Fixed& length : tooLong.lengths) length = F(1);
  const lm::DashRecord nothing{F(1), 2, {0, 0}};
  const lm::DashRecord unscaled{0, 1, {F(1)}};
  // A block shorter than its header says.
  auto* block = static_cast<uint8_t*>(procs().AllocMemBlock(30, lm::kMemFlagsZeroedTracked));
  lm::StoreLE32(block, 40);
  const lm::ArrowheadAttributes shortPicture{1, block, 30, 0, nullptr, 0, 0};
  const lm::ArrowheadAttributes overstated{1, block, 300, 0, nullptr, 0, 0};
  const uint8_t fourBytes[4] = {};
  struct Case {
    const char* what;
    int32_t answer;
  } cases[] = {
      {"pattern 7 columns wide", procs().SetObjectFillPattern(line, rows, 7, 8, &black, &black, 8, 1, 1)},
      {"pattern bits of no size", procs().SetObjectPenPattern(line, rows, 8, 8, &black, &black, 8, 0, 1)},
      {"a stroke width below 0", procs().SetObjectStrokeData(line, lm::kStrokePlain, &negative, sizeof negative)},
      {"a plain stroke of 4 bytes", procs().SetObjectStrokeData(line, lm::kStrokePlain, fourBytes, 4)},
      {"a stroke of kind 2", procs().SetObjectStrokeData(line, 2, &plain, sizeof plain)},
      {"15 dash lengths", procs().SetObjectDash(line, &tooLong)},
      {"a dash of no length", procs().SetObjectDash(line, &nothing)},
      {"a dash of scale 0", procs().SetObjectDash(line, &unscaled)},
      {"arrowheads of the wrong size", procs().SetObjectStrokeSize(line, &plain, 0, &shortPicture, 24 - 1, 0, 0)},
      {"an arrowhead block shorter than it says",
       procs().SetObjectStrokeSize(line, &plain, 0, &shortPicture, sizeof shortPicture, 0, 0)},
      {"an arrowhead size past its block",
       procs().SetObjectStrokeSize(line, &plain, 0, &overstated, sizeof overstated, 0, 0)},
      {"a pattern ink of 4 bytes", procs().AddInk(lm::kInkPattern, fourBytes, 4, "") == lm::kNoInk ? -1 : 0},
  };
  procs().FreeMemBlock(block);
  for (const Case& c : cases) EXPECT_EQ(c.answer, -1) << c.what;
  EXPECT_EQ(procs().GetObjectStroke(line), lm::kNoStroke);
  EXPECT_EQ(procs().GetObjectFillInk(line), lm::kNoInk);
  EXPECT_EQ(procs().GetDashPatternCount(), 0);
}

TEST_F(PaintTest, ReleasingTooOftenNeverFreesWhatAnObjectUses) {
  const ObjectRef rect = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef ink = procs().AddInk(lm::kInkSolid, &red, sizeof red, "Red");
  ASSERT_EQ(procs().SetObjectFillInk(rect, ink), 0);
  for (int i = 0; i < 3; ++i) procs().UnrefInk(ink);
  procs().DropInkReference(ink);
  ASSERT_NE(procs().GetInkData(ink), nullptr) << "the rectangle still fills with it";
  EXPECT_EQ(docs().FindInk(ink)->moduleRefs, 0);
  ASSERT_EQ(procs().SetObjectFillInk(rect, lm::kNoInk), 0);
  while (host().undo().CanUndo()) host().undo().UndoStep();
  while (host().undo().CanRedo()) host().undo().RedoStep();
  host().undo().Clear();
  EXPECT_EQ(procs().GetInkData(ink), nullptr) << "once nothing uses it, it goes";

  const lm::StrokeRef pen = procs().NewStroke(lm::kStrokePlain);
  ASSERT_EQ(procs().SetObjectStroke(rect, pen), 0);
  procs().ReleasePen(pen);
  procs().DropStrokeReference(pen);
  EXPECT_NE(procs().GetStrokeData(pen), nullptr);
  lm::StrokeRef replaced = pen;
  const lm::StrokeRecord wide{F(6), F(2), 0, 0, F(4), lm::kCapRound, lm::kJoinRound, 0};
  ASSERT_EQ(procs().SetStrokeRecord(&replaced, &wide, sizeof wide), 0);
  EXPECT_NE(replaced, pen);
  EXPECT_EQ(std::memcmp(procs().GetStrokeData(replaced), &wide, sizeof wide), 0);
  lm::FixedPoint size{};
  int32_t kind = -1;
  ASSERT_EQ(procs().GetObjectPenSize(rect, &size, &kind), 0);
  EXPECT_EQ(size, (lm::FixedPoint{F(1), F(1)})) << "the rectangle keeps its stroke";
  EXPECT_EQ(kind, int32_t(lm::kStrokePlain));
}

TEST_F(PaintTest, ApplyingAnInkToThePaletteTargetMakesItTheCurrentFillOrPen) {
  const ObjectRef rect = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
  EXPECT_EQ(procs().LockCurrentFill(), lm::kNoInk);
  EXPECT_EQ(procs().GetCurrentFillKind(), 0u);
  const uint32_t words[paintprobe::kInkWords] = {223, 7, 9};
  ASSERT_EQ(procs().ApplyInkToTarget(words, sizeof words, lm::kInkObjectFill, "Sunset", procs().GetInkPaletteTarget(0)),
            0);
  EXPECT_NE(procs().LockCurrentFill(), lm::kNoInk);
  EXPECT_EQ(procs().GetCurrentFillKind(), lm::kInkObjectFill);
  ASSERT_EQ(procs().GetCurrentFillDataSize(), sizeof words);
  EXPECT_EQ(std::memcmp(procs().GetCurrentFillColor(), words, sizeof words), 0);
  char name[32] = {};
  ASSERT_EQ(procs().GetCurrentFillName(name, sizeof name), 0);
  EXPECT_STREQ(name, "Sunset");
  EXPECT_EQ(procs().GetObjectFillInk(rect), lm::kNoInk) << "nothing was selected";

  // With a selection and the pen as the target, the selected objects get it too.
  procs().SelectOnly(rect);
  docs().inkPalette().target = lm::kInkTargetPen;
  const lm::ColorRecord blue{0, {}, 65535, {0, 0, 65535, 0}, lm::FourCC("rgb ")};
  ASSERT_EQ(procs().ApplyInkToTarget(&blue, sizeof blue, lm::kInkSolid, "Blue", procs().GetInkPaletteTarget(0)), 0);
  EXPECT_EQ(procs().GetCurrentPenKind(), lm::kInkSolid);
  EXPECT_EQ(procs().GetInkType(procs().GetObjectPenInk(rect)), lm::kInkSolid);
  EXPECT_EQ(procs().GetCurrentFillKind(), lm::kInkObjectFill) << "the fill stays";
  const lm::InkRef entry = procs().GetObjectPenInk(rect);
  EXPECT_EQ(procs().GetPaletteInkKind(entry), lm::kInkSolid);
  EXPECT_EQ(procs().GetPaletteInkDataSize(entry), sizeof blue);
  ASSERT_EQ(procs().GetPaletteInkName(entry, name, sizeof name), 0);
  EXPECT_STREQ(name, "Blue");

  // A drop from a palette goes where the palette applies inks.
  lm::InkDropPayload payload{lm::kInkSolid, &blue, sizeof blue, "Dropped"};
  lm::InkDropRecord drop{};
  drop.event = lm::kInkDropEvent;
  drop.payload = &payload;
  ASSERT_EQ(procs().DropInkOnDocument(&drop), 0);
  ASSERT_EQ(procs().GetCurrentPenName(name, sizeof name), 0);
  EXPECT_STREQ(name, "Dropped");
  drop.event = 0;
  EXPECT_EQ(procs().DropInkOnDocument(&drop), -1);
}

}  // namespace
