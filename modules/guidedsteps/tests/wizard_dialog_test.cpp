// Wizard runs as the user works them: pages, branches, Next, Back and
// Finish, with actions that record what the wizard hands them.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/alerts.h"
#include "host/files.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "sdk/filter_records.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/wizard_messages.h"
#include "shell/module_globals.h"
#include "wizard.h"
#include "wizard_ids.h"
#include "wizard_run.h"
#include "wizard_test_host.h"

namespace lm::guidedsteps {
namespace {

struct Recording : WizardActions {
  std::vector<std::string> applied;  // "name=value" of each answer handed over at Finish
  std::vector<std::string> finished;
  std::function<bool(std::string_view)> canLeave = [](std::string_view) { return true; };
  std::function<void(int32_t, DialogWindow*)> onButton = [](int32_t, DialogWindow*) {};
  std::vector<int32_t> buttons;

  static std::string Text(const WizardAnswer& answer) {
    switch (answer.kind) {
      case AnswerKind::kText: return answer.name + "=" + answer.text;
      case AnswerKind::kInteger: return answer.name + "=" + std::to_string(answer.integer);
      case AnswerKind::kByte: return answer.name + "=b" + std::to_string(answer.byte);
    }
    return {};
  }
  int32_t Finish(Wizard& wizard) override {
    for (const WizardAnswer& answer : wizard.answers()) finished.push_back(Text(answer));
    return 0;
  }
  bool OnButton(Wizard&, int32_t value, std::vector<WizardBranch>&, DialogWindow* dialog) override {
    buttons.push_back(value);
    onButton(value, dialog);
    return true;
  }
  bool CanLeavePage(Wizard&, std::string_view next) override { return canLeave(next); }
};

class WizardRun : public ::testing::Test {
 protected:
  WizardRun() {
    folders_.Install();
    SetWizardActions(&actions_);
  }
  ~WizardRun() override { SetWizardActions(nullptr); }

  host::Ui& ui() { return host_.host().ui(); }
  host::UserScript& script() { return ui().script(); }
  // The wizard dialog as it closed.
  const host::ShownDialog& LastWizardDialog() {
    const auto& shown = ui().shownDialogs();
    for (auto it = shown.rbegin(); it != shown.rend(); ++it) {
      if (it->id == kWizardDialog) return *it;
    }
    ADD_FAILURE() << "no wizard dialog";
    return shown.front();
  }
  std::string Title(DialogWindow* dialog) {
    char text[128] = {};
    Host().GetDialogItemText(dialog, 0, text, sizeof text);
    return text;
  }

  WizardFolders folders_;
  EngineOnHost engine_;
  lm::testing::ModuleHost& host_ = engine_.module();
  Recording actions_;
};

TEST_F(WizardRun, FinishHandsTheAnswersOverInTheOrderOfThePages) {
  script().TypeText(300, "Holiday");
  script().PressItem(kItemNext);  // to Pages.txt
  script().TypeText(300, "75");
  script().PressItem(302);        // the second choice of the radio group (ids 301 and 302)
  script().PressItem(kItemNext);  // to Finish.txt
  script().PressItem(300);        // the check box
  script().PressItem(kItemFinish);
  EXPECT_EQ(RunWizard("WebWiz"), 0);
  EXPECT_EQ(actions_.finished,
            (std::vector<std::string>{"StartPag.txt=0", "title=Holiday", "note=Pages, layers and links", "quality=0",
                                      "my=b0", "Pages.txt=0", "size=75", "layout=1", "Finish.txt=0", "open=b1"}));
  EXPECT_TRUE(script().empty());
}

TEST_F(WizardRun, BranchesOfferRadioButtonsOnlyWhenLabelledAndSwitchItemsAndPicture) {
  DialogWindow* seen = nullptr;
  std::vector<std::string> states;
  actions_.onButton = [&](int32_t, DialogWindow* dialog) {
    seen = dialog;
    Rect16 rect{};
    Host().GetDialogItemRect(dialog, 1599, &rect);
    states.push_back(Title(dialog) + " 200:" + std::to_string(Host().IsDialogItemVisible(dialog, 200)) +
                     " 1599:" + std::to_string(Host().IsDialogItemEnabled(dialog, 1599)) +
                     " 1601:" + std::to_string(Host().IsDialogItemEnabled(dialog, 1601)));
  };
  // The first page's Edit and Popup run to the right edge (widths 0 and -5).
  script().PressItem(201);        // the second branch: its picture and items
  script().PressItem(kItemNext);  // Images.txt
  script().PressItem(1599);       // Small, value 1
  script().PressItem(201);        // Full size: 32 buttons, ids on from 1601
  script().PressItem(1601);       // value 100
  script().PressItem(1629);       // value 128, the last answered id
  script().PressItem(1630);       // made, but not answered
  script().PressItem(kItemCancel);
  EXPECT_EQ(RunWizard("WebWiz"), kWizardNotFinished);
  EXPECT_EQ(actions_.buttons, (std::vector<int32_t>{1, 100, 128}));
  ASSERT_GE(states.size(), 2u);
  EXPECT_EQ(states[0], "Save to Web: images 200:1 1599:1 1601:0");
  EXPECT_EQ(states[1], "Save to Web: images 200:1 1599:0 1601:1");
  // Cancel: nothing is handed over.
  EXPECT_TRUE(actions_.finished.empty());

  const host::ShownDialog& first = ui().shownDialogs().front();
  ASSERT_EQ(first.id, kWizardDialog);
  const host::ItemSnapshot* edit = first.OpenedItem(300);
  ASSERT_NE(edit, nullptr);
  EXPECT_EQ(edit->kind, DialogItemKind::kEdit);
  const host::ItemSnapshot* note = first.OpenedItem(-1);
  ASSERT_NE(note, nullptr);
  EXPECT_EQ(note->text, "Pages, layers and links");
  EXPECT_TRUE(first.OpenedItem(302)->enabled == false);  // the second branch's popup waits for its branch
  EXPECT_NE(first.OpenedItem(kItemPicture)->text.find("doc8.bmp"), std::string::npos);
}

TEST_F(WizardRun, ControlsWithoutAUsableWidthReachTheRightEdge) {
  std::vector<int> rights;
  actions_.canLeave = [&](std::string_view) {
    DialogWindow* dialog = ui().ModalTop();
    for (int32_t item : {300, 302}) {
      Rect16 rect{};
      Host().GetDialogItemRect(dialog, item, &rect);
      rights.push_back(rect.right);
    }
    return false;
  };
  script().PressItem(kItemNext).PressItem(kItemCancel);
  RunWizard("WebWiz");
  EXPECT_EQ(rights, (std::vector<int>{420, 420}));
}

TEST_F(WizardRun, APageTheWizardKeepsAndBackThroughTheHistory) {
  std::vector<std::string> seen;
  actions_.onButton = [&](int32_t, DialogWindow* dialog) {
    char size[32] = {};
    Host().GetDialogItemText(dialog, 300, size, sizeof size);
    seen.push_back(Title(dialog) + " size " + size);
  };
  int refusals = 1;
  actions_.canLeave = [&](std::string_view next) { return !(next == "Finish.txt" && refusals-- > 0); };
  script().PressItem(kItemNext);  // Pages.txt
  script().TypeText(300, "75");
  script().PressItem(kItemNext);  // refused: the page stays as it is
  script().PressItem(1599);
  script().PressItem(kItemNext);  // Finish.txt
  script().PressItem(kItemBack);  // Pages.txt, read again
  script().PressItem(1599);
  script().PressItem(kItemBack);  // StartPag.txt: the answers are gone
  script().PressItem(kItemFinish);
  EXPECT_EQ(RunWizard("WebWiz"), 0);
  EXPECT_EQ(seen, (std::vector<std::string>{"Save to Web: pages size 75", "Save to Web: pages size 50"}));
  // Every branch's items answer, the branch not taken as well.
  EXPECT_EQ(actions_.finished, (std::vector<std::string>{"StartPag.txt=0", "title=", "note=Pages, layers and links",
                                                         "quality=0", "my=b0"}));
}

TEST_F(WizardRun, BackToTheFirstPagePresetsItsBranchAndClearsTheAnswers) {
  script().PressItem(201).PressItem(kItemNext);  // Images.txt, by the second branch
  script().PressItem(kItemBack);
  script().PressItem(kItemFinish);
  EXPECT_EQ(RunWizard("WebWiz"), 0);
  // Back came to the second branch; nothing from before Back is left.
  EXPECT_EQ(actions_.finished, (std::vector<std::string>{"StartPag.txt=1", "title=", "note=Pages, layers and links",
                                                         "quality=0", "my=b0"}));
  const host::ShownDialog& dialog = LastWizardDialog();
  EXPECT_EQ(dialog.result, 1);
}

TEST_F(WizardRun, AFirstBranchWithoutTextOffersNoBranchButtons) {
  script().PressItem(kItemNext).PressItem(kItemNext);  // Finish.txt, whose NbBranch is 3
  script().PressItem(200);                             // no such button: the user cannot press it
  script().PressItem(kItemFinish);
  EXPECT_EQ(RunWizard("WebWiz"), 0);
  ASSERT_EQ(actions_.finished.size(), 10u);
  EXPECT_EQ(actions_.finished[8], "Finish.txt=0");
  EXPECT_EQ(actions_.finished[9], "open=b0");
  EXPECT_EQ(ui().missingTemplates(),
            (std::vector<std::string>{
                "item 200 of dialog 100: the dialog has no such item (its items: 1, 2, 101, 103, 104, 105, 300)"}));
}

TEST_F(WizardRun, AScriptThatCannotBeReadStopsTheWizardWithOneLine) {
  lm::testing::WriteFile(folders_.root() / "WebWiz" / "Pages.txt", "[Header]\nNbBranch=2\n[Branch1]\n");
  script().PressItem(kItemNext);
  EXPECT_EQ(RunWizard("WebWiz"), kWizardNotFinished);
  EXPECT_TRUE(actions_.finished.empty());
  const auto& alerts = host_.host().alerts().shown();
  ASSERT_FALSE(alerts.empty());
  EXPECT_EQ(alerts.back().message, "WebWiz\\Pages.txt line 2: NbBranch is 2 but the script has 1 branches");
  // The other wizard still runs.
  script().PressItem(kItemFinish);
  EXPECT_EQ(RunWizard("docsetup"), 0);
  EXPECT_EQ(actions_.finished, (std::vector<std::string>{"StartPag.txt=0", "pages=1"}));
}

TEST_F(WizardRun, TheModuleRunsWizardsByMessageAndFromTheSelectionDialog) {
  SetWizardActions(nullptr);
  host_.host().procs().NewDocumentOfKind(kDocumentIllustration);
  EXPECT_EQ(ui().MenuTexts(1024), (std::vector<std::string>{"Save To &Web...", "Wizards..."}));
  const int16_t tool = host_.tools().Find(kOwner);
  char name[] = "WebWiz";
  // Finish runs the wizard's own action: the page export asks where to
  // save, and a cancelled dialog writes nothing.
  script().PressItem(kItemFinish);
  EXPECT_EQ(host_.Send(tool, TM_RUN_WIZARD, name), 0);
  ASSERT_EQ(host_.host().files().shownDialogs().size(), 1u);
  EXPECT_EQ(host_.host().files().shownDialogs().back().prompt, "Select where to save your Web pages...");
  EXPECT_EQ(host_.host().files().shownDialogs().back().defaultName, "Untitled.htm");
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  char other[] = "Nothing";
  EXPECT_EQ(host_.Send(tool, TM_RUN_WIZARD, other), -1);
  EXPECT_EQ(host_.Send(tool, TM_RUN_WIZARD, nullptr), -1);
  script().PressItem(kItemCancel);
  EXPECT_EQ(host_.Send(tool, TM_RUN_WIZARD, name), -1);

  // The selection dialog lists the wizard folders with their information.
  script().SetValue(kItemWizardList, 2).PressItem(1).PressItem(kItemFinish);
  bool chosen = false;
  ui().ChooseMenuItem(1024, "Wizards...", &chosen);
  EXPECT_TRUE(chosen);
  const auto& shown = ui().shownDialogs();
  ASSERT_GE(shown.size(), 2u);
  const host::ShownDialog& selection = shown[shown.size() - 2];
  ASSERT_EQ(selection.id, kSelectionDialog);
  EXPECT_EQ(selection.OpenedItem(kItemWizardInfo)->text, "Sets up a new document: its pages and their size.\n");
  EXPECT_EQ(selection.result, 1);
  EXPECT_EQ(shown.back().id, kWizardDialog);
  EXPECT_EQ(shown.back().title, "Save to Web");
}

}  // namespace
}  // namespace lm::guidedsteps
