#include "insofilt.h"

#include <cstring>
#include <new>

#include "checks.h"
#include "sdk/fourcc.h"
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
  FileDialogRecord record{};
  record.owner = FourCC(LUMARO_MODULE_CODE);
  record.count = 2;
  record.hasOptionText = 1;
  for (int32_t row = 0; row < kFormatCount; ++row) RegisterFormat(*this, row, &record);
  return 0;
}

void RegisterFormat(MessageFilter& filter, int32_t row, FileDialogRecord* record) {
  EXPORT_CHECK(record != nullptr, "LMIOFileStruct is NULL");
  const FormatRow* format = FilterRow(row);
  if (record == nullptr || format == nullptr) return;
  record->version = 1;
  // Each text ends within its field, whatever the record held before.
  const auto copy = [](char* field, size_t size, const char* text) {
    std::strncpy(field, text, size - 1);
    field[size - 1] = '\0';
  };
  copy(record->pattern, sizeof record->pattern, format->pattern);
  copy(record->name, sizeof record->name, format->typeName);
  record->text[0] = '\0';
  copy(record->extension, sizeof record->extension, format->extension);
  record->formatId = uint32_t(format->formatId);
  record->flags = 0x4C80;
  filter.RegisterFileType(record);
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
