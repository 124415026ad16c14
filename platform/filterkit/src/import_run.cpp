// The calls of a filter into its caller's callback record.
#include "import_run.h"

#include <algorithm>
#include <cinttypes>
#include <cstdio>

#include "catalogue.h"
#include "filterkit/gdsf.h"

namespace filterkit::detail {
namespace {

std::string Format(const char* format, auto... values) {
  char line[160];
  std::snprintf(line, sizeof line, format, values...);
  return line;
}

}  // namespace

KitRun::KitRun(int filter, ImportRequest& request, FileAccessProc access, ImportRunReport& report)
    : request_(request),
      callbacks_(*request.callbacks),
      access_(access),
      report_(report),
      options_(size_t(kOptionCount), 0) {
  streamOptions_.size = 64;
  streamOptions_.kitType = kFilters[filter].kitType;
  streamOptions_.optionCount = kOptionCount;
  streamOptions_.options = options_.data();
}

int32_t KitRun::Send(int16_t message, void* data) {
  if (callbacks_.driverEntry != nullptr) return callbacks_.driverEntry(&callbacks_, request_.importer, message, data);
  return callbacks_.streamProc(request_.importer, message, data, 0);
}

int32_t KitRun::Query() {
  uint32_t version = 0;
  const int32_t answer = Send(kStreamQuery, &version);
  Log(Format("stream -2 -> %d, version 0x%08" PRIx32, answer, version));
  return answer;
}

int32_t KitRun::Begin() {
  const int32_t answer = Send(kStreamBegin, &streamOptions_);
  report_.options = options_;
  Log(Format("stream 0 -> %d", answer));
  return answer;
}

int32_t KitRun::End() {
  const int32_t answer = Send(kStreamEnd, &streamOptions_);
  Log(Format("stream -1 -> %d", answer));
  return answer;
}

int32_t KitRun::Message(int16_t message) {
  switch (message) {
    case kStreamQuery: return Query();
    case kStreamBegin: return Begin();
    case kStreamEnd: return End();
    default: {
      const int32_t answer = Send(message, nullptr);
      Log(Format("stream %d -> %d", message, answer));
      return answer;
    }
  }
}

Outcome KitRun::Record(std::span<const uint8_t> record) {
  std::vector<uint8_t> copy(record.begin(), record.end());
  const int32_t code = ReadGdsfHeader(copy.data()).code;
  const int32_t answer = Send(kStreamRecord, copy.data());
  const std::string name = RecordCodeToName(code);
  Log(Format("record 0x%03x %s, %zu bytes -> %d", unsigned(code), name.empty() ? "(unnamed)" : name.c_str(),
             copy.size() - kGdsfHeaderSize, answer));
  Count(request_.recordsDelivered);
  if (code == kBeginPicture) Count(request_.picturesBegun);
  if (answer == -1) return kResultImporterFailed;
  return std::nullopt;
}

int32_t KitRun::CallStatus(int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning, const char* text) {
  const int32_t answer = callbacks_.statusProc != nullptr
                             ? callbacks_.statusProc(callbacks_.status, message, subCode, a, b, warning, text)
                             : 0;
  Log(Format("status %d %d %d %d %d -> %d", message, subCode, a, b, warning, answer));
  return answer;
}

Outcome KitRun::Status(int32_t message, int32_t subCode, int32_t a, int32_t b, int32_t warning) {
  if (message == kStatusFailure) return Fail("the filter reports a failure");
  if (message == kStatusWarning) Count(request_.warningsReported);
  const int32_t answer = CallStatus(message, subCode, a, b, warning, nullptr);
  if (answer == 0) return std::nullopt;
  const bool stopRequest = (message == kStatusPosition && subCode == kSubPosition) || message == kStatusQueryAbort;
  if (stopRequest) {
    // The caller asked to stop: the filter has it confirmed.
    if (CallStatus(kStatusWarning, 0, 0, 0, 0, nullptr) == 0) return std::nullopt;
    return kResultStopped;
  }
  if (message == kStatusWarning) return kResultStopped;
  return std::nullopt;
}

int32_t KitRun::Fail(const std::string& text) {
  report_.failure = text;
  const int32_t answer = CallStatus(kStatusFailure, 0, 0, 0, 0, text.c_str());
  return answer != 0 ? answer : kResultBrokenFile;
}

int32_t KitRun::Access(int32_t operation, int32_t countOrOrigin, int32_t offset) {
  if (access_ == nullptr) {
    Log(Format("access %d %d skipped: no file access procedure", operation, countOrOrigin));
    return 0;
  }
  int32_t answer;
  if (operation == kAccessRead || operation == kAccessWrite) {
    std::vector<uint8_t> buffer(size_t(std::clamp(countOrOrigin, 0, int32_t(1) << 20)));
    answer = access_(0, operation, buffer.data(), int32_t(buffer.size()));
  } else if (operation == kAccessSeek) {
    answer = access_(0, operation, &offset, countOrOrigin);
  } else {
    answer = access_(0, operation, nullptr, countOrOrigin);
  }
  Log(Format("access %d %d %d -> %d", operation, countOrOrigin, offset, answer));
  return answer;
}

}  // namespace filterkit::detail
