// Alerts through HostProcs: what the user would have seen, answered by the script.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "host/alerts.h"
#include "host/host.h"

namespace {

using lm::host::AlertForm;
using lm::host::ShownAlert;

class AlertsTest : public ::testing::Test {
 protected:
  lm::host::Host host_;
  lm::HostProcs& procs_ = host_.procs();
  lm::host::Alerts& alerts_ = host_.alerts();
  const ShownAlert& last() const { return alerts_.shown().back(); }
};

TEST_F(AlertsTest, EachFormIsRecordedWithItsScriptedAnswer) {
  alerts_.Answer({2, 3, 2, 1});
  EXPECT_EQ(procs_.ShowAlert("Replace existing macro?", "No", "Yes", ""), 2);
  EXPECT_EQ(last().form, AlertForm::kAlert);
  EXPECT_EQ(last().buttons, (std::vector<std::string>{"No", "Yes", ""}));

  EXPECT_EQ(procs_.ShowAlertOfKind("Save changes?", "Yes", "No", "Cancel", lm::kAlertQuestion), 3);
  EXPECT_EQ(last().form, AlertForm::kOfKind);
  EXPECT_EQ(last().kind, 473);
  EXPECT_EQ(last().answer, 3);

  int16_t dontShow = 7;
  alerts_.AnswerDontShow({true});
  EXPECT_EQ(procs_.ShowButtonAlert("Really?", "Continue", "Cancel", "", lm::kAlertNote, &dontShow), 2);
  EXPECT_EQ(dontShow, 1);
  EXPECT_EQ(last().form, AlertForm::kButton);
  EXPECT_EQ(last().kind, 475);
  EXPECT_TRUE(last().dontShow);

  EXPECT_EQ(procs_.ConfirmCommand("perform wrap"), 1);
  EXPECT_EQ(last().form, AlertForm::kConfirm);
  EXPECT_NE(last().message.find("perform wrap"), std::string::npos);

  EXPECT_EQ(alerts_.shown().size(), 4u);
}

TEST_F(AlertsTest, WithoutAScriptTheFirstButtonIsPressed) {
  int16_t dontShow = 5;
  EXPECT_EQ(procs_.ShowAlertOfKind("Nothing to export.", "OK", "", "", lm::kAlertStop), 1);
  EXPECT_EQ(procs_.ShowButtonAlert("Missing file.", "Ok", "", "", 0, &dontShow), 1);
  EXPECT_EQ(dontShow, 0);
  EXPECT_EQ(procs_.ShowButtonAlert("No box to fill.", "Ok", "", "", 0, nullptr), 1);
}

TEST_F(AlertsTest, AnUnansweredTextPromptIsCancelled) {
  // Nobody types: the prompt is cancelled and the buffer left alone.
  char name[32] = "old";
  EXPECT_EQ(procs_.PromptForText("Enter macro name.", "OK", "Cancel", name, 31, 0), 2);
  EXPECT_STREQ(name, "old");
  // A scripted text alone is confirmed with the first button.
  alerts_.AnswerText({"Tree"});
  EXPECT_EQ(procs_.PromptForText("Enter macro name.", "OK", "Cancel", name, 31, 0), 1);
  EXPECT_STREQ(name, "Tree");
  alerts_.Answer({1});
  EXPECT_EQ(procs_.PromptForText("Enter macro name.", "OK", "Cancel", name, 31, 0), 1);
  EXPECT_STREQ(name, "");
}

TEST_F(AlertsTest, ConfirmationRefusedByTheUser) {
  alerts_.Answer({2});
  EXPECT_EQ(procs_.ConfirmCommand("extrude"), 0);
}

TEST_F(AlertsTest, ErrorAlertsSayWhatFailedAndWhy) {
  const struct {
    int16_t error;
    const char* operation;
    const char* detail;
    const char* message;
  } cases[] = {
      {-1, "open the file", "of an unsupported image mode",
       "Could not open the file because of an unsupported image mode. (Error -1)"},
      {-108, "feather the selection", "",
       "Could not feather the selection because there is not enough memory. (Error -108)"},
      {-43, "load the levels settings", "", "Could not load the levels settings. (Error -43)"},
      {0, "define a brush", "the area is empty", "Could not define a brush because the area is empty."},
      {-108, "create macro ", "", "Could not create macro because there is not enough memory. (Error -108)"},
  };
  for (const auto& c : cases) {
    procs_.ShowErrorAlert(c.error, c.operation, c.detail);
    EXPECT_EQ(last().message, c.message);
    EXPECT_EQ(last().form, AlertForm::kError);
    EXPECT_EQ(last().error, c.error);
  }
  // A cancel is the user's choice, not a failure: nothing is shown.
  const size_t before = alerts_.shown().size();
  procs_.ShowErrorAlert(-128, "feather the selection", "");
  EXPECT_EQ(alerts_.shown().size(), before);
}

TEST_F(AlertsTest, TextPromptsTakeTheScriptedTextOnlyOnTheFirstButton) {
  alerts_.Answer({1, 2});
  alerts_.AnswerText({"Blue Steel", "ignored"});
  char name[64] = "Please enter a color name.";
  EXPECT_EQ(procs_.AskForText(name, "OK", "Cancel", name, 63, "Find color", 0), 1);
  EXPECT_STREQ(name, "Blue Steel");
  EXPECT_EQ(last().form, AlertForm::kTextPrompt);
  EXPECT_EQ(last().caption, "Find color");
  EXPECT_EQ(last().text, "Blue Steel");

  EXPECT_EQ(procs_.PromptForText("Enter macro name.", "OK", "Cancel", name, 31, 0), 2);
  EXPECT_STREQ(name, "Blue Steel");  // cancelled: the buffer is left as it was
}

TEST_F(AlertsTest, TypedTextIsCutToTheCallersBuffer) {
  const std::string typed(40, 'n');
  const struct {
    int32_t maxLength;
    size_t kept;
  } cases[] = {{31, 31}, {40, 40}, {0, 0}};
  for (const auto& c : cases) {
    char buffer[48];
    std::memset(buffer, '#', sizeof buffer);
    alerts_.AnswerText({typed});
    procs_.PromptForText("Enter macro name.", "OK", "Cancel", buffer, c.maxLength, 0);
    EXPECT_EQ(std::strlen(buffer), c.kept);
    EXPECT_EQ(buffer[c.kept + 1], '#') << "wrote past maxLength + 1 bytes";
  }
  char untouched[4] = "abc";
  alerts_.AnswerText({typed});
  procs_.PromptForText("Name?", "OK", "Cancel", untouched, -1, 0);
  EXPECT_STREQ(untouched, "abc");
}

TEST_F(AlertsTest, MaskedPromptsHandTheTextOnButDoNotRecordIt) {
  alerts_.AnswerText({"s3cret-pw", "s3cret-pw"});
  char typed[20] = "";
  EXPECT_EQ(procs_.ShowTextPromptEx("Please enter the password.", "OK", "Cancel", typed, 19, "Password"), 1);
  EXPECT_STREQ(typed, "s3cret-pw");
  char retyped[20] = "";
  EXPECT_EQ(procs_.ShowTextPrompt("Please reconfirm the new password.", "OK", "Cancel", retyped, 19), 1);
  EXPECT_STREQ(retyped, "s3cret-pw");

  ASSERT_EQ(alerts_.shown().size(), 2u);
  for (const ShownAlert& alert : alerts_.shown()) {
    EXPECT_EQ(alert.form, AlertForm::kMasked);
    std::string everything = alert.message + alert.caption + alert.text;
    for (const std::string& b : alert.buttons) everything += b;
    EXPECT_EQ(everything.find("s3cret"), std::string::npos);
  }
  EXPECT_EQ(alerts_.shown()[0].caption, "Password");
}

TEST_F(AlertsTest, BeepsAreCounted) {
  EXPECT_EQ(alerts_.beepCount(), 0u);
  procs_.MessageBeep(0);
  procs_.MessageBeep(0x30);
  EXPECT_EQ(alerts_.beepCount(), 2u);
  EXPECT_EQ(alerts_.beeps(), (std::vector<uint32_t>{0, 0x30}));
  EXPECT_TRUE(alerts_.shown().empty());
}

}  // namespace
