// The HTML export of one letter page of N rectangles and ovals that overlap,
// through the stand-in host with the built modules, as `lumaro convert` runs
// it. Prints how the time of 10,000 objects compares with that of 1,000: a
// writer linear in the objects stays near 10.
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"

namespace {

namespace fs = std::filesystem;

// A temporary folder, removed with everything in it at the end.
struct Folder {
  fs::path path = fs::temp_directory_path() / ("html-export-bench-" + std::to_string(getpid()));
  Folder() { fs::create_directories(path); }
  ~Folder() {
    std::error_code ignored;
    fs::remove_all(path, ignored);
  }
};

std::string Colour(int r, int g, int b) {
  return R"({"model": "rgb ", "components": [)" + std::to_string(r * 257) + ", " + std::to_string(g * 257) + ", " +
         std::to_string(b * 257) + R"(, 0], "tint": 65535})";
}

// A host document file of one letter page with `count` shapes at random
// places, four inks in turn.
std::string Document(int count) {
  std::mt19937 random(count);
  std::string objects;
  for (int i = 0; i < count; ++i) {
    const double top = int(random() % 2960) / 4.0, left = int(random() % 2240) / 4.0;
    const double height = 4 + int(random() % 144) / 4.0, width = 4 + int(random() % 144) / 4.0;
    const std::string box = "[" + std::to_string(top) + ", " + std::to_string(left) + ", " +
                            std::to_string(top + height) + ", " + std::to_string(left + width) + "]";
    objects += std::string(i == 0 ? "" : ", ") + R"({"kind": )" + (i % 2 == 0 ? "4" : "6") + R"(, "bounds": )" + box +
               R"(, "frame": )" + box + R"(, "fill": )" + std::to_string(i % 4) + R"(, "flags": ["closed"]})";
  }
  const std::string ink = R"({"type": "solid", "name": "Ink)";
  return R"({"format": "lumaro-document", "version": 1, "document": {"kind": "illustration", "layout": "pages",)"
         R"( "units": "points", "pageSize": [612.0, 792.0], "facingPages": 0, "margins": [0.0, 0.0, 0.0, 0.0],)"
         R"( "animation": 0, "color": )" +
         Colour(255, 255, 255) + R"(}, "inks": [)" + ink + R"(0", "color": )" + Colour(220, 40, 40) + "}, " + ink +
         R"(1", "color": )" + Colour(0, 0, 0) + "}, " + ink + R"(2", "color": )" + Colour(40, 80, 200) + "}, " + ink +
         R"(3", "color": )" + Colour(40, 160, 70) +
         R"(}], "strokes": [], "pages": [{"name": "Shapes", "master": 0, "type": 0, "value": 0,)"
         R"( "rect": [0.0, 0.0, 792.0, 612.0], "layers": [{"name": "Layer", "visible": true, "printable": true,)"
         R"( "locked": false, "grayed": false, "hasColor": false, "whiteFill": false, "protected": false,)"
         R"( "restricted": false, "special": false, "shared": false, "notEditable": false, "notExportable": false,)"
         R"( "objects": [)" +
         objects + "]}]}]}";
}

void HtmlExport(benchmark::State& state) {
  const int count = int(state.range(0));
  Folder folder;
  const fs::path input = folder.path / ("many-" + std::to_string(count) + ".json");
  std::ofstream(input) << Document(count);
  lm::host::HostOptions options;
  options.settingsDir = folder.path / "settings";
  lm::host::Host host(options);
  host.tools().LoadFolder(LUMARO_MODULE_DIR);
  host.tools().StartAll();
  lm::host::LoadDocumentFile(host, input);
  lm::host::Files& files = host.files();
  const std::vector<uint32_t> exporters = files.ExportersFor("htm");
  if (exporters.empty()) {
    state.SkipWithError("no module exports .htm");
    return;
  }
  files.SetFileOperationMode(lm::kFileOperationBatch);
  int run = 0;
  for (auto _ : state) {
    const fs::path output = folder.path / ("run" + std::to_string(run++)) / "many.htm";
    fs::create_directories(output.parent_path());
    const lm::host::FileOperationResult result = files.ExportFile(output.string(), exporters.front());
    if (result.status != 0) {
      state.SkipWithError("the export failed");
      return;
    }
    // Each run starts from an empty folder, as a user's export does.
    state.PauseTiming();
    fs::remove_all(output.parent_path());
    state.ResumeTiming();
  }
  state.counters["objects"] = count;
}

BENCHMARK(HtmlExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(1)->Repetitions(3);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "HtmlExport/10000", "HtmlExport/1000", "HTML export, 10,000 objects against 1,000", 10);
  return 0;
}
