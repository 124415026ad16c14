// The progress display of lumaro's commands.
#include "progress_line.h"

#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <string>

#include "host/host.h"
#include "host/ui.h"

namespace lumaro {
namespace {

bool quiet = false;
bool barDrawn = false;
std::string lastStage;  // the stage a line was printed for, off a terminal

void DrawBar(const lm::host::ProgressState& state) {
  if (!state.active) {
    EndProgressLine();
    return;
  }
  const int percent = static_cast<int>(state.fraction() * 100 + 0.5);
  const int filled = std::min(percent, 100) * 30 / 100;
  const std::string text = state.text.empty() ? state.title : state.title + ": " + state.text;
  std::fprintf(stderr, "\r[%s%s] %3d%% %s\x1b[K", std::string(filled, '#').c_str(),
               std::string(30 - filled, ' ').c_str(), percent, text.c_str());
  barDrawn = true;
}

void PrintStage(const lm::host::ProgressState& state) {
  if (!state.active) {
    lastStage.clear();
    return;
  }
  std::string stage = state.title;
  if (!state.text.empty()) stage += (stage.empty() ? "" : ": ") + state.text;
  if (stage.empty() || stage == lastStage) return;
  lastStage = stage;
  std::fprintf(stderr, "lumaro: %s\n", stage.c_str());
}

}  // namespace

void SetQuiet(bool value) { quiet = value; }
bool Quiet() { return quiet; }

void ShowProgress(lm::host::Host& host) {
  if (quiet) return;
  if (isatty(STDERR_FILENO) != 0) {
    host.ui().status().SetProgressCallback(&DrawBar);
  } else {
    host.ui().status().SetProgressCallback(&PrintStage);
  }
}

void EndProgressLine() {
  if (!barDrawn) return;
  std::fputc('\n', stderr);
  barDrawn = false;
}

}  // namespace lumaro
