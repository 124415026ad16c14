#include "ui_play_documents.h"

#include <filesystem>

#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/ui.h"
#include "sdk/file_status.h"
#include "sdk/host_procs.h"

namespace lm::host {

std::string PlayOpenDocument(Host& host, const std::string& path) {
  if (!std::filesystem::is_regular_file(path)) return path + ": no such file";
  Files& files = host.files();
  if (files.OpenersFor(path).empty()) return path + ": no module imports it";
  const DocumentRef made = host.procs().NewDocumentOfKind(kDocumentIllustration);
  if (made == kNoRef) return "no new document could be made";
  const FileOperationResult result = files.ImportFile(path);
  if (result.refusal.empty() && result.status == kFileDone) return "";
  host.procs().CloseDocument(made);
  const std::string why = !result.refusal.empty() ? result.refusal : result.message;
  return path + ": not opened" + (why.empty() ? std::string() : " (" + why + ")");
}

std::string PlayCloseDocument(Host& host) {
  Documents& documents = host.documents();
  if (documents.documentOrder().size() < 2) return "the only open document stays open";
  // What is typed belongs to the document before it goes.
  host.ui().EndEdits();
  return host.procs().CloseDocument(documents.currentRef()) == 0 ? "" : "the document did not close";
}

}  // namespace lm::host
