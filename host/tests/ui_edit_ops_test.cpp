// The host's side of a module's editing in place: the Edit menu's own items,
// the keys and typing that an installed tool-event hook hears with their
// modifiers, the locked-object test with its alert, the invalidation of an
// object's area, the view asked to show a point, and the editing tool's
// context click.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "host/alerts.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/services/clipboard_service.h"
#include "sdk/services/page_service.h"

namespace {

using nlohmann::json;

struct Heard {
  std::vector<lm::ToolKeyRecord> keys;
  std::vector<uint32_t> copies;  // the cut flag of each copy
  int32_t pastes = 0;
  int32_t finishes = 0;
  bool takesKeys = true;
};
Heard heard;

int32_t EditingHook(uint32_t code, void* data) {
  switch (code) {
    case lm::TM_HOOK_KEY_DOWN:
      if (!heard.takesKeys) return 0;
      heard.keys.push_back(*static_cast<lm::ToolKeyRecord*>(data));
      return 1;
    case lm::TM_TOOL_EDIT_CAN_COPY:
    case lm::TM_TOOL_EDIT_CAN_PASTE: {
      auto* item = code == lm::TM_TOOL_EDIT_CAN_COPY ? static_cast<lm::EditCanCopyRecord*>(data)->item
                                                     : static_cast<lm::EditCanPasteRecord*>(data)->item;
      lm::host::CurrentHost().procs().SetMenuItemEnabled(item, 1);
      return 1;
    }
    case lm::TM_TOOL_EDIT_COPY: heard.copies.push_back(static_cast<lm::EditCopyRecord*>(data)->cut); return 1;
    case lm::TM_TOOL_EDIT_PASTE: ++heard.pastes; return 1;
    case lm::TM_HOOK_FINISH: ++heard.finishes; return 1;
    default: return 0;
  }
}

// A second hook, installed after the first, that answers the finish too.
int32_t finishesOfSecondHook = 0;
int32_t SecondHook(uint32_t code, void*) {
  if (code != lm::TM_HOOK_FINISH) return 0;
  ++finishesOfSecondHook;
  lm::host::CurrentHost().ui().RemoveHook(&SecondHook);
  return 1;
}

class UiEditOpsTest : public ::testing::Test {
 protected:
  UiEditOpsTest() {
    modules.Start({});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    rectangle = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, rectangle);
    const lm::FixedRect bounds{10 << 16, 10 << 16, 50 << 16, 50 << 16};
    procs().SetObjectBounds(&bounds, rectangle);
    lm::host::Documents& documents = host().documents();
    documents.Place(rectangle, documents.TargetLayer()->ref, 0);
    heard = Heard{};
  }
  ~UiEditOpsTest() override {
    host().ui().RemoveHook(&EditingHook);
    host().ui().RemoveHook(&SecondHook);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  std::string Play(const std::string& script) {
    try {
      lm::host::PlayScript(host(), lm::host::ParsePlayScript(json::parse(script)));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  size_t Alerts() { return host().alerts().shown().size(); }

  lm::testing::ModuleHost modules;
  lm::ObjectRef rectangle = lm::kNoObject;
};

TEST_F(UiEditOpsTest, TheEditMenuUndoesAndRedoesTheHistory) {
  EXPECT_NE(Play(R"([{"menu": ["Edit", "Undo"]}])").find("there is nothing to undo"), std::string::npos);
  // A drag of the selection moves it by 20 points as one step.
  ASSERT_EQ(Play(R"([{"press": [30, 30]}, {"move": [50, 30]}, {"release": [50, 30]}])"), "");
  EXPECT_EQ(procs().GetObjectHeader(rectangle)->bounds.left, 30 << 16);
  ASSERT_EQ(Play(R"([{"menu": ["Edit", "Undo"]}])"), "");
  EXPECT_EQ(procs().GetObjectHeader(rectangle)->bounds.left, 10 << 16);
  ASSERT_EQ(Play(R"([{"menu": ["Edit", "Redo"]}])"), "");
  EXPECT_EQ(procs().GetObjectHeader(rectangle)->bounds.left, 30 << 16);
  EXPECT_NE(Play(R"([{"menu": ["Edit", "Redo"]}])").find("there is nothing to redo"), std::string::npos);
}

TEST_F(UiEditOpsTest, TheEditMenuCutsCopiesAndPastesThroughTheHook) {
  EXPECT_NE(Play(R"([{"menu": ["Edit", "Cut"]}])").find("no enabled item \"Cut\""), std::string::npos);
  ASSERT_TRUE(host().ui().InstallHook(&EditingHook));
  ASSERT_EQ(Play(R"([{"menu": ["Edit", "Cut"]}, {"menu": ["Edit", "Copy"]}, {"menu": ["Edit", "Paste"]}])"), "");
  EXPECT_EQ(heard.copies, (std::vector<uint32_t>{1, 0}));
  EXPECT_EQ(heard.pastes, 1);
}

TEST_F(UiEditOpsTest, EndingTheEditsFinishesEveryHookWhateverTheOthersAnswer) {
  finishesOfSecondHook = 0;
  ASSERT_TRUE(host().ui().InstallHook(&EditingHook));
  ASSERT_TRUE(host().ui().InstallHook(&SecondHook));
  host().ui().EndEdits();
  EXPECT_EQ(finishesOfSecondHook, 1);
  EXPECT_EQ(heard.finishes, 1);
}

TEST_F(UiEditOpsTest, AHookHearsKeysAndTypingWithTheirModifiers) {
  ASSERT_TRUE(host().ui().InstallHook(&EditingHook));
  ASSERT_EQ(Play(R"([{"key": "Left", "modifiers": ["shift"]}, {"key": "Right"}, {"key": "Home"}, {"key": "End"},
                     {"key": "Tab"}, {"type": "ab"}])"),
            "");
  const std::vector<std::pair<int16_t, int16_t>> wanted = {
      {lm::kEventAddKey, 28}, {0, 29}, {0, 4}, {0, 5}, {0, 9}, {0, 'a'}, {0, 'b'}};
  ASSERT_EQ(heard.keys.size(), wanted.size());
  for (size_t i = 0; i < wanted.size(); ++i) {
    EXPECT_EQ(heard.keys[i].modifiers, wanted[i].first) << i;
    EXPECT_EQ(heard.keys[i].key, wanted[i].second) << i;
  }
  // What the hook leaves goes on to the host's own text editing.
  heard.takesKeys = false;
  EXPECT_NE(Play(R"([{"type": "c"}])"), "");
}

TEST_F(UiEditOpsTest, AKeyCommandReachesTheHooksAsACommandWithoutAKey) {
  EXPECT_NE(Play(R"([{"key": "command:0x940"}])").find("no tool-event hook took the key command"), std::string::npos);
  ASSERT_TRUE(host().ui().InstallHook(&EditingHook));
  ASSERT_EQ(Play(R"([{"key": "command:0x940"}, {"key": "command:0x901", "modifiers": ["shift"]}, {"key": "Escape"}])"),
            "");
  ASSERT_EQ(heard.keys.size(), 3u);
  EXPECT_EQ(heard.keys[0].command, 0x940);
  EXPECT_EQ(heard.keys[0].key, 0);
  EXPECT_EQ(heard.keys[1].command, 0x901);
  EXPECT_EQ(heard.keys[1].modifiers, lm::kEventAddKey);
  EXPECT_EQ(heard.keys[2].command, 0);
  EXPECT_EQ(heard.keys[2].key, 27);
  heard.takesKeys = false;
  EXPECT_NE(Play(R"([{"key": "command:0x943"}])"), "");
  for (const char* bad : {"command:", "command:0x8ff", "command:0xa00", "command:94z"}) {
    EXPECT_NE(Play(json::array({{{"key", bad}}}).dump()).find("a key command is"), std::string::npos) << bad;
  }
}

TEST_F(UiEditOpsTest, ALockedObjectIsTestedWithTheHostsAlert) {
  size_t alerts = Alerts();
  EXPECT_EQ(procs().IsObjectLocked(rectangle), 0);
  EXPECT_EQ(Alerts(), alerts);
  procs().SetObjectFlags(rectangle, lm::kObjectLocked, 1);
  EXPECT_EQ(procs().IsObjectLocked(rectangle), 1);
  ASSERT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(host().alerts().shown().back().message, "The layer is locked. Unlock it to make this change.");
  procs().SetObjectFlags(rectangle, lm::kObjectLocked, 0);
  lm::ObjectPosition place{};
  ASSERT_EQ(host().services().page->GetObjectPosition(rectangle, &place), 0);
  host().services().page->SetLayerLocked(place.layer, 1);
  alerts = Alerts();
  EXPECT_EQ(procs().IsObjectLocked(rectangle), 1);
  EXPECT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(procs().IsObjectLocked(lm::kNoObject), 0);
}

TEST_F(UiEditOpsTest, AnObjectsAreaIsInvalidatedGrownWhenAsked) {
  std::vector<lm::FixedRect>& rects = host().documents().invalidatedRects();
  rects.clear();
  procs().InvalidateObject(rectangle, 0);
  procs().InvalidateObject(rectangle, 1);
  procs().InvalidateObject(lm::kNoObject, 1);
  ASSERT_EQ(rects.size(), 2u);
  const lm::FixedRect bounds = procs().GetObjectHeader(rectangle)->bounds;
  EXPECT_EQ(rects[0].top, bounds.top);
  EXPECT_EQ(rects[0].right, bounds.right);
  EXPECT_EQ(rects[1].top, bounds.top - (4 << 16));
  EXPECT_EQ(rects[1].right, bounds.right + (4 << 16));
}

TEST_F(UiEditOpsTest, TheViewIsAskedToShowAPointAndAContextClickFindsNoPopup) {
  const lm::WindowPoint point{12, 34};
  procs().RevealWindowPoint(&point, 1);
  procs().RevealWindowPoint(nullptr, 1);
  ASSERT_EQ(host().ui().revealedPoints().size(), 1u);
  EXPECT_EQ(host().ui().revealedPoints()[0].h, 34);
  const lm::FixedPoint at{30 << 16, 30 << 16};
  // No speller is loaded: nothing offers a popup for the point.
  EXPECT_EQ(procs().HostContextClick(&at, 0, rectangle, 0), 0);
  EXPECT_EQ(procs().HostContextClick(nullptr, 0, rectangle, 0), 0);
}

}  // namespace
