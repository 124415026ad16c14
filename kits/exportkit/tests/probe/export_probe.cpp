// A test exporter built on the framework: it writes one line per page,
// layer and object it is handed, and logs what reached it.
#include <cstdio>
#include <cstring>

#include "export_probe_messages.h"
#include "exportkit/errors.h"
#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

namespace {

using namespace lm::exportkit;
using lm::FileRecord;

exportprobe::Script gIdle;
exportprobe::Script* gScript = &gIdle;

void Log(const char* format, int32_t value) {
  char line[64];
  std::snprintf(line, sizeof line, format, value);
  std::strncat(gScript->log, line, sizeof gScript->log - std::strlen(gScript->log) - 1);
}

class ProbeFilter;

class ProbeDocument : public ExportDocument {
 public:
  ProbeDocument(ProbeFilter& filter, FileRecord& record) : filter_(filter), file_(record) {}
  int32_t BeginDocument() override { return file_.Open(gScript->askBeforeReplacing); }
  int32_t BeginPage(int32_t pageIndex, FileRecord& record, uintptr_t* pageContext) override;
  int32_t EndPage(int32_t pageIndex, uintptr_t /*pageContext*/) override {
    Log("end %d;", pageIndex);
    return 1;
  }
  int32_t EndDocument() override { return file_.Close(); }
  void AbortDocument() override {
    Log("abort%c;", ' ');
    file_.Delete();
  }
  FilterFile& file() { return file_; }

 private:
  ProbeFilter& filter_;
  FilterFile file_;
};

class ProbeFilter : public ExFilter {
 public:
  ExportTypeInfo TypeInfo() const override { return {exportprobe::kCode, "*.prb", "Probe (*.PRB)", "prb"}; }
  ExportOptionsHeader* GetOptions() override {
    options_.structureMarks = gScript->structureMarks;
    return &options_;
  }
  ExportDocument* CreateOutput(FileRecord& record) override {
    document_ = new ProbeDocument(*this, record);
    return document_;
  }
  int32_t MarkPage(const lm::PageRef* page, int32_t end) override {
    return Write(end ? "</page>" : "<page>", page ? *page : 0);
  }
  int32_t MarkLayer(const lm::LayerRef* layer, int32_t end) override {
    return Write(end ? "</layer>" : "<layer>", layer ? *layer : 0);
  }
  int32_t MarkObject(const ObjectMarkRecord& record, int32_t end) override {
    if (end) return 1;
    Log("object %d;", record.object);
    return Write("object", record.kind);
  }

 private:
  int32_t Write(const char* text, int32_t value) {
    return document_->file().WriteText(text, 0) && document_->file().WriteFormat(value, " %d", 1);
  }

  ExportOptionsHeader options_{72, 0, 0, 0, 0, 0, 0, 0, 0};
  ProbeDocument* document_ = nullptr;
};

int32_t ProbeDocument::BeginPage(int32_t pageIndex, FileRecord& /*record*/, uintptr_t* /*pageContext*/) {
  ++gScript->pagesBegun;
  Log("page %d;", pageIndex);
  if (pageIndex == gScript->nestAtPage) {
    FileRecord nested{};
    gScript->nestedAnswer = lm::ModuleHostProcs->SendToolMessage(lm::ModuleToolId, 0, lm::TM_FILE_EXPORT, &nested);
  }
  if (pageIndex == gScript->failAtPage) {
    if (gScript->silentFailure == 0) PushError(kErrorCannotExportPage);
    return 0;
  }
  return filter_.ExportObjects(pageIndex);
}

void RunFileChecks(exportprobe::FileChecks& c) {
  FilterFile file(c.path);
  file.Open(0);
  file.WriteText("abc", 0);
  file.WriteText("de", 1);
  c.positionAfterWrites = file.Position();
  c.lineLengthAfterWrites = file.LineLength();
  file.WriteDouble(1.5, "%f", 0);
  file.WriteText(" ", 0);
  file.WriteDouble(2.0, "%f", 0);
  file.WriteText(" ", 0);
  file.WriteDouble(1.5, "\"%f\"", 0);
  file.Close();
  file.OpenForReading();
  char buffer[100];
  uint32_t count = 100;
  c.readResult = file.Read(buffer, &count);
  c.readCount = count;
  c.errorAfterRead = GetLatestError();
  const size_t skip = 7;
  std::snprintf(c.doubles, sizeof c.doubles, "%.*s", static_cast<int>(count - skip), buffer + skip);
  file.Close();
  c.seekClosedResult = file.Seek(0, 0);
  c.errorAfterSeekClosed = GetLatestError();
  c.closeClosedResult = file.Close();
  c.openNoAskResult = file.Open(0);  // the file exists now
  c.errorAfterOpenNoAsk = GetLatestError();
  file.GetFolder(c.folder, false);
  file.GetFolder(c.folderWithSeparator, true);
}

}  // namespace

lm::exportkit::LmFilter* lm::exportkit::CreateModuleFilter() { return new ProbeFilter; }

int32_t ToolDispatch() {
  switch (lm::CurrentToolParams->messageCode) {
    case exportprobe::kScript:
      gScript = static_cast<exportprobe::Script*>(lm::CurrentToolParams->messageData);
      if (gScript == nullptr) gScript = &gIdle;
      return 0;
    case exportprobe::kFileChecks:
      RunFileChecks(*static_cast<exportprobe::FileChecks*>(lm::CurrentToolParams->messageData));
      return 0;
    default: return lm::exportkit::PluginDispatch();
  }
}

LM_MODULE_RESOURCES({
    .name = "exportprobe",
    .toolList = {exportprobe::kCode, {0, 0, 0, 0, 0, 0}},
    .requiredHostVersion = {0x00, 0x08, 0x00, 0x00, 0x20},
    .strings = {},
    .blobs = {},
});
