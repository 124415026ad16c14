#include "exportkit/export_action.h"

#include "exportkit/filter.h"
#include "exportkit/host_access.h"
#include "sdk/services/file_system_service.h"

namespace lm::exportkit {
namespace {

ActionService& Actions() { return *Services().action; }
FileSystemService& Files() { return *Services().fileSystem; }

constexpr uint32_t kActionStringFirst = 8419, kActionStringSecond = 8420;
constexpr uint32_t kKeyHead = kExportActionHeadKey, kKeyActionId = kExportActionIdKey, kKeyFile = kExportActionFileKey;
constexpr int32_t kHeadValue = 8000010;

}  // namespace

RecordedExportAction::RecordedExportAction(uint32_t actionId)
    : ModuleAction(kExportActionOwner, kExportActionStep, 1, 0), actionId_(actionId) {
  firstStringId = kActionStringFirst;
  secondStringId = kActionStringSecond;
  Files().NewFileSpec(&record_.fileSpec);
  ResetParameters();
}

RecordedExportAction::~RecordedExportAction() {
  if (record_.fileSpec != 0) Files().DisposeFileSpec(record_.fileSpec);
}

void RecordedExportAction::SetFileRecord(const FileRecord& given) {
  const FileSpec held = record_.fileSpec;
  record_ = given;
  record_.fileSpec = 0;
  record_.dataBlock = 0;
  if (given.fileSpec != 0) Files().CopyFileSpec(given.fileSpec, &record_.fileSpec);
  if (held != 0) Files().DisposeFileSpec(held);
}

void RecordedExportAction::OnResetParameters() {
  if (record_.fileSpec != 0) Files().SetFileSpecPath(record_.fileSpec, "");
  record_.status = 0;
  record_.formatRow = 0;
  record_.kind = kFileExportOrdinary;
  record_.dataBlock = 0;
  record_.flag28 = 0;
  record_.flag29 = 0;
  record_.errorWord = 0;
  record_.text[0] = 0;
  record_.word288 = 0;
  record_.flag292 = 0;
  record_.keepContents = 0;
}

ActionWriter* RecordedExportAction::BeginParameters(int32_t* status) {
  ActionService& a = Actions();
  ActionWriter* w = a.NewWriter();
  if (w == nullptr) return nullptr;
  int32_t s = a.PutInteger(w, kKeyHead, kHeadValue);
  if (s == 0) s = a.PutEnumerated(w, kKeyActionId, actionId_);
  if (s == 0) s = a.PutFileSpec(w, kKeyFile, &record_, 1);
  *status = s;
  return w;
}

ActionReader* RecordedExportAction::OpenParameters(ActionDescriptor* descriptor, uint32_t* keys, int32_t* status) {
  ActionService& a = Actions();
  ActionReader* r = a.OpenReader(descriptor, keys);
  if (r == nullptr) return nullptr;
  uint32_t key = 0, type = 0, id = 0;
  int32_t head = 0;
  int32_t s = a.GetNextKey(r, &key, &type) != 0 && key == kKeyHead ? a.ReadInteger(r, &head) : -1;
  if (s == 0) s = a.GetNextKey(r, &key, &type) != 0 && key == kKeyActionId ? a.ReadEnumerated(r, &id) : -1;
  *status = s;
  return r;
}

int32_t RecordedExportAction::ReadFileRecord(ActionReader* reader) {
  const FileSpec before = record_.fileSpec;
  const int32_t s = Actions().ReadFileSpec(reader, &record_);
  if (s == 0) {
    record_.dataBlock = 0;
    if (before != 0 && before != record_.fileSpec) Files().DisposeFileSpec(before);
  }
  return s;
}

int32_t RecordedExportAction::CloseParameters(ActionReader* reader, const uint32_t* keys, int32_t status) {
  int32_t s = Actions().CloseReader(status, reader);
  // The host marks each key it delivered.
  for (size_t i = 0; s == 0 && keys[i] != 0; ++i)
    if (keys[i] != kTypeNull) s = -1;
  return s;
}

int32_t RecordedExportAction::RunExport(const void* optionData) { return RunExportFromAction(record_, optionData); }

}  // namespace lm::exportkit
