#include "url_suite.h"

#include <cstring>

#include "comments_palette.h"
#include "link_records.h"
#include "linkmarks_ids.h"
#include "object_comments.h"
#include "sdk/messages.h"
#include "sdk/sdk.h"
#include "sdk/services/undo_service.h"
#include "sdk/suite_broker.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "text_runs.h"
#include "url_carrier.h"
#include "url_table.h"

namespace lm::linkmarks {
namespace {

UndoService& UrlSuiteUndo() { return *ModuleHostGlobals->hostServices->undo; }

// One undoable step: the group, its record, the change, the post and the end.
template <typename Change>
int32_t UndoableStep(UndoServiceProc proc, uint32_t size, Change change) {
  UndoService& undo = UrlSuiteUndo();
  if (int32_t e = undo.BeginUndoGroup()) return e;
  UndoRecord* record = nullptr;
  int32_t status = undo.NewUndoRecord(&record, proc, size, kOwner);
  if (status == 0) status = change(record);
  if (record != nullptr) status = undo.PostUndoRecord(record, status);
  return undo.EndUndoGroup(status);
}

int32_t Reserved() { return 0; }

}  // namespace

int32_t SuiteAddUrlReference(int32_t number) {
  AddReference(number);
  return UndoableStep(Guarded<&UndoAddUrlReference>, sizeof(int32_t), [number](UndoRecord* record) {
    *static_cast<int32_t*>(UrlSuiteUndo().GetUndoRecordData(record)) = number;
    return 0;
  });
}

int32_t SuiteReleaseUrlReference(int32_t number) {
  DropReference(number);
  return UndoableStep(Guarded<&UndoReleaseUrlReference>, sizeof(int32_t), [number](UndoRecord* record) {
    *static_cast<int32_t*>(UrlSuiteUndo().GetUndoRecordData(record)) = number;
    return 0;
  });
}

int32_t SuiteSetUrlText(int32_t number, const char* text) {
  if (text == nullptr) return kResultRefused;
  return UndoableStep(Guarded<&UndoSetUrlText>, sizeof(UrlTextUndo), [number, text](UndoRecord* record) -> int32_t {
    UrlTable table = CurrentUrlTable();
    UrlEntry* entry = UsedEntry(table, number);
    if (entry == nullptr) return kResultRefused;
    const uint32_t size = Host().GetBlockSize(entry->text);
    MemBlock saved = nullptr;
    if (int16_t e = Host().NewMemBlock(&saved, size)) return e;
    if (size > 0) std::memcpy(saved, entry->text, size);
    const uint32_t length = uint32_t(std::strlen(text));
    if (int16_t e = ResizeUrlText(table, number, length + 1)) {
      Host().FreeMemBlock(saved);
      return e;
    }
    std::memcpy(UsedEntry(table, number)->text, text, length + 1);
    *static_cast<UrlTextUndo*>(UrlSuiteUndo().GetUndoRecordData(record)) = UrlTextUndo{number, saved};
    return 0;
  });
}

int32_t SuiteNewUrlEntry(int32_t* number, const char* text) {
  if (number == nullptr || text == nullptr) return kResultRefused;
  return UndoableStep(Guarded<&UndoNewUrlEntry>, sizeof(int32_t), [number, text](UndoRecord* record) -> int32_t {
    // A document's first URL makes its table.
    UrlTable table = EnsureUrlTable();
    if (table == nullptr) return kResultOutOfMemory;
    int32_t made = 0;
    int16_t e = AddUrlEntry(&table, &made);
    StoreUrlTable(table);
    if (e != 0) return e;
    const uint32_t length = uint32_t(std::strlen(text));
    if ((e = ResizeUrlText(table, made, length + 1)) != 0) {
      RemoveUrlEntry(table, made);
      return e;
    }
    std::memcpy(UsedEntry(table, made)->text, text, length + 1);
    *static_cast<int32_t*>(UrlSuiteUndo().GetUndoRecordData(record)) = made;
    *number = made;
    return 0;
  });
}

int32_t SuiteGetUrlHandle(int32_t number, const char** text) {
  if (text != nullptr) *text = UrlEntryText(CurrentUrlTable(), number);
  return 0;
}

int32_t SuiteGetUrlSize(int32_t number, uint32_t* size) {
  if (size != nullptr) *size = UrlEntrySize(CurrentUrlTable(), number);
  return 0;
}

int32_t SuiteGetObjectUrlIndex(ObjectRef object, int32_t* number) {
  if (number != nullptr) *number = GetCarrierUrlIndex(object);
  return 0;
}

int32_t SuiteSetObjectUrlIndex(ObjectRef object, int32_t number) {
  const int32_t current = GetCarrierUrlIndex(object);
  if (current == number) return 0;
  return UndoableStep(Guarded<&UndoSetObjectUrlIndex>, sizeof(ObjectUrlUndo), [&](UndoRecord* record) -> int32_t {
    int32_t status = current != 0 ? SuiteReleaseUrlReference(current) : 0;
    if (status == 0) status = AttachUrlCarrier(object, number);
    if (status == 0 && number != 0) status = SuiteAddUrlReference(number);
    if (status == 0)
      *static_cast<ObjectUrlUndo*>(UrlSuiteUndo().GetUndoRecordData(record)) = ObjectUrlUndo{object, current};
    return status;
  });
}

void FillUrlEngineSuiteTable(PictUrlEngSuite& table) {
  table = PictUrlEngSuite{
      Guarded<&SuiteAddUrlReference>,
      Guarded<&SuiteReleaseUrlReference>,
      Guarded<&SuiteSetUrlText>,
      Guarded<&SuiteNewUrlEntry>,
      Guarded<&SuiteGetUrlHandle>,
      Guarded<&SuiteGetUrlSize>,
      Guarded<&SuiteGetObjectUrlIndex>,
      Guarded<&SuiteSetObjectUrlIndex>,
      Guarded<&InsertPicture>,
      Guarded<&AddTextComment>,
      Guarded<&SetTextLinkStyle>,
      Guarded<&ModifyComment>,
      Guarded<&RemoveComment>,
      Guarded<&AddObjectComment>,
      Guarded<&GetLinkComment>,
      Guarded<&CountLinkComments>,
      Guarded<&Reserved>,
      Guarded<&GetLinkPenSize>,
      Guarded<&CollectComments>,
      Guarded<&CountObjectComments>,
      Guarded<&GetObjectComment>,
      Guarded<&FindCommentAt>,
      Guarded<&ApplyLinkStyle>,
      Guarded<&LockLinkRecords>,
      Guarded<&UnlockLinkRecords>,
      Guarded<&SetCommentMembership>,
      Guarded<&RefreshCommentsPalette>,
      Guarded<&CopyObjectComments>,
      Guarded<&GetLinkInks>,
      Guarded<&GetLinkRecord>,
  };
}

int32_t PublishUrlEngineSuite() {
  PictUrlEngSuite table{};
  FillUrlEngineSuiteTable(table);
  return Host().PublishSuite(kOwner, kUrlEngineSuiteName, kUrlEngineSuiteVersion, 1, &table,
                             SuiteBytes32(kUrlEngineSlotCount), nullptr);
}

int32_t RestoreUrlEngineSuite() {
  PictUrlEngSuite table{};
  FillUrlEngineSuiteTable(table);
  return Host().ReplaceSuiteFunctions(kOwner, kUrlEngineSuiteName, kUrlEngineSuiteVersion, 1, &table,
                                      SuiteBytes32(kUrlEngineSlotCount));
}

int32_t WithdrawUrlEngineSuite() {
  SuiteBroker* broker = nullptr;
  if (int32_t e = Host().GetSuiteBroker(&broker)) return e;
  if (broker == nullptr || broker->Placeholder == nullptr) return kResultRefused;
  PictUrlEngSuite table{};
  FillWithPlaceholder(*broker, &table, kUrlEngineSlotCount);
  return Host().ReplaceSuiteFunctions(kOwner, kUrlEngineSuiteName, kUrlEngineSuiteVersion, 1, &table,
                                      SuiteBytes32(kUrlEngineSlotCount));
}

}  // namespace lm::linkmarks
