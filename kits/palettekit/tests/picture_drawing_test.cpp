#include "palettekit/picture_drawing.h"

#include <gtest/gtest.h>

#include "host_testing/memory_dc.h"
#include "palettekit_host.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

namespace lm::palettekit {
namespace {

using namespace ::platform;

int gPenResets = 0;
void CountPenReset() { ++gPenResets; }

// The frames flag while the rectangle is drawn.
DrawPortProcs gDrawing{};
uint32_t gFlagsWhileDrawing = 0;
int32_t DrawRectNotingFlags(int32_t verb, const FixedRect* rect) {
  gFlagsWhileDrawing = ModuleHostGlobals->hostContext->drawState->flags;
  return gDrawing.DrawRect(verb, rect);
}

// A red 20 x 20 rectangle flattened into a picture of its own.
class PictureDrawingTest : public ::testing::Test {
 protected:
  PictureDrawingTest() {
    HostProcs& procs = on.host.procs();
    procs.NewDocumentOfKind(kDocumentIllustration);
    const ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, FourCC("rgb ")};
    const ObjectRef object = procs.NewObject();
    EXPECT_EQ(procs.MakeObjectOfKind(kObjectRect, object), 0);
    const FixedRect frame{IntToFixed(0), IntToFixed(0), IntToFixed(20), IntToFixed(20)};
    EXPECT_EQ(procs.SetObjectFrame(object, &frame), 0);
    procs.SetObjectFillInk(object, procs.AddInk(kInkSolid, &red, sizeof red, "r"));
    EXPECT_EQ(on.host.services().page->PlaceObjectAt(nullptr, object), 0);
    EXPECT_EQ(on.host.services().object->FlattenObject(&picture, object, 1), 0);
  }
  ~PictureDrawingTest() override { on.host.procs().FreeMemBlock(picture); }

  OnHost on;
  void* picture = nullptr;
};

TEST_F(PictureDrawingTest, ThePictureFillsTheRectangleOfTheContextWithThePenReset) {
  testing::MemoryDC context{64, 48};
  DrawPortProcs& port = *on.host.globals().hostContext->drawPort;
  const DrawPortProcs saved = port;
  port.ResetPen = &CountPenReset;
  gPenResets = 0;
  const FixedRect destination{IntToFixed(8), IntToFixed(30), IntToFixed(40), IntToFixed(62)};
  EXPECT_EQ(DrawObjectsToDC(picture, context.get(), destination, false), 0);
  port = saved;
  EXPECT_EQ(gPenResets, 1);
  EXPECT_EQ(GetPixel(context.get(), 32, 10), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(context.get(), 60, 38), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(context.get(), 20, 10), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(context.get(), 32, 44), RGB(255, 255, 255));
  EXPECT_EQ(on.host.globals().hostContext->drawState->drawTarget, nullptr);
}

TEST_F(PictureDrawingTest, TheFramesFlagIsPutBackAsItWasAndANullPictureDrawsNothing) {
  DrawState& state = *on.host.globals().hostContext->drawState;
  DrawPortProcs& port = *on.host.globals().hostContext->drawPort;
  gDrawing = port;
  port.DrawRect = &DrawRectNotingFlags;
  const FixedRect destination{0, 0, IntToFixed(20), IntToFixed(20)};
  for (const bool keep : {false, true}) {
    for (const uint32_t before : {0u, uint32_t(kDrawAnimatedFrames | kDrawExporting)}) {
      testing::MemoryDC context{32, 32};
      state.flags = before;
      gFlagsWhileDrawing = 0xFFFFFFFF;
      EXPECT_EQ(DrawObjectsToDC(picture, context.get(), destination, keep), 0);
      EXPECT_EQ(gFlagsWhileDrawing, keep ? before | kDrawAnimatedFrames : before) << keep;
      EXPECT_EQ(state.flags, before) << keep;
      EXPECT_EQ(GetPixel(context.get(), 10, 10), RGB(255, 0, 0));
    }
  }
  port = gDrawing;
  state.flags = 0;
  testing::MemoryDC context{32, 32};
  EXPECT_EQ(DrawObjectsToDC(nullptr, context.get(), destination, true), 0);
  EXPECT_EQ(GetPixel(context.get(), 10, 10), RGB(255, 255, 255));
}

}  // namespace
}  // namespace lm::palettekit
