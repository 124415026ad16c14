// A test-only module that writes pictures through the raster module's Image
// IO suite, as the exporters of other modules do.
#include "imageio_probe.h"

#include "sdk/host_services.h"
#include "sdk/module_resources.h"
#include "sdk/services/file_system_service.h"
#include "sdk/suite_broker.h"
#include "shell/module_globals.h"

namespace {

int32_t Export(imageio_probe::ExportRequest& request) {
  lm::SuiteBroker* broker = nullptr;
  if (lm::ModuleHostProcs->GetSuiteBroker(&broker) != 0 || broker == nullptr) return -1;
  void* table = nullptr;
  request.acquired = broker->AcquireSuite(lm::kImageInOutSuiteName, lm::kImageInOutSuiteVersion, &table);
  if (request.acquired != 0) return 0;
  auto* suite = static_cast<lm::ImageInOutSuite*>(table);
  lm::FileSystemService& files = *lm::ModuleHostGlobals->hostServices->fileSystem;
  lm::FileSpec file = 0;
  if (request.path != nullptr) files.NewFileSpecFromPath(request.path, &file);
  void* source = request.planes != nullptr ? static_cast<void*>(request.planes) : &request.image;
  request.result = suite->ExportImage(source, &request.options, file, &request.memory, request.flags,
                                      &request.recognized, &request.length);
  if (file != 0) {
    files.GetFileSpecPath(file, request.pathAfter, sizeof request.pathAfter);
    files.DisposeFileSpec(file);
  }
  broker->ReleaseSuite(lm::kImageInOutSuiteName, lm::kImageInOutSuiteVersion);
  return 0;
}

}  // namespace

int32_t ToolDispatch() {
  lm::ToolParams& params = *lm::CurrentToolParams;
  if (params.messageCode == imageio_probe::kExport)
    return Export(*static_cast<imageio_probe::ExportRequest*>(params.messageData));
  return 0;
}

namespace {
constexpr lm::StringResource kStrings[] = {{100, "Image IO probe"}};
}  // namespace

LM_MODULE_RESOURCES({
    .name = "imageioprobe",
    .toolList = lm::ModuleTool(imageio_probe::kCode),
    .strings = lm::ResourceList(kStrings),
    .blobs = {},
});
