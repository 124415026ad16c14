// ImportFile and GetFileInfo of the import filters.
#include "import_file.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "catalogue.h"
#include "import_run.h"
#include "input.h"
#include "setup.h"

namespace filterkit::detail {
namespace {

struct LastRun {
  std::mutex mutex;
  ImportRunReport report;
};

LastRun& TheLastRun() {
  static LastRun last;
  return last;
}

void Keep(ImportRunReport report) {
  LastRun& last = TheLastRun();
  std::lock_guard lock(last.mutex);
  last.report = std::move(report);
}

int32_t Run(int filter, const char* path, ImportRequest* request, ImportRunReport& report) {
  const CallbackRecord* callbacks = request != nullptr ? request->callbacks : nullptr;
  if (callbacks == nullptr || callbacks->version != kCallbackRecordVersion || callbacks->streamProc == nullptr) {
    report.log.push_back("the request has no usable callback record");
    return kResultBadRequest;
  }
  const Setup* setup = FindSetup(request->setup, filter);
  if (setup == nullptr) {
    report.log.push_back("the request's setup is not one of this filter");
    return kResultBadRequest;
  }
  KitRun run(filter, *request, setup->access, report);
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(path, setup->access, bytes, error)) {
    const int32_t answer = run.Fail(error);
    return answer == kResultBrokenFile ? kResultCannotRead : answer;
  }
  if (IsScript(bytes)) return ReplayScript(run, filter, bytes);
  if (const std::optional<int32_t> result = ReadReal(run, filter, bytes)) return *result;
  return NotSupported(run, filter, bytes);
}

}  // namespace

int32_t ImportFile(int filter, const char* path, ImportRequest* request) {
  ImportRunReport report;
  report.filter = kFilters[filter].file;
  report.input = path != nullptr ? path : "";
  report.result = Run(filter, path, request, report);
  const int32_t result = report.result;
  Keep(std::move(report));
  return result;
}

int32_t GetFileInfo(int filter, SetupHandle setup, const char* path, void* out, int32_t size) {
  const Setup* own = FindSetup(setup, filter);
  if (out == nullptr || size <= 0) return kResultBadRequest;
  std::vector<uint8_t> bytes;
  std::string error;
  if (!ReadInput(path, own != nullptr ? own->access : nullptr, bytes, error)) return kResultCannotRead;
  FileInfo info{};
  info.size = int32_t(std::min<size_t>(size_t(size), sizeof info));
  if (IsScript(bytes)) {
    if (!ScriptInfo(bytes, info)) return kResultInvalidFormat;
  } else if (kFilters[filter].file == kTiffFilterFile && IsTiff(bytes)) {
    if (!TiffInfo(bytes, info)) return kResultInvalidFormat;
  } else {
    return kResultInvalidFormat;
  }
  std::memcpy(out, &info, size_t(info.size));
  return kResultOk;
}

ImportRunReport LastImportRun() {
  LastRun& last = TheLastRun();
  std::lock_guard lock(last.mutex);
  return last.report;
}

}  // namespace filterkit::detail
