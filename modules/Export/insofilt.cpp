#include "insofilt.h"

#include <cstring>
#include <new>
#include <string>

#include "checks.h"
#include "export_ids.h"
#include "kitloader/kit_loader.h"
#include "sdk/fourcc.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::exporter {

CExInsoFilt* NewExInsoFilt() {
  EXPORT_CHECK(MessageFilterStack::CurrentFilter() == nullptr, "NULL == MessageFilterStack::CurrentFilter()");
  auto* filter = new (std::nothrow) CExInsoFilt;
  if (filter != nullptr) MessageFilterStack::MakeCurrent(filter);
  return filter;
}

int32_t CExInsoFilt::OnInit() {
  InitPreferences();
  for (int32_t row = 0; row < kFormatCount; ++row)
    if (const FormatRow* format = FilterRow(row); format != nullptr && IsKitFilterInstalled(*format))
      RegisterFormat(*this, row);
  return 0;
}

void RegisterFormat(MessageFilter& filter, int32_t row) {
  const FormatRow* format = FilterRow(row);
  if (format == nullptr) return;
  FileDialogRecord record = MakeFileTypeRecord({
      .owner = FourCC(LUMARO_MODULE_CODE),
      .pattern = format->pattern,
      .formatId = uint32_t(format->formatId),
      .name = format->typeName,
      .extension = format->extension,
      .count = 2,
      .flags = 0x4C80,
  });
  filter.RegisterFileType(&record);
}

std::string KitFilterPath(const FormatRow& row) {
  std::string kitFolder = ToolString().FromResource(kStringKitFolder).Text();
  if (kitFolder.empty() || kitFolder.back() != '\\') kitFolder += '\\';
  std::string folder;
  char host[512] = {};
  if (Host().GetHostFolderPath(host, int32_t(sizeof host)) == 0 && host[0] != '\0') {
    folder = host;
    if (folder.back() != '\\') folder += '\\';
  }
  return folder + kitFolder + row.filterFile;
}

bool IsKitFilterInstalled(const FormatRow& row) {
  const kitloader::KitLibrary library = kitloader::LoadLibraryChecked(KitFilterPath(row).c_str());
  kitloader::FreeKitLibrary(library);
  return library != nullptr;
}

void InitPreferences() {
  HostProcs& host = Host();
  if (host.SetToolDataSize(ModuleToolId, kToolDataSize) == 0) return;
  if (void* data = host.GetToolDataBlock(ModuleToolId)) std::memset(data, 0, kToolDataSize);

  if (PrefBlock existing = host.FindPrefBlock(kPrefOwner, 0, kAnyPrefBlockSize)) {
    if (host.GetPrefBlockSize(existing) == 8) return;
    const auto* words = static_cast<const uint8_t*>(host.GetPrefBlockData(existing));
    if (words != nullptr && LoadLE32(words) == kPrefVersion)
      EXPORT_REPORT("AppToolData for I/O Filter Driver tool has a wrong size !!");
    host.DeletePrefBlock(existing);
  }
  PrefBlock block = host.NewPrefBlock(kPrefOwner, 0);
  if (block == 0) return;
  if (host.SetPrefBlockSize(block, 8) == 0) {
    host.DeletePrefBlock(block);
    return;
  }
  auto* data = static_cast<uint8_t*>(host.GetPrefBlockData(block));
  EXPORT_CHECK(data != nullptr, "prefData");
  if (data == nullptr) return;
  StoreLE32(data, kPrefVersion);
  data[4] = 0;
}

}  // namespace lm::exporter
