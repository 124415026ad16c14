// Presentations read slide by slide: which slide records make pages, the
// shared background page and master layers, records of skipped slides, and
// slide text inserted line by line with bullets.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "import_builder_support.h"
#include "powerpoint_import.h"
#include "record_support.h"
#include "sdk/procs/text_types.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;
using lm::import::testing::RecordBytes;

struct Slide {
  int16_t kind = 1;
  int16_t master = 0;
  int16_t own = 0;
  uint8_t flags = 0;
  std::string name = "Slide";
  int16_t pageValue = -1;
};

class PowerPointTest : public BuilderTest {
 protected:
  int32_t Send(RecordBytes record) {
    return importer.DispatchRecord((record.code() >> 8) & 0xff, record.code(), record.data(), 0);
  }
  // An application data record holding one item of `kind`.
  static RecordBytes Item(int16_t kind) { return RecordBytes(0x702).I32(-1101).I32(0).I16(kind).Zeros(2); }
  void SendSlide(const Slide& s) {
    uint8_t slide[CSlideRecord::kSize] = {};
    std::memcpy(slide + 2, &s.kind, 2);
    std::memcpy(slide + 14, &s.pageValue, 2);
    std::memcpy(slide + 22, &s.master, 2);
    std::memcpy(slide + 24, &s.own, 2);
    slide[26] = s.flags;
    std::strncpy(reinterpret_cast<char*>(slide + 28), s.name.c_str(), 100);
    // The item's data is the slide record as it stands.
    RecordBytes item = Item(702);
    std::vector<uint8_t> bytes(item.data(), item.data() + filterkit::kGdsfHeaderSize + 12);
    bytes.insert(bytes.end(), slide, slide + sizeof slide);
    filterkit::WriteGdsfHeader(bytes.data(), 0x702, int32_t(bytes.size() - filterkit::kGdsfHeaderSize));
    importer.DispatchRecord(7, 0x702, bytes.data(), 0);
  }
  void Start() {
    Send(RecordBytes(0x01));
    Send(Item(520));
  }
  // A picture of the current slide in metric units, `objects` rectangles.
  void Picture(const std::string& name, int objects = 0) {
    Send(RecordBytes(0x03).I32(1).Text(name));
    Send(RecordBytes(0x209).I16(1).Zeros(6).F64(0.35277777777777778));
    Send(RecordBytes(0x206).Point(0, 0).Point(200, 100));
    Send(RecordBytes(0x04));
    for (int i = 0; i < objects; ++i) Send(RecordBytes(0x40b).Point(10, 10).Point(50, 30));
    Send(RecordBytes(0x05));
  }
  PageSuite& Pages() { return *Suites().page; }
  std::string PageName(PageRef page) {
    char name[64] = {};
    Pages().GetPageName(page, name, sizeof name);
    return name;
  }
  int32_t Objects() { return lm::import::testing::DocumentObjectCount(Pages()); }

  CPowerPointImp importer;
};

TEST_F(PowerPointTest, SlideRecordsMakePagesByTheirKind) {
  Start();
  EXPECT_EQ(importer.slideMode, 1);
  const int32_t pages = Pages().GetPageCount();

  SendSlide({.kind = 1, .master = 0, .own = 0});
  EXPECT_EQ(Pages().GetPageCount(), pages) << "a slide of no master and no template makes no page";
  EXPECT_EQ(importer.currentSlide, nullptr);

  SendSlide({.kind = 255, .name = "first"});
  const PageRef background = importer.backgroundPage;
  ASSERT_NE(background, 0);
  EXPECT_EQ(PageName(background), "PowerPoint background");
  EXPECT_EQ(Pages().GetPageType(background), 0);
  SendSlide({.kind = 127, .name = "second"});
  EXPECT_EQ(importer.backgroundPage, background) << "backgrounds share one page";
  EXPECT_EQ(importer.currentSlide->page, background);

  SendSlide({.kind = 1, .master = 3, .name = "Intro", .pageValue = 2});
  const PageRef intro = Pages().GetCurrentPage();
  EXPECT_NE(intro, background);
  EXPECT_EQ(PageName(intro), "Intro");
  EXPECT_EQ(Pages().GetPageValue(intro), 200);
  EXPECT_EQ(importer.currentSlide->page, intro);

  // A background that is skipped: its records go by, but application data
  // items and group 7 still reach their handlers.
  SendSlide({.kind = 255, .master = 4});
  EXPECT_EQ(importer.acceptRecords, 0);
  const int32_t before = Objects();
  Send(RecordBytes(0x40b).Point(10, 10).Point(50, 30));
  EXPECT_EQ(Objects(), before);
  SendSlide({.kind = 50});
  EXPECT_EQ(importer.acceptRecords, 1) << "any slide record accepts records again";
  EXPECT_EQ(importer.currentSlide->page, intro) << "a slide of another kind changes nothing else";

  Send(RecordBytes(0x02));
  EXPECT_EQ(Pages().GetPageType(intro), 1) << "a slide page ends as a slide";
  EXPECT_NE(Pages().GetPageFlag(background), 0) << "no recorded layers: the background page is flagged";
}

TEST_F(PowerPointTest, MasterLayersAreSharedWithTheSlidesThatAskForThem) {
  for (const uint8_t flags : {uint8_t(8), uint8_t(12)}) {
    SCOPED_TRACE(int(flags));
    host.procs().NewDocumentOfKind(kDocumentIllustration);
    importer.templates.clear();
    importer.ignoredSlideRecords = 0;
    importer.currentSlide.reset();
    importer.backgroundPage = 0;
    importer.pageCount = 0;
    Start();
    SendSlide({.kind = 255});
    Picture("Back");
    SendSlide({.kind = 1, .master = 0, .own = 5, .name = "Master"});
    Picture("M1", 1);
    Picture("M2", 1);
    Picture("M3", 1);
    ASSERT_EQ(importer.templates.at(5).layers.size(), 3u);
    const std::vector<LayerRef> master = importer.templates.at(5).layers;

    SendSlide({.kind = 1, .master = 5, .flags = flags, .name = "Uses"});
    const PageRef page = Pages().GetCurrentPage();
    Picture("Own", 1);
    const int32_t own = flags == 12 ? 0 : 1;
    ASSERT_EQ(Pages().GetLayerCount(page), 1 + 3 - own);
    for (int32_t i = own; i < 3; ++i)
      EXPECT_EQ(Pages().GetLayerByIndex(page, 2 + i - own), master[size_t(i)]) << "above the slide's own layer";

    // A slide whose master was never recorded, and a master naming itself,
    // get no layers.
    SendSlide({.kind = 1, .master = 9, .flags = 12, .name = "Lost"});
    const PageRef lost = Pages().GetCurrentPage();
    Picture("Own");
    EXPECT_EQ(Pages().GetLayerCount(lost), 1);
    SendSlide({.kind = 1, .master = 5, .own = 5, .flags = 12, .name = "Self"});
    const PageRef self = Pages().GetCurrentPage();
    Picture("Own");
    EXPECT_EQ(Pages().GetLayerCount(self), 1);
    EXPECT_EQ(importer.ignoredSlideRecords, 2);
  }
}

TEST_F(PowerPointTest, AClipIndicatorReachesTheBaseAsOff) {
  Start();
  SendSlide({.kind = 255});
  Send(RecordBytes(0x03).I32(1).Text("P"));
  Send(RecordBytes(0x04));
  Send(RecordBytes(0x306).I16(1));
  ASSERT_NE(importer.picture(), nullptr);
  EXPECT_EQ(importer.picture()->clipFlag, 0);
}

TEST_F(PowerPointTest, FramedTextGoesInLineByLineWithBulletsAndTabs) {
  Start();
  SendSlide({.kind = 255});
  Send(RecordBytes(0x03).I32(1).Text("P"));
  Send(RecordBytes(0x04));
  CTextDef& text = importer.picture()->textDef;
  BulletEntry bullet;
  bullet.kind = 1;
  bullet.character = '*';
  text.bullets[1] = bullet;
  text.currentBullet = 1;
  auto framed = [&](std::string chars) {
    const FixedRect frame{0, 0, 100 << 16, 200 << 16};
    text.textObject.BeginFramedText(&frame);
    text.insertionPosition = 0;
    importer.AddText(chars.data(), int32_t(chars.size()));
    TextObjectInfo info{};
    procs().GetTextObjectInfo(text.textObject.object, &info);
    return std::string(info.chars, size_t(info.length));
  };
  // A return carries the paragraph on (its next line indented by a tab
  // when it has a bullet); a line feed starts the next one.
  EXPECT_EQ(framed("one\rtwo\nthree"), "*\tone\r\ttwo\r*\tthree");
  EXPECT_EQ(framed("one\n"), "*\tone\r") << "the empty run after the last return gets no bullet";
  text.currentBullet = -1;
  EXPECT_EQ(framed(std::string("a\0b", 3)), "a\rb") << "no bullet, no tab; a NUL ends a line";
}

}  // namespace
