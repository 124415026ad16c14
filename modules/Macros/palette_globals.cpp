#include "palette_globals.h"

#include <cstring>

#include "macros_ids.h"
#include "platform/windows.h"
#include "sharing/share_state.h"
#include "shell/module_globals.h"

namespace lm::macros {
namespace {

// Kept beside the tool record's data word, so the record is reached also
// while a message of another tool is being handled.
PaletteGlobals* gGlobals = nullptr;
int16_t gToolId = -1;  // looked up once; tool ids count from 0

constexpr const char* kFrameRecordProperty = "MacroFrameRecord";

ToolRecord* MacrosToolRecord() {
  if (gToolId < 0) gToolId = Host().FindToolByCode(kMacrosOwner);
  return gToolId >= 0 ? Host().GetToolRecord(gToolId) : nullptr;
}

}  // namespace

PaletteGlobals* ModuleGlobals() {
  if (gGlobals != nullptr) return gGlobals;
  if (ToolRecord* record = MacrosToolRecord()) return reinterpret_cast<PaletteGlobals*>(record->toolData);
  return nullptr;
}

int32_t EnsureModuleGlobals() {
  ToolRecord* record = MacrosToolRecord();
  if (record != nullptr && record->toolData != 0) {
    gGlobals = reinterpret_cast<PaletteGlobals*>(record->toolData);
    return 0;
  }
  auto* globals = static_cast<PaletteGlobals*>(Host().AllocMemBlock(sizeof(PaletteGlobals), kZeroFilledBlock));
  if (globals == nullptr) return Host().GetMemError();
  std::memset(globals, 0, sizeof *globals);
  gGlobals = globals;
  if (record != nullptr) record->toolData = reinterpret_cast<uintptr_t>(globals);
  CurrentToolParams->toolData = reinterpret_cast<uintptr_t>(globals);
  InitShareSettings(*globals);
  return 0;
}

void ForgetModuleGlobals() {
  if (gGlobals == nullptr) return;
  if (ToolRecord* record = MacrosToolRecord()) record->toolData = 0;
  Host().FreeMemBlock(gGlobals);
  gGlobals = nullptr;
  gToolId = -1;
}

PaletteGlobals* GetPaletteGlobals(PanelWindow window) {
  if (window != nullptr) {
    if (void* copy = platform::GetPropA(window, kFrameRecordProperty)) return static_cast<PaletteGlobals*>(copy);
  }
  return ModuleGlobals();
}

void SetFrameRecord(PanelWindow frame, PaletteGlobals* record) {
  if (record != nullptr) {
    platform::SetPropA(frame, kFrameRecordProperty, record);
  } else {
    platform::RemovePropA(frame, kFrameRecordProperty);
  }
}

PaletteGlobals* GetFrameRecord(PanelWindow frame) {
  return frame != nullptr ? static_cast<PaletteGlobals*>(platform::GetPropA(frame, kFrameRecordProperty)) : nullptr;
}

SetList* GetCurrentSetList(PanelWindow window) {
  PaletteGlobals* globals = GetPaletteGlobals(window);
  if (globals == nullptr) return nullptr;
  const int index = globals->currentSet == kApplicationSet ? 1 : 0;
  return &globals->sets[index];
}

SetList* GetLibrarySetList() {
  PaletteGlobals* globals = ModuleGlobals();
  return globals != nullptr ? &globals->sets[2] : nullptr;
}

int32_t InitMacroSets() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return 0;
  std::memset(globals->sets, 0, sizeof globals->sets);
  // The host's document extensions the library listing looks for: a count,
  // then four characters each without terminators.
  globals->documentExtensions = Host().AllocMemBlock(20, kZeroFilledBlock);
  if (auto* block = static_cast<uint8_t*>(globals->documentExtensions)) {
    const uint32_t count = 2;
    std::memcpy(block, &count, sizeof count);
    std::memcpy(block + 4, ".LMV", 4);
    std::memcpy(block + 8, ".LM5", 4);
  }
  return 1;
}

MacroEntry SetEntryAt(const SetList& list, int32_t index) {
  MacroEntry entry{};
  if (list.entries != nullptr && index >= 0 && index < list.count) {
    std::memcpy(&entry, static_cast<const uint8_t*>(list.entries) + size_t(index) * sizeof entry, sizeof entry);
  }
  return entry;
}

bool SameEntry(const MacroEntry& a, const MacroEntry& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

bool IsNoEntry(const MacroEntry& entry) {
  uint32_t first = 0;
  std::memcpy(&first, &entry, sizeof first);
  return first == 0;
}

void FreeSetList(SetList& list) {
  if (list.entries != nullptr) Host().FreeMemBlock(list.entries);
  list = SetList{};
}

bool SetContainsEntry(const MacroEntry& entry) {
  const SetList* list = GetCurrentSetList(nullptr);
  if (list == nullptr) return false;
  for (int32_t i = 0; i < list->count; ++i) {
    if (SameEntry(SetEntryAt(*list, i), entry)) return true;
  }
  return false;
}

int32_t AppendToCurrentSet(PanelWindow page, const MacroEntry& entry) {
  if (SetContainsEntry(entry)) return 1;
  SetList* list = GetCurrentSetList(nullptr);
  if (list == nullptr) return 0;
  const uint32_t size = uint32_t(list->count + 1) * sizeof(MacroEntry);
  if (list->entries == nullptr) {
    list->entries = Host().AllocMemBlock(size, kZeroFilledBlock);
    if (list->entries == nullptr) return 0;
  } else if (Host().ResizeMemBlock(&list->entries, size) != 0) {
    return 0;
  }
  std::memcpy(static_cast<uint8_t*>(list->entries) + size_t(list->count) * sizeof entry, &entry, sizeof entry);
  list->count += 1;
  if (page != nullptr) NotifyPageRowsChanged(page);
  return list->count;
}

}  // namespace lm::macros
