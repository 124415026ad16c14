// Alerts, headless: each one is recorded and answered by the user script.
// With nothing scripted the user presses button 1 and leaves "do not show
// again" unchecked; a text prompt with neither a scripted text nor a
// scripted button is cancelled (button 2), as a user who is not there
// types nothing.
#pragma once

#include <cstdint>
#include <deque>
#include <initializer_list>
#include <string>
#include <vector>

namespace lm::host {

class Host;

// Which host operation showed the alert.
enum class AlertForm {
  kAlert,       // ShowAlert and the host's own alerts
  kError,       // ShowErrorAlert
  kOfKind,      // ShowAlertOfKind
  kButton,      // ShowButtonAlert (with a "do not show again" box)
  kTextPrompt,  // PromptForText, AskForText
  kMasked,      // ShowTextPrompt(Ex): the typed text is not recorded
  kConfirm,     // ConfirmCommand
};

struct ShownAlert {
  std::string message;
  std::vector<std::string> buttons;  // empty texts leave a button out
  int answer = 1;
  AlertForm form = AlertForm::kAlert;
  int32_t kind = 0;       // the icon kind (473, 474, 475) where one was given
  std::string caption;    // text prompts' and message boxes' title
  std::string text;       // what was typed into a text prompt (empty when masked)
  bool dontShow = false;  // the "do not show again" answer
  int16_t error = 0;      // ShowErrorAlert's code
  // The alert tells the user that what they asked for was not done (an
  // error alert, a stop alert with nothing to choose, the host's refusal
  // of a replayed step), rather than informing or asking.
  bool endsAction = false;
};

class Alerts {
 public:
  explicit Alerts(Host& host);

  // The next alerts are answered with these buttons, in order.
  void Answer(std::initializer_list<int> buttons) { answers_.insert(answers_.end(), buttons); }
  // The next text prompts are answered with these texts, in order.
  void AnswerText(std::initializer_list<std::string> texts) { texts_.insert(texts_.end(), texts); }
  // The next "do not show again" boxes are left so, in order.
  void AnswerDontShow(std::initializer_list<bool> checked) { dontShow_.insert(dontShow_.end(), checked); }

  // Scripted answers no alert has taken yet; forgetting them.
  size_t pendingAnswers() const { return answers_.size() + texts_.size(); }
  void ForgetAnswers() {
    answers_.clear();
    texts_.clear();
  }

  // Records the alert and returns the scripted answer.
  int Show(std::string message, std::vector<std::string> buttons);
  // The same for an alert that says the user's action was not done.
  int ShowRefusal(std::string message, std::vector<std::string> buttons);
  // Records `alert` with the scripted button (and, for button alerts, the
  // scripted check box) and returns it as recorded. A text prompt takes the
  // next scripted text into `typed`; a masked prompt's text is not recorded.
  const ShownAlert& Present(ShownAlert alert, std::string* typed = nullptr);

  void Beep(uint32_t type) { beeps_.push_back(type); }

  const std::vector<ShownAlert>& shown() const { return shown_; }
  size_t beepCount() const { return beeps_.size(); }
  const std::vector<uint32_t>& beeps() const { return beeps_; }

 private:
  std::deque<int> answers_;
  std::deque<std::string> texts_;
  std::deque<bool> dontShow_;
  std::vector<ShownAlert> shown_;
  std::vector<uint32_t> beeps_;
};

}  // namespace lm::host
