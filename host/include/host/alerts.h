// Alerts, headless: each one is recorded and answered by the user script
// (button 1 when the script says nothing).
#pragma once

#include <deque>
#include <string>
#include <vector>

namespace lm::host {

class Host;

struct ShownAlert {
  std::string message;
  std::vector<std::string> buttons;  // empty texts leave a button out
  int answer = 1;
};

class Alerts {
 public:
  explicit Alerts(Host& host);

  // The next alerts are answered with these buttons, in order.
  void Answer(std::initializer_list<int> buttons) { answers_.insert(answers_.end(), buttons); }
  // Records the alert and returns the scripted answer.
  int Show(std::string message, std::vector<std::string> buttons);

  const std::vector<ShownAlert>& shown() const { return shown_; }

 private:
  std::deque<int> answers_;
  std::vector<ShownAlert> shown_;
};

}  // namespace lm::host
