#include "dim_standards_dialog.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "dim_dialog_fields.h"
#include "dim_standards.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/tool_string.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"

namespace lm::calipers {
namespace {

using Kind = DialogItemKind;

constexpr int32_t kStandardsStrTitle = 2016;
constexpr int32_t kStrNewTitle = 2017;
constexpr int32_t kStrDeleteTitle = 2018;
constexpr int32_t kStrFirstBuiltIn = 2100;
constexpr int32_t kStrSeparator = 2105;
constexpr int32_t kStrFirstUnit = 900;
constexpr int32_t kBuiltInCount = 5;
constexpr int32_t kSeparatorEntry = 6;
constexpr int32_t kFirstUserEntry = 7;
constexpr Fixed kPointsPerCentimetre = 1857713;  // 28.34645669
// The host measures an inch as 72 document points.
constexpr int32_t kPointsPerInch = 72;

// The ten values in the order of items 2070 to 2079.
constexpr Fixed DimStandard::*kFields[10] = {
    &DimStandard::witnessExtension,
    &DimStandard::centerExtension,
    &DimStandard::witnessGap,
    &DimStandard::centerGap,
    &DimStandard::textGap,
    &DimStandard::outsideLineLength,
    &DimStandard::centerLength,
    &DimStandard::leadCharacterLength,
    &DimStandard::toleranceSizeScale,
    &DimStandard::toleranceSpaceScale,
};
constexpr int kLengthFields = 8;

constexpr DialogItemTemplate kStandardsItems[] = {
    {Kind::kText, 3001, {10, 10, 26, 120}, "Current standard"},
    {Kind::kPopup, kStdPopup, {8, 124, 28, 260}},
    {Kind::kText, 3002, {34, 10, 50, 120}, "Units"},
    {Kind::kPopup, kStdUnits, {32, 124, 52, 260}},
    {Kind::kText, 3003, {60, 10, 76, 150}, " Witness extension"},
    {Kind::kEdit, 2070, {58, 154, 76, 220}},
    {Kind::kText, 3004, {80, 10, 96, 150}, "Center extension"},
    {Kind::kEdit, 2071, {78, 154, 96, 220}},
    {Kind::kText, 3005, {100, 10, 116, 150}, " Witness gap"},
    {Kind::kEdit, 2072, {98, 154, 116, 220}},
    {Kind::kText, 3006, {120, 10, 136, 150}, "Center gap"},
    {Kind::kEdit, 2073, {118, 154, 136, 220}},
    {Kind::kText, 3007, {140, 10, 156, 150}, "Dimension text gap"},
    {Kind::kEdit, 2074, {138, 154, 156, 220}},
    {Kind::kText, 3008, {160, 10, 176, 150}, "Outside line length"},
    {Kind::kEdit, 2075, {158, 154, 176, 220}},
    {Kind::kText, 3009, {180, 10, 196, 150}, "Center length"},
    {Kind::kEdit, 2076, {178, 154, 196, 220}},
    {Kind::kText, 3010, {200, 10, 216, 150}, "Lead character length"},
    {Kind::kEdit, 2077, {198, 154, 216, 220}},
    {Kind::kText, 3011, {220, 10, 236, 150}, "Tolerance size scale"},
    {Kind::kEdit, 2078, {218, 154, 236, 220}},
    {Kind::kText, 3012, {240, 10, 256, 150}, "Tolerance space scale"},
    {Kind::kEdit, 2079, {238, 154, 256, 220}},
    {Kind::kPopup, kStdMenuButton, {266, 10, 286, 120}, "Save/Delete"},
    {Kind::kButton, 2, {266, 130, 286, 190}, "Cancel"},
    {Kind::kButton, 1, {266, 200, 286, 260}, "OK"},
};
constexpr DialogTemplate kStandardsTemplate = {kStdDialog, "Dimension Standards", 270, 294,
                                               ResourceList(kStandardsItems)};

constexpr DialogItemTemplate kNameItems[] = {
    {Kind::kText, 3020, {12, 10, 28, 50}, "Name"},
    {Kind::kEdit, kStdNameField, {10, 54, 30, 200}},
    {Kind::kButton, 2, {40, 80, 60, 136}, "Cancel"},
    {Kind::kButton, 1, {40, 144, 60, 200}, "OK"},
};
constexpr DialogTemplate kNameTemplate = {kStdNameDialog, "New Standard", 210, 68, ResourceList(kNameItems)};

constexpr DialogItemTemplate kDeleteItems[] = {
    {Kind::kText, 3021, {12, 10, 28, 50}, "Name"},
    {Kind::kPopup, kStdNamePopup, {10, 54, 30, 200}},
    {Kind::kButton, 2, {40, 80, 60, 136}, "Cancel"},
    {Kind::kButton, 1, {40, 144, 60, 200}, "OK"},
};
constexpr DialogTemplate kDeleteTemplate = {kStdDeleteDialog, "Delete Standard", 210, 68, ResourceList(kDeleteItems)};

constexpr MenuItemTemplate kMenuItems[] = {{kStdSaveAs, "Save standards as..."}, {kStdDelete, "Delete standards..."}};
constexpr MenuTemplate kMenu = {kStdMenu, "SaveDelStd", ResourceList(kMenuItems)};

// What the manager edits: copies that reach the caller and the block on OK.
struct StandardsSession {
  DimToolData data;
  std::vector<DimStandard> users;
  int32_t entry;  // the standards pop-up's current entry
};

// The name dialogs' record: the name, and the pop-up entry going in (the
// chosen user standard, 1-based, coming out of the delete dialog).
struct NameRecord {
  char name[20];
  int32_t entry;
};

std::string StringOf(int32_t id) { return ToolString().FromResource(id).Text(); }

// A name as it fits the standard's field: at most 19 characters.
void CopyName(char (&to)[20], const std::string& from) {
  std::memset(to, 0, sizeof to);
  std::strncpy(to, from.c_str(), sizeof to - 1);
}

bool SameName(const char* a, const char* b) { return std::strncmp(a, b, 20) == 0; }

void AddEntry(MenuHandle menu, const std::string& text, int32_t command) {
  Host().InsertItemIntoMenu(menu, Host().NewMenuItem(text.c_str(), 0, command), 0);
}

// Entries 1-5 the built-in standards, 6 the separator and the user
// standards from 7 on; with `builtIns` false only the user standards.
void FillStandardsPopup(DialogWindow* window, int32_t item, const std::vector<DimStandard>& users, bool builtIns) {
  MenuHandle menu = Host().NewMenu("kDimStandards", 0, 0);
  int32_t command = 1;
  if (builtIns) {
    for (int32_t i = 0; i < kBuiltInCount; ++i) AddEntry(menu, StringOf(kStrFirstBuiltIn + i), command++);
    if (!users.empty()) AddEntry(menu, StringOf(kStrSeparator), command++);
  }
  for (const DimStandard& user : users) AddEntry(menu, std::string(user.name, strnlen(user.name, 20)), command++);
  InitMenuItem(window, int16_t(item), menu);
}

void FillUnitsPopup(DialogWindow* window) {
  MenuHandle menu = Host().NewMenu("kDimStandardUnits", 0, 0);
  for (int32_t i = 0; i < 4; ++i) AddEntry(menu, StringOf(kStrFirstUnit + i), i + 1);
  InitMenuItem(window, kStdUnits, menu);
}

bool LoadStandardForItem(const StandardsSession& session, int32_t entry, DimStandard& out) {
  if (entry >= 1 && entry <= kBuiltInCount) {
    BuiltInStandard(out, kStrFirstBuiltIn - 1 + entry);
    out.spare1 = out.spare2 = 0;
    return true;
  }
  const int32_t user = entry - kFirstUserEntry;
  if (user < 0 || user >= int32_t(session.users.size())) return false;
  out = session.users[size_t(user)];
  return true;
}

// The entry of the standard's name: a built-in one first, then the user
// standards in order; ANSI without a match.
int32_t FindStandardItem(const std::vector<DimStandard>& users, const DimStandard& standard) {
  for (int32_t i = 0; i < kBuiltInCount; ++i) {
    char name[20];
    CopyName(name, StringOf(kStrFirstBuiltIn + i));
    if (SameName(name, standard.name)) return i + 1;
  }
  for (size_t i = 0; i < users.size(); ++i)
    if (SameName(users[i].name, standard.name)) return kFirstUserEntry + int32_t(i);
  return 1;
}

void ShowStandard(DialogWindow* window, const DimStandard& standard) {
  Host().SetDialogItemValue(window, kStdUnits, standard.units);
  for (int i = 0; i < 10; ++i)
    Host().SetDialogItemValue(window, kStdWitnessExtension + i, FixedToDouble(standard.*kFields[i]));
}

// Units and the ten values as the dialog shows them; reserved values 0.
DimStandard StandardFromDialog(DialogWindow* window, const DimStandard& named) {
  DimStandard standard = named;
  standard.units = uint16_t(Host().GetDialogItemValue(window, kStdUnits));
  for (int i = 0; i < 10; ++i)
    standard.*kFields[i] = DoubleToFixed(Host().GetDialogItemValue(window, kStdWitnessExtension + i));
  standard.spare1 = standard.spare2 = 0;
  return standard;
}

bool StandardDiffersFromStored(const StandardsSession& session, const DimStandard& standard, int32_t entry) {
  DimStandard stored{};
  if (!LoadStandardForItem(session, entry, stored)) return true;
  if (stored.units != standard.units) return true;
  for (const auto field : kFields)
    if (stored.*field != standard.*field) return true;
  return false;
}

std::string EntryName(const StandardsSession& session, int32_t entry) {
  DimStandard standard{};
  if (!LoadStandardForItem(session, entry, standard)) return "";
  return std::string(standard.name, strnlen(standard.name, 20));
}

void ShowEntry(DialogWindow* window, StandardsSession& session, int32_t entry) {
  session.entry = entry;
  FillStandardsPopup(window, kStdPopup, session.users, true);
  Host().SetDialogItemValue(window, kStdPopup, entry);
}

// --- the name dialogs

int32_t NewStandardProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* record = static_cast<NameRecord*>(Host().GetDialogUserData(window));
  if (record == nullptr) return 0;
  auto take = [&] {
    char text[256] = {};
    Host().GetDialogItemText(window, kStdNameField, text, sizeof text);
    CopyName(record->name, text);
  };
  if (code == TM_DIALOG_INIT) {
    Host().InitPushButtonItem(window, 1);
    Host().InitPushButtonItem(window, 2);
    Host().SetDialogItemFocus(window, kStdNameField);
    Host().SetDialogItemText(window, kStdNameField, record->name);
    return 1;
  }
  if (code == TM_DIALOG_CHANGED && item == kStdNameField) take();
  if (code == TM_DIALOG_ITEM_HIT && item == 1) {
    take();
    return record->name[0] == '\0' ? 1 : 0;  // an empty name keeps the dialog open
  }
  return 0;
}

// The delete dialog lists the user standards behind its name record.
struct DeleteRecord {
  NameRecord record;
  const std::vector<DimStandard>* users;
};

int32_t DeleteStandardProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* data = static_cast<DeleteRecord*>(Host().GetDialogUserData(window));
  if (data == nullptr) return 0;
  NameRecord& record = data->record;
  if (code == TM_DIALOG_INIT) {
    FillStandardsPopup(window, kStdNamePopup, *data->users, false);
    const int32_t chosen = record.entry - kSeparatorEntry;
    record.entry = chosen >= 1 ? chosen : 0;
    Host().SetDialogItemValue(window, kStdNamePopup, record.entry);
    Host().InitPushButtonItem(window, 1);
    Host().InitPushButtonItem(window, 2);
    return 1;
  }
  if ((code == TM_DIALOG_ITEM_HIT || code == TM_DIALOG_CHANGED) && (item == kStdNamePopup || item == 1))
    record.entry = int32_t(Host().GetDialogItemValue(window, kStdNamePopup));
  return 0;
}

bool RunNameDialog(int16_t id, DialogProc proc, int32_t title, void* data) {
  DialogRecord dialog = ModuleDialogRecord(id, proc, data, StringOf(title).c_str());
  dialog.flags[0] = 1;
  return Host().RunModalDialog(&dialog) == 1;
}

// Saves `standard` under a name, or deletes a user standard, in the
// session's copies; true when the name dialog ended with OK.
bool RunStandardNameDialog(DialogWindow* window, StandardsSession& session, DimStandard& standard, int32_t command) {
  if (command == kStdSaveAs) {
    NameRecord record{};
    if (session.entry >= kFirstUserEntry) CopyName(record.name, std::string(standard.name, strnlen(standard.name, 20)));
    record.entry = session.entry;
    if (!RunNameDialog(kStdNameDialog, Guarded<&NewStandardProc>, kStrNewTitle, &record)) return false;
    if (record.name[0] == '\0') return true;
    if (SameName(record.name, standard.name) && session.entry >= kFirstUserEntry &&
        session.entry - kFirstUserEntry < int32_t(session.users.size())) {
      session.users[size_t(session.entry - kFirstUserEntry)] = standard;
      return true;
    }
    std::memcpy(standard.name, record.name, sizeof standard.name);
    session.users.push_back(standard);
    ShowEntry(window, session, kFirstUserEntry + int32_t(session.users.size()) - 1);
    return true;
  }
  if (command != kStdDelete) return false;
  DeleteRecord record{{{}, session.entry}, &session.users};
  if (!RunNameDialog(kStdDeleteDialog, Guarded<&DeleteStandardProc>, kStrDeleteTitle, &record)) return false;
  const int32_t d = record.record.entry;
  const int32_t count = int32_t(session.users.size());
  if (count == 0 || d < 1 || d > count) return true;
  int32_t entry = session.entry;
  if (entry == d + kSeparatorEntry) {
    entry = 1;
  } else if (entry > d + kSeparatorEntry) {
    --entry;
  }
  session.users.erase(session.users.begin() + (d - 1));
  // Without user standards the separator goes too.
  if (session.users.empty() && entry >= kSeparatorEntry) entry = 1;
  ShowEntry(window, session, entry);
  if (LoadStandardForItem(session, entry, standard)) ShowStandard(window, standard);
  return true;
}

void ConvertStandardUnits(DialogWindow* window, DimStandard& standard, uint16_t oldUnits) {
  const Fixed factor = Host().FixedDiv(StandardPointsPerUnit(oldUnits), StandardPointsPerUnit(standard.units));
  for (int i = 0; i < kLengthFields; ++i) standard.*kFields[i] = Host().FixedMul(standard.*kFields[i], factor);
  ShowStandard(window, standard);
}

void InitStandardsDialog(DialogWindow* window, StandardsSession& session) {
  FillUnitsPopup(window);
  for (int16_t item = kStdWitnessExtension; item < kStdWitnessExtension + kLengthFields; ++item)
    InitNumberField(window, item, -32768, 32767, 0.01, 4);
  InitNumberField(window, 2078, 1, 999, 1, 0);
  InitNumberField(window, kStdToleranceSpace, 1, 999, 1, 0);
  MenuHandle menu = Host().LoadMenuResource(ModuleInstance, kStdMenu, kDimensionOwner);
  if (menu != nullptr) InitMenuItem(window, kStdMenuButton, menu);
  Host().InitPushButtonItem(window, 1);
  Host().InitPushButtonItem(window, 2);
  ShowEntry(window, session, FindStandardItem(session.users, session.data.standard));
  ShowStandard(window, session.data.standard);
}

// The chosen command of the save and delete menu, 0 for none.
int32_t ChosenCommand(DialogWindow* window) {
  MenuHandle menu = Host().GetDialogItemMenu(window, kStdMenuButton);
  const auto position = int32_t(Host().GetDialogItemValue(window, kStdMenuButton));
  MenuHandle chosen = menu != nullptr && position >= 1 ? Host().GetMenuItem(menu, position) : nullptr;
  return chosen != nullptr ? Host().GetMenuItemCommand(chosen) : 0;
}

// Runs a save or delete on the standard the dialog shows, named as the
// current entry.
void RunCommand(DialogWindow* window, StandardsSession& session, int32_t command) {
  DimStandard fresh{};
  CopyName(fresh.name, EntryName(session, session.entry));
  fresh = StandardFromDialog(window, fresh);
  if (RunStandardNameDialog(window, session, fresh, command)) session.data.standard = fresh;
}

int32_t StandardsHit(DialogWindow* window, int32_t item, StandardsSession& session) {
  DimStandard& standard = session.data.standard;
  switch (item) {
    case kStdPopup: {
      const auto entry = int32_t(Host().GetDialogItemValue(window, kStdPopup));
      // The separator loads nothing.
      if (LoadStandardForItem(session, entry, standard)) {
        session.entry = entry;
        ShowStandard(window, standard);
      } else {
        Host().SetDialogItemValue(window, kStdPopup, session.entry);
      }
      return 1;
    }
    case kStdUnits: {
      const uint16_t old = standard.units;
      standard.units = uint16_t(Host().GetDialogItemValue(window, kStdUnits));
      if (standard.units != old) ConvertStandardUnits(window, standard, old);
      return 1;
    }
    case kStdMenuButton: {
      const int32_t command = ChosenCommand(window);
      Host().SetDialogItemValue(window, kStdMenuButton, 0);
      if (command != 0) RunCommand(window, session, command);
      return 1;
    }
    case 1: {
      if (Host().CommitDialogEdits(window, 1) == 0) return 1;
      DimStandard fresh{};
      CopyName(fresh.name, EntryName(session, session.entry));
      fresh = StandardFromDialog(window, fresh);
      if (StandardDiffersFromStored(session, fresh, session.entry)) {
        standard = fresh;
        DimStandard named = fresh;
        if (RunStandardNameDialog(window, session, named, kStdSaveAs)) standard = named;
      }
      return 0;
    }
    default:
      if (item >= kStdWitnessExtension && item <= kStdToleranceSpace) {
        standard.*kFields[item - kStdWitnessExtension] = DoubleToFixed(Host().GetDialogItemValue(window, item));
        return 1;
      }
      return 0;
  }
}

int32_t StandardsProc(DialogWindow* window, int32_t item, uint32_t code, void*) {
  auto* session = static_cast<StandardsSession*>(Host().GetDialogUserData(window));
  if (session == nullptr) return 0;
  if (code == TM_DIALOG_INIT) {
    InitStandardsDialog(window, *session);
    return 1;
  }
  if (code == TM_DIALOG_CHANGED && item >= kStdWitnessExtension && item <= kStdToleranceSpace)
    return StandardsHit(window, item, *session);
  if (code == TM_DIALOG_ITEM_HIT) return StandardsHit(window, item, *session);
  return 0;
}

}  // namespace

Fixed StandardPointsPerUnit(uint16_t units) {
  switch (units) {
    case 2: return kFixedOne;
    case 3: return kPointsPerCentimetre;
    case 4: return IntToFixed(12);
    default: return IntToFixed(kPointsPerInch);
  }
}

bool EditDimStandards(DimToolData& data) {
  StandardsSession session{data, ReadUserStandards(), 1};
  DialogRecord dialog =
      ModuleDialogRecord(kStdDialog, Guarded<&StandardsProc>, &session, StringOf(kStandardsStrTitle).c_str());
  dialog.flags[0] = 1;
  if (Host().RunModalDialog(&dialog) != 1) return false;
  // The user standards are stored first: when the block refuses its new
  // size, the record keeps its count and nothing changes.
  if (UserStandardCount() >= 0 || !session.users.empty()) {
    if (UserStandardCount() < 0) CreateStandardsBlock();
    if (!WriteUserStandards(session.users)) return false;
  }
  session.data.userStandardCount = uint32_t(session.users.size());
  data = session.data;
  return true;
}

const DialogTemplate& StandardsDialogTemplate() { return kStandardsTemplate; }
const DialogTemplate& StandardNameDialogTemplate() { return kNameTemplate; }
const DialogTemplate& StandardDeleteDialogTemplate() { return kDeleteTemplate; }
const MenuTemplate& StandardsMenuTemplate() { return kMenu; }

}  // namespace lm::calipers
