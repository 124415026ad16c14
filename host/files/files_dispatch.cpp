// The host's side of file import, export and preview (a FileRecord to the
// tool that registered the type) and of the settings and preference streams.
#include <cstring>
#include <filesystem>

#include "host/files.h"
#include "host/host.h"
#include "host/memory_families.h"
#include "host/pipes.h"
#include "host/tools.h"
#include "sdk/file_messages.h"

namespace lm::host {
namespace {

// A file spec that lives for one call.
class ScopedSpec {
 public:
  ScopedSpec(Files& files, const std::string& path) : files_(files), spec_(files.NewSpec(path)) {}
  ~ScopedSpec() { files_.DisposeSpec(spec_); }
  ScopedSpec(const ScopedSpec&) = delete;
  ScopedSpec& operator=(const ScopedSpec&) = delete;
  FileSpec id() const { return spec_; }

 private:
  Files& files_;
  FileSpec spec_;
};

std::string TextAt(const char* text, size_t size) { return std::string(text, strnlen(text, size)); }

// A tool's answer to an import or an export, in the one layout of
// sdk/file_status.h: any status but done, not mine or cancelled is a failure.
void DecodeFileRequest(const FileRecord& record, FileOperationResult& result) {
  const bool known = record.status == kFileDone || record.status == kFileNotMine || record.status == kFileCancelled;
  result.status = known ? record.status : kFileFailed;
  if (result.status == kFileDone) return;
  result.error = record.errorWord;
  // Only a failure's text is its reason; the others may keep flags there.
  if (result.status == kFileFailed) result.message = TextAt(record.text, sizeof record.text);
}

}  // namespace

FileOperationResult Files::ImportFile(const std::string& path, uint32_t kind) {
  const std::vector<const RegisteredFileType*> types = OpenersFor(path);
  if (types.empty()) {
    FileOperationResult result;
    result.refusal = "no tool imports " + std::filesystem::path(path).filename().string();
    return result;
  }
  // A tool that does not recognise the file hands it to the next one.
  FileOperationResult result;
  for (const RegisteredFileType* type : types) {
    result = ImportWith(*type, path, kind);
    if (result.status != kFileNotMine) break;
  }
  return result;
}

FileOperationResult Files::ImportFileBy(const std::string& path, int16_t toolId, uint32_t kind) {
  FileOperationResult result;
  result.refusal = "the tool imports no " + std::filesystem::path(path).filename().string();
  for (const RegisteredFileType* type : OpenersFor(path)) {
    if (type->toolId != toolId) continue;
    result = ImportWith(*type, path, kind);
    if (result.status != kFileNotMine) break;
  }
  return result;
}

FileOperationResult Files::ImportWith(const RegisteredFileType& type, const std::string& path, uint32_t kind) {
  FileOperationResult result;
  ScopedSpec spec(*this, path);
  FileRecord record{};
  record.fileSpec = spec.id();
  record.status = -1;
  record.formatRow = type.record.formatId;
  record.kind = kind;
  // A file opened as a new document starts with no history: what the tool
  // does to build it is not recorded (nor copied for undo, object by object).
  const uint32_t where = kind >> 16;
  const bool newDocument = where == kFileImportNewDocument || where == kFileImportNewDocumentAlt;
  int16_t& recordingOff = host_.globals().undoRecordingOff;
  const int16_t recordingWas = recordingOff;
  if (newDocument) recordingOff = 1;
  result.answer = host_.tools().Send<TM_FILE_IMPORT>(type.toolId, record);
  recordingOff = recordingWas;
  DecodeFileRequest(record, result);
  if (newDocument && result.status == kFileDone && MatchesPatterns(type.record, "file.pdf") && pdfDocumentHook_)
    pdfDocumentHook_();
  return result;
}

FileOperationResult Files::ExportFile(const std::string& path, uint32_t typeId, uint32_t kind, HostHandle32 dataBlock) {
  FileOperationResult result;
  const RegisteredFileType* type = Type(kFileTypeExport, typeId);
  if (type == nullptr) {
    result.refusal = "no such export type";
    return result;
  }
  ScopedSpec spec(*this, path);
  FileRecord record{};
  record.fileSpec = spec.id();
  record.status = -1;
  record.formatRow = type->record.formatId;
  record.kind = kind;
  record.dataBlock = dataBlock;
  result.answer = host_.tools().Send<TM_FILE_EXPORT>(type->toolId, record);
  DecodeFileRequest(record, result);
  return result;
}

FileOperationResult Files::ExportByPath(const std::string& path, uint32_t typeId, const std::string& optionText) {
  FileOperationResult result;
  const RegisteredFileType* type = Type(kFileTypeExport, typeId);
  if (type == nullptr) {
    result.refusal = "no such export type";
    return result;
  }
  if (path.empty() || path.size() >= sizeof(PathExportRecord::path) || path.find('\0') != std::string::npos) {
    result.refusal = "a path of 1 to " + std::to_string(sizeof(PathExportRecord::path) - 1) +
                     " bytes is saved by path, not one of " + std::to_string(path.size());
    return result;
  }
  // The record and its option text in one block, the text terminated.
  std::vector<uint64_t> block((sizeof(PathExportRecord) + optionText.size() + 1 + 7) / 8, 0);
  auto* record = reinterpret_cast<PathExportRecord*>(block.data());
  std::memcpy(record->path, path.data(), path.size());
  // The raster module's row is the one it registered the type with.
  record->exportRow = int16_t(type->record.formatId);
  record->optionTextSize = uint32_t(optionText.size());
  std::memcpy(reinterpret_cast<char*>(record) + sizeof(PathExportRecord), optionText.data(), optionText.size());
  FileByPathRequest request{};
  request.kind = kFileByPathExport;
  request.result = -1;
  request.path = record;
  result.answer = host_.tools().Send<TM_FILE_BY_PATH>(type->toolId, request);
  if (request.done == 1) {
    result.status = kFileDone;
    return result;
  }
  // A tool cancelled by its user answers -128, as its file export does.
  result.status = request.result == -128 ? kFileCancelled : kFileFailed;
  result.error = int16_t(request.result);
  return result;
}

FileOperationResult Files::ExportLayers(const std::string& path, uint32_t typeId, const std::vector<LayerRef>& layers) {
  MemBlocks& blocks = host_.memory().blocks();
  const int32_t count = int32_t(layers.size());
  const size_t size = sizeof count + layers.size() * sizeof(LayerRef);
  auto* block = static_cast<uint8_t*>(blocks.Allocate(MemKind::Block, size, kMemFlagPlain));
  if (block == nullptr) {
    FileOperationResult result;
    result.refusal = "not enough memory for the list of layers";
    return result;
  }
  std::memcpy(block, &count, sizeof count);
  std::memcpy(block + sizeof count, layers.data(), layers.size() * sizeof(LayerRef));
  const uint64_t lookUps = blocks.wordLookUps();
  FileOperationResult result = ExportFile(path, typeId, kFileExportObjectList, blocks.WordOf(block));
  result.listRead = blocks.wordLookUps() != lookUps;
  blocks.Free(block);
  return result;
}

int32_t Files::PreviewFile(const std::string& path, FilePreviewRecord& record) {
  const RegisteredFileType* type = Type(kFileTypeImport, ImporterFor(path));
  if (type == nullptr) return kResultRefused;
  ScopedSpec spec(*this, path);
  record.fileSpec = spec.id();
  record.formatId = type->record.formatId;
  record.drawn = 0;
  const int32_t answer = host_.tools().Send<TM_FILE_PREVIEW>(type->toolId, record);
  record.fileSpec = 0;
  return answer;
}

StreamResult Files::WriteStream(int16_t toolId, StreamFamily family, int32_t id) {
  const bool prefs = family == StreamFamily::Prefs;
  StreamResult result;
  SettingsStreamRecord sizeRecord{};
  sizeRecord.id = id;
  host_.tools().Send(toolId, prefs ? TM_PREFS_SIZE : TM_SETTINGS_SIZE, &sizeRecord);
  // The size is a hint for the buffer; the stream is what the tool writes.
  result.bytes.reserve(std::min<uint32_t>(sizeRecord.size, 1u << 20));
  OutputPipe* pipe = AdoptPipe(MakeVectorOutputPipe(result.bytes));
  SettingsStreamRecord record{};
  record.id = id;
  record.output = pipe;
  host_.tools().Send(toolId, prefs ? TM_PREFS_WRITE : TM_SETTINGS_WRITE, &record);
  // A tool that closed the host's pipe itself has lost its stream.
  const int16_t status = IsLive(pipe) ? pipe->Finish(0) : int16_t(kFileParamError);
  if (IsLive(pipe)) ClosePipe(pipe);
  result.handled = record.handled != 0;
  result.ok = result.handled && record.ok != 0 && status == 0;
  if (!result.ok) result.bytes.clear();
  return result;
}

StreamResult Files::ReadStream(int16_t toolId, StreamFamily family, int32_t id, const std::vector<uint8_t>& bytes) {
  const bool prefs = family == StreamFamily::Prefs;
  StreamResult result;
  InputPipe* pipe = AdoptPipe(MakeMemoryInputPipe(bytes.data(), uint32_t(bytes.size())));
  SettingsStreamRecord record{};
  record.id = id;
  record.input = pipe;
  record.storedSize = uint32_t(bytes.size());
  host_.tools().Send(toolId, prefs ? TM_PREFS_READ : TM_SETTINGS_READ, &record);
  if (IsLive(pipe)) ClosePipe(pipe);
  result.handled = record.handled != 0;
  result.ok = result.handled && record.ok != 0;
  return result;
}

bool Files::SwapStream(int16_t toolId, int32_t id, MemBlock block) {
  SettingsStreamRecord record{};
  record.id = id;
  record.block = block;
  host_.tools().Send<TM_SETTINGS_SWAP>(toolId, record);
  return record.handled != 0;
}

}  // namespace lm::host
