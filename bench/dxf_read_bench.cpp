// Reading a DXF drawing of a million LINE entities (about 50 MB, written by
// ezdxf) through the cadbridge import, which makes a line object of each on
// its layer, beside GDAL's DXF driver opening the same file and walking its
// features. Both sides are checked to make a million objects (features)
// before timing; the sides alternate, and the ratio of their medians (ours
// / GDAL) is printed at the end.
#include <benchmark/benchmark.h>
#include <gdal.h>
#include <ogr_api.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "host/documents.h"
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

constexpr int64_t kEntities = 1000000;

// The objects on the current document's layers, the document closed; -1 when
// the import failed (`why` says why).
int64_t ImportOnce(lm::host::Host& host, std::string* why) {
  host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::host::FileOperationResult result = host.files().ImportFile(FilePath().string());
  lm::DocumentRef document = -1;
  host.globals().hostServices->document->GetCurrentDocument(&document);
  int64_t made = 0;
  lm::host::Documents& documents = host.documents();
  if (const auto* opened = documents.FindDocument(document)) {
    for (const lm::PageRef page : opened->pages) {
      for (const lm::LayerRef layer : documents.FindPage(page)->layers)
        made += documents.FindLayer(layer)->objects.size();
    }
  }
  if (document >= 0) host.procs().CloseDocument(document);
  if (result.status != 0) {
    *why = "the import failed: " + result.message;
    return -1;
  }
  return made;
}

struct Cadbridge {
  lm::host::Host host;
  Cadbridge() {
    host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/cadbridge.LMT");
    host.tools().StartAll();
  }
};

void Ours(benchmark::State& state) {
  Cadbridge ours;
  std::string why;
  for (auto _ : state) {
    if (ImportOnce(ours.host, &why) < 0) {
      state.SkipWithError(why.c_str());
      break;
    }
  }
}

// Every feature of every layer walked; the count of them.
int64_t GdalFeatures() {
  const char* const drivers[] = {"DXF", nullptr};
  GDALDatasetH dataset = GDALOpenEx(FilePath().c_str(), GDAL_OF_VECTOR | GDAL_OF_READONLY, drivers, nullptr, nullptr);
  if (dataset == nullptr) return -1;
  int64_t features = 0;
  for (int i = 0; i < GDALDatasetGetLayerCount(dataset); ++i) {
    OGRLayerH layer = GDALDatasetGetLayer(dataset, i);
    OGR_L_ResetReading(layer);
    while (OGRFeatureH feature = OGR_L_GetNextFeature(layer)) {
      ++features;
      OGR_F_Destroy(feature);
    }
  }
  GDALClose(dataset);
  return features;
}

void Gdal(benchmark::State& state) {
  for (auto _ : state) {
    if (GdalFeatures() < 0) {
      state.SkipWithError("GDALOpenEx failed");
      break;
    }
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (!WriteFixture()) {
    std::fprintf(stderr, "could not write %s (python3-ezdxf is needed)\n", FilePath().c_str());
    return 1;
  }
  GDALAllRegister();
  {
    Cadbridge ours;
    std::string why;
    const int64_t made = ImportOnce(ours.host, &why), features = GdalFeatures();
    if (!lm::bench::PrintCheck("objects made and GDAL features of the drawing",
                               made == kEntities && features == kEntities,
                               std::to_string(made) + " and " + std::to_string(features) + " of " +
                                   std::to_string(kEntities) + (why.empty() ? "" : ": " + why))) {
      return 1;
    }
  }
  // One import a repetition, the sides alternating (five of each unless the
  // command line says otherwise): a single run of each would compare the
  // machine's load at two moments.
  benchmark::RegisterBenchmark("read/ours", Ours)->Unit(benchmark::kMillisecond)->Iterations(1);
  benchmark::RegisterBenchmark("read/gdal", Gdal)->Unit(benchmark::kMillisecond)->Iterations(1);
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  std::printf("\n");
  lm::bench::PrintRatio(times, "read/ours", "read/gdal", "DXF import of a million lines, GDAL", 1.0);
  return 0;
}
