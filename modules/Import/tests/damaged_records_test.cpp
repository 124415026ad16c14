// Records whose layout does not hold what they claim: counts past the
// record, negative sizes, addresses where cells belong, unknown values.
// Each is either refused as damaged (the run then fails with message 710)
// or drawn as nothing, and none of them leaves an object behind.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "default_importer.h"
#include "import_builder_support.h"
#include "import_errors.h"
#include "import_ids.h"
#include "record_support.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

class DamagedRecordsTest : public BuilderTest {
 protected:
  DamagedRecordsTest() {
    Send(RecordBytes(0x01));
    Send(RecordBytes(0x03).I32(1).Text("Damage"));
    Send(RecordBytes(0x04));
  }
  int32_t Send(RecordBytes record) {
    return importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), record.data(), 0);
  }
  int32_t ObjectsOnPage() {
    PageSuite& pages = *Suites().page;
    const PageRef page = pages.GetCurrentPage();
    int32_t n = 0;
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) n += pages.GetObjectCount(pages.GetLayerByIndex(page, l));
    return n;
  }

  CImport importer;
};

RecordBytes Gdp(int32_t id, uint32_t count) { return RecordBytes(0x40a).I32(id).I32(int32_t(count)); }

TEST_F(DamagedRecordsTest, DamagedRecordsAreRefusedAndLeaveNothing) {
  enum Outcome { kRefused, kNothingDrawn };
  struct Case {
    const char* what;
    RecordBytes record;
    Outcome outcome;
  };
  const Case cases[] = {
      {"TEXT count past the record", RecordBytes(0x404).Point(0, 0).I16(1).I16(0).I32(400).Text("ab"), kRefused},
      {"TEXT negative count", RecordBytes(0x404).Point(0, 0).I16(1).I16(0).I32(-5).Text("ab"), kRefused},
      {"RESTRICTED TEXT count past the record",
       RecordBytes(0x405).Zeros(16).Point(0, 0).I16(1).I16(0).I32(99).Text("ab"), kRefused},
      {"APPEND TEXT count past the record", RecordBytes(0x406).I16(1).I16(0).I32(50).Text("x"), kRefused},
      {"Text String negative count", RecordBytes(0x4f8).I16(1).I16(0).I32(-1), kRefused},
      {"text font name longer than the record", RecordBytes(0x5fd).I32(64).Text("Arial"), kRefused},
      {"bullet font name past its field", RecordBytes(0x563).I32(0).I16(1).Zeros(18).I32(200).Zeros(140), kRefused},
      {"CELL ARRAY cells by address", RecordBytes(0x409).Zeros(72).I32(2).I32(2).I32(-8).Zeros(6), kRefused},
      {"CELL ARRAY negative rows", RecordBytes(0x409).Zeros(72).I32(2).I32(-2).I32(8).Zeros(10), kRefused},
      {"CELL ARRAY fewer cells than its size",
       RecordBytes(0x409).Point(0, 0).Point(10, 10).Point(10, 0).I32(100).I32(100).I32(8).Zeros(10), kRefused},
      {"CELL ARRAY of no columns", RecordBytes(0x409).Zeros(72).I32(0).I32(2).I32(8).Zeros(10), kRefused},
      {"CELL ARRAY of an unknown depth",
       RecordBytes(0x409).Point(0, 0).Point(10, 10).Point(10, 0).I32(1).I32(1).I32(7).Zeros(10), kRefused},
      {"PATTERN TABLE cells by address", RecordBytes(0x520).I32(1).I32(8).I32(8).I32(-1).I32(0), kRefused},
      {"PATTERN TABLE fewer cells than its rows", RecordBytes(0x520).I32(1).I32(8).I32(8).I32(1).Zeros(8), kRefused},
      {"PATTERN TABLE of a size no pattern has",
       RecordBytes(0x520).I32(1).I32(0x7fffffff).I32(0x7fffffff).I32(32).Zeros(8), kRefused},
      {"gradient stops past the record", RecordBytes(0x57d).I32(0).I32(3).Zeros(16), kRefused},
      {"gradient stops of a negative count", RecordBytes(0x57d).I32(0).I32(-2).Zeros(24), kRefused},
      {"Bezier path of more points than the record", Gdp(-1, 1000).Point(0, 0).Zeros(4).I32(3), kRefused},
      {"Rounded Rectangle of one point", Gdp(-4, 1).Point(0, 0).Zeros(4).I32(0).I32(0).I32(0).I32(0), kRefused},
      {"Begin Image of two corners", Gdp(-5, 2).Point(0, 0).Point(1, 1).Zeros(28), kRefused},
      {"Begin Image of negative columns",
       Gdp(-5, 3).Point(0, 0).Point(1, 1).Point(1, 0).Zeros(4).I32(-4).I32(2).I32(8).I32(1).I32(1).I32(3), kRefused},
      {"BACKGROUND COLOUR of two bytes", RecordBytes(0x207).I16(0), kRefused},
      {"LINE COLOUR cut short", RecordBytes(0x504).I32(1).Zeros(8), kRefused},
      {"VDC EXTENT of one point", RecordBytes(0x206).Point(0, 0), kRefused},
      {"CLIP RECTANGLE of one point", RecordBytes(0x305).Point(0, 0), kRefused},
      {"arc about a centre without directions", RecordBytes(0x40f).Point(5, 5).Zeros(40), kNothingDrawn},
      {"elliptical arc without directions", RecordBytes(0x412).Point(5, 5).Point(9, 5).Point(5, 7).Zeros(32),
       kNothingDrawn},
      {"Bezier path of another kind", Gdp(-1, 4).Point(0, 0).Point(1, 1).Point(2, 1).Point(3, 0).Zeros(4).I32(2),
       kNothingDrawn},
      {"an unknown primitive", Gdp(77, 0).Zeros(8), kNothingDrawn},
      {"End Image without an image", Gdp(-6, 0).Zeros(4), kNothingDrawn},
      {"End Group without a group", RecordBytes(0xfb), kNothingDrawn},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const int32_t before = ObjectsOnPage();
    RecordBytes record = c.record;
    if (c.outcome == kRefused) {
      try {
        Send(record);
        ADD_FAILURE() << "accepted";
      } catch (const CToolErrException& e) {
        EXPECT_EQ(e.GetMessageId(), kMessageBadData);
      }
    } else {
      EXPECT_EQ(Send(record), 0);
    }
    EXPECT_EQ(ObjectsOnPage(), before);
  }
  // The picture is still whole: a good record after the damaged ones draws.
  Send(RecordBytes(0x401).Point(0, 0).Point(5, 5));
  EXPECT_EQ(ObjectsOnPage(), 1);
}

// Values no record should carry are taken without undefined arithmetic.
TEST_F(DamagedRecordsTest, ExtremeValuesAreTamed) {
  uint64_t bits = 0x7ff0000000000000ull;  // infinity
  double infinity;
  std::memcpy(&infinity, &bits, sizeof infinity);
  RecordBytes runScale(0x571);
  runScale.F64(infinity);
  EXPECT_EQ(Send(runScale), 0);
  EXPECT_EQ(importer.picture()->textDef.runScale, 0);
  RecordBytes orientation(0x510);
  orientation.Zeros(32);
  EXPECT_EQ(Send(orientation), 0);
  EXPECT_EQ(importer.picture()->textDef.orientation.directionCosine, 1.0) << "vectors of no length change nothing";
}

}  // namespace
