// The selection commands: the four kernels on fixture masks, the radius
// limits of the menu, which command moves the selection's bounds, menu
// enabling, and a command that runs out of memory midway. The masks on
// whole images are checked against ImageMagick and scipy on the command
// line (tests/cli/selection_commands_test.sh).
#include <cstring>
#include <functional>
#include <vector>

#include "brushwork_fixture.h"
#include "channel_mask.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "host/undo.h"
#include "sdk/messages.h"
#include "sdk/services/image_doc_service.h"
#include "selection_commands.h"
#include "selection_modify.h"

namespace lm::brushwork {
namespace {

using Kernel = void (*)(int32_t, int32_t, int32_t, const uint8_t*, uint8_t*, int32_t);
void Border(int32_t r, int32_t rows, int32_t columns, const uint8_t* source, uint8_t* result, int32_t stride) {
  BorderMask(r, rows, columns, const_cast<uint8_t*>(source), result, stride);
}

// The kernel on `mask` (rows of text, '#' 255, '+' 100, '.' 0), zero around it.
std::vector<std::vector<int>> RunKernel(Kernel kernel, int32_t r, const std::vector<const char*>& mask) {
  const int32_t rows = int32_t(mask.size()), columns = int32_t(std::strlen(mask[0]));
  const int32_t stride = columns + 2 * r;
  std::vector<uint8_t> buffer(size_t(rows + 2 * r) * stride, 0), result(size_t(rows) * columns);
  for (int32_t y = 0; y < rows; ++y) {
    for (int32_t x = 0; x < columns; ++x)
      buffer[size_t(y + r) * stride + x + r] = mask[y][x] == '#' ? 255 : mask[y][x] == '+' ? 100 : 0;
  }
  kernel(r, rows, columns, buffer.data() + size_t(r) * stride + r, result.data(), stride);
  std::vector<std::vector<int>> out(rows);
  for (int32_t y = 0; y < rows; ++y) out[y].assign(result.begin() + y * columns, result.begin() + (y + 1) * columns);
  return out;
}

// The kernels show their progress through the host.
class SelectionKernelTest : public BrushworkTest {
 protected:
  void SetUp() override { Start(); }
};

TEST_F(SelectionKernelTest, FixtureMasks) {
  const std::vector<const char*> dot = {".......", ".......", ".......", "...#...", ".......", ".......", "......."};
  const std::vector<const char*> square = {"........", "........", "..####..", "..####..",
                                           "..####..", "..####..", "........", "........"};
  const struct {
    const char* what;
    Kernel kernel;
    int32_t r;
    std::vector<const char*> mask;
    int32_t row;
    std::vector<int> expected;
  } cases[] = {
      {"expand 1: the full 3 x 3", &ExpandMask, 1, dot, 2, {0, 0, 255, 255, 255, 0, 0}},
      {"expand 2: the 5 x 5 without its corners, top row", &ExpandMask, 2, dot, 1, {0, 0, 255, 255, 255, 0, 0}},
      {"expand 2: the 5 x 5, middle row", &ExpandMask, 2, dot, 3, {0, 255, 255, 255, 255, 255, 0}},
      {"contract 1 of the square", &ContractMask, 1, square, 3, {0, 0, 0, 255, 255, 0, 0, 0}},
      {"contract 1 at the edge", &ContractMask, 1, {"###", "###", "###"}, 0, {0, 0, 0}},
      {"smooth 1: four of nine cells go", &SmoothMask, 1, {"#.#", "...", "#.#"}, 1, {0, 0, 0}},
      {"smooth 1: five of nine keep their mean", &SmoothMask, 1, {"#.#", ".+.", "#.#"}, 1, {0, 224, 0}},
      {"border 1: the line and 127 beside it", &Border, 1, square, 3, {0, 127, 255, 127, 127, 255, 127, 0}},
      {"border 2: across the outline, 170 and 85", &Border, 2, square, 3, {170, 255, 255, 170, 170, 255, 255, 170}},
      {"border 2: beyond the line", &Border, 2, square, 0, {0, 85, 170, 170, 170, 170, 85, 0}},
  };
  for (const auto& c : cases) EXPECT_EQ(RunKernel(c.kernel, c.r, c.mask)[c.row], c.expected) << c.what;
}

// Smooth on random masks wider than a vector, against the rule itself: a
// pixel keeps the integer mean of the nonzero cells of its (2r + 1)^2
// window (zero outside) when more than half of the cells are nonzero. A
// full mask at the largest radius gives every column its largest sum; at
// radius 31 the largest window that shares one word between its count and
// its sum, at 32 the smallest that does not.
TEST_F(SelectionKernelTest, SmoothEqualsTheMajorityMeanOnRandomMasks) {
  uint32_t seed = 7;
  const auto next = [&seed] { return seed = seed * 1664525u + 1013904223u, seed >> 24; };
  const struct {
    int32_t r, rows, columns;
    bool full;
  } cases[] = {{1, 37, 301, false},  {4, 37, 301, false}, {16, 37, 301, false}, {31, 70, 149, true},
               {31, 70, 149, false}, {32, 70, 151, true}, {64, 140, 150, true}};
  for (const auto& [r, rows, columns, full] : cases) {
    const int32_t stride = columns + 2 * r;
    std::vector<uint8_t> padded(size_t(rows + 2 * r) * stride, 0), result(size_t(rows) * columns);
    for (int32_t y = 0; y < rows; ++y)
      for (int32_t x = 0; x < columns; ++x)
        padded[size_t(y + r) * stride + x + r] = full ? 255 : next() < 150 ? uint8_t(1 + next() % 255) : 0;
    const uint8_t* origin = padded.data() + size_t(r) * stride + r;
    SmoothMask(r, rows, columns, origin, result.data(), stride);
    int64_t wrong = 0;
    for (int32_t y = 0; y < rows; ++y) {
      for (int32_t x = 0; x < columns; ++x) {
        int64_t cells = 0, total = 0;
        for (int32_t dy = -r; dy <= r; ++dy)
          for (int32_t dx = -r; dx <= r; ++dx) {
            const uint8_t v = origin[int64_t(y + dy) * stride + x + dx];
            cells += v != 0;
            total += v;
          }
        const int64_t side = 2 * r + 1;
        wrong += result[size_t(y) * columns + x] != (cells > side * side / 2 ? total / cells : 0);
      }
    }
    EXPECT_EQ(wrong, 0) << "radius " << r;
  }
}

class SelectionCommandsTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    image_ = EditImage(120, 160);
    ASSERT_NE(image_, nullptr);
    Select({40, 50, 80, 100});
  }
  void Select(Rect16 rect) { ASSERT_EQ(host().painting().sessionSuite().SelectRect(image_, nullptr, &rect), 0); }
  void Menu(int32_t command, int32_t radius) {
    host().ui().script().SetValue(10, radius).PressItem(1);
    MenuCommandRecord record{nullptr, command};
    Send(TM_MENU_COMMAND, &record);
  }
  std::vector<uint8_t> Mask() {
    std::vector<uint8_t> mask;
    for (int32_t y = 0; y < 120; ++y) {
      for (int32_t x = 0; x < 160; ++x) mask.push_back(Selected(image_, y, x));
    }
    return mask;
  }
  ImageDoc* image_ = nullptr;
};

TEST_F(SelectionCommandsTest, TheMenuTakesRadiiUpTo16AndBorderUpTo64AndTheBoundsFollowTheMask) {
  Menu(113, 40);  // Expand: at most 16
  EXPECT_EQ(Selected(image_, 40 - 16, 75), 255);
  EXPECT_EQ(Selected(image_, 40 - 17, 75), 0);
  const Rect16 expanded = ImageState(image_).selectionBounds;
  EXPECT_EQ(expanded.top, 40 - 16);
  EXPECT_EQ(expanded.bottom, 80 + 16);
  Menu(114, 3);
  EXPECT_EQ(ImageState(image_).selectionBounds.top, expanded.top + 3);
  EXPECT_EQ(Selected(image_, 40 - 13, 75), 255);
  EXPECT_EQ(Selected(image_, 40 - 14, 75), 0);
  Select({40, 50, 80, 100});
  Menu(111, 40);  // Border: up to 64, its ramp 40 pixels and more
  EXPECT_GT(Selected(image_, 40 - 30, 75), 0);
  // The bounds take in the ramp.
  EXPECT_LE(ImageState(image_).selectionBounds.top, 40 - 30);
  EXPECT_TRUE(host().alerts().shown().empty());
  // A replayed radius above 64 is refused before anything changes.
  EXPECT_EQ(ModifySelectionMask(65, kModifyExpand), kImageBadArgument);
}

TEST_F(SelectionCommandsTest, AnOutOfMemoryMidwayLeavesTheSelectionAndTheHistory) {
  const std::vector<uint8_t> before = Mask();
  const size_t steps = host().undo().UndoStepCount(), lists = host().painting().liveLists(),
               items = host().painting().liveItems();
  for (const int16_t mode : {kModifyExpand, kModifyContract, kModifySmooth, kModifyBorder}) {
    host().memory().SetLimit(host().memory().liveBytes());
    EXPECT_EQ(ModifySelectionMask(4, mode), kResultOutOfMemory) << mode;
    host().memory().SetLimit(host::Memory::kDefaultLimit);
  }
  for (const int16_t mode : {kGrowMode, kSimilarMode}) {
    host().memory().SetLimit(host().memory().liveBytes());
    EXPECT_NE(GrowOrSimilar(mode), 0) << mode;
    host().memory().SetLimit(host::Memory::kDefaultLimit);
  }
  EXPECT_EQ(Mask(), before);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host().painting().liveLists(), lists);
  EXPECT_EQ(host().painting().liveItems(), items);
  // And with memory, one undo step that Undo takes back.
  ASSERT_EQ(ModifySelectionMask(4, kModifyExpand), 0);
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
  EXPECT_EQ(host().undo().UndoText(), "Undo Expand Selection");
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Mask(), before);
}

TEST_F(SelectionCommandsTest, TheCommandsAreEnabledOnlyWithASelectionInAnEditedImage) {
  // The module's item of that number in the host's menus.
  const std::function<MenuNode*(const std::vector<MenuNode*>&, int32_t)> find = [&](const std::vector<MenuNode*>& items,
                                                                                    int32_t number) -> MenuNode* {
    for (MenuNode* item : items) {
      if (item->owner == kPaintCode && item->number == number) return item;
      if (MenuNode* inner = find(item->items, number); inner != nullptr) return inner;
    }
    return nullptr;
  };
  const auto enabled = [&](int32_t command) {
    MenuNode* item = nullptr;
    for (const host::HostMenu& menu : host().ui().hostMenus()) {
      if (item == nullptr) item = find(menu.items, command);
    }
    EXPECT_NE(item, nullptr) << command;
    if (item == nullptr) return false;
    item->enabled = false;
    MenuCommandRecord record{item, command};
    Send(TM_MENU_ENABLE, &record);
    return item->enabled;
  };
  for (const int32_t command : {111, 112, 113, 114, 115, 116, 7247}) EXPECT_TRUE(enabled(command)) << command;
  host().painting().sessionSuite().SelectNone(image_, nullptr);
  for (const int32_t command : {111, 116, 7247}) EXPECT_FALSE(enabled(command)) << command;
  Select({1, 1, 5, 5});
  host().painting().Leave();
  for (const int32_t command : {111, 112, 113, 114, 115, 116, 7247}) EXPECT_FALSE(enabled(command)) << command;
}

TEST_F(SelectionCommandsTest, ASelectionTouchingEveryEdgeAndAOnePixelImage) {
  ASSERT_EQ(host().painting().sessionSuite().SelectAll(image_, nullptr), 0);
  ASSERT_EQ(ModifySelectionMask(3, kModifyContract), 0);
  EXPECT_EQ(Selected(image_, 2, 75), 0);
  EXPECT_EQ(Selected(image_, 3, 75), 255);
  EXPECT_EQ(Selected(image_, 119 - 3, 159 - 3), 255);
  EXPECT_EQ(Selected(image_, 119 - 2, 75), 0);
  host().painting().Leave();
  image_ = EditImage(1, 1);
  ASSERT_NE(image_, nullptr);
  // Smooth leaves a lone pixel no majority, Contract takes it away: the
  // selection is gone after either.
  for (const int16_t mode : {kModifyExpand, kModifySmooth, kModifyBorder, kModifyContract}) {
    ASSERT_EQ(host().painting().sessionSuite().SelectAll(image_, nullptr), 0);
    EXPECT_EQ(ModifySelectionMask(5, mode), 0) << mode;
    EXPECT_EQ(Selected(image_, 0, 0), mode == kModifySmooth || mode == kModifyContract ? 0 : 255) << mode;
  }
  ASSERT_EQ(host().painting().sessionSuite().SelectAll(image_, nullptr), 0);
  EXPECT_EQ(GrowOrSimilar(kGrowMode), 0);
  EXPECT_EQ(GrowOrSimilar(kSimilarMode), 0);
  EXPECT_EQ(Selected(image_, 0, 0), 255);
  SaveSelectionAsChannel();
  EXPECT_EQ(ImageState(image_).document->channelCount, 4);
}

TEST_F(SelectionCommandsTest, SaveSelectionSaysWhyItMadeNoChannelAndLeavesTheImageOnFailure) {
  ImageDoc& doc = *ImageState(image_).document;
  const size_t steps = host().undo().UndoStepCount();
  // Out of memory midway: no channel, no step, and the user is told.
  host().memory().SetLimit(host().memory().liveBytes());
  SaveSelectionAsChannel();
  host().memory().SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(doc.channelCount, 3);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
  ASSERT_EQ(host().alerts().shown().size(), 1u);
  EXPECT_NE(host().alerts().shown()[0].message.find("save the selection"), std::string::npos);
  // Saved, it takes the id the failed one gave back.
  SaveSelectionAsChannel();
  ASSERT_EQ(doc.channelCount, 4);
  EXPECT_STREQ(doc.channels[3].name, "#4");
  EXPECT_EQ(doc.channels[3].channel->Get(40, 50), 255);
  EXPECT_EQ(doc.channels[3].channel->Get(39, 50), 0);
  EXPECT_EQ(host().undo().UndoStepCount(), steps + 1);
  // With 24 channels, none more.
  while (doc.channelCount < kMaxSavedChannels) {
    Channel* added = nullptr;
    ASSERT_EQ(host().services().imageDoc->AddChannel(&doc, &added), 0);
  }
  SaveSelectionAsChannel();
  EXPECT_EQ(doc.channelCount, kMaxSavedChannels);
  ASSERT_EQ(host().alerts().shown().size(), 2u);
  EXPECT_NE(host().alerts().shown()[1].message.find("24 channels"), std::string::npos);
}

TEST_F(SelectionCommandsTest, UndoingTheOnlyShownChannelShowsThemAll) {
  ImageRecord& record = ImageState(image_);
  SaveSelectionAsChannel();
  ASSERT_EQ(record.document->channelCount, 4);
  record.channels[3] = {1, 1, {0, 0}, 0};
  for (int c = 0; c < 3; ++c) record.channels[c].target = record.channels[c].shown = 0;
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(record.document->channelCount, 3);
  for (int c = 0; c < 3; ++c) EXPECT_TRUE(record.channels[c].target != 0 && record.channels[c].shown != 0) << c;
  ASSERT_EQ(host().undo().RedoStep(), 0);
  EXPECT_EQ(record.document->channelCount, 4);
  EXPECT_EQ(record.document->channels[3].channelNumber, 4u);
}

}  // namespace
}  // namespace lm::brushwork
