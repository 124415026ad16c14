// The drawings of the export side: each open drawing keeps the trace of its
// calls, the errors for CInquireError and the nesting of its delimiters.
// Every entry runs through Entry(), which finds the drawing, checks where the
// call may stand, lets the entry format its arguments and keeps the line.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "export_scene.h"
#include "filterkit/export_table.h"

namespace filterkit::detail {

// The real format a drawing's output is written in, from its scene; None
// for the filters whose output is the trace of the calls.
enum class SceneWriter { None, Hpgl, Illustrator };
// The writer of an export filter's format (its file name as the kit names it).
SceneWriter SceneWriterOfFilter(const std::string& filter);

struct Drawing {
  DrawingHandle handle = 0;
  std::vector<std::string> lines;
  std::vector<int16_t> errors;
  std::string output;  // the path COpenOutput named
  std::string filter;  // the filter file whose setup it was given
  SceneWriter writer = SceneWriter::None;
  bool outputOpen = false;
  bool outputClosed = false;
  bool inMetafile = false;
  bool inPicture = false;
  bool inBody = false;
  bool layerOpen = false;
  bool cellArrayOpen = false;
  int segments = 0;
  int figures = 0;
  int regions = 0;
  int16_t colourMode = kColourModeIndexed;
  Scene scene;  // what the calls paint, kept for a scene writer
};

// Where a call may stand.
enum class Place { Anywhere, Output, Metafile, Picture };

// One call being recorded.
class Call {
 public:
  Call(Drawing& drawing, const char* name) : drawing_(drawing), line_(name) {}

  Drawing& drawing() { return drawing_; }
  Call& Int(int64_t value);
  Call& Real(double value);
  Call& Text(const char* text);
  Call& Word(const std::string& word);
  Call& Point(const KitPoint& point);
  Call& Points(const KitPoint* points, int count);
  Call& Cell(const KitCell& cell);
  Call& Colour(const KitColour& colour);  // in the drawing's colour selection mode
  Call& Digest(const uint8_t* bytes, size_t size);
  // The scene, when the drawing's output is written from it and the call
  // has not failed so far.
  Scene* Painting() { return status_ == kKitOk && drawing_.writer != SceneWriter::None ? &drawing_.scene : nullptr; }
  Rgb Resolve(const KitColour& colour) const { return ResolveColour(drawing_.scene, drawing_.colourMode, colour); }

  // Checks that record a failure (the first one counts) and answer whether
  // the arguments may be read.
  bool NotNull(const void* pointer);
  bool CountIn(int64_t count, int64_t least, int64_t most);
  void Require(bool ok, int16_t status, const char* why);
  void Fail(int16_t status, const char* why);

  int16_t status() const { return status_; }
  std::string Finish() const;

 private:
  Drawing& drawing_;
  std::string line_;
  int16_t status_ = kKitOk;
  std::string why_;
};

// Runs one entry on the drawing `handle`: kKitBadHandle when there is none.
int16_t Entry(DrawingHandle handle, const char* name, Place place, const std::function<void(Call&)>& body);

// The table of entries (export_entries.cpp, export_elements.cpp).
void FillOutputEntries(ExportTable& table);
void FillElementEntries(ExportTable& table);

// The trace as the output file holds it.
std::string TraceText(const Drawing& drawing);
// Whether the filters without a format write the trace (SetTraceOutputs).
bool TraceOutputsOn();
void SetTraceOutputsOn(bool on);

// The driver's C_OpenCGI and C_GetGDSFAddr; CloseDrawing forgets a drawing
// after CCloseCGI, keeping its trace when it was the last one opened.
OpenCgiProc OpenCgiEntry();
GetGdsfAddrProc GetGdsfAddrEntry();
void CloseDrawing(DrawingHandle handle);
std::string LastDrawingTrace();

}  // namespace filterkit::detail
