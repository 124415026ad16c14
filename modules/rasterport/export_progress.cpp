#include "export_progress.h"

#include <algorithm>
#include <string>

#include "image_io_suite.h"
#include "sdk/host_services.h"
#include "sdk/services/status_service.h"
#include "sdk/tool_string.h"
#include "shell/module_globals.h"

namespace lm::rasterport {

void ShowProgressText(int32_t id, int32_t number) {
  std::string text = ToolString().FromResource(id).Text();
  // The module's texts are ours: a "%d" is the only directive they hold.
  if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(number));
  Services().status->SetProgressText(text.c_str());
}

int32_t ProgressCancelled() { return Services().status->IsProgressCancelled() != 0 ? kReductionCancelled : 0; }

int32_t ExportReductionProgress::Step() {
  if (!ExportProgressActive()) return 0;
  done_ = std::min(done_ + 1, total_);
  Services().status->SetProgress(double(done_), double(total_));
  return ProgressCancelled();
}

void ExportReductionProgress::Stage(ReductionStage stage, uint32_t steps) {
  done_ = 0;
  total_ = std::max<uint32_t>(steps, 1);
  if (!ExportProgressActive()) return;
  if (const int32_t text = texts_[size_t(stage)]; text != 0) ShowProgressText(text);
}

}  // namespace lm::rasterport
