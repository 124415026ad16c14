// A test exporter built on the framework: it writes one line per page,
// layer and object it is handed, and logs what reached it.
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "export_probe_messages.h"
#include "exportkit/errors.h"
#include "exportkit/export_driver.h"
#include "exportkit/filter_file.h"
#include "exportkit/gate.h"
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

void Call(const char* format, ...) __attribute__((format(printf, 1, 2)));
void Call(const char* format, ...) {
  char line[256];
  va_list args;
  va_start(args, format);
  std::vsnprintf(line, sizeof line, format, args);
  va_end(args);
  std::strncat(gScript->calls, line, sizeof gScript->calls - std::strlen(gScript->calls) - 1);
  std::strncat(gScript->calls, ";", sizeof gScript->calls - std::strlen(gScript->calls) - 1);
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
  int32_t EndDocument() override { return file_.Commit(); }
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
    paths_ = 0;
    failed_ = false;
    document_ = new ProbeDocument(*this, record);
    return document_;
  }
  int32_t InstallHooks(RestoreList& list) override {
    lm::DrawPortProcs& port = LmGate::HostPort();
    LmGate::InstallStructureAndPathHooks(list);
    list.Hook<&LmGate::Pixmap>(&port.DrawPixmap);
    list.Hook<&LmGate::TextRun>(&port.DrawTextRun);
    list.Hook<&LmGate::TextSetup>(&port.TextSetup);
    list.Hook<&LmGate::TextLine>(&port.DrawTextLine);
    list.Hook<&LmGate::StateQuery>(&port.StateQuery);
    if (gScript->shapeMerge != 0) {
      list.Hook<&LmGate::PolyShapePassOn>(&port.DrawPolyShape);
      list.Hook<&LmGate::CurveShapePassOn>(&port.DrawCurveShape);
    }
    gScript->hookedPolyPath = reinterpret_cast<uintptr_t>(port.DrawPolyPath);
    gScript->hookedBeginObject = reinterpret_cast<uintptr_t>(LmGate::HostViewProcs().BeginObjectDraw);
    return 1;
  }
  int32_t BeginExport() override {
    LmGate::Enable(gScript->shapeMerge);
    return ExFilter::BeginExport();
  }
  int32_t EndExport() override {
    LmGate::Enable(0);
    return ExFilter::EndExport();
  }
  int32_t AnswerTextQuery(uintptr_t /*text*/, int32_t /*length*/) override { return gScript->takeText ? 0 : 1; }
  int32_t DrawPath(int32_t curved, int32_t flags, const lm::DoublePoint* points, const int32_t* counts,
                   int16_t subpaths) override {
    ++paths_;
    Call("path %s %d", curved ? "curve" : "poly", PaintModeFromFlags(flags, clipActive_));
    if (paths_ == gScript->failAtPath) {
      failed_ = true;
      return 0;
    }
    return ExFilter::DrawPath(curved, flags, points, counts, subpaths);
  }
  int32_t MoveTo(const lm::DoublePoint& p) override { return Call("M %g %g", p.h, p.v), 1; }
  int32_t LineTo(const lm::DoublePoint& p) override { return Call("L %g %g", p.h, p.v), 1; }
  int32_t CurveTo(const lm::DoublePoint& a, const lm::DoublePoint& b, const lm::DoublePoint& e) override {
    return Call("C %g %g %g %g %g %g", a.h, a.v, b.h, b.v, e.h, e.v), 1;
  }
  int32_t PaintPath(int32_t bits) override { return Call("paint %d", bits), 1; }
  int32_t ClipPath(int32_t evenOdd) override { return Call("clip %d", evenOdd), 1; }
  int32_t SetColor(int16_t kind, const lm::ColorRecord& color, int32_t stroke) override {
    return Call("color %d %s %u", kind, stroke ? "pen" : "fill", color.components[0]), 1;
  }
  int32_t SaveGraphicsState() override { return Call("save"), 1; }
  int32_t RestoreGraphicsState() override { return Call("restore"), 1; }
  int32_t DrawImage(const lm::PixelMapRecord* image, int32_t, int32_t, const uint8_t*, const lm::PixelMapRecord*,
                    int16_t) override {
    const lm::DrawState& s = *lm::ModuleHostGlobals->hostContext->drawState;
    Call("image %dx%d at %g %g scale %g", image->right - image->left, image->bottom - image->top, s.objectMatrix.m[6],
         s.objectMatrix.m[7], s.objectMatrix.m[0]);
    return 1;
  }
  int32_t DrawTextRun(void*, int16_t, int16_t, const char* text, int32_t length, lm::Fixed, int32_t,
                      int32_t flags) override {
    Call("text %.*s %d", static_cast<int>(length), text, flags);
    return 1;
  }
  int32_t EndPageContent() override { return failed_ ? 0 : 1; }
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
  int32_t paths_ = 0;
  bool failed_ = false;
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
  file.Commit();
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

void RunBufferedWrites(exportprobe::BufferedWrites& c) {
  FilterFile file(c.path);
  int32_t ok = file.Open(kReplaceExisting);
  for (uint32_t i = 0; i < c.pieces; ++i) ok &= file.WriteFormat(static_cast<int32_t>(i), "%d,", 0);
  ok &= file.Rewind();
  ok &= file.WriteText("<<", 0);
  ok &= file.SeekToEnd();
  ok &= file.WriteText("end", 1);
  c.writesResult = ok;
  c.positionAtEnd = file.Position();
  c.commitResult = file.Commit();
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
    case exportprobe::kBufferedWrites:
      RunBufferedWrites(*static_cast<exportprobe::BufferedWrites*>(lm::CurrentToolParams->messageData));
      return 0;
    case exportprobe::kOpenGate: {
      auto* filter = static_cast<ProbeFilter*>(AcquireFilter());
      LmGate::Open(*filter);
      return filter->InstallHooks(filter->restoreList()) != 0 ? 0 : -1;
    }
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
