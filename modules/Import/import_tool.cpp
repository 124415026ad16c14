#include "import_tool.h"

#include "format_registration.h"
#include "format_table.h"
#include "import_request.h"
#include "sdk/file_messages.h"
#include "sdk/messages.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

// The three values every handler is given.
struct Message {
  int32_t toolId;
  uint32_t code;
  void* data;
};

Message CurrentMessage() {
  const ToolParams& params = *CurrentToolParams;
  return {int32_t(params.toolId), params.messageCode, params.messageData};
}

}  // namespace

int32_t CLMToolBase::OnPublishSuites(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnInit(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnQuit(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnWithdrawSuites(int32_t, uint32_t, void*) { return 1; }
int32_t CLMToolBase::OnRestoreSuites(int32_t, uint32_t, void*) { return 1; }

int32_t CLMToolBase::HandleMessage() {
  const Message m = CurrentMessage();
  switch (m.code) {
    case TM_PUBLISH_SUITES: return OnPublishSuites(m.toolId, m.code, m.data);
    case TM_INIT: return OnInit(m.toolId, m.code, m.data);
    case TM_QUIT: return OnQuit(m.toolId, m.code, m.data);
    case TM_WITHDRAW_SUITES: return OnWithdrawSuites(m.toolId, m.code, m.data);
    case TM_RESTORE_SUITES: return OnRestoreSuites(m.toolId, m.code, m.data);
    default: return 0;
  }
}

int32_t CLMIOToolBase::OnFileImport(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOToolBase::OnFileExport(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOToolBase::OnFilePreview(int32_t, uint32_t, void*) { return 0; }

int32_t CLMIOToolBase::HandleMessage() {
  const Message m = CurrentMessage();
  int32_t result = 0;
  switch (m.code) {
    case TM_FILE_IMPORT: result = OnFileImport(m.toolId, m.code, m.data); break;
    case TM_FILE_EXPORT: result = OnFileExport(m.toolId, m.code, m.data); break;
    case TM_FILE_PREVIEW: result = OnFilePreview(m.toolId, m.code, m.data); break;
    default: break;
  }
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

int32_t CLMIOFilterTool::OnFileImport(int32_t, uint32_t, void* data) {
  if (data != nullptr) RunFileImport(*static_cast<FileRecord*>(data));
  return 0;
}

int32_t CLMIOFilterTool::OnFileExport(int32_t, uint32_t, void*) { return 0; }

int32_t CLMIOFilterTool::OnQueryImportFilter(int32_t, uint32_t, void* data) {
  auto& query = *static_cast<QueryImportFilter*>(data);
  query.row = 0;
  if (query.kind == 1 && (query.direction & 1) != 0) {
    const int32_t index = FindFormatByCode("EPS");
    if (index >= 0 && IsFilterInstalled(GetFormatEntry(index))) query.row = index + 1;
  }
  return 0;
}

int32_t CLMIOFilterTool::OnMenuHelp(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnMenuCommand(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnMenuEnable(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnExportImage(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnAcquireImage(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnImportEpsFlat(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnAcquireTiffProxy(int32_t, uint32_t, void*) { return 0; }
int32_t CLMIOFilterTool::OnActionPlay(int32_t, uint32_t, void*) { return 0; }

int32_t CLMIOFilterTool::HandleMessage() {
  const Message m = CurrentMessage();
  int32_t result = 0;
  switch (m.code) {
    case TM_QUERY_IMPORT_FILTER: result = OnQueryImportFilter(m.toolId, m.code, m.data); break;
    case TM_MENU_HELP: result = OnMenuHelp(m.toolId, m.code, m.data); break;
    case TM_MENU_COMMAND: result = OnMenuCommand(m.toolId, m.code, m.data); break;
    case TM_MENU_ENABLE: result = OnMenuEnable(m.toolId, m.code, m.data); break;
    case TM_EXPORT_IMAGE: result = OnExportImage(m.toolId, m.code, m.data); break;
    case TM_ACQUIRE_IMAGE: result = OnAcquireImage(m.toolId, m.code, m.data); break;
    case TM_IMPORT_EPS_FLAT: result = OnImportEpsFlat(m.toolId, m.code, m.data); break;
    case TM_ACQUIRE_TIFF_PROXY: result = OnAcquireTiffProxy(m.toolId, m.code, m.data); break;
    case TM_ACTION_PLAY: result = OnActionPlay(m.toolId, m.code, m.data); break;
    default: break;
  }
  return result != 0 ? result : CLMIOToolBase::HandleMessage();
}

}  // namespace lm::import
