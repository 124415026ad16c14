#include "psd_frame.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <vector>

#include "psd_acquire.h"
#include "psd_export.h"
#include "psd_state.h"
#include "sdk/fourcc.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::photolayers {
namespace {

constexpr uint32_t kModuleCode = FourCC(LUMARO_MODULE_CODE);
constexpr uint32_t kImportTypeFlags = 4, kExportTypeFlags = 256;
constexpr uint32_t kProxyModes = 927;  // bitmap to CMYK, multichannel, duotone, Lab
constexpr uint32_t kProxyKind = 3;

FileTypeRecord PhotoshopFileType(uint32_t value, uint32_t flags, const char* options) {
  return MakeFileTypeRecord({
      .owner = kModuleCode,
      .pattern = "*.psd;*.pdd",
      .formatId = value,
      .name = "Photoshop (*.PSD;*.PDD)",
      .extension = "psd",
      .flags = flags,
      .optionText = options,
  });
}

// A suite of the broker for one scope.
class SuiteScope {
 public:
  explicit SuiteScope(const char* name) : name_(name) {
    Host().GetSuiteBroker(&broker_);
    if (broker_ != nullptr && broker_->AcquireSuite(name, 1, &table_) != 0) table_ = nullptr;
  }
  ~SuiteScope() {
    if (table_ != nullptr) broker_->ReleaseSuite(name_, 1);
  }
  SuiteScope(const SuiteScope&) = delete;
  SuiteScope& operator=(const SuiteScope&) = delete;
  template <typename T>
  T* get() const {
    return static_cast<T*>(table_);
  }

 private:
  const char* name_;
  SuiteBroker* broker_ = nullptr;
  void* table_ = nullptr;
};

bool ActiveDocument() {
  DocumentRef document = kNoRef;
  return Services().document->GetCurrentDocument(&document) == 0 && document != kNoRef;
}

}  // namespace

void InitPhotoshopModule() {
  HostProcs& host = Host();
  const char* text = ToolString().FromResource(kStringCommand).Text();
  host.AddAcquireMenuCommand(text, kModuleCode, kCommandAcquire, kHelpAcquire);
  host.AddExportMenuCommand(ToolString().FromResource(kStringCommand).Text(), kModuleCode, kCommandExport, kHelpExport);
  FileTypeRecord record = PhotoshopFileType(kFileTypeImportValue, kImportTypeFlags, "");
  if (host.RegisterImportFileType(&record) == 0) return;
  record = PhotoshopFileType(kFileTypeExportValue, kExportTypeFlags, "reso=72, anti=yes, imgm=rgb");
  if (host.RegisterExportFileType(&record) == 0) return;
  SuiteScope proxies(kPaintProxySuiteName);
  auto* suite = proxies.get<PaintProxySuite>();
  if (suite == nullptr) return;
  ProxyFormatRecord proxy{};
  proxy.owner = kModuleCode;
  proxy.modeMask = kProxyModes;
  proxy.patternWord = 1;
  proxy.kind = kProxyKind;
  proxy.fileType = FourCC("PSHP");
  std::snprintf(proxy.typeName, sizeof proxy.typeName, "Photoshop (*.PSD;*.PDD)");
  std::snprintf(proxy.extension, sizeof proxy.extension, "psd");
  suite->RegisterProxyFormat(&proxy);
}

void RunPhotoshopCommand(int32_t command) {
  if (command == kCommandExport) ExportSelectedImage();
  if (command == kCommandAcquire) AcquirePhotoshopFiles(nullptr);
}

void EnablePhotoshopCommand(int32_t command, MenuHandle item) {
  SuiteScope paintSuite(kPaintObjectSuiteName);
  auto* paint = paintSuite.get<PaintObjectSuite>();
  if (paint == nullptr) return;
  HostProcs& host = Host();
  bool enabled = false;
  if (command == kCommandAcquire) {
    PageService& pages = *Services().page;
    enabled = host.HasActiveDocument() != 0 && pages.GetLayerLocked(pages.GetCurrentLayer()) == 0 && ActiveDocument();
  } else if (command == kCommandExport) {
    SelectionService& selection = *Services().selection;
    int32_t isPaint = 0;
    enabled = ActiveDocument() && selection.GetSelectionCount() == 1 &&
              paint->IsPaintObject(selection.GetSelectedObject(1), &isPaint) == 0 && isPaint != 0;
  } else {
    return;
  }
  if (enabled)
    host.SetMenuItemEnabled(item, 1);
  else
    host.DisableMenuItem(item);
}

void ShowPhotoshopCommandHelp(int32_t command) {
  if (command != kCommandAcquire && command != kCommandExport) return;
  const int32_t id = command == kCommandAcquire ? kStringAcquireHelp : kStringExportHelp;
  Host().SetStatusText(ToolString().FromResource(id).Text(), 1, 1);
}

uint8_t HasExportableObjects() {
  if (Host().HasActiveDocument() == 0) return 1;
  PageService& pages = *Services().page;
  const PageRef page = pages.GetCurrentPage();
  const int32_t layers = page != kNoRef ? pages.GetLayerCount(page) : 0;
  for (int32_t l = 1; l <= layers; ++l)
    if (pages.GetObjectCount(pages.GetLayerByIndex(page, l)) > 0) return 0;
  return 1;
}

void ForwardFilePreview(FilePreviewRecord& record) {
  const int16_t raster = Host().FindToolByCode(FourCC("gear"));
  record.drawn = 0;
  if (raster < 0) return;
  record.formatId = kPreviewFormat;
  Host().SendToolMessage(raster, 0, TM_FILE_PREVIEW, &record);
}

void HandleFileByPath(FileByPathRequest& request) {
  if (request.kind != kFileByPathExport) return;
  if (request.path == nullptr) {
    request.result = -1;
    return;
  }
  // The block is copied whole (the record and its option text) before the
  // export reads it, so the host's block is never written.
  const size_t size = sizeof(PathExportRecord) + request.path->optionTextSize;
  std::vector<uint8_t> copy;
  try {
    copy.assign(reinterpret_cast<const uint8_t*>(request.path), reinterpret_cast<const uint8_t*>(request.path) + size);
  } catch (const std::bad_alloc&) {
    request.result = -108;
    return;
  }
  request.result = ExportFileByPath(*reinterpret_cast<const PathExportRecord*>(copy.data()));
  if (request.result == 0) request.done = 1;
}

}  // namespace lm::photolayers
