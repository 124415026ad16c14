// The session commands of the tools' popup menus on an image being edited:
// floating with and without the copy key, the free-form transform, the fill,
// New Image from Selection and its size in points, the fat-bits toggle.
#include "session_commands.h"

#include <algorithm>
#include <vector>

#include "brushwork_fixture.h"
#include "host/documents.h"
#include "host/undo.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/selection_service.h"

namespace lm::brushwork {
namespace {

class SessionCommandsTest : public BrushworkTest {
 protected:
  void SetUp() override {
    Start();
    image_ = EditImage(100, 120, 100);
    ASSERT_NE(image_, nullptr);
  }
  PESessionSuite& Session() { return host().painting().sessionSuite(); }
  void Select(Rect16 rect) { ASSERT_EQ(Session().SelectRect(image_, nullptr, &rect), 0); }
  uint8_t Pixel(int32_t row, int32_t column) { return image_->channels[0].channel->Get(row, column); }
  // New Image from Selection with nothing else selected: the object it made.
  ObjectRef MakeImage() {
    SelectionService& selection = *host().services().selection;
    selection.DeselectAll();
    NewImageFromSelection();
    EXPECT_EQ(selection.GetSelectionCount(), 1);
    return selection.GetSelectedObject(1);
  }

  ImageDoc* image_ = nullptr;
};

TEST_F(SessionCommandsTest, FloatCopiesThePixelsOnlyWithTheCopyKeyAndDefloatPutsThemDown) {
  const struct {
    uint32_t modifiers;
    uint8_t left;  // what stays under the floating selection
  } cases[] = {{0, 255}, {kModifierControl, 100}};
  for (const auto& c : cases) {
    Select({10, 10, 30, 40});
    host().ui().SetModifiers(c.modifiers);
    ToggleFloat();
    EXPECT_EQ(ImageState(image_).floating, 1) << c.modifiers;
    EXPECT_EQ(Pixel(20, 20), c.left) << c.modifiers;
    EXPECT_EQ(Pixel(50, 50), 100) << "outside the selection";
    ToggleFloat();
    EXPECT_EQ(ImageState(image_).floating, 0) << c.modifiers;
    EXPECT_EQ(Pixel(20, 20), 100) << "the lifted pixels are back";
  }
}

TEST_F(SessionCommandsTest, FreeformFloatsOnlyASelectionThatDoesNotFloatYet) {
  Select({10, 10, 30, 40});
  FreeformSelection();
  EXPECT_EQ(ImageState(image_).floating, 1);
  EXPECT_EQ(host().painting().freeformTransforms(), 1);
  EXPECT_EQ(host().painting().floatsForTransform(), 1);
  const size_t steps = host().undo().UndoStepCount();
  FreeformSelection();
  EXPECT_EQ(host().painting().freeformTransforms(), 2);
  EXPECT_EQ(host().painting().floatsForTransform(), 1) << "no second float is noted";
  EXPECT_EQ(host().undo().UndoStepCount(), steps) << "nothing was floated again";
}

TEST_F(SessionCommandsTest, SelectionChangesAreUndoneAndAFailedOneLeavesTheSelection) {
  Select({10, 10, 30, 40});
  SelectAllPixels();
  EXPECT_EQ(Selected(image_, 90, 110), 255);
  InvertPixelSelection();
  EXPECT_EQ(ImageState(image_).selectionMask, nullptr) << "all inverted is nothing";
  ASSERT_EQ(host().undo().UndoStep(), 0);
  ASSERT_EQ(host().undo().UndoStep(), 0);
  EXPECT_EQ(Selected(image_, 20, 20), 255);
  EXPECT_EQ(Selected(image_, 90, 110), 0);
  // No session: nothing happens.
  const size_t steps = host().undo().UndoStepCount();
  host().painting().Leave();
  SelectNoPixels();
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
}

TEST_F(SessionCommandsTest, ShowFatBitsTwiceRestoresTheFlag) {
  const int32_t refreshes = host().painting().refreshes();
  ToggleFatBits();
  EXPECT_EQ(ImageState(image_).fatBits, 1);
  ToggleFatBits();
  EXPECT_EQ(ImageState(image_).fatBits, 0);
  EXPECT_EQ(host().painting().refreshes(), refreshes + 2);
}

TEST_F(SessionCommandsTest, NewImageFromSelectionSizesTheObjectInPointsByTheResolution) {
  const struct {
    Fixed resolution;
    Fixed height, width;  // of the new object, points
  } cases[] = {{72 << 16, 40 << 16, 60 << 16}, {144 << 16, 20 << 16, 30 << 16}, {0, 40 << 16, 60 << 16}};
  SelectionService& selection = *host().services().selection;
  std::vector<FixedRect>& invalidated = host().documents().invalidatedRects();
  for (const auto& c : cases) {
    image_->horizontalResolution = image_->verticalResolution = c.resolution;
    Select({10, 20, 50, 80});
    selection.DeselectAll();
    invalidated.clear();
    NewImageFromSelection();
    ASSERT_EQ(selection.GetSelectionCount(), 1) << c.resolution;
    const ObjectRef made = selection.GetSelectedObject(1);
    FixedRect frame{};
    ASSERT_EQ(host().procs().GetObjectFrame(made, &frame), 0);
    // The view is asked to redraw the object where it was placed, grown by
    // the handles' reach.
    const FixedRect placed = host().procs().GetObjectHeader(made)->bounds;
    const Fixed margin = 4 << 16;
    const auto grown = [&](const FixedRect& r) {
      return r.top == placed.top - margin && r.left == placed.left - margin && r.bottom == placed.bottom + margin &&
             r.right == placed.right + margin;
    };
    EXPECT_TRUE(std::any_of(invalidated.begin(), invalidated.end(), grown)) << c.resolution;
    EXPECT_EQ(placed.top, frame.top) << "its bounds follow the placed frame";
    EXPECT_EQ(frame.bottom - frame.top, c.height) << c.resolution;
    EXPECT_EQ(frame.right - frame.left, c.width) << c.resolution;
    EXPECT_EQ(frame.top, 50 << 16) << "at the edited object's corner";
    EXPECT_EQ(frame.left, 60 << 16);
    const ImageDoc* copy = host().images().PaintImage(made);
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->height, 40);
    EXPECT_EQ(copy->width, 60);
    EXPECT_NE(ImageState(image_).flags & 1u, 0u);
  }
}

TEST_F(SessionCommandsTest, NewImageFromSelectionCarriesTheAttributeLevelModeAndOption) {
  // From the edited object's attributes (the mode as the attribute extra),
  // with the level and mode of a floating selection in their place; an
  // object without attributes gives none.
  ObjectAttributeService& attributes = *host().services().objectAttribute;
  Select({10, 20, 50, 80});
  const ObjectRef plain = MakeImage();
  EXPECT_EQ(attributes.HasAttributeLevel(plain), 0);
  ASSERT_EQ(attributes.SetAttributeLevel(object_, 64), 0);
  ASSERT_EQ(attributes.SetAttributeOption(object_, -3), 0);
  ASSERT_EQ(attributes.SetAttributeExtra(object_, 7), 0);
  Select({10, 20, 50, 80});
  const ObjectRef copied = MakeImage();
  EXPECT_EQ(attributes.HasAttributeLevel(copied), 1);
  EXPECT_EQ(attributes.GetAttributeLevel(copied), 64);
  EXPECT_EQ(attributes.GetAttributeOption(copied), -3);
  EXPECT_EQ(attributes.GetAttributeExtra(copied), 7);
  Select({10, 20, 50, 80});
  ToggleFloat();
  ASSERT_EQ(ImageState(image_).floating, 1);
  ImageState(image_).floatLevel = 90;
  ImageState(image_).floatMode = 12;
  const ObjectRef floated = MakeImage();
  EXPECT_EQ(attributes.GetAttributeLevel(floated), 90);
  EXPECT_EQ(attributes.GetAttributeExtra(floated), 12);
  EXPECT_EQ(attributes.GetAttributeOption(floated), -3);
}

TEST_F(SessionCommandsTest, NewImageFromAShapedSelectionIsMaskedByItsCoverage) {
  // A selection of soft edges: 255 inside, 128 on a ring, 0 at the corners
  // of its bounds. The new object keeps the pixels as they are and takes the
  // coverage as its transparency mask; the pending mask is used up. A plain
  // rectangle gives no mask.
  const Rect16 bounds{10, 20, 20, 36};
  const auto coverage = [&](int32_t y, int32_t x) -> uint8_t {
    const bool corner = (y == bounds.top || y == bounds.bottom - 1) && (x == bounds.left || x == bounds.right - 1);
    const bool ring = y == bounds.top || y == bounds.bottom - 1 || x == bounds.left || x == bounds.right - 1;
    return corner ? 0 : ring ? 128 : 255;
  };
  Channel* mask = host().images().NewChannel(image_->height, image_->width, 8);
  ASSERT_NE(mask, nullptr);
  for (int32_t y = bounds.top; y < bounds.bottom; ++y) {
    for (int32_t x = bounds.left; x < bounds.right; ++x) mask->Set(y, x, coverage(y, x));
  }
  ASSERT_EQ(Session().SetSelectionMask(image_, nullptr, mask, nullptr, 0, 0), 0);
  const ObjectRef shaped = MakeImage();
  const ImageDoc* copy = host().images().PaintImage(shaped);
  const ImageDoc* opacity = host().images().ObjectMask(shaped);
  ASSERT_NE(copy, nullptr);
  ASSERT_NE(opacity, nullptr);
  EXPECT_EQ(opacity->mode, kModeGray);
  ASSERT_EQ(opacity->height, copy->height);
  ASSERT_EQ(opacity->width, copy->width);
  for (int32_t y = 0; y < copy->height; ++y) {
    for (int32_t x = 0; x < copy->width; ++x) {
      const uint8_t m = coverage(y + bounds.top, x + bounds.left);
      ASSERT_EQ(opacity->channels[0].channel->Get(y, x), m) << y << "," << x;
      ASSERT_EQ(copy->channels[0].channel->Get(y, x), m == 0 ? 255 : 100) << y << "," << x;
    }
  }
  EXPECT_EQ(Session().GetPendingMaskFlag(copy), 0) << "the pending mask was used";
  Select({10, 20, 50, 80});
  const ObjectRef plain = MakeImage();
  EXPECT_EQ(host().images().ObjectMask(plain), nullptr);
}

// Without the module no entry answers the fill's PiPL id.
class FillWithoutEntryTest : public BrushworkTest {};

TEST_F(FillWithoutEntryTest, FillDoesNothingWhenNoFillEntryAnswers) {
  ImageDoc* image = EditImage(40, 40, 100);
  ASSERT_EQ(host().procs().FindFillPlugIn(kFillPlugInId), nullptr);
  const size_t steps = host().undo().UndoStepCount();
  FillPixelSelection();
  EXPECT_EQ(image->channels[0].channel->Get(20, 20), 100);
  EXPECT_EQ(host().undo().UndoStepCount(), steps);
}

}  // namespace
}  // namespace lm::brushwork
