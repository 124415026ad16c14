// Dragging the Classic Arrows preview's handles: what each handle does to
// its shape, which drags are refused, and a drag played in the dialog.
#include <cmath>
#include <cstring>
#include <functional>

#include "../classic_dialog.h"
#include "../classic_preview.h"
#include "../classic_shapes.h"
#include "../linecaps_ids.h"
#include "host/ui.h"
#include "linecaps_fixture.h"
#include "platform/gdi.h"

namespace linecaps_test {
namespace {

using namespace lm::linecaps;

// The shape of a type, as the dialog sets it up, in a part.
ClassicShape ShapeOf(int32_t type, int32_t part = kFull, bool witness = false) {
  ClassicShapes shapes = MakeClassicShapes();
  for (ClassicShape& s : shapes.shapes) {
    if (s.classicType != type) continue;
    SetClassicPart(s, part);
    if (witness) {
      s.witness = 1;
      const lm::Fixed h = type == kPie ? s.box.right / 2 : 0;
      s.witnessLine[0] = {0, h};
      s.witnessLine[1] = {s.box.bottom, h};
    }
    return s;
  }
  return {};
}

lm::FixedPoint At(double v, double h) { return {Pt(v), Pt(h)}; }

TEST(ClassicDragTest, EachHandleReshapesItsShape) {
  const double wide = std::atan(20.0 / 30);  // a 60 x 40 box's corner
  struct Case {
    const char* what;
    ClassicShape shape;
    int32_t kind;
    double dv, dh;
    std::function<void(const ClassicShape&)> expect;
  } cases[] = {
      {"full pie corner widens the box and aims at its corners", ShapeOf(kPie), kPieUpperCorner, 0, 10,
       [&](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.right), 60, 1e-4);
         EXPECT_NEAR(Points(s.box.bottom), 40, 1e-4);
         EXPECT_NEAR(s.pieStart, 2 * M_PI - wide, 1e-6);
         EXPECT_NEAR(s.pieSweep, 2 * wide, 1e-6);
       }},
      {"upper pie corner up grows the box", ShapeOf(kPie, kTopHalf), kPieUpperCorner, -5, 0,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.bottom), 50, 1e-4);
         EXPECT_NEAR(s.pieStart, 0, 1e-9);
         EXPECT_NEAR(s.pieSweep, std::atan(25.0 / 20), 1e-6);
       }},
      {"lower pie corner", ShapeOf(kPie, kBottomHalf), kPieLowerCorner, 0, 10,
       [&](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.right), 60, 1e-4);
         EXPECT_NEAR(s.pieStart, 2 * M_PI - wide, 1e-6);
         EXPECT_NEAR(s.pieSweep, wide, 1e-6);
       }},
      {"circle top down shrinks it", ShapeOf(kCircle), kCircleTop, 5, 3,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.right), 30, 1e-4);
         EXPECT_NEAR(Points(s.box.bottom), 30, 1e-4);
       }},
      {"notch slides along the path", ShapeOf(kBarbed), kBarbNotch, 4, 8,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.notch), 28, 1e-4);
         EXPECT_EQ(s.polygonPoints[2].h, s.notch);
         EXPECT_NEAR(Points(s.box.bottom), 40, 1e-4);
       }},
      {"upper back corner of a triangle", ShapeOf(kTriangle), kUpperBackCorner, 5, 5,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.right), 50, 1e-4);
         EXPECT_NEAR(Points(s.box.bottom), 30, 1e-4);
         EXPECT_NEAR(Points(s.polygonPoints[0].v), 15, 1e-4);  // the tip stays on the middle
         EXPECT_NEAR(Points(s.polygonPoints[2].v), 30, 1e-4);
         EXPECT_NEAR(Points(s.polygonPoints[2].h), 50, 1e-4);
       }},
      {"lower back corner of a barbed arrow keeps the notch", ShapeOf(kBarbed), kLowerBackCorner, 5, 5,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.box.bottom), 50, 1e-4);
         EXPECT_NEAR(Points(s.notch), 20, 1e-4);
         EXPECT_NEAR(Points(s.polygonPoints[3].h), 50, 1e-4);
       }},
      {"witness first end turns the line about the tip", ShapeOf(kTriangle, kFull, true), kWitnessFirstEnd, 5, 4,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.witnessLine[0].v), 5, 1e-4);
         EXPECT_NEAR(Points(s.witnessLine[0].h), 4, 1e-4);
         EXPECT_NEAR(Points(s.witnessLine[1].v), 35, 1e-4);
         EXPECT_NEAR(Points(s.witnessLine[1].h), -4, 1e-4);
       }},
      {"witness second end slides the line along itself", ShapeOf(kLine), kWitnessSecondEnd, 3, 7,
       [](const ClassicShape& s) {
         EXPECT_NEAR(Points(s.witnessLine[0].v), 3, 1e-4);
         EXPECT_NEAR(Points(s.witnessLine[1].v), 43, 1e-4);
         EXPECT_NEAR(Points(s.witnessLine[1].h), 20, 1e-4);
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassicShape shape = c.shape;
    ASSERT_TRUE(DragClassicHandle(shape, c.shape, c.kind, c.dv, c.dh));
    c.expect(shape);
  }
}

TEST(ClassicDragTest, DragsThatWouldCrossOrTurnInsideOutAreRefused) {
  struct Case {
    const char* what;
    ClassicShape shape;
    int32_t kind;
    double dv, dh;
  } cases[] = {
      {"first witness end past the anchor", ShapeOf(kLine), kWitnessFirstEnd, 25, 0},
      {"second witness end past the anchor", ShapeOf(kPie, kFull, true), kWitnessSecondEnd, -25, 0},
      {"circle shrunk through itself", ShapeOf(kCircle), kCircleTop, 25, 0},
      {"triangle corner pulled through the tip", ShapeOf(kTriangle), kUpperBackCorner, 0, -25},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassicShape shape = c.shape;
    EXPECT_FALSE(DragClassicHandle(shape, c.shape, c.kind, c.dv, c.dh));
    EXPECT_EQ(std::memcmp(&shape, &c.shape, sizeof shape), 0);
  }
}

TEST(ClassicDragTest, HandlesAreFoundWhereTheyAreDrawn) {
  struct Case {
    const char* what;
    ClassicShape shape;
    lm::FixedPoint point;
    int32_t kind;
  } cases[] = {
      {"full pie's upper arc end", ShapeOf(kPie), At(20 - 20 * M_SQRT1_2 + 1.5, 20 + 20 * M_SQRT1_2), kPieUpperCorner},
      {"lower pie's lower arc end", ShapeOf(kPie, kBottomHalf), At(20 + 20 * M_SQRT1_2, 20 + 20 * M_SQRT1_2),
       kPieLowerCorner},
      {"top of a circle", ShapeOf(kCircle), At(1, 21), kCircleTop},
      {"notch before the back corners", ShapeOf(kBarbed), At(20, 20), kBarbNotch},
      {"triangle's upper back corner", ShapeOf(kTriangle), At(0, 40), kUpperBackCorner},
      {"top half has no lower corner", ShapeOf(kTriangle, kTopHalf), At(40, 40), 0},
      {"witness end before the corner", ShapeOf(kTriangle, kFull, true), At(0, 0), kWitnessFirstEnd},
      {"nothing in the middle of a triangle", ShapeOf(kTriangle), At(20, 20), 0},
      {"just beyond a handle's square", ShapeOf(kCircle), At(0, 22.5), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(ClassicHandleAt(c.shape, c.point), c.kind);
  }
}

class ClassicDragDialogTest : public LinecapsTest {
 protected:
  static lm::host::UserAction Pointer(int kind, double x, double y) {
    lm::host::UserAction action(lm::host::UserAction::Kind::kItemPointer, kPreviewItem);
    action.value = kind;
    action.point[0] = x;
    action.point[1] = y;
    return action;
  }
};

// The preview (80 x 80) centres the pie's 40-point box: its upper arc end
// lies at (54, 26) from the item's corner.
TEST_F(ClassicDragDialogTest, DraggingThePieCornerWidensTheArrowhead) {
  lm::host::UserScript& script = host_.host().ui().script();
  script.Queue(Pointer(0, 54, 26)).Queue(Pointer(1, 59, 26)).Queue(Pointer(1, 64, 26)).Queue(Pointer(2, 64, 26));
  script.PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  // A 60 x 40 box: the slice reaches 30 from its point and spans the sine
  // of the corner's angle of the 20-point half height, twice.
  const lm::FixedRect f = FrameOf(PictureOf(state_->endArrowhead));
  const double a = std::atan(20.0 / 30);
  EXPECT_NEAR(Points(f.right - f.left), 30, 0.05);
  EXPECT_NEAR(Points(f.bottom - f.top), 40 * std::sin(a), 0.05);
}

// The pointer stays right of the centre and above it for an upper corner.
TEST_F(ClassicDragDialogTest, TheUpperCornerCannotBeDraggedBelowTheMiddle) {
  lm::host::UserScript& script = host_.host().ui().script();
  script.Queue(Pointer(0, 54, 26)).Queue(Pointer(1, 54, 70)).Queue(Pointer(2, 54, 70));
  script.PressItem(1);
  ASSERT_EQ(ClassicArrowsDialog(), 1);
  // Held at the middle, 14 below the press: the box is 40 x 12, and the
  // slice spans twice the 6-point half height's sine of its corner angle.
  const lm::FixedRect f = FrameOf(PictureOf(state_->endArrowhead));
  EXPECT_NEAR(Points(f.right - f.left), 20, 0.05);
  EXPECT_NEAR(Points(f.bottom - f.top), 12 * std::sin(std::atan(6.0 / 20)), 0.05);
}

// The handle under the pointer shows green, the others red: the preview
// drawn into a context of the dialog's size, read back at the full pie's
// upper arc end (214, 34 in the dialog).
TEST_F(ClassicDragDialogTest, TheHandleUnderThePointerShowsGreen) {
  struct Case {
    const char* what;
    lm::Point16 pointer;
    platform::COLORREF handle;
  } cases[] = {
      {"pointer on the handle", {34, 214}, platform::RGB(0, 255, 0)},
      {"pointer elsewhere", {48, 170}, platform::RGB(255, 0, 0)},
  };
  const lm::Rect16 preview{8, 160, 88, 240};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ClassicShapes shapes = MakeClassicShapes();
    shapes.lastPointer = c.pointer;
    platform::BITMAPINFO info{};
    info.bmiHeader.biSize = sizeof(platform::BITMAPINFOHEADER);
    info.bmiHeader.biWidth = 248;
    info.bmiHeader.biHeight = -116;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    void* bits = nullptr;
    const platform::HDC dc = platform::CreateCompatibleDC(nullptr);
    const platform::HBITMAP surface =
        platform::CreateDIBSection(dc, &info, platform::DIB_RGB_COLORS, &bits, nullptr, 0);
    const platform::HGDIOBJ old = platform::SelectObject(dc, surface);
    DrawClassicPreview(shapes, dc, preview);
    EXPECT_EQ(platform::GetPixel(dc, 214, 34), c.handle);
    EXPECT_EQ(platform::GetPixel(dc, 205, 48), platform::RGB(0, 0, 0));        // the pie's fill
    EXPECT_EQ(platform::GetPixel(dc, 180, 48), platform::RGB(255, 255, 255));  // left of its point
    platform::SelectObject(dc, old);
    platform::DeleteObject(surface);
    platform::DeleteDC(dc);
  }
}

}  // namespace
}  // namespace linecaps_test
