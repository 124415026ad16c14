// The gradient module as the host drives it: its registrations at start-up,
// the fill-owner messages, the byte swap of stored inks and the suite.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "gradient_fixture.h"
#include "host/documents.h"
#include "host/memory.h"
#include "host/messages.h"
#include "host/ui.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/gradient.h"

namespace {

using namespace gradient_test;
using lm::FourCC;

class GradientModule : public testing::Test {
 protected:
  GradientModule() {
    host_.Start({"Gradient"});
    tool_ = host_.tools().Find(lm::kGradientToolCode);
  }
  int32_t Send(uint32_t code, void* data = nullptr, uintptr_t data2 = 0) {
    return host_.Send(tool_, code, data, data2);
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

TEST_F(GradientModule, StartRegistersPanelToolsAndGroupInOrder) {
  ASSERT_GE(tool_, 0);
  const auto& panels = host_.host().documents().inkPalette().panels;
  ASSERT_EQ(panels.size(), 1u);
  EXPECT_EQ(panels[0].owner, lm::kGradientToolCode);
  EXPECT_EQ(panels[0].kind, 2);
  EXPECT_EQ(panels[0].toolId, tool_);
  EXPECT_STREQ(panels[0].name, "Gradient");
  EXPECT_STREQ(panels[0].title, "Gradient Fills");
  EXPECT_EQ(panels[0].word8, 3);
  EXPECT_EQ(panels[0].word16, 3);

  struct Row {
    uint32_t code;
    uint32_t group;
    int32_t position;
    int32_t icon;
  };
  const Row expected[] = {{FourCC("ObVg"), FourCC("utl2"), 1, 1495},
                          {FourCC("OBRd"), FourCC("ObTs"), 1, 25001},
                          {FourCC("OBDc"), FourCC("ObTs"), 2, 25000},
                          {FourCC("OBRc"), FourCC("ObTs"), 4, 25002},
                          {FourCC("OBEl"), FourCC("ObTs"), 5, 25003}};
  // The module's tools, beside the host's own.
  std::vector<const lm::PaletteTool*> tools;
  for (const auto& tool : host_.host().ui().tools())
    if (tool->data.ownerTool == tool_) tools.push_back(tool.get());
  ASSERT_EQ(tools.size(), std::size(expected));
  for (size_t i = 0; i < tools.size(); ++i) {
    SCOPED_TRACE(lm::FourCCText(expected[i].code));
    EXPECT_EQ(tools[i]->data.code, expected[i].code);
    EXPECT_EQ(tools[i]->data.group, expected[i].group);
    EXPECT_EQ(tools[i]->data.position, expected[i].position);
    EXPECT_EQ(tools[i]->icon, expected[i].icon);
    EXPECT_EQ(tools[i]->data.kind, 4);
    EXPECT_EQ(tools[i]->data.ownerTool, tool_);
  }
  const auto& groups = host_.host().ui().toolGroups();
  ASSERT_EQ(groups.size(), 1u);
  EXPECT_EQ(groups[0].group, FourCC("ObTs"));
  EXPECT_EQ(groups[0].parent, FourCC("utl2"));
  EXPECT_EQ(groups[0].title, "Vector Transparency");
  // The tool's collect listener and the suite's notification listener.
  EXPECT_EQ(host_.host().messages().Census(lm::kGradientToolCode).listeners, 2);
}

TEST_F(GradientModule, UnknownCodeAnswersZero) {
  uint8_t data[16] = {1, 2, 3};
  EXPECT_EQ(Send(0x7777, data), 0);
  EXPECT_EQ(data[0], 1);
  EXPECT_EQ(data[3], 0);
}

TEST_F(GradientModule, QuitFreesTheCurrentGradientAndEverySubscription) {
  EXPECT_FALSE(host_.host().memory().Live(lm::kGradientToolCode).empty());  // the current gradient
  EXPECT_EQ(Send(lm::TM_QUIT), 0);
  EXPECT_TRUE(host_.host().memory().Live(lm::kGradientToolCode).empty());
  EXPECT_EQ(host_.host().messages().Census(lm::kGradientToolCode).total(), 0);
}

// The host's object pass: the Vector Gradient tool hangs one entry of its
// own on the pass's block (which may move as it grows), whose procedure
// lives until the pass ends; without a block it adds nothing.
TEST_F(GradientModule, CollectPassTakesOneEntryForItsLength) {
  lm::MemBlock entries = nullptr;
  ASSERT_EQ(procs().NewMemBlock(&entries, sizeof(lm::CollectEntry)), 0);
  std::memset(entries, 0x5A, sizeof(lm::CollectEntry));
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_BEGIN, &entries);
  ASSERT_EQ(procs().GetBlockSize(entries), 2 * sizeof(lm::CollectEntry));
  const auto* list = static_cast<const lm::CollectEntry*>(entries);
  EXPECT_EQ(list[0].word0, 0x5A5A);  // the entry before it is kept
  EXPECT_EQ(list[1].word0, 0);
  EXPECT_EQ(list[1].word4, 0);
  EXPECT_NE(host_.host().messages().Live(list[1].proc), nullptr);
  const lm::ProcHandle proc = list[1].proc;
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_END, &entries);
  EXPECT_EQ(host_.host().messages().Live(proc), nullptr);
  procs().FreeMemBlock(entries);
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_BEGIN, nullptr);
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_END, nullptr);
  EXPECT_EQ(Send(lm::TM_QUIT), 0);
  EXPECT_EQ(host_.host().messages().Census(lm::kGradientToolCode).total(), 0);
}

TEST_F(GradientModule, OpacityAndTransparencyQueries) {
  const auto clear = Bytes(Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 65535)}}));
  const auto seeThrough = Bytes(Ink(1, {{0, Rgb(65535, 0, 0)}, {100, Rgb(0, 0, 0, lm::kStopTransparent)}}));
  EXPECT_EQ(Send(lm::TM_GET_FILL_OPACITY, const_cast<uint8_t*>(clear.data()), clear.size()), 100);
  EXPECT_EQ(Send(lm::TM_GET_FILL_OPACITY, const_cast<uint8_t*>(seeThrough.data()), seeThrough.size()), 0);
  lm::FillTransparencyQuery query{clear.data(), uint32_t(clear.size()), {}, 7};
  EXPECT_EQ(Send(lm::TM_QUERY_FILL_TRANSPARENCY, &query), 1);
  EXPECT_EQ(query.transparent, 0);
  query = {seeThrough.data(), uint32_t(seeThrough.size()), {}, 7};
  EXPECT_EQ(Send(lm::TM_QUERY_FILL_TRANSPARENCY, &query), 1);
  EXPECT_EQ(query.transparent, 1);
}

TEST_F(GradientModule, SpotColorsOfAnInk) {
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const auto bytes =
      Bytes(Ink(1, {{0, Rgb(65535, 0, 0)}, {50, Rgb(0, 9, 0, lm::kStopSpotColor)}, {100, Rgb(0, 0, 1)}}));
  const lm::InkRef ink = procs().AddInk(lm::kGradientToolCode, bytes.data(), uint32_t(bytes.size()), nullptr);
  lm::FillSpotColorsRecord record{ink, nullptr, 9, 9, 1};
  EXPECT_EQ(Send(lm::TM_GET_FILL_SPOT_COLORS, &record), 0);
  EXPECT_EQ(record.stops, 3);
  EXPECT_EQ(record.spotColors, 1);
  ASSERT_NE(record.colors, nullptr);
  EXPECT_EQ(procs().GetBlockSize(record.colors), 24u);
  EXPECT_EQ(lm::LoadLE16(static_cast<uint8_t*>(record.colors) + 14), 9);
  procs().FreeMemBlock(record.colors);

  const auto old = std::vector<uint8_t>(56 + 28, 0);
  const lm::InkRef oldInk = procs().AddInk(lm::kGradientToolCode, old.data(), uint32_t(old.size()), nullptr);
  record = {oldInk, nullptr, 9, 9, 1};
  EXPECT_EQ(Send(lm::TM_GET_FILL_SPOT_COLORS, &record), 0);
  EXPECT_EQ(record.stops, 0);
  EXPECT_EQ(record.spotColors, 0);
  EXPECT_EQ(record.colors, nullptr);
}

void Collect(void* context, const lm::ColorRecord* color, const char* name) {
  static_cast<std::vector<std::pair<uint32_t, std::string>>*>(context)->push_back({color->flags, name});
}

TEST_F(GradientModule, EnumeratesStopColoursAndDropsSpotFlagsOfTransparentFills) {
  auto ink = Ink(1, {{0, Rgb(1, 2, 3, lm::kStopSpotColor)}, {100, Rgb(0, 0, 0, lm::kStopTransparent)}});
  std::strcpy(ink.stops[0].name, "Gold");
  const auto bytes = Bytes(ink);
  std::vector<std::pair<uint32_t, std::string>> seen;
  lm::FillColorCallbacks callbacks{{}, &Collect};
  lm::EnumFillColorsRecord record{0, bytes.data(), uint32_t(bytes.size()), 0, &callbacks, &seen};
  EXPECT_EQ(Send(lm::TM_ENUM_FILL_COLORS, &record), 1);
  ASSERT_EQ(seen.size(), 2u);
  EXPECT_EQ(seen[0], (std::pair<uint32_t, std::string>{0, "Gold"}));
  EXPECT_EQ(seen[1].first, lm::kStopTransparent);
}

// Data that says more than it holds is refused before anything is read or written.
TEST_F(GradientModule, RefusesShortOrOverlongInkData) {
  auto good = Bytes(Ink(1, {{0, Rgb(1, 1, 1)}, {100, Rgb(2, 2, 2)}}));
  std::vector<uint8_t> overlong = good;
  lm::StoreLE32(overlong.data() + 32, 1000);
  std::vector<uint8_t> unknown = good;
  lm::StoreLE32(unknown.data(), 224);
  const std::vector<uint8_t> cut(good.begin(), good.end() - 1);
  for (const std::vector<uint8_t>* data : std::vector<const std::vector<uint8_t>*>{&overlong, &cut}) {
    std::vector<uint8_t> copy = *data;
    EXPECT_EQ(Send(lm::TM_GET_FILL_OPACITY, copy.data(), copy.size()), lm::kResultRefused);
    lm::FillTransparencyQuery query{copy.data(), uint32_t(copy.size()), {}, 7};
    EXPECT_EQ(Send(lm::TM_QUERY_FILL_TRANSPARENCY, &query), lm::kResultRefused);
    EXPECT_EQ(query.transparent, 7);
    lm::FillColorCallbacks callbacks{{}, &Collect};
    std::vector<std::pair<uint32_t, std::string>> seen;
    lm::EnumFillColorsRecord record{0, copy.data(), uint32_t(copy.size()), 0, &callbacks, &seen};
    EXPECT_EQ(Send(lm::TM_ENUM_FILL_COLORS, &record), lm::kResultRefused);
    EXPECT_TRUE(seen.empty());
  }
  EXPECT_EQ(Send(lm::TM_GET_FILL_OPACITY, unknown.data(), unknown.size()), lm::kResultRefused);

  // Swapped: a big-endian header whose stop count exceeds the block.
  std::vector<uint8_t> swapped = good;
  lm::StoreBE32(swapped.data(), 223);
  lm::StoreBE32(swapped.data() + 32, 3);
  const std::vector<uint8_t> before = swapped;
  EXPECT_EQ(Send(lm::TM_SWAP_FILL_DATA, swapped.data(), swapped.size()), lm::kResultRefused);
  EXPECT_EQ(swapped, before);
  std::vector<uint8_t> oldShort(56 + 27, 0);
  lm::StoreLE32(oldShort.data(), 1);
  EXPECT_EQ(Send(lm::TM_SWAP_FILL_DATA, oldShort.data(), oldShort.size()), lm::kResultRefused);
}

// Big-endian data of either layout comes back to the native form.
TEST_F(GradientModule, SwapsBothLayoutsToNativeOrder) {
  auto ink = Ink(4, {{0, Rgb(65535, 0, 0)}, {40, Rgb(0, 300, 0)}, {100, Rgb(0, 0, 65535)}}, 0x20);
  std::strcpy(ink.stops[1].name, "Mid");
  ink.header.startLevel = 0x640000;
  ink.header.colorTable[5] = 77;
  const auto native = Bytes(ink);
  // Made big-endian by hand, field by field.
  std::vector<uint8_t> big = native;
  for (uint32_t at = 0; at < 80; at += 4) lm::StoreBE32(big.data() + at, lm::LoadLE32(native.data() + at));
  for (uint32_t s = 0; s < 3; ++s) {
    uint8_t* stop = big.data() + 848 + 60 * s;
    const uint8_t* from = native.data() + 848 + 60 * s;
    lm::StoreBE32(stop, lm::LoadLE32(from));
    lm::StoreBE32(stop + 4, lm::LoadLE32(from + 4));
    lm::StoreBE16(stop + 14, lm::LoadLE16(from + 14));
    for (int c = 0; c < 4; ++c) lm::StoreBE16(stop + 16 + 2 * c, lm::LoadLE16(from + 16 + 2 * c));
    lm::StoreBE32(stop + 24, lm::LoadLE32(from + 24));
  }
  ASSERT_NE(big, native);
  EXPECT_EQ(Send(lm::TM_SWAP_FILL_DATA, big.data(), big.size()), 0);
  EXPECT_EQ(big, native);

  // The older layout with its points and names: header, stops and points turn.
  std::vector<uint8_t> old(72 + 58, 0), oldBig(72 + 58, 0);
  lm::StoreLE32(old.data(), 1), lm::StoreBE32(oldBig.data(), 1);
  lm::StoreLE32(old.data() + 4, 2), lm::StoreBE32(oldBig.data() + 4, 2);
  lm::StoreLE16(old.data() + 52, 0x1010), lm::StoreBE16(oldBig.data() + 52, 0x1010);
  lm::StoreLE32(old.data() + 56, 50), lm::StoreBE32(oldBig.data() + 56, 50);
  lm::StoreLE32(old.data() + 84, 0x8000), lm::StoreBE32(oldBig.data() + 84, 0x8000);
  std::memcpy(old.data() + 100, "Name", 4), std::memcpy(oldBig.data() + 100, "Name", 4);
  EXPECT_EQ(Send(lm::TM_SWAP_FILL_DATA, oldBig.data(), oldBig.size()), 0);
  EXPECT_EQ(oldBig, old);
}

TEST_F(GradientModule, ConvertsOlderDataAndExportsIt) {
  std::vector<uint8_t> old(56 + 2 * 28, 0);
  lm::StoreLE32(old.data(), 2);
  lm::StoreLE32(old.data() + 4, 9);  // an unknown kind: the default radial
  lm::StoreLE32(old.data() + 48, 1);
  lm::StoreLE32(old.data() + 56 + 28, 100);
  lm::FillDataConversionRecord convert{0, 1, old.data(), uint32_t(old.size()), nullptr};
  ASSERT_EQ(Send(lm::TM_CONVERT_FILL_DATA, &convert), 0);
  ASSERT_NE(convert.converted, nullptr);
  const auto current = lm::ReadGradientInk(convert.converted, procs().GetBlockSize(convert.converted));
  ASSERT_TRUE(current.has_value());
  EXPECT_EQ(current->header.kind, 1);
  EXPECT_EQ(current->header.startPoint.v, 0x8000);
  EXPECT_EQ(current->header.endPoint.v, 0x4000);
  EXPECT_EQ(current->header.flags,
            uint32_t(lm::kGradientRainbow | lm::kGradientHueClockwise | lm::kGradientTableValid));
  EXPECT_EQ(current->stops[1].position, 100);
  procs().FreeMemBlock(convert.converted);

  auto spiral = Bytes(Ink(6, {{0, Rgb(1, 1, 1)}, {100, Rgb(2, 2, 2)}}));
  lm::FillDataConversionRecord exporting{lm::kOldDocumentFormat, 1, spiral.data(), uint32_t(spiral.size()), nullptr};
  ASSERT_EQ(Send(lm::TM_EXPORT_OLD_FILL_DATA, &exporting), 0);
  ASSERT_NE(exporting.converted, nullptr);
  EXPECT_EQ(procs().GetBlockSize(exporting.converted), 72u + 58u * 2);
  EXPECT_EQ(lm::LoadLE32(static_cast<uint8_t*>(exporting.converted) + 4), 1u);
  procs().FreeMemBlock(exporting.converted);
  exporting = {12345, 1, spiral.data(), uint32_t(spiral.size()), nullptr};
  EXPECT_EQ(Send(lm::TM_EXPORT_OLD_FILL_DATA, &exporting), 0);
  EXPECT_EQ(exporting.converted, nullptr);
}

class GradientSuiteTest : public GradientModule {
 protected:
  GradientSuiteTest() {
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    procs().GetSuiteBroker(&broker_);
    void* table = nullptr;
    EXPECT_EQ(broker_->AcquireSuite(lm::kGradientSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::GradientSuite*>(table);
  }
  ~GradientSuiteTest() override { broker_->ReleaseSuite(lm::kGradientSuiteName, 1); }

  std::vector<uint8_t> InkData(lm::InkRef ink) {
    const auto* data = static_cast<const uint8_t*>(procs().GetInkData(ink));
    return std::vector<uint8_t>(data, data + procs().GetInkDataSize(ink));
  }

  lm::SuiteBroker* broker_ = nullptr;
  lm::GradientSuite* suite_ = nullptr;
};

TEST_F(GradientSuiteTest, MakesAnInkAndReadsItBack) {
  ASSERT_NE(suite_, nullptr);
  lm::GradientStop stops[3]{};
  stops[0].color = Rgb(65535, 0, 0);
  stops[1] = {150, Rgb(0, 65535, 0), "Green"};
  stops[2].color = Rgb(0, 0, 65535);
  const lm::Fixed geometry[4] = {0, 0, 0x10000, 0x8000};
  const lm::InkRef ink = suite_->NewGradientInk(stops, 3, lm::kGradientSpiral, geometry, 0x10);
  ASSERT_NE(ink, 0);
  EXPECT_EQ(procs().GetInkType(ink), lm::kGradientToolCode);
  const auto data = InkData(ink);
  const auto read = lm::ReadGradientInk(data.data(), data.size());
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->header.kind, 0);  // a spiral cannot be made this way
  EXPECT_EQ(read->header.flags, 0x10u);
  EXPECT_EQ(read->stops[1].position, 150);
  EXPECT_STREQ(read->stops[1].name, "Green");
  EXPECT_EQ(read->stops[2].position, 100);
  EXPECT_EQ(read->header.endPoint.v, 0x10000);

  lm::GradientRecord record{};
  record.hasColors = 1;
  EXPECT_EQ(suite_->InitFromSource(data.data(), &record), 0);
  EXPECT_EQ(record.hasColors, 1);
  EXPECT_EQ(record.midCount, 1);
  EXPECT_EQ(record.colors[1].components[2], 65535);
  EXPECT_EQ(record.colors[2].components[1], 65535);
  lm::GradientRecord levels{};
  EXPECT_EQ(suite_->InitFromSource2(data.data(), &levels), 0);
  EXPECT_EQ(levels.hasColors, 0);
  EXPECT_EQ(levels.colors[1].model, 0u);
  EXPECT_EQ(levels.startLevel, 0);
  EXPECT_EQ(suite_->InitFromSource(nullptr, &record), lm::kResultRefused);

  EXPECT_EQ(suite_->NewGradientInk(stops, 1, 1, nullptr, 0), 0);
  std::vector<lm::GradientStop> many(257);
  EXPECT_EQ(suite_->NewGradientInk(many.data(), 257, 1, nullptr, 0), 0);
}

TEST_F(GradientSuiteTest, TwoStopGradientsRunAcrossTheBox) {
  lm::GradientStop stops[2]{};
  struct Case {
    bool vertical;
    uint8_t reverse;
    lm::FixedPoint start, end;
  };
  const Case cases[] = {{false, 0, {0, 0}, {0, 0x10000}},
                        {false, 1, {0, 0x10000}, {0, 0}},
                        {true, 0, {0, 0}, {0x10000, 0}},
                        {true, 1, {0x10000, 0}, {0, 0}}};
  for (const Case& c : cases) {
    const lm::InkRef ink = c.vertical ? suite_->MakeTwoStopGradient2(stops, 2, c.reverse, 0)
                                      : suite_->MakeTwoStopGradient(stops, 2, c.reverse, 0);
    ASSERT_NE(ink, 0);
    const auto data = InkData(ink);
    const auto read = lm::ReadGradientInk(data.data(), data.size());
    ASSERT_TRUE(read.has_value());
    EXPECT_EQ(read->header.kind, lm::kGradientDirectional);
    EXPECT_EQ(read->header.startPoint.v, c.start.v);
    EXPECT_EQ(read->header.startPoint.h, c.start.h);
    EXPECT_EQ(read->header.endPoint.v, c.end.v);
    EXPECT_EQ(read->header.endPoint.h, c.end.h);
  }
}

TEST_F(GradientSuiteTest, KindsToolsAndEditorPoints) {
  const std::pair<int32_t, uint32_t> kinds[] = {
      {1, FourCC("OBRd")}, {2, FourCC("OBDc")}, {4, FourCC("OBRc")}, {5, FourCC("OBEl")}, {6, FourCC("OBSp")}};
  for (const auto& [kind, code] : kinds) EXPECT_EQ(suite_->KindToToolCode(kind), code);
  for (int32_t kind : {3, 0, 7, -1}) EXPECT_EQ(suite_->KindToToolCode(kind), 0u);

  lm::GradientRecord shape{};
  shape.kind = lm::kGradientShape;
  lm::PaletteTool* before = procs().GetCurrentPaletteTool();
  EXPECT_EQ(suite_->SelectGradientTool(5, &shape), lm::kResultRefused);
  EXPECT_EQ(procs().GetCurrentPaletteTool(), before);
  lm::GradientRecord rectangular{};
  rectangular.kind = lm::kGradientRectangular;
  EXPECT_EQ(suite_->SelectGradientTool(5, &rectangular), 0);
  EXPECT_EQ(procs().GetCurrentPaletteTool(), procs().FindPaletteTool(FourCC("OBRc")));
  EXPECT_EQ(suite_->SelectGradientTool(-1, &rectangular), lm::kResultRefused);

  auto ink = Ink(2, {{0, Rgb(1, 1, 1)}, {100, Rgb(2, 2, 2)}}, lm::kGradientEditorPoints | lm::kGradientTableValid);
  ink.header.startLevel = 5, ink.header.endLevel = 6, ink.header.reserved44 = 7;
  ink.header.editStartPoint = {8, 9}, ink.header.editEndPoint = {10, 11};
  ink.header.colorTable[0] = 42;
  auto data = Bytes(ink);
  EXPECT_EQ(suite_->ClearEditorPoints(data.data()), 1);
  auto expected = ink;
  expected.header.startLevel = expected.header.endLevel = expected.header.reserved44 = 0;
  expected.header.editStartPoint = expected.header.editEndPoint = {0, 0};
  expected.header.flags = lm::kGradientTableValid;
  EXPECT_EQ(data, Bytes(expected));
}

TEST_F(GradientSuiteTest, WithdrawnSlotsAreThePlaceholderUntilRestored) {
  const auto* slots = reinterpret_cast<lm::SuiteProc*>(suite_);
  const std::vector<lm::SuiteProc> real(slots, slots + lm::kGradientSuiteSlotCount);
  EXPECT_EQ(Send(lm::TM_WITHDRAW_SUITES), 0);
  for (uint32_t i = 0; i < lm::kGradientSuiteSlotCount; ++i) EXPECT_EQ(slots[i], broker_->Placeholder) << i;
  EXPECT_EQ(Send(lm::TM_RESTORE_SUITES), 0);
  for (uint32_t i = 0; i < lm::kGradientSuiteSlotCount; ++i) {
    EXPECT_EQ(slots[i], real[i]) << i;
    EXPECT_NE(slots[i], broker_->Placeholder) << i;
  }
}

TEST_F(GradientSuiteTest, RecordsRoundTripThroughInkData) {
  lm::GradientStop stops[3]{};
  stops[0].color = Rgb(65535, 0, 0);
  stops[1] = {40, Rgb(0, 65535, 0), ""};
  stops[2].color = Rgb(0, 0, 65535);
  for (int32_t kind : {1, 2, 4, 5}) {
    SCOPED_TRACE(kind);
    const lm::InkRef ink = suite_->NewGradientInk(stops, 3, kind, nullptr, 0);
    const auto data = InkData(ink);
    lm::GradientRecord record{};
    record.hasColors = 1;
    ASSERT_EQ(suite_->InitFromSource(data.data(), &record), 0);
    EXPECT_FLOAT_EQ(record.positions[0], kind >= 4 ? 0.6f : 0.4f);
    EXPECT_EQ(record.colors[0].components[0], 65535);
    EXPECT_EQ(record.colors[1].components[2], 65535);
    EXPECT_EQ(record.colors[2].components[1], 65535);
    void* out = nullptr;
    uint32_t size = 0;
    ASSERT_EQ(suite_->RecordToInkData(&record, &out, &size), 0);
    EXPECT_EQ(size, 848u + 3 * 60);
    const auto back = lm::ReadGradientInk(out, size);
    ASSERT_TRUE(back.has_value());
    ASSERT_EQ(back->stops.size(), 3u);
    EXPECT_EQ(back->stops[0].position, 0);
    EXPECT_EQ(back->stops[1].position, 40);
    EXPECT_EQ(back->stops[2].position, 100);
    EXPECT_EQ(back->stops[1].color.components[1], 65535);
    procs().FreeMemBlock(out);
  }
}

}  // namespace
