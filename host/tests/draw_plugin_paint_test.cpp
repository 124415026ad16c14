// Paint owned by modules: fills in a module's ink reach it as TM_DRAW_FILL,
// strokes of a module's stroke type as stroke effects; the probe module is
// the owner and paints through the port.
#include <gtest/gtest.h>

#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using lm::host::RgbPixel;
constexpr lm::Fixed DrawPluginPaintF(int v) { return v << 16; }

class PluginPaintTest : public ::testing::Test {
 protected:
  PluginPaintTest() {
    modules.Start({"shellprobe"});
    probe = modules.tools().Find(probe::kCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host().services().page->GetCurrentPage();
    host().documents().FindPage(page)->rect = {0, 0, DrawPluginPaintF(100), DrawPluginPaintF(100)};
    modules.Send(probe, probe::kPaintLog, &log);
    *log = {};
    const lm::ColorRecord black{0, {}, 65535, {0, 0, 0, 0}, lm::FourCC("rgb ")};
    blackInk = procs().AddInk(lm::kInkSolid, &black, sizeof black, "black");
    const int32_t data = 42;
    probeInk = procs().AddInk(probe::kCode, &data, sizeof data, "probe ink");
    const lm::StrokeRecord effect{DrawPluginPaintF(2), DrawPluginPaintF(2), 0, 0, DrawPluginPaintF(10),
                                  lm::kCapButt,        lm::kJoinMiter,      0};
    effectStroke = procs().AddPen(probe::kCode, &effect, sizeof effect, nullptr, 0, 0, 0, 0);
    const lm::StrokeRecord plain{DrawPluginPaintF(4), DrawPluginPaintF(4), 0, 0, DrawPluginPaintF(10),
                                 lm::kCapButt,        lm::kJoinMiter,      0};
    plainStroke = procs().AddStroke(&plain);
  }
  ~PluginPaintTest() override { modules.Send(probe, probe::kDeclineStrokes, nullptr, 0); }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }

  ObjectRef Shape(int kind, FixedRect frame, lm::InkRef fill, lm::InkRef pen, lm::StrokeRef stroke) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    if (fill) procs().SetObjectFillInk(object, fill);
    if (pen) procs().SetObjectPenInk(object, pen);
    if (stroke) procs().SetObjectStroke(object, stroke);
    EXPECT_EQ(host().services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }

  // A line across at 20 drawn with the probe's stroke effect.
  ObjectRef EffectLine() {
    const ObjectRef line =
        Shape(lm::kObjectLine, {DrawPluginPaintF(20), DrawPluginPaintF(10), DrawPluginPaintF(20), DrawPluginPaintF(90)},
              0, blackInk, effectStroke);
    const lm::FixedPoint ends[2] = {{DrawPluginPaintF(20), DrawPluginPaintF(10)},
                                    {DrawPluginPaintF(20), DrawPluginPaintF(90)}};
    procs().SetObjectPoints(line, ends, 2);
    return line;
  }

  std::unique_ptr<lm::host::RasterTarget> Draw() {
    auto raster =
        std::make_unique<lm::host::RasterTarget>(FixedRect{0, 0, DrawPluginPaintF(100), DrawPluginPaintF(100)}, 72);
    host().drawing().SetRaster(raster.get());
    EXPECT_EQ(host().drawing().DrawPage(page, nullptr), 0);
    host().drawing().SetRaster(nullptr);
    return raster;
  }

  lm::testing::ModuleHost modules;
  int16_t probe = -1;
  probe::PaintLog* log = nullptr;
  lm::PageRef page = -1;
  lm::InkRef blackInk = 0, probeInk = 0;
  lm::StrokeRef effectStroke = 0, plainStroke = 0;
};

constexpr RgbPixel kGreen{0, 255, 0}, kMagenta{255, 0, 255}, kBlack{0, 0, 0}, kWhite{255, 255, 255};

TEST_F(PluginPaintTest, TheInksOwnerFillsTheOutline) {
  Shape(lm::kObjectRect, {DrawPluginPaintF(10), DrawPluginPaintF(10), DrawPluginPaintF(30), DrawPluginPaintF(50)},
        probeInk, 0, 0);
  Shape(lm::kObjectOval, {DrawPluginPaintF(50), DrawPluginPaintF(50), DrawPluginPaintF(90), DrawPluginPaintF(90)},
        probeInk, blackInk, plainStroke);
  const auto raster = Draw();
  ASSERT_EQ(log->fills, 2);
  EXPECT_EQ(log->lastInk, probeInk);
  // The oval went as one flattened polygon inside its frame.
  EXPECT_EQ(log->lastSubpaths, 1);
  EXPECT_GT(log->lastPoints, 16);
  EXPECT_NEAR(log->lastArea.top, DrawPluginPaintF(50), 0x100);
  EXPECT_NEAR(log->lastArea.right, DrawPluginPaintF(90), 0x100);
  EXPECT_EQ(raster->Rgb(30, 20), kGreen);
  EXPECT_EQ(raster->Rgb(70, 70), kGreen);
  EXPECT_EQ(raster->Rgb(52, 52), kWhite);  // outside the oval, inside its frame
  EXPECT_EQ(raster->Rgb(49, 70), kBlack);  // the host framed it with the object's pen after the owner's fill
}

TEST_F(PluginPaintTest, AFillWhoseOwnerIsMissingIsLeftOut) {
  const int32_t data = 1;
  const lm::InkRef orphan = procs().AddInk(lm::FourCC("NONE"), &data, sizeof data, "orphan");
  Shape(lm::kObjectRect, {DrawPluginPaintF(10), DrawPluginPaintF(10), DrawPluginPaintF(30), DrawPluginPaintF(50)},
        orphan, blackInk, plainStroke);
  const auto raster = Draw();
  EXPECT_EQ(log->fills, 0);
  EXPECT_EQ(raster->Mask(30, 20), 0);
  EXPECT_EQ(raster->Rgb(30, 10), kBlack);  // the frame is still the host's
}

TEST_F(PluginPaintTest, StrokeEffectsDrawThePathOrHandItBack) {
  EffectLine();
  Shape(lm::kObjectOval, {DrawPluginPaintF(50), DrawPluginPaintF(50), DrawPluginPaintF(90), DrawPluginPaintF(90)}, 0,
        blackInk, effectStroke);
  auto raster = Draw();
  EXPECT_EQ(log->polygonStrokes, 1);
  EXPECT_EQ(log->curveStrokes, 1);
  EXPECT_EQ(log->lastStroke, effectStroke);
  EXPECT_EQ(log->effectByteSeen, 1);
  EXPECT_EQ(host().drawing().state().effectByte, 0);
  // The effect's own 6-point pen, not the stroke's 2-point one.
  EXPECT_EQ(raster->Rgb(50, 22), kMagenta);
  EXPECT_EQ(raster->Rgb(70, 52), kMagenta);

  // Declined: the host strokes the path plainly, with its default pen of
  // one point (the owner's data says nothing the host reads).
  modules.Send(probe, probe::kDeclineStrokes, nullptr, 1);
  raster = Draw();
  EXPECT_EQ(log->strokes, 4);
  EXPECT_NE(raster->Rgb(50, 20), kWhite);
  EXPECT_NE(raster->Rgb(50, 19), kWhite);
  EXPECT_EQ(raster->Rgb(50, 22), kWhite);
}

// A module that hooked the port (an export writer) sees every path the host
// draws: the calls it receives, with the effect byte at each.
struct HookedCall {
  int32_t flags;
  uint8_t effectByte;
};
std::vector<HookedCall> gHooked;
lm::DrawPortProcs gReplaced{};
int32_t HookedPolyPath(int32_t flags, const lm::DoublePoint* points, const int32_t* counts, int16_t n) {
  gHooked.push_back({flags, lm::host::CurrentHost().drawing().state().effectByte});
  return gReplaced.DrawPolyPath(flags, points, counts, n);
}

TEST_F(PluginPaintTest, AHookedPortReceivesTheOwnersPassesAndTheDeclinedStroke) {
  EffectLine();
  for (const bool decline : {false, true}) {
    SCOPED_TRACE(decline ? "declined" : "drawn by the owner");
    modules.Send(probe, probe::kDeclineStrokes, nullptr, decline ? 1 : 0);
    gHooked.clear();
    lm::DrawPortProcs* port = procs().BeginPortHooks();
    ASSERT_NE(port, nullptr);
    gReplaced = *port;
    port->DrawPolyPath = &HookedPolyPath;
    auto raster = Draw();
    procs().RestoreDrawProcs();
    // The host's stroke call, then what comes back from the owner's turn: its
    // own stroke, or the plain one the host draws for it, marked as the
    // effect's so that it is not handed to the owner again.
    ASSERT_EQ(gHooked.size(), 2u);
    EXPECT_EQ(gHooked[0].effectByte, 0);
    EXPECT_EQ(gHooked[1].flags, lm::kPathStroke);
    EXPECT_EQ(gHooked[1].effectByte, 1);
    EXPECT_EQ(host().drawing().state().effectByte, 0);
    // The owner's 6-point magenta pen, or the host's plain 1-point one.
    EXPECT_EQ(raster->Rgb(50, 22), decline ? kWhite : kMagenta);
    EXPECT_NE(raster->Rgb(50, 20), kWhite);
  }
}

}  // namespace
