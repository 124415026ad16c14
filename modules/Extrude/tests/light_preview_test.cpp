// The palette's light preview: clicks and drags moving the light (clamped to
// the picture), the handle hit where it is drawn, the preview surface's
// steps and angle, the direct drawing equal to the buffered one, and a drag
// ended by the palette closing.
#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "extrude_palette.h"
#include "host/image_offscreen.h"
#include "host/memory.h"
#include "host/ui.h"
#include "host/ui_model.h"
#include "light_preview.h"
#include "module_state.h"
#include "palette_ids.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "record_access.h"
#include "record_builders.h"
#include "square_fixture.h"

namespace {

using namespace lm::extrude;
using lm::DialogWindow;
using Kind = lm::host::UserAction::Kind;

class Preview : public SquareFixture {
 protected:
  ~Preview() override {
    lm::host::FailNewOffscreen(false);
    CloseExtrudePalette();
  }
  DialogWindow* Open() {
    DialogWindow* palette = OpenPalette();
    EXPECT_NE(palette, nullptr);
    return palette;
  }
  Vector3& Light() { return Module().palette.working.light.position; }
  // A drag in item 127 through points in its own pixels: pressed at the
  // first, released at the last; one point is a click.
  void Drag(DialogWindow* palette, std::vector<std::array<double, 2>> path) {
    lm::host::UserAction action(Kind::kItemPointer, kItemLightPreview);
    action.value = 3;
    action.path = std::move(path);
    host.ui().script().Queue(action);
    host.ui().AnswerInPalette(palette);
  }
  void Click(DialogWindow* palette, int x, int y) { Drag(palette, {{double(x), double(y)}}); }
  double Shown(DialogWindow* palette, int16_t item) { return procs().GetDialogItemValue(palette, item); }
  // The item's pixels as the screen shows them.
  std::vector<platform::COLORREF> Pixels(DialogWindow* palette) {
    RedrawLightPreview(palette);
    auto* window = static_cast<platform::HWND>(procs().GetDialogItemWindow(palette, kItemLightPreview));
    platform::HDC dc = platform::GetDC(window);
    const lm::Rect16 r = palette->Item(kItemLightPreview)->rect;
    std::vector<platform::COLORREF> out;
    for (int y = 0; y < r.bottom - r.top; ++y)
      for (int x = 0; x < r.right - r.left; ++x) out.push_back(platform::GetPixel(dc, x, y));
    platform::ReleaseDC(window, dc);
    return out;
  }
};

TEST_F(Preview, ClicksPutTheLightThereHeldToThePicture) {
  DialogWindow* palette = Open();
  const lm::Rect16 r = palette->Item(kItemLightPreview)->rect;
  const int w = r.right - r.left, h = r.bottom - r.top;
  struct Case {
    int x, y;
    double lightX, lightY;
  };
  const Case cases[] = {
      {0, 0, 0.06, 0.07},
      {w - 1, h - 1, 0.94, 0.92},
      {-20, h + 30, 0.06, 0.92},  // outside the picture: held to its drawing area
      {20, 13, 20.0 / w, 13.0 / h},
  };
  for (const Case& c : cases) {
    // The handle sits in the middle, away from every point clicked.
    Light() = {0.5, 0.5, 0.4};
    Click(palette, c.x, c.y);
    EXPECT_NEAR(Light().x, c.lightX, 1e-9) << c.x << ", " << c.y;
    EXPECT_NEAR(Light().y, c.lightY, 1e-9) << c.x << ", " << c.y;
    EXPECT_EQ(Light().z, 0.4);
    EXPECT_NEAR(Shown(palette, kItemLightX), c.lightX * 100, 1e-6);
    EXPECT_NEAR(Shown(palette, kItemLightY), c.lightY * 100, 1e-6);
    EXPECT_NEAR(Shown(palette, kItemLightZ), 40, 1e-6);
  }
  EXPECT_TRUE(host.ui().missingTemplates().empty());
}

TEST_F(Preview, APressOnTheHandleDragsItAndTheLightFollowsFromTheFirstReading) {
  DialogWindow* palette = Open();
  const lm::Rect16 r = palette->Item(kItemLightPreview)->rect;
  Light() = {0.5, 0.5, 1.0};
  const lm::Point16 handle = LightHandleCentre(PreviewDrawingArea(r), Light());
  const int hx = handle.h - r.left, hy = handle.v - r.top;
  // Pressed and let go in place: no reading, so the light stays.
  Click(palette, hx, hy);
  EXPECT_EQ(Light().x, 0.5);
  EXPECT_EQ(Light().y, 0.5);
  Drag(palette, {{double(hx), double(hy)}, {10, 20}, {12, 24}});
  EXPECT_NEAR(Light().x, 12.0 / (r.right - r.left), 1e-9);
  EXPECT_NEAR(Light().y, 24.0 / (r.bottom - r.top), 1e-9);
  EXPECT_NEAR(Shown(palette, kItemLightX), 1200.0 / (r.right - r.left), 1e-6);
}

TEST_F(Preview, ALightTypedAtZeroIsDraggedFromTheHandleWhereItIsDrawn) {
  DialogWindow* palette = Open();
  const lm::Rect16 r = palette->Item(kItemLightPreview)->rect;
  host.ui().script().TypeText(kItemLightX, "0");
  host.ui().AnswerInPalette(palette);
  Light().y = 0.5;
  ASSERT_EQ(Light().x, 0.0);
  // The handle is drawn at 0.06 of the drawing area's width.
  const lm::Point16 drawn = LightHandleCentre(PreviewDrawingArea(r), ClampToPreview(Light()));
  EXPECT_GT(drawn.h, r.left + 4);
  Click(palette, drawn.h - r.left, drawn.v - r.top);
  EXPECT_EQ(Light().x, 0.0) << "a press on the drawn handle starts a drag";
  Drag(palette, {{double(drawn.h - r.left), double(drawn.v - r.top)}, {30, 30}});
  EXPECT_NEAR(Light().x, 30.0 / (r.right - r.left), 1e-9);
}

TEST_F(Preview, TheSurfaceHasTenStepsAndASweepsAngleOrHalfATurn) {
  struct Case {
    int16_t type;
    double angle;
  };
  for (const Case& c : {Case{kExtrudeParallel, 180.0}, Case{kExtrudeCircular, 180.0}, Case{kExtrudeSweep, 75.0}}) {
    Module().palette.working.type = c.type;
    Module().palette.working.sweepAngle = 75.0;
    Module().palette.working.steps = 40;
    void* block = nullptr;
    ASSERT_EQ(BuildPreviewSurface(&block), 0);
    const Record record{static_cast<uint8_t*>(block), procs().GetBlockSize(block)};
    const lm::FixedRect area{0, 0, 56 << 16, 56 << 16};
    PreparePreviewSurface(record, &area);
    EXPECT_EQ(GetPartCount(record), 1);
    EXPECT_TRUE(IsFirstPartRevolved(record));
    EXPECT_EQ(GetFirstPartSweepSteps(record), 10) << c.type;
    EXPECT_EQ(GetFirstPartSweepAngle(record), c.angle) << c.type;
    double x = 0, y = 0, z = 0;
    GetExtrusionSize(record, &x, &y, &z);
    EXPECT_EQ(x, 40.0);
    EXPECT_EQ(y, 30.0);
    EXPECT_EQ(z, 30.0);
    FreeBlock(block);
  }
}

TEST_F(Preview, WithoutABufferThePictureIsDrawnDirectlyAndTheSame) {
  DialogWindow* palette = Open();
  Light() = {0.3, 0.6, 1.0};
  const std::vector<platform::COLORREF> buffered = Pixels(palette);
  lm::host::FailNewOffscreen(true);
  const std::vector<platform::COLORREF> direct = Pixels(palette);
  ASSERT_EQ(buffered.size(), direct.size());
  EXPECT_TRUE(buffered == direct);
  // A lit surface and the grey handle, not an empty frame.
  int grey = 0, shaded = 0;
  for (platform::COLORREF c : direct) {
    if (c == platform::RGB(0xAF, 0xAF, 0xAF)) ++grey;
    if (c != platform::RGB(255, 255, 255) && c != platform::RGB(0xAF, 0xAF, 0xAF) && c != platform::CLR_INVALID)
      ++shaded;
  }
  EXPECT_GE(grey, 25);
  EXPECT_GT(shaded, int(direct.size()) / 5);
}

TEST_F(Preview, ASurfaceThatCannotBeMadeLeavesTheAreaErasedAndTheHandleDrawn) {
  DialogWindow* palette = Open();
  Light() = {0.5, 0.5, 1.0};
  void* block = nullptr;
  ASSERT_EQ(BuildPreviewSurface(&block), 0);
  FreeBlock(block);
  // No room for the surface's record.
  host.memory().SetLimit(host.memory().liveBytes() + 64);
  ASSERT_NE(BuildPreviewSurface(&block), 0);
  const std::vector<platform::COLORREF> pixels = Pixels(palette);
  host.memory().SetLimit(lm::host::Memory::kDefaultLimit);
  int grey = 0, white = 0;
  for (platform::COLORREF c : pixels) {
    grey += c == platform::RGB(0xAF, 0xAF, 0xAF);
    white += c == platform::RGB(255, 255, 255);
  }
  EXPECT_GE(grey, 25);
  // Frame, handle and the item's edge aside, the drawing area is white.
  EXPECT_GT(white, 50 * 50);
}

uint8_t CloseThePaletteAndHoldTheButton() {
  CloseExtrudePalette();
  return 1;
}

TEST_F(Preview, ADragEndsWhenThePaletteCloses) {
  DialogWindow* palette = Open();
  const lm::Rect16 r = palette->Item(kItemLightPreview)->rect;
  Light() = {0.5, 0.5, 1.0};
  const lm::Point16 handle = LightHandleCentre(PreviewDrawingArea(r), Light());
  auto held = host.procs().IsMouseButtonDown;
  host.procs().IsMouseButtonDown = &CloseThePaletteAndHoldTheButton;
  Drag(palette, {{double(handle.h - r.left), double(handle.v - r.top)}, {3, 3}});
  host.procs().IsMouseButtonDown = held;
  EXPECT_EQ(FindExtrudePalette(), nullptr);
  EXPECT_EQ(Module().palette.window, nullptr);
  EXPECT_EQ(Light().x, 0.5);
}

}  // namespace
