#include "align_palette.h"

#include <algorithm>
#include <iterator>

#include "align_action.h"
#include "align_ids.h"
#include "align_objects.h"
#include "align_state.h"
#include "sdk/byte_order.h"
#include "sdk/host_services.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/dialog_items.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/held_suite.h"
#include "shell/item_pictures.h"
#include "shell/module_globals.h"

namespace lm::align {
namespace {

constexpr int16_t kDefaultPlace = 200;
constexpr int32_t kChoicesSize = 16;
constexpr uint32_t kSelectionNotices[] = {TM_NOTIFY_SELECTION_CHANGED, TM_ALIGN_ENABLE};

struct ButtonSetting {
  int32_t button;
  bool horizontal;
  int16_t mode;
  int16_t kind;
  int32_t picture;        // the button's bitmap when off
  int32_t chosenPicture;  // and when on
};

constexpr ButtonSetting kButtons[] = {
    {210, false, kModeAlign, kKindNone, 210, 238},
    {211, false, kModeAlign, kKindTop, 231, 247},
    {212, false, kModeAlign, kKindCentre, 232, 248},
    {213, false, kModeAlign, kKindBottom, 233, 249},
    {218, false, kModeAlign, kKindVerticalRow, 218, 255},
    {214, false, kModeDistribute, kKindVerticalRow, 214, 242},
    {215, false, kModeDistribute, kKindTop, 215, 243},
    {216, false, kModeDistribute, kKindCentre, 216, 244},
    {217, false, kModeDistribute, kKindBottom, 217, 245},
    {230, true, kModeAlign, kKindNone, 210, 238},
    {233, true, kModeAlign, kKindLeft, 213, 241},
    {232, true, kModeAlign, kKindCentre, 212, 240},
    {231, true, kModeAlign, kKindRight, 211, 239},
    {238, true, kModeAlign, kKindHorizontalRow, 254, 256},
    {234, true, kModeDistribute, kKindHorizontalRow, 234, 250},
    {235, true, kModeDistribute, kKindLeft, 235, 251},
    {236, true, kModeDistribute, kKindCentre, 236, 252},
    {237, true, kModeDistribute, kKindRight, 237, 253},
};

// The order in which the saved button is looked for; the first is the
// default when none is on.
constexpr int32_t kVerticalSaveOrder[] = {217, 216, 215, 214, 218, 213, 212, 211};
constexpr int32_t kHorizontalSaveOrder[] = {237, 236, 235, 234, 238, 233, 232, 231};

bool IsOn(DialogWindow* window, int32_t item) { return Host().GetDialogItemValue(window, item) != 0.0; }

int32_t SavedButton(DialogWindow* window, const int32_t (&order)[8], int32_t otherwise) {
  for (int32_t button : order) {
    if (IsOn(window, button)) return button;
  }
  return otherwise;
}

const ContextMessageTable<DialogWindow*> kPaletteNotices =
    ContextMessageTable<DialogWindow*>{}
        .On<TM_NOTIFY_SELECTION_CHANGED>([](DialogWindow* window) {
          UpdateApplyButton(window);
          return 1;
        })
        .On<TM_ALIGN_ENABLE, const int32_t>([](DialogWindow* window, const int32_t* flag) {
          // The flag is optional: none disables the button.
          if (flag != nullptr && *flag != 0) {
            Host().EnableDialogItem(window, kApplyButton);
          } else {
            Host().DisableDialogItem(window, kApplyButton);
          }
          return 1;
        });

int32_t OnPaletteNotice(ProcRecord*, int32_t, uint32_t code, void* data) {
  DialogWindow* window = State().dialog;
  if (window == nullptr) return 0;
  return kPaletteNotices.Dispatch(code, data, 0, window);
}

void SubscribeSelection() {
  AlignState& state = State();
  if (state.selectionListener != nullptr) return;
  state.selectionListener =
      StartListener(Guarded<&OnPaletteNotice>, kSelectionNotices, int(std::size(kSelectionNotices)));
}

void SetUpItems(DialogWindow* window) {
  MenuHandle menu = Host().NewMenu("ALGN", 0, 0);
  for (int32_t id = kStrFirstReference; id < kStrFirstReference + 4; ++id) {
    Host().InsertItemIntoMenu(menu, Host().NewMenuItem(ToolString().FromResource(id).Text(), 0, 0), 0);
  }
  ItemSource source{};
  source.menu = menu;
  source.ownsMenu = 1;
  source.itemId = kReferencePopup;
  Host().InitPopupItem(window, kReferencePopup, &source);
  for (const ButtonSetting& button : kButtons) {
    Host().InitRadioButtonItem(window, button.button);
    SetItemPictures(window, button.button, button.picture, button.chosenPicture);
  }
  HeldSuite<DialogItemsSuite> items(kDialogItemsSuiteName, kDialogItemsSuiteVersion);
  if (items) {
    items->SetRadioGroup(window, kFirstVerticalButton, kLastVerticalButton, kFirstVerticalButton);
    items->SetRadioGroup(window, kFirstHorizontalButton, kLastHorizontalButton, kFirstHorizontalButton);
  }
  Host().InitPushButtonItem(window, kApplyButton);
  Host().InitGroupBoxItem(window, kVerticalGroup);
  Host().InitGroupBoxItem(window, kHorizontalGroup);
  Host().InitCheckBoxItem(window, kOutsidePenBox);
}

void InitPalette(DialogWindow* window) {
  AlignState& state = State();
  state.dialog = window;
  AlignSettings& settings = state.palette;
  settings = AlignSettings{0, 0, 0, 0, 0, 0, 1};
  SetUpItems(window);
  settings.sortForDistribute = 1;
  const PaletteChoices choices = LoadPaletteChoices();
  settings.reference = int16_t(choices.reference);
  settings.outsideStroke = choices.outsidePen != 0 ? 1 : 0;
  Host().SetDialogItemValue(window, kReferencePopup, double(choices.reference));
  Host().SetDialogItemValue(window, choices.verticalButton, 1.0);
  Host().SetDialogItemValue(window, choices.horizontalButton, 1.0);
  Host().SetDialogItemValue(window, kOutsidePenBox, settings.outsideStroke);
  ApplyButton(choices.verticalButton, settings);
  ApplyButton(choices.horizontalButton, settings);
  UpdateApplyButton(window);
  SubscribeSelection();
}

void ClosePaletteState(DialogWindow* window) {
  AlignState& state = State();
  PaletteChoices choices;
  choices.verticalButton = SavedButton(window, kVerticalSaveOrder, kFirstVerticalButton);
  choices.horizontalButton = SavedButton(window, kHorizontalSaveOrder, kFirstHorizontalButton);
  choices.outsidePen = IsOn(window, kOutsidePenBox) ? 1 : 0;
  choices.reference = int32_t(Host().GetDialogItemValue(window, kReferencePopup));
  SavePaletteChoices(choices);
  StopListener(state.selectionListener, kSelectionNotices, int(std::size(kSelectionNotices)));
  state.dialog = nullptr;
}

// Each Other moves only objects on layers that can be edited.
bool SelectionLayersEditable() {
  PageService& pages = *Services().page;
  for (ObjectRef object : SelectedObjects()) {
    if (pages.IsLayerEditable(Host().GetObjectLayer(object)) == 0) {
      Host().ShowErrorAlert(-1, ToolString().FromResource(kStrAlignObjects),
                            ToolString().FromResource(kStrLockedLayers));
      return false;
    }
  }
  return true;
}

void Apply(DialogWindow* window) {
  AlignSettings& settings = State().palette;
  settings.outsideStroke = IsOn(window, kOutsidePenBox) ? 1 : 0;
  const AlignSettings run = settings;
  if (SendAlignRequest(run) == 0) {
    // Aligning to each other first checks the selection's layers; the
    // other runs first ask the host whether they may run now. A run the
    // host refuses is not recorded either: a replay would do what the user
    // was told was not done.
    const bool distributes = run.verticalMode == kModeDistribute || run.horizontalMode == kModeDistribute;
    const bool eachOther = run.reference == kReferenceEachOther;
    if (!eachOther || distributes) {
      const int32_t operation = eachOther ? kStrDistributeOperation : kStrAlignOperation;
      if (Host().IsOperationBlocked(ToolString().FromResource(operation)) != 0) return;
    }
    const bool allowed = !eachOther || distributes || SelectionLayersEditable();
    if (allowed && AlignObjects(run) == 0) Services().document->MarkDocumentChanged();
  }
  RecordAlignRun(run);
}

void ItemHit(DialogWindow* window, int32_t item) {
  AlignSettings& settings = State().palette;
  if (item == kReferencePopup) {
    settings.reference = int16_t(Host().GetDialogItemValue(window, kReferencePopup));
    UpdateApplyButton(window);
    SubscribeSelection();
  } else if (item == kOutsidePenBox) {
    settings.outsideStroke = IsOn(window, kOutsidePenBox) ? 1 : 0;
  } else if (item == kApplyButton) {
    if (Host().IsDialogItemEnabled(window, kApplyButton) != 0) Apply(window);
  } else if (IsOn(window, item)) {
    ApplyButton(item, settings);
  }
}

}  // namespace

PaletteChoices LoadPaletteChoices() {
  PaletteChoices choices;
  const PrefBlock block = Host().FindPrefBlock(kAlignOwner, kChoicesBlock, kAnyPrefBlockSize);
  const auto* bytes = block != 0 ? static_cast<const uint8_t*>(Host().GetPrefBlockData(block)) : nullptr;
  if (bytes == nullptr || Host().GetPrefBlockSize(block) < kChoicesSize) return choices;
  PaletteChoices stored;
  stored.verticalButton = int32_t(LoadLE32(bytes));
  stored.horizontalButton = int32_t(LoadLE32(bytes + 4));
  stored.outsidePen = int32_t(LoadLE32(bytes + 8));
  stored.reference = int32_t(LoadLE32(bytes + 12));
  const bool valid = stored.verticalButton >= kFirstVerticalButton && stored.verticalButton <= kLastVerticalButton &&
                     stored.horizontalButton >= kFirstHorizontalButton &&
                     stored.horizontalButton <= kLastHorizontalButton && stored.reference >= kReferenceEachOther &&
                     stored.reference <= kReferenceDocument;
  return valid ? stored : choices;
}

void SavePaletteChoices(const PaletteChoices& choices) {
  PrefBlock block = Host().FindPrefBlock(kAlignOwner, kChoicesBlock, kChoicesSize);
  if (block == 0) block = Host().NewPrefBlock(kAlignOwner, kChoicesBlock);
  if (block == 0) return;
  if (Host().SetPrefBlockSize(block, kChoicesSize) == 0) {
    Host().DeletePrefBlock(block);
    return;
  }
  auto* bytes = static_cast<uint8_t*>(Host().GetPrefBlockData(block));
  if (bytes == nullptr) return;
  StoreLE32(bytes, uint32_t(choices.verticalButton));
  StoreLE32(bytes + 4, uint32_t(choices.horizontalButton));
  StoreLE32(bytes + 8, uint32_t(choices.outsidePen));
  StoreLE32(bytes + 12, uint32_t(choices.reference));
}

bool ApplyButton(int32_t button, AlignSettings& settings) {
  for (const ButtonSetting& entry : kButtons) {
    if (entry.button != button) continue;
    (entry.horizontal ? settings.horizontalMode : settings.verticalMode) = entry.mode;
    (entry.horizontal ? settings.horizontalKind : settings.verticalKind) = entry.kind;
    return true;
  }
  return false;
}

DialogWindow* AlignPalette() { return State().dialog; }

void ShowAlignPalette() {
  if (DialogWindow* open = AlignPalette()) {
    Host().BringWindowToFront(open);
    return;
  }
  WindowState saved{};
  saved.left = kDefaultPlace;
  saved.top = kDefaultPlace;
  Host().GetWindowState(kAlignOwner, kPaletteStateId, &saved);
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = int16_t(kPaletteDialog);
  record.dialog.proc = Guarded<&AlignDialogProc>;
  CopyFixedText(record.dialog.title, 30, ToolString().FromResource(kStrPaletteName).Text());
  record.dialog.placement1 = 1;
  record.dialog.sizes[0] = 190;
  record.dialog.sizes[1] = 190;
  record.dialog.sizes[2] = 380;
  record.dialog.sizes[3] = 190;
  record.owner = kAlignOwner;
  record.stateId = kPaletteStateId;
  Host().OpenPaletteDialog(&record, int16_t(saved.left), int16_t(saved.top));
}

void RestoreAlignPalette() {
  WindowState saved{};
  if (Host().GetWindowState(kAlignOwner, kPaletteStateId, &saved) != 0 && saved.open != 0) ShowAlignPalette();
}

void SaveAlignPalette() {
  if (DialogWindow* open = AlignPalette()) Host().SaveWindowState(open, kAlignOwner, kPaletteStateId, 0, 0, 0, 0, 0);
}

namespace {

const DialogEvents kAlignPaletteEvents = DialogEvents{}
                                             .On<TM_DIALOG_INIT>([](DialogWindow* window, int32_t) {
                                               InitPalette(window);
                                               return 1;
                                             })
                                             .On<TM_DIALOG_CLOSING>([](DialogWindow* window, int32_t) {
                                               ClosePaletteState(window);
                                               return 1;
                                             })
                                             .On<TM_DIALOG_ITEM_HIT>([](DialogWindow* window, int32_t item) {
                                               ItemHit(window, item);
                                               return 1;
                                             });

}  // namespace

int32_t AlignDialogProc(DialogWindow* window, int32_t item, uint32_t event, void* extra) {
  return kAlignPaletteEvents.Dispatch(event, extra, 0, window, item);
}

void UpdateApplyButton(DialogWindow* window) {
  const std::vector<ObjectRef> selected = SelectedObjects();
  bool possible = false;
  if (int32_t(Host().GetDialogItemValue(window, kReferencePopup)) != kReferenceEachOther) {
    possible = !selected.empty() && !IsLocked(selected.front());
  } else if (selected.size() >= 2) {
    possible = std::any_of(selected.begin(), selected.end(), [](ObjectRef object) { return !IsLocked(object); });
  }
  if (IsToolHookActive() || possible) {
    Host().EnableDialogItem(window, kApplyButton);
  } else {
    Host().DisableDialogItem(window, kApplyButton);
  }
}

}  // namespace lm::align
