// Paint editing: the session on a paint object, the selection in its four
// combination modes, the floating selection, fills and a paint run, each
// undone and redone, driven through the paint editing probe as a tool would.
#include <gtest/gtest.h>

#include <algorithm>
#include <nlohmann/json.hpp>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/image_channel.h"
#include "host/images.h"
#include "host/painting.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "paint_edit_probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/image_doc_service.h"

namespace {

using namespace painteditprobe;
using lm::host::Painting;

constexpr int32_t kRows = 200, kColumns = 300;

class PaintEditTest : public ::testing::Test {
 protected:
  PaintEditTest() {
    modules.Start({"painteditprobe"});
    probe = modules.tools().Find(kCode);
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeRGB, kRows, kColumns, &image), 0);
    for (int c = 0; c < 3; ++c) {
      for (int32_t t = 1; t <= Plane(c).TileCount(); ++t) Plane(c).FillTile(t, 200);
    }
    object = host().procs().NewObject();
    host().images().SetPaintImage(object, image);
    EXPECT_EQ(painting().Enter(object), image);
    host().procs().SelectPaletteTool(host().procs().FindPaletteTool(kToolCode));
  }

  lm::host::Host& host() { return modules.host(); }
  Painting& painting() { return host().painting(); }
  lm::host::Undo& undo() { return host().undo(); }
  lm::Channel& Plane(int c) { return *image->channels[c].channel; }
  lm::ImageRecord& record() { return *host().procs().GetImageRecord(image); }
  uint8_t Selected(int32_t y, int32_t x) { return record().selectionMask ? record().selectionMask->Get(y, x) : 0; }

  int32_t Select(int16_t mode, lm::Rect16 rect) {
    SelectRequest request{mode, rect, 1};
    modules.Send(probe, kSelect, &request);
    return request.status;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  lm::ImageDoc* image = nullptr;
  lm::ObjectRef object = 0;
};

TEST_F(PaintEditTest, EditModeGivesTheImageAndItsRecord) {
  EXPECT_EQ(host().procs().IsPaintEditMode(), image);
  EXPECT_EQ(record().mode, lm::kModeRGB);
  EXPECT_EQ(record().rows, kRows);
  EXPECT_EQ(record().columns, kColumns);
  EXPECT_EQ(record().selectionMask, nullptr);
  painting().Leave();
  EXPECT_EQ(host().procs().IsPaintEditMode(), nullptr);
}

TEST_F(PaintEditTest, EachModeTakesTheRgbColoursInItsOwnPlaneBytes) {
  // A bitmap's byte 0 or more sets a bit, which is black; CMYK planes hold
  // 255 - ink: black is all key ink, white no ink; Lab's neutral colours sit
  // at 128 on both colour axes.
  struct Case {
    int16_t mode;
    int planes;
    uint8_t black[4], white[4];
  };
  const Case cases[] = {{lm::kModeBitmap, 1, {0}, {255}},
                        {lm::kModeCMYK, 4, {255, 255, 255, 0}, {255, 255, 255, 255}},
                        {lm::kModeLab, 3, {0, 128, 128}, {255, 128, 128}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    lm::ImageDoc* other = nullptr;
    ASSERT_EQ(host().services().imageDoc->NewImageDoc(c.mode, 8, 8, &other), 0);
    const lm::ObjectRef drawn = host().procs().NewObject();
    host().images().SetPaintImage(drawn, other);
    ASSERT_EQ(painting().Enter(drawn), other);
    const uint8_t black[4] = {0, 0, 0, 0}, white[4] = {255, 255, 255, 255};
    painting().SetColors(2, black, 2, white);
    const lm::ImageRecord& state = *host().procs().GetImageRecord(other);
    for (int i = 0; i < c.planes; ++i) {
      EXPECT_EQ(state.fillColor[i], c.black[i]) << i;
      EXPECT_EQ(state.penColor[i], c.white[i]) << i;
    }
    painting().Leave();
  }
}

TEST_F(PaintEditTest, TheMouseWindowPointIsTheLastPointerSampleThroughTheView) {
  lm::WindowPoint window{};
  painting().SetPointer(12.7, 30.2);
  host().procs().GetMouseWindowPoint(&window);
  EXPECT_EQ(window, (lm::WindowPoint{30, 12}));
  record().viewMatrix[0][0] = record().viewMatrix[1][1] = 2.0;
  host().procs().GetMouseWindowPoint(&window);
  EXPECT_EQ(window, (lm::WindowPoint{60, 25}));
}

TEST_F(PaintEditTest, SelectionModesCombineAndUndoStepByStep) {
  // Four points: inside A only, inside A and B, inside B only, outside.
  struct Step {
    int16_t mode;
    lm::Rect16 rect;
    uint8_t expected[4];
  };
  const Step steps[] = {
      {lm::kSelectionReplace, {10, 10, 100, 100}, {255, 255, 0, 0}},
      {lm::kSelectionAdd, {50, 50, 150, 150}, {255, 255, 255, 0}},
      {lm::kSelectionSubtract, {0, 0, 60, 60}, {0, 255, 255, 0}},  // takes (20, 20) away
      {lm::kSelectionIntersect, {55, 55, 199, 299}, {0, 255, 255, 0}},
  };
  const int32_t at[4][2] = {{20, 20}, {70, 70}, {120, 120}, {190, 290}};
  std::vector<std::array<uint8_t, 4>> states{{0, 0, 0, 0}};
  for (const Step& step : steps) {
    ASSERT_EQ(Select(step.mode, step.rect), 0) << step.mode;
    std::array<uint8_t, 4> seen{};
    for (int i = 0; i < 4; ++i) seen[i] = Selected(at[i][0], at[i][1]);
    EXPECT_EQ(seen, (std::array<uint8_t, 4>{step.expected[0], step.expected[1], step.expected[2], step.expected[3]}))
        << "mode " << step.mode;
    states.push_back(seen);
  }
  EXPECT_EQ(record().selectionBounds, (lm::Rect16{55, 55, 150, 150}));
  for (size_t back = states.size() - 1; back > 0; --back) {
    ASSERT_EQ(undo().UndoStep(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(at[i][0], at[i][1]), states[back - 1][i]) << back;
  }
  EXPECT_EQ(record().selectionMask, nullptr);
  for (size_t forward = 1; forward < states.size(); ++forward) {
    ASSERT_EQ(undo().RedoStep(), 0);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(Selected(at[i][0], at[i][1]), states[forward][i]) << forward;
  }
}

int32_t LeavesPressesToTheHost(lm::PaletteTool*, uint32_t, void*) { return 0; }

TEST_F(PaintEditTest, TheRemoteMoveToolDragsTheSelectedPixelsAndNoOtherToolDoes) {
  lm::HostProcs& procs = host().procs();
  lm::PaletteTool* mover =
      procs.RegisterPaletteTool(0, 0, 0, 0, -1, lm::FourCC("movr"), lm::FourCC("bitm"), 0, LeavesPressesToTheHost);
  lm::PaletteTool* other =
      procs.RegisterPaletteTool(0, 0, 0, 0, -1, lm::FourCC("othr"), lm::FourCC("bitm"), 0, LeavesPressesToTheHost);
  ASSERT_NE(mover, nullptr);
  ASSERT_NE(other, nullptr);
  for (int32_t y = 10; y < 20; ++y) Plane(0).Set(y, 10, 7);  // a mark to follow
  ASSERT_EQ(Select(lm::kSelectionReplace, {10, 10, 20, 20}), 0);
  procs.SelectPaletteTool(other);
  painting().Press({{15, 15}, {45, 55}}, 0);
  EXPECT_EQ(record().floating, 0) << "another tool's unhandled press moves nothing";
  procs.SelectPaletteTool(mover);
  painting().Press({{15, 15}, {15, 15}}, 0);
  EXPECT_EQ(record().floating, 0) << "a click is no drag";
  painting().Press({{15, 15}, {30, 35}, {45, 55}}, 0);  // 30 to the right, 40 down
  ASSERT_EQ(record().floating, 1);
  EXPECT_EQ(record().floatOffset, (lm::Point16{50, 40}));
  EXPECT_EQ(Plane(0).Get(15, 10), 255) << "the pen colour where the pixels were";
  painting().Press({{45, 55}, {46, 57}}, 0);  // the floating pixels go on
  EXPECT_EQ(record().floatOffset, (lm::Point16{52, 41}));
  painting().Leave();  // puts them down
  for (int32_t y = 52; y < 62; ++y) EXPECT_EQ(Plane(0).Get(y, 41), 7) << y;
  EXPECT_EQ(Plane(0).Get(15, 10), 255);
}

TEST_F(PaintEditTest, FloatMoveDefloatAndFillAreEachUndoable) {
  for (int32_t y = 10; y < 20; ++y) Plane(0).Set(y, 10, 7);  // a mark to follow
  ASSERT_EQ(Select(lm::kSelectionReplace, {10, 10, 20, 20}), 0);
  ASSERT_EQ(modules.Send(probe, kFloat, nullptr), 0);  // lifts the pixels, white underneath
  EXPECT_EQ(record().floating, 1);
  EXPECT_EQ(Plane(0).Get(15, 10), 255);
  ASSERT_EQ(painting().MoveFloat(30, 40), 0);
  ASSERT_EQ(modules.Send(probe, kDefloat, nullptr), 0);
  EXPECT_EQ(record().floating, 0);
  EXPECT_EQ(Plane(0).Get(45, 50), 7);
  EXPECT_EQ(Selected(45, 50), 255);
  EXPECT_EQ(Selected(15, 15), 0);

  ASSERT_EQ(modules.Send(probe, kFill, nullptr), 0);  // black fill of the moved selection
  EXPECT_EQ(Plane(1).Get(45, 55), 0);
  EXPECT_EQ(Plane(1).Get(100, 100), 200);

  ASSERT_EQ(undo().UndoStep(), 0);  // the fill
  EXPECT_EQ(Plane(1).Get(45, 55), 200);
  ASSERT_EQ(undo().UndoStep(), 0);  // the defloat: floating again at its moved place
  EXPECT_EQ(record().floating, 1);
  EXPECT_EQ(record().floatOffset, (lm::Point16{40, 50}));
  EXPECT_EQ(Plane(0).Get(45, 50), 200);
  ASSERT_EQ(undo().UndoStep(), 0);  // the float
  EXPECT_EQ(record().floating, 0);
  EXPECT_EQ(Plane(0).Get(15, 10), 7);
  EXPECT_EQ(Selected(15, 15), 255);
  for (int i = 0; i < 2; ++i) ASSERT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(record().floating, 0);
  EXPECT_EQ(Plane(0).Get(45, 50), 7);
  ASSERT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(Plane(1).Get(45, 55), 0);
}

TEST_F(PaintEditTest, PaintRunDeliversTileByTileInsideTheImage) {
  // Dabs across a tile corner and past the image's top-left corner.
  const std::vector<lm::host::PointerSample> samples{{127.5, 127.5}, {2, 2}, {299, 199}};
  EXPECT_EQ(painting().Press(samples, 0), 1);
  PaintLog log;
  modules.Send(probe, kTakeLog, &log);
  EXPECT_EQ(log.runResult, 0);
  EXPECT_EQ(log.strokeSteps, 3);
  EXPECT_EQ(log.tilesComposited, 4 + 1 + 1);
  EXPECT_LE(log.widestTile, 128);
  EXPECT_LE(log.tallestTile, 128);
  EXPECT_EQ(log.outsideImage, 0);
  EXPECT_EQ((std::vector<int16_t>{2, 3, 24, 25, 25, 25, 28, 5}), painting().lastSelectors());
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Plane(c).Get(127, 127), 0) << c;  // black at the dab's centre
    EXPECT_EQ(Plane(c).Get(0, 0), 0) << c;
    EXPECT_EQ(Plane(c).Get(60, 60), 200) << c;
  }
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Plane(0).Get(127, 127), 200);
  ASSERT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(Plane(0).Get(127, 127), 0);
}

TEST_F(PaintEditTest, APaddedInputRectangleRepeatsTheEdgeOrFillsWithItsValue) {
  constexpr int16_t kTooFar = -lm::kFilterMaxPadding - 1;  // one row past the padding allowed
  Plane(0).Set(0, 0, 11);
  Plane(0).Set(0, 1, 12);
  Plane(1).Set(kRows - 1, kColumns - 1, 99);
  const struct {
    int16_t padding;
    lm::Rect16 rect;
    int16_t plane;
    int16_t status;
    std::vector<uint8_t> first;
  } cases[] = {
      {lm::kFilterPadReplicate, {-5, -3, -4, 1}, 0, 0, {11, 11, 11, 11}},  // above and left of the corner
      {lm::kFilterPadReplicate, {-1, 0, 0, 2}, 0, 0, {11, 12}},            // the row above repeats row 0
      {lm::kFilterPadReplicate, {kRows + 2, kColumns + 7, kRows + 3, kColumns + 8}, 1, 0, {99}},
      {77, {-1, -1, 0, 2}, 0, 0, {77, 77, 77}},  // a value fills what lies outside
      {lm::kFilterPadReplicate, {kTooFar, 0, kTooFar + 1, 1}, 0, lm::kFilterBadParameters, {}},  // too far out
      {lm::kFilterPadNone, {-1, -1, 0, 0}, 0, 0, {}},  // no padding: cut to nothing
  };
  for (const auto& c : cases) {
    InputProbe input;
    input.padding = c.padding;
    input.rect = c.rect;
    input.plane = c.plane;
    modules.Send(probe, kProbeInput, &input);
    EXPECT_EQ(painting().Press({{150, 100}}, 0), 1);
    EXPECT_EQ(input.status, c.status) << c.rect.top << "," << c.rect.left;
    if (c.first.empty()) continue;
    EXPECT_EQ(input.delivered.top, c.rect.top);
    EXPECT_EQ(input.delivered.right, c.rect.right);
    EXPECT_EQ(std::vector<uint8_t>(input.first, input.first + c.first.size()), c.first) << c.rect.top;
  }
}

TEST_F(PaintEditTest, PaintRunKeepsToTheSelection) {
  ASSERT_EQ(Select(lm::kSelectionReplace, {0, 0, 128, 128}), 0);
  painting().Press({{127.5, 127.5}}, 0);
  EXPECT_EQ(Plane(0).Get(126, 126), 0);
  EXPECT_EQ(Plane(0).Get(129, 129), 200);
}

TEST_F(PaintEditTest, GradientPreviewsRenderTileByTileAndRevert) {
  modules.Send(probe, kUseGradient, nullptr);
  // Moved, rested (a preview), moved back to the start (taken back), released:
  // nothing is left and no step is made.
  const size_t steps = undo().UndoStepCount();
  painting().Press({{10, 20}, {60, 20}, {60, 20}, {10, 20}}, 0);
  PaintLog log;
  modules.Send(probe, kTakeLog, &log);
  EXPECT_EQ(log.runResult, 0);
  EXPECT_EQ(log.renders, 1);
  EXPECT_EQ(log.reverts, 2);  // the first comes before any preview
  EXPECT_EQ(Plane(0).Get(20, 100), 200);
  EXPECT_EQ(Plane(2).Get(20, 5), 200);
  EXPECT_EQ(undo().UndoStepCount(), steps);

  // Moved, rested, moved on and released: the release renders the ramp from
  // column 10 to 120 over the whole image, one 128 x 128 rectangle after
  // another, three planes each.
  painting().Press({{10, 20}, {60, 20}, {60, 20}, {120, 20}}, 0);
  modules.Send(probe, kTakeLog, &log);
  EXPECT_EQ(log.runResult, 0);
  EXPECT_EQ(log.renderResult, 0);
  EXPECT_EQ(log.renders, 2);
  EXPECT_EQ(log.renderCalls, 2 * 6 * 3);
  EXPECT_EQ(log.widestPaintRect, 128);
  EXPECT_EQ(log.tallestPaintRect, 128);
  EXPECT_EQ(log.outsideImage, 0);
  const std::vector<int16_t>& selectors = painting().lastSelectors();
  EXPECT_EQ(std::count(selectors.begin(), selectors.end(), 26), 2 * 6);
  for (int c = 0; c < 3; ++c) {
    EXPECT_EQ(Plane(c).Get(199, 5), 0) << c;
    EXPECT_EQ(Plane(c).Get(0, 65), 128) << c;
    EXPECT_EQ(Plane(c).Get(100, 299), 255) << c;
  }
  ASSERT_EQ(undo().UndoStepCount(), steps + 1);
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Plane(1).Get(100, 299), 200);
}

TEST_F(PaintEditTest, PlayedPressPaintsThroughTheTool) {
  painting().Leave();
  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  // A grey image's object on the first layer of a new document.
  lm::host::Documents& documents = host().documents();
  const lm::ObjectRef placed = host().procs().NewObject();
  host().procs().MakeObjectOfKind(lm::kObjectPaint, placed);
  const lm::FixedRect bounds{0, 0, 50 << 16, 80 << 16};
  host().procs().SetObjectBounds(&bounds, placed);
  ASSERT_EQ(documents.Place(placed, documents.TargetLayer()->ref, 0), 0);
  lm::ImageDoc* grey = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, 50, 80, &grey), 0);
  lm::Channel& plane = *grey->channels[0].channel;
  for (int32_t t = 1; t <= plane.TileCount(); ++t) plane.FillTile(t, 200);
  host().images().SetPaintImage(placed, grey);
  auto play = [&](const char* script) -> std::string {
    try {
      lm::host::PlayScript(host(), lm::host::ParsePlayScript(nlohmann::json::parse(script)));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  };
  const size_t steps = undo().UndoStepCount();
  ASSERT_EQ(play(R"([{"edit": "/pages/0/layers/0/objects/0"}, {"tool": "pedt"},
                     {"press": [20, 30]}, {"move": [40, 30]}, {"release": [60, 30]}])"),
            "");
  EXPECT_EQ(host().procs().IsPaintEditMode(), grey);
  PaintLog log;
  modules.Send(probe, kTakeLog, &log);
  // The pointer passes every pixel between the press, the move and the
  // release: one stroke step for each of columns 20 to 60.
  EXPECT_EQ(log.strokeSteps, 41);
  for (int32_t x = 20; x <= 60; ++x) EXPECT_EQ(plane.Get(30, x), 0) << x;  // (h, v): column x, row 30
  EXPECT_EQ(plane.Get(10, 20), 200);
  EXPECT_EQ(undo().UndoStepCount(), steps + 1);
  EXPECT_NE(play(R"([{"release": [60, 30]}])").find("the pointer is not down"), std::string::npos);
}

TEST_F(PaintEditTest, APlayedPenPressIsClampedAndMakesThePenKnown) {
  const std::vector<lm::host::PlayStep> steps = lm::host::ParsePlayScript(nlohmann::json::parse(
      R"([{"press": [10, 10], "pressure": 70000}, {"move": [12, 10], "pressure": -3}, {"release": [14, 10]}])"));
  ASSERT_EQ(steps.size(), 3u);
  EXPECT_EQ(steps[0].action.pressure, 65536);
  EXPECT_EQ(steps[1].action.pressure, 0);
  EXPECT_EQ(steps[2].action.pressure, -1) << "none given";
  EXPECT_THROW(lm::host::ParsePlayScript(nlohmann::json::parse(R"([{"clock": 5, "pressure": 1}])")),
               lm::host::PlayScriptError);
  EXPECT_EQ(painting().utilsSuite().IsPenPressureAvailable(), 0);
  lm::host::PlayScript(host(), steps);
  EXPECT_EQ(painting().utilsSuite().IsPenPressureAvailable(), 1);
  PaintLog log;
  modules.Send(probe, kTakeLog, &log);
  EXPECT_EQ(log.strokeSteps, 5) << "columns 10 to 14, each passed";
}

// The host's own commands on the session: the pixel clipboard, the repeated
// fill, the transparency preview and the states the tools' menus read.
TEST_F(PaintEditTest, ClipboardRepeatAndViewCommandsActOnTheSession) {
  lm::PESessionSuite& session = painting().sessionSuite();
  for (int32_t y = 10; y < 20; ++y) Plane(0).Set(y, 12, 7);
  ASSERT_EQ(Select(lm::kSelectionReplace, {10, 10, 20, 20}), 0);
  const lm::PixelCopyOptions options{{0, 0, 0}, 0, 72 << 16};
  session.CopyPixels(&options);
  EXPECT_EQ(Plane(0).Get(15, 12), 7) << "a copy leaves the pixels";
  const size_t steps = undo().UndoStepCount();
  session.CutPixels();
  EXPECT_EQ(Plane(0).Get(15, 12), 255) << "a cut clears them to the pen colour";
  EXPECT_EQ(undo().UndoStepCount(), steps + 1);
  // Paste: a floating selection at the top left; Paste Into: inside the selection.
  session.PastePixels();
  EXPECT_EQ(record().floating, 1);
  EXPECT_EQ(record().floatOffset, (lm::Point16{0, 0}));
  ASSERT_EQ(painting().Defloat(nullptr), 0);
  EXPECT_EQ(Plane(0).Get(5, 2), 7) << "the cut column, pasted at the corner";
  ASSERT_EQ(Select(lm::kSelectionReplace, {100, 100, 105, 110}), 0);
  session.PasteIntoSelection();
  EXPECT_EQ(record().floatOffset, (lm::Point16{100, 100}));
  ASSERT_EQ(painting().Defloat(nullptr), 0);
  EXPECT_EQ(Plane(0).Get(102, 102), 7);
  EXPECT_EQ(Plane(0).Get(108, 102), 200) << "masked by the selection: below it nothing lands";
  EXPECT_EQ(Selected(104, 102), 255);
  // Repeat: nothing before a fill, then the fill again.
  char name[16] = {};
  EXPECT_EQ(session.GetAgainCommandName(name, sizeof name), 0);
  ASSERT_EQ(session.FillSelection(image, nullptr, 0, 1, 0), 0);
  ASSERT_EQ(session.GetAgainCommandName(name, sizeof name), 1);
  EXPECT_STREQ(name, "Fill");
  Plane(1).Set(101, 101, 99);
  session.RepeatLastPaintCommand();
  EXPECT_EQ(Plane(1).Get(101, 101), 0);
  session.ToggleTransparencyPreview(image);
  EXPECT_EQ(record().transparencyPreview, 1);
  EXPECT_EQ(session.GetEditedObject(image), object);
  lm::PaintEditingFlags flags{1, 1, 1};
  ASSERT_EQ(session.GetEditingFlags(image, &flags), 0);
  EXPECT_EQ(flags.busy, 0);
  painting().Leave();
  EXPECT_EQ(session.GetEditedObject(image), 0);
  EXPECT_EQ(session.GetEditingFlags(image, &flags), lm::kImageBadArgument);
}

TEST_F(PaintEditTest, BadRequestsAreRefused) {
  auto* utils = &painting().utilsSuite();
  auto* session = &painting().sessionSuite();
  lm::PaintUndoItem* item = nullptr;
  EXPECT_EQ(utils->NewUndoItem(utils->selectionUndoProc, 96, &item), lm::kPaintBadRequest);
  EXPECT_EQ(item, nullptr);
  ASSERT_EQ(utils->NewUndoItem(utils->selectionUndoProc, lm::kSelectionUndoItemSize, &item), 0);
  lm::Channel* small = nullptr;
  ASSERT_EQ(host().services().channel->NewChannel(10, 10, 8, &small), 0);
  EXPECT_EQ(session->SetSelectionMask(image, item, small, nullptr, 1, 0), lm::kPaintBadRequest);
  lm::SelectionCombineRecord combine{};
  combine.operation = 1;
  combine.source = combine.result = small;
  EXPECT_EQ(utils->CombineSelectionTile(&combine, 2), lm::kPaintBadRequest);  // a 10 x 10 mask has one tile
  combine.operation = 9;
  EXPECT_EQ(utils->CombineSelectionTile(&combine, 1), lm::kPaintBadRequest);
  lm::ImageDoc* other = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, 5, 5, &other), 0);
  lm::PaintUndoItem* none = nullptr;
  EXPECT_EQ(session->SelectAll(other, &none), lm::kImageBadArgument);
  EXPECT_EQ(session->RunPaintFilter(image, reinterpret_cast<lm::PaintPlugIn*>(item), nullptr, 1, 0),
            lm::kPaintBadRequest);
  // A list disposed with its items: none is left.
  lm::PaintUndoList* list = nullptr;
  ASSERT_EQ(utils->NewUndoList(&list), 0);
  ASSERT_EQ(session->SelectAll(image, &none), 0);
  ASSERT_EQ(utils->AddUndoItem(list, none), 0);
  EXPECT_EQ(utils->AddUndoItem(list, none), lm::kPaintBadRequest);  // once only
  utils->DisposeUndoItem(item);
  const size_t live = painting().liveItems();
  undo().Clear();
  EXPECT_EQ(painting().liveItems(), live - 1);
  EXPECT_EQ(painting().liveLists(), 0u);
  host().services().channel->DisposeChannel(small);
}

TEST_F(PaintEditTest, ChannelPaletteHearsOnlyOfItself) {
  void* table = nullptr;
  ASSERT_EQ(host().broker().Acquire(lm::kChanPalSuiteName, 1, &table), 0);
  auto* palette = static_cast<lm::ChanPalSuite*>(table);
  palette->ChannelAdded(palette->GetPalette(), 3);
  palette->ShowChannel(reinterpret_cast<lm::ChannelPalette*>(image), 1);  // not the palette
  palette->Refresh(palette->GetPalette());
  EXPECT_EQ(painting().channelPaletteEvents(), (std::vector<std::string>{"added 3", "refresh"}));
  host().broker().Release(lm::kChanPalSuiteName, 1);
}

TEST_F(PaintEditTest, QuitLeavesNothingBehind) {
  ASSERT_EQ(Select(lm::kSelectionReplace, {10, 10, 100, 100}), 0);
  painting().Press({{50, 50}}, 0);
  EXPECT_GT(painting().liveItems(), 0u);
  modules.tools().QuitAll();
  EXPECT_EQ(painting().liveItems(), 0u);
  EXPECT_EQ(painting().liveLists(), 0u);
  EXPECT_EQ(host().broker().HeldBy(kCode), 0);
  EXPECT_EQ(undo().LiveRecords(), 0u);
}

}  // namespace

TEST_F(PaintEditTest, ClosingADocumentEndsItsPaintSessionAndDisposesItsImages) {
  painting().Leave();
  lm::host::Documents& documents = host().documents();
  // One paint object in a document to close, and one in a document that stays.
  auto placePaint = [&]() -> std::pair<lm::ObjectRef, lm::ImageDoc*> {
    const lm::ObjectRef placed = host().procs().NewObject();
    host().procs().MakeObjectOfKind(lm::kObjectPaint, placed);
    EXPECT_EQ(documents.Place(placed, documents.TargetLayer()->ref, 0), 0);
    lm::ImageDoc* made = nullptr;
    EXPECT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, 20, 30, &made), 0);
    host().images().SetPaintImage(placed, made);
    return {placed, made};
  };
  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const auto [kept, keptImage] = placePaint();
  const lm::DocumentRef staying = documents.FindObject(kept)->document;
  host().procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const auto [closed, closedImage] = placePaint();
  lm::ImageDoc* mask = nullptr;
  ASSERT_EQ(host().services().imageDoc->NewImageDoc(lm::kModeGray, 20, 30, &mask), 0);
  host().images().SetObjectMask(closed, mask);
  ASSERT_EQ(painting().Enter(closed), closedImage);
  ASSERT_EQ(Select(lm::kSelectionReplace, {2, 2, 10, 10}), 0);
  const lm::Channel* selection = host().procs().GetImageRecord(closedImage)->selectionMask;
  ASSERT_NE(selection, nullptr);

  ASSERT_EQ(documents.CloseDocument(documents.FindObject(closed)->document), 0);
  EXPECT_EQ(host().procs().IsPaintEditMode(), nullptr);
  EXPECT_EQ(host().images().FindImage(closedImage), nullptr);
  EXPECT_EQ(host().images().FindImage(mask), nullptr);
  EXPECT_EQ(host().procs().GetImageRecord(closedImage), nullptr);
  EXPECT_EQ(host().images().FindChannel(selection), nullptr);
  // The other document's picture is untouched.
  EXPECT_EQ(documents.FindObject(kept)->document, staying);
  EXPECT_EQ(host().images().PaintImage(kept), keptImage);
  EXPECT_NE(host().procs().GetImageRecord(keptImage), nullptr);
}
