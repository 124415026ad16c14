// The message switch: registration, the PiPL resources byte for byte, the
// entries by PiPL id, the commands' menus, help and action messages.
#include <gmock/gmock.h>

#include <string>

#include "host/ui.h"
#include "host/ui_model.h"
#include "pipl_table.h"
#include "pixelfx_fixture.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/action_service.h"

namespace lm::pixelfx {
namespace {

using ::testing::ElementsAreArray;

// An independent writer of the expected bytes.
struct Bytes {
  std::vector<uint8_t> v;
  Bytes& Le(uint32_t x) {
    for (int i = 0; i < 4; ++i) v.push_back(uint8_t(x >> (8 * i)));
    return *this;
  }
  Bytes& Raw(std::initializer_list<uint8_t> bytes) {
    v.insert(v.end(), bytes);
    return *this;
  }
  Bytes& Text(const std::string& s) {
    v.insert(v.end(), s.begin(), s.end());
    return *this;
  }
  Bytes& Property(const char* vendorLe, const char* keyLe, uint32_t length) {
    return Text(vendorLe).Text(keyLe).Le(0).Le(length);
  }
  Bytes& Pad(size_t length) {
    v.resize(v.size() + (4 - length % 4) % 4, 0);
    return *this;
  }
};

TEST_F(PixelfxTest, BlursPiplIsByteExact) {
  Bytes b;
  b.Raw({1, 0}).Le(0).Le(9);
  b.Property("MIB8", "dnik", 4).Text("MFB8");
  b.Property("MIB8", "eman", 5).Raw({4}).Text("Blur").Pad(5);
  b.Property("MIB8", "noci", 4).Le(17030);
  b.Property("MIB8", "tlfo", 4).Le(0);
  b.Property("MIB8", "mtsh", 15).Le(0).Text("fdct").Text(" blr").Raw({0x3E, 0x80, 0}).Pad(15);
  b.Property("MIB8", "gtac", 5).Raw({4}).Text("Blur").Pad(5);
  b.Property("MIB8", "srev", 4).Le(0x00040000);
  b.Property("5XZQ", "pleh", 15).Raw({14}).Text("Blur the image").Pad(15);
  b.Property("MIB8", "edom", 2).Raw({0x5F, 0xC0}).Pad(2);
  b.Property("MIB8", "icif", 28);
  for (int i = 0; i < 7; ++i) b.Raw({1, 1, 1, 0});
  EXPECT_THAT(BuildPipl(*FindFilterPipl(16000)), ElementsAreArray(b.v));
}

// The keys of a resource in order, and its stored count.
std::vector<std::string> Keys(const std::vector<uint8_t>& pipl, uint32_t* count) {
  *count = uint32_t(pipl[6]) | uint32_t(pipl[7]) << 8;
  std::vector<std::string> keys;
  for (size_t at = 10; at + 16 <= pipl.size();) {
    std::string key(pipl.begin() + long(at) + 4, pipl.begin() + long(at) + 8);
    keys.emplace_back(key.rbegin(), key.rend());
    const uint32_t length = uint32_t(pipl[at + 12]) | uint32_t(pipl[at + 13]) << 8;
    at += 16 + length + (4 - length % 4) % 4;
  }
  return keys;
}

TEST_F(PixelfxTest, PiplsKeepTheirOrdersCountsAndFeathersGroups) {
  struct Case {
    int32_t id;
    std::vector<std::string> keys;
    uint32_t count;
  };
  const Case cases[] = {
      {16100, {"kind", "name", "icon", "catg", "vers", "help", "oflt", "hstm", "mode", "fici"}, 9},
      {16005, {"kind", "name", "oflt", "hstm", "catg", "vers", "help", "mode", "fici"}, 8},
      {16900, {"kind", "name", "icon", "oflt", "hstm", "catg", "mgrp", "vers", "help", "mode", "fici"}, 10},
      {16440, {"kind", "name", "catg", "vers", "help", "icon", "oflt", "hstm", "mode", "fici"}, 10},
      {18256, {"kind", "name", "catg", "vers", "help", "icon", "oflt", "hstm", "mode", "fici"}, 10},
      {17020, {"kind", "name", "icon", "oflt", "hstm", "mgrp", "vers", "help", "mode", "fici"}, 9},
  };
  for (const Case& c : cases) {
    uint32_t count = 0;
    EXPECT_EQ(Keys(BuildPipl(*FindFilterPipl(c.id)), &count), c.keys) << c.id;
    EXPECT_EQ(count, c.count) << c.id;
  }
  const std::vector<uint8_t> feather = BuildPipl(*FindFilterPipl(16710));
  const std::vector<uint8_t> fici(feather.end() - 28, feather.end());
  EXPECT_THAT(fici,
              ElementsAreArray({0, 0, 1, 0, 1, 1, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0, 0, 0, 1, 0, 1, 1, 1, 0}));
  // Every resource's terminology carries its own id; the host reads all 52.
  const host::LoadedTool* tool = host().tools().Get(toolId_);
  ASSERT_EQ(tool->pipls.size(), 52u) << tool->piplProblem;
}

TEST_F(PixelfxTest, InitRegistersTheFiltersInOrderThenTheTwoCommands) {
  std::vector<std::pair<int32_t, int16_t>> registered;
  for (const host::PluginEntry& entry : host().tools().pluginEntries()) {
    if (entry.toolCode != kModuleCode) continue;
    EXPECT_EQ(entry.piplId16, int16_t(entry.piplId32));
    EXPECT_EQ(entry.kind, 1);
    registered.emplace_back(entry.piplId32, entry.companionId);
  }
  ASSERT_EQ(registered.size(), 46u);
  EXPECT_EQ(registered.front(), std::make_pair(16000, int16_t(0)));
  EXPECT_EQ(registered[25], std::make_pair(16040, int16_t(0)));
  EXPECT_EQ(registered[41], std::make_pair(18252, int16_t(16014)));
  EXPECT_EQ(registered[44], std::make_pair(16440, int16_t(16012)));
  EXPECT_EQ(registered.back(), std::make_pair(18256, int16_t(16013)));
  std::vector<std::string> commands;
  for (const host::HostMenu& menu : host().ui().hostMenus()) {
    if (menu.id != 1232) continue;
    for (const MenuNode* item : menu.items) {
      if (item->owner == kModuleCode) commands.push_back(item->text);
    }
  }
  EXPECT_EQ(commands, (std::vector<std::string>{"Color Range...", "Feather..."}));
}

TEST_F(PixelfxTest, EntriesAreHandedOutForTheFiltersOnly) {
  auto entryOf = [&](uint32_t id) {
    PiplEntryRequest request{id, reinterpret_cast<FilterEntry>(0x1234)};
    EXPECT_EQ(Send(TM_GET_PIPL_ENTRY, &request), 0);
    return request.entry;
  };
  for (uint32_t id : {16005u, 18000u, 16000u, 18256u, 16440u}) {
    EXPECT_NE(entryOf(id), reinterpret_cast<FilterEntry>(0x1234)) << id;
  }
  for (uint32_t id : {18010u, 18254u, 16700u, 16710u, 12345u}) {
    EXPECT_EQ(entryOf(id), reinterpret_cast<FilterEntry>(0x1234)) << id;
  }
}

TEST_F(PixelfxTest, HelpMenusAndActionsAnswerAsTheSwitchSays) {
  MenuCommandRecord help{nullptr, 16430};
  EXPECT_EQ(Send(TM_MENU_HELP, &help), 0);
  EXPECT_EQ(host().ui().status().field(1), "Apply spherical and other quadric surface projections to images");
  host().ui().status().SetText(1, "");
  help.command = 16000;
  Send(TM_MENU_HELP, &help);
  EXPECT_EQ(host().ui().status().field(1), "");
  help.command = 2;
  Send(TM_MENU_HELP, &help);
  EXPECT_EQ(host().ui().status().field(1), "Select a range of colors in the image");

  const size_t alerts = host().alerts().shown().size();
  int32_t radius = 5;
  ActionPerformRecord perform{24349, &radius, 4, 0};
  EXPECT_EQ(Send(TM_ACTION_PERFORM, &perform), 1);
  MenuCommandRecord command{nullptr, 3};
  EXPECT_EQ(Send(TM_MENU_COMMAND, &command), 0);
  EXPECT_EQ(host().alerts().shown().size(), alerts);  // neither did anything
  perform.size = 2;
  EXPECT_EQ(Send(TM_ACTION_PERFORM, &perform), 1);
  EXPECT_EQ(host().alerts().shown().size(), alerts) << "context 0 only records, and nothing records";
  // Color Range replays only while an image is edited: without one the
  // host's alert says so and nothing runs.
  ActionPlayRecord play{1, 24348, nullptr, 7};
  EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, 0);
  EXPECT_EQ(host().alerts().shown().size(), alerts + 1);
  play = {1, 99, nullptr, 7};
  EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, 7);
}

}  // namespace
}  // namespace lm::pixelfx
