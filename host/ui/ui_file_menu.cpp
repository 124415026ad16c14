// The File menu's own item: "Export...", which asks where to write and
// writes the document in the format the file's extension names, through the
// module that registered that format (its options dialog and all).
#include "host/files.h"
#include "host/host.h"
#include "host/ui.h"

namespace lm::host {

std::string Ui::ChooseFileMenuItem(const std::string& label, bool* own) {
  *own = NamesMenuItem("Export...", label);
  if (!*own) return "";
  Files& files = host_.files();
  const FileDialogAnswer answer = files.TakeDialogAnswer(FileDialogKind::Save, "Export", "");
  // A cancelled dialog does nothing.
  if (answer.status != 0 || answer.path.empty()) return "";
  const size_t dot = answer.path.find_last_of('.');
  const size_t slash = answer.path.find_last_of('/');
  const std::string extension =
      dot == std::string::npos || (slash != std::string::npos && dot < slash) ? "" : answer.path.substr(dot + 1);
  const uint32_t type = extension.empty() ? 0 : files.LookUp(kFileTypeExport, extension);
  if (type == 0) return "no export writes \"" + answer.path + "\": its extension names no format";
  const FileOperationResult result = files.ExportFile(answer.path, type);
  // The user cancelling the format's own dialog writes nothing, and is no failure.
  if (result.status == 0 || result.status == kFileCancelled) return "";
  if (!result.message.empty()) return result.message;
  return !result.refusal.empty() ? result.refusal : "the export of \"" + answer.path + "\" failed";
}

}  // namespace lm::host
