// The module's start-up and shutdown, its answers to the host and the
// records and handlers every tool shares.
#include <algorithm>
#include <string>
#include <vector>

#include "brushwork_fixture.h"
#include "drop_probe/drop_probe_messages.h"
#include "sdk/filter_records.h"
#include "sdk/paint_records.h"
#include "sdk/services/action_service.h"
#include "tool_records.h"
#include "tool_registration.h"

namespace lm::brushwork {
namespace {

TEST_F(BrushworkTest, InitRegistersTheToolsInTheirOrderWithTheirKeys) {
  Start();
  std::vector<uint32_t> codes;
  for (const auto& tool : host().ui().tools()) {
    if (tool->data.ownerTool == toolId_) codes.push_back(tool->data.code);
  }
  const std::vector<uint32_t> expected = {
      FourCC("wand"), FourCC("marq"), 16200,          16210,          16220,          FourCC("laso"),
      10564,          FourCC("movr"), FourCC("penc"), FourCC("eras"), FourCC("pmrk"), FourCC("pbrs"),
      FourCC("pair"), FourCC("neon"), FourCC("buck"), FourCC("blen"), FourCC("blur"), FourCC("shrp"),
      FourCC("stam"), FourCC("smuj"), FourCC("dodj"), FourCC("burn"), FourCC("spng")};
  EXPECT_EQ(codes, expected);
  EXPECT_EQ(Record().toolCount, int32_t(expected.size()));
  EXPECT_EQ(host().painting().ToolForKey('d'), Tool("spng"));
  EXPECT_EQ(host().painting().ToolForKey('W'), Tool("wand"));
  EXPECT_TRUE(host().alerts().shown().empty());
  EXPECT_NE(host().procs().GetToolRecord(toolId_)->flags & kToolFlagPlugin, 0u);
}

TEST(BrushworkStart, StoredPointerModesOutsideOneToThreeStartAsStandard) {
  for (const int16_t stored : {0, 4, 3}) {
    testing::ModuleHost other;
    other.host().ui().SetBrushPointerPreference(stored);
    other.Start({"brushwork"});
    const int16_t id = other.tools().Find(kPaintCode);
    EXPECT_EQ(static_cast<PaintModuleRecord*>(other.host().procs().GetToolDataBlock(id))->pointerMode,
              stored == 3 ? 3 : 1)
        << stored;
  }
}

TEST_F(BrushworkTest, PiplEntriesOnlyForThePaintingTools) {
  Start();
  const auto entryOf = [&](uint32_t id) {
    PiplEntryRequest request{id, nullptr};
    Send(TM_GET_PIPL_ENTRY, &request);
    return request.entry;
  };
  for (const uint32_t id : {16030u, 16070u, 16090u, 16100u, 16180u, 15990u}) EXPECT_EQ(entryOf(id), nullptr) << id;
  for (const uint32_t id :
       {16000u, 16010u, 16020u, 16040u, 16050u, 16060u, 16080u, 16110u, 16120u, 16130u, 16140u, 16150u, 16160u, 16170u})
    EXPECT_NE(entryOf(id), nullptr) << id;
  const FilterEntry stamp = entryOf(16170);
  ASSERT_NE(stamp, nullptr);
  EXPECT_NE(stamp, entryOf(16000));
  // A stroke entry answers the operation's selectors, refuses the stroke's
  // without a record and leaves a selector it does not know alone.
  int16_t result = 7;
  for (const int16_t selector : {1, 2, 3}) {
    result = 7;
    stamp(selector, nullptr, nullptr, &result);
    EXPECT_EQ(result, 0) << selector;
  }
  for (const int16_t selector : {24, 25, 28}) {
    stamp(selector, nullptr, nullptr, &result);
    EXPECT_EQ(result, kFilterBadParameters) << selector;
  }
  result = 7;
  stamp(29, nullptr, nullptr, &result);
  EXPECT_EQ(result, 7);
  // The Blend answers its render selectors, and refuses them without a record.
  entryOf(16010)(26, nullptr, nullptr, &result);
  EXPECT_EQ(result, kFilterBadParameters);
  result = 7;
  entryOf(16000)(26, nullptr, nullptr, &result);  // only the Blend previews
  EXPECT_EQ(result, 7);
}

TEST_F(BrushworkTest, PointerMessagesAndActionPlay) {
  Start();
  int16_t value = 5;
  Send(TM_SET_POINTER_OVERRIDE, &value);
  EXPECT_EQ(value, 1);
  int16_t mode = 7;
  Send(TM_SET_PAINT_MODE, &mode);
  EXPECT_EQ(Record().pointerMode, 7);
  EXPECT_EQ(GetPaintToolMode(), 7);  // no override applies to 7

  ActionPlayRecord play{1, 26810, nullptr, 0};
  Record().dropHandler = nullptr;
  EXPECT_EQ(Send(TM_ACTION_PLAY, &play), 1);
  EXPECT_EQ(play.result, -1);
}

TEST_F(BrushworkTest, TheBlendAndTheBucketGiveTheirNamesOnlyWhereTheyFit) {
  Start();
  struct Case {
    char id[5];
    std::string name;
  };
  for (const auto& [id, name] : {Case{"blen", "Painting: Blend tool"}, Case{"buck", "Painting: Bucket tool"}}) {
    for (const int32_t size : {int32_t(name.size()), int32_t(name.size() + 1)}) {
      std::vector<char> buffer(size_t(size) + 4, 'x');
      ToolNameRecord record{buffer.data(), size, 0};
      EXPECT_EQ(host().procs().DeliverMessage(Tool(id), TM_TOOL_GET_NAME, &record), 1) << id;
      const bool fits = size > int32_t(name.size());
      EXPECT_EQ(record.given, fits ? 1 : 0) << id << " " << size;
      EXPECT_EQ(std::string(buffer.data(), name.size()), fits ? name : std::string(name.size(), 'x')) << id;
      if (fits) {
        EXPECT_EQ(buffer[name.size()], '\0') << id;
      }
      EXPECT_EQ(buffer[size_t(size)], 'x') << "nothing past the buffer";
    }
  }
}

TEST_F(BrushworkTest, TheRemoteMoverLeavesItsPressesToTheHostAndCopiesItsNameOnlyWhereItFits) {
  Start();
  PaletteTool* mover = Tool("movr");
  const auto deliver = [&](uint32_t code, void* data) { return host().procs().DeliverMessage(mover, code, data); };
  PaintMouseEvent press{};
  EXPECT_EQ(deliver(TM_PAINT_MOUSE_DOWN, &press), 0);
  EXPECT_EQ(deliver(TM_TOOL_SELECTED, nullptr), 1);
  EXPECT_TRUE(host().alerts().shown().empty()) << "the tool is there to be chosen";
  PaintCursorEvent cursor{};
  EXPECT_EQ(deliver(TM_PAINT_SET_CURSOR, &cursor), 1);
  EXPECT_EQ(host().ui().status().field(1), "Move selection.");
  EXPECT_EQ(deliver(TM_TOOL_SHOW_TIP, nullptr), 1);
  EXPECT_EQ(host().ui().status().field(3), "Remote Move tool[V]");
  const std::string name = "Painting: Remote Mover tool";
  for (const int32_t size : {int32_t(name.size()), int32_t(name.size() + 1)}) {
    std::vector<char> buffer(size_t(size) + 4, 'x');
    ToolNameRecord record{buffer.data(), size, 0};
    EXPECT_EQ(deliver(TM_TOOL_GET_NAME, &record), 1);
    const bool fits = size > int32_t(name.size());
    EXPECT_EQ(record.given, fits ? 1 : 0) << size;
    EXPECT_EQ(std::string(buffer.data(), name.size()), fits ? name : std::string(name.size(), 'x')) << size;
    EXPECT_EQ(buffer[size_t(size)], 'x') << "nothing past the buffer";
  }
  for (const uint32_t code : {TM_PAINT_KEY_EVENT_1, TM_PAINT_KEY_EVENT_2}) {
    PaintKeyEvent key{};
    key.keyCode = 2337;
    EXPECT_EQ(deliver(code, &key), 1);
    key.keyCode = 2338;
    EXPECT_EQ(deliver(code, &key), 0);
  }
}

TEST_F(BrushworkTest, MenuHelpTexts) {
  Start();
  MenuCommandRecord help{nullptr, 1};
  Send(TM_MENU_HELP, &help);
  EXPECT_EQ(host().ui().status().field(3), "Show the Brushes palette");
  help.command = 113;
  Send(TM_MENU_HELP, &help);
  EXPECT_EQ(host().ui().status().field(1), "Expand the current selection by a specified number of pixels");
}

std::vector<int32_t> gRegistered;
int16_t Commands() { return 0; }
int16_t FailSponge(int16_t, const ToolSpec& spec) {
  gRegistered.push_back(spec.piplId);
  return spec.piplId == 16160 ? int16_t(kResultOutOfMemory) : 0;
}

TEST_F(BrushworkTest, AFailingRegistrationIsShownOnceAndKeepsTheToolsBefore) {
  Start();
  gRegistered.clear();
  const size_t alerts = host().alerts().shown().size();
  EXPECT_EQ(LoadPaintTools(toolId_, {&Commands, &FailSponge}), kResultOutOfMemory);
  ASSERT_EQ(gRegistered.size(), 19u);
  EXPECT_EQ(gRegistered.front(), 16180);
  EXPECT_EQ(gRegistered.back(), 16160);
  ASSERT_EQ(host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host().alerts().shown().back().message.find("load the paint tools"), std::string::npos);
  host().procs().FreeMemBlock(Record().tools);
  Record().tools = nullptr;
}

TEST_F(BrushworkTest, DropToolGetsEventsOnlyAtModifiersExactly288) {
  Start();
  Send(TM_RESTORE_PALETTES);
  ASSERT_NE(Record().dropHandler, nullptr);
  PaletteTool* airbrush = Tool("pair");
  PaintToolPointEvent point{3 << 16, 4 << 16, 0};
  for (const uint32_t modifiers : {287u, 289u, 288u | 0x1000u}) {
    host().ui().SetModifiers(modifiers);
    EXPECT_EQ(host().procs().DeliverMessage(airbrush, TM_TOOL_SET_CURSOR, &point), 0) << modifiers;
  }
  host().ui().SetModifiers(288);
  EXPECT_EQ(host().procs().DeliverMessage(airbrush, TM_TOOL_SET_CURSOR, &point), 1);
  PaintToolPointEvent press{5 << 16, 6 << 16, 0x20};
  EXPECT_EQ(host().procs().DeliverMessage(airbrush, TM_TOOL_MOUSE_DOWN, &press), 1);
  // A key passes on only with its own code; the Blur handles its own.
  PaintToolKeyEvent key{288, 'x', 2337, 1 << 16, 2 << 16};
  EXPECT_EQ(host().procs().DeliverMessage(airbrush, TM_TOOL_KEY_DOWN, &key), 0);
  key.keyCode = kDropKeyCode;
  EXPECT_EQ(host().procs().DeliverMessage(airbrush, TM_TOOL_KEY_DOWN, &key), 1);
  EXPECT_EQ(host().procs().DeliverMessage(Tool("blur"), TM_TOOL_SET_CURSOR, &point), 0);

  dropprobe::DropLog log{};
  fixture_.Send(dropId_, dropprobe::kTakeLog, &log);
  ASSERT_EQ(log.count, 3);
  EXPECT_EQ(log.events[0].code, TM_TOOL_SET_CURSOR);
  EXPECT_EQ(log.events[0].x, 3 << 16);
  EXPECT_EQ(log.events[1].code, TM_TOOL_MOUSE_DOWN);
  EXPECT_EQ(log.events[1].modifiers, 0x20);
  EXPECT_EQ(log.events[2].code, TM_TOOL_SET_CURSOR);
  EXPECT_EQ(log.events[2].y, 2 << 16);
}

TEST(BrushworkStart, WithoutTheDropToolTheHandlersPassNothing) {
  testing::ModuleHost alone;
  alone.Start({"brushwork"});
  const int16_t id = alone.tools().Find(kPaintCode);
  alone.Send(id, TM_RESTORE_PALETTES);
  alone.host().ui().SetModifiers(288);
  PaintToolPointEvent point{};
  EXPECT_EQ(alone.host().procs().DeliverMessage(alone.host().procs().FindPaletteTool(FourCC("pair")),
                                                TM_TOOL_SET_CURSOR, &point),
            0);
}

TEST_F(BrushworkTest, SettingsOfAnotherVersionOrSizeAreNeverReadAsTheseOnes) {
  Start();
  const uint8_t old[4] = {1, 2, 3, 4};
  ASSERT_EQ(SaveToolSettings(16070, 0x101, old, 4), 0);
  uint8_t out[8] = {};
  EXPECT_EQ(LoadToolSettings(16070, 0x102, out, 4), 0);
  EXPECT_EQ(host().procs().FindPrefBlock(kPaintCode, 16070, kAnyPrefBlockSize), 0);

  ASSERT_EQ(SaveToolSettings(16180, 0x100, old, 4), 0);
  const uint8_t wider[6] = {9, 8, 7, 6, 5, 4};
  ASSERT_EQ(SaveToolSettings(16180, 0x100, wider, 6), 0);
  EXPECT_EQ(LoadToolSettings(16180, 0x100, out, 4), 0);  // the 4-byte block is gone
  ASSERT_EQ(LoadToolSettings(16180, 0x100, out, 6), 1);
  EXPECT_TRUE(std::equal(wider, wider + 6, out));
}

TEST_F(BrushworkTest, QuitSavesEveryToolsSettingsAndFreesTheList) {
  Start();
  Send(TM_QUIT);
  EXPECT_EQ(Record().tools, nullptr);
  const PrefBlock airbrush = host().procs().FindPrefBlock(kPaintCode, 16000, 44);
  ASSERT_NE(airbrush, 0);
  uint32_t version = 0;
  std::memcpy(&version, host().procs().GetPrefBlockData(airbrush), 4);
  EXPECT_EQ(version, 0x101u);
  EXPECT_NE(host().procs().FindPrefBlock(kPaintCode, 16060, 36), 0);
  EXPECT_EQ(host().procs().FindPrefBlock(kPaintCode, 16120, kAnyPrefBlockSize), 0);  // the Pencil keeps none
}

}  // namespace
}  // namespace lm::brushwork
