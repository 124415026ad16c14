#include "epsf_frame.h"

#include <algorithm>
#include <cstring>

#include "eps_file.h"
#include "eps_import.h"
#include "epsf_commands.h"
#include "epsf_export_action.h"
#include "epsf_ids.h"
#include "epsf_object.h"
#include "epspreviewkit/eps_preview.h"
#include "sdk/dos_eps.h"
#include "sdk/file_messages.h"
#include "sdk/fourcc.h"
#include "sdk/image_records.h"
#include "sdk/messages.h"
#include "sdk/services/file_system_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "sdk/tool_string.h"
#include "shell/file_request.h"
#include "shell/message_table.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr char kObjectSuiteName[] = "QZX LM EPSF Object Suite";
constexpr uint32_t kExportFlags = 0x1014;
constexpr uint32_t kImportFlags = 0x1104;

// The suites an import holds while it runs.
PaintObjectSuite* gPaintObjects = nullptr;
struct SuiteEntry {
  const char* name;
  int32_t version;
  void** table;
};
const SuiteEntry kSuiteTable[] = {{kPaintObjectSuiteName, 1, reinterpret_cast<void**>(&gPaintObjects)}};

// The block of defaults written when the suites are published; nothing reads it.
struct EpsfDefaults {
  int32_t words[5];
  uint8_t byte20;
  int16_t resolution;
  uint8_t byte24;
  uint8_t rasterToolLoaded;
};
EpsfDefaults gDefaults{};

struct EpsfObjectSuite {
  int32_t (*HandleEpsfMessage)(uint32_t code, void* data);
  int32_t (*Idle)();
};
int32_t SuiteIdle() { return 0; }
EpsfObjectSuite gSuite{};

FileTypeRecord EpsfFileType(uint32_t flags) {
  return MakeFileTypeRecord({
      .owner = kEpsfOwner,
      .version = 2,
      .pattern = LoadEpsfString(kStringPatterns - kEpsfStringBase),
      .name = LoadEpsfString(kStringTypeName - kEpsfStringBase),
      .extension = LoadEpsfString(kStringExtension - kEpsfStringBase),
      .flags = flags,
  });
}

// The import call frame: the module's suites for the span of one import.
int32_t ImportThroughFrame(FileRecord& record) {
  SuiteBroker* broker = nullptr;
  Host().GetSuiteBroker(&broker);
  int32_t status = broker == nullptr ? kResultRefused : 0;
  for (const SuiteEntry& entry : kSuiteTable) {
    *entry.table = nullptr;
    if (broker != nullptr) status = broker->AcquireSuite(entry.name, entry.version, entry.table);
  }
  if (status == 0) ImportEpsFile(record);
  for (const SuiteEntry& entry : kSuiteTable) {
    if (*entry.table != nullptr && broker != nullptr) broker->ReleaseSuite(entry.name, entry.version);
    *entry.table = nullptr;
  }
  return status;
}

// The export goes to the host's own EPS writer.

}  // namespace

std::string LoadEpsfString(int32_t n) {
  const std::string text = ToolString().FromResource(kEpsfStringBase + n).Text();
  return text.substr(0, 255);
}

void InitEpsfModule() {
  StartObjectCommands();
  FileTypeRecord record = EpsfFileType(kExportFlags);
  if (Host().RegisterExportFileType(&record) == 0) return;
  record = EpsfFileType(kImportFlags);
  Host().RegisterImportFileType(&record);
}

void WriteEpsfDefaults() {
  gDefaults = EpsfDefaults{{1, 2, 4, 2, 1}, 0, 300, 0, uint8_t(Host().FindToolByCode(kRasterToolCode) >= 0 ? 1 : 0)};
}

namespace {

const MessageTable kEpsfEngineMessages =
    MessageTable{}
        .On<TM_FILE_IMPORT>(&ImportThroughFrame)
        .On<TM_ACTION_PLAY>(&PlayEpsfExportAction)
        .On<TM_ACTION_PERFORM>(&PerformEpsfExportAction)
        .On<TM_FILE_EXPORT>(&ExportEpsThroughHost)
        .Otherwise([](ToolParams& p) { return EpsfObjectMessage(p.messageCode, p.messageData, 0); });

}  // namespace

int32_t HandleEpsfMessage(uint32_t code, void* data) { return kEpsfEngineMessages.Dispatch(code, data); }

int32_t PreviewEpsFile(FilePreviewRecord& record) {
  constexpr int32_t kHeadSize = 1024;
  return epspreview::PreviewEpsFile(record, kHeadSize);
}

void ExportByPath(FileByPathRequest& request) {
  if (request.kind != kFileByPathExport || request.path == nullptr) return;
  const uint32_t size = uint32_t(sizeof(PathExportRecord)) + request.path->optionTextSize;
  MemBlock copy = nullptr;
  request.result = Host().NewMemBlock(&copy, size);
  if (request.result != 0) return;
  Host().MoveBytes(request.path, copy, size);
  FileSystemService& files = *Services().fileSystem;
  FileSpec spec = 0;
  request.result = files.NewFileSpec(&spec);
  if (request.result == 0) request.result = files.SetFileSpecPath(spec, static_cast<const char*>(copy));
  if (request.result == 0) {
    EpsExportRequest eps{};
    eps.file = spec;
    eps.fileKind = 12;
    eps.flagG = 1;
    // The host's writer says whether the file was written.
    request.result = Host().ExportDocumentAsEps(0, 7, 0, &eps, 0);
    if (request.result == 0) request.done = 1;
  }
  if (spec != 0) files.DisposeFileSpec(spec);
  Host().FreeMemBlock(copy);
}

int32_t PublishEpsfObjectSuite() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr) return kResultRefused;
  void* other = nullptr;
  if (broker->AcquireSuite(kObjectSuiteName, 1, &other) == 0) {
    broker->ReleaseSuite(kObjectSuiteName, 1);
    return 0;
  }
  gSuite = {&HandleEpsfMessage, &SuiteIdle};
  return Host().PublishSuite(kEpsfOwner, kObjectSuiteName, 1, 1, &gSuite, 8, nullptr);
}

int32_t ReplaceEpsfObjectSuite() {
  gSuite = {&HandleEpsfMessage, &SuiteIdle};
  return Host().ReplaceSuiteFunctions(kEpsfOwner, kObjectSuiteName, 1, 1, &gSuite, 8);
}

int32_t WithdrawEpsfObjectSuite() {
  SuiteBroker* broker = nullptr;
  if (Host().GetSuiteBroker(&broker) != 0 || broker == nullptr || broker->Placeholder == nullptr) return kResultRefused;
  EpsfObjectSuite placeholders{};
  FillWithPlaceholder(*broker, &placeholders, 2);
  return Host().ReplaceSuiteFunctions(kEpsfOwner, kObjectSuiteName, 1, 1, &placeholders, 8);
}

}  // namespace lm::postframe
