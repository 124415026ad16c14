#include <algorithm>
#include <cstring>

#include "epsf_flat_import.h"
#include "format_table.h"
#include "import_ids.h"
#include "import_request.h"
#include "import_status.h"
#include "shell/module_globals.h"
#include "suite_table.h"

namespace lm::import {
namespace {

constexpr size_t kEpsFlatNameLimit = 512;

void WriteEpsFlatText(ImportEpsFlatRecord& record, const std::string& text) {
  std::memset(record.text, 0, sizeof record.text);
  std::memcpy(record.text, text.data(), std::min(text.size(), sizeof record.text - 1));
}

// A request that could not get as far as a run: the EPS object stays.
void FailEpsFlat(ImportEpsFlatRecord& record) {
  SetImportStatus(-1);
  record.status = -1;
  WriteEpsFlatText(record, ImportMessageText(kMessageBadData));
}

// A file handle for the EPS file's path, resolved, and its name; 0 when either fails.
FileSpec NameEpsFile(const std::string& path, std::string& name) {
  FileSystemSuite& files = *Suites().fileSystem;
  FileSpec spec = 0;
  if (files.NewFileSpec(&spec) != 0 || spec == 0) return 0;
  char used[kEpsFlatNameLimit] = {};
  if (files.SetFileSpecPath(spec, path.c_str()) != 0 ||
      files.GetFileSpecName(ResolveImportSpec(spec), used, int32_t(sizeof used)) != 0) {
    files.DisposeFileSpec(spec);
    return 0;
  }
  name = used;
  return spec;
}

}  // namespace

void RunEpsFlatImport(ImportEpsFlatRecord& record) {
  const int32_t row = FindFormatByCode("EPS");
  if (row < 0) return;
  CSuite& suites = Suites();
  CImportMessage message;
  message.formatNumber = row + 1;
  message.filePath.assign(record.path, strnlen(record.path, sizeof record.path));
  if (PrepareImport(message) < 0 || record.object == -1) return;
  if (suites.page == nullptr || suites.document == nullptr || suites.fileSystem == nullptr || suites.object == nullptr)
    return FailEpsFlat(record);

  FixedRect bounds{};
  Host().GetObjectBoundsRect(&bounds, record.object);
  ObjectPosition position{};
  if (suites.page->FindObjectLayer(suites.page->GetCurrentPage(), record.object, &position) == 0)
    return FailEpsFlat(record);
  const FileSpec spec = NameEpsFile(message.filePath, message.filePath);
  if (spec == 0) return FailEpsFlat(record);

  int32_t m = 0;
  bool placed = false;
  {
    CEpsfFlatImport importer(bounds, position);
    suites.document->GetCurrentDocument(&importer.targetDocument);
    m = MapKitError(importer.Run(message.statusRequest, message.filterPath, message.filePath));
    placed = importer.placedObject() != -1;
  }
  suites.fileSystem->DisposeFileSpec(spec);

  if (m == kMessageInvalidFormat) {
    SetImportStatus(1);
  } else if (m != 0) {
    SetImportStatus(-1);
  }
  const std::string& text = GetImportErrorText();
  WriteEpsFlatText(record, !text.empty() ? text : m != 0 ? ImportMessageText(m) : std::string());
  record.status = GetImportStatus();
  // Nothing drawn, nothing in its place: the EPS object stays.
  if (record.status == 0 && placed) obj::WrapObject(record.object).Release(true);
}

}  // namespace lm::import
