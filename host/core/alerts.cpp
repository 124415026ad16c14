// Alerts, recorded and answered by the user script.
#include "host/alerts.h"

#include <algorithm>
#include <cstring>

#include "host/host.h"
#include "host/strings.h"
#include "platform/strings.h"
#include "sdk/action_replay.h"

namespace lm::host {
namespace {

constexpr int16_t kCancelled = -128;
constexpr int16_t kOutOfMemory = -108;

Alerts& State() { return CurrentHost().alerts(); }

// A stop alert that leaves the user nothing to choose says that what they
// asked for was not done; one with a choice asks.
bool IsStopNotice(const ShownAlert& alert) {
  const auto given = std::count_if(alert.buttons.begin(), alert.buttons.end(),
                                   [](const std::string& button) { return !button.empty(); });
  return alert.kind == kAlertStop && given <= 1;
}

// The host's text of `id`, as modules load it.
std::string HostText(uint32_t id) {
  char text[256] = {};
  platform::LoadStringA(&kHostResources, id, text, sizeof text);
  return text;
}

int16_t ShowAlert(ToolString message, ToolString button1, ToolString button2, ToolString button3) {
  // Continue or Stop, the choice of a replayed step that cannot run here:
  // the step is not done whichever the user takes.
  const bool cannotRun = HostText(kActionContinueText) == button1.Text() && HostText(kActionStopText) == button2.Text();
  if (cannotRun) return int16_t(State().ShowRefusal(message.Text(), {button1.Text(), button2.Text(), button3.Text()}));
  return int16_t(State().Show(message.Text(), {button1.Text(), button2.Text(), button3.Text()}));
}

std::string ErrorMessage(int16_t error, const std::string& operation, const std::string& detail) {
  // Operation texts may end in a blank of their own ("create macro ").
  std::string what = operation;
  while (!what.empty() && what.back() == ' ') what.pop_back();
  std::string message = "Could not " + (what.empty() ? std::string("complete the operation") : what);
  if (!detail.empty()) {
    message += " because " + detail;
  } else if (error == kOutOfMemory) {
    message += " because there is not enough memory";
  }
  if (message.back() != '.') message += '.';
  if (error != 0) message += " (Error " + std::to_string(error) + ")";
  return message;
}

void ShowErrorAlert(int16_t error, ToolString operation, ToolString detail) {
  // The user cancelled: telling them that it failed would be wrong.
  if (error == kCancelled) return;
  ShownAlert alert;
  alert.message = ErrorMessage(error, operation.Text(), detail.Text());
  alert.buttons = {"OK", "", ""};
  alert.form = AlertForm::kError;
  alert.error = error;
  alert.endsAction = true;
  State().Present(std::move(alert));
}

int16_t ShowAlertOfKind(ToolString message, ToolString button1, ToolString button2, ToolString button3, int32_t kind) {
  ShownAlert alert;
  alert.message = message.Text();
  alert.buttons = {button1.Text(), button2.Text(), button3.Text()};
  alert.form = AlertForm::kOfKind;
  alert.kind = kind;
  alert.endsAction = IsStopNotice(alert);
  return int16_t(State().Present(std::move(alert)).answer);
}

int16_t ShowButtonAlert(ToolString message, ToolString button1, ToolString button2, ToolString button3, int32_t kind,
                        int16_t* dontShow) {
  ShownAlert alert;
  alert.message = message.Text();
  alert.buttons = {button1.Text(), button2.Text(), button3.Text()};
  alert.form = AlertForm::kButton;
  alert.kind = kind;
  alert.endsAction = IsStopNotice(alert);
  const ShownAlert& shown = State().Present(std::move(alert));
  if (dontShow != nullptr) *dontShow = shown.dontShow ? 1 : 0;
  return int16_t(shown.answer);
}

// Puts the typed text into the caller's buffer of maxLength + 1 bytes, cut to
// fit; a negative length leaves the buffer alone.
void StoreTyped(const std::string& typed, char* text, int32_t maxLength) {
  if (text == nullptr || maxLength < 0) return;
  const size_t length = std::min(typed.size(), size_t(maxLength));
  std::memcpy(text, typed.data(), length);
  text[length] = '\0';
}

int16_t AskText(AlertForm form, ToolString message, ToolString button1, ToolString button2, char* text,
                int32_t maxLength, const char* caption) {
  ShownAlert alert;
  alert.message = message.Text();
  alert.buttons = {button1.Text(), button2.Text(), ""};
  alert.form = form;
  alert.caption = caption;
  std::string typed;
  const int answer = State().Present(std::move(alert), &typed).answer;
  if (answer == 1) StoreTyped(typed, text, maxLength);
  return int16_t(answer);
}

int16_t PromptForText(ToolString message, ToolString button1, ToolString button2, char* text, int32_t maxLength,
                      int32_t /*reserved*/) {
  return AskText(AlertForm::kTextPrompt, message, button1, button2, text, maxLength, "");
}

int16_t AskForText(ToolString message, ToolString button1, ToolString button2, char* text, int32_t maxLength,
                   ToolString caption, int32_t /*reserved*/) {
  return AskText(AlertForm::kTextPrompt, message, button1, button2, text, maxLength, caption.Text());
}

int16_t ShowTextPrompt(ToolString message, ToolString button1, ToolString button2, char* text, int32_t maxLength) {
  return AskText(AlertForm::kMasked, message, button1, button2, text, maxLength, "");
}

int16_t ShowTextPromptEx(ToolString message, ToolString button1, ToolString button2, char* text, int32_t maxLength,
                         ToolString caption) {
  return AskText(AlertForm::kMasked, message, button1, button2, text, maxLength, caption.Text());
}

int16_t ConfirmCommand(ToolString action) {
  ShownAlert alert;
  alert.message = std::string("Do you want to ") + action.Text() + "?";
  alert.buttons = {"OK", "Cancel", ""};
  alert.form = AlertForm::kConfirm;
  alert.kind = kAlertQuestion;
  return State().Present(std::move(alert)).answer == 1 ? 1 : 0;
}

void MessageBeep(uint32_t type) { State().Beep(type); }

}  // namespace

Alerts::Alerts(Host& host) {
  HostProcs& procs = host.procs();
  procs.ShowAlert = &ShowAlert;
  procs.ShowErrorAlert = &ShowErrorAlert;
  procs.ShowAlertOfKind = &ShowAlertOfKind;
  procs.ShowButtonAlert = &ShowButtonAlert;
  procs.PromptForText = &PromptForText;
  procs.AskForText = &AskForText;
  procs.ShowTextPrompt = &ShowTextPrompt;
  procs.ShowTextPromptEx = &ShowTextPromptEx;
  procs.ConfirmCommand = &ConfirmCommand;
  procs.MessageBeep = &MessageBeep;
}

int Alerts::Show(std::string message, std::vector<std::string> buttons) {
  ShownAlert alert;
  alert.message = std::move(message);
  alert.buttons = std::move(buttons);
  return Present(std::move(alert)).answer;
}

int Alerts::ShowRefusal(std::string message, std::vector<std::string> buttons) {
  ShownAlert alert;
  alert.message = std::move(message);
  alert.buttons = std::move(buttons);
  alert.endsAction = true;
  return Present(std::move(alert)).answer;
}

const ShownAlert& Alerts::Present(ShownAlert alert, std::string* typed) {
  const bool prompt = alert.form == AlertForm::kTextPrompt || alert.form == AlertForm::kMasked;
  // Nobody there to type: an unanswered prompt is cancelled rather than
  // confirmed with nothing in it, which a caller may ask again for.
  if (prompt && answers_.empty() && texts_.empty()) alert.answer = 2;
  if (!answers_.empty()) {
    alert.answer = answers_.front();
    answers_.pop_front();
  }
  if (prompt) {
    std::string text;
    if (!texts_.empty()) {
      text = std::move(texts_.front());
      texts_.pop_front();
    }
    if (typed != nullptr) *typed = text;
    // A masked answer is a secret: it goes to the caller and nowhere else.
    if (alert.form == AlertForm::kTextPrompt) alert.text = std::move(text);
  }
  if (alert.form == AlertForm::kButton && !dontShow_.empty()) {
    alert.dontShow = dontShow_.front();
    dontShow_.pop_front();
  }
  shown_.push_back(std::move(alert));
  return shown_.back();
}

}  // namespace lm::host
