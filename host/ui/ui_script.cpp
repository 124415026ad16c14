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

UserScript& UserScript::DropDown(int32_t toolbar, int32_t button, std::string choose) {
  UserAction action{UserAction::Kind::kDropDown, toolbar};
  action.value = button;
  action.text = std::move(choose);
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

UserScript& UserScript::ClickColumn(int32_t item, int32_t column) {
  UserAction action{UserAction::Kind::kClickColumn, item};
  action.value = column;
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

namespace {
UserAction Valued(UserAction::Kind kind, int32_t item, double value) {
  UserAction action{kind, item};
  action.value = value;
  return action;
}
}  // namespace

UserScript& UserScript::ClickCell(int32_t grid, int32_t cell) {
  return Add(Valued(UserAction::Kind::kClickCell, grid, cell));
}
UserScript& UserScript::OpenCell(int32_t grid, int32_t cell) {
  return Add(Valued(UserAction::Kind::kOpenCell, grid, cell));
}
UserScript& UserScript::ClosePanel(int32_t panel, int32_t result) {
  return Add(Valued(UserAction::Kind::kClosePanel, panel, result));
}
UserScript& UserScript::TearOffPanel(int32_t panel, int32_t left, int32_t top) {
  UserAction action(UserAction::Kind::kTearOffPanel, panel);
  action.point[0] = left;
  action.point[1] = top;
  return Add(action);
}
UserScript& UserScript::DockPanel(int32_t panel) { return Add(UserAction(UserAction::Kind::kDockPanel, panel)); }
UserScript& UserScript::UndockPanel(int32_t panel) { return Add(UserAction(UserAction::Kind::kUndockPanel, panel)); }
UserScript& UserScript::ChooseTab(int32_t panel, int32_t tab) {
  return Add(Valued(UserAction::Kind::kChooseTab, panel, tab));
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
  CurrentHost().messages().SetClock([this] { return now_; }, [this](uint64_t ms) { now_ += ms; });
}

UserAction UserScript::Take() {
  UserAction action = std::move(actions_.front());
  actions_.pop_front();
  if (action.origin >= 0) lastOrigin_ = action.origin;
  return action;
}

void UserScript::RunPending() {
  using Kind = UserAction::Kind;
  while (!actions_.empty()) {
    switch (actions_.front().kind) {
      case Kind::kChooseMenu:
      case Kind::kSetModifiers:
      case Kind::kAdvanceClock:
      case Kind::kClickCell:
      case Kind::kOpenCell:
      case Kind::kDragCell:
      case Kind::kScrollGrid:
      case Kind::kClosePanel:
      case Kind::kTearOffPanel:
      case Kind::kDockPanel:
      case Kind::kUndockPanel:
      case Kind::kChooseTab: ui_.PerformAnywhere(Take()); break;
      default: return;  // a dialog action waits for its dialog
    }
  }
}

}  // namespace lm::host
