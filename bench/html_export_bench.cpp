// The HTML export in table layout of one page of 1,000 and one of 10,000
// boxes (rectangles and texts in turn, tiled with gaps between them), each
// written with its pictures. The work should grow with the boxes: the ratio
// of the two times is printed against its target (at most 10), and the
// process's peak memory against 500 MB. The files go to memory (/dev/shm)
// where the system has it, and the heap is the lumaro command's.
#include <sys/resource.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "huge_page_heap.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A page of `boxes` boxes 20 x 12 points on a grid of 24 x 16.
json Document(int boxes) {
  std::ifstream in(fs::path(LUMARO_SOURCE_DIR) / "samples/sample.json");
  json doc = json::parse(in);
  const json rectangle = doc["pages"][0]["layers"][0]["objects"][0];
  json text = doc["pages"][2]["layers"][0]["objects"][1];
  text["content"]["chars"] = "Box";
  text["content"]["runs"] = json::array({json{{"first", 0}, {"style", 0}}});
  const int columns = int(std::ceil(std::sqrt(double(boxes))));
  const int rows = (boxes + columns - 1) / columns;
  json objects = json::array();
  for (int i = 0; i < boxes; ++i) {
    const double left = 2 + 24.0 * (i % columns), top = 2 + 16.0 * (i / columns);
    json o = i % 2 == 0 ? rectangle : text;
    o["frame"] = {top, left, top + 12, left + 20};
    o["bounds"] = i % 2 == 0 ? json{top - 0.5, left - 0.5, top + 12.5, left + 20.5} : o["frame"];
    objects.push_back(o);
  }
  json page = doc["pages"][0];
  page["rect"] = {0.0, 0.0, 16.0 * rows + 4, 24.0 * columns + 4};
  page["layers"] = json::array({page["layers"][0]});
  page["layers"][0]["objects"] = objects;
  doc["pages"] = json::array({page});
  doc["document"]["pageSize"] = {24.0 * columns + 4, 16.0 * rows + 4};
  return doc;
}

void BM_TableExport(benchmark::State& state) {
  const int boxes = int(state.range(0));
  // In memory where the system has it: the disk's cost of making thousands
  // of files in one folder is not the export's.
  const fs::path base = fs::is_directory("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  const fs::path folder = base / ("html_export_bench_" + std::to_string(boxes));
  fs::create_directories(folder);
  std::ofstream(folder / "doc.json") << Document(boxes).dump();
  lm::host::Host host;
  for (const char* module : {"webpage", "rasterport"})
    host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/" + module + ".LMT");
  host.tools().StartAll();
  lm::host::LoadDocumentFile(host, folder / "doc.json");
  const uint32_t type = host.files().LookUp(lm::kFileTypeExport, "htm");
  host.files().SetOptionText(lm::kFileTypeExport, type, "bCreateFolder=0 bSeparatePages=0");
  host.files().SetFileOperationMode(lm::kFileOperationBatch);
  for (auto _ : state) {
    if (host.files().ExportFile((folder / "page.htm").string(), type).status != 0) state.SkipWithError("export failed");
    state.PauseTiming();
    fs::remove_all(folder / "page_res");
    state.ResumeTiming();
  }
  std::ifstream page(folder / "page.htm");
  const std::string html((std::istreambuf_iterator<char>(page)), std::istreambuf_iterator<char>());
  if (html.find("<table") == std::string::npos) state.SkipWithError("the page was not laid out as a table");
  fs::remove_all(folder);
}
BENCHMARK(BM_TableExport)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  // The export runs on the heap the lumaro command sets up, as a user's does.
  lumaro::UseHugePageHeap();
  lumaro::UseNoFastBins();
  lm::bench::TimesReporter times;
  // The two sizes alternate, five runs each, and their medians are compared:
  // one run of each read a loaded machine's swings as growth.
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "BM_TableExport/10000", "BM_TableExport/1000",
                        "table layout: 10,000 boxes against 1,000", 10);
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  std::printf("peak memory: %ld MB (target under 500 MB)\n", usage.ru_maxrss / 1024);
  return 0;
}
