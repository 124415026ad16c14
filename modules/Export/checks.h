// Internal checks: a failed one is told to the host (its text, the source
// file and the line) and the code goes on.
#pragma once

namespace lm::exporter {

void ReportCheck(const char* text, const char* file, int line);

}  // namespace lm::exporter

#define EXPORT_CHECK(condition, text) \
  ((condition) ? void(0) : ::lm::exporter::ReportCheck(text, __FILE_NAME__, __LINE__))
#define EXPORT_REPORT(text) ::lm::exporter::ReportCheck(text, __FILE_NAME__, __LINE__)
