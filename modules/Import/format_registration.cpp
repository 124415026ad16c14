#include "format_registration.h"

#include <strings.h>

#include <cstdio>
#include <cstring>

#include "import_errors.h"
#include "import_ids.h"
#include "import_tool.h"
#include "kit_binding.h"
#include "kit_folder.h"
#include "platform/files.h"
#include "sdk/byte_order.h"
#include "sdk/import_messages.h"
#include "shell/module_globals.h"

namespace lm::import {
namespace {

constexpr size_t kMaxPath = 260;
constexpr uint32_t kNoKitType = 0xFFFF;

// The kit's file `name` lies in `folder` and is the kit's library: a file
// cut short or of another library counts as missing, so that its format is
// not offered and then fails to open.
bool KitFileInFolder(const std::string& folder, const char* name) {
  const std::string path = folder + name;
  platform::WIN32_FIND_DATAA found{};
  const platform::HANDLE search = platform::FindFirstFileA(path.c_str(), &found);
  if (search == platform::INVALID_HANDLE_VALUE) return false;
  platform::FindClose(search);
  const KitLibrary library = LoadLibraryChecked(path.c_str());
  FreeKitLibrary(library);
  return library != nullptr;
}

// Codes whose import type offers a preview in the open dialog.
bool HasPreview(const char* code) {
  for (const char* previewed : {"CDR", "CMX", "CDT", "PDF", "AI", "TIF"})
    if (std::strcmp(code, previewed) == 0) return true;
  return false;
}

}  // namespace

bool IsFilterInstalled(const FormatEntry& entry) { return KitFileInFolder(KitFolder(), entry.filterFile); }

int32_t FindFormatByType(const char* path, char* filterName, size_t size) {
  std::string detector = KitFolder() + ToolString().FromResource(kStringTypeDetector).Text();
  if (detector.size() > kMaxPath) detector.resize(kMaxPath);
  KitLibrary library = LoadLibraryChecked(detector.c_str());
  if (library == nullptr) return -1;
  // The binding answers 0 for a detector without the entry point, which is
  // also the first row's number: such a detector finds no type.
  uint32_t row = kNoKitType;
  if (HasKitEntry(library, filterkit::kGetFileTypeInstalledEntry)) {
    const auto table = KitTypeTable();
    row = uint32_t(DetectInstalledFileType(library, path, table.data(), int32_t(table.size()), 0, 0)) & 0xFFFF;
  }
  FreeKitLibrary(library);
  if (row == kNoKitType || row >= uint32_t(KitTypeRowCount())) return -1;
  const char* file = KitTypeFilterFile(int32_t(row));
  if (filterName != nullptr && size > 0) CopyFixedText(filterName, size, file);
  for (int32_t i = 0; i < GetFormatCount(); ++i)
    if (::strcasecmp(GetFormatEntry(i).filterFile, file) == 0) return i;
  return -1;
}

void CheckKitDriver(const std::string& kitFolder) {
  if (!KitFileInFolder(kitFolder, ToolString().FromResource(kStringKitDriver).Text()))
    throw CToolErrException(-1, kMessageNoDriver);
}

void RegisterImportType(const FormatEntry& entry, uint32_t owner, uint32_t formatId) {
  const char* pattern = std::strstr(entry.pattern, "HGL") != nullptr   ? "*.HGL;*.HPGL"
                        : std::strstr(entry.pattern, "TIF") != nullptr ? "*.TIF;*.TIFF"
                                                                       : entry.pattern;
  ImportTypeRecord record = MakeFileTypeRecord({
      .owner = owner,
      .pattern = pattern,
      .formatId = formatId,
      .name = ToolString().FromResource(int32_t(entry.nameStringId)).Text(),
      .extension = entry.code,
      .count = int32_t(entry.hostKind),
      // Read through the kit's generic rows: a module of the format goes first.
      .flags = 8 + (HasPreview(entry.code) ? kFileTypeHasPreview : 0) + kFileTypeThroughKit,
      .hasOptionText = 0,
  });
  if ((entry.registerWithHost & 0xFF) != 0) Host().RegisterImportFileType(&record);
}

void RegisterImportTypes(const CLMToolBase& tool) {
  CheckKitDriver(KitFolder());
  int16_t dontShowAgain = 0;
  const bool doubleByte = ModuleHostGlobals->doubleByteText != 0;
  for (int32_t i = 0; i < GetFormatCount(); ++i) {
    const FormatEntry& entry = GetFormatEntry(i);
    if (entry.hidden != 0) continue;
    if (doubleByte && (entry.registerWithHost & 0xFF) != 0 && std::strcmp(entry.code, "PPT") == 0) continue;
    if (IsFilterInstalled(entry)) {
      RegisterImportType(entry, tool.toolCode(), uint32_t(i + 1));
    } else if (dontShowAgain == 0) {
      char message[512];
      std::snprintf(message, sizeof message, ToolString().FromResource(kMessageMissingFilter).Text(), entry.filterFile,
                    ToolString().FromResource(int32_t(entry.nameStringId)).Text());
      Host().ShowButtonAlert(message, ToolString().FromResource(kButtonOk), "", "", 0, &dontShowAgain);
    }
  }
}

}  // namespace lm::import
