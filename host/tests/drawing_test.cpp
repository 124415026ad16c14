// Page drawing through the port: what a recording port sees, patching and
// restoring the port, hidden objects, and the standard port's raster
// against a committed reference picture.
#include <gtest/gtest.h>

#include <cairo.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "host/host.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/view_draw_service.h"

namespace {

using lm::FixedRect;
using lm::ObjectRef;
using lm::host::DrawCall;
constexpr lm::Fixed DrawingF(int v) { return v << 16; }

lm::ColorRecord Rgb(uint16_t r, uint16_t g, uint16_t b) {
  return lm::ColorRecord{0, {}, 65535, {r, g, b, 0}, lm::FourCC("rgb ")};
}

// A small drawing made through the host's operations: a filled and framed
// rectangle, a rotated oval, a group holding a line and a filled polygon,
// and a text object, on a 200 x 100 page.
class DrawingTest : public ::testing::Test {
 protected:
  DrawingTest() {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host.services().page->GetCurrentPage();
    host.documents().FindPage(page)->rect = {0, 0, DrawingF(100), DrawingF(200)};
    const lm::ColorRecord red = Rgb(65535, 0, 0), blue = Rgb(0, 0, 65535), black = Rgb(0, 0, 0);
    redInk = procs().AddInk(lm::kInkSolid, &red, sizeof red, "red");
    blueInk = procs().AddInk(lm::kInkSolid, &blue, sizeof blue, "blue");
    blackInk = procs().AddInk(lm::kInkSolid, &black, sizeof black, "black");
    const lm::StrokeRecord thick{DrawingF(4), DrawingF(4), 0, 0, DrawingF(10), lm::kCapButt, lm::kJoinMiter, 0};
    stroke = procs().AddStroke(&thick);

    rect = Shape(lm::kObjectRect, {DrawingF(10), DrawingF(10), DrawingF(50), DrawingF(70)}, redInk, blackInk);
    oval = Shape(lm::kObjectOval, {DrawingF(-15), DrawingF(-30), DrawingF(15), DrawingF(30)}, blueInk, lm::kNoInk);
    lm::Matrix m = lm::kIdentityMatrix;  // a quarter turn, then to (150, 40)
    m.m[0] = 0, m.m[1] = 1, m.m[3] = -1, m.m[4] = 0, m.m[6] = 150, m.m[7] = 40;
    host.services().transform->SetObjectTransform(oval, &m);

    line =
        Shape(lm::kObjectLine, {DrawingF(70), DrawingF(10), DrawingF(90), DrawingF(190)}, lm::kNoInk, blackInk, false);
    const lm::FixedPoint ends[2] = {{DrawingF(80), DrawingF(10)}, {DrawingF(80), DrawingF(190)}};
    procs().SetObjectPoints(line, ends, 2);
    polygon = Shape(lm::kObjectPolygon, {DrawingF(60), DrawingF(90), DrawingF(95), DrawingF(130)}, blueInk, lm::kNoInk,
                    false);
    const lm::FixedPoint tri[4] = {{DrawingF(95), DrawingF(90)},
                                   {DrawingF(60), DrawingF(110)},
                                   {DrawingF(95), DrawingF(130)},
                                   {DrawingF(95), DrawingF(90)}};
    procs().SetObjectPoints(polygon, tri, 4);
    procs().SetObjectFlags(polygon, lm::kObjectClosed, 1);
    group = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectGroup, group);
    procs().AppendChildObject(group, line);
    procs().AppendChildObject(group, polygon);
    host.services().page->PlaceObjectAt(nullptr, group);

    text = Shape(lm::kObjectText, {DrawingF(20), DrawingF(80), DrawingF(40), DrawingF(140)}, blackInk, lm::kNoInk);
    procs().SetObjectData(text, "Hi", 2);
  }

  lm::HostProcs& procs() { return host.procs(); }
  lm::host::Drawing& drawing() { return host.drawing(); }

  ObjectRef Shape(int kind, FixedRect frame, lm::InkRef fill, lm::InkRef pen, bool place = true) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    if (fill) {
      procs().SetObjectFillInk(object, fill);
    }
    if (pen) {
      procs().SetObjectPenInk(object, pen);
      procs().SetObjectStroke(object, stroke);
    }
    if (place) {
      EXPECT_EQ(host.services().page->PlaceObjectAt(nullptr, object), 0);
    }
    return object;
  }

  lm::host::Host host;
  lm::PageRef page = -1;
  lm::InkRef redInk = 0, blueInk = 0, blackInk = 0;
  lm::StrokeRef stroke = 0;
  ObjectRef rect = -1, oval = -1, line = -1, polygon = -1, group = -1, text = -1;
};

// Calls without the state setters, as "proc@object/depth/flags[T]".
std::vector<std::string> Trace(const std::vector<DrawCall>& calls) {
  std::vector<std::string> out;
  for (const DrawCall& c : calls) {
    if (c.proc.rfind("Set", 0) == 0 || c.proc == "PushPortMatrix" || c.proc == "PopPortMatrix" ||
        c.proc == "QueryDrawing" || c.proc == "IsObjectDrawable")
      continue;
    out.push_back(c.proc + "@" + std::to_string(c.object) + "/" + std::to_string(c.depth) + "/" +
                  std::to_string(c.flags) + (c.transformed ? "T" : ""));
  }
  return out;
}

TEST_F(DrawingTest, RecordingPortSeesEveryObjectBracketedWithTransformAndPaintFlags) {
  lm::host::RecordingPort recorder;
  ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
  const std::string r = std::to_string(rect), o = std::to_string(oval), g = std::to_string(group),
                    l = std::to_string(line), p = std::to_string(polygon), t = std::to_string(text);
  const std::vector<std::string> expected = {
      "BeginViewDrawing@-1/0/0",
      "EnterContainer@-1/0/0",
      // fill and frame: the primitive, its shape, then one path per paint
      "BeginObjectDraw@" + r + "/0/0",
      "DrawRect@" + r + "/1/3",
      "DrawPolygonPaths@" + r + "/1/3",
      "DrawPolyPath@" + r + "/1/2",
      "DrawPolyPath@" + r + "/1/1",
      "EndObjectDraw@" + r + "/0/0",
      // the oval is drawn under its own matrix
      "BeginObjectDraw@" + o + "/0/0T",
      "DrawOval@" + o + "/1/2T",
      "DrawBezierPaths@" + o + "/1/2T",
      "DrawCurvePath@" + o + "/1/2T",
      "EndObjectDraw@" + o + "/0/0T",
      // members are bracketed inside their group
      "BeginObjectDraw@" + g + "/0/0",
      "BeginObjectDraw@" + l + "/1/0",
      "DrawLine@" + l + "/2/1",
      "DrawPolygonPaths@" + l + "/2/1",
      "DrawPolyPath@" + l + "/2/1",
      "EndObjectDraw@" + l + "/1/0",
      "BeginObjectDraw@" + p + "/1/0",
      "DrawPolygonPaths@" + p + "/2/2",
      "DrawPolyPath@" + p + "/2/2",
      "EndObjectDraw@" + p + "/1/0",
      "EndObjectDraw@" + g + "/0/0",
      // text: bracketed as a text object, the run, then its glyphs as one filled shape
      "BeginObjectDraw@" + t + "/0/0",
      "BeginTextObject@" + t + "/1/0",
      "TextSetup@" + t + "/1/0",
      "DrawTextRun@" + t + "/1/2",
      "DrawBezierPaths@" + t + "/1/2",
      "DrawCurvePath@" + t + "/1/2",
      "EndTextObject@" + t + "/1/0",
      "EndObjectDraw@" + t + "/0/0",
      "LeaveContainer@-1/0/0",
      "EndViewDrawing@-1/0/0",
  };
  EXPECT_EQ(Trace(recorder.calls()), expected);

  const std::vector<DrawCall> runs = recorder.Of("DrawTextRun");
  ASSERT_EQ(runs.size(), 1u);
  EXPECT_EQ(runs[0].text, "Hi");
  const std::vector<DrawCall> ovals = recorder.Of("DrawCurvePath");
  ASSERT_EQ(ovals.size(), 2u);  // the oval and the glyphs
  EXPECT_DOUBLE_EQ(ovals[0].matrix.m[6], 150);
  EXPECT_DOUBLE_EQ(ovals[0].matrix.m[1], 1);
  // Port pairs are horizontal first: the rectangle's first corner is (left 10, top 10), then (right 70, top 10).
  const std::vector<DrawCall> rects = recorder.Of("DrawPolygonPaths");
  ASSERT_FALSE(rects.empty());
  ASSERT_EQ(rects[0].counts, std::vector<int32_t>{5});
  EXPECT_EQ(rects[0].points[1], (lm::DoublePoint{70, 10}));
  // After the drawing the state is as before it.
  EXPECT_EQ(drawing().state().transformed, 0);
  EXPECT_EQ(drawing().state().currentObject, lm::kNoObject);
}

// Modules read the export word of the host's globals to leave out what only
// the screen shows; a drawing for output holds it set and then puts it back.
TEST_F(DrawingTest, ADrawingForOutputSetsTheExportWordWhileItDraws) {
  static int32_t seen = -1;
  static lm::HostGlobals* globals = nullptr;
  globals = &host.globals();
  lm::ViewProcs& view = drawing().viewProcs();
  const auto kept = view.BeginViewDrawing;
  view.BeginViewDrawing = [] {
    seen = globals->exportRendering;
    return int32_t(0);
  };
  for (const bool output : {false, true}) {
    seen = -1;
    drawing().SetDrawingForOutput(output);
    ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
    drawing().SetDrawingForOutput(false);
    EXPECT_EQ(seen, output ? 1 : 0);
    EXPECT_EQ(host.globals().exportRendering, 0);
  }
  view.BeginViewDrawing = kept;
}

TEST_F(DrawingTest, HiddenObjectsAreLeftOutBracketsIncluded) {
  procs().SetObjectFlags(rect, lm::kObjectExcluded, 1);
  procs().SetObjectFlags(line, lm::kObjectExcluded, 1);  // a member, inside its group
  lm::host::RecordingPort recorder(false);
  drawing().DrawPage(page, nullptr);
  for (const DrawCall& call : recorder.calls()) {
    EXPECT_NE(call.object, rect) << call.proc;
    EXPECT_NE(call.object, line) << call.proc;
  }
  EXPECT_EQ(recorder.Of("BeginObjectDraw").size(), 4u);  // oval, group, polygon, text
  EXPECT_EQ(recorder.Of("DrawRect").size(), 0u);
}

int32_t gShapes = 0;
int32_t CountShape(int32_t, const lm::DoublePoint*, const int32_t*, int16_t) {
  ++gShapes;
  return 0;
}
int32_t TakeObject(ObjectRef, void*) { return 0; }  // the writer takes every object

TEST_F(DrawingTest, PatchedPortReceivesTheDrawingAndTheStandardPortIsRestoredExactly) {
  lm::HostContext& context = *host.globals().hostContext;
  ASSERT_NE(host.globals().standardDrawPort, nullptr);
  lm::View* view = nullptr;
  lm::ViewDrawService& views = *host.services().viewDraw;
  ASSERT_EQ(views.NewView(&view, 0, 72), 0);

  // A module patches the shape procedures and keeps the old values.
  const lm::DrawPortProcs saved = *context.drawPort;
  context.drawPort->DrawPolygonPaths = &CountShape;
  context.drawPort->DrawCurveShape = &CountShape;  // the other name of DrawBezierPaths
  gShapes = 0;
  ASSERT_EQ(views.DrawView(view, page, nullptr, 0, 1), 0);
  EXPECT_EQ(gShapes, 5);  // rectangle, oval, line, polygon and the text's glyphs
  *context.drawPort = saved;
  EXPECT_EQ(std::memcmp(context.drawPort, host.globals().standardDrawPort, sizeof(lm::DrawPortProcs)), 0);

  // A view procedure that takes every object keeps the host from drawing any.
  const lm::ViewProcs savedView = *context.viewProcs;
  context.viewProcs->BeginObjectDraw = &TakeObject;
  {
    lm::host::RecordingPort recorder;
    drawing().DrawPage(page, nullptr);
    EXPECT_TRUE(recorder.Of("DrawPolyPath").empty());
    EXPECT_EQ(recorder.Of("EndObjectDraw").size(), 4u);  // still bracketed: rect, oval, group, text
  }
  *context.viewProcs = savedView;
  EXPECT_EQ(std::memcmp(context.viewProcs, &drawing().standardViewProcs(), sizeof(lm::ViewProcs)), 0);

  // Patching, then restoring through the host, also leaves the standard port.
  context.drawPort->DrawRect = nullptr;
  drawing().RestoreStandardPort();
  EXPECT_EQ(std::memcmp(context.drawPort, host.globals().standardDrawPort, sizeof(lm::DrawPortProcs)), 0);
  views.DisposeView(view);
}

struct OutlinePath {
  int32_t flags;
  std::vector<int32_t> counts;
  lm::ColorRecord fill;
};
std::vector<OutlinePath> gOutlinePaths;
int32_t AskForOutlines(int32_t) { return 1; }
int32_t KeepOutlinePath(int32_t flags, const lm::DoublePoint*, const int32_t* counts, int16_t n) {
  gOutlinePaths.push_back(
      {flags, std::vector<int32_t>(counts, counts + n), lm::host::CurrentHost().drawing().state().fillColor});
  return 0;
}

// A port that asks for strokes as outlines, while the drawing state's
// accurate-strokes byte is cleared, gets the area the pen covers as a fill in
// the pen's colour: the rectangle's 4-point pen as a ring of two contours.
TEST_F(DrawingTest, APortThatAsksGetsStrokesAsThePensArea) {
  lm::HostContext& context = *host.globals().hostContext;
  const lm::DrawPortProcs saved = *context.drawPort;
  context.drawPort->StrokeQuery = &AskForOutlines;
  context.drawPort->DrawPolyPath = &KeepOutlinePath;
  gOutlinePaths.clear();
  drawing().state().accurateStrokes = 0;  // a writer asks for outlines
  drawing().DrawObject(rect);
  drawing().state().accurateStrokes = 1;
  *context.drawPort = saved;
  ASSERT_EQ(gOutlinePaths.size(), 2u);
  EXPECT_EQ(gOutlinePaths[0].flags, lm::kPathFill);  // the rectangle's own fill
  EXPECT_EQ(gOutlinePaths[1].flags, lm::kPathFill);  // its pen, as an area
  EXPECT_EQ(gOutlinePaths[1].counts.size(), 2u);
  EXPECT_NE(std::memcmp(&gOutlinePaths[0].fill, &gOutlinePaths[1].fill, sizeof(lm::ColorRecord)), 0);
  // Otherwise the pen is stroked, whatever the port would answer.
  context.drawPort->StrokeQuery = &AskForOutlines;
  lm::host::RecordingPort recorder;
  drawing().DrawObject(rect);
  ASSERT_EQ(recorder.Of("DrawPolyPath").size(), 2u);
  EXPECT_EQ(recorder.Of("DrawPolyPath")[1].flags, lm::kPathStroke);
  *context.drawPort = saved;
}

// The reference is the page at 72 dpi. A pixel may differ by a few levels
// (antialiasing of another cairo build); the count of such pixels is small.
// The exclusive-or pen inverts what lies under a figure, so the figure drawn
// twice leaves the picture as it was; objects are painted with the copy pen
// whatever pen mode a tool's feedback left in the drawing state.
TEST_F(DrawingTest, TheExclusiveOrPenInvertsAndObjectsIgnoreIt) {
  const FixedRect area = host.documents().FindPage(page)->rect;
  lm::host::RasterTarget raster(area, 72);
  drawing().SetRaster(&raster);
  lm::DrawPortProcs& port = *host.globals().hostContext->drawPort;
  port.SetPenMode(lm::kPenXor);
  ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
  EXPECT_EQ(raster.Rgb(40, 30), (lm::host::RgbPixel{255, 0, 0}));
  const lm::host::RgbPixel paper = raster.Rgb(120, 40);
  const std::vector<lm::host::RgbPixel> before = raster.RgbPlane();
  const FixedRect square{20 << 16, 30 << 16, 45 << 16, 130 << 16};
  port.SetPenMode(lm::kPenXor);
  port.DrawRect(lm::kVerbFill, &square);
  EXPECT_EQ(raster.Rgb(40, 30), (lm::host::RgbPixel{0, 255, 255}));
  EXPECT_EQ(paper, (lm::host::RgbPixel{255, 255, 255}));
  EXPECT_EQ(raster.Rgb(120, 40), (lm::host::RgbPixel{0, 0, 0}));
  port.DrawRect(lm::kVerbFill, &square);
  EXPECT_TRUE(raster.RgbPlane() == before);
  port.SetPenMode(lm::kPenCopy);
  drawing().SetRaster(nullptr);
}

TEST_F(DrawingTest, StandardPortRasterMatchesTheReferencePicture) {
  const FixedRect area = host.documents().FindPage(page)->rect;
  lm::host::RasterTarget raster(area, 72);
  drawing().SetRaster(&raster);
  ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
  drawing().SetRaster(nullptr);
  ASSERT_EQ(raster.width(), 200);
  ASSERT_EQ(raster.height(), 100);
  // Spot checks that say what the picture is: red inside the rectangle,
  // black on its frame, blue in the turned oval, white paper elsewhere.
  EXPECT_EQ(raster.Rgb(40, 30), (lm::host::RgbPixel{255, 0, 0}));
  EXPECT_EQ(raster.Rgb(40, 10), (lm::host::RgbPixel{0, 0, 0}));
  EXPECT_EQ(raster.Rgb(150, 60), (lm::host::RgbPixel{0, 0, 255}));  // inside only when turned
  EXPECT_EQ(raster.Rgb(120, 40), (lm::host::RgbPixel{255, 255, 255}));
  EXPECT_EQ(raster.Mask(120, 40), 0);
  EXPECT_EQ(raster.Mask(40, 30), 255);

  const std::filesystem::path reference = std::filesystem::path(LUMARO_TEST_DIR) / "data/drawing/page.png";
  if (std::getenv("LUMARO_UPDATE_REFERENCES")) {
    ASSERT_TRUE(raster.WritePng(reference));
  }
  cairo_surface_t* png = cairo_image_surface_create_from_png(reference.c_str());
  ASSERT_EQ(cairo_surface_status(png), CAIRO_STATUS_SUCCESS) << reference;
  ASSERT_EQ(cairo_image_surface_get_width(png), 200);
  ASSERT_EQ(cairo_image_surface_get_height(png), 100);
  const uint8_t* data = cairo_image_surface_get_data(png);
  const int stride = cairo_image_surface_get_stride(png);
  int off = 0;
  for (int y = 0; y < 100; ++y) {
    for (int x = 0; x < 200; ++x) {
      const uint32_t p = *reinterpret_cast<const uint32_t*>(data + y * stride + x * 4);
      const lm::host::RgbPixel want{uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p)};
      const lm::host::RgbPixel got = raster.Rgb(x, y);
      off += std::abs(want.r - got.r) > 8 || std::abs(want.g - got.g) > 8 || std::abs(want.b - got.b) > 8;
    }
  }
  cairo_surface_destroy(png);
  EXPECT_LE(off, 20) << "pixels that differ from the reference";
}

}  // namespace
