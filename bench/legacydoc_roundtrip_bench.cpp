// Saving a host document of 5,000 rectangles as a version 3 file and
// opening it again (the reader and the building of a new host document),
// beside saving and loading the same document in the host's JSON document
// file. Both figures and their ratio are printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "export/document_writer.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "import/document_builder.h"
#include "import/import_state.h"
#include "sdk/host_services.h"
#include "sdk/services/document_service.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kObjects = 5000;

struct Session {
  lm::host::Host host;
  lm::DocumentRef document = -1;
  fs::path folder = fs::temp_directory_path() / ("legacydoc_bench_" + std::to_string(::getpid()));
  Session() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    fs::create_directories(folder);
    document = host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    for (int32_t i = 0; i < kObjects; ++i) {
      const lm::ObjectRef object = host.procs().NewObject();
      host.procs().MakeObjectOfKind(lm::kObjectRect, object);
      const lm::Fixed x = (i % 100) * 5 << 16, y = (i / 100) * 10 << 16;
      const lm::FixedRect frame{y, x, y + (8 << 16), x + (4 << 16)};
      host.procs().SetObjectFrame(object, &frame);
      host.services().page->PlaceObjectAt(nullptr, object);
    }
  }
  ~Session() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

void OldDocument(benchmark::State& state) {
  Session s;
  const std::string path = (s.folder / "doc.LMS").string();
  const lm::FileSpec spec = s.host.files().NewSpec(path);
  for (auto _ : state) {
    s.host.services().document->SetCurrentDocument(s.document);
    lm::FileRecord record{};
    record.fileSpec = spec;
    record.kind = lm::kFileExportOrdinary;
    int16_t error = 0;
    if (lm::legacydoc::WriteDocument(record, int32_t(record.kind), &error, 0) != 0) {
      state.SkipWithError("the writer failed");
      break;
    }
    lm::legacydoc::ResetImport();
    lm::legacydoc::DocumentReader reader;
    const lm::legacydoc::ReadOutcome read = reader.ReadFile(spec);
    if (read.status != 0 || !read.recognised || !lm::legacydoc::BuildDocument(reader)) {
      state.SkipWithError("the file did not open again");
      break;
    }
    const lm::DocumentRef opened = lm::legacydoc::Import().document;
    s.host.documents().CloseDocument(opened);
  }
  state.counters["bytes"] = double(fs::file_size(path));
}

void JsonFile(benchmark::State& state) {
  Session s;
  const fs::path path = s.folder / "doc.json";
  for (auto _ : state) {
    lm::host::SaveDocumentFile(s.host, s.document, path);
    const lm::DocumentRef opened = lm::host::LoadDocumentFile(s.host, path);
    s.host.documents().CloseDocument(opened);
  }
  state.counters["bytes"] = double(fs::file_size(path));
}

BENCHMARK(OldDocument)->Name("old_document")->Unit(benchmark::kMillisecond);
BENCHMARK(JsonFile)->Name("json_file")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "old_document", "json_file", "version 3 save and open, JSON document file");
  return 0;
}
