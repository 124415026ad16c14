#include "usage_export.h"

#include <algorithm>
#include <cstring>

#include "macro_object_data.h"
#include "macro_object_draw.h"
#include "macro_paths.h"
#include "macro_sets.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/staged_file.h"
#include "sdk/fourcc.h"
#include "sdk/services/document_service.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "unlink_instances.h"

namespace lm::macros {
namespace {

// Owners of objects a macro cannot record.
constexpr uint32_t kEmbeddedOwner = FourCC("OLE2");
constexpr uint32_t kMovieOwner = FourCC("QkTW");
constexpr uint32_t kWebOwner = FourCC("CWEB");
constexpr int16_t kFileWriteError = -36;

uint32_t OwnerOf(ObjectRef object) { return uint32_t(Host().GetObjectField(object, kOwnerField)); }

void AddMacroUse(std::vector<MacroUse>& uses, const MacroEntry& entry) {
  const auto found =
      std::find_if(uses.begin(), uses.end(), [&](const MacroUse& use) { return SameEntry(use.entry, entry); });
  if (found != uses.end()) {
    ++found->uses;
  } else {
    uses.push_back({entry, 1});
  }
}

// A field of the file: in double quotes, a quote inside it doubled.
void PutQuoted(std::string& line, const std::string& text) {
  line += '"';
  for (char c : text) {
    if (c == '"') line += '"';
    line += c;
  }
  line += '"';
}

}  // namespace

void CheckMacroSource(ObjectRef object, uint8_t* ok) {
  HostProcs& host = Host();
  if (host.GetObjectKind(object) == kObjectGroup) {
    for (int32_t i = 0; i < host.CountMemberObjects(object); ++i) CheckMacroSource(host.GetMemberObject(object, i), ok);
    return;
  }
  if (ok == nullptr) return;
  const uint32_t owner = OwnerOf(object);
  if (owner == kEmbeddedOwner || owner == kMovieOwner || owner == kWebOwner) *ok = 0;
}

std::vector<MacroUse> CountMacroUsage() {
  PageService& pages = *Services().page;
  std::vector<MacroUse> uses;
  for (int32_t p = 1; p <= pages.GetPageCount(); ++p) {
    const PageRef page = pages.GetPageByIndex(p);
    for (int32_t l = 1; l <= pages.GetLayerCount(page); ++l) {
      const LayerRef layer = pages.GetLayerByIndex(page, l);
      if (pages.GetLayerVisible(page, layer) == 0) continue;
      // Only the layer's own objects: instances inside groups are not counted.
      for (int32_t i = 1; i <= pages.GetObjectCount(layer); ++i) {
        const ObjectRef object = pages.GetObjectByIndex(layer, i);
        MacroObjectData data{};
        if (IsMacroObject(object) && ReadInstanceData(object, &data)) AddMacroUse(uses, data.macro);
      }
    }
  }
  return uses;
}

std::string MacroUsageText(const std::vector<MacroUse>& uses, const std::string& documentName) {
  std::string text;
  for (const MacroUse& use : uses) {
    const MacroRecord* record = Host().GetMacroRecord(use.entry);
    std::string name = record != nullptr ? std::string(record->name, strnlen(record->name, kMacroNameSize)) : "";
    PutQuoted(text, documentName);
    text += ',';
    PutQuoted(text, name);
    text += ',';
    PutQuoted(text, std::to_string(use.uses));
    text += '\r';
  }
  return text;
}

std::string UsageDocumentName() {
  char path[2048] = {};
  Services().document->GetDocumentPathText(path, sizeof path);
  FileNameOfPath(path);
  std::string name = path;
  // The host's own paths part their folders with slashes.
  if (const size_t slash = name.rfind('/'); slash != std::string::npos) name.erase(0, slash + 1);
  size_t cut = name.find(".lmv");
  if (cut == std::string::npos) cut = name.find(".LMV");
  if (cut != std::string::npos) name.resize(cut);
  return name;
}

int16_t ExportMacroUsage() {
  const std::string text = MacroUsageText(CountMacroUsage(), UsageDocumentName());
  FileSystemService& files = *Services().fileSystem;
  FileDialogRequest request{};
  request.defaultExtension = ".txt";
  request.fileTypes[0] = FourCC("TEXT");
  request.creator = FourCC("QZX8");
  // A word for accumulated results, in the host's double-byte text.
  static const char kDefaultName[] = "\x90\xCF\x8E\x5A\x8C\x8B\x89\xCA";
  request.defaultName = kDefaultName;
  const ToolString title = Text(kStrExportUsage);
  request.prompt = title.Text();
  FileSpec chosen = 0;
  if (const int32_t status = files.SaveFileDialog(&request, &chosen); status != 0) return int16_t(status);
  char path[2048] = {};
  files.GetFileSpecPath(chosen, path, sizeof path);
  files.DisposeFileSpec(chosen);
  // Written beside the target under a name of its own and put in its place
  // only when whole.
  if (platform::WriteWholeFile(path, text) != 0) {
    Host().ShowErrorAlert(kFileWriteError, Text(kStrExportUsageError), ToolString());
    return kFileWriteError;
  }
  return 0;
}

}  // namespace lm::macros
