#include "import_tool.h"

#include <exception>
#include <utility>

#include "format_registration.h"
#include "format_table.h"
#include "import_request.h"
#include "sdk/file_messages.h"
#include "sdk/messages.h"
#include "sdk/services/action_service.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"
#include "suite_table.h"
#include "tiff_acquire_command.h"
#include "tiff_requests.h"

namespace lm::import {
namespace {

constexpr uint32_t kAcquireRasterModule = 0x67656172;  // 'gear'

int32_t CurrentToolId() { return int32_t(CurrentToolParams->toolId); }

// The handlers report a tool error by throwing, and the module's dispatcher
// turns it into one alert: a slot's exception is kept past the table's guard
// and thrown again once the table answered.
std::exception_ptr gSlotError;

int32_t CallSlot(auto&& slot) {
  try {
    return slot();
  } catch (...) {
    gSlotError = std::current_exception();
    return 0;
  }
}

int32_t ThrowSlotError(int32_t answer) {
  if (gSlotError != nullptr) std::rethrow_exception(std::exchange(gSlotError, nullptr));
  return answer;
}

// A slot of the tool class that takes the message's data as it came.
template <typename Tool, int32_t (Tool::*Slot)(int32_t, uint32_t, void*)>
int32_t PlainSlot(Tool& tool, ToolParams& params) {
  return CallSlot([&] { return (tool.*Slot)(CurrentToolId(), params.messageCode, params.messageData); });
}

// A slot of a message that names its record: the record is there before the
// slot is called.
template <typename Tool, auto Slot, typename Record>
int32_t RecordSlot(Tool& tool, uint32_t code, Record& record) {
  return CallSlot([&] { return (tool.*Slot)(CurrentToolId(), code, &record); });
}

using RootMessages = ContextMessageTable<CLMToolBase&>;
const RootMessages kRootMessages = RootMessages{}
                                       .On<TM_PUBLISH_SUITES>(&PlainSlot<CLMToolBase, &CLMToolBase::OnPublishSuites>)
                                       .On<TM_INIT>(&PlainSlot<CLMToolBase, &CLMToolBase::OnInit>)
                                       .On<TM_QUIT>(&PlainSlot<CLMToolBase, &CLMToolBase::OnQuit>)
                                       .On<TM_WITHDRAW_SUITES>(&PlainSlot<CLMToolBase, &CLMToolBase::OnWithdrawSuites>)
                                       .On<TM_RESTORE_SUITES>(&PlainSlot<CLMToolBase, &CLMToolBase::OnRestoreSuites>);

using IOMessages = ContextMessageTable<CLMIOToolBase&>;
const IOMessages kIOMessages =
    IOMessages{}
        .On<TM_FILE_IMPORT>(&RecordSlot<CLMIOToolBase, &CLMIOToolBase::OnFileImport, FileRecord>)
        .On<TM_FILE_EXPORT>(&RecordSlot<CLMIOToolBase, &CLMIOToolBase::OnFileExport, FileRecord>)
        .On<TM_FILE_PREVIEW>(&RecordSlot<CLMIOToolBase, &CLMIOToolBase::OnFilePreview, FilePreviewRecord>);

template <auto Slot, typename Record>
constexpr auto kFilterSlot = &RecordSlot<CLMIOFilterTool, Slot, Record>;

using FilterMessages = ContextMessageTable<CLMIOFilterTool&>;
const FilterMessages kFilterMessages =
    FilterMessages{}
        .On<TM_QUERY_IMPORT_FILTER>(kFilterSlot<&CLMIOFilterTool::OnQueryImportFilter, QueryImportFilter>)
        .On<TM_MENU_HELP>(kFilterSlot<&CLMIOFilterTool::OnMenuHelp, MenuCommandRecord>)
        .On<TM_MENU_COMMAND>(kFilterSlot<&CLMIOFilterTool::OnMenuCommand, MenuCommandRecord>)
        .On<TM_MENU_ENABLE>(kFilterSlot<&CLMIOFilterTool::OnMenuEnable, MenuCommandRecord>)
        .On<TM_EXPORT_IMAGE>(kFilterSlot<&CLMIOFilterTool::OnExportImage, MessageRecordOf<TM_EXPORT_IMAGE>>)
        .On<TM_ACQUIRE_IMAGE>(kFilterSlot<&CLMIOFilterTool::OnAcquireImage, MessageRecordOf<TM_ACQUIRE_IMAGE>>)
        .On<TM_IMPORT_EPS_FLAT>(kFilterSlot<&CLMIOFilterTool::OnImportEpsFlat, MessageRecordOf<TM_IMPORT_EPS_FLAT>>)
        .On<TM_ACQUIRE_TIFF_PROXY>(
            kFilterSlot<&CLMIOFilterTool::OnAcquireTiffProxy, MessageRecordOf<TM_ACQUIRE_TIFF_PROXY>>)
        .On<TM_ACTION_PLAY>(kFilterSlot<&CLMIOFilterTool::OnActionPlay, ActionPlayRecord>);

}  // namespace

int32_t CLMToolBase::OnPublishSuites(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnInit(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnQuit(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnWithdrawSuites(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnRestoreSuites(int32_t, uint32_t, void*) { return 1; }

int32_t CLMToolBase::HandleMessage() { return ThrowSlotError(kRootMessages.Dispatch(*CurrentToolParams, *this)); }

int32_t CLMIOToolBase::OnFileImport(int32_t, uint32_t, FileRecord*) { return 0; }
int32_t CLMIOToolBase::OnFileExport(int32_t, uint32_t, FileRecord*) { return 0; }
int32_t CLMIOToolBase::OnFilePreview(int32_t, uint32_t, FilePreviewRecord*) { return 0; }

int32_t CLMIOToolBase::HandleMessage() {
  const int32_t result = ThrowSlotError(kIOMessages.Dispatch(*CurrentToolParams, *this));
  return result != 0 ? result : CLMToolBase::HandleMessage();
}

CLMIOFilterTool::CLMIOFilterTool(uint32_t toolCode) : CLMIOToolBase(toolCode) {
  // A failure leaves suites null; the handlers that need them say so.
  Suites().AcquireSuites(kAllSuites);
}

int32_t CLMIOFilterTool::OnInit(int32_t, uint32_t, void*) {
  RegisterImportTypes(*this);
  return 0;
}

int32_t CLMIOFilterTool::OnQuit(int32_t, uint32_t, void*) {
  Suites().ReleaseSuites(kAllSuites);
  Suites().broker = nullptr;
  return 1;
}

int32_t CLMIOFilterTool::OnFileImport(int32_t, uint32_t, FileRecord* record) {
  RunFileImport(*record);
  return 0;
}

int32_t CLMIOFilterTool::OnFileExport(int32_t, uint32_t, FileRecord*) { return 0; }

int32_t CLMIOFilterTool::OnQueryImportFilter(int32_t, uint32_t, QueryImportFilter* asked) {
  auto& query = *asked;
  query.row = 0;
  if (query.kind == 1 && (query.direction & 1) != 0) {
    const int32_t index = FindFormatByCode("EPS");
    if (index >= 0 && IsFilterInstalled(GetFormatEntry(index))) query.row = index + 1;
  }
  return 0;
}

int32_t CLMIOFilterTool::OnMenuHelp(int32_t, uint32_t, MenuCommandRecord* record) {
  AcquireMenuHelp(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnMenuCommand(int32_t, uint32_t, MenuCommandRecord* record) {
  AcquireMenuCommand(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnMenuEnable(int32_t, uint32_t, MenuCommandRecord* record) {
  AcquireMenuEnable(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnExportImage(int32_t, uint32_t, ReadImageRequest* record) {
  RunReadTiffImage(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnAcquireImage(int32_t, uint32_t, void* data) {
  // Writing images is the raster module's.
  CToolGate().Send(kAcquireRasterModule, TM_ACQUIRE_IMAGE, data);
  return 0;
}
int32_t CLMIOFilterTool::OnImportEpsFlat(int32_t, uint32_t, ImportEpsFlatRecord* record) {
  RunEpsFlatImport(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnAcquireTiffProxy(int32_t, uint32_t, AcquireTiffProxyRequest* record) {
  RunAcquireTiffProxy(*record);
  return 0;
}
int32_t CLMIOFilterTool::OnActionPlay(int32_t, uint32_t, ActionPlayRecord* play) {
  auto& record = *play;
  record.result = record.actionId == kAcquireTiffAction ? ReplayAcquireAction(record.descriptor, record.context) : -1;
  return 0;
}

int32_t CLMIOFilterTool::HandleMessage() {
  const int32_t result = ThrowSlotError(kFilterMessages.Dispatch(*CurrentToolParams, *this));
  return result != 0 ? result : CLMIOToolBase::HandleMessage();
}

}  // namespace lm::import
