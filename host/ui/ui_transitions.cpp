// The slide transitions modules register, and the host's per-slide setting
// that offers them: the current slide takes a transition by its name, with
// the transition's own settings when it had another, and the transition's
// options dialog runs when it has one.
#include <cstring>
#include <string>

#include "host/host.h"
#include "host/messages.h"
#include "host/ui.h"
#include "sdk/procs/layout_types.h"
#include "sdk/services/page_service.h"
#include "sdk/transition_records.h"
#include "ui_internal.h"

namespace lm::host {
namespace {

constexpr int32_t kBadParameter = -50;

int32_t RegisterTransition(ProcRecord* handler, int32_t number, const uint8_t* name, int32_t) {
  Host& host = CurrentHost();
  if (host.messages().Live(handler) == nullptr || number < 1 || name == nullptr || name[0] == 0) return kBadParameter;
  if (host.messages().Live(handler)->data.size() < sizeof(TransitionRecord)) return kBadParameter;
  std::string text(reinterpret_cast<const char*>(name + 1), name[0]);
  auto& transitions = host.ui().transitions();
  // A number registered again takes its new handler and name.
  for (Ui::RegisteredTransition& known : transitions) {
    if (known.number != number) continue;
    known = {handler, number, std::move(text)};
    return 0;
  }
  transitions.push_back({handler, number, std::move(text)});
  return 0;
}

// Calls the handler with `record` as its data and reads its answers back.
int32_t Call(Host& host, ProcRecord* handler, uint32_t code, TransitionRecord& record) {
  ProcRecord* live = host.messages().Live(handler);
  if (live == nullptr || live->data.size() < sizeof record) return 0;
  std::memcpy(live->data.data(), &record, sizeof record);
  const int32_t answer = host.messages().CallListener(handler, code, nullptr);
  if ((live = host.messages().Live(handler)) != nullptr && live->data.size() >= sizeof record)
    std::memcpy(&record, live->data.data(), sizeof record);
  return answer;
}

}  // namespace

std::string Ui::ChooseSlideTransition(const std::string& name) {
  if (name == "Preview") return PreviewSlideTransition();
  const RegisteredTransition* chosen = nullptr;
  std::string names;
  for (const RegisteredTransition& known : transitions_) {
    if (host_.messages().Live(known.handler) == nullptr) continue;
    if (known.name == name) chosen = &known;
    names += (names.empty() ? "\"" : ", \"") + known.name + "\"";
  }
  if (chosen == nullptr)
    return "no slide transition \"" + name + "\" (registered: " + (names.empty() ? "none" : names) + ")";
  PageService& pages = *host_.services().page;
  const PageRef page = pages.GetCurrentPage();
  PageTransition transition{};
  if (page == 0 || pages.GetPageTransition(page, &transition) != 0) return "there is no current slide";
  const RegisteredTransition registered = *chosen;
  TransitionRecord record{};
  record.number = registered.number;
  record.page = page;
  if (transition.kind != registered.number) {
    if (Call(host_, registered.handler, kTransitionFillDefaults, record) != 1)
      return "the transition \"" + name + "\" gave no settings";
    transition = {registered.number, {record.speed, record.delay, record.direction}, {0, 0}};
    if (pages.SetPageTransition(page, &transition) != 0) return "the slide keeps no transition";
  }
  record.hasOptions = 0;
  if (Call(host_, registered.handler, kTransitionHasOptions, record) == 1 && record.hasOptions != 0)
    Call(host_, registered.handler, kTransitionRunOptions, record);
  return "";
}

std::string Ui::PreviewSlideTransition() {
  PageService& pages = *host_.services().page;
  const PageRef page = pages.GetCurrentPage();
  PageTransition transition{};
  if (page == 0 || pages.GetPageTransition(page, &transition) != 0) return "there is no current slide";
  for (const RegisteredTransition& known : transitions_) {
    if (known.number != transition.kind || host_.messages().Live(known.handler) == nullptr) continue;
    TransitionRecord record{
        transition.kind, transition.settings[0], transition.settings[1], transition.settings[2], 0, 0, page};
    return Call(host_, known.handler, kTransitionPreview, record) == 1 ? "" : "the transition gave no preview";
  }
  return "the slide's transition " + std::to_string(transition.kind) + " is not registered";
}

void InstallTransitionProcs(HostProcs& procs) { procs.RegisterTransition = &RegisterTransition; }

}  // namespace lm::host
