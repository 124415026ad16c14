// The user script's queue.
#include "host/alerts.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/ui.h"

namespace lm::host {

UserScript& UserScript::Add(UserAction action) {
  actions_.push_back(std::move(action));
  return *this;
}

UserScript& UserScript::TypeText(int32_t item, std::string text) {
  UserAction action{UserAction::Kind::kTypeText, item};
  action.text = std::move(text);
  return Add(std::move(action));
}

UserScript& UserScript::SetValue(int32_t item, double value) {
  UserAction action{UserAction::Kind::kSetValue, item};
  action.value = value;
  return Add(std::move(action));
}

UserScript& UserScript::ChooseMenu(int32_t menu, std::string text) {
  UserAction action{UserAction::Kind::kChooseMenu};
  action.menu = menu;
  action.text = std::move(text);
  return Add(std::move(action));
}

UserScript& UserScript::PressKey(uint16_t key, uint32_t modifiers) {
  UserAction action{UserAction::Kind::kPressKey};
  action.key = key;
  action.modifiers = modifiers;
  return Add(std::move(action));
}

UserScript& UserScript::HoldModifiers(uint32_t modifiers) {
  UserAction action{UserAction::Kind::kSetModifiers};
  action.modifiers = modifiers;
  return Add(std::move(action));
}

UserScript& UserScript::AdvanceClock(uint64_t milliseconds) {
  UserAction action{UserAction::Kind::kAdvanceClock};
  action.milliseconds = milliseconds;
  return Add(std::move(action));
}

UserScript& UserScript::ClickRow(int32_t item, int32_t row) {
  UserAction action{UserAction::Kind::kClickRow, item};
  action.value = row;
  return Add(std::move(action));
}

UserScript& UserScript::OpenRow(int32_t item, int32_t row) {
  UserAction action{UserAction::Kind::kOpenRow, item};
  action.value = row;
  return Add(std::move(action));
}

UserScript& UserScript::ScrollList(int32_t item, int32_t topRow) {
  UserAction action{UserAction::Kind::kScrollList, item};
  action.value = topRow;
  return Add(std::move(action));
}

UserScript& UserScript::AnswerAlert(std::initializer_list<int> buttons) {
  CurrentHost().alerts().Answer(buttons);
  return *this;
}

UserScript& UserScript::CancelProgressAt(int32_t update) {
  ui_.status().CancelAt(update);
  return *this;
}

void UserScript::UseScriptedClock() {
  CurrentHost().messages().SetClock([this] { return now_; });
}

UserAction UserScript::Take() {
  UserAction action = std::move(actions_.front());
  actions_.pop_front();
  return action;
}

void UserScript::RunPending() {
  while (!actions_.empty()) {
    const UserAction::Kind kind = actions_.front().kind;
    if (kind == UserAction::Kind::kChooseMenu) {
      UserAction action = Take();
      ui_.ChooseMenuItem(action.menu, action.text);
    } else if (kind == UserAction::Kind::kSetModifiers) {
      ui_.SetModifiers(Take().modifiers);
    } else if (kind == UserAction::Kind::kAdvanceClock) {
      now_ += Take().milliseconds;
      CurrentHost().messages().Idle();
    } else {
      return;  // a dialog action waits for its dialog
    }
  }
}

}  // namespace lm::host
