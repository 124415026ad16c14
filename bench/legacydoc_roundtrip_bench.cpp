// Saving a host document as a version 3 file and opening it again (the
// reader and the building of a new host document), beside saving and loading
// the same document in the host's JSON document file: one of 5,000
// rectangles, and one of 1,000 texts, 1,000 rectangles filled with a
// gradient and 100 paint objects of 256 x 256 pixels. The figures and their
// ratios are printed at the end.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "bench_ratio.h"
#include "export/document_writer.h"
#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/host.h"
#include "import/document_builder.h"
#include "import/import_state.h"
#include "legacydoc_rectangles.h"
#include "objects/fill_records.h"
#include "sdk/byte_order.h"
#include "sdk/host_globals.h"
#include "sdk/host_services.h"
#include "sdk/image_records.h"
#include "sdk/services/channel_service.h"
#include "sdk/services/document_service.h"
#include "sdk/services/image_doc_service.h"
#include "sdk/services/page_service.h"
#include "sdk/services/paint_suites.h"
#include "sdk/suite_broker.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"
#include "v3/document_reader.h"

namespace {

namespace fs = std::filesystem;
constexpr int32_t kObjects = 5000;

constexpr int32_t kTexts = 1000, kGradientShapes = 1000, kPictures = 100, kPictureSize = 256;

// A text of one run of 12 points in black at `frame`, typed as a user would.
void AddText(lm::host::Host& host, int32_t i) {
  lm::HostProcs& procs = host.procs();
  const lm::ObjectRef object = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectText, object);
  const lm::Fixed x = (i % 10) * 60 << 16, y = (i / 10) * 8 << 16;
  const lm::FixedRect frame{y, x, y + (16 << 16), x + (58 << 16)};
  procs.SetObjectBounds(&frame, object);
  host.services().page->PlaceObjectAt(nullptr, object);
  lm::HostGlobals& globals = host.globals();
  lm::TextRecord** record = &globals.hostContext->activeText;
  globals.inTextUpdate = 1, globals.objectBuildFlag = 1, globals.textEditMode = 1;
  if (procs.SetEditObject(object) != -1 && *record != nullptr) {
    procs.ActivateTextRecord(record);
    procs.SetTextSelection(0, 0, record);
    lm::TextStyle style{};
    style.font = 1;
    style.size = 12;
    style.scaleNum[0] = style.scaleNum[1] = style.scaleDen[0] = style.scaleDen[1] = 1;
    procs.SetTextStyle(lm::kSelectFont | lm::kSelectSize | lm::kSelectScaling, &style, 0, record);
    const std::string chars = "Text number " + std::to_string(i);
    procs.InsertText(chars.data(), int32_t(chars.size()), record);
    procs.RecalcText(record);
    procs.UpdateTextObject();
    procs.EndTextEdit();
  }
  globals.inTextUpdate = 0, globals.objectBuildFlag = 0, globals.textEditMode = 0;
}

// A rectangle filled with a linear gradient from red to blue.
void AddGradientShape(lm::host::Host& host, int32_t i) {
  lm::HostProcs& procs = host.procs();
  const lm::ObjectRef object = procs.NewObject();
  procs.MakeObjectOfKind(lm::kObjectRect, object);
  const lm::Fixed x = (i % 50) * 12 << 16, y = (200 + (i / 50) * 12) << 16;
  const lm::FixedRect frame{y, x, y + (10 << 16), x + (10 << 16)};
  procs.SetObjectFrame(object, &frame);
  uint8_t stored[lm::legacydoc::kGradientDataSize] = {};
  lm::StoreLE16(stored + 2, 65535);   // red to ...
  lm::StoreLE16(stored + 52, 65535);  // ... blue
  lm::StoreLE16(stored + 92, 3);      // linear
  const std::vector<uint8_t> ink = lm::legacydoc::GradientInkOfStored(stored, true);
  procs.SetObjectFillInkData(object, lm::kInkObjectFill, ink.data(), uint32_t(ink.size()), "");
  host.services().page->PlaceObjectAt(nullptr, object);
}

// A paint object of an RGB image whose channels run across, down and diagonally.
void AddPicture(lm::host::Host& host, lm::PaintObjectSuite& paint, int32_t i) {
  lm::ImageDoc* image = nullptr;
  if (host.services().imageDoc->NewImageDoc(lm::kModeRGB, kPictureSize, kPictureSize, &image) != 0) return;
  std::vector<uint8_t> plane(size_t(kPictureSize) * kPictureSize);
  const lm::Rect32 all{0, 0, kPictureSize, kPictureSize};
  for (int16_t c = 0; c < image->channelCount; ++c) {
    for (int32_t y = 0; y < kPictureSize; ++y)
      for (int32_t x = 0; x < kPictureSize; ++x)
        plane[size_t(y * kPictureSize + x)] = uint8_t(c == 0 ? x : c == 1 ? y : (x + y + i) / 2);
    lm::Channel* channel = nullptr;
    if (host.services().imageDoc->GetImageChannel(image, c, &channel) == 0)
      host.services().channel->WriteChannelRect(channel, &all, plane.data(), kPictureSize, 1);
  }
  const lm::Fixed x = (i % 10) * 60 << 16, y = (400 + (i / 10) * 60) << 16;
  const lm::FixedRect bounds{y, x, y + (kPictureSize << 16) / 5, x + (kPictureSize << 16) / 5};
  lm::ObjectRef object = lm::kNoObject;
  paint.NewPaintObjectFromImage(&object, &bounds, image);
}

struct Session {
  lm::host::Host host;
  lm::DocumentRef document = -1;
  fs::path folder = fs::temp_directory_path() / ("legacydoc_bench_" + std::to_string(::getpid()));
  explicit Session(bool mixed) {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    fs::create_directories(folder);
    if (!mixed) {
      document = lm::bench::RectanglesDocument(host, kObjects);
      return;
    }
    document = host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
    for (int32_t i = 0; i < kTexts; ++i) AddText(host, i);
    for (int32_t i = 0; i < kGradientShapes; ++i) AddGradientShape(host, i);
    void* table = nullptr;
    if (host.broker().Acquire(lm::kPaintObjectSuiteName, 1, &table) == 0) {
      for (int32_t i = 0; i < kPictures; ++i) AddPicture(host, *static_cast<lm::PaintObjectSuite*>(table), i);
      host.broker().Release(lm::kPaintObjectSuiteName, 1);
    }
  }
  ~Session() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    std::error_code ignored;
    fs::remove_all(folder, ignored);
  }
};

using lm::bench::CountObjects;

void OldDocument(benchmark::State& state, bool mixed) {
  Session s(mixed);
  const int32_t objects = CountObjects(s.host);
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
    if (CountObjects(s.host) != objects) {
      state.SkipWithError("the file opened with another number of objects");
      break;
    }
    s.host.documents().CloseDocument(opened);
  }
  state.counters["objects"] = double(objects);
  state.counters["bytes"] = double(fs::file_size(path));
}

void JsonFile(benchmark::State& state, bool mixed) {
  Session s(mixed);
  const fs::path path = s.folder / "doc.json";
  for (auto _ : state) {
    lm::host::SaveDocumentFile(s.host, s.document, path);
    const lm::DocumentRef opened = lm::host::LoadDocumentFile(s.host, path);
    s.host.documents().CloseDocument(opened);
  }
  state.counters["bytes"] = double(fs::file_size(path));
}

BENCHMARK_CAPTURE(OldDocument, shapes, false)->Name("old_document")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JsonFile, shapes, false)->Name("json_file")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(OldDocument, mixed, true)->Name("old_mixed")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(JsonFile, mixed, true)->Name("json_mixed")->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "old_document", "json_file", "version 3 save and open, JSON document file");
  lm::bench::PrintRatio(times, "old_mixed", "json_mixed",
                        "texts, gradients and pictures: version 3 save and open, JSON document file");
  return 0;
}
