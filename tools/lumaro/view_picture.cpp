#include "view_picture.h"

#include <cstdio>

#include "host/documents.h"
#include "host/draw_guide_aids.h"
#include "host/host.h"
#include "host/ui.h"
#include "render_command.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"

namespace lumaro {

std::string SaveEditViewPicture(lm::host::Host& host) {
  lm::host::CommandLineDialogs& settings = lm::host::CommandLineDialogSettings();
  const bool editing = host.ui().IsHookActive();
  if (settings.snapshotFolder.empty() || (!editing && host.documents().handlesShown().empty())) return "";
  const lm::host::Document* document = host.documents().current();
  if (document == nullptr) return "";
  const int32_t index = host.services().page->GetPageIndex(document->currentPage);
  char name[32];
  std::snprintf(name, sizeof name, "%02zu-view.png", settings.snapshots.size() + 1);
  const std::filesystem::path path = settings.snapshotFolder / name;
  // The view shows the page at the screen's resolution.
  // A running edit draws its own marks; otherwise the selected plug-in
  // objects show their owners' handles.
  const std::string problem = RenderPageToPng(host, int(index), 72, path, [&host, document, editing] {
    lm::host::DrawFlowMarkers(host, document->currentPage);
    if (editing)
      host.ui().SendHookEvent(lm::TM_HOOK_REDRAW, nullptr);
    else
      host.documents().DrawShownHandles();
  });
  if (problem.empty()) settings.snapshots.push_back(path);
  return problem;
}

}  // namespace lumaro
