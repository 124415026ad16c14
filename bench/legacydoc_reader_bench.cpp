// Reading an old document of 5,000 objects (plain and compressed, in the
// Windows byte order) into the document reader, with every object's record
// and data reached, beside loading a host JSON document file of 5,000
// rectangles (nlohmann-json, the host's own reader). The two sides do unlike
// work: the old side only reads records (its fixture's objects carry no
// drawing, so no host document is built from them) while the JSON side
// builds a host document, so the ratios printed at the end have no target.
// legacydoc_roundtrip_bench compares whole opens of the same document.
// Opening files of 1,000 and 5,000 connectors (each joining two squares)
// with the old-document and connector modules loaded shows that joining
// them takes time linear in their number: the ratio printed should be near 5.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <string>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "shell/module_globals.h"
#include "storage/memory_pipes.h"
#include "v3/document_reader.h"
#include "v3_fixture.h"

namespace {

constexpr int32_t kObjects = 5000;

const lm::legacydoc::fixtures::Bytes& Fixture(bool compressed) {
  static const auto make = [](bool packed) {
    lm::legacydoc::fixtures::FixtureOptions options;
    options.objects = kObjects;
    options.compressed = packed;
    return lm::legacydoc::fixtures::BuildFixture(options);
  };
  static const lm::legacydoc::fixtures::Bytes plain = make(false), packed = make(true);
  return compressed ? packed : plain;
}

// The sample document with its first layer holding kObjects rectangles.
std::string JsonDocument() {
  std::ifstream in(LUMARO_SOURCE_DIR "/samples/sample.json");
  nlohmann::json document = nlohmann::json::parse(in);
  nlohmann::json objects = nlohmann::json::array();
  for (int32_t i = 0; i < kObjects; ++i) {
    const double x = (i % 100) * 5.0, y = (i / 100) * 10.0;
    const nlohmann::json frame = {y, x, y + 8, x + 4};
    objects.push_back({{"kind", 4},
                       {"bounds", frame},
                       {"frame", frame},
                       {"flags", {"closed"}},
                       {"fill", i % 2},
                       {"pen", 1},
                       {"stroke", 0}});
  }
  document["pages"] = nlohmann::json::array({document["pages"][0]});
  document["pages"][0]["layers"] = nlohmann::json::array({document["pages"][0]["layers"][0]});
  document["pages"][0]["layers"][0]["objects"] = objects;
  return document.dump();
}

void OldDocument(benchmark::State& state, bool compressed) {
  lm::host::Host host;
  lm::ModuleHostProcs = &host.procs();
  lm::ModuleHostGlobals = &host.globals();
  const lm::legacydoc::fixtures::Bytes& bytes = Fixture(compressed);
  for (auto _ : state) {
    lm::legacydoc::CMemInputPipe pipe;
    pipe.IMemInputPipe(bytes.data(), uint32_t(bytes.size()));
    lm::legacydoc::DocumentReader reader;
    if (reader.Read(pipe, uint32_t(bytes.size())).status != 0 || reader.ObjectCount() != kObjects + 1) {
      state.SkipWithError("the reader refused the fixture");
      break;
    }
    uint32_t reached = 0;
    for (int32_t n = 1; n <= kObjects; ++n) reached += reader.RecordAt(n) != nullptr && reader.DataOf(n) != nullptr;
    if (reached != uint32_t(kObjects)) {
      state.SkipWithError("an object's record or data is missing");
      break;
    }
  }
  state.counters["bytes"] = double(bytes.size());
  lm::ModuleHostProcs = nullptr;
  lm::ModuleHostGlobals = nullptr;
}

void JsonFile(benchmark::State& state) {
  lm::host::Host host;
  const std::string text = JsonDocument();
  for (auto _ : state) {
    const lm::DocumentRef document = lm::host::LoadDocumentText(host, text);
    host.documents().CloseDocument(document);
  }
  state.counters["bytes"] = double(text.size());
}

// An old document of `pairs` connectors, each between two squares, made by the tests' generator.
std::filesystem::path ConnectorFile(int32_t pairs) {
  const std::filesystem::path path =
      std::filesystem::temp_directory_path() / ("legacydoc_connectors_" + std::to_string(pairs) + ".LMS");
  const std::string command = "/usr/bin/python3 " LUMARO_SOURCE_DIR "/modules/legacydoc/tests/data/make_v3.py " +
                              path.string() + " --mac --connectors " + std::to_string(pairs);
  return std::system(command.c_str()) == 0 ? path : std::filesystem::path();
}

void Connectors(benchmark::State& state, int32_t pairs) {
  const std::filesystem::path path = ConnectorFile(pairs);
  lm::host::Host host;
  for (const char* name : {"legacydoc", "connector"})
    host.tools().Load(std::filesystem::path(LUMARO_MODULE_DIR) / (std::string(name) + ".LMT"));
  host.tools().StartAll();
  if (path.empty()) state.SkipWithError("the generator failed");
  for (auto _ : state) {
    if (path.empty()) break;
    const lm::host::FileOperationResult opened = host.files().ImportFile(path.string());
    if (opened.status != 0) {
      state.SkipWithError("the file did not open");
      break;
    }
    host.documents().CloseDocument(host.documents().currentRef());
  }
  state.counters["connectors"] = double(pairs);
  host.tools().QuitAll();
  std::error_code ignored;
  std::filesystem::remove(path, ignored);
}

BENCHMARK_CAPTURE(OldDocument, plain, false)->Name("old_plain")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OldDocument, compressed, true)->Name("old_compressed")->Unit(benchmark::kMillisecond);
BENCHMARK(JsonFile)->Name("json_file")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connectors, 1000, 1000)->Name("connectors_1000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connectors, 5000, 5000)->Name("connectors_5000")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "old_plain", "json_file",
                        "old document's records read (plain), JSON document file loaded into a document");
  lm::bench::PrintRatio(times, "old_compressed", "json_file",
                        "old document's records read (compressed), JSON document file loaded into a document");
  lm::bench::PrintRatio(times, "connectors_5000", "connectors_1000",
                        "an old document of 5,000 connectors opened, one of 1,000 (linear: near 5)");
  return 0;
}
