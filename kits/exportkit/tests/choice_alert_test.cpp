// The message boxes and choices of the message texts: what the host shows
// (the text, formatted, under its caption), the answer each button gives,
// and the check box kept in the flag.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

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

TEST_F(ChoiceAlertTest, EachBoxShowsItsFormattedTextUnderTheProductTitle) {
  struct Case {
    const char* what;
    std::function<int32_t(TitledMessageText&)> show;
    int pressed;
    int32_t answer;
    const char* message;
    std::vector<std::string> buttons;
    int32_t kind;
  } cases[] = {
      {"ShowIdBox",
       [](TitledMessageText& t) { return t.ShowIdBox(kBoxStop, kMsgPageConverting, 1, 5); },
       1,
       kButtonOk,
       "Page 5 is being converted...",
       {"OK", "", ""},
       474},
      {"ShowFormatted",
       [](TitledMessageText& t) { return t.ShowFormatted(kBoxOk, "%s of %d", 2, "two", 3); },
       1,
       kButtonOk,
       "two of 3",
       {"OK", "", ""},
       0},
      {"AskYesNoText yes",
       [](TitledMessageText& t) { return t.AskYesNoText("Keep %s?", 1, "it"); },
       1,
       1,
       "Keep it?",
       {"Yes", "No", ""},
       473},
      {"AskYesNoText no",
       [](TitledMessageText& t) { return t.AskYesNoText("Keep %s?", 1, "it"); },
       2,
       0,
       "Keep it?",
       {"Yes", "No", ""},
       473},
      {"AskOkCancelId ok",
       [](TitledMessageText& t) { return t.AskOkCancelId(kMsgReplaceFile, 1, "b.svg"); },
       1,
       1,
       "File b.svg already exists! Should it be replaced?",
       {"OK", "Cancel", ""},
       475},
      {"AskOkCancelId cancel",
       [](TitledMessageText& t) { return t.AskOkCancelId(kMsgReplaceFile, 1, "b.svg"); },
       2,
       0,
       "File b.svg already exists! Should it be replaced?",
       {"OK", "Cancel", ""},
       475},
      {"AskOkCancelText cancel",
       [](TitledMessageText& t) { return t.AskOkCancelText("Go %d", 1, 7); },
       2,
       0,
       "Go 7",
       {"OK", "Cancel", ""},
       475},
  };
  for (const Case& c : cases) {
    alerts().Answer({c.pressed});
    TitledMessageText text;
    EXPECT_EQ(c.show(text), c.answer) << c.what;
    ASSERT_FALSE(alerts().shown().empty());
    const host::ShownAlert& shown = alerts().shown().back();
    EXPECT_EQ(shown.message, c.message) << c.what;
    EXPECT_EQ(shown.caption, "Lumaro 8.0.4") << c.what;
    EXPECT_EQ(shown.buttons, c.buttons) << c.what;
    EXPECT_EQ(shown.kind, c.kind) << c.what;
  }
}

TEST_F(ChoiceAlertTest, ShowMessageBoxKeepsItsCaption) {
  alerts().Answer({2});
  EXPECT_EQ(ShowMessageBox("Stop here?", "Export", kBoxYesNo), kButtonNo);
  EXPECT_EQ(alerts().shown().back().caption, "Export");
}

}  // namespace
}  // namespace lm::exportkit
