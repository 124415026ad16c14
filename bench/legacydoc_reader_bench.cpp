// Opening an old document of 5,000 rectangles (the version 3 file the
// module writes, read and built into a host document) beside loading the
// host JSON document file of the same document: the file the host saves of
// what the old side built, so both sides end with the same objects in a host
// document, which is checked before the times count. The ratio printed at
// the end compares like work.
// Opening files of 1,000 and 5,000 connectors (each joining two squares)
// with the old-document and connector modules loaded shows that joining
// them takes time linear in their number: the ratio printed should be near 5.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "export/document_writer.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "import/document_builder.h"
#include "import/import_state.h"
#include "legacydoc_rectangles.h"
#include "sdk/services/document_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace {

namespace fs = std::filesystem;

constexpr int32_t kObjects = 5000;

// A host with a version 3 file of kObjects rectangles written by the module,
// and the JSON document file of what opening that file builds.
struct Session {
  lm::host::Host host;
  fs::path folder = fs::temp_directory_path() / ("legacydoc_reader_bench_" + std::to_string(::getpid()));
  lm::FileSpec spec{};
  std::string json;
  std::string problem;

  Session() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    fs::create_directories(folder);
    const lm::DocumentRef made = lm::bench::RectanglesDocument(host, kObjects);
    spec = host.files().NewSpec((folder / "doc.LMS").string());
    lm::FileRecord record{};
    record.fileSpec = spec;
    record.kind = lm::kFileExportOrdinary;
    int16_t error = 0;
    if (lm::legacydoc::WriteDocument(record, int32_t(record.kind), &error, 0) != 0) {
      problem = "the writer failed";
      return;
    }
    host.documents().CloseDocument(made);
    const lm::DocumentRef opened = OpenOld();
    if (opened == -1) return;
    json = lm::host::SaveDocumentText(host, opened);
    host.documents().CloseDocument(opened);
    // Like work: the JSON side builds what the old side built.
    const lm::DocumentRef loaded = lm::host::LoadDocumentText(host, json);
    if (lm::bench::CountObjects(host) != kObjects || lm::host::SaveDocumentText(host, loaded) != json)
      problem = "the JSON document file does not load into the document the old file opens as";
    host.documents().CloseDocument(loaded);
  }
  ~Session() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }

  // The old file read and built into a host document of kObjects objects, or -1.
  lm::DocumentRef OpenOld() {
    lm::legacydoc::ResetImport();
    lm::legacydoc::DocumentReader reader;
    const lm::legacydoc::ReadOutcome read = reader.ReadFile(spec);
    if (read.status != 0 || !read.recognised || !lm::legacydoc::BuildDocument(reader)) {
      problem = "the old file did not open";
      return -1;
    }
    const lm::DocumentRef opened = lm::legacydoc::Import().document;
    if (lm::bench::CountObjects(host) != kObjects) {
      problem = "the old file opened with another number of objects";
      host.documents().CloseDocument(opened);
      return -1;
    }
    return opened;
  }
};

void OldDocument(benchmark::State& state) {
  Session s;
  if (!s.problem.empty()) state.SkipWithError(s.problem.c_str());
  for (auto _ : state) {
    if (!s.problem.empty()) break;
    const lm::DocumentRef opened = s.OpenOld();
    if (opened == -1) {
      state.SkipWithError(s.problem.c_str());
      break;
    }
    s.host.documents().CloseDocument(opened);
  }
  state.counters["bytes"] = double(fs::file_size(s.folder / "doc.LMS"));
}

void JsonFile(benchmark::State& state) {
  Session s;
  if (!s.problem.empty()) state.SkipWithError(s.problem.c_str());
  for (auto _ : state) {
    if (!s.problem.empty()) break;
    s.host.documents().CloseDocument(lm::host::LoadDocumentText(s.host, s.json));
  }
  state.counters["bytes"] = double(s.json.size());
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

BENCHMARK(OldDocument)->Name("old_document")->Unit(benchmark::kMillisecond);
BENCHMARK(JsonFile)->Name("json_file")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connectors, 1000, 1000)->Name("connectors_1000")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Connectors, 5000, 5000)->Name("connectors_5000")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  {
    const Session probe;  // like work: both sides end with the same document
    const bool same = probe.problem.empty();
    if (!lm::bench::PrintCheck("the old file and the JSON file open as one document", same,
                               same ? "5,000 rectangles, the same saved text" : probe.problem))
      return 1;
  }
  lm::bench::TimesReporter times;
  lm::bench::RunInterleaved(argc, argv, times);
  lm::bench::PrintRatio(times, "old_document", "json_file",
                        "old document of 5,000 rectangles opened, the JSON document file of the same loaded", 0,
                        "the host's own file is the only other reader of the same document");
  lm::bench::PrintRatio(times, "connectors_5000", "connectors_1000",
                        "an old document of 5,000 connectors opened, one of 1,000 (linear: near 5)", 0,
                        "a growth check, linear near 5");
  return 0;
}
