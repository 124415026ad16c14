// The module's start-up, shutdown, menu messages and dialog requests.
#include "../guides_ids.h"
#include "guides_fixture.h"
#include "host/memory.h"
#include "sdk/messages.h"

namespace guides_test {
namespace {

using namespace lm::guides;

class GuidesModuleTest : public GuidesTest {
 protected:
  lm::MenuNode* GridsItem() {
    const lm::host::HostMenu* menu = ui().FindHostMenu(kGridsHostMenu);
    if (menu == nullptr) return nullptr;
    for (lm::MenuNode* item : menu->items)
      if (item->owner == kGuidesOwner && item->number == kCommandGrids) return item;
    return nullptr;
  }
  bool EnabledNow() {
    lm::MenuNode* item = GridsItem();
    lm::MenuCommandRecord record{item, kCommandGrids};
    host_.Send(Id(), lm::TM_MENU_ENABLE, &record);
    return item->enabled;
  }
};

int32_t NoHook(uint32_t, void*) { return 0; }

TEST_F(GuidesModuleTest, TheGridsCommandIsEnabledOnlyWithADocumentThatCanBeEdited) {
  ASSERT_NE(GridsItem(), nullptr);
  EXPECT_EQ(GridsItem()->hostCommand, int32_t(kGridsHostCommand));
  struct Case {
    const char* name;
    void (*set)(GuidesModuleTest&);
    bool enabled;
  };
  const Case cases[] = {
      {"an open document", [](GuidesModuleTest&) {}, true},
      {"a tool hook editing", [](GuidesModuleTest&) { lm::Host().InstallToolEventHook(&NoHook); }, false},
      {"no document",
       [](GuidesModuleTest& t) {
         lm::Host().RemoveToolEventHook(&NoHook);
         lm::Host().CloseDocument(t.document_);
       },
       false},
  };
  for (const Case& c : cases) {
    c.set(*this);
    EXPECT_EQ(EnabledNow(), c.enabled) << c.name;
  }
}

TEST_F(GuidesModuleTest, MenuHelpNamesWhatTheCommandDoes) {
  lm::MenuCommandRecord record{GridsItem(), kCommandGrids};
  host_.Send(Id(), lm::TM_MENU_HELP, &record);
  EXPECT_EQ(ui().status().field(1), "Restrict the size and placement of objects");
}

TEST_F(GuidesModuleTest, OnlyGridsAndGuideRequestsOpenADialog) {
  Guides().CreatePageGuides(Page(), 0, nullptr);
  Guides().AddGuide(Page(), lm::kGuideHorizontal, Pt(50), nullptr);
  struct Case {
    int16_t kind;
    int32_t a;
    int16_t dialog;  // 0: nothing opens
  };
  const Case cases[] = {{1, 0, kGridsDialog}, {2, 1, 0}, {3, 1, kGuideDialog}, {3, 2, 0}, {4, 1, 0}};
  for (const Case& c : cases) {
    const size_t before = ui().shownDialogs().size();
    if (c.dialog != 0) script().PressItem(kItemCancel);
    Request(c.kind, c.a);
    if (c.dialog == 0) {
      EXPECT_EQ(ui().shownDialogs().size(), before) << "kind " << c.kind << " a " << c.a;
    } else {
      ASSERT_EQ(ui().shownDialogs().size(), before + 1) << "kind " << c.kind;
      EXPECT_EQ(ui().shownDialogs().back().id, c.dialog);
    }
  }
}

TEST(GuidesStartUp, AFailedDataBlockTakesBackTheListenerAndQuitFreesNothingTwice) {
  lm::testing::ModuleHost host;
  const int16_t id = host.Load("Guides");
  lm::host::Memory& memory = host.host().memory();
  memory.SetLimit(memory.liveBytes());
  host.Send(id, lm::TM_INIT);
  memory.SetLimit(lm::host::Memory::kDefaultLimit);
  EXPECT_EQ(host.host().procs().GetToolDataBlock(id), nullptr);
  const lm::host::HostMenu* menu = host.host().ui().FindHostMenu(kGridsHostMenu);
  ASSERT_NE(menu, nullptr);
  for (const lm::MenuNode* item : menu->items) EXPECT_NE(item->owner, kGuidesOwner);
  host.host().procs().NewDocumentOfKind(1);
  lm::GuideDialogRequest request{lm::kGuideRequestGrids, 0, 0};
  host.host().procs().BroadcastMessage(lm::TM_GUIDE_DIALOG_REQUEST, &request);
  EXPECT_TRUE(host.host().ui().shownDialogs().empty());
  host.Send(id, lm::TM_QUIT);
  host.Send(id, lm::TM_QUIT);
}

}  // namespace
}  // namespace guides_test
