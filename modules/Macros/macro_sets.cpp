#include "macro_sets.h"

#include <cctype>
#include <cstring>
#include <utility>

#include "macro_object_data.h"
#include "macro_palette.h"
#include "macros_ids.h"
#include "platform/windows.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/undo_service.h"
#include "shell/module_globals.h"
#include "ui_macro_bar.h"

namespace lm::macros {
namespace {

// The undo step of a delete: the macro, and the lists of the copies that
// replaced its instances and of the instances (none while the set's
// macros have no instances in the document).
struct DeleteMacroUndo {
  MacroEntry entry;
  ObjectList* copies;
  ObjectList* instances;
};

struct SetAccess {
  int32_t (*count)();
  int32_t (*entryAt)(int32_t, MacroEntry*);
  MacroRecord* (*record)(MacroEntry);
};

SetAccess DocumentAccess() { return {Host().CountMacros, Host().GetMacroEntry, Host().GetMacroRecord}; }
SetAccess ApplicationAccess() { return {Host().CountAppMacros, Host().GetAppMacroEntry, Host().GetAppMacroRecord}; }

void RebuildList(uint8_t set, const SetAccess& access) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  const int32_t count = access.count();
  globals->currentSet = set;
  FreeSetList(globals->sets[set - 1]);
  for (int32_t i = 1; i <= count; ++i) {
    MacroEntry entry{};
    access.entryAt(i, &entry);
    if (IsNoEntry(entry)) continue;
    const MacroRecord* record = access.record(entry);
    if (record != nullptr && record->listed != 0) AppendToCurrentSet(nullptr, entry);
  }
}

int32_t DeleteMacroUndoProc(UndoRecord* record, int32_t code, void* data) {
  auto* undo = static_cast<DeleteMacroUndo*>(data != nullptr ? data : Services().undo->GetUndoRecordData(record));
  if (undo == nullptr) return 0;
  switch (code) {
    case kUndoCodeUndo:
    case kUndoCodeRedo:
      if (MacroRecord* macro = Host().GetMacroRecord(undo->entry)) {
        macro->listed = ~macro->listed;
        RebuildDocumentSet();
      }
      return 0;
    case kUndoCodeDiscardedDone:
      // The delete stays for good: the macro leaves the host's set.
      Host().RemoveMacro(undo->entry);
      return 0;
    default: return 0;
  }
}

bool PostDeleteMacroUndo(const MacroEntry& entry) {
  UndoService& undo = *Services().undo;
  UndoRecord* record = nullptr;
  if (undo.NewUndoRecord(&record, &DeleteMacroUndoProc, sizeof(DeleteMacroUndo), kMacrosOwner) != 0 ||
      record == nullptr) {
    return false;
  }
  auto* data = static_cast<DeleteMacroUndo*>(undo.GetUndoRecordData(record));
  *data = DeleteMacroUndo{entry, nullptr, nullptr};
  if (undo.PostUndoRecord(record, 0) != 0) return false;
  if (MacroRecord* macro = Host().GetMacroRecord(entry)) macro->listed = 0;
  return true;
}

// The undo step of a replace: the other version's frame and picture (a
// block of the module's), exchanged with the macro's at each undo and redo.
struct ReplaceMacroUndo {
  MacroEntry entry;
  FixedRect frame;
  void* picture;
};

// A new block (the caller's) holding the first `size` bytes of the
// document macro's picture; null when no block of that size could be had.
void* CopyMacroPicture(const MacroEntry& entry, uint32_t size) {
  HostProcs& host = Host();
  void* copy = host.AllocMemBlock(size, kZeroFilledBlock);
  if (copy == nullptr && size != 0) return nullptr;
  host.LockMacroPicture(entry);
  if (size != 0) std::memcpy(copy, host.GetMacroPicture(entry), size);
  host.UnlockMacroPicture(entry);
  return copy;
}

void RedrawAfterReplace() {
  Services().document->RefreshAllViews();
  if (PaletteGlobals* globals = ModuleGlobals(); globals != nullptr && globals->documentPage != nullptr) {
    if (PanelWindow grid = PageGrid(globals->documentPage)) platform::InvalidateRect(grid, nullptr, 1);
  }
}

int32_t ReplaceMacroUndoProc(UndoRecord* record, int32_t code, void* data) {
  auto* undo = static_cast<ReplaceMacroUndo*>(data != nullptr ? data : Services().undo->GetUndoRecordData(record));
  if (undo == nullptr) return 0;
  HostProcs& host = Host();
  switch (code) {
    case kUndoCodeUndo:
    case kUndoCodeRedo: {
      MacroRecord* macro = host.GetMacroRecord(undo->entry);
      if (macro == nullptr || undo->picture == nullptr) return -1;
      const uint32_t size = host.GetMacroPictureSize(undo->entry);
      void* current = CopyMacroPicture(undo->entry, size);
      if (current == nullptr && size != 0) return -108;
      if (!StoreMacroPicture(undo->entry, undo->picture, host.GetBlockSize(undo->picture))) {
        // Nothing changed: the macro keeps its picture and its frame.
        if (current != nullptr) host.FreeMemBlock(current);
        return -1;
      }
      host.FreeMemBlock(undo->picture);
      undo->picture = current;
      std::swap(macro->pictureFrame, undo->frame);
      RedrawAfterReplace();
      return 0;
    }
    case kUndoCodeDiscardedDone:
    case kUndoCodeDiscardedUndone:
      // Whichever version the step still holds goes with it.
      if (undo->picture != nullptr) host.FreeMemBlock(undo->picture);
      undo->picture = nullptr;
      return 0;
    default: return 0;
  }
}

struct CollectState {
  MacroEntry entry;
  ObjectList* list;
  bool failed;
};

int32_t CollectInstance(ObjectRef object, void* data) {
  // The callback's data is the collector this file passed in.
  auto& state = *static_cast<CollectState*>(data);
  HostProcs& host = Host();
  if (uint32_t(host.GetObjectField(object, kOwnerField)) != kMacrosOwner ||
      host.GetObjectKind(object) == kPlacingInstanceKind || (host.GetObjectFlags(object) & kInstanceSkipFlag) != 0) {
    return 0;
  }
  MacroObjectData instance{};
  Services().object->ReadObjectData(object, &instance, sizeof instance);
  if (!SameEntry(instance.macro, state.entry)) return 0;
  if (Services().selection->AddToSelectionList(state.list, object) != 0) {
    state.failed = true;
    return 1;
  }
  return 0;
}

void UpperCase(char* text, size_t length) {
  for (size_t i = 0; i < length; ++i) text[i] = char(std::toupper(static_cast<unsigned char>(text[i])));
}

}  // namespace

const MacroEntry* gMacroGuard = nullptr;

void ForgetPickedMacro() {
  if (PaletteGlobals* globals = ModuleGlobals()) globals->pickedMacro = MacroEntry{};
  ResetMacroTool();
}

ObjectList* CollectMacroObjects(const MacroEntry& entry) {
  SelectionService& lists = *Services().selection;
  CollectState state{entry, lists.NewObjectList(), false};
  if (state.list == nullptr) return nullptr;
  Host().ForEachDocumentObject(&CollectInstance, &state);
  if (state.failed) {
    lists.DisposeObjectList(state.list);
    return nullptr;
  }
  return state.list;
}

bool StoreMacroPicture(const MacroEntry& entry, const void* picture, uint32_t size, void** stored) {
  HostProcs& host = Host();
  if (host.ResizeMacroPicture(entry, size) == 0) return false;
  host.LockMacroPicture(entry);
  void* into = host.GetMacroPicture(entry);
  if (into != nullptr && size != 0) std::memcpy(into, picture, size);
  host.UnlockMacroPicture(entry);
  if (stored != nullptr) *stored = into;
  return true;
}

bool PostReplaceMacroUndo(const MacroEntry& entry) {
  HostProcs& host = Host();
  const MacroRecord* macro = host.GetMacroRecord(entry);
  const uint32_t size = host.GetMacroPictureSize(entry);
  if (macro == nullptr || size == 0) return false;
  void* picture = CopyMacroPicture(entry, size);
  if (picture == nullptr) return false;
  UndoService& undo = *Services().undo;
  UndoRecord* record = nullptr;
  if (undo.NewUndoRecord(&record, &ReplaceMacroUndoProc, sizeof(ReplaceMacroUndo), kMacrosOwner) != 0 ||
      record == nullptr) {
    host.FreeMemBlock(picture);
    return false;
  }
  *static_cast<ReplaceMacroUndo*>(undo.GetUndoRecordData(record)) =
      ReplaceMacroUndo{entry, macro->pictureFrame, picture};
  undo.SetUndoText(Text(kStrUndoReplaceMacro).Text(), Text(kStrRedoReplaceMacro).Text());
  if (undo.PostUndoRecord(record, 0) != 0) {
    // A dropped record's procedure is not called: its block goes here.
    host.FreeMemBlock(picture);
    return false;
  }
  return true;
}

void RebuildDocumentSet() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  const uint8_t saved = globals->currentSet;
  RebuildList(kDocumentSet, DocumentAccess());
  if (globals->documentPage != nullptr && saved == kDocumentSet) {
    ShowSetInGrid(globals->documentPage);
  }
  globals->pickedMacro = MacroEntry{};
  globals->currentSet = saved;
  ShowPickedMacroName();
}

void LoadApplicationMacroSet() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  const uint8_t saved = globals->currentSet;
  RebuildList(kApplicationSet, ApplicationAccess());
  globals->currentSet = saved;
}

uint8_t DeleteDocumentMacro(const MacroEntry& entry) {
  Host().BeginObjectChanges();
  UndoService& undo = *Services().undo;
  if (undo.BeginUndoGroup() != 0) return 1;
  undo.SetUndoText(Text(kStrUndoDeleteMacro).Text(), Text(kStrRedoDeleteMacro).Text());
  const bool posted = PostDeleteMacroUndo(entry);
  undo.EndUndoGroup(0);
  return posted ? 1 : 0;
}

int32_t ClearDocumentSet() {
  PaletteGlobals* globals = ModuleGlobals();
  int32_t status = 0;
  if (globals != nullptr && globals->sets[0].count > 0) {
    UndoService& undo = *Services().undo;
    status = undo.BeginUndoGroup();
    if (status == 0) {
      undo.SetUndoText(Text(kStrUndoDeleteMacro).Text(), Text(kStrRedoDeleteMacro).Text());
      // The list is walked as it stands; it is rebuilt once afterwards.
      const SetList list = globals->sets[0];
      for (int32_t i = 0; i < list.count; ++i) DeleteDocumentMacro(SetEntryAt(list, i));
      undo.EndUndoGroup(0);
      RebuildDocumentSet();
    }
  }
  ForgetPickedMacro();
  return status;
}

uint8_t DeleteAppMacro(const MacroEntry& entry) {
  if (Host().RemoveAppMacro(entry) == 0) return 0;
  PaletteGlobals* globals = ModuleGlobals();
  SetList* list = GetCurrentSetList(nullptr);
  if (globals == nullptr || list == nullptr) return 0;
  for (int32_t i = 0; i < list->count; ++i) {
    if (!SameEntry(SetEntryAt(*list, i), entry)) continue;
    auto* entries = static_cast<uint8_t*>(list->entries);
    std::memmove(entries + size_t(i) * sizeof entry, entries + size_t(i + 1) * sizeof entry,
                 size_t(list->count - i - 1) * sizeof entry);
    list->count -= 1;
    if (globals->applicationPage != nullptr) ShowSetInGrid(globals->applicationPage);
    return 1;
  }
  return 0;
}

void ClearAppSet() {
  while (Host().CountAppMacros() != 0) {
    MacroEntry entry{};
    Host().GetAppMacroEntry(1, &entry);
    if (Host().RemoveAppMacro(entry) == 0) break;
  }
  PaletteGlobals* globals = ModuleGlobals();
  if (globals != nullptr && globals->applicationPage != nullptr) {
    if (SetList* list = GetCurrentSetList(nullptr)) list->count = 0;
    ShowSetInGrid(globals->applicationPage);
  }
}

int16_t FindNameWithPrefix(char* text, int16_t start, int32_t count, NameAtIndex nameAt, const void* context) {
  const size_t length = std::strlen(text);
  UpperCase(text, length);
  if (length == 0 || count <= 0) return 0;
  auto matches = [&](int32_t index) {
    char name[256] = {};
    nameAt(index, name, sizeof name, context);
    name[sizeof name - 1] = '\0';
    if (std::strlen(name) < length) return false;
    UpperCase(name, length);
    return std::memcmp(name, text, length) == 0;
  };
  for (int32_t i = start < 0 ? 0 : start; i < count; ++i)
    if (matches(i)) return int16_t(i + 1);
  if (start != 0) {
    for (int32_t i = 0; i < count; ++i)
      if (matches(i)) return int16_t(i + 1);
  }
  return 0;
}

int16_t FindMacroByName(char* text, int16_t start) {
  PaletteGlobals* globals = ModuleGlobals();
  const SetList* list = GetCurrentSetList(nullptr);
  if (globals == nullptr || list == nullptr) return 0;
  const std::pair<const SetList*, bool> context{list, globals->currentSet == kDocumentSet};
  // Macro names are at most kMacroNameSize bytes, well inside the buffer.
  return FindNameWithPrefix(
      text, start, list->count,
      [](int32_t index, char* name, size_t, const void* data) {
        // The search's data is the context passed beside this procedure.
        const auto& [set, document] = *static_cast<const std::pair<const SetList*, bool>*>(data);
        (document ? Host().GetMacroName : Host().GetAppMacroName)(SetEntryAt(*set, index), name);
      },
      &context);
}

}  // namespace lm::macros
