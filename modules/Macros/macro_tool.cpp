#include "macro_tool.h"

#include <cstring>

#include "cell_redraw_queue.h"
#include "clipart/clipart_preview.h"
#include "clipart/clipart_volume.h"
#include "macro_palette.h"
#include "macro_paths.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "place_items.h"
#include "platform/library.h"
#include "platform/recorded.h"
#include "sdk/services/page_service.h"
#include "sdk/services/transform_service.h"
#include "sdk/services/undo_service.h"
#include "sharing/share_actions.h"
#include "sharing/share_folder_passwords.h"
#include "sharing/share_indicator.h"
#include "sharing/share_launch.h"
#include "sharing/share_link.h"
#include "sharing/share_notifications.h"
#include "sharing/share_rows.h"
#include "sharing/share_transfers.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

Listener* gDocumentListener = nullptr;
// Whether the tool has asked for the sharing server once since the start.
bool gServerAsked = false;
// Who hears the sharing server's notifications.
ShareNotificationHandler gNotificationHandler;

struct ObjectFlagsUndo {
  ObjectRef object;
  uint32_t flags;
};
static_assert(sizeof(ObjectFlagsUndo) == 8);

int32_t ObjectFlagsUndoProc(UndoRecord* record, int32_t code, void* data) {
  auto* undo = static_cast<ObjectFlagsUndo*>(data != nullptr ? data : Services().undo->GetUndoRecordData(record));
  if (undo == nullptr || (code != kUndoCodeUndo && code != kUndoCodeRedo)) return 0;
  const uint32_t now = Host().GetObjectFlags(undo->object);
  Host().SetObjectFlags(undo->object, now & ~undo->flags, 0);
  Host().SetObjectFlags(undo->object, undo->flags, 1);
  undo->flags = now;
  return 0;
}

int32_t DocumentNotification(ProcRecord*, int32_t, uint32_t code, void*) {
  return MacroToolProc(nullptr, code, nullptr);
}

MenuHandle NewItem(int32_t number, int32_t textId, int32_t command) {
  CommandItemRecord record{};
  record.appInstance = ModuleInstance;
  record.text = Text(textId).Text();
  record.owner = kMacrosOwner;
  record.number = uint32_t(number);
  record.one = 1;
  record.command = uint32_t(command);
  return Host().NewCommandItem(&record);
}

}  // namespace

int32_t IsSharingServerInstalled() {
  std::string path = SharingServerPath();
  return !path.empty() && PathExists(path.data()) != 0 ? 1 : 0;
}

bool EnsureDocumentMacroBlock() {
  if (Host().FindDocBlock(kMacrosOwner, 1) != 0) return true;
  return Host().NewDocBlock(kMacrosOwner, 1) != 0;
}

bool EnsureApplicationMacroBlock() {
  if (Host().FindPrefBlock(kMacrosOwner, 1, -9876) != 0) return true;
  return Host().NewPrefBlock(kMacrosOwner, 1) != 0;
}

int32_t StartMacros(int16_t toolId) {
  gServerAsked = false;
  if (const int32_t status = EnsureModuleGlobals(); status != 0) return status;
  PaletteGlobals* globals = ModuleGlobals();
  InitMacroSets();
  PaletteTool* tool = Host().RegisterPaletteTool(1, 0, kToolIcon, kMacroObjectKind, toolId, kMacrosOwner, kToolGroup, 1,
                                                 &MacroToolProc);
  int32_t result = tool != nullptr ? 0 : 1;
  if (MenuHandle item = NewItem(kItemMacros, kStrMacrosItem, kCommandPalettes)) {
    if (Host().AddToHostMenu(kPaletteMenu, item) == 0) result = 1;
  }
  if (result == 0) {
    if (MenuHandle item = NewItem(kItemClipArt, kStrClipArtItem, kCommandPalettes)) {
      if (Host().AddToHostMenu(kPaletteMenu, item) == 0) result = 1;
    }
    if (IsSharingServerInstalled() != 0) {
      if (MenuHandle item = NewItem(kItemSharing, kStrSharingItem, kCommandSharing)) {
        if (Host().AddToHostMenu(kPaletteMenu, item) == 0) result = 1;
      }
      if (MenuHandle item = NewItem(kItemSharingMenu, kStrSharingItem, kCommandSharing))
        Host().AddToHostMenu(kSharingMenu, item);
    }
  }
  if (result == 0) {
    globals->macroTool = Host().FindPaletteTool(kMacrosOwner);
    gDocumentListener = Host().NewListenerWithHandler(&DocumentNotification, 0);
    for (uint32_t code : {TM_NOTIFY_DOCUMENT_ACTIVATED, TM_NOTIFY_DOCUMENT_OPENED, TM_NOTIFY_DOCUMENT_CHANGED})
      Host().ListenForMessage(code, gDocumentListener);
  }
  globals->options.searchType = 3;
  ResetPreviewCache();
  // The block previews are read into, grown as needed.
  if (globals->pictureBlock == nullptr) globals->pictureBlock = Host().AllocMemBlock(kFirstPreviewBlock, 0);
  EnsureApplicationMacroBlock();
  LoadApplicationMacroSet();
  globals->jdxIndex = ModuleHostGlobals->hostModeValue == 1 ? 1 : 0;
  return result;
}

void QuitMacros() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (gDocumentListener != nullptr) {
    for (uint32_t code : {TM_NOTIFY_DOCUMENT_ACTIVATED, TM_NOTIFY_DOCUMENT_OPENED, TM_NOTIFY_DOCUMENT_CHANGED, TM_TICK})
      Host().StopListeningForMessage(code, gDocumentListener);
    Host().DisposeProcRecord(reinterpret_cast<ProcRecord*>(gDocumentListener));
    gDocumentListener = nullptr;
  }
  for (MemBlock block :
       {globals->documentExtensions, globals->lexiconHeader, globals->pictureBlock, globals->letterTable,
        globals->resultList, globals->packedPreview, globals->pickedResult, globals->banList}) {
    if (block != nullptr) Host().FreeMemBlock(block);
  }
  FreeJdxTables();
  CloseVolumeFiles();
  // The saved search results hold their rows' blocks.
  FreeSavedRows(globals->savedResults);
  globals->savedResults = nullptr;
  // A friend's folder password lives in memory only, and not beyond the module.
  explicit_bzero(globals->browseText, sizeof globals->browseText);
  FreeFolderPasswords();
  ClearTransferJobs();
  FreeActivityIndicators();
  if (globals->previewList != nullptr) Host().DisposeHostList(globals->previewList);
  FreeCellRedrawQueue();
  if (globals->share.exitServerOnQuit != 0) StopShareServer();
  // No launch or link thread outlives the module.
  EndLaunchThread();
  CloseShareLink();
  for (SetList& list : globals->sets) FreeSetList(list);
  ForgetModuleGlobals();
}

void SetShareNotificationHandler(ShareNotificationHandler handler) { gNotificationHandler = std::move(handler); }

void PollSharing(PaletteGlobals& globals) {
  PollLaunchThread(globals);
  // A busy indicator whose answer did not come stops by itself.
  DialogWindow* pane = globals.share.sharingPalette;
  if (globals.busySince != 0 && pane != nullptr &&
      Host().GetTimeSeconds() - double(globals.busySince) > kBusyTimeoutSeconds) {
    StopBusyIndicator(pane);
  }
  // The own listing is asked for again once the server has started.
  if (globals.serverCheckPending != 0 && globals.serverStartState == 1) {
    const sharelink::ServerStatus status = CallShareServer(
        [](sharelink::ServerStatus* s) { return ShareServer()->SrvBrowseUser(sharelink::EntryRef{0}, s); });
    if (status == sharelink::kStatusOk) {
      if (globals.share.sharingPalette != nullptr) globals.share.listingRequests += 1;
      globals.serverCheckPending = 0;
    }
  }
  // A finished download's pending opening, whether or not the pane is open.
  OpenSharedItem();
  // One notification a tick, taken without waiting; its payload is freed here.
  sharelink::Notification notification{};
  if (WaitForShareEvent(&notification, 0)) {
    globals.busySince = uint32_t(Host().GetTimeSeconds());
    ShareRequestDispatch(notification);
    if (gNotificationHandler) gNotificationHandler(notification);
    sharelink::FreeNotification(notification);
  }
}

namespace {

int32_t MacroToolName(PaletteGlobals&, ToolNameRecord& record) {
  const char* name = Text(kStrGalleryTool).Text();
  if (int32_t(std::strlen(name)) < record.size) {
    std::strcpy(record.buffer, name);
    record.given = 1;
  }
  return 1;
}

int32_t MacroToolPress(PaletteGlobals& globals, const ToolMouseEvent& event) {
  PageService& pages = *Services().page;
  if (pages.GetLayerLocked(pages.GetCurrentLayer()) != 0) {
    platform::MessageBeep(0);
    return 0;
  }
  // One undo step; a place that fails takes back whatever it had begun.
  UndoService& undo = *Services().undo;
  const bool grouped = undo.BeginUndoGroup() == 0;
  ObjectRef object = kNoObject;
  if (globals.placeMode == kPlaceMacro) object = PlacePickedMacro(event.point);
  if (globals.placeMode == kPlaceClipArt) object = PlacePickedClipArt(event.point);
  if (globals.placeMode == kPlaceLibraryItem) object = PlacePickedLibraryItem(event.point);
  if (globals.placeMode == kPlaceSearchResult) PlaceSearchResultAt(event.point);
  if (grouped) undo.EndUndoGroup(object == kNoObject ? 1 : 0);
  if (object != kNoObject) {
    Host().BeginObjectChanges();
    Host().AddToSelection(object);
  }
  return 1;
}

int32_t MacroToolTaken() { return 1; }

int32_t DocumentSetChanged() {
  if (ModuleHostGlobals->paletteUpdatesSuspended == 0) RebuildDocumentSet();
  return 1;
}

const ContextMessageTable<PaletteGlobals&> kMacroToolEvents =
    ContextMessageTable<PaletteGlobals&>{}  // The tool's pop-up opens at the rectangle of its toolbox button.
        .On<TM_TOOL_SHOW_POPUP, Rect16>([](PaletteGlobals&, const Rect16& button) {
          RunMacroPalettePopup(button);
          return 1;
        })
        .On<TM_TOOL_SHOW_TIP>([] {
          Host().SetStatusText(Text(kStrMacroTool).Text(), 3, 1);
          return 1;
        })
        .On<TM_TOOL_STATUS>([](PaletteGlobals& globals) {
          Host().SetStatusText(
              Text(globals.placeMode == kPlaceMacro ? kStrCreateMacroObject : kStrCreateClipArtObject).Text(), 1, 1);
          Host().SetStatusText(nullptr, 2, 1);
          return 1;
        })
        .On<TM_TOOL_GET_NAME>(&MacroToolName)
        .On<TM_TOOL_MOUSE_DOWN, ToolMouseEvent>(&MacroToolPress)
        .On<TM_TICK>([](PaletteGlobals& globals) {
          PollSharing(globals);
          return 1;
        })
        .On<TM_TOOL_OPTIONS>(&MacroToolTaken)
        .On<TM_TOOL_SELECTED>(&MacroToolTaken)
        .On<TM_NOTIFY_DOCUMENT_ACTIVATED>([] {
          EnsureDocumentMacroBlock();
          RebuildDocumentSet();
          return 1;
        })
        .On<TM_NOTIFY_DOCUMENT_CHANGED>(&DocumentSetChanged)
        .On<TM_NOTIFY_DOCUMENT_OPENED>(&DocumentSetChanged);

}  // namespace

int32_t MacroToolProc(PaletteTool*, uint32_t code, void* data) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return 0;
  // Only with the sharing server there does the tool take the host's tick,
  // for the sharing client's poll; asked once.
  if (!gServerAsked) {
    gServerAsked = true;
    if (IsSharingServerInstalled() != 0 && gDocumentListener != nullptr)
      Host().ListenForMessage(TM_TICK, gDocumentListener);
  }
  return kMacroToolEvents.Dispatch(code, data, 0, *globals);
}

void SetObjectFlagWithUndo(ObjectRef object, uint32_t bits) {
  if (object == ObjectRef(-1)) return;
  UndoService& undo = *Services().undo;
  UndoRecord* record = nullptr;
  if (undo.NewUndoRecord(&record, &ObjectFlagsUndoProc, sizeof(ObjectFlagsUndo), kMacrosOwner) != 0) return;
  auto* data = static_cast<ObjectFlagsUndo*>(undo.GetUndoRecordData(record));
  *data = ObjectFlagsUndo{object, Host().GetObjectFlags(object)};
  if (undo.PostUndoRecord(record, 0) != 0) return;
  Host().SetObjectFlags(object, bits, 1);
}

void HitTestMacroObject(ObjectHitRecord& record) {
  FixedRect bounds{};
  Host().GetObjectBounds(record.object, &bounds);
  Matrix matrix{};
  if (Services().transform != nullptr && Services().transform->GetEffectiveTransform(record.object, &matrix) != 0)
    Host().TransformFixedPoint(&record.point, &matrix);
  record.answered = 1;
  const FixedPoint p = record.point;
  if (bounds.top <= p.v && p.v <= bounds.bottom && bounds.left <= p.h && p.h <= bounds.right) record.hit = 1;
}

}  // namespace lm::macros
