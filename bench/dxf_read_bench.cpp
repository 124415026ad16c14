// Reading a DXF drawing of a million LINE entities (about 50 MB, written by
// ezdxf) through the cadbridge import, which makes a line object of each on
// its layer, beside GDAL's DXF driver opening the same file and walking its
// features. The ratio (ours / GDAL) is printed at the end.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/host_services.h"
#include "sdk/procs/documents_types.h"
#include "sdk/services/document_service.h"

namespace {

namespace fs = std::filesystem;

fs::path FilePath() { return fs::temp_directory_path() / "dxf_read_bench.dxf"; }

// Written once and kept: ezdxf takes a while for a million entities.
bool WriteFixture() {
  const fs::path path = FilePath();
  if (fs::exists(path) && fs::file_size(path) > 40'000'000) return true;
  const std::string script =
      "import sys, ezdxf\n"
      "doc = ezdxf.new('R12')\n"
      "msp = doc.modelspace()\n"
      "for i in range(1000000):\n"
      "    x = (i % 1000) * 0.25\n"
      "    y = (i // 1000) * 0.25\n"
      "    msp.add_line((x, y), (x + 0.2, y + 0.15), dxfattribs={'layer': 'L%d' % (i % 8)})\n"
      "doc.saveas(sys.argv[1])\n";
  const fs::path scriptPath = fs::temp_directory_path() / "dxf_read_bench.py";
  if (FILE* f = std::fopen(scriptPath.c_str(), "w")) {
    std::fputs(script.c_str(), f);
    std::fclose(f);
  } else {
    return false;
  }
  const std::string command = std::string(LUMARO_PYTHON) + " '" + scriptPath.string() + "' '" + path.string() + "'";
  const bool ok = std::system(command.c_str()) == 0 && fs::exists(path);
  fs::remove(scriptPath);
  return ok;
}

void Ours(benchmark::State& state) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/cadbridge.LMT");
  host.tools().StartAll();
  for (auto _ : state) {
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const lm::host::FileOperationResult result = host.files().ImportFile(FilePath().string());
    if (result.status != 0) {
      state.SkipWithError(("the import failed: " + result.message).c_str());
      break;
    }
    lm::DocumentRef document = -1;
    if (host.globals().hostServices->document->GetCurrentDocument(&document) == 0) host.procs().CloseDocument(document);
  }
}

void Gdal(benchmark::State& state) {
  const char* const drivers[] = {"DXF", nullptr};
  int64_t features = 0;
  for (auto _ : state) {
    GDALDatasetH dataset = GDALOpenEx(FilePath().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
    if (dataset == nullptr) {
      state.SkipWithError("GDALOpenEx failed");
      break;
    }
    features = 0;
    for (int i = 0; i < GDALDatasetGetLayerCount(dataset); ++i) {
      OGRLayerH layer = GDALDatasetGetLayer(dataset, i);
      OGR_L_ResetReading(layer);
      while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
        ++features;
        OGR_F_Destroy(feature);
      }
    }
    GDALClose(dataset);
  }
  state.counters["features"] = double(features);
}

}  // namespace

int main(int argc, char** argv) {
  if (!WriteFixture()) {
    std::fprintf(stderr, "could not write %s (python3-ezdxf is needed)\n", FilePath().c_str());
    return 1;
  }
  GDALAllRegister();
  benchmark::RegisterBenchmark("read/ours", Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("read/gdal", Gdal)->Unit(benchmark::kMillisecond)->Iterations(3);
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  const double theirs = times.Time("read/gdal");
  if (theirs > 0)
    std::printf("\nratio ours / GDAL (below 1: ours is faster, target at most 1): %.2f\n",
                times.Time("read/ours") / theirs);
  return 0;
}
