#include "url_tool.h"

#include "extension_table.h"

#include <cstring>
#include <functional>
#include <vector>

#include "link_records.h"
#include "linkmarks_ids.h"
#include "sdk/messages.h"
#include "sdk/procs/ui_types.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"
#include "sdk/tool_string.h"
#include "server_aliases.h"
#include "shell/guard.h"
#include "shell/module_globals.h"
#include "stray_picture_styles.h"
#include "url_carrier.h"
#include "url_suite.h"
#include "url_table.h"

namespace lm::linkmarks {
namespace {

PageService& Pages() { return *ModuleHostGlobals->hostServices->page; }

// The listeners live with the module: the tool data block keeps 32-bit words.
Listener* gDocumentListener = nullptr;
ProcHandle gDocumentProc = nullptr;

UrlToolData* ToolToolData() { return static_cast<UrlToolData*>(Host().GetToolDataBlock(ModuleToolId)); }

int32_t DocumentListener(ProcRecord*, int32_t, uint32_t code, void*) {
  if (code == TM_NOTIFY_DOCUMENT_OPENED) return 1;
  if (code != TM_NOTIFY_DOCUMENT_CLOSING) return 0;
  if (UrlTable table = CurrentUrlTable()) {
    DisposeUrlTable(table);
    StoreUrlTable(nullptr);
  }
  if (ServerAliasRecord* aliases = CurrentAliases()) {
    DisposeAliasRecord(aliases);
    Host().SetSharedSlotValue(ToolToolData()->serverAliasSlot, nullptr);
  }
  return 1;
}

int16_t AddUrlTagItem(int32_t command, int32_t menu) {
  CommandItemRecord record{};
  record.appInstance = ModuleHostGlobals->appInstance;
  record.text = ToolString().FromResource(kStrUrlTag).Text();
  record.owner = kOwner;
  record.number = uint32_t(command);
  record.one = 1;
  record.command = kUrlTagItemValue;
  MenuHandle item = Host().NewCommandItem(&record);
  if (item == nullptr) return int16_t(kResultRefused);
  if (Host().AddToHostMenu(menu, item) == 0) {
    Host().DisposeMenu(item);
    return int16_t(kResultRefused);
  }
  return 0;
}

// Every object of the current document that can carry a URL: layer objects
// but text objects, and the members of groups, of every kind.
void ForEachUrlHolder(const std::function<bool(ObjectRef)>& visit) {
  PageService& pages = Pages();
  std::function<bool(ObjectRef)> deep = [&](ObjectRef object) {
    if (!visit(object)) return false;
    const int32_t kind = Host().GetObjectKind(object);
    if (kind == kObjectGroup || kind == 20) {
      const int32_t count = Host().CountMemberObjects(object);
      for (int32_t i = 0; i < count; ++i) {
        if (!deep(Host().GetMemberObject(object, i))) return false;
      }
    }
    return true;
  };
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      for (int32_t o = 1; o <= pages.GetObjectCount(layer); ++o) {
        const ObjectRef object = pages.GetObjectByIndex(layer, o);
        if (Host().GetObjectKind(object) == kObjectText) continue;
        if (!deep(object)) return;
      }
    }
  }
}

// Older documents kept the URL number in an object field; it moves to a
// carrier.
constexpr uint32_t kOldUrlField = 0x1000000;

void MigrateObjectUrlFields() {
  ForEachUrlHolder([](ObjectRef object) {
    const int32_t number = Host().GetObjectField(object, kOldUrlField);
    if (number != 0 && SuiteSetObjectUrlIndex(object, number) == 0) Host().SetObjectField(object, 0, kOldUrlField);
    return true;
  });
}

// Carriers read with the objects hold numbers of the table they made; the
// table read from the stream numbers its entries as they were saved.
void RenumberCarriers(UrlTable from, UrlTable* to) {
  ForEachUrlHolder([from, to](ObjectRef object) {
    const int32_t number = GetCarrierUrlIndex(object);
    const char* text = UrlEntryText(from, number);
    if (number == 0 || text == nullptr) return true;
    int32_t renumbered = FindUrlEntry(*to, text);
    if (renumbered == 0) {
      const uint32_t size = uint32_t(std::strlen(text)) + 1;
      if (AddUrlEntry(to, &renumbered) != 0 || ResizeUrlText(*to, renumbered, size) != 0) return true;
      std::memcpy(UsedEntry(*to, renumbered)->text, text, size);
    }
    if (renumbered != number) AttachUrlCarrier(object, renumbered);
    return true;
  });
}

}  // namespace

uint32_t ToolDataBlockSize(int16_t toolId) {
  const ToolRecord* record = Host().GetToolRecord(toolId);
  if (record == nullptr || record->toolData == 0) return 0;
  return Host().GetBlockSize(reinterpret_cast<MemBlock>(record->toolData));
}

int16_t StartUrlTool(int16_t toolId) {
  int16_t status = 0;
  UrlToolData* data = nullptr;
  if (!Host().SetToolDataSize(toolId, sizeof(UrlToolData)) ||
      (data = static_cast<UrlToolData*>(Host().GetToolDataBlock(toolId))) == nullptr) {
    status = int16_t(kResultOutOfMemory);
  }
  if (status == 0) {
    *data = UrlToolData{};
    status = AddUrlTagItem(kUrlTagCommand, kUrlTagMenu1);
    if (status == 0) status = AddUrlTagItem(kUrlTagCommand2, kUrlTagMenu2);
  }
  if (status == 0) {
    data->urlTableSlot = Host().NewSharedSlot(kOwner, kUrlTableStream, 0);
    data->serverAliasSlot = Host().NewSharedSlot(kOwner, kServerAliasStream, 0);
    if (data->urlTableSlot == 0 || data->serverAliasSlot == 0) status = int16_t(kResultOutOfMemory);
  }
  if (status == 0) {
    gDocumentProc = Host().NewProcHandle(Guarded<&DocumentListener>);
    gDocumentListener = Host().NewListener();
    if (gDocumentProc == nullptr || gDocumentListener == nullptr ||
        Host().SetListenerProc(gDocumentListener, gDocumentProc) != 0 ||
        !Host().ListenForMessage(TM_NOTIFY_DOCUMENT_CLOSING, gDocumentListener) ||
        !Host().ListenForMessage(TM_NOTIFY_DOCUMENT_OPENED, gDocumentListener)) {
      status = int16_t(kResultOutOfMemory);
    }
  }
  if (status != 0) Host().ShowErrorAlert(status, ToolString().FromResource(kStrInitUrlTool), ToolString());
  return status;
}

void QuitUrlTool() {
  ForgetStrayPictureCleanup();
  if (gDocumentListener != nullptr) {
    Host().StopListeningForMessage(TM_NOTIFY_DOCUMENT_OPENED, gDocumentListener);
    Host().StopListeningForMessage(TM_NOTIFY_DOCUMENT_CLOSING, gDocumentListener);
    Host().DisposeProcRecord(gDocumentListener);
    gDocumentListener = nullptr;
  }
  if (gDocumentProc != nullptr) Host().DisposeProcHandle(gDocumentProc);
  gDocumentProc = nullptr;
}

int32_t SettingsSize(SettingsStreamRecord& record) {
  switch (record.id) {
    case kExtensionStream: {
      // The host stores the table's block itself; asked before it saves the
      // document, the table is checked, so that what is saved can be read.
      uint32_t total = 0;
      ExtensionTableBytes(&total);
      return 1;
    }
    case kUrlTableStream: record.size = UrlTableStreamSize(CurrentUrlTable()); return 1;
    case kServerAliasStream: {
      const ServerAliasRecord* aliases = CurrentAliases();
      record.size = 0;
      if (aliases != nullptr) {
        record.size = 16;
        for (MemBlock text : aliases->texts) record.size += text ? Host().GetBlockSize(text) : 0;
      }
      return 1;
    }
    default: return 0;
  }
}

int32_t SettingsWrite(SettingsStreamRecord& record) {
  int16_t e = 0;
  if (record.id == kUrlTableStream) {
    e = WriteUrlTable(CurrentUrlTable(), record.output);
  } else if (record.id == kServerAliasStream) {
    const ServerAliasRecord* aliases = CurrentAliases();
    if (aliases == nullptr) return 1;
    const uint32_t version = 1;
    e = Host().WritePipeLong(record.output, &version);
    for (MemBlock text : aliases->texts) {
      const uint32_t size = text ? Host().GetBlockSize(text) : 0;
      if (e == 0) e = Host().WritePipeLong(record.output, &size);
      if (e == 0 && size > 0) e = Host().WritePipeBytes(record.output, text, size);
    }
  } else {
    return 1;
  }
  record.handled = 1;
  record.ok = e == 0 ? 1 : 0;
  return 1;
}

int32_t SettingsRead(SettingsStreamRecord& record) {
  int16_t e = 0;
  if (record.id == kUrlTableStream) {
    UrlTable table = nullptr;
    e = ReadUrlTable(record.input, record.storedSize, &table);
    if (e == 0) {
      UrlTable previous = CurrentUrlTable();
      RenumberCarriers(previous, &table);
      DisposeUrlTable(previous);
      StoreUrlTable(table);
      MigrateObjectUrlFields();
      PurgeUnheldUrlEntries();
    }
  } else if (record.id == kServerAliasStream) {
    e = int16_t(ReadAliasStream(record));
  } else {
    return 1;
  }
  record.handled = 1;
  record.ok = e == 0 ? 1 : 0;
  return 1;
}

int32_t SettingsSwap(SettingsStreamRecord& record) {
  if (record.id == kExtensionStream && record.block != nullptr) {
    SwapExtensionTable(static_cast<uint8_t*>(record.block), Host().GetBlockSize(record.block));
  }
  if (record.id == kExtensionStream || record.id == kUrlTableStream || record.id == kServerAliasStream) {
    record.handled = 1;
    record.ok = 1;
  }
  return 1;
}

int32_t WriteCarrierData(ObjectWriteRecord& record) {
  const int32_t number = GetCarrierUrlIndex(record.object);
  UrlTable table = CurrentUrlTable();
  const char* text = UrlEntryText(table, number);
  const uint32_t size = UrlEntrySize(table, number);
  if (text == nullptr || size == 0 || text[size - 1] != 0) return 1;
  const int16_t e =
      Host().WritePipeBytes(static_cast<OutputPipe*>(record.output), text, uint32_t(std::strlen(text)) + 1);
  if (e != 0) record.status = e;
  return 1;
}

int32_t ReadCarrierData(ObjectReadRecord& record) {
  MemBlock block = nullptr;
  if (Host().NewMemBlock(&block, record.size) != 0) return 1;
  if (record.size > 0 && Host().ReadPipeBytes(static_cast<InputPipe*>(record.input), block, record.size) != 0) {
    Host().FreeMemBlock(block);
    return 1;
  }
  // The stored text is used only when it is one NUL-terminated text.
  const auto* text = static_cast<const char*>(block);
  const bool usable = record.size > 1 && text[record.size - 1] == 0 && std::strlen(text) + 1 == record.size;
  UrlTable table = EnsureUrlTable();
  if (table == nullptr) {
    Host().FreeMemBlock(block);
    return 1;
  }
  int32_t number = usable ? FindUrlEntry(table, text) : 0;
  if (usable && number == 0) {
    if (AddUrlEntry(&table, &number) == 0 && ResizeUrlText(table, number, record.size) == 0) {
      std::memcpy(UsedEntry(table, number)->text, text, record.size);
    } else if (number != 0) {
      RemoveUrlEntry(table, number);
      number = 0;
    }
    StoreUrlTable(table);
  }
  Host().FreeMemBlock(block);
  const ObjectUrlRecord carrier{kCarrierTag, number};
  Host().SetObjectData(record.object, &carrier, sizeof carrier);
  return 1;
}

void PurgeUnheldUrlEntries() {
  UrlTable table = CurrentUrlTable();
  if (table == nullptr) return;
  for (int32_t n = 1; n <= TableHeader(table).slotCount; ++n) {
    if (UsedEntry(table, n) == nullptr) continue;
    bool held = false;
    ForEachUrlHolder([n, &held](ObjectRef object) {
      held = GetCarrierUrlIndex(object) == n;
      return !held;
    });
    if (!held) RemoveUrlEntry(table, n);
  }
  StoreUrlTable(table);
}

}  // namespace lm::linkmarks
