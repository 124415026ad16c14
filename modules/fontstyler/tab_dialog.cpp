// The Tabs dialog.
#include "tab_dialog.h"

#include <cstring>

#include "fontstyler_ids.h"
#include "platform/windows.h"
#include "ruler_editing.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::fontstyler {
namespace {

void ShowState(DialogWindow* window, const TabDialogState& state) {
  HostProcs& host = Host();
  for (int16_t kind = 0; kind <= kTabComma; ++kind)
    host.SetDialogItemValue(window, kItemTabKindFirst + kind, kind == state.kind ? 1.0 : 0.0);
  host.SetDialogItemText(window, kItemTabLeader, state.leader);
  host.SetDialogItemValue(window, kItemTabPosition, state.position);
}

void InitTabDialog(DialogWindow* window, const TabDialogState& state) {
  HostProcs& host = Host();
  EditItemSetup position{};
  position.itemId = kItemTabPosition;
  position.minimum = 0;
  position.maximum = DoubleToFixed(kMaxTabPosition);
  position.step = DoubleToFixed(0.01);
  position.word32 = 1;
  position.kind = kEditKindNumber;
  position.decimals = 2;
  position.word84 = 1;
  host.InitEditItem(window, &position);
  EditItemSetup leader{};
  leader.itemId = kItemTabLeader;
  leader.maximum = DoubleToFixed(256.0);
  leader.kind = kEditKindText;
  leader.word84 = 1;
  host.InitEditItem(window, &leader);
  uint8_t unit[32] = {};
  if (host.GetDocumentUnitName(unit) == 0 && unit[0] > 0 && unit[0] < sizeof unit) {
    host.SetDialogItemText(window, kItemTabUnit, std::string(reinterpret_cast<char*>(unit + 1), unit[0]).c_str());
  }
  ShowState(window, state);
}

int32_t TabDialogHit(DialogWindow* window, int32_t item, TabDialogState& state) {
  HostProcs& host = Host();
  if (item >= kItemTabKindFirst && item <= kItemTabKindFirst + kTabComma) {
    state.kind = int16_t(item - kItemTabKindFirst);
    ShowState(window, state);
    return 1;
  }
  if (item == kItemTabPosition) {
    // Typed or played values outside the field's range are refused too.
    const double position = host.GetDialogItemValue(window, kItemTabPosition);
    if (position >= 0 && position <= kMaxTabPosition) {
      state.position = position;
    } else {
      host.MessageBeep(0);
      host.SetDialogItemValue(window, kItemTabPosition, state.position);
    }
    return 1;
  }
  if (item == kItemTabLeader) {
    host.GetDialogItemText(window, kItemTabLeader, state.leader, int32_t(sizeof state.leader));
    return 1;
  }
  if (item == kItemTabDelete) {
    state.remove = true;
    host.CloseDialog(window, kItemTabDelete);
    return 1;
  }
  return 0;
}

}  // namespace

double DocumentUnitLength() {
  Fixed length = 0;
  int16_t scale = 1;
  if (Host().GetDocumentUnitScale(&length, &scale) != 0 || length <= 0) return 72.0;
  return FixedToDouble(length);
}

void LeaderText(uint16_t leader, char (&text)[256]) {
  std::memset(text, 0, sizeof text);
  if (leader == 0) return;
  if (leader < 256) {
    text[0] = char(leader);
    return;
  }
  std::memcpy(text, &leader, sizeof leader);
}

uint16_t LeaderOf(const char* text) {
  if (text == nullptr || text[0] == 0) return 0;
  const bool wide = ModuleHostGlobals->doubleByteText != 0 && Host().GetCharByteType(text, 0) != 0 && text[1] != 0;
  if (!wide) return uint8_t(text[0]);
  uint16_t leader = 0;
  std::memcpy(&leader, text, sizeof leader);
  return leader;
}

const DialogTable<TabDialogState> kTabDialogEvents =
    DialogTable<TabDialogState>{}
        .On<TM_DIALOG_INIT>([](TabDialogState& state, DialogWindow* window, int32_t) {
          InitTabDialog(window, state);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(
            [](TabDialogState& state, DialogWindow* window, int32_t item) { return TabDialogHit(window, item, state); })
        // Typing in the leader field tells only of the change.
        .On<TM_DIALOG_CHANGED>([](TabDialogState& state, DialogWindow* window, int32_t item) {
          return item == kItemTabLeader ? TabDialogHit(window, item, state) : 0;
        });

int32_t TabDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kTabDialogEvents.Dispatch(window, item, code, extra);
}

bool RunTabDialog(TabDialogState& state) {
  TabDialogState copy = state;
  char title[sizeof DialogRecord::title] = {};
  platform::LoadStringA(ModuleInstance, kStrTabsTitle, title, 30);
  DialogRecord record = ModuleDialogRecord(kTabDialog, Guarded<&TabDialogProc>, &copy, title);
  record.flags[0] = 1;
  if (Host().RunModalDialog(&record) == 0) return false;
  state = copy;
  return true;
}

void EditTabInDialog(const RulerReading& reading, const TabStop& tab) {
  const double unit = DocumentUnitLength();
  TabDialogState state;
  state.position = FixedToDouble(tab.position) / unit;
  state.kind = tab.kind;
  LeaderText(tab.leader, state.leader);
  if (!RunTabDialog(state)) return;
  TabChange change{tab.position, TabStop{DoubleToFixed(state.position * unit), state.kind, LeaderOf(state.leader), 0},
                   state.remove};
  SetParagraphRulers(reading, ChangedRulers(reading.paragraphs, change), kHostStrChangeTabs);
}

}  // namespace lm::fontstyler
