// A choice between two messages' buttons and Cancel: what the host shows, the
// message id each button answers, and the check box kept in the flag.
#include <gtest/gtest.h>

#include "exportkit/message_text.h"
#include "host/alerts.h"
#include "host_testing/module_host.h"
#include "shell/module_globals.h"

namespace lm::exportkit {
namespace {

class ChoiceAlertTest : public ::testing::Test {
 protected:
  ChoiceAlertTest() {
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
  }
  ~ChoiceAlertTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  host::Alerts& alerts() { return modules.host().alerts(); }
  testing::ModuleHost modules;
};

TEST_F(ChoiceAlertTest, EachButtonAnswersItsMessageIdAndCancelNone) {
  struct Case {
    int pressed;
    uint32_t expected;
  } cases[] = {{1, kMsgYes}, {2, kMsgNo}, {3, 0}};
  for (const Case& c : cases) {
    alerts().Answer({c.pressed});
    TitledMessageText text;
    EXPECT_EQ(ShowChoiceAlert(text, kMsgYes, kMsgNo, 1, kMsgReplaceFile, 1, "a.htm"), c.expected) << c.pressed;
    const host::ShownAlert& shown = alerts().shown().back();
    EXPECT_EQ(shown.message, "File a.htm already exists! Should it be replaced?");
    EXPECT_EQ(shown.buttons, (std::vector<std::string>{"&Yes", "&No", "Cancel"}));
    EXPECT_EQ(shown.form, host::AlertForm::kAlert);
  }
  EXPECT_EQ(TitledMessageText().GetCaption(), std::string("Lumaro 8.0.4"));
}

TEST_F(ChoiceAlertTest, NothingToChooseShowsNothing) {
  TitledMessageText text;
  EXPECT_EQ(ShowChoiceAlert(text, 0, 0, 0, kMsgReplaceFile, 0), 0u);
  EXPECT_TRUE(alerts().shown().empty());
  // One button and no Cancel: the empty ones stay empty.
  EXPECT_EQ(ShowChoiceAlert(text, 0, kMsgOk, 0, kMsgCannotExportPage, 0), 0u);
  ASSERT_EQ(alerts().shown().size(), 1u);
  EXPECT_EQ(alerts().shown()[0].buttons, (std::vector<std::string>{"", "OK", ""}));
  EXPECT_EQ(alerts().shown()[0].message, "Cannot draw/export a Page");
}

TEST_F(ChoiceAlertTest, TheCheckBoxIsOfferedByTheFlagAndItsAnswerKept) {
  struct Case {
    int pressed;
    bool checked;
    int32_t flagAfter;
  } cases[] = {{1, true, 1}, {2, false, 0}, {3, true, 1}};
  for (const Case& c : cases) {
    TitledMessageText text;
    text.flag = 1;
    alerts().Answer({c.pressed});
    alerts().AnswerDontShow({c.checked});
    ShowChoiceAlert(text, kMsgYes, kMsgNo, 1, kMsgCannotExportPage, 0);
    EXPECT_EQ(alerts().shown().back().form, host::AlertForm::kButton);
    // Cancel answers 0 and leaves the flag as it was.
    EXPECT_EQ(text.flag, c.pressed == 3 ? 1 : c.flagAfter) << c.pressed;
  }
}

}  // namespace
}  // namespace lm::exportkit
