#include "smart_line_manager.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>

#include "fixed_doubles.h"
#include "line_undo.h"
#include "platform/strings.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/undo_service.h"
#include "shell/dialog_table.h"
#include "shell/guard.h"
#include "shell/module_dialog.h"
#include "shell/module_globals.h"
#include "smart_line_record.h"

namespace lm::connector {
namespace {

constexpr int16_t kManagerDialog = 1300;
constexpr int32_t kItemKind = 1400, kItemVerticalStart = 1401, kItemVerticalStop = 1402;
constexpr int32_t kItemValueLabel = 1410, kItemValue = 1411, kItemValueUnit = 1412;
constexpr int32_t kStrTitle = 1500, kStrKindNames = 1510, kStrLength = 1525, kStrAngle = 1526, kStrDegrees = 1527;

std::string Text(int32_t id) {
  char text[256] = {};
  platform::LoadStringA(ModuleInstance, uint32_t(id), text, sizeof text);
  return text;
}

struct ManagerState {
  ObjectRef line;
  int32_t kind;
  int32_t parameter;
  int16_t verticalStart;
  int16_t verticalStop;
  double unit;     // points of the document's unit
  double longest;  // the longest length the document holds, in points
  bool reverseAngles;
};

double Direction(const SmartLineRecord& line) {
  const double d = std::atan2(FixedToDouble(line.end.v - line.start.v), FixedToDouble(line.end.h - line.start.h));
  return d < 0 ? d + 2 * kHalfTurn : d;
}

void SetFlagsInParameter(ManagerState& state) {
  const uint16_t flags[2] = {uint16_t(state.verticalStart), uint16_t(state.verticalStop)};
  std::memcpy(&state.parameter, flags, sizeof flags);
}

void FillItems(ManagerState& state, DialogWindow* window) {
  const HostProcs& host = Host();
  const SmartLineRecord* line = LineRecord(state.line);
  if (line == nullptr) return;
  host.SetDialogItemValue(window, kItemKind, state.kind);
  for (int32_t item : {kItemVerticalStart, kItemVerticalStop, kItemValue, kItemValueLabel, kItemValueUnit}) {
    host.HideDialogItem(window, item);
  }
  if (state.kind == kSmartLineFixedLength) {
    host.SetDialogItemRange(window, kItemValue, 0, state.longest / state.unit);
    state.parameter = host.PointDistance(&line->start, &line->end);
    host.SetDialogItemValue(window, kItemValue, FixedToDouble(state.parameter) / state.unit);
  } else if (state.kind == kSmartLineFixedAngle) {
    host.SetDialogItemRange(window, kItemValue, 0, 360);
    const double direction = Direction(*line);
    state.parameter = DoubleToFixed(direction);
    host.SetDialogItemValue(window, kItemValue, ShownAngle(direction, state.reverseAngles));
  } else if (state.kind == kSmartLineKinked) {
    host.ShowDialogItem(window, kItemVerticalStart);
    host.ShowDialogItem(window, kItemVerticalStop);
    host.SetDialogItemValue(window, kItemVerticalStart, state.verticalStart);
    host.SetDialogItemValue(window, kItemVerticalStop, state.verticalStop);
    SetFlagsInParameter(state);
  }
  if (state.kind != kSmartLineFixedLength && state.kind != kSmartLineFixedAngle) return;
  host.ShowDialogItem(window, kItemValue);
  const bool length = state.kind == kSmartLineFixedLength;
  DocumentSettings settings{};
  if (length) Services().document->GetDocumentSettings(&settings);
  host.SetDialogItemText(window, kItemValueLabel, Text(length ? kStrLength : kStrAngle).c_str());
  host.SetDialogItemText(window, kItemValueUnit, length ? settings.unitName : Text(kStrDegrees).c_str());
  host.ShowDialogItem(window, kItemValueLabel);
  host.ShowDialogItem(window, kItemValueUnit);
}

void InitManager(ManagerState& state, DialogWindow* window) {
  const HostProcs& host = Host();
  MenuHandle menu = host.NewMenu("SMARTLINEKIND", 0, 0);
  for (int32_t kind = kSmartLineBasic; kind <= kSmartLineKinked; ++kind) {
    host.InsertItemIntoMenu(menu, host.NewMenuItem(Text(kStrKindNames + kind - 1).c_str(), 0, 0), 0);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kItemKind;
  host.InitPopupItem(window, kItemKind, &source);
  EditItemSetup setup{};
  setup.itemId = kItemValue;
  setup.kind = kEditKindNumber;
  setup.step = DoubleToFixed(1.0);
  setup.decimals = 2;
  setup.minimum = 0;
  setup.maximum = DoubleToFixed(32767.0);
  host.InitEditItem(window, &setup);
  host.InitCheckBoxItem(window, kItemVerticalStart);
  host.InitCheckBoxItem(window, kItemVerticalStop);
  host.InitPushButtonItem(window, 2);
  host.InitPushButtonItem(window, 1);
  FillItems(state, window);
}

int32_t ManagerItem(ManagerState& state, DialogWindow* window, int32_t item) {
  const double value = Host().GetDialogItemValue(window, item);
  switch (item) {
    case kItemKind:
      state.kind = int32_t(value);
      FillItems(state, window);
      return 1;
    case kItemVerticalStart:
    case kItemVerticalStop:
      (item == kItemVerticalStart ? state.verticalStart : state.verticalStop) = value != 0 ? 1 : 0;
      SetFlagsInParameter(state);
      return 1;
    case kItemValue:
      if (state.kind == kSmartLineFixedLength) {
        // A length from nothing to the document's size.
        state.parameter = DoubleToFixed(std::clamp(value * state.unit, 0.0, state.longest));
      } else if (state.kind == kSmartLineFixedAngle) {
        state.parameter = DoubleToFixed(EnteredDirection(value, state.reverseAngles));
      }
      return 1;
    default: return 0;
  }
}

const DialogTable<ManagerState> kManagerEvents = DialogTable<ManagerState>{}
                                                     .On<TM_DIALOG_INIT>([](ManagerState& s, DialogWindow* w, int32_t) {
                                                       InitManager(s, w);
                                                       return 1;
                                                     })
                                                     .On<TM_DIALOG_ITEM_HIT>(&ManagerItem)
                                                     .On<TM_DIALOG_ITEM_CHANGED>(&ManagerItem);

int32_t ManagerDialogProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kManagerEvents.Dispatch(window, item, code, extra);
}

// The line's end put back on the direction from its start, or moved so
// that its length is the parameter.
void Reshape(SmartLineRecord& line) {
  if (line.kind == kSmartLineFixedAngle) {
    const double length = FixedToDouble(Host().PointDistance(&line.start, &line.end));
    const double angle = FixedToDouble(line.parameter);
    const Fixed l = DoubleToFixed(length);
    if (std::fabs(angle - kHalfTurn / 2) < kTwoDegrees) {
      line.end = {line.start.v + l, line.start.h};
    } else if (std::fabs(angle - 3 * kHalfTurn / 2) < kTwoDegrees) {
      line.end = {line.start.v - l, line.start.h};
    } else {
      line.end = {line.start.v + DoubleToFixed(std::sin(angle) * length),
                  line.start.h + DoubleToFixed(std::cos(angle) * length)};
    }
    return;
  }
  const Fixed length = Host().PointDistance(&line.end, &line.start);
  const Fixed f = line.parameter == 0 || length == 0 ? 0 : Host().FixedDiv(line.parameter, length);
  line.end = {line.start.v + Host().FixedMul(f, line.end.v - line.start.v),
              line.start.h + Host().FixedMul(f, line.end.h - line.start.h)};
}

}  // namespace

int32_t ShownAngle(double direction, bool reverse) {
  const int32_t a = int16_t(direction * 180 / kHalfTurn);
  return reverse ? (360 - a % 360) % 360 : (a + 90) % 360;
}

double EnteredDirection(double shown, bool reverse) {
  int32_t a = int16_t(shown) % 360;
  if (a < 0) a += 360;
  a = reverse ? (360 - a) % 360 : (a + 270) % 360;
  return a / 180.0 * kHalfTurn;
}

bool ApplyManagerChanges(ObjectRef line, int32_t kind, int32_t parameter) {
  UndoService& undo = *Services().undo;
  int32_t status = undo.BeginUndoGroup();
  if (status != 0) return false;
  SmartLineRecord* record = LineRecord(line);
  const bool kindChanged = record != nullptr && record->kind != kind;
  const bool parameterChanged = record != nullptr && record->parameter != parameter;
  if (kindChanged || parameterChanged) status = PostGeometryUndo(line);
  if (status == 0 && kindChanged) {
    record = LineRecord(line);
    const bool rigidityMoved = IsRigidKind(record->kind) != IsRigidKind(kind);
    record->kind = kind;
    if (rigidityMoved) status = RelinkFromRecord(line, true);
  }
  if (status == 0 && parameterChanged) {
    record = LineRecord(line);
    Host().InvalidateObject(line, 1);
    record->parameter = parameter;
    if (kind == kSmartLineBasic || kind == kSmartLineFixedLength || kind == kSmartLineFixedAngle ||
        kind == kSmartLineInvisible) {
      Reshape(*record);
    }
    UpdateLineBounds(line);
  }
  undo.EndUndoGroup(status);
  return status == 0 && (kindChanged || parameterChanged);
}

bool RunSmartLineManager(ObjectRef line) {
  const SmartLineRecord* record = LineRecord(line);
  if (record == nullptr) return false;
  ManagerState state{line, record->kind, record->parameter, 0, 0, 1.0, 32767.0, false};
  if (record->kind == kSmartLineKinked) {
    uint16_t flags[2] = {};
    std::memcpy(flags, &record->parameter, sizeof flags);
    state.verticalStart = int16_t(flags[0]), state.verticalStop = int16_t(flags[1]);
  }
  if (record->kind == kSmartLineFixedAngle) state.parameter = DoubleToFixed(Direction(*record));
  DocumentSettings settings{};
  if (Services().document->GetDocumentSettings(&settings) == 0) {
    if (settings.rulerUnitLength > 0) state.unit = FixedToDouble(settings.rulerUnitLength);
    state.reverseAngles = settings.angleMode != 0;
  }
  FixedRect page{};
  PageService& pages = *Services().page;
  if (pages.GetPageRect(pages.GetCurrentPage(), &page) == 0) {
    state.longest = std::max(FixedToDouble(page.bottom - page.top), FixedToDouble(page.right - page.left));
  }
  const ManagerState before = state;
  DialogRecord dialog =
      ModuleDialogRecord(kManagerDialog, Guarded<&ManagerDialogProc>, &state, Text(kStrTitle).c_str());
  if (Host().RunModalDialog(&dialog) == 0) return true;
  if (state.kind == before.kind && state.parameter == before.parameter) return true;
  ApplyManagerChanges(line, state.kind, state.parameter);
  return true;
}

}  // namespace lm::connector
