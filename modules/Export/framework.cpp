#include "framework.h"

#include "checks.h"
#include "sdk/services/status_service.h"
#include "shell/module_globals.h"

namespace lm::exporter {

void ReportCheck(const char* text, const char* file, int line) { Host().ReportAssertFailure(text, file, line); }

void ProgressSet(int32_t percent) {
  if (percent < 0 || percent > 100) {
    EXPORT_REPORT("Invalid progress value!");
    percent = percent < 0 ? 0 : 100;
  }
  Services().status->SetProgress(double(percent), 100.0);
}

}  // namespace lm::exporter
