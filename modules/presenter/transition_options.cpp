#include "transition_options.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "presenter_ids.h"
#include "sdk/draw_port.h"
#include "sdk/fixed.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/procs/layout_types.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "sdk/transition_records.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "show_settings.h"
#include "slide_player.h"
#include "transition_effects.h"

namespace lm::presenter {
namespace {

// The slider shows speed / 70, so that the speed it gives back (its value
// times 70, truncated) is the one it was opened with.
constexpr double kSpeedScale = 70.0;

struct TransitionDefaults {
  int16_t speed, delay, direction;
};

// Entry n: what transition n plays with when nothing else says; the options
// dialog overwrites it.
std::array<TransitionDefaults, kTransitionCount + 1> gDefaults = [] {
  std::array<TransitionDefaults, kTransitionCount + 1> table{};
  for (int32_t n = 1; n <= kTransitionCount; ++n) {
    const TransitionInfo& info = *FindTransition(n);
    table[static_cast<size_t>(n)] = {info.speed, info.delay, info.direction};
  }
  return table;
}();

std::array<Listener*, kTransitionCount + 1> gHandlers{};

// What the dialog edits while it runs.
struct OptionsState {
  int32_t number = 0;
  int16_t speed = 1;
  int16_t direction = 1;
};
OptionsState gOptions;

void SetUpOptions(DialogWindow* window) {
  SliderItemSetup slider{};
  slider.minimum = DoubleToFixed(1.0 / kSpeedScale);
  slider.maximum = DoubleToFixed(100.0 / kSpeedScale);
  Host().InitSliderItem(window, kItemSpeedSlider, &slider);
  Host().SetDialogItemValue(window, kItemSpeedSlider, std::max<int16_t>(gOptions.speed, 1) / kSpeedScale);
  const int32_t menuId = FindTransition(gOptions.number)->directionMenu;
  if (menuId == 0) {
    Host().DisableDialogItem(window, kItemDirectionLabel);
    Host().DisableDialogItem(window, kItemDirection);
    return;
  }
  ItemSource source{};
  source.menu = Host().LoadMenuResource(ModuleInstance, menuId, kOwner);
  source.ownsMenu = 1;
  source.itemId = kItemDirection;
  Host().InitPopupItem(window, kItemDirection, &source);
  const int32_t entries = source.menu != nullptr ? Host().CountMenuItems(source.menu) : 0;
  Host().SetDialogItemValue(window, kItemDirection, gOptions.direction <= entries ? gOptions.direction : 1);
}

int32_t OptionsItemHit(DialogWindow* window, int32_t item) {
  if (item == kItemOptionsCancel) {
    Host().CloseDialog(window, 0);
    return 1;
  }
  if (item != kItemOptionsOk) return 0;
  const double value = Host().GetDialogItemValue(window, kItemSpeedSlider);
  // A hair above the value keeps 10 / 70 * 70 from truncating to 9.
  gOptions.speed = int16_t(std::clamp(std::trunc(value * kSpeedScale + 1e-6), 1.0, 100.0));
  if (FindTransition(gOptions.number)->directionMenu != 0)
    gOptions.direction = int16_t(Host().GetDialogItemValue(window, kItemDirection));
  Host().CloseDialog(window, 1);
  return 1;
}

const DialogEvents kOptionsEvents = DialogEvents{}
                                        .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
                                          SetUpOptions(window);
                                          return 1;
                                        })
                                        .On<TM_DIALOG_ITEM_HIT>(&OptionsItemHit);

int32_t OptionsProc(DialogWindow* window, int32_t item, uint32_t code, void* extra) {
  return kOptionsEvents.Dispatch(code, extra, 0, window, item);
}

// Runs the dialog for the record's transition; on OK the choice goes into
// the record, the table and the current slide's transition.
void RunOptions(TransitionRecord& record) {
  const PageRef page = Services().page->GetCurrentPage();
  PageTransition transition{};
  const bool slide = Services().page->GetPageTransition(page, &transition) == 0;
  const TransitionDefaults& defaults = gDefaults[static_cast<size_t>(record.number)];
  const bool own = slide && transition.kind == record.number;
  gOptions = {record.number, own ? transition.settings[0] : defaults.speed,
              own ? transition.settings[2] : defaults.direction};
  DialogRecord dialog{};
  dialog.instance = ModuleInstance;
  dialog.id = kOptionsDialog;
  dialog.proc = Guarded<&OptionsProc>;
  std::strncpy(dialog.title, ToolString().FromResource(kStrOptionsTitle).Text(), sizeof dialog.title - 1);
  dialog.placement1 = 1;
  dialog.sizes[0] = dialog.sizes[2] = 3000;
  dialog.sizes[1] = dialog.sizes[3] = 180;
  if (Host().RunModalDialog(&dialog) != 1) return;
  if (HostContext* context = ModuleHostGlobals->hostContext)
    context->transitionChanges = int16_t(context->transitionChanges + 2);
  TransitionDefaults& entry = gDefaults[static_cast<size_t>(record.number)];
  entry.speed = gOptions.speed;
  entry.direction = gOptions.direction;
  record.speed = gOptions.speed;
  record.direction = gOptions.direction;
  if (!slide) return;
  if (!own) transition = {record.number, {entry.speed, entry.delay, entry.direction}, {0, 0}};
  transition.settings[0] = gOptions.speed;
  transition.settings[2] = gOptions.direction;
  Services().page->SetPageTransition(page, &transition);
}

int32_t TransitionHandler(ProcRecord* handler, int32_t, uint32_t code, void*) {
  auto* record = static_cast<TransitionRecord*>(Host().GetProcRecordData(handler));
  if (record == nullptr || FindTransition(record->number) == nullptr) return 0;
  switch (code) {
    case kTransitionFillDefaults: {
      const TransitionDefaults& entry = gDefaults[static_cast<size_t>(record->number)];
      record->speed = entry.speed;
      record->delay = entry.delay;
      record->direction = entry.direction;
      return 1;
    }
    case kTransitionRunOptions: RunOptions(*record); return 1;
    case kTransitionHasOptions: record->hasOptions = TransitionHasOptions(record->number) ? 1 : 0; return 1;
    case kTransitionPreview: {
      const ShowPreview preview{record->page,
                                {record->number, {record->speed, record->delay, record->direction}, {0, 0}}};
      const int32_t state = Host().SaveDrawingState();
      HostContext* context = ModuleHostGlobals->hostContext;
      const int16_t changes = context != nullptr ? context->transitionChanges : 0;
      PlaySlideShow(LoadShowSettings(), &preview);
      if (context != nullptr) context->transitionChanges = changes;
      Host().RestoreDrawingState(state);
      Services().document->RefreshAllViews();
      Host().RedrawNow();
      return 1;
    }
    default: return 0;
  }
}

}  // namespace

bool RegisterTransitions() {
  bool any = false;
  for (int32_t n = 1; n <= kTransitionCount; ++n) {
    Listener*& handler = gHandlers[static_cast<size_t>(n)];
    if (handler == nullptr) handler = Host().NewListenerWithHandler(&TransitionHandler, sizeof(TransitionRecord));
    if (handler == nullptr) continue;
    auto* record = static_cast<TransitionRecord*>(Host().GetProcRecordData(handler));
    if (record != nullptr) record->number = n;
    uint8_t name[256] = {};
    std::strncpy(reinterpret_cast<char*>(name), ToolString().FromResource(kStrFirstTransition + n - 1).Text(),
                 sizeof name - 1);
    Host().ToLengthPrefixedString(name);
    any |= Host().RegisterTransition(handler, n, name, 0) == 0;
  }
  return any;
}

void ForgetTransitions() {
  for (Listener*& handler : gHandlers) {
    if (handler != nullptr) Host().DisposeProcRecord(handler);
    handler = nullptr;
  }
}

}  // namespace lm::presenter
