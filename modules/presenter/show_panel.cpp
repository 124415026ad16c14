#include "show_panel.h"

#include <cstring>
#include <string>

#include "pointer_chooser.h"
#include "presenter_ids.h"
#include "sdk/fixed.h"
#include "sdk/messages.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/messages_types.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/tool_string.h"
#include "shell/dialog_events.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "show_builder.h"
#include "show_export.h"
#include "show_settings.h"
#include "slide_player.h"

namespace lm::presenter {
namespace {

struct FlagItem {
  int32_t item;
  ShowFlag flag;
};
constexpr FlagItem kFlagItems[] = {
    {kItemFit, kFitToScreen},
    {kItemPointer, kShowPointer},
    {kItemLoop, kLoop},
    {kItemBuild, kProgressiveBuild},
    {kItemMovie, kAutoPlayMovie},
    {kItemAdvance, kAdvanceEvery},
    {kItemAntiAlias, kAntiAliased},
    {kItemFromSelected, kStartFromSelected},
};
constexpr int32_t kButtons[] = {kItemPlay, kItemPrev, kItemNext, kItemBuildShow};

DialogWindow* OpenPanel() { return Host().FindPalette(kOwner, kPanelStateId); }

// The panel follows the document: its controls and frame are there only in a
// slide document.
Listener* gDocumentListener = nullptr;
constexpr uint32_t kDocumentNotices[] = {TM_NOTIFY_DOCUMENT_CHANGED, TM_NOTIFY_DOCUMENT_ACTIVATED};

void EnableForDocument(DialogWindow* panel);

int32_t DocumentNotice(ProcRecord*, int32_t, uint32_t, void*) {
  DialogWindow* panel = OpenPanel();
  if (panel == nullptr) return 0;
  EnableForDocument(panel);
  if (IsSlideDocument()) {
    Host().ShowDialogItem(panel, 0);
  } else {
    Host().HideDialogItem(panel, 0);
  }
  return 0;
}

void ListenToDocuments() {
  if (gDocumentListener != nullptr) return;
  gDocumentListener = Host().NewListenerWithHandler(&DocumentNotice, 0);
  if (gDocumentListener == nullptr) return;
  for (uint32_t code : kDocumentNotices) Host().ListenForMessage(code, gDocumentListener);
}

void StopListeningToDocuments() {
  if (gDocumentListener == nullptr) return;
  for (uint32_t code : kDocumentNotices) Host().StopListeningForMessage(code, gDocumentListener);
  Host().DisposeProcRecord(gDocumentListener);
  gDocumentListener = nullptr;
}

void ShowValues(DialogWindow* panel, const ShowSettings& settings) {
  for (const FlagItem& entry : kFlagItems)
    Host().SetDialogItemValue(panel, entry.item, settings.Has(entry.flag) ? 1 : 0);
  Host().SetDialogItemValue(panel, kItemSeconds, settings.advanceSeconds);
  // The pointer is chosen only while the show has one.
  if (settings.Has(kShowPointer)) {
    Host().ShowDialogItem(panel, kItemPointerChooser);
  } else {
    Host().HideDialogItem(panel, kItemPointerChooser);
  }
  Host().InvalidateDialogItem(panel, kItemPointerChooser);
}

void EnableForDocument(DialogWindow* panel) {
  const bool slides = IsSlideDocument();
  const ShowSettings settings = LoadShowSettings();
  for (const FlagItem& entry : kFlagItems) {
    if (entry.item == kItemMovie) continue;
    slides ? Host().EnableDialogItem(panel, entry.item) : Host().DisableDialogItem(panel, entry.item);
  }
  for (int32_t item : kButtons) slides ? Host().EnableDialogItem(panel, item) : Host().DisableDialogItem(panel, item);
  slides ? Host().EnableDialogItem(panel, kItemPointerChooser) : Host().DisableDialogItem(panel, kItemPointerChooser);
  if (slides && settings.Has(kAdvanceEvery)) {
    Host().EnableDialogItem(panel, kItemSeconds);
  } else {
    Host().DisableDialogItem(panel, kItemSeconds);
  }
}

void SetUp(DialogWindow* panel) {
  for (const FlagItem& entry : kFlagItems) Host().InitCheckBoxItem(panel, entry.item);
  for (int32_t item : kButtons) Host().InitPushButtonItem(panel, item);
  Host().InitUserDrawnItem(panel, kItemPointerChooser);
  EditItemSetup seconds{};
  seconds.kind = 2;
  seconds.itemId = int16_t(kItemSeconds);
  seconds.minimum = IntToFixed(0);
  seconds.maximum = IntToFixed(120);
  seconds.step = IntToFixed(1);
  Host().InitEditItem(panel, &seconds);
  ItemSource qualities{};
  qualities.menu = Host().LoadMenuResource(ModuleInstance, kQualityMenu, kOwner);
  qualities.ownsMenu = 1;
  qualities.itemId = kItemQuality;
  Host().InitPopupItem(panel, kItemQuality, &qualities);
  Host().SetDialogItemValue(panel, kItemQuality, kFineQuality);
  // Movies do not play in this host.
  Host().DisableDialogItem(panel, kItemMovie);
  Host().HideDialogItem(panel, kItemMovie);
  ShowSettings settings = LoadShowSettings();
  settings.panelOpen = 1;
  StoreShowSettings(settings);
  ShowValues(panel, settings);
  EnableForDocument(panel);
  ListenToDocuments();
}

// Prev and Next: the slide before or after the current one, round the ends.
void StepSlide(int32_t step) {
  PageService& pages = *Services().page;
  const int32_t count = pages.GetPageCount();
  if (count < 1) return;
  int32_t index = pages.GetPageIndex(pages.GetCurrentPage()) + step;
  if (index < 1) index = count;
  if (index > count) index = 1;
  Services().selection->DeselectAll();
  pages.SetCurrentPage(pages.GetPageByIndex(index));
  Services().document->RefreshAllViews();
}

int32_t PanelItemHit(DialogWindow* panel, int32_t item) {
  ShowSettings settings = LoadShowSettings();
  for (const FlagItem& entry : kFlagItems) {
    if (entry.item != item) continue;
    settings.flags ^= entry.flag;
    StoreShowSettings(settings);
    ShowValues(panel, settings);
    EnableForDocument(panel);
    return 1;
  }
  switch (item) {
    case kItemSeconds:
      settings.advanceSeconds = int16_t(Host().GetDialogItemValue(panel, kItemSeconds));
      StoreShowSettings(settings);
      return 1;
    case kItemPlay:
      if (!IsSlideDocument() || Host().CommitDialogEdits(panel, 1) == 0) return 1;
      settings.advanceSeconds = int16_t(Host().GetDialogItemValue(panel, kItemSeconds));
      StoreShowSettings(settings);
      PlaySlideShow(LoadShowSettings());
      return 1;
    case kItemPointerChooser: {
      if (!settings.Has(kShowPointer)) return 1;
      const int32_t choice = ChoosePointer();
      if (choice == 0) return 1;
      settings = LoadShowSettings();
      settings.pointerChoice = int16_t(choice);
      StoreShowSettings(settings);
      Host().InvalidateDialogItem(panel, kItemPointerChooser);
      return 1;
    }
    case kItemBuildShow:
      if (std::string written; IsSlideDocument() && BuildStandaloneShow(PanelQualityIndex(), nullptr, &written) == 0)
        RecordShowBuild(written);
      return 1;
    case kItemPrev: StepSlide(-1); return 1;
    case kItemNext: StepSlide(1); return 1;
    default: return 0;
  }
}

const DialogEvents kShowPanelEvents =
    DialogEvents{}
        .On<TM_DIALOG_INIT>([](DialogWindow* panel, int32_t) {
          SetUp(panel);
          return 1;
        })
        .On<TM_DIALOG_CLOSING>([](DialogWindow* panel, int32_t) {
          StopListeningToDocuments();
          Host().SaveWindowState(panel, kOwner, kPanelStateId, 0, 0, 0, 0, 0);
          ShowSettings settings = LoadShowSettings();
          settings.panelOpen = 0;
          StoreShowSettings(settings);
          return 0;
        })
        .On<TM_DIALOG_DRAW_ITEM>([](DialogWindow* panel, int32_t item, const DialogDrawItemRecord& record) {
          if (item != kItemPointerChooser) return 0;
          DrawPointerChooser(record.target, record.rect, LoadShowSettings().pointerChoice,
                             Host().IsDialogItemEnabled(panel, item) == 0);
          return 1;
        })
        .On<TM_DIALOG_ITEM_HIT>(&PanelItemHit);

int32_t PanelProc(DialogWindow* panel, int32_t item, uint32_t code, void* extra) {
  return kShowPanelEvents.Dispatch(code, extra, 0, panel, item);
}

}  // namespace

bool IsSlideDocument() {
  DocumentRef document = -1;
  if (Services().document->GetCurrentDocument(&document) != 0 || document == -1) return false;
  return Services().document->GetLayoutType() == kSlidesLayout;
}

DialogWindow* ShowPanel() {
  if (DialogWindow* open = OpenPanel()) return open;
  WindowState state{};
  state.left = state.top = 40;
  Host().GetWindowState(kOwner, kPanelStateId, &state);
  PaletteRecord record{};
  record.dialog.instance = ModuleInstance;
  record.dialog.id = kPanelDialog;
  record.dialog.proc = Guarded<&PanelProc>;
  std::strncpy(record.dialog.title, ToolString().FromResource(kStrShowTitle).Text(), sizeof record.dialog.title - 1);
  record.owner = kOwner;
  record.stateId = kPanelStateId;
  DialogWindow* panel = Host().OpenPaletteDialog(&record, int16_t(state.left), int16_t(state.top));
  if (panel != nullptr && state.activate != 0) Host().ActivateWindowState(panel);
  return panel;
}

void OpenShowPanel() {
  if (DialogWindow* open = OpenPanel()) {
    Host().ShowDialogItem(open, 0);
    return;
  }
  ShowPanel();
}

void RestoreShowPanel() {
  WindowState state{};
  if (Host().GetWindowState(kOwner, kPanelStateId, &state) != 0 && state.open != 0 && IsSlideDocument()) ShowPanel();
}

int32_t PanelQualityIndex() {
  DialogWindow* open = OpenPanel();
  return open != nullptr ? int32_t(Host().GetDialogItemValue(open, kItemQuality)) - 1 : -1;
}

void RefreshShowPanel() {
  if (DialogWindow* open = OpenPanel()) EnableForDocument(open);
}

}  // namespace lm::presenter
