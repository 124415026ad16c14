// The stream reader and the record maps: pages, segments, figures, text
// and the placement of objects by the nesting state; which handler each
// record reaches, chained identifiers, and records the state refuses.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "default_importer.h"
#include "host/documents.h"
#include "import_builder_support.h"
#include "import_errors.h"
#include "record_support.h"
#include "sdk/text_records.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

class CountingImport : public CImport {
 public:
  int32_t OnNullRecord(uint8_t* record) override {
    ++nullRecords;
    return CImport::OnNullRecord(record);
  }
  int32_t OnEndMetafile(uint8_t*) override {
    ++endMetafiles;
    return 0;
  }
  int32_t OnBezierPath(uint8_t*) override {
    ++reached[-1];
    return 0;
  }
  int32_t OnPolyline(uint8_t*) override {
    ++reached[0x401];
    return 0;
  }
  std::map<int32_t, int> reached;
  int nullRecords = 0;
  int endMetafiles = 0;
};

class ReaderTest : public BuilderTest {
 protected:
  int32_t Send(RecordBytes record) {
    uint8_t* bytes = record.data();
    return importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), bytes, 0);
  }
  void OpenBody(const std::string& name = "Plan") {
    Send(RecordBytes(0x01));
    Send(RecordBytes(0x03).I32(1).Text(name));
    Send(RecordBytes(0x04));
  }
  std::string PageName(int32_t index) {
    char name[64] = {};
    Suites().page->GetPageName(Suites().page->GetPageByIndex(index), name, sizeof name);
    return name;
  }
  bool Alive(ObjectRef object) { return procs().GetObjectKind(object) > 0; }
  obj::CObjBase Rect(int size) {
    const FixedRect frame{0, 0, size << 16, size << 16};
    obj::CObjBase rect(&frame);
    return rect;
  }

  CountingImport importer;
};

TEST_F(ReaderTest, TheFirstPictureDrawsOnTheCurrentPageAndLaterOnesAddNamedPages) {
  for (const uint8_t doubleByte : {0, 1}) {
    SCOPED_TRACE(int(doubleByte));
    host.globals().doubleByteText = doubleByte;
    CountingImport reader;
    PageSuite& pages = *Suites().page;
    const int32_t before = pages.GetPageCount();
    const std::string firstBefore = PageName(1);
    auto send = [&](RecordBytes r) { return reader.DispatchRecord((r.code() >> 8) & 0xff, r.code(), r.data(), 0); };
    send(RecordBytes(0x01));
    EXPECT_EQ(send(RecordBytes(0x03).I32(1).Text("Plan")), 0);
    EXPECT_EQ(pages.GetPageCount(), before) << "the first picture adds no page";
    send(RecordBytes(0x05));
    send(RecordBytes(0x03).I32(2).Text("Second"));
    ASSERT_EQ(pages.GetPageCount(), before + 1);
    EXPECT_EQ(pages.GetCurrentPage(), pages.GetPageByIndex(before + 1));
    EXPECT_EQ(reader.pageCount, 2);
    if (doubleByte == 0) {
      EXPECT_EQ(PageName(1), "Plan");
      EXPECT_EQ(PageName(before + 1), "Second");
    } else {
      EXPECT_EQ(PageName(1), firstBefore) << "a double-byte host names no page";
      EXPECT_NE(PageName(before + 1), "Second");
    }
    pages.DeletePages(before + 1, 1);
    pages.SetCurrentPage(pages.GetPageByIndex(1));
  }
  host.globals().doubleByteText = 0;
}

TEST_F(ReaderTest, FilledObjectsInAFigureFormCurvesOfTheirOwn) {
  OpenBody();
  obj::CObjBase empty;
  importer.AddObject(empty, kApplyFill);
  EXPECT_EQ(importer.picture()->layerCount, 0) << "an empty builder places nothing";

  Send(RecordBytes(0x08));
  CFigure& figure = importer.picture()->figure;
  for (int i = 0; i < 2; ++i) {
    obj::CObjBase line = Rect(10 + i);
    importer.AddObject(line, kApplyLine);
  }
  EXPECT_EQ(figure.result.object, -1) << "outline pieces join the open curve";
  for (int i = 0; i < 2; ++i) {
    obj::CObjBase filled = Rect(20 + i);
    importer.AddObject(filled, kApplyFill);
  }
  EXPECT_EQ(figure.result.GetChildCount(), 3) << "the open curve, then one curve per filled object";
  Send(RecordBytes(0x09));
  EXPECT_EQ(figure.open, 0);
  EXPECT_EQ(importer.picture()->layerCount, 1) << "the finished figure is placed on the picture's layer";
}

TEST_F(ReaderTest, SegmentsOfAPictureGoAtItsEndAndMetafileSegmentsStay) {
  Send(RecordBytes(0x01));
  Send(RecordBytes(0x06).I32(7).Zeros(4).Point(0, 0).Point(100, 100).Text("shared"));
  obj::CObjBase first = Rect(5);
  importer.AddObject(first, kApplyNone);
  Send(RecordBytes(0x07));
  EXPECT_EQ(importer.picture(), nullptr) << "a metafile segment's picture ends with it";

  Send(RecordBytes(0x03).I32(1).Text("Plan"));
  CPicture* page = importer.picture();
  Send(RecordBytes(0x06).I32(8).Zeros(4).Point(0, 0).Point(10, 10).Text("local"));
  EXPECT_NE(importer.picture(), page);
  obj::CObjBase second = Rect(6);
  importer.AddObject(second, kApplyNone);
  const ObjectRef collected = importer.segmentMap.at(8).builder.object;
  ASSERT_NE(collected, -1);
  Send(RecordBytes(0x07));
  EXPECT_EQ(importer.picture(), page) << "the outer picture comes back";

  // A second definition of an id changes nothing.
  Send(RecordBytes(0x06).I32(8).Zeros(4).Point(0, 0).Point(1, 1).Text("again"));
  EXPECT_EQ(importer.segmentMap.at(8).name, "local");
  EXPECT_EQ(importer.picture(), page);
  Send(RecordBytes(0x07));
  EXPECT_EQ(importer.picture(), page);

  Send(RecordBytes(0x05));
  EXPECT_FALSE(importer.segmentMap.contains(8));
  EXPECT_FALSE(Alive(collected)) << "the segment's objects go with it";
  ASSERT_TRUE(importer.segmentMap.contains(7));
  EXPECT_TRUE(Alive(importer.segmentMap.at(7).builder.object));
  EXPECT_EQ(importer.segmentMap.at(7).name, "shared");
  EXPECT_DOUBLE_EQ(importer.segmentMap.at(7).rect.bottom, 32767.0 - 100.0);
}

TEST_F(ReaderTest, TextTurnsLineFeedsIntoReturnsAndGoesInParagraphByParagraph) {
  static int paragraphs = 0;
  paragraphs = 0;
  static auto original = procs().SetParagraphFormat;
  original = procs().SetParagraphFormat;
  procs().SetParagraphFormat = [](TextRecord** record, uint32_t mask, const ParagraphFormat* format) {
    if (mask == 4540) ++paragraphs;
    return original(record, mask, format);
  };
  auto textOf = [&](ObjectRef object) {
    TextObjectInfo info{};
    procs().GetTextObjectInfo(object, &info);
    return std::string(info.chars, size_t(info.length));
  };
  OpenBody();
  CTextDef& text = importer.picture()->textDef;
  const FixedRect frame{0, 0, 100 << 16, 200 << 16};
  text.textObject.BeginFramedText(&frame);
  char framed[] = "ab\ncd";
  importer.AddText(framed, 5);
  EXPECT_STREQ(framed, "ab\rcd");
  EXPECT_EQ(textOf(text.textObject.object), "ab\rcd");
  EXPECT_EQ(paragraphs, 2) << "two pieces, one paragraph format each";
  EXPECT_EQ(text.insertionPosition, 5);

  // Whole text set right to left goes in reversed, in one run.
  importer.BeginText(DPoint(0, 0), 0, 0);
  text.textPath = 1;
  char whole[] = "ab\ncd";
  importer.AddText(whole, 5);
  EXPECT_EQ(textOf(text.textObject.object), "dc\rba");
  EXPECT_EQ(paragraphs, 2);
}

TEST_F(ReaderTest, VerticalTextMovesLeftByHeightLessHalfItsWidth) {
  OpenBody();
  CTextDef& text = importer.picture()->textDef;
  text.textObject.CreateObject();
  const ObjectRef object = text.textObject.object;
  const FixedRect r{0, 0, 100, 40};
  text.textObject.SetBounds(&r);
  text.textFont.vertical = 1;
  text.textOnPath = 3;  // a word that places nothing
  importer.EndText();
  FixedRect moved{};
  obj::WrapObject(object).GetBounds(&moved);
  EXPECT_EQ(moved.left, -80);
  EXPECT_EQ(moved.right, -40);
  EXPECT_EQ(moved.top, 0);
  EXPECT_EQ(moved.bottom, 100);
  EXPECT_EQ(text.textObject.object, -1);
  EXPECT_TRUE(Alive(object));
}

TEST_F(ReaderTest, RecordsReachTheirHandlersThroughTheMaps) {
  PageSuite& pages = *Suites().page;
  const PageRef page = pages.GetCurrentPage();
  const LayerRef guides = pages.InsertLayer("Guides", pages.GetLayerCount(page) + 1);
  host.documents().FindLayer(guides)->flags |= kLayerSpecial;
  OpenBody();
  struct Case {
    const char* what;
    RecordBytes record;
    int32_t answer;
    int32_t reached;  // the code whose handler ran, 0 for none
  };
  const Case cases[] = {
      {"no group 12", RecordBytes(0xc01).I32(5), 0, 0},
      {"an ignored kit code", RecordBytes(0xa03).I32(5), 0, 0},
      {"Bezier path", RecordBytes(0x40a).I32(-1), 0, -1},
      {"an ignored primitive", RecordBytes(0x40a).I32(-2), 0, 0},
      {"an unknown primitive", RecordBytes(0x40a).I32(7), 0, 0},
      {"ESCAPE answers its identifier", RecordBytes(0x601).I32(1234), 1234, 0},
      {"application data item", RecordBytes(0x702).I32(-1103), 0, 0},
      {"a polyline", RecordBytes(0x401).Point(0, 0).Point(1, 1), 0, 0x401},
  };
  for (Case c : cases) {
    SCOPED_TRACE(c.what);
    importer.reached.clear();
    const uint32_t flags = importer.state.flags;
    EXPECT_EQ(Send(c.record), c.answer);
    EXPECT_EQ(importer.state.flags, flags);
    if (c.reached == 0) {
      EXPECT_TRUE(importer.reached.empty());
    } else {
      EXPECT_EQ(importer.reached[c.reached], 1);
    }
  }

  EXPECT_EQ(Send(RecordBytes(0x702).I32(-1000)), 0);
  EXPECT_EQ(importer.picture()->guideLayerFlag, 1);
  EXPECT_EQ(pages.GetCurrentLayer(), guides) << "the page's guide layer is current";
  EXPECT_EQ(Send(RecordBytes(0x702).I32(-1001)), 0);
  EXPECT_EQ(importer.picture()->guideLayerFlag, 0);
}

TEST_F(ReaderTest, RefusedRecordsDoNothingAndOverridesNeedNoNewMaps) {
  Send(RecordBytes(0x01));
  EXPECT_EQ(Send(RecordBytes(0x09)), 0);
  EXPECT_EQ(importer.nullRecords, 1) << "END FIGURE without a figure";
  EXPECT_EQ(Send(RecordBytes(0x401).Point(0, 0).Point(1, 1)), 0);
  EXPECT_EQ(importer.nullRecords, 2) << "a polyline outside a picture body";
  EXPECT_TRUE(importer.reached.empty());
  Send(RecordBytes(0x02));
  EXPECT_EQ(importer.endMetafiles, 1);
}

TEST_F(ReaderTest, AShortRecordIsADamagedOne) {
  OpenBody();
  EXPECT_THROW(Send(RecordBytes(0x06).I32(3)), CToolErrException);
  EXPECT_THROW(Send(RecordBytes(0x601).I16(1)), CToolErrException);
  EXPECT_EQ(Send(RecordBytes(0x03)), 0) << "a picture without a name is named nothing";
}

}  // namespace
