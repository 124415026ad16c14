#include "import_progress.h"

#include "platform/clock.h"
#include "sdk/procs/ui_types.h"
#include "suite_table.h"

namespace lm::import {
namespace {

// A step is shown at most every 200 milliseconds after the first one.
constexpr uint32_t kStepInterval = 200;

struct Throttle {
  int16_t lastCount = 0;
  uint32_t lastTime = 0;
};
Throttle LastShown;

}  // namespace

uint8_t ImportProgress(int32_t phase, const char* text, int16_t count, int16_t total) {
  StatusSuite* status = Suites().status;
  if (status == nullptr) return 0;
  switch (phase) {
    case kProgressStart: {
      ProgressRecord record{};
      record.current = double(count);
      record.total = double(total);
      record.flag = 1;
      status->BeginProgress(&record);
      status->SetProgress(double(count), double(total));
      if (text != nullptr) status->SetProgressText(text);
      LastShown = {};
      return 1;
    }
    case kProgressStep: {
      if (LastShown.lastCount >= count || count >= total - 3) return 1;
      const uint32_t now = platform::GetTickCount();
      const bool first = LastShown.lastCount == 0 || LastShown.lastTime == 0;
      if (first || now - LastShown.lastTime > kStepInterval) {
        status->SetProgress(double(count), double(total));
        LastShown = {count, now};
      }
      return 1;
    }
    case kProgressPoll:
      if (status->IsProgressCancelled() == 0) return 0;
      status->AcknowledgeCancel();
      return 1;
    case kProgressEnd: status->EndProgress(); return 1;
    default: return 0;
  }
}

double PercentValue(int32_t useScale, double a, double b, double c, double d, double e, double f) {
  if (b != 0) {
    const double h = c * b * 0.01;
    return useScale ? h * d * 0.01 : h * e * 0.01 + c * d * 0.01;
  }
  if (a != 0) return c + a * f * 0.01;
  return 0;
}

}  // namespace lm::import
