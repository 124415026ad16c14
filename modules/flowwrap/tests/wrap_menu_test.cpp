// The Wrap menu as the selection allows it, and the command that hides and
// shows the text flow bars.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/ui.h"
#include "sdk/services/action_service.h"
#include "sdk/services/selection_service.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

class WrapMenu : public FlowHost {
 protected:
  // The module's items in the Links and Text menus, by text.
  std::map<std::string, lm::MenuNode*> Items() {
    std::map<std::string, lm::MenuNode*> items;
    std::vector<lm::MenuNode*> open;
    for (const lm::host::HostMenu& menu : host_.host().ui().hostMenus()) {
      if (menu.id == kHostTextMenu || menu.id == kHostViewMenu)
        open.insert(open.end(), menu.items.begin(), menu.items.end());
    }
    while (!open.empty()) {
      lm::MenuNode* node = open.back();
      open.pop_back();
      items[node->text] = node;
      open.insert(open.end(), node->items.begin(), node->items.end());
    }
    return items;
  }
  // Which of the Wrap items the module enables for the selection.
  std::string Enabled() {
    std::string enabled;
    auto items = Items();
    for (const auto& [name, command] :
         std::vector<std::pair<std::string, int32_t>>{{"Inside Shape", kCmdWrapInside},
                                                      {"Repel", kCmdRepel},
                                                      {"Slant Margin", kCmdSlantMargin},
                                                      {"Remove Wrap", kCmdRemoveWrap},
                                                      {"Repel Options...", kCmdRepelOptions}}) {
      lm::MenuNode* item = items.at(name);
      item->enabled = false;
      lm::MenuCommandRecord record{item, command};
      host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_ENABLE, &record, 0);
      if (item->enabled) enabled += (enabled.empty() ? "" : ", ") + name;
    }
    return enabled;
  }
  void Select(const std::vector<int>& indexes) {
    lm::Services().selection->ClearSelection();
    for (int i : indexes) ASSERT_EQ(lm::Services().selection->SelectObject(FrameAt(i), nullptr, 1, 0), 0);
  }
};

// A text, a rectangle, and eleven ovals.
json Objects() {
  json document = ChainDocument({{"wrapped text", 72, 45}});
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  const json rect = {300, 72, 340, 172};
  objects.push_back({{"kind", 4}, {"id", 1}, {"frame", rect}, {"bounds", rect}, {"flags", {"closed"}}, {"fill", 0}});
  for (int i = 0; i < 11; ++i) {
    const json oval = {400, 20.0 * i, 420, 20.0 * i + 15};
    objects.push_back(
        {{"kind", 6}, {"id", 2 + i}, {"frame", oval}, {"bounds", oval}, {"flags", {"closed"}}, {"fill", 0}});
  }
  return document;
}

TEST_F(WrapMenu, TheWrapItemsFollowWhatIsSelected) {
  Open(Objects());
  Select({});
  EXPECT_EQ(Enabled(), "");
  Select({0, 2});
  EXPECT_EQ(Enabled(), "Inside Shape, Repel, Repel Options...");
  Select({2, 0});
  EXPECT_EQ(Enabled(), "Inside Shape, Repel, Repel Options...");
  Select({0, 1});  // a text cannot wrap inside a rectangle
  EXPECT_EQ(Enabled(), "Repel, Repel Options...");
  Select({0});
  EXPECT_EQ(Enabled(), "Repel, Slant Margin, Repel Options...");
  // Past ten objects the scan gives up: one text and one wrap are assumed.
  Select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  EXPECT_EQ(Enabled(), "Repel, Remove Wrap, Repel Options...");
  // An embedded object among the selected ones disables everything.
  procs().SetObjectField(FrameAt(2), int32_t(lm::FourCC("OLE2")), lm::kFieldOwner);
  Select({0, 2});
  EXPECT_EQ(Enabled(), "");
}

TEST_F(WrapMenu, TheFlowBarsCommandHidesThemAndItsLabelSaysWhatItWillDo) {
  Open(Objects());
  auto items = Items();
  ASSERT_TRUE(items.contains("Hide Text Flow Bars")) << "shown while no preference says otherwise";
  lm::MenuNode* item = items.at("Hide Text Flow Bars");
  lm::MenuCommandRecord record{item, kCmdFlowBars};
  EXPECT_EQ(host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &record, 0), 0);
  const lm::PrefBlock block = procs().FindPrefBlock(kTextUtilitiesCode, kFlowMarkerPrefBlock, 1);
  ASSERT_NE(block, 0);
  EXPECT_EQ(*static_cast<const int8_t*>(procs().GetPrefBlockData(block)), 0);
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_ENABLE, &record, 0);
  EXPECT_EQ(item->text, "Show Text Flow Bars");
  EXPECT_EQ(host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &record, 0), 0);
  EXPECT_EQ(*static_cast<const int8_t*>(procs().GetPrefBlockData(block)), 1);
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_HELP, &record, 0);
  EXPECT_EQ(host_.host().ui().status().field(1), "Hide Text Flow Bars");
}

// Past ten selected objects the scan assumes one text and one wrap: the
// Remove Wrap and Repel steps replay, Inside Shape and Slant Margin cannot
// run there; a step without its standard item fails.
TEST_F(WrapMenu, ReplayedStepsCheckTheSelectionAsTheScanSeesIt) {
  Open(Objects());
  Select({0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
  lm::ActionService& actions = *lm::Services().action;
  auto play = [&](uint32_t action, int32_t value, bool* refused) {
    lm::ActionWriter* writer = actions.NewWriter();
    lm::ActionDescriptor* descriptor = nullptr;
    EXPECT_EQ(actions.CloseWriter(actions.PutInteger(writer, value == 0 ? 1 : 25116, value), writer, &descriptor), 0);
    lm::ActionPlayRecord record{lm::kReplayNoDialogs, action, &descriptor, 99};
    const size_t alerts = host_.host().alerts().shown().size();
    host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_ACTION_PLAY, &record, 0);
    *refused = host_.host().alerts().shown().size() > alerts &&
               host_.host().alerts().shown().back().message == "This step cannot run here.";
    actions.DisposeDescriptor(descriptor);
    return record.result;
  };
  bool refused = false;
  for (uint32_t action : {26426u, 26429u}) {
    play(action, 8000010, &refused);
    EXPECT_FALSE(refused) << action;
  }
  for (uint32_t action : {26430u, 26428u}) {
    play(action, 8000010, &refused);
    EXPECT_TRUE(refused) << action;
  }
  EXPECT_EQ(play(26429, 0, &refused), -1) << "no standard item";
  EXPECT_FALSE(refused);
  EXPECT_EQ(play(26431, 8000010, &refused), -1) << "not a wrap step";
}

// The case commands work on the selected characters of the text in edit:
// a case the whole selection has goes off, any other comes on in place of
// the other cases, small caps staying as it was.
TEST_F(WrapMenu, TheCaseCommandsSwitchTheSelectedCharactersCase) {
  json document = Objects();
  document["pages"][0]["layers"][0]["objects"][0]["content"]["styles"][0]["flags"] =
      lm::kRunSmallCaps | lm::kRunLowerCase;
  Open(document);
  ASSERT_EQ(procs().SetEditObject(FrameAt(0)), 0);
  const uint32_t small = lm::kRunSmallCaps, upper = lm::kRunUpperCase, lower = lm::kRunLowerCase;
  struct Step {
    int32_t start, end;
    const char* item;
    uint32_t word, rest;  // the flags of "wrapped" and of " text" after the step
  };
  for (const Step& step :
       {Step{0, 7, "Upper Case", small | upper, small | lower}, Step{0, 7, "Upper Case", small, small | lower},
        Step{0, 12, "Lower Case", small | lower, small | lower}, Step{0, 12, "Lower Case", small, small}}) {
    procs().SetTextSelection(step.start, step.end, nullptr);
    bool chosen = false;
    host_.host().ui().ChooseMenuItem(kHostTextMenu, step.item, &chosen);
    ASSERT_TRUE(chosen) << step.item;
    ASSERT_EQ(Chars(0), "wrapped text");
    const std::vector<lm::TextStyle> styles = lm::host::text::Expand(Content(0));
    for (size_t i = 0; i < styles.size(); ++i)
      EXPECT_EQ(styles[i].flags, i < 7 ? step.word : step.rest) << step.item << " " << step.end << " at " << i;
  }
}

}  // namespace
