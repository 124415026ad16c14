// Open drawings, the recording of calls and the driver's two entries.
#include "export_session.h"

#include <atomic>
#include <cinttypes>
#include <cstdio>
#include <map>
#include <mutex>

#include "catalogue.h"

namespace filterkit::detail {
namespace {

struct Drawings {
  std::mutex mutex;
  std::map<DrawingHandle, Drawing> open;
  DrawingHandle next = 1;
  DrawingHandle last = 0;       // the drawing opened last
  std::string lastClosedTrace;  // its trace once it was closed
};

Drawings& TheDrawings() {
  static Drawings drawings;
  return drawings;
}

const ExportTable& TheTable() {
  static const ExportTable table = [] {
    ExportTable filled{};
    FillOutputEntries(filled);
    FillElementEntries(filled);
    return filled;
  }();
  return table;
}

std::string Quoted(const char* text) {
  std::string out = "\"";
  for (const char* c = text; *c != '\0'; ++c) {
    const auto byte = static_cast<unsigned char>(*c);
    if (byte == '"' || byte == '\\') {
      out += '\\';
      out += char(byte);
    } else if (byte < 0x20 || byte >= 0x7f) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\x%02x", byte);
      out += escape;
    } else {
      out += char(byte);
    }
  }
  return out + "\"";
}

}  // namespace

Call& Call::Int(int64_t value) { return Word(std::to_string(value)); }

Call& Call::Real(double value) {
  char text[32];
  std::snprintf(text, sizeof text, "%.9g", value);
  return Word(text);
}

Call& Call::Text(const char* text) { return Word(text != nullptr ? Quoted(text) : "(null)"); }

Call& Call::Word(const std::string& word) {
  line_ += ' ';
  line_ += word;
  return *this;
}

Call& Call::Point(const KitPoint& point) {
  return Word("(" + std::to_string(CellValue(point.x)) + "," + std::to_string(CellValue(point.y)) + ")");
}

Call& Call::Points(const KitPoint* points, int count) {
  for (int i = 0; i < count; ++i) Point(points[i]);
  return *this;
}

Call& Call::Cell(const KitCell& cell) { return Int(CellValue(cell)); }

Call& Call::Colour(const KitColour& colour) {
  const uint8_t* b = colour.bytes;
  const auto cell = [b](int i) { return std::to_string(lm::LoadLE32(b + 4 * i)); };
  switch (drawing_.colourMode) {
    case kColourModeIndexed: return Word("index " + std::to_string(int16_t(lm::LoadLE16(b))));
    case kColourModeDirect: return Word("rgb " + cell(0) + " " + cell(1) + " " + cell(2));
    default: {
      const uint32_t model = lm::LoadLE32(b);
      if (model == kModelCmyk) return Word("cmyk " + cell(4) + " " + cell(5) + " " + cell(6) + " " + cell(7));
      if (model == kModelRgb) return Word("model-rgb " + cell(4) + " " + cell(5) + " " + cell(6));
      Fail(kKitBadArgument, "unknown colour model");
      return Word("model " + std::to_string(model));
    }
  }
}

Call& Call::Digest(const uint8_t* bytes, size_t size) {
  uint32_t hash = 2166136261u;  // FNV-1a
  for (size_t i = 0; i < size; ++i) hash = (hash ^ bytes[i]) * 16777619u;
  char text[40];
  std::snprintf(text, sizeof text, "%zu bytes fnv %08" PRIx32, size, hash);
  return Word(text);
}

bool Call::NotNull(const void* pointer) {
  if (pointer == nullptr) Fail(kKitBadArgument, "null argument");
  return pointer != nullptr;
}

bool Call::CountIn(int64_t count, int64_t least, int64_t most) {
  const bool ok = count >= least && count <= most;
  if (!ok) Fail(kKitBadArgument, "count out of range");
  return ok;
}

void Call::Require(bool ok, int16_t status, const char* why) {
  if (!ok) Fail(status, why);
}

void Call::Fail(int16_t status, const char* why) {
  if (status_ != kKitOk) return;
  status_ = status;
  why_ = why;
}

std::string Call::Finish() const {
  if (status_ == kKitOk) return line_;
  char mark[24];
  std::snprintf(mark, sizeof mark, "  ! 0x%03x ", unsigned(status_));
  return line_ + mark + why_;
}

int16_t Entry(DrawingHandle handle, const char* name, Place place, const std::function<void(Call&)>& body) {
  Drawings& drawings = TheDrawings();
  std::lock_guard lock(drawings.mutex);
  const auto found = drawings.open.find(handle);
  if (found == drawings.open.end()) return kKitBadHandle;
  Drawing& drawing = found->second;
  Call call(drawing, name);
  const bool outputUsable = drawing.outputOpen && !drawing.outputClosed;
  switch (place) {
    case Place::Anywhere: break;
    case Place::Output: call.Require(outputUsable, kKitNotOpen, "the output is not open"); break;
    case Place::Metafile:
      call.Require(outputUsable, kKitNotOpen, "the output is not open");
      call.Require(drawing.inMetafile, kKitOutOfOrder, "outside the metafile");
      break;
    case Place::Picture:
      call.Require(outputUsable, kKitNotOpen, "the output is not open");
      call.Require(drawing.inPicture, kKitOutOfOrder, "outside a picture");
      break;
  }
  body(call);
  drawing.lines.push_back(call.Finish());
  if (call.status() != kKitOk) drawing.errors.push_back(call.status());
  return call.status();
}

namespace {
std::atomic<bool> traceOutputs{false};
}  // namespace

bool TraceOutputsOn() { return traceOutputs.load(); }
void SetTraceOutputsOn(bool on) { traceOutputs.store(on); }

std::string TraceText(const Drawing& drawing) {
  std::string text;
  for (const std::string& line : drawing.lines) text += line + "\n";
  return text;
}

namespace {

DrawingHandle OpenCgi(HMODULE driver) {
  if (driver == nullptr || driver != DriverModule()) return 0;
  Drawings& drawings = TheDrawings();
  std::lock_guard lock(drawings.mutex);
  const DrawingHandle handle = drawings.next++;
  Drawing& drawing = drawings.open[handle];
  drawing.handle = handle;
  drawing.lines.push_back("C_OpenCGI");
  drawings.last = handle;
  drawings.lastClosedTrace.clear();
  return handle;
}

const ExportTable* GetGdsfAddr(DrawingHandle handle) {
  Drawings& drawings = TheDrawings();
  std::lock_guard lock(drawings.mutex);
  const auto found = drawings.open.find(handle);
  if (found == drawings.open.end()) return nullptr;
  found->second.lines.push_back("C_GetGDSFAddr");
  return &TheTable();
}

}  // namespace

OpenCgiProc OpenCgiEntry() { return &OpenCgi; }
GetGdsfAddrProc GetGdsfAddrEntry() { return &GetGdsfAddr; }

void CloseDrawing(DrawingHandle handle) {
  Drawings& drawings = TheDrawings();
  std::lock_guard lock(drawings.mutex);
  const auto found = drawings.open.find(handle);
  if (found == drawings.open.end()) return;
  if (handle == drawings.last) drawings.lastClosedTrace = TraceText(found->second);
  drawings.open.erase(found);
}

std::string LastDrawingTrace() {
  Drawings& drawings = TheDrawings();
  std::lock_guard lock(drawings.mutex);
  const auto found = drawings.open.find(drawings.last);
  return found != drawings.open.end() ? TraceText(found->second) : drawings.lastClosedTrace;
}

}  // namespace filterkit::detail
