// The host tool 'chck', the import checker: an importer asks it whether the
// import goes on (it always does here) and tells it the object kinds of the
// imported file that no loaded module converts. The checker tells the user
// which kinds were left out, so an import that dropped objects never looks
// complete: an alert that the command line shows as a warning.
#include <cstdio>
#include <string>

#include "host/alerts.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/import_messages.h"

namespace lm::host {
namespace {

// 'ABCD' when the code spells four printable characters, else 0x41424344.
std::string KindName(uint32_t code) {
  std::string text(4, ' ');
  for (int i = 0; i < 4; ++i) {
    const char c = char(code >> (24 - 8 * i));
    if (c < 0x20 || c > 0x7e) {
      char hex[11];
      std::snprintf(hex, sizeof hex, "0x%08X", code);
      return hex;
    }
    text[size_t(i)] = c;
  }
  return "'" + text + "'";
}

void TellMissingKinds(const MissingKindsReport& report) {
  if (report.codes == nullptr || report.count <= 0) return;
  std::string kinds;
  for (int32_t i = 0; i < report.count; ++i) kinds += (i == 0 ? "" : ", ") + KindName(report.codes[i]);
  const std::string message =
      "No loaded module converts these kinds of the imported document's objects and inks, which were left out: " +
      kinds + ".";
  CurrentHost().alerts().Show(message, {"OK", "", ""});
}

int32_t AnswerCheckTool(uint32_t code, void* data, uintptr_t) {
  // TM_CHECK_IMPORT leaves its slot at 0: the import goes on.
  if (code == TM_REPORT_MISSING_KINDS && data != nullptr) TellMissingKinds(*static_cast<MissingKindsReport*>(data));
  return 0;
}

}  // namespace

void RegisterImportCheckTool(Tools& tools) { tools.RegisterHostTool(kImportCheckTool, &AnswerCheckTool); }

}  // namespace lm::host
