// Stream scripts of each record family imported end to end through the
// kit and the module: the host objects made (kinds, points, frames, inks,
// strokes, text runs, images), the page the picture sizes, and a damaged
// record that fails the import without leaving objects behind.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "gdsf_script.h"
#include "host/documents.h"
#include "host/files.h"
#include "host_testing/module_host.h"
#include "import_test_support.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/services/page_service.h"

namespace {

using namespace lm;
using lm::import::testing::ProgramFolder;
using lm::testing::ModuleHost;

constexpr double kNear = 0.01;  // points

std::string RecordFamiliesScript(const std::string& file) {
  const std::string text = lm::testing::ReadText(std::filesystem::path(LUMARO_TEST_DIR) / "data" / file);
  const std::vector<uint8_t> bytes = filterkit::testing::CompileScript(text);
  return std::string(bytes.begin(), bytes.end());
}

double Points(Fixed value) { return value / 65536.0; }

struct Rgb {
  int r, g, b;  // 8-bit
};

class RecordFamiliesTest : public ::testing::Test {
 protected:
  RecordFamiliesTest() {
    program.UseFor(host.host());
    host.Start({"Import"});
    import = host.tools().Find(FourCC("ioft"));
    host.host().procs().NewDocumentOfKind(kDocumentIllustration);
    host.host().files().SetFileOperationMode(kFileOperationBatch);
  }

  // Imports the script as a new drawing; the file record's status.
  int32_t Import(const std::string& script) {
    const std::string path = program.Write("fixture.drw", RecordFamiliesScript(script));
    FileRecord record{};
    record.fileSpec = host.host().files().NewSpec(path);
    record.status = -1;
    record.kind = kFileImportNewDocument << 16;
    host.Send(import, TM_FILE_IMPORT, &record);
    host.host().files().DisposeSpec(record.fileSpec);
    message = std::string(record.text, strnlen(record.text, sizeof record.text));
    return record.status;
  }
  PageService& Pages() { return *host.host().services().page; }
  // The top-level objects of the first page, bottom first.
  std::vector<host::DrawingObject*> Objects() {
    std::vector<host::DrawingObject*> objects;
    const PageRef page = Pages().GetPageByIndex(1);
    for (int32_t l = 1; l <= Pages().GetLayerCount(page); ++l) {
      const LayerRef layer = Pages().GetLayerByIndex(page, l);
      for (int32_t i = 1; i <= Pages().GetObjectCount(layer); ++i)
        objects.push_back(host.host().documents().FindObject(Pages().GetObjectByIndex(layer, i)));
    }
    return objects;
  }
  Rgb InkColour(InkRef ref) {
    const host::Ink* ink = host.host().documents().FindInk(ref);
    EXPECT_NE(ink, nullptr);
    if (ink == nullptr || ink->data.size() < sizeof(ColorRecord)) return {-1, -1, -1};
    ColorRecord colour;
    std::memcpy(&colour, ink->data.data(), sizeof colour);
    return {colour.components[0] / 257, colour.components[1] / 257, colour.components[2] / 257};
  }
  double StrokeWidth(StrokeRef ref) {
    const host::Stroke* stroke = host.host().documents().FindStroke(ref);
    if (stroke == nullptr || stroke->data.size() < sizeof(StrokeRecord)) return -1.0;
    StrokeRecord record;
    std::memcpy(&record, stroke->data.data(), sizeof record);
    return Points(record.width);
  }
  static void ExpectPoints(const host::DrawingObject& object, const std::vector<std::pair<double, double>>& hv) {
    ASSERT_EQ(object.points.size(), hv.size());
    for (size_t i = 0; i < hv.size(); ++i) {
      EXPECT_NEAR(Points(object.points[i].h), hv[i].first, kNear) << i;
      EXPECT_NEAR(Points(object.points[i].v), hv[i].second, kNear) << i;
    }
  }
  static void ExpectRect(const FixedRect& r, double left, double top, double right, double bottom) {
    EXPECT_NEAR(Points(r.left), left, kNear);
    EXPECT_NEAR(Points(r.top), top, kNear);
    EXPECT_NEAR(Points(r.right), right, kNear);
    EXPECT_NEAR(Points(r.bottom), bottom, kNear);
  }
  static void ExpectColour(Rgb got, Rgb want) {
    EXPECT_EQ(got.r, want.r);
    EXPECT_EQ(got.g, want.g);
    EXPECT_EQ(got.b, want.b);
  }

  ProgramFolder program;
  ModuleHost host;
  int16_t import = -1;
  std::string message;  // the file record's text after the last import
};

TEST_F(RecordFamiliesTest, ShapesBecomeHostObjectsWithTheirPensAndFills) {
  ASSERT_EQ(Import("shapes.gdsf.txt"), 0) << message;
  const host::Page& page = *host.host().documents().FindPage(Pages().GetPageByIndex(1));
  ExpectRect(page.rect, 0, 0, 200, 100);  // the picture's size

  const std::vector<host::DrawingObject*> objects = Objects();
  const std::vector<int> kinds = {kObjectPolygon,   kObjectPolygon, kObjectRect,    kObjectOval,
                                  kObjectLine,      kObjectPolygon, kObjectPolygon, kObjectBezier,
                                  kObjectRoundRect, kObjectArc,     kObjectBezier,  kObjectOval};
  ASSERT_EQ(objects.size(), kinds.size());
  for (size_t i = 0; i < kinds.size(); ++i) EXPECT_EQ(objects[i]->kind(), kinds[i]) << i;

  const host::DrawingObject& polyline = *objects[0];
  ExpectPoints(polyline, {{10, 10}, {60, 10}, {60, 60}});
  ExpectColour(InkColour(polyline.header.penInk), {255, 0, 0});
  EXPECT_NEAR(StrokeWidth(polyline.header.stroke), 2.0, kNear);

  const host::DrawingObject& polygon = *objects[1];
  ExpectPoints(polygon, {{100, 10}, {140, 10}, {120, 40}, {100, 10}});
  ExpectColour(InkColour(polygon.header.fillInk), {0, 128, 0});
  ExpectColour(InkColour(polygon.header.penInk), {0, 0, 255});

  ExpectRect(objects[2]->header.frame, 150, 70, 190, 90);  // corners in either order
  ExpectRect(objects[3]->header.frame, 40, 40, 60, 60);    // a negative radius as its size
  ExpectPoints(*objects[4], {{0, 100}, {10, 100}});        // one pair drawn

  // The polygon set: its fill area closed to its first point, then its
  // visible edges as an open outline back to the start.
  ExpectPoints(*objects[5], {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ExpectColour(InkColour(objects[5]->header.fillInk), {0, 128, 0});
  ExpectPoints(*objects[6], {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}});
  ExpectColour(InkColour(objects[6]->header.penInk), {0, 0, 255});

  // The chain of two cubic segments as two groups of four.
  const std::vector<FixedPoint>& curve = objects[7]->points;
  ASSERT_EQ(curve.size(), 8u);
  for (const size_t end : {0, 3, 4, 7}) {
    const double h[] = {0, 0, 0, 40, 40, 0, 0, 80};
    EXPECT_NEAR(Points(curve[end].h), h[end], kNear) << end;
    EXPECT_NEAR(Points(curve[end].v), 100, kNear) << end;
  }
  ExpectRect(objects[8]->header.frame, 20, 20, 60, 40);
  ExpectColour(InkColour(objects[8]->header.fillInk), {0, 128, 0});
  // The pie of the closed arc runs through the circle's centre (110, 50).
  const std::vector<FixedPoint>& pie = objects[10]->points;
  ASSERT_GE(pie.size(), 8u);
  EXPECT_NEAR(Points(pie[pie.size() - 4].h), 110, 0.1);
  EXPECT_NEAR(Points(pie[pie.size() - 4].v), 50, 0.1);
  ExpectRect(objects[11]->header.frame, 140, 40, 180, 60);
}

TEST_F(RecordFamiliesTest, TextRunsTakeTheFontSizeColourAndPlace) {
  ASSERT_EQ(Import("text.gdsf.txt"), 0) << message;
  const std::vector<host::DrawingObject*> objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  const host::DrawingObject& hello = *objects[0];
  ASSERT_EQ(hello.kind(), kObjectText);
  EXPECT_EQ(hello.extras().text.chars, "Hello world") << "the appended piece joins the text";
  ASSERT_FALSE(hello.extras().text.runs.empty());
  const TextStyle& style = hello.extras().text.styles.at(size_t(hello.extras().text.runs[0].style));
  EXPECT_EQ(style.font, 2) << "DejaVuSerif-Bold is the host's DejaVu Serif";
  EXPECT_EQ(style.face & kFaceBold, kFaceBold);
  EXPECT_EQ(style.size, 12);
  EXPECT_EQ(style.shift, 0) << "a run on its baseline is not raised a point";
  ExpectColour(InkColour(InkRef(style.ink)), {0, 0, 255});
  // Placed on its anchor (20, 50): starting there, its top an ascent above.
  EXPECT_NEAR(Points(hello.header.bounds.left), 20, 1.0);
  EXPECT_LT(Points(hello.header.bounds.top), 50);
  EXPECT_GT(Points(hello.header.bounds.top), 50 - 12);

  const host::DrawingObject& box = *objects[1];
  EXPECT_EQ(box.extras().text.chars, "Box");
  const TextStyle& boxStyle = box.extras().text.styles.at(size_t(box.extras().text.runs[0].style));
  EXPECT_EQ(boxStyle.font, 1) << "a font the host lacks is drawn in its first one";
  FixedRect bounds{};
  host.host().procs().GetObjectBounds(box.ref, &bounds);
  EXPECT_NEAR(Points(bounds.right - bounds.left), 80, 1.0) << "the record's box";
}

TEST_F(RecordFamiliesTest, CellArraysWholeAndInBandsBecomePaintObjects) {
  ASSERT_EQ(Import("images.gdsf.txt"), 0) << message;
  const std::vector<host::DrawingObject*> objects = Objects();
  ASSERT_EQ(objects.size(), 2u);
  for (const host::DrawingObject* image : objects) EXPECT_EQ(image->kind(), kObjectPaint);
  FixedRect whole{}, banded{};
  host.host().procs().GetObjectBounds(objects[0]->ref, &whole);
  host.host().procs().GetObjectBounds(objects[1]->ref, &banded);
  ExpectRect(whole, 10, 10, 30, 30);
  ExpectRect(banded, 100, 10, 140, 50);
}

TEST_F(RecordFamiliesTest, ADamagedRecordFailsTheImportAndLeavesNothing) {
  const size_t before = Objects().size();
  EXPECT_NE(Import("damaged_text.gdsf.txt"), 0);
  EXPECT_EQ(Objects().size(), before) << "the polyline before the damage is not kept";
}

}  // namespace
