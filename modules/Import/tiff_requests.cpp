#include "tiff_requests.h"

#include "format_registration.h"
#include "format_table.h"
#include "import_ids.h"
#include "import_request.h"
#include "sdk/import_messages.h"
#include "sdk/messages.h"
#include "suite_table.h"
#include "tiff_acquire.h"

namespace lm::import {
namespace {

constexpr uint32_t kRasterModule = 0x67656172;  // 'gear'

// The stream window lasts for one request.
class ScopedProxyWindow {
 public:
  ScopedProxyWindow(FileRef file, int32_t offset, int32_t length) {
    SetTiffProxyRequest(file, uint32_t(offset), uint32_t(length), 1);
  }
  ~ScopedProxyWindow() { SetTiffProxyRequest(0, 0, 0, 0); }
};

}  // namespace

void RunAcquireTiffProxy(AcquireTiffProxyRequest& request) {
  request.result = -1;
  request.image = nullptr;
  // A window that cannot lie in any file reads nothing.
  if (request.offset < 0 || request.length <= 0) return;
  const ScopedProxyWindow window(request.source, request.offset, request.length);
  const int32_t row = FindFormatByCode("TIF");
  if (row < 0 || !IsFilterInstalled(GetFormatEntry(row))) return;
  CImportMessage message;
  message.formatNumber = row + 1;
  if (PrepareImport(message) < 0) return;
  FixedRect bounds{};
  CTiffProxyAcquire importer(&request.image, &bounds);
  const int32_t result = importer.Run(message.statusRequest, message.filterPath, message.filePath);
  if (result == 0 && request.image != nullptr) {
    request.result = 0;
    return;
  }
  if (request.image != nullptr && Suites().imageDoc != nullptr) Suites().imageDoc->DisposeImageDoc(request.image);
  request.image = nullptr;
  if (result == kKitCannotRead) CToolGate().Send(kRasterModule, TM_ACQUIRE_TIFF_PROXY, &request);
}

void RunReadTiffImage(ReadImageRequest& request) {
  request.image = nullptr;
  CImportMessage message;
  SetImportFile(request.file, message);
  message.formatNumber = request.row;
  if (PrepareImport(message) < 0) return;
  FixedRect bounds{};
  int32_t result = 0;
  {
    CTiffProxyAcquire importer(&request.image, &bounds);
    result = importer.Run(message.statusRequest, message.filterPath, message.filePath);
  }
  if (result == 0) return;
  if (request.image != nullptr && Suites().imageDoc != nullptr) Suites().imageDoc->DisposeImageDoc(request.image);
  request.image = nullptr;
  const CToolGate gate;
  if (result != kKitCannotRead || gate.FindTool(kRasterModule) == -1) return;
  QueryImportFilter query{2, 1, 0};
  if (gate.Send(kRasterModule, TM_QUERY_IMPORT_FILTER, &query) == -1) return;
  const int32_t kept = request.row;
  request.row = query.row;
  if (query.row != 0) gate.Send(kRasterModule, TM_EXPORT_IMAGE, &request);
  request.row = kept;
}

}  // namespace lm::import
