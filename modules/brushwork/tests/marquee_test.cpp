// The Marquee by scripted drags on a 200 x 150 image: its shapes and
// constraints, the selection modes of a press, the transaction around it
// (undo, a refused press, failures that leave the selection), recording
// and replay with the checks of a replayed step, and the oval's mask
// against an independent ellipse.
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "brushwork_fixture.h"
#include "host/actions.h"
#include "host/undo.h"
#include "host_testing/run_command.h"
#include "host_testing/test_files.h"
#include "marquee_tool.h"
#include "platform/gdi.h"
#include "sdk/action_replay.h"
#include "sdk/services/action_service.h"
#include "sdk/services/page_service.h"
#include "tool_records.h"

namespace lm::brushwork {
namespace {

constexpr int32_t kRows = 150, kColumns = 200;
using host::PointerSample;

PointerSample At(double h, double v, std::optional<uint32_t> modifiers = std::nullopt) {
  return PointerSample(h, v, 0, modifiers);
}

class MarqueeTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    image_ = EditImage(kRows, kColumns);
    ASSERT_NE(image_, nullptr);
  }
  // A press with the tool of that code, along the samples.
  int32_t Drag(uint32_t code, const std::vector<PointerSample>& samples, uint16_t keys = 0) {
    host().procs().SelectPaletteTool(ToolOfCode(code));
    return host().painting().Press(samples, keys);
  }
  // The options through the tool's dialog, as the user gives them.
  void SetOptions(uint32_t code, const MarqueeOptions& options) {
    const bool oval = code == 16200;
    host().ui().script().SetValue(900, 1.0);
    host().ui().script().SetValue(902, oval ? options.ovalWidth : options.width);
    host().ui().script().SetValue(901, oval ? options.ovalHeight : options.height);
    host().ui().script().SetValue(900, options.fixedSize).PressItem(1);
    EXPECT_EQ(host().procs().DeliverMessage(ToolOfCode(code), TM_TOOL_OPTIONS, nullptr), 1);
  }
  // A drag past the image's edge scrolls the view: back to the whole image.
  void ShowWholeImage() {
    ImageRecord& record = ImageState(image_);
    for (int i = 0; i < 3; ++i) {
      for (int j = 0; j < 3; ++j) record.viewMatrix[i][j] = record.windowToImage[i][j] = i == j ? 1.0 : 0.0;
    }
  }
  // The pixels of the selection that differ from a hard rectangle.
  int32_t OffRect(Rect32 r) {
    int32_t off = 0;
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kColumns; ++x) {
        const bool inside = y >= r.top && y < r.bottom && x >= r.left && x < r.right;
        off += Selected(image_, y, x) != (inside ? 255 : 0);
      }
    }
    return off;
  }
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> mask;
    for (int32_t y = 0; y < kRows; ++y) {
      for (int32_t x = 0; x < kColumns; ++x) mask.push_back(Selected(image_, y, x));
    }
    return mask;
  }
  void SelectFirst(Rect16 rect) { ASSERT_EQ(host().painting().sessionSuite().SelectRect(image_, nullptr, &rect), 0); }

  ImageDoc* image_ = nullptr;
  const uint32_t kRect = FourCC("marq");
};

TEST_F(MarqueeTest, DragsGiveTheirShapesClampedToTheImage) {
  const MarqueeOptions free = kDefaultMarqueeOptions;
  MarqueeOptions tall = free;
  tall.fixedSize = 1;
  tall.width = 50;
  tall.height = 300;
  MarqueeOptions fixed = free;
  fixed.fixedSize = 1;
  fixed.width = 40;
  fixed.height = 30;
  const struct {
    const char* what;
    uint32_t tool;
    MarqueeOptions options;
    std::vector<PointerSample> samples;
    uint32_t held;  // modifiers during the drag
    Rect32 expected;
  } cases[] = {
      {"rectangle", FourCC("marq"), free, {At(20, 10), At(50, 30), At(80, 50)}, 0, {10, 20, 50, 80}},
      {"dragged up and left", FourCC("marq"), free, {At(80, 50), At(20, 10)}, 0, {10, 20, 50, 80}},
      {"past the edge", FourCC("marq"), free, {At(150, 100), At(260, 190)}, 0, {100, 150, 150, 200}},
      {"centred with Ctrl", FourCC("marq"), free, {At(100, 75), At(120, 85)}, kModifierControl, {65, 80, 85, 120}},
      {"square with Shift", FourCC("marq"), free, {At(50, 50), At(80, 60)}, kModifierShift, {50, 50, 80, 80}},
      {"square stops at the edge",
       FourCC("marq"),
       free,
       {At(180, 20), At(199, 60)},
       kModifierShift,
       {20, 180, 40, 200}},
      {"fixed size taller than the image", FourCC("marq"), tall, {At(30, 40), At(40, 45)}, 0, {0, 40, 150, 90}},
      {"fixed size clicked", FourCC("marq"), fixed, {At(30, 40)}, 0, {40, 30, 70, 70}},
      {"fixed size clicked with Alt", FourCC("marq"), fixed, {At(30, 40)}, kModifierAlt, {25, 10, 55, 50}},
      {"row clicked", 16210, free, {At(30, 33)}, 0, {33, 0, 34, 200}},
      {"row dragged", 16210, free, {At(30, 33), At(60, 90)}, 0, {90, 0, 91, 200}},
      {"column dragged", 16220, free, {At(30, 33), At(70, 10)}, 0, {0, 70, 150, 71}},
  };
  for (const auto& c : cases) {
    host().painting().sessionSuite().SelectNone(image_, nullptr);
    ShowWholeImage();
    if (c.tool == FourCC("marq")) SetOptions(c.tool, c.options);
    host().ui().SetModifiers(c.held);
    EXPECT_EQ(Drag(c.tool, c.samples), 1) << c.what;
    host().ui().SetModifiers(0);
    EXPECT_EQ(OffRect(c.expected), 0) << c.what;
  }
  EXPECT_TRUE(host().painting().reports().empty());
}

TEST_F(MarqueeTest, AClickWithoutADragSelectsNothingNew) {
  EXPECT_EQ(Drag(kRect, {At(40, 40)}), 1);
  EXPECT_EQ(ImageState(image_).selectionMask, nullptr);
  SelectFirst({10, 10, 20, 20});
  EXPECT_EQ(Drag(kRect, {At(100, 100)}), 1) << "outside the selection: a replacing empty shape";
  EXPECT_EQ(ImageState(image_).selectionMask, nullptr);
  EXPECT_TRUE(host().painting().reports().empty());
}

TEST_F(MarqueeTest, ShiftAtThePressAddsAndSquaresOnlyAfterItIsPressedAgain) {
  SelectFirst({10, 10, 40, 40});
  // Held from the press on: an added rectangle, no square.
  EXPECT_EQ(Drag(kRect, {At(100, 60), At(120, 70, kModifierShift), At(140, 80, kModifierShift)}, kPaintKeyShift), 1);
  EXPECT_EQ(Selected(image_, 20, 20), 255) << "added to";
  EXPECT_EQ(Selected(image_, 79, 139), 255);
  EXPECT_EQ(Selected(image_, 85, 110), 0) << "not a square";
  // Let go and pressed again: a square.
  EXPECT_EQ(Drag(kRect, {At(100, 100), At(110, 105, kModifierShift), At(112, 106, 0), At(170, 130, kModifierShift)},
                 kPaintKeyShift),
            1);
  host().ui().SetModifiers(0);
  EXPECT_EQ(Selected(image_, 20, 20), 255);
  EXPECT_EQ(Selected(image_, 140, 120), 255) << "in the square";
  EXPECT_EQ(Selected(image_, 110, 160), 0) << "not the rectangle";
  EXPECT_EQ(Selected(image_, 149, 149), 255) << "the square stops at the image's bottom";
  EXPECT_EQ(Selected(image_, 149, 150), 0);
}

TEST_F(MarqueeTest, APressInsideTheSelectionIsLeftToTheHost) {
  SelectFirst({10, 10, 60, 60});
  host().actions().StartRecording();
  const std::vector<uint8_t> before = Mask();
  EXPECT_EQ(Drag(kRect, {At(20, 20), At(80, 80)}), 0);
  EXPECT_EQ(Mask(), before);
  EXPECT_TRUE(host().actions().steps().empty());
  // Subtracting from inside is the tool's.
  EXPECT_EQ(Drag(kRect, {At(20, 20), At(30, 30)}, kPressSubtractKey), 1);
  EXPECT_EQ(Selected(image_, 25, 25), 0);
  EXPECT_EQ(Selected(image_, 50, 50), 255);
}

TEST_F(MarqueeTest, EachModeCombinesAndUndoAndRedoRestoreTheMasks) {
  SelectFirst({10, 10, 60, 60});
  const size_t lists = host().painting().liveLists();
  const struct {
    uint32_t tool;
    uint16_t keys;
    uint8_t expected[3];  // at (20, 20) only in the old, (50, 50) in both, (80, 80) only in the new
  } cases[] = {
      {FourCC("marq"), kPaintKeyShift, {255, 255, 255}},
      {FourCC("marq"), kPressSubtractKey, {255, 0, 0}},
      {FourCC("marq"), kPaintKeyShift | kPressSubtractKey, {0, 255, 0}},
      {16200, kPaintKeyShift | kPressSubtractKey, {0, 255, 0}},
  };
  for (const auto& c : cases) {
    SelectFirst({10, 10, 60, 60});
    const std::vector<uint8_t> before = Mask();
    ASSERT_EQ(Drag(c.tool, {At(40, 40), At(100, 100)}, c.keys), 1);
    const uint8_t seen[3] = {Selected(image_, 20, 20), Selected(image_, 50, 50), Selected(image_, 80, 80)};
    EXPECT_EQ(std::vector<uint8_t>(seen, seen + 3), std::vector<uint8_t>(c.expected, c.expected + 3)) << c.keys;
    const std::vector<uint8_t> after = Mask();
    ASSERT_EQ(host().undo().UndoStep(), 0);
    EXPECT_EQ(Mask(), before) << c.keys;
    ASSERT_EQ(host().undo().RedoStep(), 0);
    EXPECT_EQ(Mask(), after) << c.keys;
  }
  EXPECT_EQ(host().painting().liveLists(), lists + 4) << "one list a step, in the history";
}

// The combine record and the changed area as the session gets them.
struct Seen {
  int16_t operation = 0;
  int32_t invert = -1;
  bool changedArea = false;
  int32_t merge = -1;
};
Seen gSeen;
PaintUtilsSuite gRealUtils;
PESessionSuite gRealSession;

TEST_F(MarqueeTest, TheCombineRecordAndTheChangedAreaFollowTheMode) {
  gRealUtils = host().painting().utilsSuite();
  gRealSession = host().painting().sessionSuite();
  PaintUtilsSuite utils = gRealUtils;
  PESessionSuite session = gRealSession;
  utils.CombineSelectionTile = [](const SelectionCombineRecord* record, int32_t tile) {
    gSeen.operation = record->operation;
    gSeen.invert = record->invert;
    return gRealUtils.CombineSelectionTile(record, tile);
  };
  session.SetSelectionMask = [](ImageDoc* image, PaintUndoItem* item, Channel* mask, const Rect16* changed,
                                int32_t reserved, int32_t merge) {
    gSeen.changedArea = changed != nullptr;
    gSeen.merge = merge;
    return gRealSession.SetSelectionMask(image, item, mask, changed, reserved, merge);
  };
  const SelectionTarget target{image_, &utils, &session};
  const struct {
    int16_t mode;
    Seen expected;
  } cases[] = {
      {kSelectionReplace, {1, 0, false, 0}},
      {kSelectionAdd, {3, 0, true, 1}},
      {kSelectionSubtract, {2, 1, true, 1}},
      {kSelectionIntersect, {2, 0, false, 1}},
  };
  for (const auto& c : cases) {
    SelectFirst({10, 10, 60, 60});
    gSeen = {};
    PaintUndoItem* item = nullptr;
    // The row tool's rectangle goes through the mask whatever the mode.
    ASSERT_EQ(BuildMarqueeSelection({target, kMarqueeRow, {30, 0, 31, kColumns}, c.mode}, &item), 0) << c.mode;
    EXPECT_EQ(gSeen.operation, c.expected.operation) << c.mode;
    EXPECT_EQ(gSeen.invert, c.expected.invert) << c.mode;
    EXPECT_EQ(gSeen.changedArea, c.expected.changedArea) << c.mode;
    EXPECT_EQ(gSeen.merge, c.expected.merge) << c.mode;
    utils.DisposeUndoItem(item);
  }
  // The rectangle Marquee replaces through the host's rectangle selection.
  gSeen = {};
  PaintUndoItem* item = nullptr;
  ASSERT_EQ(BuildMarqueeSelection({target, kMarqueeRect, {30, 30, 40, 40}, kSelectionReplace}, &item), 0);
  EXPECT_EQ(gSeen.operation, 0) << "no mask was combined";
  EXPECT_EQ(OffRect({30, 30, 40, 40}), 0);
  utils.DisposeUndoItem(item);
}

TEST_F(MarqueeTest, AnEmptyShapeFailsInAddAndClearsWhenReplacing) {
  SelectFirst({10, 10, 60, 60});
  const SelectionTarget target{image_, &host().painting().utilsSuite(), &host().painting().sessionSuite()};
  PaintUndoItem* item = nullptr;
  const Rect32 empty{40, 40, 40, 40};
  EXPECT_EQ(BuildMarqueeSelection({target, kMarqueeRect, empty, kSelectionAdd}, &item), kResultCancelled);
  EXPECT_EQ(item, nullptr);
  EXPECT_EQ(Selected(image_, 20, 20), 255);
  // Through a press: nothing changes, nothing is left behind.
  const size_t steps = host().undo().UndoStepCount(), lists = host().painting().liveLists();
  const size_t items = host().painting().liveItems();
  EXPECT_EQ(Drag(kRect, {At(40, 40)}, kPaintKeyShift), 1);
  EXPECT_EQ(Selected(image_, 20, 20), 255);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host().painting().liveLists(), lists);
  EXPECT_EQ(host().painting().liveItems(), items);
  // Without modifiers the same shape clears the selection.
  EXPECT_EQ(Drag(kRect, {At(100, 100)}), 1);
  EXPECT_EQ(ImageState(image_).selectionMask, nullptr);
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
}

TEST_F(MarqueeTest, ASelectionThatFailsAfterItsMaskIsInstalledLeavesTheOldOne) {
  SelectFirst({10, 10, 60, 60});
  const std::vector<uint8_t> before = Mask();
  const size_t steps = host().undo().UndoStepCount(), lists = host().painting().liveLists();
  const size_t items = host().painting().liveItems();
  host().actions().StartRecording();
  // The recording of the step fails: the change is taken back.
  ActionService& actions = *host().services().action;
  const auto record = actions.RecordAction;
  static ActionService* taking;
  taking = &actions;
  actions.RecordAction = [](uint32_t, uint32_t, ActionDescriptor* descriptor, int32_t) -> int32_t {
    taking->DisposeDescriptor(descriptor);
    return -108;
  };
  EXPECT_EQ(Drag(kRect, {At(40, 40), At(100, 100)}, kPaintKeyShift), 1);
  actions.RecordAction = record;
  EXPECT_EQ(Mask(), before);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host().painting().liveLists(), lists);
  EXPECT_EQ(host().painting().liveItems(), items);
  ASSERT_EQ(host().painting().reports().size(), 1u);
  EXPECT_EQ(host().painting().reports()[0], "could not use the marquee: -108");
}

TEST_F(MarqueeTest, ARecordedSelectionReplaysToTheSameMask) {
  host().actions().StartRecording();
  SelectFirst({10, 10, 60, 60});
  ASSERT_EQ(Drag(16200, {At(40, 30), At(150, 120)}, kPaintKeyShift), 1);
  ASSERT_EQ(host().actions().steps().size(), 1u);
  host().actions().StopRecording();
  const std::vector<uint8_t> recorded = Mask();
  SelectFirst({10, 10, 60, 60});
  ASSERT_NE(Mask(), recorded);
  EXPECT_EQ(host().actions().Play(), 0);
  EXPECT_EQ(Mask(), recorded);
  EXPECT_TRUE(host().alerts().shown().empty());
}

TEST_F(MarqueeTest, ABadReplayedStepIsRefusedWithTheAlertAndChangesNothing) {
  host().actions().StartRecording();
  ASSERT_EQ(Drag(FourCC("marq"), {At(20, 10), At(80, 50)}), 1);
  host().actions().StopRecording();
  ASSERT_EQ(host().actions().steps().size(), 1u);
  host::RecordedStep& step = host().actions().steps()[0];
  const std::vector<DescriptorItem> good = step.descriptor->items;
  ASSERT_EQ(good.size(), 7u);
  const auto integer = [](int32_t v) {
    return std::vector<uint8_t>{uint8_t(v), uint8_t(v >> 8), uint8_t(v >> 16), uint8_t(v >> 24)};
  };
  using Edit = std::function<void(std::vector<DescriptorItem>&)>;
  const struct {
    const char* what;
    Edit edit;
  } cases[] = {
      {"bottom below the image", [&](auto& items) { items[3].value = integer(kRows + 1); }},
      {"bottom above the image", [&](auto& items) { items[3].value = integer(-1); }},
      {"negative left", [&](auto& items) { items[2].value = integer(-5); }},
      {"unknown mode", [&](auto& items) { items[6].value = integer(35830); }},
      {"a missing side", [&](auto& items) { items.erase(items.begin() + 4); }},
      {"a side of the wrong type", [&](auto& items) { items[1].type = kTypeEnumerated; }},
      {"a side twice", [&](auto& items) { items[2] = items[1]; }},
      {"an unknown key", [&](auto& items) { items[5].key = 35900; }},
      {"no version first", [&](auto& items) { std::swap(items[0], items[1]); }},
      {"a row two pixels high", [&](auto& items) { items[5].value = integer(35823); }},
  };
  host().painting().sessionSuite().SelectNone(image_, nullptr);
  SelectFirst({100, 100, 120, 120});
  const std::vector<uint8_t> before = Mask();
  const size_t steps = host().undo().UndoStepCount();
  for (const auto& c : cases) {
    step.descriptor->items = good;
    c.edit(step.descriptor->items);
    const size_t alerts = host().alerts().shown().size();
    EXPECT_EQ(host().actions().PlayStep(step), 0) << c.what;
    ASSERT_EQ(host().alerts().shown().size(), alerts + 1) << c.what;
    EXPECT_EQ(host().alerts().shown().back().message, "This step cannot run here.") << c.what;
    EXPECT_EQ(Mask(), before) << c.what;
    EXPECT_EQ(host().undo().UndoStepCount(), steps) << c.what;
  }
  // Stopping at the alert stops the replay.
  step.descriptor->items = good;
  step.descriptor->items[2].value = integer(-5);
  host().alerts().Answer({2});
  EXPECT_EQ(host().actions().PlayStep(step), kActionStoppedByUser);
  // The good step still runs.
  step.descriptor->items = good;
  EXPECT_EQ(host().actions().PlayStep(step), 0);
  EXPECT_EQ(OffRect({10, 20, 50, 80}), 0);
}

TEST_F(MarqueeTest, WithoutAnEditedImageAReplayedStepCannotRun) {
  host().actions().StartRecording();
  ASSERT_EQ(Drag(FourCC("marq"), {At(20, 10), At(80, 50)}), 1);
  host().actions().StopRecording();
  host().painting().Leave();
  EXPECT_EQ(host().actions().Play(), 0);
  ASSERT_EQ(host().alerts().shown().size(), 1u);
  EXPECT_EQ(host().alerts().shown()[0].message, "This step cannot run here.");
}

// The oval's mask against PIL's ellipse of the same box: 255 inside and 0
// outside, away from the edge.
TEST_F(MarqueeTest, TheShapeIsShownInXorWhileDraggedAndTakenOffAtTheEnd) {
  const platform::HWND window = host().procs().GetMainWindow();
  ASSERT_NE(window, nullptr);
  const auto pixel = [&](int x, int y) {
    const platform::HDC dc = platform::GetDC(window);
    const platform::COLORREF colour = platform::GetPixel(dc, x, y);
    platform::ReleaseDC(window, dc);
    return colour;
  };
  // Points on the last rectangle's four edges.
  const std::vector<std::pair<int, int>> edge = {{40, 30}, {100, 30}, {150, 60}, {100, 90}, {40, 60}};
  std::vector<platform::COLORREF> before;
  for (const auto& [x, y] : edge) before.push_back(pixel(x, y));
  for (const uint32_t code : {kRect, uint32_t(16200)}) {
    host().painting().sessionSuite().SelectNone(image_, nullptr);
    platform::ClearRecordedGdiCalls();
    platform::SetRecordingDefault(true);
    ASSERT_EQ(Drag(code, {At(40, 30), At(90, 60), At(150, 90), At(150, 90)}), 1);
    platform::SetRecordingDefault(false);
    int drawn = 0;
    for (const platform::GdiCall& call : platform::RecordedGdiCalls()) {
      if (call.window != window) continue;
      if (call.name == (code == kRect ? "Polygon" : "Ellipse")) ++drawn;
    }
    // The two shapes the pointer made, each drawn and taken off again (the
    // shape at the press is empty); a rectangle is four edges.
    EXPECT_EQ(drawn, code == kRect ? 4 * 4 : 4) << code;
    for (size_t i = 0; i < edge.size(); ++i)
      EXPECT_EQ(pixel(edge[i].first, edge[i].second), before[i]) << code << " at " << edge[i].first;
  }
}

TEST_F(MarqueeTest, AClickInsideAnObjectOverTheImageSelectsItsFrame) {
  // A rectangle over the image's window pixels (20, 30) to (60, 90).
  FixedPoint topLeft{}, bottomRight{};
  const WindowPoint a{20, 30}, b{60, 90};
  host().procs().WindowToDocPoint(&a, &topLeft);
  host().procs().WindowToDocPoint(&b, &bottomRight);
  const ObjectRef frame = host().procs().NewObject();
  ASSERT_EQ(host().procs().MakeObjectOfKind(kObjectRect, frame), 0);
  const FixedRect rect{topLeft.v, topLeft.h, bottomRight.v, bottomRight.h};
  host().procs().SetObjectFrame(frame, &rect);
  const ObjectPosition top{0, 0, 0};
  ASSERT_EQ(host().services().page->PlaceObjectAt(&top, frame), 0);

  EXPECT_EQ(Drag(kRect, {At(10, 10)}), 1) << "a click outside it";
  EXPECT_EQ(ImageState(image_).selectionMask, nullptr);
  EXPECT_EQ(Drag(kRect, {At(50, 40)}), 1);
  EXPECT_EQ(OffRect({20, 30, 60, 90}), 0);
  // A drag is the user's own shape.
  host().painting().sessionSuite().SelectNone(image_, nullptr);
  EXPECT_EQ(Drag(kRect, {At(50, 40), At(55, 45)}), 1);
  EXPECT_EQ(OffRect({40, 50, 45, 55}), 0);
}

TEST_F(MarqueeTest, TheGroupShowsTheToolLastChosenAndNoToolHasAPaintEntry) {
  EXPECT_EQ(host().procs().GetShownToolInGroup(kRect), ToolOfCode(kRect)) << "the first tool at the start";
  host().procs().SelectPaletteTool(ToolOfCode(16210));
  EXPECT_EQ(host().procs().GetShownToolInGroup(kRect), ToolOfCode(16210));
  for (const uint32_t code : {kRect, uint32_t(16200), uint32_t(16210), uint32_t(16220)}) {
    PaintFilterRecord record{7, reinterpret_cast<PaintPlugIn*>(&record)};
    EXPECT_EQ(host().procs().DeliverMessage(ToolOfCode(code), TM_TOOL_GET_PLUGIN, &record), 1) << code;
    EXPECT_EQ(record.hasFilter, 0);
    EXPECT_EQ(record.filter, nullptr);
    EXPECT_EQ(host().procs().GetPaletteToolData(ToolOfCode(code))->position,
              code == kRect ? 1 : int32_t(code - 16200) / 10 + 2);
  }
}

TEST_F(MarqueeTest, TheOvalMatchesAnIndependentEllipseAwayFromItsEdge) {
  ASSERT_EQ(Drag(16200, {At(30, 20), At(170, 130)}), 1);
  const testing::TempFolder dir;
  const std::string maskPath = (dir.path() / "mask.raw").string();
  {
    std::ofstream out(maskPath, std::ios::binary);
    const std::vector<uint8_t> mask = Mask();
    out.write(reinterpret_cast<const char*>(mask.data()), std::streamsize(mask.size()));
  }
  const std::string script = (dir.path() / "compare.py").string();
  {
    std::ofstream out(script);
    out << "import sys\n"
           "from PIL import Image, ImageDraw\n"
           "w, h = 200, 150\n"
           "mask = open(sys.argv[1], 'rb').read()\n"
           "ref = Image.new('L', (w, h), 0)\n"
           "ImageDraw.Draw(ref).ellipse((30, 20, 169, 129), fill=255)\n"
           "ref = ref.load()\n"
           "def near_edge(x, y):\n"
           "    v = ref[x, y]\n"
           "    for dy in range(-2, 3):\n"
           "        for dx in range(-2, 3):\n"
           "            if 0 <= x + dx < w and 0 <= y + dy < h and ref[x + dx, y + dy] != v:\n"
           "                return True\n"
           "    return False\n"
           "bad = checked = 0\n"
           "for y in range(h):\n"
           "    for x in range(w):\n"
           "        if near_edge(x, y):\n"
           "            continue\n"
           "        checked += 1\n"
           "        if mask[y * w + x] != ref[x, y]:\n"
           "            bad += 1\n"
           "print(checked, bad)\n";
  }
  int status = -1;
  const std::string output = testing::RunCommand(std::string(LUMARO_PYTHON) + " " + script + " " + maskPath, &status);
  ASSERT_EQ(status, 0) << output;
  int checked = 0, bad = -1;
  ASSERT_EQ(std::sscanf(output.c_str(), "%d %d", &checked, &bad), 2) << output;
  EXPECT_GT(checked, kRows * kColumns / 2);
  EXPECT_EQ(bad, 0) << output;
}

}  // namespace
}  // namespace lm::brushwork
