// TIFF streams read into paint objects (or, for a requester, into an image
// document and its bounds): mapping, units, images whole and in bands, and
// what a failed or unfinished stream leaves.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "import_builder_support.h"
#include "import_errors.h"
#include "import_status.h"
#include "record_support.h"
#include "tiff_acquire.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

class TiffAcquireTest : public BuilderTest {
 protected:
  static int32_t Send(CTiffAcquire& importer, RecordBytes record, int32_t map = 0) {
    return importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), record.data(), map);
  }
  // A picture of a 100 x 50 point page, one stream unit a point.
  static void Open(CTiffAcquire& importer) {
    Send(importer, RecordBytes(0x01));
    Send(importer, RecordBytes(0x03).I32(1).Text("image"));
    Send(importer, RecordBytes(0x209).I16(0).Zeros(6).F64(1.0));
    Send(importer, RecordBytes(0x206).Point(0, 0).Point(100, 50));
    Send(importer, RecordBytes(0x04));
  }
  // A 2 x 2 RGB image over the stream rectangle (x, y) to (x + w, y + h).
  static RecordBytes Cells(double x, double y, double w, double h, int32_t depth = 24) {
    RecordBytes r(0x409);
    r.Point(x, y + h).Point(x + w, y).Point(x + w, y + h).I32(2).I32(2).I32(depth).Zeros(2);
    for (int row = 0; row < 2; ++row) r.I32(0x0000FF00 | row).I32(0x00FF0000);  // rows padded to 32 bits
    return r;
  }
  int32_t LayerObjects() { return Suites().page->GetObjectCount(Suites().page->GetCurrentLayer()); }
  FixedRect Bounds(ObjectRef object) {
    FixedRect r{};
    procs().GetObjectBoundsRect(&r, object);
    return r;
  }
};

TEST_F(TiffAcquireTest, ImagesAreCentredOnTheDocumentAndSelected) {
  FixedRect extent{};
  Suites().document->GetDocumentExtent(&extent);
  for (const int images : {1, 2}) {
    SCOPED_TRACE(images);
    SetImportStatus(0);
    const int32_t before = LayerObjects();
    CTiffAcquire importer;
    Open(importer);
    Send(importer, Cells(0, 0, 20, 10));
    if (images == 2) Send(importer, Cells(40, 0, 20, 10));
    EXPECT_EQ(LayerObjects(), before) << "nothing stands in the document before the stream ends";
    Send(importer, RecordBytes(0x05));
    Send(importer, RecordBytes(0x02));
    ASSERT_EQ(LayerObjects(), before + 1);
    const ObjectRef placed = importer.result.object;
    EXPECT_EQ(procs().GetObjectKind(placed) == kObjectGroup, images == 2);
    const FixedRect b = Bounds(placed);
    EXPECT_EQ(b.right - b.left, (images == 2 ? 60 : 20) << 16);
    EXPECT_EQ(b.left, ((extent.right - extent.left) - (b.right - b.left)) >> 1) << "centred";
    EXPECT_EQ(b.top, ((extent.bottom - extent.top) - (b.bottom - b.top)) >> 1);
    EXPECT_NE(Suites().selection->IsObjectSelected(placed), 0);
  }
}

TEST_F(TiffAcquireTest, UnitsAndFrameGiveTheMapping) {
  struct Case {
    int16_t kind;
    double size;
    double scale;
  };
  for (const Case c : {Case{1, 0.2, 0.2 * 72.0 / 25.4}, Case{0, 0.2, 1.0}, Case{2, 5.0, 1.0}}) {
    SCOPED_TRACE(c.kind);
    CTiffAcquire importer;
    Send(importer, RecordBytes(0x01));
    Send(importer, RecordBytes(0x03).I32(1).Text("image"));
    Send(importer, RecordBytes(0x209).I16(c.kind).Zeros(6).F64(c.size));
    EXPECT_NEAR(importer.mapping[0], c.scale, 1e-12);
    EXPECT_EQ(importer.mapping[0], importer.mapping[1]);
  }
  EXPECT_NEAR(0.2 * 72.0 / 25.4, 0.5669, 1e-4);
  CTiffAcquire importer;
  Send(importer, RecordBytes(0x01));
  Send(importer, RecordBytes(0x03).I32(1).Text("image"));
  Send(importer, RecordBytes(0x206).Point(0, 50).Point(100, 0));
  EXPECT_EQ(importer.mapping[3], -1.0) << "y2 below y1: stream y grows downwards";
  EXPECT_EQ(importer.Map(0, 10).y, 10.0);
  Send(importer, RecordBytes(0x206).Point(0, 0).Point(100, 50));
  EXPECT_EQ(importer.Map(0, 10).y, 40.0);
  // A unit that is no number is a damaged record.
  EXPECT_THROW(Send(importer, RecordBytes(0x209).I16(1).Zeros(6).F64(NAN)), CToolErrException);
}

TEST_F(TiffAcquireTest, ANegativeDepthIsMadePositiveAndTheCellsAreTheRecords) {
  CTiffAcquire importer;
  Open(importer);
  RecordBytes record = Cells(0, 0, 20, 10, -24);
  uint8_t* bytes = record.data();
  importer.DispatchRecord(4, 0x409, bytes, 0);
  int32_t depth = 0;
  std::memcpy(&depth, bytes + 16 + 80, 4);
  EXPECT_EQ(depth, 24);
  EXPECT_NE(importer.result.object, -1);
}

TEST_F(TiffAcquireTest, BandsBetweenBeginAndEndImageMakeOneImage) {
  CTiffAcquire importer;
  Open(importer);
  auto begin = [] {
    RecordBytes r(0x40a);
    r.I32(-5).I32(3).Point(0, 10).Point(20, 0).Point(20, 10).Zeros(4);
    for (int32_t v : {2, 2, 24, 1, 1, 3}) r.I32(v);  // columns, rows, depth, flags, components
    return r;
  };
  Send(importer, begin());
  ASSERT_NE(importer.openImage, nullptr);
  CImageCellArray* open = importer.openImage.get();
  Send(importer, begin());
  EXPECT_EQ(importer.openImage.get(), open) << "a second Begin Image is ignored";
  RecordBytes band(0x409);
  band.Point(0, 10).Point(20, 0).Point(20, 10).I32(2).I32(2).I32(24).Zeros(2);
  for (int row = 0; row < 2; ++row) band.I32(0x00FF00FF).I32(0x0000FF00);
  Send(importer, band);
  EXPECT_EQ(importer.result.object, -1) << "a band goes into the open image";
  Send(importer, RecordBytes(0x40a).I32(-6));
  EXPECT_EQ(importer.openImage, nullptr);
  EXPECT_NE(importer.result.object, -1);
  Send(importer, RecordBytes(0x40a).I32(-6));
  Send(importer, RecordBytes(0x40a).I32(-9));
  Send(importer, RecordBytes(0x02));
  EXPECT_EQ(procs().GetObjectKind(importer.result.object), kObjectPaint);
}

TEST_F(TiffAcquireTest, TheProxyVariantHandsOverTheImageAndItsBounds) {
  ImageDoc* image = reinterpret_cast<ImageDoc*>(1);
  FixedRect bounds{1, 2, 3, 4};
  const int32_t before = LayerObjects();
  {
    CTiffProxyAcquire importer(&image, &bounds);
    EXPECT_EQ(image, nullptr);
    EXPECT_EQ(bounds.right, 0);
    Open(importer);
    Send(importer, Cells(10, 10, 20, 10));
    Send(importer, RecordBytes(0x02));
    EXPECT_EQ(importer.result.object, -1);
  }
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(bounds.left, 10 << 16);
  EXPECT_EQ(bounds.right, 30 << 16);
  EXPECT_EQ(bounds.top, 30 << 16);
  EXPECT_EQ(bounds.bottom, 40 << 16);
  EXPECT_EQ(LayerObjects(), before);
  Suites().imageDoc->DisposeImageDoc(image);
}

TEST_F(TiffAcquireTest, AFailedOrUnfinishedStreamLeavesNoObjects) {
  std::vector<ObjectRef> made;
  for (const bool finish : {true, false}) {
    SCOPED_TRACE(finish);
    SetImportStatus(finish ? -1 : 0);
    {
      CTiffAcquire importer;
      Open(importer);
      Send(importer, Cells(0, 0, 20, 10));
      Send(importer, Cells(40, 0, 20, 10));
      made.push_back(importer.result.object);
      if (finish) Send(importer, RecordBytes(0x02));
    }
    EXPECT_LE(procs().GetObjectKind(made.back()), 0) << "the images are gone";
  }
  SetImportStatus(0);
}

}  // namespace

namespace {

// Records whose sizes disagree with their payload are damaged (message 710)
// and leave nothing; nothing is read past a record.
TEST_F(TiffAcquireTest, RecordsWhoseSizesDisagreeWithTheirPayloadAreRefused) {
  struct Case {
    const char* what;
    RecordBytes record;
  };
  RecordBytes big(0x409);
  big.Point(0, 10).Point(20, 0).Point(20, 10).I32(2000).I32(2000).I32(24).Zeros(2).I32(0);
  RecordBytes negative(0x409);
  negative.Point(0, 10).Point(20, 0).Point(20, 10).I32(-2).I32(2).I32(24).Zeros(2).Zeros(16);
  RecordBytes shortCells(0x409);
  shortCells.Point(0, 10).Point(20, 0).I32(2);
  RecordBytes manyPoints(0x40a);
  manyPoints.I32(-5).I32(1 << 28).Point(0, 10);
  RecordBytes shortUnits(0x209);
  shortUnits.I16(1);
  const Case cases[] = {{"cells for 2000 x 2000", big},
                        {"negative columns", negative},
                        {"cut cell array", shortCells},
                        {"points past the record", manyPoints},
                        {"cut units", shortUnits}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CTiffAcquire importer;
    Open(importer);
    RecordBytes record = c.record;
    try {
      Send(importer, record);
      ADD_FAILURE() << "accepted";
    } catch (const CToolErrException& error) {
      EXPECT_EQ(error.GetMessageId(), 710);
    }
    EXPECT_EQ(importer.result.object, -1);
    EXPECT_EQ(importer.openImage, nullptr);
  }
}

}  // namespace
