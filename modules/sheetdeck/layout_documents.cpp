#include "layout_documents.h"

#include "document_setup.h"
#include "layout_ids.h"
#include "layout_tool_data.h"
#include "palette/expansion_store.h"
#include "sdk/byte_order.h"
#include "shell/guard.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::sheetdeck {
namespace {

constexpr uint32_t kListenedCodes[] = {TM_NOTIFY_DOCUMENT_CLOSING, TM_NOTIFY_DOCUMENT_OPENED,
                                       TM_NOTIFY_DOCUMENT_ACTIVATED, TM_NOTIFY_DOCUMENT_SETUP};

// The active document's ('LayD', 1000) block, made when it has none.
void EnsureDocumentStateBlock() {
  if (Host().FindDocBlock(kLayoutOwner, kDocumentStateId) != 0) return;
  DocBlock block = 0;
  if (Host().NewDocBlockWithKey(kLayoutOwner, kDocumentStateId, &block) != 0) return;
  Host().SetDocBlockWithKeySize(block, kDocumentStateSize);
}

// The document's settings block ('LayD', 101): {1, unit code}.
void EnsureDocumentSettingsBlock() {
  if (Host().FindDocBlock(kLayoutOwner, kDocumentSettingsId) != 0) return;
  DocBlock block = 0;
  if (Host().NewDocBlockWithKey(kLayoutOwner, kDocumentSettingsId, &block) != 0) return;
  if (Host().SetDocBlockWithKeySize(block, kDocumentSettingsSize) != 0) return;
  if (auto* bytes = static_cast<uint8_t*>(Host().LockDocBlock(block))) {
    StoreLE32(bytes, 1);
    StoreLE32(bytes + 4, ModuleHostGlobals->hostModeValue != 0 ? 3 : 1);
    Host().UnlockDocBlock(block);
  }
}

// The active document's expansion store, as the shared slot holds it.
LayoutExpansionStore* SlotStore() {
  const LayoutToolData* data = ToolData();
  if (data == nullptr || data->stateSlot == 0) return nullptr;
  return static_cast<LayoutExpansionStore*>(Host().GetSharedSlotValue(data->stateSlot));
}

// Gives a document that has no expansion store an empty one; false when none can be made.
bool EnsureSlotStore() {
  const LayoutToolData* data = ToolData();
  if (data == nullptr || data->stateSlot == 0) return false;
  if (SlotStore() != nullptr) return true;
  LayoutExpansionStore* store = nullptr;
  if (MakeExpansionStore(&store) != 0) return false;
  Host().SetSharedSlotValue(data->stateSlot, store);
  return true;
}

void DisposeSlotStore() {
  const LayoutToolData* data = ToolData();
  LayoutExpansionStore* store = SlotStore();
  if (store == nullptr) return;
  DisposeExpansionList(&store);
  Host().SetSharedSlotValue(data->stateSlot, nullptr);
}

const MessageTable kLayoutNotifications = MessageTable{}
                                              .On<TM_NOTIFY_DOCUMENT_OPENED>([] {
                                                EnsureDocumentSettingsBlock();
                                                if (EnsureSlotStore()) EnsureDocumentStateBlock();
                                                return 1;
                                              })
                                              .On<TM_NOTIFY_DOCUMENT_ACTIVATED>([] {
                                                EnsureDocumentStateBlock();
                                                return 1;
                                              })
                                              .On<TM_NOTIFY_DOCUMENT_CLOSING>([] {
                                                DisposeSlotStore();
                                                return 1;
                                              })
                                              .On<TM_NOTIFY_DOCUMENT_SETUP>([] {
                                                StoreDocumentSetupUnits();
                                                return 1;
                                              });

int32_t LayoutNotificationProc(ProcRecord*, int32_t, uint32_t code, void* data) {
  return kLayoutNotifications.Dispatch(code, data);
}

void SwapDocumentSettings(SettingsStreamRecord& record) {
  record.ok = 0;
  // Only a block of the one size whose words are known is swapped.
  if (record.block == nullptr || Host().GetBlockSize(record.block) != kDocumentSettingsSize) return;
  auto* words = static_cast<uint32_t*>(record.block);
  Host().SwapLong(&words[0]);
  Host().SwapLong(&words[1]);
  record.ok = 1;
}

// A stored expansion state becomes the document's store; a damaged one is
// refused and the store keeps what it held.
void ReadDocumentState(SettingsStreamRecord& record) {
  record.handled = record.id == kDocumentStateId ? 1 : 0;
  record.ok = 0;
  if (record.handled == 0) return;
  const LayoutToolData* data = ToolData();
  if (data == nullptr || data->stateSlot == 0) return;
  LayoutExpansionStore* store = SlotStore();
  LayoutExpansionStore* made = nullptr;
  if (store == nullptr && MakeExpansionStore(&made) != 0) return;
  if (ReadExpansionList(store != nullptr ? store : made, record.input, DocumentExpansionLimits()) != 0) {
    DisposeExpansionList(&made);
    return;
  }
  if (made != nullptr) Host().SetSharedSlotValue(data->stateSlot, made);
  record.ok = 1;
}

}  // namespace

void DisposeDocumentStore() { DisposeSlotStore(); }
bool EnsureDocumentStore() { return EnsureSlotStore(); }

int32_t StartDocumentListener() {
  LayoutToolData* data = ToolData();
  ProcHandle handle = Host().NewProcHandle(Guarded<&LayoutNotificationProc>);
  if (handle == nullptr) return kResultOutOfMemory;
  Listener* listener = Host().NewListener();
  if (listener == nullptr) return kResultOutOfMemory;
  Host().SetListenerProc(listener, handle);
  for (uint32_t code : kListenedCodes) Host().ListenForMessage(code, listener);
  data->listener = listener;
  return 0;
}

void StopDocumentListener() {
  LayoutToolData* data = ToolData();
  if (data == nullptr || data->listener == nullptr) return;
  for (uint32_t code : kListenedCodes) Host().StopListeningForMessage(code, data->listener);
  Host().DisposeProcRecord(data->listener);
  data->listener = nullptr;
}

int32_t AnswerSettingsSize(SettingsStreamRecord& record) {
  record.size = record.id == kDocumentStateId ? ExpansionListSize(SlotStore()) : 0;
  return 1;
}

// The settings block goes with the document's blocks; the expansion state is
// written as its stream.
int32_t WriteSettingsStream(SettingsStreamRecord& record) {
  record.handled = record.id == kDocumentStateId ? 1 : 0;
  const int32_t status = record.handled != 0 ? WriteExpansionList(SlotStore(), record.output) : 0;
  record.ok = status == 0 ? 1 : 0;
  return 1;
}

int32_t ReadSettingsStream(SettingsStreamRecord& record) {
  ReadDocumentState(record);
  return 1;
}

int32_t SwapSettingsStream(SettingsStreamRecord& record) {
  record.handled = record.id == kDocumentSettingsId || record.id == kDocumentStateId ? 1 : 0;
  record.ok = 0;
  if (record.id == kDocumentSettingsId) SwapDocumentSettings(record);
  if (record.id == kDocumentStateId) record.ok = 1;
  return 1;
}

}  // namespace lm::sheetdeck
