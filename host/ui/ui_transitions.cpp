// The slide transitions modules register, and the host's per-slide setting
// that offers them: the current slide takes a transition by its name, with
// the transition's own settings when it had another, and the transition's
// options dialog runs when it has one.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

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

const Ui::RegisteredTransition* FindKind(Host& host, int32_t kind) {
  for (const Ui::RegisteredTransition& known : host.ui().transitions()) {
    if (known.number == kind && host.messages().Live(known.handler) != nullptr) return &known;
  }
  return nullptr;
}

bool WithinRanges(const TransitionRecord& record) {
  return record.speed >= kTransitionSpeedMin && record.speed <= kTransitionSpeedMax && record.delay >= 0 &&
         record.delay <= kTransitionDelayMax && record.direction >= 0 && record.direction <= kTransitionDirectionMax;
}

int32_t EnumerateTransitions(TransitionEntryProc callback, void* state) {
  Host& host = CurrentHost();
  if (callback == nullptr) return 0;
  int32_t heard = 0;
  // A copy: a callback may register or drop transitions meanwhile.
  const std::vector<Ui::RegisteredTransition> known = host.ui().transitions();
  for (const Ui::RegisteredTransition& transition : known) {
    if (host.messages().Live(transition.handler) == nullptr) continue;
    TransitionEntry entry{};
    entry.value = int16_t(heard + 1);
    entry.kind = transition.number;
    const size_t length = std::min(transition.name.size(), sizeof entry.name - 1);
    entry.name[0] = uint8_t(length);
    std::memcpy(entry.name + 1, transition.name.data(), length);
    ++heard;
    if (callback(&entry, state) != 0) break;
  }
  return heard;
}

int32_t GetTransitionKindAt(int32_t position) {
  Host& host = CurrentHost();
  int32_t place = 0;
  for (const Ui::RegisteredTransition& known : host.ui().transitions()) {
    if (host.messages().Live(known.handler) == nullptr) continue;
    if (++place == position) return known.number;
  }
  return 0;
}

int32_t GetDefaultTransition(int32_t kind, PageTransition* transition) {
  Host& host = CurrentHost();
  const Ui::RegisteredTransition* known = FindKind(host, kind);
  if (known == nullptr || transition == nullptr) return kBadParameter;
  TransitionRecord record{};
  record.number = kind;
  if (Call(host, known->handler, kTransitionFillDefaults, record) != 1 || !WithinRanges(record)) return kBadParameter;
  *transition = {kind, {record.speed, record.delay, record.direction}, {0, 0}};
  return 0;
}

ProcRecord* GetTransitionHandler(int32_t kind) {
  const Ui::RegisteredTransition* known = FindKind(CurrentHost(), kind);
  return known != nullptr ? known->handler : nullptr;
}

int32_t EditTransitionOptions(int32_t kind, PageTransition* transition) {
  Host& host = CurrentHost();
  const Ui::RegisteredTransition* found = FindKind(host, kind);
  if (found == nullptr || transition == nullptr) return kBadParameter;
  ProcRecord* handler = found->handler;
  TransitionRecord record{};
  record.number = kind;
  record.page = host.services().page->GetCurrentPage();
  if (Call(host, handler, kTransitionHasOptions, record) != 1 || record.hasOptions == 0) return 1;
  if (transition->kind == kind) {
    record.speed = transition->settings[0];
    record.delay = transition->settings[1];
    record.direction = transition->settings[2];
  } else if (Call(host, handler, kTransitionFillDefaults, record) != 1) {
    return kBadParameter;
  }
  const TransitionRecord before = record;
  if (Call(host, handler, kTransitionRunOptions, record) != 1) return 1;
  if (!WithinRanges(record)) return kBadParameter;
  if (std::memcmp(&before, &record, sizeof record) == 0 && transition->kind == kind) return 1;
  *transition = {kind, {record.speed, record.delay, record.direction}, {0, 0}};
  return 0;
}

int32_t DeliverTransitionMessage(ProcRecord* handler, uint32_t code, TransitionRecord* record) {
  if (record == nullptr) return 0;
  return Call(CurrentHost(), handler, code, *record);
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

void InstallTransitionProcs(HostProcs& procs) {
  procs.RegisterTransition = &RegisterTransition;
  procs.EnumerateTransitions = &EnumerateTransitions;
  procs.GetTransitionKindAt = &GetTransitionKindAt;
  procs.GetDefaultTransition = &GetDefaultTransition;
  procs.GetTransitionHandler = &GetTransitionHandler;
  procs.EditTransitionOptions = &EditTransitionOptions;
  procs.DeliverTransitionMessage = &DeliverTransitionMessage;
}

}  // namespace lm::host
