// Alerts, recorded and answered by the user script.
#include "host/alerts.h"

#include "host/host.h"

namespace lm::host {
namespace {

int16_t ShowAlert(ToolString message, ToolString button1, ToolString button2, ToolString button3) {
  return int16_t(CurrentHost().alerts().Show(message.Text(), {button1.Text(), button2.Text(), button3.Text()}));
}

}  // namespace

Alerts::Alerts(Host& host) { host.procs().ShowAlert = &ShowAlert; }

int Alerts::Show(std::string message, std::vector<std::string> buttons) {
  int answer = 1;
  if (!answers_.empty()) {
    answer = answers_.front();
    answers_.pop_front();
  }
  shown_.push_back({std::move(message), std::move(buttons), answer});
  return answer;
}

}  // namespace lm::host
