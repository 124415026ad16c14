#include "epsf_frame.h"

#include <algorithm>
#include <cstring>

#include "eps_file.h"
#include "eps_import.h"
#include "epsf_commands.h"
#include "epsf_export_action.h"
#include "epsf_ids.h"
#include "epsf_object.h"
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

// Copies a comment's value: from `skip` characters after the match to the
// line's end.
std::string CommentValue(const char* text, const char* keyword, size_t skip) {
  const char* found = std::strstr(text, keyword);
  if (found == nullptr) return {};
  const char* value = found + std::min(skip, std::strlen(found));
  return std::string(value, std::strcspn(value, "\r\n"));
}

void CopyField(char (&field)[256], const std::string& text) {
  const size_t length = std::min(text.size(), sizeof field - 1);
  std::memcpy(field, text.data(), length);
  field[length] = '\0';
}

void AppendField(char (&field)[256], const std::string& text) { CopyField(field, std::string(field) + text); }

// "%%Title:" and "%%For:" of the file's first kilobyte.
void ReadPreviewTexts(const char* text, FilePreviewRecord& record) {
  std::string title = CommentValue(text, "%%Title:", 9);
  if (!title.empty() && title[0] == ' ') title.erase(0, 1);
  std::string trimmed = title;
  while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
  if (trimmed.size() >= 2 && trimmed.front() == '(' && trimmed.back() == ')')
    title = trimmed.substr(1, trimmed.size() - 2);
  if (std::strstr(text, "%%Title:") != nullptr) CopyField(record.title, title);

  const std::string forValue = CommentValue(text, "%%For:", 7);
  if (forValue.empty()) return;
  if (forValue.front() == '(' && forValue.back() == ')') {
    size_t separator = forValue.find(") (");
    size_t width = 3;
    if (separator == std::string::npos) separator = forValue.find(")("), width = 2;
    if (separator != std::string::npos) {
      CopyField(record.creator, forValue.substr(1, separator - 1));
      AppendField(record.creatorPart2, forValue.substr(separator + width, forValue.size() - separator - width - 1));
      return;
    }
  }
  CopyField(record.creator, forValue);
}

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
  EpsFile file;
  if (file.Open(record.fileSpec, kPreviewOpenMode) != 0) return -1;
  char block[1024];
  int32_t count = int32_t(sizeof block);
  if (file.Read(block, count) != 0 || count <= 500) return -1;
  block[count - 1] = '\0';
  const char* text = block[0] == '%' ? block : block + 42;
  ReadPreviewTexts(text, record);
  if (std::strncmp(block, "%!PS-Adobe", 10) == 0) return -1;
  DosEpsHeader dos{};
  if (!ReadDosEpsHeader(reinterpret_cast<const uint8_t*>(block), dos)) return -1;
  const int16_t raster = Host().FindToolByCode(kRasterToolCode);
  if (raster < 0) return -1;
  struct {
    AcquireTiffProxyRequest request;
    uint8_t rest[260];
  } proxy{};
  proxy.request = {file.ref(), int32_t(dos.tiffOffset), int32_t(dos.tiffLength), nullptr, -1};
  Host().SendToolMessage(raster, 0, TM_ACQUIRE_TIFF_PROXY, &proxy);
  int32_t result = -1;
  if (proxy.request.result == 0 && proxy.request.image != nullptr) {
    Host().BeginDrawToDC(record.deviceContext, 0, 1);
    const int32_t drawn = Host().DrawImageDocPreview(proxy.request.image, record.deviceContext,
                                                     reinterpret_cast<const Rect16*>(record.rect));
    Host().EndDrawToDC(0);
    if (drawn == 0) {
      record.drawn = 1;
      result = 0;
    }
    Services().imageDoc->DisposeImageDoc(proxy.request.image);
  }
  return result;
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
