// The slide show player against pdftoppm: 100 slides (the four of the
// sample, 25 times, without their transitions) shown full screen at 1024 x
// 768 with advance every 0 seconds, one slide a clock step, beside pdftoppm
// rasterising the same pages from the PDF `lumaro convert` writes to the same
// 1024 x 768 pixels. One run; frames per second of each and ours / theirs in
// time (below 1 the player is faster).
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "platform/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr int kSlides = 100;
constexpr uint32_t kPresenter = 0x536C5368;  // 'SlSh'

std::string HundredSlides() {
  std::ifstream in(LUMARO_SOURCE_DIR "/samples/slides.json");
  nlohmann::json document = nlohmann::json::parse(in);
  const nlohmann::json four = document["pages"];
  document["pages"] = nlohmann::json::array();
  for (int i = 0; i < kSlides; ++i) document["pages"].push_back(four[size_t(i) % four.size()]);
  // A transition paints each slide many times over: pdftoppm paints it once.
  for (nlohmann::json& page : document["pages"]) page.erase("transition");
  return document.dump();
}

}  // namespace

int main() {
  const fs::path folder = fs::temp_directory_path() / ("slide_show_bench_" + std::to_string(::getpid()));
  fs::create_directories(folder);
  platform::SetScreenSize(1024, 768);
  lm::host::HostOptions options;
  options.settingsDir = folder / "settings";
  lm::host::Host host(options);
  host.tools().LoadFolder(LUMARO_MODULE_DIR);
  host.tools().StartAll();
  lm::host::LoadDocumentText(host, HundredSlides());

  // The show: open the panel, turn on Advance every, play; each clock step
  // shows the next slide and the one after the last ends the show.
  lm::host::Ui& ui = host.ui();
  bool chosen = false;
  ui.ChooseMenuItem(1142, "Slide Show...\tF12", &chosen);
  lm::DialogWindow* panel = host.procs().FindPalette(kPresenter, 55);
  if (!chosen || panel == nullptr) {
    std::fprintf(stderr, "the presenter did not open its panel\n");
    return 1;
  }
  lm::host::UserScript& script = ui.script();
  script.PressItem(206).PressItem(208);
  for (int i = 0; i < kSlides; ++i) script.AdvanceClock(10);
  script.UseScriptedClock();
  const double show = lm::bench::Seconds([&] { ui.AnswerInPalette(panel); });

  // The reference: the same pages to PDF, then rasterised at 72 dpi.
  const fs::path pdf = folder / "slides.pdf";
  lm::host::Files& files = host.files();
  const std::vector<uint32_t> exporters = files.ExportersFor("pdf");
  files.SetFileOperationMode(lm::kFileOperationBatch);
  if (exporters.empty() || files.ExportFile(pdf.string(), exporters.front()).status != 0) {
    std::fprintf(stderr, "the PDF could not be written\n");
    return 1;
  }
  const std::string command =
      "pdftoppm -scale-to-x 1024 -scale-to-y 768 '" + pdf.string() + "' '" + (folder / "page").string() + "'";
  int status = 0;
  const double reference = lm::bench::Seconds([&] { status = std::system(command.c_str()); });
  fs::remove_all(folder);
  if (status != 0) {
    std::fprintf(stderr, "pdftoppm failed (poppler-utils)\n");
    return 1;
  }
  std::printf(
      "%d slides at 1024x768 without transitions: the player showing each full screen %.1f frames/s (%.3f s), "
      "pdftoppm rasterising the same pages from their PDF to 1024x768 %.1f pages/s (%.3f s)\n",
      kSlides, kSlides / show, show, kSlides / reference, reference);
  lm::bench::PrintRow("slides shown full screen, pdftoppm rasterising the same pages", show / reference, 1.0);
  return 0;
}
