// Off-screen rendering: render sessions over a module's pixels, pages into
// pixel maps, the drawing into device contexts and objects fitted to a
// rectangle.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <functional>
#include <memory>
#include <set>
#include <tuple>
#include <vector>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/image_offscreen.h"
#include "host/images.h"
#include "host_testing/memory_dc.h"
#include "platform/gdi.h"
#include "platform/windows.h"
#include "sdk/sdk.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/render_service.h"
#include "sdk/services/view_draw_service.h"

namespace {

using namespace platform;
using lm::FixedRect;
using lm::ObjectRef;
constexpr lm::Fixed RenderF(int v) { return v << 16; }

lm::ColorRecord RenderRgb(uint16_t r, uint16_t g, uint16_t b) {
  return lm::ColorRecord{0, {}, 65535, {r, g, b, 0}, lm::FourCC("rgb ")};
}

// A 100 x 60 page holding a red rectangle (20, 10)-(40, 30) and a blue oval
// (0, 60)-(40, 100), both without a frame.
class RenderTest : public ::testing::Test {
 protected:
  RenderTest() {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    page = host.services().page->GetCurrentPage();
    host.documents().FindPage(page)->rect = {0, 0, RenderF(60), RenderF(100)};
    const lm::ColorRecord red = RenderRgb(65535, 0, 0), blue = RenderRgb(0, 0, 65535);
    rect = Shape(lm::kObjectRect, {RenderF(20), RenderF(10), RenderF(40), RenderF(30)},
                 procs().AddInk(lm::kInkSolid, &red, sizeof red, "r"));
    oval = Shape(lm::kObjectOval, {RenderF(0), RenderF(60), RenderF(40), RenderF(100)},
                 procs().AddInk(lm::kInkSolid, &blue, sizeof blue, "b"));
  }

  lm::HostProcs& procs() { return host.procs(); }
  lm::RenderService& render() { return *host.services().render; }
  lm::ViewDrawService& views() { return *host.services().viewDraw; }
  lm::host::Drawing& drawing() { return host.drawing(); }

  ObjectRef Shape(int kind, FixedRect frame, lm::InkRef fill) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    procs().SetObjectFillInk(object, fill);
    EXPECT_EQ(host.services().page->PlaceObjectAt(nullptr, object), 0);
    return object;
  }

  // The way modules render an area of a page: a session over planar RGB
  // pixels, a view, the port's origin on the area's top left.
  int32_t RenderArea(const FixedRect& area, std::vector<uint8_t>& pixels, int32_t w, int32_t h, int16_t option = 1,
                     int32_t endStatus = 0) {
    lm::RenderSession* session = nullptr;
    EXPECT_EQ(render().NewRenderSession(&session, nullptr), 0);
    lm::View* view = nullptr;
    EXPECT_EQ(views().NewView(&view, 3, 72), 0);
    render().SetRenderOption(session, option, 3);
    EXPECT_EQ(procs().SaveDrawingState(), 0);
    const lm::RenderRequest request{lm::kRenderRgb, 0, 0, 0, h, w, pixels.data(), w, 1, w * h, {}};
    int32_t status = render().RenderSessionDraw(session, &request);
    if (status == 0) {
      EXPECT_EQ(render().GetRenderMode(session), lm::kRenderRgb);
      EXPECT_EQ(drawing().state().renderSession, session);
      lm::FixedPoint origin{}, topLeft{area.top, area.left};
      drawing().port().GetPortOrigin(&origin);
      drawing().port().SetPortOrigin(&topLeft);
      status = views().DrawView(view, page, &area, 1, 1);
      drawing().port().SetPortOrigin(&origin);
      EXPECT_EQ(render().EndRenderSession(session, status == 0 ? endStatus : status), 0);
    }
    procs().RestoreDrawingState(0);
    EXPECT_EQ(render().GetRenderMode(session), 0);
    views().DisposeView(view);
    render().DisposeRenderSession(session);
    return status;
  }

  static std::array<int, 3> At(const std::vector<uint8_t>& planar, int32_t w, int32_t h, int x, int y) {
    const size_t i = static_cast<size_t>(y) * w + x, n = static_cast<size_t>(w) * h;
    return {planar[i], planar[n + i], planar[2 * n + i]};
  }

  lm::host::Host host;
  lm::PageRef page = -1;
  ObjectRef rect = -1, oval = -1;
};

using Px = std::array<int, 3>;

TEST_F(RenderTest, ASessionLaysTheAreaOverTheBufferAndLeavesTheRestAsItWas) {
  // The area (10, 0)-(40, 40): the rectangle lies at (10, 10)-(30, 30) in it.
  const int32_t w = 40, h = 30;
  std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 3, 0);
  for (size_t i = 0; i < pixels.size() / 3; ++i) pixels[2 * pixels.size() / 3 + i] = 200;  // blue background
  ASSERT_EQ(RenderArea({RenderF(10), RenderF(0), RenderF(40), RenderF(40)}, pixels, w, h), 0);
  EXPECT_EQ(At(pixels, w, h, 15, 15), (Px{255, 0, 0}));
  EXPECT_EQ(At(pixels, w, h, 29, 19), (Px{255, 0, 0}));
  EXPECT_EQ(At(pixels, w, h, 5, 5), (Px{0, 0, 200}));    // nothing drawn: the background stays
  EXPECT_EQ(At(pixels, w, h, 35, 25), (Px{0, 0, 200}));  // the paper is not painted either
  // The drawing is back where it was and the views paint their own rasters again.
  EXPECT_EQ(drawing().raster(), nullptr);
  EXPECT_EQ(drawing().state().drawTarget, nullptr);
}

TEST_F(RenderTest, AFailedDrawingLeavesTheBufferAndHardEdgesFollowTheOption) {
  const int32_t w = 40, h = 40;
  const FixedRect area{0, RenderF(60), RenderF(40), RenderF(100)};  // the oval's frame
  std::vector<uint8_t> kept(static_cast<size_t>(w) * h * 3, 7);
  ASSERT_EQ(RenderArea(area, kept, w, h, 1, -1), 0);
  EXPECT_EQ(kept, std::vector<uint8_t>(kept.size(), 7));

  auto partial = [&](const std::vector<uint8_t>& px) {
    int n = 0;
    for (size_t i = 0; i < px.size() / 3; ++i) n += px[i] != 0 && px[i] != 255;  // the red plane on an edge
    return n;
  };
  std::vector<uint8_t> smooth(kept.size(), 255), hard(kept.size(), 255);
  ASSERT_EQ(RenderArea(area, smooth, w, h, 1), 0);
  ASSERT_EQ(RenderArea(area, hard, w, h, 0), 0);
  EXPECT_GT(partial(smooth), 20);
  EXPECT_EQ(partial(hard), 0);
  EXPECT_EQ(At(hard, w, h, 20, 20), (Px{0, 0, 255}));
}

// A module capturing part of the page while the page is drawn (an export
// drawing a button's states) draws a view within a view: the outer view's
// filter still asks about every object after it.
TEST_F(RenderTest, AViewDrawnWithinAnotherGivesItsFilterBack) {
  struct Outer {
    std::function<void()> inner;
    std::vector<ObjectRef> asked;
  } outer{[this] {
            std::vector<uint8_t> pixels(10 * 10 * 3, 255);
            EXPECT_EQ(RenderArea({0, 0, RenderF(10), RenderF(10)}, pixels, 10, 10), 0);
          },
          {}};
  lm::View* view = nullptr;
  ASSERT_EQ(views().NewView(&view, 0, 72), 0);
  const lm::ViewDrawFilter filter = [](ObjectRef object, void* data) -> int32_t {
    auto& o = *static_cast<Outer*>(data);
    o.asked.push_back(object);
    if (o.asked.size() == 1) o.inner();
    return 1;
  };
  ASSERT_EQ(views().SetViewDrawProc(view, filter, &outer), 0);
  ASSERT_EQ(views().DrawView(view, page, nullptr, 0, 1), 0);
  views().DisposeView(view);
  EXPECT_EQ(outer.asked, (std::vector<ObjectRef>{rect, oval}));
}

// A view's classifier picks how each object reaches the port: as drawing,
// as one picture of its pixels (its coverage the picture's mask), or not at
// all; the live port sees only what the classifier leaves it.
TEST_F(RenderTest, AViewsClassifierSendsAnObjectAsPixelsOrLeavesItOut) {
  struct Seen {
    int rects = 0, ovals = 0;
    std::vector<lm::PixelMapRecord> pictures;
    Px centre{}, corner{};
    int centreCover = -1;
  };
  static Seen seen;
  seen = {};
  lm::DrawPortProcs& live = drawing().port();
  const lm::DrawPortProcs saved = live;
  live.DrawRect = [](int32_t, const FixedRect*) { return ++seen.rects, 0; };
  live.DrawOval = [](int32_t, const FixedRect*) { return ++seen.ovals, 0; };
  live.DrawPixmap = [](const lm::PixelMapRecord* image, int32_t, int32_t, int32_t, const uint8_t*,
                       const lm::PixelMapRecord* mask, int16_t) -> int32_t {
    seen.pictures.push_back(*image);
    const auto px = [&](int x, int y) {
      const uint8_t* p = image->baseAddr + y * image->rowBytes + x * image->pixelStep;
      return Px{p[0], p[image->planeStep], p[2 * image->planeStep]};
    };
    const int w = image->right, h = image->bottom;
    seen.centre = px(w / 2, h / 2);
    seen.corner = px(0, 0);
    if (mask != nullptr) seen.centreCover = mask->baseAddr[(h / 2) * mask->rowBytes + w / 2];
    return 0;
  };
  struct Answers {
    ObjectRef pixels, leftOut;
  } answers{rect, oval};
  lm::View* view = nullptr;
  ASSERT_EQ(views().NewView(&view, 0, 144), 0);
  const lm::ViewObjectClassifier classify = [](ObjectRef object, void* data) -> int32_t {
    const auto& a = *static_cast<Answers*>(data);
    return object == a.pixels    ? lm::kViewObjectAsPixels
           : object == a.leftOut ? lm::kViewObjectLeftOut
                                 : lm::kViewObjectAsDrawing;
  };
  ASSERT_EQ(views().SetViewObjectClassifier(view, classify, &answers), 0);
  ASSERT_EQ(views().DrawView(view, page, nullptr, 0, 1), 0);
  // Classified the other way round, both reach the port as drawing.
  answers = {-1, -1};
  ASSERT_EQ(views().DrawView(view, page, nullptr, 0, 1), 0);
  views().DisposeView(view);
  live = saved;
  EXPECT_EQ(views().SetViewObjectClassifier(nullptr, classify, nullptr), -50);

  ASSERT_EQ(seen.pictures.size(), 1u);
  // The 20-point square at 144 dpi, red all over and fully covered.
  EXPECT_EQ(seen.pictures[0].right, 40);
  EXPECT_EQ(seen.pictures[0].bottom, 40);
  EXPECT_EQ(seen.centre, (Px{255, 0, 0}));
  EXPECT_EQ(seen.corner, (Px{255, 0, 0}));
  EXPECT_EQ(seen.centreCover, 255);
  EXPECT_EQ(seen.rects, 1);  // the second drawing only
  EXPECT_EQ(seen.ovals, 1);
}

// One row drawn over a map's height reaches a hook on DrawPixmap (a
// capture, a module's copy) as the whole map, every row that row.
TEST_F(RenderTest, ARepeatedRowReachesAHookedDrawPixmapAsTheWholeMap) {
  static std::vector<std::vector<uint8_t>> maps;
  static lm::PixelMapRecord seen{};
  maps.clear();
  lm::DrawPortProcs& live = drawing().port();
  const lm::DrawPortProcs saved = live;
  ASSERT_NE(live.DrawPixmapRows, nullptr);
  live.DrawPixmap = [](const lm::PixelMapRecord* image, int32_t, int32_t, int32_t, const uint8_t*,
                       const lm::PixelMapRecord*, int16_t) -> int32_t {
    seen = *image;
    maps.emplace_back(image->baseAddr, image->baseAddr + size_t(image->rowBytes) * size_t(image->bottom - image->top));
    return 0;
  };
  const uint8_t row[3] = {7, 80, 250};
  const lm::PixelMapRecord map{1, 2, 5, 6, 8, lm::kModeIndexed, 3, 1, 1, row, {}};
  const int32_t drawn = live.DrawPixmapRows(&map, 2, 5, nullptr, lm::kModeIndexed);
  live = saved;
  EXPECT_EQ(drawn, 0);
  ASSERT_EQ(maps.size(), 1u);
  EXPECT_EQ(std::tie(seen.top, seen.left, seen.bottom, seen.right, seen.rowBytes),
            std::tie(map.top, map.left, map.bottom, map.right, map.rowBytes));
  EXPECT_EQ(maps[0], (std::vector<uint8_t>{7, 80, 250, 7, 80, 250, 7, 80, 250, 7, 80, 250}));
}

// One row drawn over a map's height paints the raster's pixels exactly as
// the whole map of that row does: at one pixel a point (where the row is
// repeated down without an image of the rows), on a band of the picture,
// half a pixel across, larger, smaller, turned, fitted to the device's
// pixels and on a plate.
TEST_F(RenderTest, ARepeatedRowPaintsThePixelsOfTheWholeMap) {
  struct Case {
    const char* name;
    double dpi;
    lm::Matrix object;
    bool fitted = false;
    int32_t plate = -1, firstRow = -1;
  };
  const double turn = 0.35;
  const lm::Matrix none = lm::kIdentityMatrix, across{{1, 0, 0, 0, 1, 0, 0.5, 0, 1}},
                   turned{{std::cos(turn), std::sin(turn), 0, -std::sin(turn), std::cos(turn), 0, 30, 2, 1}};
  const Case cases[] = {{"one pixel a point", 72, none},
                        {"a band", 72, none, false, -1, 9},
                        {"half a pixel across", 72, across},
                        {"larger", 216, none},
                        {"smaller", 37, none},
                        {"turned", 150, turned},
                        {"fitted", 150, none, true},
                        {"on a plate", 72, none, false, 1}};
  constexpr int32_t kColumns = 41, kRows = 23;
  std::vector<uint8_t> row(kColumns), table(768);
  for (int32_t x = 0; x < kColumns; ++x) row[size_t(x)] = uint8_t(x * 6 + 3);
  for (size_t i = 0; i < 256; ++i)
    table[i] = uint8_t(i), table[256 + i] = uint8_t(255 - i), table[512 + i] = uint8_t(i / 2);
  std::vector<uint8_t> whole;
  for (int32_t y = 0; y < kRows; ++y) whole.insert(whole.end(), row.begin(), row.end());
  const lm::PixelMapRecord rowMap{1, 0, 0, kRows, kColumns, lm::kModeIndexed, kColumns, 1, 1, row.data(), {}};
  lm::PixelMapRecord wholeMap = rowMap;
  wholeMap.baseAddr = whole.data();
  lm::DrawPortProcs& port = drawing().port();
  ASSERT_NE(port.DrawPixmapRows, nullptr);
  const FixedRect area{0, 0, RenderF(60), RenderF(100)};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    drawing().state().objectMatrix = c.object;
    drawing().state().transformed = true;
    const auto paint = [&](bool repeated) {
      auto raster = c.firstRow >= 0 ? std::make_unique<lm::host::RasterTarget>(area, c.dpi, c.firstRow, 20)
                                    : std::make_unique<lm::host::RasterTarget>(area, c.dpi);
      raster->SetDeviceFitting(c.fitted);
      if (c.plate >= 0) raster->SetPlate(c.plate);
      drawing().SetRaster(raster.get());
      const int32_t drawn = repeated ? port.DrawPixmapRows(&rowMap, 7, 11, table.data(), lm::kModeIndexed)
                                     : port.DrawPixmap(&wholeMap, 0, 7, 11, table.data(), nullptr, lm::kModeIndexed);
      drawing().SetRaster(nullptr);
      EXPECT_EQ(drawn, 0);
      return raster;
    };
    const auto byRows = paint(true), byMap = paint(false);
    drawing().state().transformed = false;
    EXPECT_EQ(byRows->RgbPlane(), byMap->RgbPlane());
    EXPECT_EQ(byRows->MaskPlane(), byMap->MaskPlane());
    // Something of the map was painted.
    const std::vector<uint8_t> mask = byRows->MaskPlane();
    EXPECT_TRUE(std::any_of(mask.begin(), mask.end(), [](uint8_t m) { return m == 255; }));
  }
}

// An object far larger than any picture should be is drawn at a lower
// resolution: its picture stays within 4 Mi pixels and keeps its shape.
TEST_F(RenderTest, AHugeObjectAsPixelsIsDrawnSmaller) {
  static std::vector<lm::PixelMapRecord> pictures;
  pictures.clear();
  const lm::ColorRecord green = RenderRgb(0, 65535, 0);
  const ObjectRef huge = Shape(lm::kObjectRect, {0, 0, RenderF(20000), RenderF(10000)},
                               procs().AddInk(lm::kInkSolid, &green, sizeof green, "g"));
  lm::DrawPortProcs& live = drawing().port();
  const lm::DrawPortProcs saved = live;
  live.DrawPixmap = [](const lm::PixelMapRecord* image, int32_t, int32_t, int32_t, const uint8_t*,
                       const lm::PixelMapRecord*, int16_t) -> int32_t {
    pictures.push_back(*image);
    return 0;
  };
  lm::View* view = nullptr;
  ASSERT_EQ(views().NewView(&view, 0, 300), 0);
  ObjectRef asPixels = huge;
  const lm::ViewObjectClassifier classify = [](ObjectRef object, void* data) -> int32_t {
    return object == *static_cast<ObjectRef*>(data) ? lm::kViewObjectAsPixels : lm::kViewObjectLeftOut;
  };
  ASSERT_EQ(views().SetViewObjectClassifier(view, classify, &asPixels), 0);
  ASSERT_EQ(views().DrawView(view, page, nullptr, 0, 1), 0);
  views().DisposeView(view);
  live = saved;
  ASSERT_EQ(pictures.size(), 1u);
  const int64_t w = pictures[0].right, h = pictures[0].bottom;
  EXPECT_LE(w * h, int64_t(4) << 20);
  EXPECT_GT(w * h, int64_t(15) << 18);
  EXPECT_NEAR(double(w) / double(h), 0.5, 0.01);  // 10000 wide, 20000 high
}

TEST_F(RenderTest, SessionsRefuseWhatTheyCannotDraw) {
  lm::RenderSession* session = nullptr;
  ASSERT_EQ(render().NewRenderSession(&session, nullptr), 0);
  std::vector<uint8_t> pixels(16 * 16 * 3);
  const lm::RenderRequest cmyk{4, 0, 0, 0, 16, 16, pixels.data(), 16, 1, 256, {}};
  const lm::RenderRequest empty{lm::kRenderRgb, 0, 0, 0, 0, 16, pixels.data(), 16, 1, 256, {}};
  const lm::RenderRequest noPixels{lm::kRenderRgb, 0, 0, 0, 16, 16, nullptr, 16, 1, 256, {}};
  const lm::RenderRequest good{lm::kRenderRgb, 0, 0, 0, 16, 16, pixels.data(), 16, 1, 256, {}};
  EXPECT_EQ(render().RenderSessionDraw(session, &cmyk), -50);
  EXPECT_EQ(render().RenderSessionDraw(session, &empty), -50);
  EXPECT_EQ(render().RenderSessionDraw(session, &noPixels), -50);
  EXPECT_EQ(render().RenderSessionDraw(session, nullptr), -50);
  EXPECT_EQ(render().EndRenderSession(session, 0), -50);  // not drawing
  lm::RenderSession* unknown = reinterpret_cast<lm::RenderSession*>(&pixels);
  EXPECT_EQ(render().RenderSessionDraw(unknown, &good), -50);
  EXPECT_EQ(render().SetRenderOption(unknown, 1, 1), -50);

  // Options keep the pair they were given.
  ASSERT_EQ(render().SetRenderOption(session, 1, 4), 0);
  int32_t option = 0;
  int16_t level = 0;
  ASSERT_EQ(render().GetRenderOption(session, &option, &level), 0);
  EXPECT_EQ(option, 1);
  EXPECT_EQ(level, 4);

  // Disposing of a session that still draws ends it without touching the pixels.
  ASSERT_EQ(render().RenderSessionDraw(session, &good), 0);
  EXPECT_EQ(render().RenderSessionDraw(session, &good), -50);
  EXPECT_NE(drawing().raster(), nullptr);
  EXPECT_EQ(drawing().state().drawTarget, session);
  render().DisposeRenderSession(session);
  EXPECT_EQ(drawing().raster(), nullptr);
  EXPECT_EQ(drawing().state().renderSession, nullptr);
}

TEST_F(RenderTest, GreySessionsTakeTheLightnessOfWhatIsDrawn) {
  lm::RenderSession* session = nullptr;
  ASSERT_EQ(render().NewRenderSession(&session, nullptr), 0);
  std::vector<uint8_t> grey(30 * 30, 255);
  const lm::RenderRequest request{lm::kRenderGray, 0, 10, 10, 40, 40, grey.data(), 30, 1, 900, {}};
  ASSERT_EQ(render().RenderSessionDraw(session, &request), 0);
  EXPECT_EQ(procs().DrawObjectInPort(3, rect), 0);
  ASSERT_EQ(render().EndRenderSession(session, 0), 0);
  render().DisposeRenderSession(session);
  // Bounds (10, 10)-(40, 40) are device pixels: the rectangle covers the
  // buffer's columns 0..20 and rows 10..30.
  EXPECT_EQ(grey[15 * 30 + 5], 76);  // pure red: 0.299 x 255
  EXPECT_EQ(grey[5 * 30 + 5], 255);
  EXPECT_EQ(grey[15 * 30 + 25], 255);
}

TEST_F(RenderTest, PagesRenderIntoPixelMapsWithTheirCoverage) {
  const int32_t w = 200, h = 120;  // the page at scale 2
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 255), mask(static_cast<size_t>(w) * h, 0);
  lm::PixelMap image{1, {0, 0, h, w}, lm::kModeRGB, w, 1, w * h, rgb.data(), {}};
  lm::PixelMap coverage{1, {0, 0, h, w}, lm::kModeGray, w, 1, w * h, mask.data(), {}};
  ASSERT_EQ(procs().RenderToPixelMap(page, &image, &coverage, 1, RenderF(2)), 0);
  EXPECT_EQ(At(rgb, w, h, 40, 50), (Px{255, 0, 0}));   // in the rectangle: (h 20, v 25)
  EXPECT_EQ(At(rgb, w, h, 160, 40), (Px{0, 0, 255}));  // the oval's centre
  EXPECT_EQ(At(rgb, w, h, 100, 100), (Px{255, 255, 255}));
  EXPECT_EQ(mask[50 * w + 40], 255);
  EXPECT_EQ(mask[100 * w + 100], 0);
  EXPECT_EQ(mask[2 * w + 122], 0);  // outside the oval, inside its frame

  lm::PixelMap wrongMode = image;
  wrongMode.imageMode = lm::kModeCMYK;
  EXPECT_EQ(procs().RenderToPixelMap(page, &wrongMode, nullptr, 1, RenderF(1)), -50);
  EXPECT_EQ(procs().RenderToPixelMap(page, &image, &image, 1, RenderF(1)), -50);  // the mask must be grey
  EXPECT_EQ(procs().RenderToPixelMap(-5, &image, nullptr, 1, RenderF(1)), -50);
  EXPECT_EQ(procs().RenderToPixelMap(page, &image, nullptr, 1, 0), -50);
}

std::vector<std::vector<int32_t>> gCurveCounts;  // of each call, one count a subpath
int32_t RecordCurveCounts(int32_t, const lm::DoublePoint*, const int32_t* counts, int16_t n) {
  gCurveCounts.emplace_back(counts, counts + n);
  return 0;
}

TEST_F(RenderTest, ACurveFillsEachOfItsSubpathsAndNothingBetweenThem) {
  // One closed curve of three 10 x 10 squares, each a subpath of its own.
  // Joined into one outline they would also fill the triangle between the
  // squares' first corners, which holds (h 21, v 47).
  std::vector<lm::FixedPoint> points;
  for (const auto& [h, v] : {std::pair{2, 45}, std::pair{40, 45}, std::pair{21, 50}}) {
    const lm::FixedPoint c[] = {{RenderF(v), RenderF(h)},
                                {RenderF(v), RenderF(h + 10)},
                                {RenderF(v + 10), RenderF(h + 10)},
                                {RenderF(v + 10), RenderF(h)}};
    for (int i = 0; i < 4; ++i) points.insert(points.end(), {c[i], c[i], c[(i + 1) % 4], c[(i + 1) % 4]});
  }
  const ObjectRef curve = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectBezier, curve), 0);
  ASSERT_EQ(procs().SetObjectPoints(curve, points.data(), int32_t(points.size())), 0);
  procs().SetObjectFlags(curve, lm::kObjectClosed, 1);
  procs().SetObjectFillInk(curve, procs().GetObjectFillInk(rect));
  ASSERT_EQ(host.services().page->PlaceObjectAt(nullptr, curve), 0);
  const int32_t w = 200, h = 120;  // the page at scale 2
  std::vector<uint8_t> rgb(static_cast<size_t>(w) * h * 3, 255);
  lm::PixelMap image{1, {0, 0, h, w}, lm::kModeRGB, w, 1, w * h, rgb.data(), {}};
  ASSERT_EQ(procs().RenderToPixelMap(page, &image, nullptr, 1, RenderF(2)), 0);
  for (const auto& [x, y] : {std::pair{14, 100}, std::pair{90, 100}, std::pair{52, 108}})
    EXPECT_EQ(At(rgb, w, h, x, y), (Px{255, 0, 0})) << x << "," << y;
  EXPECT_EQ(At(rgb, w, h, 42, 94), (Px{255, 255, 255}));

  // Any port, a writer's too, is handed the three as subpaths of their own.
  lm::HostContext& context = *host.globals().hostContext;
  const lm::DrawPortProcs saved = *context.drawPort;
  context.drawPort->DrawBezierPaths = &RecordCurveCounts;
  gCurveCounts.clear();
  lm::View* view = nullptr;
  ASSERT_EQ(views().NewView(&view, 0, 72), 0);
  EXPECT_EQ(views().DrawView(view, page, nullptr, 0, 1), 0);
  views().DisposeView(view);
  *context.drawPort = saved;
  EXPECT_NE(std::find(gCurveCounts.begin(), gCurveCounts.end(), std::vector<int32_t>{16, 16, 16}), gCurveCounts.end())
      << ::testing::PrintToString(gCurveCounts);
}

// A 64 x 48 memory context over a 32-bit DIB, cleared white.
class DcTest : public RenderTest {
 protected:
  lm::testing::MemoryDC context{64, 48};
  HDC dc = context.get();
};

TEST_F(DcTest, DrawingToAContextLandsThereWhenItEnds) {
  ASSERT_EQ(procs().BeginDrawToDC(dc, 1, 1), 0);
  EXPECT_EQ(drawing().state().drawTarget, dc);
  // A nested begin on the current target keeps the drawing where it goes.
  ASSERT_EQ(procs().BeginDrawToDC(&drawing().state(), 1, 0), 0);
  EXPECT_EQ(procs().DrawObjectInPort(3, rect), 0);
  procs().EndDrawToDC(1);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 255, 255));  // nothing lands before the outer end
  procs().EndDrawToDC(0);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 5, 30), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 20, 45), RGB(255, 255, 255));
  EXPECT_EQ(drawing().state().drawTarget, nullptr);
  EXPECT_EQ(drawing().raster(), nullptr);

  // A view drawn meanwhile goes to the context too.
  lm::View* view = nullptr;
  ASSERT_EQ(views().NewView(&view, 3, 72), 0);
  ASSERT_EQ(procs().BeginDrawToDC(dc, 1, 1), 0);
  EXPECT_EQ(views().DrawView(view, page, nullptr, 1, 1), 0);
  procs().EndDrawToDC(0);
  views().DisposeView(view);
  EXPECT_EQ(GetPixel(dc, 62, 20), RGB(0, 0, 255));

  // A begin that cannot be honoured still pairs with its end.
  EXPECT_EQ(procs().BeginDrawToDC(nullptr, 1, 1), -50);
  procs().EndDrawToDC(0);
  EXPECT_TRUE(drawing().dcDrawings().empty());
}

// A stream draw's target pairs with its null, and a null with none begun
// leaves a begin of someone else's alone.
TEST_F(DcTest, StreamDrawTargetsEndOnlyTheirOwnBegin) {
  ASSERT_EQ(procs().BeginDrawToDC(dc, 1, 1), 0);
  procs().SetStreamDrawTarget(nullptr);
  ASSERT_EQ(drawing().dcDrawings().size(), 1u);
  procs().SetStreamDrawTarget(&drawing().state());
  EXPECT_EQ(drawing().state().drawTarget, dc);  // the drawing stays where it goes
  EXPECT_EQ(procs().DrawObjectInPort(3, rect), 0);
  procs().SetStreamDrawTarget(nullptr);
  ASSERT_EQ(drawing().dcDrawings().size(), 1u);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 255, 255));
  procs().EndDrawToDC(0);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 0, 0));

  // Given a context of its own, the stream's drawing lands there at its null.
  procs().SetStreamDrawTarget(dc);
  EXPECT_EQ(drawing().state().drawTarget, dc);
  procs().SetStreamDrawTarget(nullptr);
  EXPECT_TRUE(drawing().dcDrawings().empty());
  EXPECT_EQ(drawing().state().drawTarget, nullptr);
}

TEST_F(DcTest, FillsAndFramesTakeTheGivenOrTheStandardColour) {
  const lm::Rect16 r{2, 4, 10, 20};
  const uint8_t green[3] = {0, 200, 0};
  ASSERT_EQ(procs().FillRectWithColor(dc, &r, green, 0), 0);
  EXPECT_EQ(GetPixel(dc, 4, 2), RGB(0, 200, 0));
  EXPECT_EQ(GetPixel(dc, 19, 9), RGB(0, 200, 0));
  EXPECT_EQ(GetPixel(dc, 20, 9), RGB(255, 255, 255));  // right and bottom are outside

  const lm::Rect16 frame{20, 20, 30, 40};
  ASSERT_EQ(procs().FrameRectWithColor(dc, &frame, nullptr, lm::kStandardFace), 0);
  EXPECT_EQ(GetPixel(dc, 20, 20), GetSysColor(COLOR_BTNFACE) & 0xFFFFFF);
  EXPECT_EQ(GetPixel(dc, 30, 25), RGB(255, 255, 255));  // the inside stays

  EXPECT_EQ(procs().FillRectWithColor(dc, &r, nullptr, 99), -50);
  EXPECT_EQ(procs().FillRectWithColor(nullptr, &r, green, 0), -50);
  EXPECT_EQ(procs().FillRectWithColor(dc, nullptr, green, 0), -50);
}

// An open text record is drawn in its rectangle with its runs' inks; the
// area given keeps the drawing inside it.
TEST_F(DcTest, TextRecordsAreDrawnInTheirRectangleWithinTheArea) {
  const lm::ColorRecord red = RenderRgb(65535, 0, 0);
  const lm::Rect16 frame{4, 2, 44, 62};
  lm::TextRecord* text = procs().NewTextRecord(&frame, &frame);
  ASSERT_NE(text, nullptr);
  ASSERT_EQ(procs().InsertText("MMMM", 4, &text), 0);
  procs().SetTextSelection(0, 4, &text);
  lm::TextStyle style{};
  style.size = 20;
  style.ink = procs().AddInk(lm::kInkSolid, &red, sizeof red, nullptr);
  procs().SetTextStyle(lm::kSelectSize | lm::kSelectInk, &style, 0, &text);
  procs().RecalcText(&text);
  const auto redColumns = [](HDC dc) {
    std::vector<int> columns;
    for (int x = 0; x < 64; ++x) {
      for (int y = 0; y < 48; ++y) {
        const COLORREF c = GetPixel(dc, x, y);
        if (GetRValue(c) > 200 && GetGValue(c) < 100) {
          columns.push_back(x);
          break;
        }
      }
    }
    return columns;
  };
  ASSERT_EQ(procs().BeginDrawToDC(dc, 0, 1), 0);
  EXPECT_EQ(views().DrawTextRecord(nullptr, text, 0, 0, 2), 0);
  procs().EndDrawToDC(0);
  const std::vector<int> whole = redColumns(dc);
  ASSERT_FALSE(whole.empty());
  EXPECT_GE(whole.front(), 2);
  EXPECT_GT(whole.back(), 40);  // four capitals of 20 points

  lm::testing::MemoryDC other{64, 48};
  const lm::Rect16 left{0, 0, 48, 20};
  ASSERT_EQ(procs().BeginDrawToDC(other.get(), 0, 1), 0);
  EXPECT_EQ(views().DrawTextRecord(&left, text, 0, 0, 2), 0);
  procs().EndDrawToDC(0);
  const std::vector<int> clipped = redColumns(other.get());
  ASSERT_FALSE(clipped.empty());
  EXPECT_LT(clipped.back(), 20);

  EXPECT_EQ(views().DrawTextRecord(nullptr, nullptr, 0, 0, 2), -1);
  procs().ReleaseTextRecord(text);
}

// An image document drawn as a preview: fitted into the area with its
// proportions, centred, over what the context held.
TEST_F(DcTest, ImagePreviewsFitTheirAreaWithTheirProportions) {
  lm::ImageDocService& images = *host.services().imageDoc;
  lm::ChannelService& channels = *host.services().channel;
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(images.NewImageDoc(lm::kModeRGB, 1, 2, &image), 0);
  const lm::Rect32 all{0, 0, 1, 2};
  const uint8_t planes[3][2] = {{255, 0}, {0, 0}, {0, 255}};  // red, then blue
  for (int p = 0; p < 3; ++p)
    ASSERT_EQ(channels.WriteChannelRect(image->channels[p].channel, &all, planes[p], 2, 1), 0);
  const lm::Rect16 area{4, 0, 44, 40};  // 40 x 40: the 2 x 1 image takes 40 x 20 in its middle
  ASSERT_EQ(procs().DrawImageDocPreview(image, dc, &area), 0);
  EXPECT_EQ(GetPixel(dc, 5, 24), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 35, 24), RGB(0, 0, 255));
  EXPECT_EQ(GetPixel(dc, 20, 10), RGB(255, 255, 255)) << "above the fitted picture";
  EXPECT_EQ(GetPixel(dc, 50, 24), RGB(255, 255, 255)) << "beside the area";
  const lm::Rect16 empty{0, 0, 0, 10};
  EXPECT_EQ(procs().DrawImageDocPreview(image, dc, &empty), -50);
  EXPECT_EQ(procs().DrawImageDocPreview(image, nullptr, &area), -50);
  EXPECT_EQ(procs().DrawImageDocPreview(nullptr, dc, &area), -50);
  images.DisposeImageDoc(image);
}

TEST_F(RenderTest, ObjectsFitTheirBoundsIntoARectangle) {
  lm::host::RasterTarget raster({0, 0, RenderF(60), RenderF(100)}, 72);
  drawing().SetRaster(&raster);
  const FixedRect target{RenderF(0), RenderF(50), RenderF(10), RenderF(90)};  // 20 x 20 into 40 wide, 10 high
  EXPECT_EQ(procs().DrawObjectInRect(rect, &target), 0);
  EXPECT_EQ(procs().DrawObjectInRect(999, &target), -1);
  drawing().SetRaster(nullptr);
  EXPECT_EQ(raster.Rgb(51, 1), (lm::host::RgbPixel{255, 0, 0}));
  EXPECT_EQ(raster.Rgb(88, 8), (lm::host::RgbPixel{255, 0, 0}));
  EXPECT_EQ(raster.Mask(70, 12), 0);
  EXPECT_EQ(raster.Mask(45, 5), 0);
  EXPECT_EQ(raster.Mask(20, 30), 0);  // not at its own place
  // The matrix the object was drawn with is gone afterwards.
  EXPECT_EQ(drawing().state().transformed, 0);
}

// A picture drawn band by band holds the pixels of the whole picture, smooth
// edges included: bands are whole rows of the same device grid.
TEST_F(RenderTest, BandsHoldThePixelsOfTheWholePicture) {
  const FixedRect area{0, 0, RenderF(60), RenderF(100)};
  const double dpi = 300;
  lm::host::RasterTarget whole(area, dpi);
  drawing().SetRaster(&whole);
  ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
  const lm::host::PixelSize size = lm::host::PictureSize(area, dpi);
  EXPECT_EQ(size.width, whole.width());
  EXPECT_EQ(size.height, whole.height());
  std::vector<uint8_t> expected(size_t(size.width) * 3), got(size_t(size.width) * 3);
  int differing = 0;
  for (int32_t top = 0; top < size.height; top += 37) {
    const int32_t rows = std::min(37, size.height - top);
    lm::host::RasterTarget band(area, dpi, top, rows);
    drawing().SetRaster(&band);
    ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
    for (int32_t y = 0; y < rows; ++y) {
      whole.RgbRow(top + y, expected.data());
      band.RgbRow(y, got.data());
      differing += expected != got;
    }
  }
  drawing().SetRaster(nullptr);
  EXPECT_EQ(differing, 0);
  // The oval's edge is smooth: some pixel there is neither blue nor white.
  whole.RgbRow(size.height / 3, expected.data());
  EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](uint8_t v) { return v != 0 && v != 255; }));
}

// A paint object draws the image the host keeps for it, in every mode, over
// its frame, and its transparency mask lets the page show through.
TEST_F(RenderTest, PaintObjectsDrawTheirImagesThroughTheirMasks) {
  lm::ImageDocService& images = *host.services().imageDoc;
  lm::ChannelService& channels = *host.services().channel;
  struct Case {
    int16_t mode;
    lm::host::RgbPixel left, right;  // pixels (0, 0) and (1, 0) of a 2 x 1 image
  };
  const Case cases[] = {
      {lm::kModeRGB, {10, 20, 30}, {200, 100, 50}},
      {lm::kModeGray, {40, 40, 40}, {250, 250, 250}},
      {lm::kModeIndexed, {1, 2, 3}, {7, 8, 9}},
      {lm::kModeBitmap, {0, 0, 0}, {255, 255, 255}},
  };
  for (const Case& c : cases) {
    lm::ImageDoc* image = nullptr;
    ASSERT_EQ(images.NewImageDoc(c.mode, 1, 2, &image), 0);
    const lm::Rect32 all{0, 0, 1, 2};
    if (c.mode == lm::kModeRGB) {
      for (int p = 0; p < 3; ++p) {
        const uint8_t bytes[2] = {(&c.left.r)[p], (&c.right.r)[p]};
        ASSERT_EQ(channels.WriteChannelRect(image->channels[p].channel, &all, bytes, 2, 1), 0);
      }
    } else if (c.mode == lm::kModeBitmap) {
      const uint8_t bits = 0x80;  // a set bit is black
      ASSERT_EQ(channels.WriteBitmapRect(image->channels[0].channel, &all, &bits, 1, 0), 0);
    } else {
      const uint8_t bytes[2] = {c.left.r, c.mode == lm::kModeIndexed ? uint8_t(1) : c.right.r};
      const uint8_t zero[2] = {0, 1};
      ASSERT_EQ(
          channels.WriteChannelRect(image->channels[0].channel, &all, c.mode == lm::kModeIndexed ? zero : bytes, 2, 1),
          0);
      if (c.mode == lm::kModeIndexed) {
        uint8_t table[768] = {};
        for (int p = 0; p < 3; ++p) table[256 * p] = (&c.left.r)[p], table[256 * p + 1] = (&c.right.r)[p];
        ASSERT_EQ(images.SetColorTable(image, table), 0);
      }
    }
    // The image fills a frame of 20 x 10 points at (30, 40).
    const lm::ObjectRef object = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPaint, object), 0);
    const FixedRect frame{RenderF(30), RenderF(40), RenderF(40), RenderF(60)};
    ASSERT_EQ(procs().SetObjectFrame(object, &frame), 0);
    ASSERT_EQ(host.services().page->PlaceObjectAt(nullptr, object), 0);
    host.images().SetPaintImage(object, image);
    lm::host::RasterTarget raster({0, 0, RenderF(60), RenderF(100)}, 72);
    drawing().SetRaster(&raster);
    ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
    drawing().SetRaster(nullptr);
    EXPECT_EQ(raster.Rgb(45, 35), c.left) << c.mode;
    EXPECT_EQ(raster.Rgb(55, 35), c.right) << c.mode;
    // A mask that hides the right half shows the page there.
    lm::ImageDoc* mask = nullptr;
    ASSERT_EQ(images.NewImageDoc(lm::kModeGray, 1, 2, &mask), 0);
    const uint8_t coverage[2] = {255, 0};
    ASSERT_EQ(channels.WriteChannelRect(mask->channels[0].channel, &all, coverage, 2, 1), 0);
    host.images().SetObjectMask(object, mask);
    lm::host::RasterTarget masked({0, 0, RenderF(60), RenderF(100)}, 72);
    drawing().SetRaster(&masked);
    ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
    drawing().SetRaster(nullptr);
    EXPECT_EQ(masked.Rgb(45, 35), c.left) << c.mode;
    EXPECT_EQ(masked.Rgb(55, 35), (lm::host::RgbPixel{255, 255, 255})) << c.mode;
    host.services().object->DeleteObject(object);
  }
}

// Drawn smaller than its pixels, an image's fine lines keep their share of
// each device pixel instead of one sample's black or white; drawn larger, its
// pixels keep their edges.
TEST_F(RenderTest, PaintObjectsDrawnSmallerAverageTheirPixels) {
  lm::ImageDocService& images = *host.services().imageDoc;
  lm::ChannelService& channels = *host.services().channel;
  // 40 x 40 pixels of black and white columns, one pixel wide each.
  lm::ImageDoc* image = nullptr;
  ASSERT_EQ(images.NewImageDoc(lm::kModeGray, 40, 40, &image), 0);
  std::vector<uint8_t> columns(40 * 40);
  for (size_t i = 0; i < columns.size(); ++i) columns[i] = i % 2 == 0 ? 0 : 255;
  const lm::Rect32 all{0, 0, 40, 40};
  ASSERT_EQ(channels.WriteChannelRect(image->channels[0].channel, &all, columns.data(), 40, 1), 0);
  const lm::ObjectRef object = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPaint, object), 0);
  ASSERT_EQ(host.services().page->PlaceObjectAt(nullptr, object), 0);
  host.images().SetPaintImage(object, image);
  struct Case {
    int side;       // of the frame, in points
    int low, high;  // the range the grey of every pixel inside lies in
  } cases[] = {{10, 96, 160}, {80, 0, 255}};
  for (const Case& c : cases) {
    const FixedRect frame{RenderF(0), RenderF(0), RenderF(c.side), RenderF(c.side)};
    ASSERT_EQ(procs().SetObjectFrame(object, &frame), 0);
    lm::host::RasterTarget raster({0, 0, RenderF(100), RenderF(100)}, 72);
    drawing().SetRaster(&raster);
    ASSERT_EQ(drawing().DrawPage(page, nullptr), 0);
    drawing().SetRaster(nullptr);
    const int side = c.side;
    std::set<int> greys;
    for (int y = 1; y + 1 < side; ++y)
      for (int x = 1; x + 1 < side; ++x) greys.insert(raster.Rgb(x, y).r);
    EXPECT_GE(*greys.begin(), c.low) << side;
    EXPECT_LE(*greys.rbegin(), c.high) << side;
    if (c.low == 0) {
      EXPECT_TRUE(greys.count(0) == 1 && greys.count(255) == 1) << side;  // edges kept
    }
  }
  host.services().object->DeleteObject(object);
}

TEST_F(DcTest, AContextMovedByItsViewportOriginIsDrawnWhereItsPixelsAre) {
  // Logical (x, y) lands on pixel (x - 50, y), as an item's context in its
  // dialog's coordinates does: the oval (0, 60)-(40, 100) is drawn from
  // pixel 10 on, beyond the context's own width in logical units.
  SetViewportOrgEx(dc, -50, 0, nullptr);
  ASSERT_EQ(procs().BeginDrawToDC(dc, 0, 1), 0);
  EXPECT_EQ(procs().DrawObjectInPort(3, oval), 0);
  procs().EndDrawToDC(1);
  SetViewportOrgEx(dc, 0, 0, nullptr);
  EXPECT_EQ(GetPixel(dc, 30, 20), RGB(0, 0, 255));  // the oval's centre, logical (80, 20)
  EXPECT_EQ(GetPixel(dc, 45, 20), RGB(0, 0, 255));  // logical (95, 20)
  EXPECT_EQ(GetPixel(dc, 5, 20), RGB(255, 255, 255));
  EXPECT_EQ(GetPixel(dc, 30, 45), RGB(255, 255, 255));
}

TEST_F(DcTest, AnOffscreenBufferLandsOnTheContextInOneCopy) {
  SetPixel(dc, 6, 25, RGB(0, 255, 0));
  const FixedRect bounds{RenderF(20), RenderF(5), RenderF(45), RenderF(35)};
  lm::Offscreen* buffer = nullptr;
  ASSERT_EQ(procs().BeginDrawToDC(dc, 0, 1), 0);
  ASSERT_EQ(procs().NewOffscreen(&bounds, &buffer, 1, 0), 0);
  EXPECT_EQ(procs().CopyOffscreenToTarget(nullptr), -50);
  ASSERT_EQ(procs().BeginOffscreenDrawing(buffer, 1), 0);
  EXPECT_EQ(procs().BeginOffscreenDrawing(buffer, 1), -50);
  EXPECT_EQ(procs().DrawObjectInPort(3, rect), 0);
  procs().EndOffscreenDrawing(buffer);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 255, 255));  // nothing before the copy
  ASSERT_EQ(procs().CopyOffscreenToTarget(buffer), 0);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 6, 25), RGB(0, 255, 0));  // under the buffer, not drawn: as it was
  procs().EndDrawToDC(1);
  EXPECT_EQ(GetPixel(dc, 20, 30), RGB(255, 0, 0));
  EXPECT_EQ(GetPixel(dc, 20, 15), RGB(255, 255, 255));  // outside the buffer
  // The buffer holds the picture too: blue, green, red, 0.
  lm::OffscreenPixMap* map = procs().GetOffscreenPixMap(buffer);
  ASSERT_NE(map, nullptr);
  const uint8_t* red = procs().GetPixMapBaseAddress(map) + size_t(10) * size_t(procs().GetPixMapRowBytes(map)) + 15 * 4;
  EXPECT_EQ(std::vector<uint8_t>(red, red + 3), (std::vector<uint8_t>{0, 0, 255}));
  // No context to copy to.
  EXPECT_EQ(procs().CopyOffscreenToTarget(buffer), -50);
  procs().DisposeOffscreen(buffer);
  EXPECT_EQ(procs().BeginOffscreenDrawing(buffer, 1), -50);

  lm::host::FailNewOffscreen(true);
  EXPECT_EQ(procs().NewOffscreen(&bounds, &buffer, 1, 0), -108);
  EXPECT_EQ(buffer, nullptr);
  lm::host::FailNewOffscreen(false);
  EXPECT_EQ(procs().NewOffscreen(&bounds, &buffer, 1, 0), 0);
  procs().DisposeOffscreen(buffer);
}

}  // namespace

namespace {

bool MaskBit(const lm::WrapMaskBits& bits, int x, int y) {
  return (bits.base[y * bits.rowBytes + (x >> 3)] & (0x80 >> (x & 7))) != 0;
}

TEST_F(RenderTest, ObjectsDrawnIntoAWrapMaskSetTheBitsTheyCoverWhateverTheirColour) {
  lm::WrapMask mask = procs().NewWrapMask();
  ASSERT_NE(mask, nullptr);
  const lm::Rect16 area{10, 0, 50, 101};  // from the rectangle's top, over both shapes
  ASSERT_EQ(procs().SetWrapMaskBounds(mask, &area, 1, 0), 1);
  EXPECT_EQ(procs().GetWrapMaskExtent(mask), 0);
  ASSERT_EQ(procs().BeginWrapMaskDrawing(mask), 0);
  EXPECT_EQ(procs().BeginWrapMaskDrawing(mask), -50);
  EXPECT_EQ(procs().DrawObjectInPort(3, rect), 0);
  EXPECT_EQ(procs().DrawObjectInPort(3, oval), 0);
  procs().EndWrapMaskDrawing(mask);
  lm::WrapMaskBits bits{};
  ASSERT_EQ(procs().GetWrapMaskBits(mask, &bits), 0);
  EXPECT_EQ(bits.rowBytes, 14);  // 101 pixels in whole 16-bit words
  EXPECT_EQ(bits.bounds, area);
  EXPECT_TRUE(MaskBit(bits, 15, 15));    // the red rectangle, (h 15, v 25)
  EXPECT_TRUE(MaskBit(bits, 80, 10));    // the blue oval's centre, (h 80, v 20)
  EXPECT_FALSE(MaskBit(bits, 60, 0));    // outside the oval, inside its frame
  EXPECT_FALSE(MaskBit(bits, 45, 20));   // between the two
  EXPECT_FALSE(MaskBit(bits, 100, 35));  // below the oval
  EXPECT_EQ(procs().GetWrapMaskExtent(mask), 1);
  // The page is drawn as before afterwards.
  EXPECT_EQ(drawing().raster(), nullptr);
  procs().DisposeWrapMask(mask);
}

TEST_F(RenderTest, AWrapMaskTooLargeOrWithoutAreaIsRefused) {
  lm::WrapMask mask = procs().NewWrapMask();
  ASSERT_NE(mask, nullptr);
  const lm::Rect16 huge{-32000, -32000, 32000, 32000};  // 64000 rows of 8000 bytes: over 64 MB
  const lm::Rect16 empty{10, 10, 10, 50};
  EXPECT_EQ(procs().SetWrapMaskBounds(mask, &huge, 1, 0), 0);
  EXPECT_EQ(procs().SetWrapMaskBounds(mask, &empty, 1, 0), 0);
  lm::WrapMaskBits bits{};
  EXPECT_EQ(procs().GetWrapMaskBits(mask, &bits), -50);
  EXPECT_EQ(procs().BeginWrapMaskDrawing(mask), -50);
  procs().DisposeWrapMask(mask);
}

}  // namespace
