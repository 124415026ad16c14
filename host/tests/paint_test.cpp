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
#include "host/text.h"
#include "host/undo.h"
#include "paint_fixture.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using nlohmann::json;

using paintprobe::F;

class PaintTest : public paintprobe::PaintFixture {
 protected:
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
    if (o->extras().fillLayout) out += "/laid";
    return out;
  }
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
      {"a default plain stroke of 4 bytes", procs().SetDefaultStrokeData(lm::kStrokePlain, fourBytes, 4)},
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
  EXPECT_FALSE(docs().current()->defaultStroke.has_value());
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

TEST_F(PaintTest, ColourRecordsConvertBetweenTheirModels) {
  lm::ColorRecord color{};
  const lm::RGBColor16 orange{65535, 32768, 0};
  procs().SetColorRGB(&orange, &color);
  EXPECT_EQ(color.model, lm::FourCC("rgb "));
  EXPECT_EQ(procs().GetColorModel(&color), lm::kColorModelRGB);
  lm::RGBColor16 rgb{};
  procs().GetColorRGB(&color, &rgb);
  EXPECT_EQ(rgb.green, 32768);
  lm::CMYKColor16 cmyk{};
  procs().GetColorCMYK(&color, &cmyk);
  EXPECT_EQ(cmyk.cyan, 0);
  EXPECT_EQ(cmyk.yellow, 65535);
  EXPECT_EQ(cmyk.black, 0);

  const lm::CMYKColor16 cyan{65535, 0, 0, 0};
  procs().CmykToColorSpec(&cyan, &color);
  EXPECT_EQ(procs().GetColorModel(&color), lm::kColorModelCMYK);
  procs().GetColorRGB(&color, &rgb);
  EXPECT_EQ(rgb.red, 0);
  EXPECT_EQ(rgb.blue, 65535);
  procs().SetSpotColor(&color, 32768);
  EXPECT_EQ(color.flags & 0x1000u, 0x1000u);
  procs().GetColorCMYK(&color, &cmyk);
  EXPECT_EQ(cmyk.cyan, 32768) << "a tint takes ink away";

  procs().ConvertColorRecord(16384, &color);
  EXPECT_EQ(procs().GetColorModel(&color), lm::kColorModelGray);
  EXPECT_EQ(procs().GetColorGray(&color), 16384);
  procs().GetColorRGB(&color, &rgb);
  EXPECT_EQ(rgb.red, 16384);
  procs().SetColorRGB(&orange, &color);
  lm::HLSColor16 hls{};
  procs().ColorToHLS(&color, &hls);
  procs().HLSToColor(&hls, &color);
  procs().GetColorRGB(&color, &rgb);
  EXPECT_NEAR(rgb.green, 32768, 4) << "within the rounding of 16-bit hue, lightness and saturation";
}

TEST_F(PaintTest, TheDocumentsColoursDashesAndScalesAreTablesOfItsOwn) {
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::ColorRecord white{0, {}, 65535, {65535, 65535, 65535, 0}, lm::FourCC("rgb ")};
  const ObjectRef a = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(30)});
  const ObjectRef b = Placed(lm::kObjectRect, {F(40), F(10), F(60), F(30)});
  ASSERT_EQ(procs().SetObjectFillInkData(a, lm::kInkSolid, &red, sizeof red, "Red"), 0);
  ASSERT_EQ(procs().SetObjectFillInkData(b, lm::kInkSolid, &red, sizeof red, "Also red"), 0);
  ASSERT_EQ(procs().SetObjectPenInkData(b, lm::kInkSolid, &white, sizeof white, ""), 0);
  lm::MemBlock block = nullptr;
  ASSERT_EQ(procs().GetDocumentColors(&block), 3) << "white, black, then red once";
  const auto* colors = static_cast<const lm::ColorRecord*>(block);
  EXPECT_EQ(colors[0].components[1], 65535);
  EXPECT_EQ(colors[1].components[0], 0);
  EXPECT_EQ(std::memcmp(&colors[2], &red, sizeof red), 0);
  procs().FreeMemBlock(block);
  int32_t count = 0;
  block = procs().GetDocumentPalette(&count);
  EXPECT_EQ(count, 3);
  procs().FreeMemBlock(block);

  // Equal dashes share one entry of the table; the strokes name it from 1.
  const lm::DashRecord dotted{F(1), 2, {F(1), F(2)}}, dashed{F(1), 2, {F(4), F(2)}};
  ASSERT_EQ(procs().SetObjectDash(a, &dotted), 0);
  ASSERT_EQ(procs().SetObjectDash(b, &dashed), 0);
  ASSERT_EQ(procs().SetObjectDash(b, &dotted), 0);
  ASSERT_EQ(procs().GetDashPatternCount(), 2);
  block = procs().GetDashPatterns();
  EXPECT_EQ(static_cast<const lm::DashRecord*>(block)[1].lengths[0], F(4));
  procs().FreeMemBlock(block);
  EXPECT_EQ(docs().FindStroke(procs().GetObjectStroke(b))->dash, 1);
  const lm::DashRecord solid{F(1), 0, {}};
  ASSERT_EQ(procs().SetObjectDash(b, &solid), 0);
  EXPECT_EQ(docs().FindStroke(procs().GetObjectStroke(b))->dash, 0);

  // Scales arrive one by one and replace the document's set at the end.
  lm::DrawingScale scale{"1:50", F(50), F(50), 0, 0};
  lm::DrawingScale flat{"flat", 0, F(1), 0, 0};
  lm::DrawingScale unterminated{};
  std::memset(unterminated.name, 'x', sizeof unterminated.name);
  unterminated.scaleA = unterminated.scaleB = F(1);
  EXPECT_EQ(procs().AddDrawingScale(&flat), -1);
  EXPECT_EQ(procs().AddDrawingScale(&unterminated), -1);
  EXPECT_EQ(procs().EndDrawingScales(), 0);
  EXPECT_EQ(procs().AddDrawingScale(&scale), 0);
  EXPECT_EQ(docs().current()->scales.size(), 0u) << "not before the end";
  EXPECT_EQ(procs().EndDrawingScales(), 1);
  EXPECT_EQ(procs().EndDrawingScales(), 1) << "an empty list leaves the set";
}

TEST_F(PaintTest, AGradientsBoxFollowsItsObjectWhenTheOwnerAsks) {
  const ObjectRef rect = Placed(lm::kObjectRect, {F(10), F(10), F(30), F(50)});
  const lm::FillGeometry laid{{F(5), F(10), F(20), F(40), F(10), F(20), F(5), F(10), F(10), F(20)}};
  ASSERT_EQ(procs().SetObjectFillGradient(rect, &laid), 0);
  int32_t unchanged = -1;
  FixedRect box{};
  ASSERT_EQ(procs().GetFillInkBox(rect, &unchanged, &box, 1), 0);
  EXPECT_EQ(unchanged, 1);
  const FixedRect bigger{F(10), F(10), F(50), F(50)};
  ASSERT_EQ(procs().SetObjectFrame(rect, &bigger), 0);
  ASSERT_EQ(procs().GetFillInkBox(rect, &unchanged, &box, 1), 0);
  EXPECT_EQ(unchanged, 0);
  EXPECT_EQ(box, bigger);
  ASSERT_EQ(procs().SetFillInkBox(rect, &box), 0);
  ASSERT_EQ(procs().GetFillInkBox(rect, &unchanged, &box, 1), 0);
  EXPECT_EQ(unchanged, 1);
  const lm::host::InkLayout& layout = *docs().FindObject(rect)->extras().fillLayout;
  EXPECT_EQ(layout.geometry.g[0], F(10)) << "vertical values follow the height";
  EXPECT_EQ(layout.geometry.g[1], F(10)) << "horizontal ones the width, which stayed";
  EXPECT_EQ(procs().SetPenInkBox(rect, &box), -1) << "the pen has no layout";
  ASSERT_EQ(procs().SetObjectFillGradient(rect, nullptr), 0);
  EXPECT_FALSE(docs().FindObject(rect)->extras().fillLayout.has_value());
}

TEST_F(PaintTest, PanelsColourPopUpsAndTextFillsGoWhereTheyBelong) {
  lm::InkPanelRecord panel{};
  panel.owner = lm::FourCC("ObFl");
  std::strcpy(panel.name, "Gradient");
  std::strcpy(panel.title, "Gradient Fills");
  ASSERT_EQ(procs().RegisterInkPanel(2, &panel), 0);
  ASSERT_EQ(procs().RegisterInkPanel(2, &panel), 0);
  ASSERT_EQ(docs().inkPalette().panels.size(), 1u) << "registering again replaces";
  EXPECT_EQ(docs().inkPalette().panels[0].kind, 2);
  EXPECT_STREQ(docs().inkPalette().panels[0].title, "Gradient Fills");

  // The colour pop-up gives the colour the user picks, once.
  const lm::ColorRecord teal{0, {}, 65535, {0, 32768, 32768, 0}, lm::FourCC("rgb ")};
  docs().inkPalette().colorPicks.push_back(teal);
  lm::ColorRecord picked{};
  EXPECT_EQ(procs().PickColorAtPoint({120, 40}, &picked), 1);
  EXPECT_EQ(std::memcmp(&picked, &teal, sizeof teal), 0);
  picked = {};
  EXPECT_EQ(procs().PickColorAtPoint({10, 10}, &picked), 0) << "closed without a choice";
  EXPECT_EQ(picked.model, 0u);
  ASSERT_EQ(docs().inkPalette().popupsShown.size(), 2u);
  EXPECT_EQ(docs().inkPalette().popupsShown[0].v, 120);

  const ObjectRef text = Placed(lm::kObjectText, {F(10), F(10), F(30), F(80)});
  docs().FindObject(text)->editExtras().text = lm::host::text::Plain("Gradient", lm::host::text::DefaultStyle());
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::InkRef ink = procs().AddInk(lm::kInkSolid, &red, sizeof red, "");
  ASSERT_EQ(procs().SetTextFillInk(text, ink), 0);
  EXPECT_EQ(lm::host::text::StyleAt(docs().FindObject(text)->extras().text, 5).ink, uint32_t(ink));
  EXPECT_EQ(procs().SetTextFillInk(Placed(lm::kObjectRect, {F(0), F(0), F(5), F(5)}), ink), -1);
}

}  // namespace
