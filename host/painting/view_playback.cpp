// What a module that plays something in the document's view needs: time
// that passes on the host's clock, and the page drawn at once, which under
// --snapshot leaves one picture in the snapshot folder for each drawing.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <thread>

#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/messages.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/view_playback.h"
#include "sdk/draw_port.h"
#include "sdk/host_globals.h"
#include "sdk/services/page_service.h"

namespace lm::host {
namespace {

constexpr uint32_t kLongestWait = 60000;
// The snapshot pictures of the page are drawn at the screen's resolution.
constexpr double kFrameDpi = 72.0;

void WaitMilliseconds(uint32_t milliseconds) {
  // What a full-screen window shows before each wait is one step of it.
  CurrentHost().ui().panels().SaveFullScreenStep();
  Messages& messages = CurrentHost().messages();
  const uint64_t wait = std::min(milliseconds, kLongestWait);
  const uint64_t before = messages.Now();
  messages.Spend(wait);
  // A clock that runs by itself is waited for.
  const uint64_t spent = messages.Now() - before;
  if (spent < wait) std::this_thread::sleep_for(std::chrono::milliseconds(wait - spent));
}

void RedrawNow() {
  Host& host = CurrentHost();
  CommandLineDialogs& settings = CommandLineDialogSettings();
  if (settings.snapshotFolder.empty() || host.services().page == nullptr) return;
  // A show or its build has the document's views out of drawing.
  if (const HostContext* context = host.globals().hostContext; context != nullptr && context->viewsDrawing == 0) return;
  const Page* page = host.documents().FindPage(host.services().page->GetCurrentPage());
  if (page == nullptr) return;
  RasterTarget raster(page->rect, kFrameDpi);
  // A redraw while the user holds a press (a live drag) is the drag's
  // feedback, drawn again at each step: its fills take no antialiasing,
  // which makes a picture of many small shapes several times cheaper. The
  // next redraw after the release is antialiased again.
  if (host.ui().mouse().buttonDown()) raster.SetAntialias(false);
  Drawing& drawing = host.drawing();
  RasterTarget* saved = drawing.raster();
  drawing.SetRaster(&raster);
  const int32_t drawn = drawing.DrawPage(page->ref, nullptr);
  drawing.SetRaster(saved);
  std::string module = "host";
  if (LoadedTool* tool = host.tools().caller() >= 0 ? host.tools().Get(host.tools().caller()) : nullptr)
    module = tool->name();
  char name[96];
  std::snprintf(name, sizeof name, "%02zu-%s-frame.png", settings.snapshots.size() + 1, module.c_str());
  const std::filesystem::path path = settings.snapshotFolder / name;
  if (drawn != 0 || !raster.WritePng(path)) {
    settings.problems.push_back(path.string() + ": cannot write the page's picture");
    return;
  }
  settings.snapshots.push_back(path);
}

}  // namespace

void InstallPlaybackProcs(HostProcs& procs) {
#define LM_PROC(name, offset, result, args) procs.name = name;
#include "sdk/procs/playback.def"
#undef LM_PROC
}

}  // namespace lm::host
