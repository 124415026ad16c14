// Pictures of drawn shapes, as arrowheads carry them: framed by their
// points, flipped about their middle, mapped through a matrix, drawn back
// through the port, made of objects; a stroke's arrowheads handed out, and
// the panel tool of the stroke window; captured shapes made objects.
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/paint_records.h"
#include "host/tools.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/image_records.h"
#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"
#include "sdk/records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/drawing_objects_suite.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/transform_service.h"
#include "sdk/text_records.h"

namespace {

using lm::FixedPoint;
using lm::FixedRect;

lm::Fixed ShapeF(double v) { return lm::DoubleToFixed(v); }

class ShapePicturesTest : public testing::Test {
 protected:
  ShapePicturesTest() { procs.NewDocumentOfKind(lm::kDocumentIllustration); }

  // A picture of one filled polygon of (h, v) corners, recorded by a capture.
  lm::MemBlock Capture(std::initializer_list<std::pair<double, double>> corners) {
    lm::DrawingCapture capture = procs.NewDrawingCapture(0, 3);
    EXPECT_EQ(procs.BeginDrawingCapture(capture, 1), 0);
    std::vector<FixedPoint> points;
    for (auto [h, v] : corners) points.push_back({ShapeF(v), ShapeF(h)});
    host.globals().hostContext->drawPort->DrawPolygon(lm::kVerbFillFrame, points.data(), int32_t(points.size()));
    EXPECT_EQ(procs.EndDrawingCapture(1), 0);
    return procs.GetCapturedDrawing(capture);
  }
  std::vector<FixedPoint> Points(lm::MemBlock picture) {
    auto shapes = lm::host::ReadPictureShapes(picture, procs.GetBlockSize(picture));
    std::vector<FixedPoint> out;
    if (shapes) {
      for (const auto& shape : *shapes) out.insert(out.end(), shape.points.begin(), shape.points.end());
    }
    return out;
  }
  lm::ObjectRef Rect(double left, double top, double width, double height) {
    const lm::ObjectRef object = procs.NewObject();
    procs.MakeObjectOfKind(lm::kObjectRect, object);
    const FixedRect frame{ShapeF(top), ShapeF(left), ShapeF(top + height), ShapeF(left + width)};
    procs.SetObjectFrame(object, &frame);
    procs.SetObjectFillInk(object, procs.GetProcessInk(3));
    return object;
  }

  lm::host::Host host;
  lm::HostProcs& procs = host.procs();
};

TEST_F(ShapePicturesTest, FramesFlipsAndMaps) {
  lm::MemBlock picture = Capture({{10, 20}, {50, 20}, {10, 50}});
  ASSERT_NE(picture, nullptr);
  FixedRect frame{};
  ASSERT_EQ(procs.GetPictureFrame(picture, &frame), 0);
  EXPECT_EQ(frame, (FixedRect{ShapeF(20), ShapeF(10), ShapeF(50), ShapeF(50)}));
  const std::vector<FixedPoint> before = Points(picture);

  struct Case {
    const char* what;
    int32_t (*op)(lm::HostProcs&, void*);
    FixedPoint (*expect)(FixedPoint);
  } cases[] = {
      {"left to right", [](lm::HostProcs& p, void* pic) { return p.FlipPictureHorizontal(pic); },
       [](FixedPoint q) {
         return FixedPoint{q.v, ShapeF(60) - q.h};
       }},
      {"top to bottom", [](lm::HostProcs& p, void* pic) { return p.FlipPictureVertical(pic); },
       [](FixedPoint q) {
         return FixedPoint{ShapeF(70) - q.v, q.h};
       }},
      {"scaled by (2, 0.5) and moved by (1, 3)",
       [](lm::HostProcs& p, void* pic) {
         const lm::Matrix m{{2, 0, 0, 0, 0.5, 0, 1, 3, 1}};
         return p.TransformPicture(pic, &m);
       },
       [](FixedPoint q) {
         return FixedPoint{q.v / 2 + ShapeF(3), q.h * 2 + ShapeF(1)};
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    lm::MemBlock copy = procs.AllocMemBlock(procs.GetBlockSize(picture), 0);
    std::memcpy(copy, picture, procs.GetBlockSize(picture));
    ASSERT_EQ(c.op(procs, copy), 0);
    const std::vector<FixedPoint> after = Points(copy);
    ASSERT_EQ(after.size(), before.size());
    for (size_t i = 0; i < before.size(); ++i) EXPECT_EQ(after[i], c.expect(before[i])) << i;
    procs.FreeMemBlock(copy);
  }
  // Flips keep the frame.
  procs.FlipPictureHorizontal(picture);
  FixedRect flipped{};
  ASSERT_EQ(procs.GetPictureFrame(picture, &flipped), 0);
  EXPECT_EQ(flipped, frame);
  procs.FreeMemBlock(picture);
}

TEST_F(ShapePicturesTest, RefusesWhatIsNoPictureOfShapes) {
  uint8_t stack[16] = {};
  lm::MemBlock damaged = procs.AllocMemBlock(16, 0);
  std::memset(damaged, 0, 16);
  static_cast<uint32_t*>(damaged)[1] = 1;  // a shape of one point
  for (void* picture : {static_cast<void*>(stack), damaged}) {
    FixedRect frame{};
    EXPECT_EQ(procs.GetPictureFrame(picture, &frame), -1);
    EXPECT_EQ(procs.FlipPictureHorizontal(picture), -1);
    EXPECT_EQ(procs.FlipPictureVertical(picture), -1);
    EXPECT_EQ(procs.TransformPicture(picture, &lm::kIdentityMatrix), -1);
    EXPECT_EQ(procs.DrawPictureThroughPort(picture, 0), -1);
  }
  procs.FreeMemBlock(damaged);
}

TEST_F(ShapePicturesTest, DrawnThroughThePortAPictureRecordsAgainAsItWas) {
  lm::MemBlock picture = Capture({{10, 20}, {50, 20}, {10, 50}, {10, 20}});
  lm::DrawingCapture again = procs.NewDrawingCapture(0, 3);
  ASSERT_EQ(procs.BeginDrawingCapture(again, 1), 0);
  ASSERT_EQ(procs.DrawPictureThroughPort(picture, 0), 0);
  procs.EndDrawingCapture(1);
  lm::MemBlock copy = procs.GetCapturedDrawing(again);
  ASSERT_NE(copy, nullptr);
  ASSERT_EQ(procs.GetBlockSize(copy), procs.GetBlockSize(picture));
  EXPECT_EQ(std::memcmp(copy, picture, procs.GetBlockSize(copy)), 0);
  procs.FreeMemBlock(copy);
  procs.FreeMemBlock(picture);
}

TEST_F(ShapePicturesTest, PictureOfAGroupOfTenThousandObjects) {
  lm::host::Documents& docs = host.documents();
  const lm::ObjectRef group = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectGroup, group);
  constexpr int kCount = 10000;
  // Joined in one step: one at a time, each join would take the group's bounds again.
  std::vector<lm::ObjectRef> members;
  for (int i = 0; i < kCount; ++i) members.push_back(Rect(i % 100, i / 100, 1, 1));
  ASSERT_EQ(docs.AppendMembers(group, members), size_t(kCount));
  lm::MemBlock picture = nullptr;
  const auto began = std::chrono::steady_clock::now();
  ASSERT_EQ(procs.MakePictureOfObjects(&picture, 1, &group, 1, 1, 1, 0), 0);
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - began).count();
  ASSERT_NE(picture, nullptr);
  auto shapes = lm::host::ReadPictureShapes(picture, procs.GetBlockSize(picture));
  ASSERT_TRUE(shapes.has_value());
  EXPECT_EQ(shapes->size(), size_t(kCount));
  // Bytes grow with the objects: one shape of a rectangle's points each.
  EXPECT_LE(procs.GetBlockSize(picture), uint32_t(kCount) * (8 + 5 * 8));
  EXPECT_LT(seconds, 20.0);
  FixedRect frame{};
  ASSERT_EQ(procs.GetPictureFrame(picture, &frame), 0);
  EXPECT_EQ(frame, (FixedRect{0, 0, ShapeF(100), ShapeF(100)}));
  procs.FreeMemBlock(picture);
  lm::MemBlock none = nullptr;
  EXPECT_EQ(procs.MakePictureOfObjects(&none, 0, &group, 1, 1, 1, 0), -1);
  EXPECT_EQ(none, nullptr);
}

TEST_F(ShapePicturesTest, ArrowheadsOfAStrokeAndOfTheCurrentSettings) {
  const lm::ObjectRef line = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectLine, line);
  const FixedPoint ends[2] = {{0, 0}, {0, ShapeF(100)}};
  procs.SetObjectPoints(line, ends, 2);
  lm::MemBlock picture = Capture({{0, 0}, {10, 5}, {0, 10}});
  const uint32_t size = procs.GetBlockSize(picture);
  lm::MemBlock head = procs.AllocMemBlock(24 + size, 0);
  std::memset(head, 0, 24);
  static_cast<uint32_t*>(head)[0] = size;
  std::memcpy(static_cast<uint8_t*>(head) + 24, picture, size);
  EXPECT_EQ(procs.GetEndArrowhead(procs.GetObjectStroke(line)), nullptr);
  ASSERT_EQ(procs.SetEndArrowhead(line, head, 24 + size), 1);
  lm::MemBlock end = procs.GetEndArrowhead(procs.GetObjectStroke(line));
  ASSERT_NE(end, nullptr);
  EXPECT_EQ(procs.GetBlockSize(end), 24 + size);
  EXPECT_EQ(std::memcmp(end, head, 24 + size), 0);
  EXPECT_EQ(procs.GetStartArrowhead(procs.GetObjectStroke(line)), nullptr);
  // No object: the current settings, which leave the line alone.
  EXPECT_EQ(procs.GetStartArrowhead(lm::kNoStroke), nullptr);
  ASSERT_EQ(procs.SetStartArrowhead(0, head, 24 + size), 1);
  lm::MemBlock current = procs.GetStartArrowhead(lm::kNoStroke);
  ASSERT_NE(current, nullptr);
  EXPECT_EQ(std::memcmp(current, head, 24 + size), 0);
  EXPECT_EQ(procs.GetStartArrowhead(procs.GetObjectStroke(line)), nullptr);
  for (lm::MemBlock block : {picture, head, end, current}) procs.FreeMemBlock(block);
}

// A capture's shapes as objects: a red line of pen 3 stays an open polygon
// with that pen and no fill; a blue triangle drawn closed is a closed
// polygon of its three corners, filled and without a pen. Objects fit a
// frame, and what is no capture, no picture or no frame gives nothing.
TEST_F(ShapePicturesTest, CapturedShapesBecomeObjectsWithTheirPaint) {
  void* table = nullptr;
  ASSERT_EQ(host.broker().Acquire(lm::kDrawingObjectsSuiteName, lm::kDrawingObjectsSuiteVersion, &table), 0);
  const auto* suite = static_cast<const lm::DrawingObjectsSuite*>(table);
  lm::DrawPortProcs& port = *host.globals().hostContext->drawPort;
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::ColorRecord blue{0, {}, 65535, {0, 0, 65535, 0}, lm::FourCC("rgb ")};
  lm::DrawingCapture capture = procs.NewDrawingCapture(0, 3);
  EXPECT_EQ(suite->ObjectsFromDrawing(capture, 0), nullptr);  // nothing recorded yet
  ASSERT_EQ(procs.BeginDrawingCapture(capture, 1), 0);
  port.SetPortPen(lm::kInkSolid, &red, "");
  port.SetPenSize(ShapeF(3), ShapeF(3));
  const FixedPoint line[2] = {{ShapeF(10), ShapeF(0)}, {ShapeF(10), ShapeF(40)}};
  port.DrawPolygon(lm::kVerbFrame, line, 2);
  port.SetPortFill(lm::kInkSolid, &blue, "");
  const FixedPoint triangle[4] = {{0, 0}, {ShapeF(20), ShapeF(10)}, {0, ShapeF(20)}, {0, 0}};
  port.DrawPolygon(lm::kVerbFill, triangle, 4);
  auto* list = static_cast<lm::DrawnObjectList*>(suite->ObjectsFromDrawing(capture, 0));
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  const struct {
    int32_t points;
    bool closed;
    const lm::ColorRecord* pen;
    const lm::ColorRecord* fill;
  } expected[] = {{2, false, &red, nullptr}, {3, true, nullptr, &blue}};
  for (int32_t i = 0; i < 2; ++i) {
    SCOPED_TRACE(i);
    const lm::ObjectRef object = list->objects[i];
    EXPECT_EQ(procs.GetObjectKind(object), lm::kObjectPolygon);
    auto* points = static_cast<lm::PointBlockHeader*>(procs.GetObjectPoints(object, 1));
    ASSERT_NE(points, nullptr);
    EXPECT_EQ(points->count, expected[i].points);
    procs.FreeMemBlock(points);
    EXPECT_EQ((procs.GetObjectFlags(object) & lm::kObjectClosed) != 0, expected[i].closed);
    for (auto [ink, color] : {std::pair{procs.GetObjectPenInk(object), expected[i].pen},
                              std::pair{procs.GetObjectFillInk(object), expected[i].fill}}) {
      ASSERT_EQ(ink != lm::kNoInk, color != nullptr);
      if (color != nullptr) {
        EXPECT_EQ(std::memcmp(procs.GetInkData(ink), color, sizeof *color), 0);
      }
    }
  }
  const lm::StrokeRecord* stroke =
      static_cast<const lm::StrokeRecord*>(procs.GetStrokeData(procs.GetObjectStroke(list->objects[0])));
  ASSERT_NE(stroke, nullptr);
  EXPECT_EQ(stroke->width, ShapeF(3));
  // The capture stays for its drawing.
  lm::MemBlock drawing = procs.GetCapturedDrawing(capture);
  EXPECT_NE(drawing, nullptr);
  procs.FreeMemBlock(drawing);
  EXPECT_EQ(suite->ObjectsFromDrawing(capture, 0), nullptr);  // gone now

  // The triangle fitted to a frame twice its size, elsewhere.
  const FixedRect frame{ShapeF(100), ShapeF(200), ShapeF(140), ShapeF(240)};
  ASSERT_EQ(suite->FitObjectToRect(list->objects[1], &frame), 0);
  FixedRect bounds{};
  procs.GetObjectBounds(list->objects[1], &bounds);
  EXPECT_EQ(bounds, frame);
  const FixedRect empty{ShapeF(10), ShapeF(10), ShapeF(10), ShapeF(30)};
  EXPECT_EQ(suite->FitObjectToRect(list->objects[1], &empty), -1);
  // Its picture made again in another frame.
  void* picture = nullptr;
  ASSERT_EQ(host.services().object->FlattenObject(&picture, list->objects[1], 1), 0);
  const FixedRect other{0, 0, ShapeF(10), ShapeF(50)};
  const lm::ObjectRef again = suite->UnflattenObjectToRect(picture, &other);
  ASSERT_NE(again, lm::kNoObject);
  procs.GetObjectBounds(again, &bounds);
  EXPECT_EQ(bounds, other);
  EXPECT_EQ(suite->UnflattenObjectToRect(picture, &empty), lm::kNoObject);
  uint8_t notPicture[64] = {};
  EXPECT_EQ(suite->UnflattenObjectToRect(notPicture, &other), lm::kNoObject);
  procs.FreeMemBlock(picture);
  procs.FreeMemBlock(list);
  host.broker().Release(lm::kDrawingObjectsSuiteName, lm::kDrawingObjectsSuiteVersion);
}

TEST_F(ShapePicturesTest, PanelToolsOnlyOfLoadedToolsForTheStrokeWindow) {
  EXPECT_EQ(procs.RegisterPanelTool(3, 0x3FFF), -1);
  EXPECT_EQ(host.tools().PanelTool(3), -1);
}

// Figures drawn through the port while a capture is begun, made objects by
// the drawing-objects suite.
class CapturedObjectsTest : public ShapePicturesTest {
 protected:
  lm::DrawPortProcs& BeginObjectCapture() {
    void* table = nullptr;
    EXPECT_EQ(host.broker().Acquire(lm::kDrawingObjectsSuiteName, lm::kDrawingObjectsSuiteVersion, &table), 0);
    suite_ = static_cast<const lm::DrawingObjectsSuite*>(table);
    capture_ = procs.NewDrawingCapture(0, 3);
    EXPECT_EQ(procs.BeginDrawingCapture(capture_, 1), 0);
    return *host.globals().hostContext->drawPort;
  }
  // A 20-point square filled green at the origin.
  static void FillGreenSquare(lm::DrawPortProcs& port) {
    port.SetPortFill(lm::kInkSolid, &kGreen, "");
    const FixedPoint square[5] = {{0, 0}, {0, ShapeF(20)}, {ShapeF(20), ShapeF(20)}, {ShapeF(20), 0}, {0, 0}};
    port.DrawPolygon(lm::kVerbFill, square, 5);
  }
  static constexpr lm::ColorRecord kGreen{0, {}, 65535, {0, 40000, 0, 0}, lm::FourCC("rgb ")};
  const lm::DrawnObjectList* CapturedObjects() {
    procs.EndDrawingCapture(1);
    list_ = suite_ ? static_cast<lm::DrawnObjectList*>(suite_->ObjectsFromDrawing(capture_, 0)) : nullptr;
    return list_;
  }
  // Ends a capture of one figure drawn between two green squares: the
  // figure's object, made between the squares' polygons.
  lm::ObjectRef ObjectBetweenTheSquares() {
    const lm::DrawnObjectList* list = CapturedObjects();
    if (list == nullptr || list->count != 3) {
      ADD_FAILURE() << "not three objects";
      return lm::kNoObject;
    }
    EXPECT_EQ(procs.GetObjectKind(list->objects[0]), lm::kObjectPolygon);
    EXPECT_EQ(procs.GetObjectKind(list->objects[2]), lm::kObjectPolygon);
    return list->objects[1];
  }
  ~CapturedObjectsTest() override {
    if (list_ != nullptr) procs.FreeMemBlock(list_);
    if (suite_ == nullptr) return;
    if (lm::MemBlock drawing = procs.GetCapturedDrawing(capture_); drawing != nullptr) procs.FreeMemBlock(drawing);
    host.broker().Release(lm::kDrawingObjectsSuiteName, lm::kDrawingObjectsSuiteVersion);
  }

 private:
  const lm::DrawingObjectsSuite* suite_ = nullptr;
  lm::DrawingCapture capture_{};
  lm::DrawnObjectList* list_ = nullptr;
};

// Text runs filled while a capture is begun become text objects of their
// characters, size and colour where they stood, among the shapes in the
// order they were drawn; a run that only clips is no drawing.
TEST_F(CapturedObjectsTest, CapturedTextRunsBecomeTextObjectsInDrawingOrder) {
  lm::DrawPortProcs& port = BeginObjectCapture();
  FillGreenSquare(port);
  port.TextSetup(1, 20, 0, 72);
  port.SetTextSize(ShapeF(20));
  port.SetPenLocation(ShapeF(10), ShapeF(50));
  port.DrawTextRun(nullptr, 0, 0, "Hi", 2, 0, 0, lm::kPathFill);
  port.DrawTextRun(nullptr, 0, 0, "clip", 4, 0, 0, lm::kPathClip);
  FillGreenSquare(port);
  const lm::ObjectRef between = ObjectBetweenTheSquares();
  const lm::ObjectRef text = between;
  ASSERT_EQ(procs.GetObjectKind(text), lm::kObjectText);
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs.GetTextObjectInfo(text, &info), 0);
  EXPECT_EQ(std::string(info.chars, size_t(info.length)), "Hi");
  ASSERT_NE(info.styles, nullptr);
  EXPECT_EQ(info.styles[0].size, 20);
  ASSERT_NE(info.styles[0].ink, lm::kNoInk);
  EXPECT_EQ(std::memcmp(procs.GetInkData(info.styles[0].ink), &kGreen, sizeof kGreen), 0);
  // Its frame's top a line's ascent above the baseline, its left where the run began.
  FixedRect frame{};
  procs.GetObjectFrame(text, &frame);
  EXPECT_NEAR(frame.top / 65536.0, 34, 0.01);
  EXPECT_NEAR(frame.left / 65536.0, 10, 0.01);
}

// A pattern ink leaves the port's colours as the last solid inks set them:
// shapes stroked or filled with a pattern, and a text run filled with one,
// keep the pattern, not those colours; the solid inks set after them are
// taken again.
TEST_F(CapturedObjectsTest, CapturedPatternInksAreKeptAsPatterns) {
  lm::DrawPortProcs& port = BeginObjectCapture();
  const lm::ColorRecord red{0, {}, 65535, {65535, 0, 0, 0}, lm::FourCC("rgb ")};
  const lm::PatternInk checks{
      {0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55, 0xAA, 0x55}, {0, 0, 65535}, {65535, 65535, 65535}, 8, 8, 8, 1, 1, 0};
  port.SetPortPen(lm::kInkSolid, &red, "");
  port.SetPortFill(lm::kInkSolid, &kGreen, "");
  const FixedPoint line[2] = {{0, 0}, {0, ShapeF(80)}};
  const FixedPoint square[5] = {{0, 0}, {0, ShapeF(20)}, {ShapeF(20), ShapeF(20)}, {ShapeF(20), 0}, {0, 0}};
  port.SetPortPen(lm::kInkPattern, &checks, "");
  port.DrawPolygon(lm::kVerbFrame, line, 2);
  port.SetPortFill(lm::kInkPattern, &checks, "");
  port.DrawPolygon(lm::kVerbFill, square, 5);
  port.TextSetup(1, 20, 0, 72);
  port.SetTextSize(ShapeF(20));
  port.SetPenLocation(ShapeF(10), ShapeF(50));
  port.DrawTextRun(nullptr, 0, 0, "Hi", 2, 0, 0, lm::kPathFill);
  port.SetPortPen(lm::kInkSolid, &red, "");
  port.SetPortFill(lm::kInkSolid, &kGreen, "");
  port.DrawPolygon(lm::kVerbFillFrame, square, 5);
  const lm::DrawnObjectList* list = CapturedObjects();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 4);
  lm::TextObjectInfo info{};
  ASSERT_EQ(procs.GetObjectKind(list->objects[2]), lm::kObjectText);
  ASSERT_EQ(procs.GetTextObjectInfo(list->objects[2], &info), 0);
  ASSERT_NE(info.styles, nullptr);
  const struct {
    const char* what;
    lm::InkRef ink;
    uint32_t type;
    const void* data;
    size_t size;
  } cases[] = {
      {"stroked with the pattern", procs.GetObjectPenInk(list->objects[0]), lm::kInkPattern, &checks, sizeof checks},
      {"filled with the pattern", procs.GetObjectFillInk(list->objects[1]), lm::kInkPattern, &checks, sizeof checks},
      {"text in the pattern", lm::InkRef(info.styles[0].ink), lm::kInkPattern, &checks, sizeof checks},
      {"stroked red again", procs.GetObjectPenInk(list->objects[3]), lm::kInkSolid, &red, sizeof red},
      {"filled green again", procs.GetObjectFillInk(list->objects[3]), lm::kInkSolid, &kGreen, sizeof kGreen},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_NE(c.ink, lm::kNoInk);
    ASSERT_EQ(procs.GetInkType(c.ink), c.type);
    EXPECT_EQ(std::memcmp(procs.GetInkData(c.ink), c.data, c.size), 0);
  }
}

// A shape stroked with a dashed pen keeps that dash as its object's; the
// next one, drawn after the dash is taken off, is solid again.
TEST_F(CapturedObjectsTest, CapturedShapesKeepThePenDash) {
  lm::DrawPortProcs& port = BeginObjectCapture();
  const lm::ColorRecord black{0, {}, 65535, {0, 0, 0, 0}, lm::FourCC("rgb ")};
  port.SetPortPen(lm::kInkSolid, &black, "");
  port.SetPenSize(ShapeF(2), ShapeF(2));
  const lm::DashRecord dashed{lm::kFixedOne, 4, {ShapeF(3), ShapeF(1), ShapeF(1), ShapeF(1)}};
  port.SetPenDash(&dashed);
  const FixedPoint line[2] = {{0, 0}, {0, ShapeF(80)}};
  port.DrawPolygon(lm::kVerbFrame, line, 2);
  port.SetPenDash(nullptr);
  port.DrawPolygon(lm::kVerbFrame, line, 2);
  const lm::DrawnObjectList* list = CapturedObjects();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, 2);
  lm::DashRecord dash{};
  ASSERT_EQ(procs.GetObjectDash(list->objects[0], &dash), 0);
  EXPECT_EQ(dash.count, 4);
  EXPECT_EQ(std::memcmp(dash.lengths, dashed.lengths, sizeof dashed.lengths), 0);
  ASSERT_EQ(procs.GetObjectDash(list->objects[1], &dash), 0);
  EXPECT_EQ(dash.count, 0);
}

// An RGB image drawn while a capture is begun becomes a paint object of its
// pixels over the box the port's matrix stretches them onto, in drawing order.
TEST_F(CapturedObjectsTest, CapturedImagesBecomePaintObjects) {
  lm::DrawPortProcs& port = BeginObjectCapture();
  FillGreenSquare(port);
  const uint8_t pixels[6] = {255, 0, 0, 0, 0, 255};
  lm::PixelMapRecord map{};
  map.bottom = 1, map.right = 2, map.mode = lm::kModeRGB, map.rowBytes = 6, map.pixelStep = 3, map.planeStep = 1;
  map.baseAddr = pixels;
  lm::Matrix place = lm::kIdentityMatrix;
  place.m[0] = 20, place.m[4] = 10, place.m[6] = 30, place.m[7] = 40;
  port.PushPortMatrix(&place);
  port.DrawPixmap(&map, 0, 0, 0, nullptr, nullptr, 0);
  port.PopPortMatrix();
  FillGreenSquare(port);
  const lm::ObjectRef between = ObjectBetweenTheSquares();
  ASSERT_EQ(procs.GetObjectKind(between), lm::kObjectPaint);
  FixedRect bounds{};
  ASSERT_EQ(procs.GetObjectBounds(between, &bounds), 0);
  EXPECT_NEAR(bounds.top / 65536.0, 40, 0.01);
  EXPECT_NEAR(bounds.left / 65536.0, 30, 0.01);
  EXPECT_NEAR(bounds.bottom / 65536.0, 50, 0.01);
  EXPECT_NEAR(bounds.right / 65536.0, 70, 0.01);
}

// Images of other modes keep their mode (grey, CMYK), one-bit images become
// grey and indexed ones RGB through their colour table. An image the port's
// matrix turns keeps the turn: its object holds the pixels' own rectangle
// and the matrix, not the box round the turned corners.
TEST_F(CapturedObjectsTest, CapturedImagesKeepTheirModesAndTurns) {
  lm::DrawPortProcs& port = BeginObjectCapture();
  struct Case {
    int16_t mode;
    int32_t step;  // bytes a pixel
    std::vector<uint8_t> pixels;
    int16_t kept;
    std::vector<uint8_t> want;  // channel by channel, both pixels each
  };
  std::vector<uint8_t> table(768, 0);
  for (int k = 0; k < 3; ++k) table[256 * k + 5] = uint8_t(200 - 50 * k), table[256 * k + 9] = uint8_t(10 + 10 * k);
  const Case cases[] = {
      {lm::kModeGray, 1, {30, 220}, lm::kModeGray, {30, 220}},
      {lm::kModeBitmap, 1, {0x80}, lm::kModeGray, {0, 255}},
      {lm::kModeIndexed, 1, {5, 9}, lm::kModeRGB, {200, 10, 150, 20, 100, 30}},
      {lm::kModeCMYK, 4, {255, 0, 9, 40, 0, 255, 77, 128}, lm::kModeCMYK, {255, 0, 0, 255, 9, 77, 40, 128}},
      {lm::kModeRGB, 3, {255, 0, 0, 0, 0, 255}, lm::kModeRGB, {255, 0, 0, 0, 0, 255}},
  };
  // The last image turned a quarter round about (100, 40) and doubled.
  lm::Matrix turn = lm::kIdentityMatrix;
  turn.m[0] = 0, turn.m[1] = 2, turn.m[3] = -2, turn.m[4] = 0, turn.m[6] = 100, turn.m[7] = 40;
  for (const Case& c : cases) {
    lm::PixelMapRecord map{};
    map.bottom = 1, map.right = 2, map.mode = c.mode, map.pixelStep = c.step, map.planeStep = 1;
    map.rowBytes = c.mode == lm::kModeBitmap ? 1 : 2 * c.step;
    map.baseAddr = c.pixels.data();
    const bool turned = &c == &cases[std::size(cases) - 1];
    if (turned) port.PushPortMatrix(&turn);
    port.DrawPixmap(&map, 0, 0, 0, c.mode == lm::kModeIndexed ? table.data() : nullptr, nullptr, 0);
    if (turned) port.PopPortMatrix();
  }
  // A Lab image has no capture: it draws no object.
  const uint8_t lab[6] = {};
  lm::PixelMapRecord other{0, 0, 0, 1, 2, lm::kModeLab, 6, 3, 1, lab, {}};
  port.DrawPixmap(&other, 0, 0, 0, nullptr, nullptr, 0);
  const lm::DrawnObjectList* list = CapturedObjects();
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->count, int32_t(std::size(cases)));
  void* suite = nullptr;
  ASSERT_EQ(host.broker().Acquire(lm::kPaintObjectSuiteName, 1, &suite), 0);
  const auto& paint = *static_cast<const lm::PaintObjectSuite*>(suite);
  lm::HostServices& services = host.services();
  for (size_t i = 0; i < std::size(cases); ++i) {
    const Case& c = cases[i];
    SCOPED_TRACE(i);
    const lm::ObjectRef object = list->objects[i];
    ASSERT_EQ(procs.GetObjectKind(object), lm::kObjectPaint);
    lm::ImageDoc* image = nullptr;
    ASSERT_EQ(paint.GetObjectImage(object, &image), 0);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->mode, c.kept);
    std::vector<uint8_t> got;
    const lm::Rect32 all{0, 0, 1, 2};
    for (int16_t k = 0; k < image->channelCount; ++k) {
      lm::Channel* channel = nullptr;
      ASSERT_EQ(services.imageDoc->GetImageChannel(image, k, &channel), 0);
      uint8_t two[2] = {};
      ASSERT_EQ(services.channel->ReadChannelRect(channel, &all, two, 2, 1), 0);
      got.insert(got.end(), two, two + 2);
    }
    EXPECT_EQ(got, c.want);
  }
  lm::Matrix kept{};
  ASSERT_NE(services.transform->GetObjectTransform(list->objects[4], &kept), 0);
  for (int k : {0, 1, 3, 4, 6, 7}) EXPECT_NEAR(kept.m[k], turn.m[k], 1e-9) << k;
  FixedRect frame{};
  procs.GetObjectFrame(list->objects[4], &frame);
  EXPECT_EQ(frame, (FixedRect{0, 0, ShapeF(1), ShapeF(2)}));
  host.broker().Release(lm::kPaintObjectSuiteName, 1);
}

}  // namespace
