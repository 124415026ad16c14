// Stream scripts: checked whole, then replayed step by step.
#include <strings.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "catalogue.h"
#include "filterkit/gdsf.h"
#include "filterkit/script_format.h"
#include "import_run.h"
#include "sdk/byte_order.h"

namespace filterkit::detail {
namespace {

struct Step {
  uint16_t kind;
  std::span<const uint8_t> payload;
};

struct Script {
  std::string filter;  // empty: any
  std::vector<Step> steps;
};

std::string StepError(size_t index, size_t count, size_t offset, const char* what) {
  char line[200];
  std::snprintf(line, sizeof line, "broken stream script: step %zu of %zu (byte %zu) %s", index + 1, count, offset,
                what);
  return line;
}

// Checks the whole script; false with a one-line reason.
bool Parse(std::span<const uint8_t> bytes, Script& script, std::string& error) {
  if (bytes.size() < kScriptHeaderSize || std::memcmp(bytes.data(), kScriptMagic, sizeof kScriptMagic) != 0) {
    error = "broken stream script: the header is missing or cut short";
    return false;
  }
  const uint16_t version = lm::LoadLE16(bytes.data() + 8);
  const uint16_t headerSize = lm::LoadLE16(bytes.data() + 10);
  const uint32_t count = lm::LoadLE32(bytes.data() + 12);
  if (version != kScriptVersion || headerSize != kScriptHeaderSize) {
    error = "broken stream script: unknown version or header size";
    return false;
  }
  if (count > (bytes.size() - kScriptHeaderSize) / kScriptStepHeaderSize) {
    error = "broken stream script: more steps than the file holds";
    return false;
  }
  const char* name = reinterpret_cast<const char*>(bytes.data() + 16);
  script.filter.assign(name, strnlen(name, kScriptFilterNameSize));
  script.steps.reserve(count);
  size_t offset = kScriptHeaderSize;
  for (size_t i = 0; i < count; ++i) {
    if (bytes.size() - offset < kScriptStepHeaderSize) {
      error = StepError(i, count, offset, "is cut short");
      return false;
    }
    const uint16_t kind = lm::LoadLE16(bytes.data() + offset);
    const uint32_t length = lm::LoadLE32(bytes.data() + offset + 4);
    if (length > bytes.size() - offset - kScriptStepHeaderSize) {
      error = StepError(i, count, offset, "runs past the end of the script");
      return false;
    }
    const std::span<const uint8_t> payload = bytes.subspan(offset + kScriptStepHeaderSize, length);
    switch (kind) {
      case kStepRecord:
        if (length < kGdsfHeaderSize) {
          error = StepError(i, count, offset, "holds a record shorter than its header");
          return false;
        }
        if (ReadGdsfHeader(payload.data()).length != int32_t(length - kGdsfHeaderSize)) {
          error = StepError(i, count, offset, "holds a record whose length disagrees with its step");
          return false;
        }
        break;
      case kStepStream:
        if (length != 4 || int16_t(lm::LoadLE16(payload.data())) == kStreamRecord) {
          error = StepError(i, count, offset, "is not a stream message");
          return false;
        }
        break;
      case kStepStatus:
        if (length != 20) {
          error = StepError(i, count, offset, "is not a status report");
          return false;
        }
        break;
      case kStepAccess:
        if (length != 12) {
          error = StepError(i, count, offset, "is not a file access");
          return false;
        }
        break;
      default: error = StepError(i, count, offset, "is of an unknown kind"); return false;
    }
    script.steps.push_back({kind, payload});
    offset += kScriptStepHeaderSize + length;
  }
  if (offset != bytes.size()) {
    error = "broken stream script: bytes follow the last step";
    return false;
  }
  return true;
}

int32_t Word(std::span<const uint8_t> payload, size_t index) {
  return int32_t(lm::LoadLE32(payload.data() + 4 * index));
}

}  // namespace

bool IsScript(std::span<const uint8_t> bytes) {
  return bytes.size() >= sizeof kScriptMagic && std::memcmp(bytes.data(), kScriptMagic, sizeof kScriptMagic) == 0;
}

bool ScriptInfo(std::span<const uint8_t> bytes, FileInfo& info) {
  Script script;
  std::string error;
  if (!Parse(bytes, script, error)) return false;
  info.kind = 1;
  const int filter = FilterNamed(script.filter);
  info.kitType = filter >= 0 ? kFilters[filter].kitType : 0;
  info.pictures = int32_t(std::count_if(script.steps.begin(), script.steps.end(), [](const Step& step) {
    return step.kind == kStepRecord && ReadGdsfHeader(step.payload.data()).code == kBeginPicture;
  }));
  return true;
}

int32_t ReplayScript(KitRun& run, int filter, std::span<const uint8_t> bytes) {
  Script script;
  std::string error;
  if (!Parse(bytes, script, error)) return run.Fail(error);
  if (!script.filter.empty() && ::strcasecmp(script.filter.c_str(), kFilters[filter].file) != 0) {
    run.Log("the script stands for " + script.filter);
    return kResultInvalidFormat;
  }
  for (const Step& step : script.steps) {
    Outcome outcome;
    switch (step.kind) {
      case kStepRecord: outcome = run.Record(step.payload); break;
      case kStepStream: run.Message(int16_t(lm::LoadLE16(step.payload.data()))); break;
      case kStepStatus:
        if (Word(step.payload, 0) == kStatusFailure) return run.Fail("the stream script reports a failure");
        outcome = run.Status(Word(step.payload, 0), Word(step.payload, 1), Word(step.payload, 2), Word(step.payload, 3),
                             Word(step.payload, 4));
        break;
      case kStepAccess: run.Access(Word(step.payload, 0), Word(step.payload, 1), Word(step.payload, 2)); break;
    }
    if (outcome) return *outcome;
  }
  return kResultOk;
}

}  // namespace filterkit::detail
