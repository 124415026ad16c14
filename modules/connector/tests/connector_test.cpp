// The connector on the stand-in host: its tools and requests through
// messages, the site geometry and the stored record through the engine.
#include "connector_fixture.h"

#include "sdk/byte_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <string>

namespace lm::connector {
namespace {

TEST_F(ConnectorTest, FiveToolsNameTheirKindOnlyIntoABufferWithRoomForTheTerminator) {
  const char* names[] = {"Smart Lines: Basic", "Smart Lines: Length Link", "Smart Lines: Angle Link",
                         "Smart Lines: Lock Link", "Smart Lines: Square Link"};
  for (int32_t n = 1; n <= kSmartLineToolCount; ++n) {
    PaletteTool* tool = procs().FindPaletteTool(SmartLineToolCode(n));
    ASSERT_NE(tool, nullptr) << n;
    EXPECT_EQ(procs().GetPaletteToolData(tool)->group, kSmartLineGroup);
    const std::string name = names[n - 1];
    std::array<char, 64> buffer;
    buffer.fill('#');
    ToolNameRecord exact{buffer.data(), int32_t(name.size()), 0};
    EXPECT_EQ(procs().DeliverMessage(tool, TM_TOOL_GET_NAME, &exact), 1);
    EXPECT_EQ(exact.given, 0) << name;
    EXPECT_EQ(buffer[0], '#') << name;
    ToolNameRecord roomy{buffer.data(), int32_t(name.size()) + 1, 0};
    procs().DeliverMessage(tool, TM_TOOL_GET_NAME, &roomy);
    EXPECT_EQ(roomy.given, 1);
    EXPECT_EQ(std::string(buffer.data()), name);
  }
}

TEST_F(ConnectorTest, APressMakesALineOfTheToolsKindWithOneUnitBounds) {
  const ObjectRef line = PressTool(kSmartLineKinked, F(40), F(30));
  const SmartLineRecord* record = LineRecord(line);
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->kind, kSmartLineKinked);
  EXPECT_EQ(record->self, line);
  const FixedRect expected{F(40), F(30), F(40) + 1, F(30) + 1};
  EXPECT_EQ(record->bounds, expected);
  FixedRect bounds{};
  procs().GetObjectBounds(line, &bounds);
  EXPECT_EQ(bounds, expected);
}

TEST_F(ConnectorTest, SitesOfAnOvalLieOnItsOutlineAndPlacingBySiteIsTheInverse) {
  const ObjectRef oval = Place(kObjectOval, {F(0), F(0), F(100), F(100)});
  FixedRect rect{};
  GetSiteRect(oval, &rect);
  FixedPoint corner{};
  GetSitePoint(oval, &rect, 0, &corner);
  EXPECT_NEAR(corner.v / 65536.0, 14.645, 0.01);
  EXPECT_NEAR(corner.h / 65536.0, 14.645, 0.01);
  FixedPoint middle{};
  GetSitePoint(oval, &rect, 5, &middle);
  EXPECT_EQ(middle, (FixedPoint{F(50), F(100)}));
  const FixedRect placed = PlaceBySite(oval, 0, corner, F(100), F(100));
  EXPECT_NEAR(placed.top / 65536.0, 0, 0.01);
  EXPECT_NEAR(placed.left / 65536.0, 0, 0.01);
  EXPECT_NEAR(placed.bottom / 65536.0, 100, 0.01);
  FixedPoint untouched{7, 7};
  GetSitePoint(oval, &rect, 9, &untouched);
  EXPECT_EQ(untouched, (FixedPoint{7, 7}));
}

TEST_F(ConnectorTest, ALockedLineIsRigidToAnObjectButElasticToAnElasticLine) {
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  const ObjectRef basic = Line(kSmartLineBasic, {F(200), F(200)}, {F(300), F(300)});
  const ObjectRef locked = Line(kSmartLineLocked, {F(25), F(50)}, {F(200), F(200)});
  ASSERT_TRUE(LinkLineEnds(box, locked, kSmartLineLocked, basic, 5, 0));
  const std::vector<LinkRecord> links = Links();
  ASSERT_EQ(links.size(), 2u);
  EXPECT_EQ(links[0].first, box);
  EXPECT_EQ(links[0].second, locked);
  EXPECT_EQ(links[0].elastic, 0);
  EXPECT_EQ(links[1].first, locked);
  EXPECT_EQ(links[1].second, basic);
  EXPECT_EQ(links[1].firstSite, 8);
  EXPECT_EQ(links[1].elastic, 1);
  // The three objects are members of the connector's one attachment.
  const SharedSlot slot = procs().FindSharedSlot(kSmartLineOwner, kSlotAttachment);
  const auto attachment = AttachmentRef(reinterpret_cast<intptr_t>(procs().GetSharedSlotValue(slot)));
  EXPECT_EQ(procs().CountAttachmentMembers(attachment), 3);
  EXPECT_NE(procs().FindDocBlock(kSmartLineOwner, 0), 0);
}

TEST_F(ConnectorTest, RequestsRelinkOnlySmartLinesAndAnswerUnlinkedOnlyWithTables) {
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  int32_t unlinked = 77;
  QueryUnlinkedRequest query{box, &unlinked};
  host_.host().messages().Broadcast(TM_QUERY_UNLINKED, &query);
  EXPECT_EQ(unlinked, 77);

  RelinkSmartLineRequest notALine{box, 0, 0, 9};
  host_.host().messages().Broadcast(TM_RELINK_SMART_LINE, &notALine);
  EXPECT_EQ(notALine.linked, 0);

  const ObjectRef line = Line(kSmartLineBasic, {F(25), F(50)}, {F(100), F(100)});
  LineRecord(line)->startSite = 5;
  RelinkSmartLineRequest relink{line, box, 1, 0};
  host_.host().messages().Broadcast(TM_RELINK_SMART_LINE, &relink);
  EXPECT_EQ(relink.linked, 1);
  host_.host().messages().Broadcast(TM_QUERY_UNLINKED, &query);
  EXPECT_EQ(unlinked, 0);
  const ObjectRef other = Place(kObjectRect, {F(0), F(0), F(5), F(5)});
  QueryUnlinkedRequest free{other, &unlinked};
  host_.host().messages().Broadcast(TM_QUERY_UNLINKED, &free);
  EXPECT_EQ(unlinked, 1);
}

// The stream's numbers turned round: the tag, the version and the counts
// as longs, each link as four shorts and two longs, then the attachment,
// the member count and the members as longs.
std::vector<uint8_t> TurnedStream(const std::vector<uint8_t>& bytes) {
  std::vector<uint8_t> turned = bytes;
  size_t at = 0;
  const auto turn = [&](size_t width) {
    std::reverse(turned.begin() + long(at), turned.begin() + long(at + width));
    at += width;
  };
  turn(4), turn(4);
  for (int table = 0; table < 2; ++table) {
    uint32_t count = 0;
    std::memcpy(&count, bytes.data() + at, 4);
    turn(4);
    for (uint32_t i = 0; i < count; ++i) turn(2), turn(2), turn(2), turn(2), turn(4), turn(4);
  }
  while (at < bytes.size()) turn(4);
  return turned;
}

TEST_F(ConnectorTest, LinkTablesSurviveTheSettingsStreamAndADamagedCountIsRefused) {
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  const ObjectRef line = Line(kSmartLineFixedLength, {F(25), F(50)}, {F(100), F(100)});
  ASSERT_TRUE(LinkLineEnds(box, line, kSmartLineFixedLength, 0, 5, 0));
  const std::vector<LinkRecord> before = Links();
  host::Files& files = host_.host().files();
  const host::StreamResult written = files.WriteStream(tool_, host::StreamFamily::Settings, 0);
  ASSERT_TRUE(written.handled && written.ok);
  // The tag and version 2, two counts, one link of 16 bytes, the attachment
  // reference, its two members after their count.
  ASSERT_EQ(written.bytes.size(), 8u + 8u + 16u + 4u + 4u + 8u);
  EXPECT_EQ(LoadUnsigned<uint32_t>(written.bytes.data(), ByteOrder::Little), kSmartLineOwner);
  EXPECT_EQ(LoadUnsigned<uint32_t>(written.bytes.data() + 4, ByteOrder::Little), 2u);
  EXPECT_EQ(LoadUnsigned<uint32_t>(written.bytes.data() + 36, ByteOrder::Little), 2u);

  const auto readsBack = [&](const std::vector<uint8_t>& bytes) {
    FreeLinkStorage();
    EXPECT_TRUE(Links().empty());
    const host::StreamResult read = files.ReadStream(tool_, host::StreamFamily::Settings, 0, bytes);
    const std::vector<LinkRecord> after = Links();
    return read.handled && read.ok && after.size() == before.size() &&
           std::memcmp(after.data(), before.data(), sizeof(LinkRecord)) == 0;
  };
  EXPECT_TRUE(readsBack(written.bytes));
  // Written in the other byte order, member list included.
  EXPECT_TRUE(readsBack(TurnedStream(written.bytes)));
  // A stream of a document saved before the version was kept: no tag, the
  // tables and the attachment reference only.
  EXPECT_TRUE(readsBack(std::vector<uint8_t>(written.bytes.begin() + 8, written.bytes.begin() + 36)));

  std::vector<uint8_t> later = written.bytes;
  later[4] = 3;  // a version this build does not know
  std::vector<uint8_t> damaged = written.bytes;
  damaged[8] = 0xFF;  // 255 links in a stream that holds one
  std::vector<uint8_t> members = written.bytes;
  members[36] = 0xFF;  // 255 members where two follow
  for (const std::vector<uint8_t>* bad : {&later, &damaged, &members}) {
    const host::StreamResult refused = files.ReadStream(tool_, host::StreamFamily::Settings, 0, *bad);
    EXPECT_TRUE(refused.handled);
    EXPECT_FALSE(refused.ok);
  }
  EXPECT_TRUE(Links().empty());
}

TEST_F(ConnectorTest, TheSettingsSwapTurnsOnlyTheConnectorsOwnBlock) {
  const ObjectRef box = Place(kObjectRect, {F(0), F(0), F(50), F(50)});
  const ObjectRef line = Line(kSmartLineBasic, {F(25), F(50)}, {F(100), F(100)});
  ASSERT_TRUE(LinkLineEnds(box, line, kSmartLineBasic, 0, 5, 0));
  const std::vector<LinkRecord> before = Links();
  SettingsStreamRecord other{};
  other.block = reinterpret_cast<MemBlock>(intptr_t(12345));
  host_.Send(tool_, TM_SETTINGS_SWAP, &other);
  EXPECT_EQ(other.handled, 0u);
  EXPECT_EQ(Links()[0].first, before[0].first);

  SettingsStreamRecord own{};
  own.block = reinterpret_cast<MemBlock>(intptr_t(procs().FindDocBlock(kSmartLineOwner, 0)));
  host_.Send(tool_, TM_SETTINGS_SWAP, &own);
  EXPECT_EQ(own.handled, 1u);
  EXPECT_EQ(own.ok, 1u);
  EXPECT_EQ(uint32_t(Links()[0].first), __builtin_bswap32(uint32_t(before[0].first)));
}

TEST(SmartLineRecordSwap, TheKindDecidesHowTheParameterTurns) {
  lm::testing::ModuleHost host;
  ModuleHostProcs = &host.host().procs();
  struct Case {
    int32_t kind;
    std::array<uint8_t, 4> parameter, swapped;
  };
  const Case cases[] = {
      {kSmartLineKinked, {1, 2, 3, 4}, {2, 1, 4, 3}},
      {kSmartLineFixedLength, {1, 2, 3, 4}, {4, 3, 2, 1}},
      {kSmartLineFixedAngle, {1, 2, 3, 4}, {4, 3, 2, 1}},
  };
  for (const Case& c : cases) {
    SmartLineRecord line{};
    line.start = {0x01020304, 0x05060708};
    line.startSite = 0x0102;
    line.kind = int32_t(__builtin_bswap32(uint32_t(c.kind)));
    std::memcpy(&line.parameter, c.parameter.data(), 4);
    SwapSmartLineRecord(line);
    EXPECT_EQ(line.kind, c.kind);
    EXPECT_EQ(line.start.v, 0x04030201);
    EXPECT_EQ(line.startSite, 0x0201);
    EXPECT_EQ(std::memcmp(&line.parameter, c.swapped.data(), 4), 0) << c.kind;
  }
  ModuleHostProcs = nullptr;
}

TEST_F(ConnectorTest, TheKindParameterFollowsThePoints) {
  SmartLineRecord line{};
  line.start = {F(0), F(0)};
  line.end = {F(30), F(40)};
  line.kind = kSmartLineFixedLength;
  EXPECT_NEAR(ComputeKindParameter(line) / 65536.0, 50.0, 1e-4);
  line.kind = kSmartLineFixedAngle;
  line.end = {F(-10), F(-10)};
  const double angle = ComputeKindParameter(line) / 65536.0;
  EXPECT_GE(angle, 0.0);
  EXPECT_LE(angle, M_PI);
  line.kind = kSmartLineKinked;
  line.startSite = 7;
  line.endSite = 3;
  uint16_t flags[2];
  const int32_t parameter = ComputeKindParameter(line);
  std::memcpy(flags, &parameter, 4);
  EXPECT_EQ(flags[0], 1);
  EXPECT_EQ(flags[1], 0);
  line.kind = kSmartLineBasic;
  EXPECT_EQ(ComputeKindParameter(line), 0);
}

TEST_F(ConnectorTest, ASmartLineOfEveryKindSavesAndReopensWithItsRecord) {
  for (int32_t kind = 1; kind <= kSmartLineToolCount; ++kind) {
    procs().NewDocumentOfKind(kDocumentIllustration);
    const ObjectRef line = Line(kind, {F(120), F(10)}, {F(40), F(90)});
    SmartLineRecord before = *LineRecord(line);
    before.startSite = 3, before.endSite = 7;
    before.parameter = ComputeKindParameter(before);
    *LineRecord(line) = before;
    const std::string saved = host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());

    host::LoadDocumentText(host_.host(), saved);
    PageService& page = *host_.host().services().page;
    const ObjectRef reopened = page.GetObjectByIndex(page.GetCurrentLayer(), 1);
    ASSERT_NE(reopened, line) << kind;
    const SmartLineRecord* after = LineRecord(reopened);
    ASSERT_NE(after, nullptr) << kind;
    EXPECT_EQ(after->self, reopened);
    EXPECT_EQ(after->start, before.start);
    EXPECT_EQ(after->end, before.end);
    EXPECT_EQ(after->bounds, before.bounds);
    EXPECT_EQ(after->kind, kind);
    EXPECT_EQ(after->startSite, 3);
    EXPECT_EQ(after->endSite, 7);
    EXPECT_EQ(after->parameter, before.parameter) << kind;
    ObjectKindNameRecord name{reopened, {}, 0};
    host_.host().tools().Send(tool_, TM_OBJECT_KIND_NAME, &name);
    EXPECT_EQ(name.given, 1);
    EXPECT_STREQ(name.name, "Smart Line");
  }
}

TEST_F(ConnectorTest, ABlockOfAnotherSizeIsNotSwapped) {
  SmartLineRecord block{};
  ObjectSwapBlockRecord odd{&block, sizeof block - 4};
  EXPECT_EQ(host_.host().tools().Send(tool_, TM_OBJECT_SWAP_BLOCK, &odd), 0);
}

}  // namespace
}  // namespace lm::connector
