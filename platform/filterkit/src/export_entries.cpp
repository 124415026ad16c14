// The export entries of the output, the metafile, the picture and the
// drawing's structure (layers, segments, figures, regions).
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string_view>

#include "catalogue.h"
#include "export_session.h"
#include "platform/files.h"
#include "platform/staged_file.h"
#include "setup.h"

namespace filterkit::detail {

SceneWriter SceneWriterOfFilter(const std::string& filter) {
  if (filter == "EMHGL2.FLT") return SceneWriter::Hpgl;
  if (filter == "EMPS_2.FLT") return SceneWriter::Illustrator;
  return SceneWriter::None;
}

namespace {

// The colour selection mode each export filter's format takes.

uint16_t ColourModeOfFilter(const std::string& filter) {
  if (filter == "EMPS_2.FLT") return kColourModeByModel;
  if (filter == "EMWPG2.FLT" || filter == "EMHGL2.FLT") return kColourModeIndexed;
  return kColourModeDirect;
}

// Writes the output's bytes through a staged temporary file; 0 or the
// errno of the failure.
int WriteOutput(const std::string& path, const std::string& bytes) {
  const std::string host = platform::HostPathFor(path.c_str());
  if (host.empty()) return ENOENT;
  return platform::WriteWholeFile(host, bytes);
}

// 0 when the output can be made at `path`: its folder exists and nothing
// but a regular file has its name; else the errno that says why not.
int OutputProblem(const std::string& path) {
  const std::filesystem::path host = platform::HostPathFor(path.c_str());
  std::error_code ignored;
  if (host.empty() || !std::filesystem::is_directory(host.parent_path().empty() ? "." : host.parent_path(), ignored))
    return ENOENT;
  if (std::filesystem::is_directory(host, ignored)) return EISDIR;
  if (platform::IsSpecialFile(host.string())) return platform::kNotRegularFileError;
  return 0;
}

int16_t InitOutput(DrawingHandle h, const char* a, const char* b, const char* c) {
  return Entry(h, "CInitOutput", Place::Anywhere, [&](Call& call) { call.Text(a).Text(b).Text(c); });
}

int16_t OpenOutput(DrawingHandle h, const char* path, const char* options, int16_t mode, SetupHandle setup,
                   const FilterInfo* filter) {
  return Entry(h, "COpenOutput", Place::Anywhere, [&](Call& call) {
    Drawing& drawing = call.drawing();
    call.Text(path).Text(options).Int(mode);
    call.Require(!drawing.outputOpen, kKitOutOfOrder, "the output is open already");
    if (!call.NotNull(path)) return;
    call.Require(*path != '\0', kKitBadArgument, "no output path");
    const Setup* own = FindSetup(setup, -1);
    const bool usable = filter != nullptr && filter->version == kFilterInfoVersion && filter->entry != nullptr &&
                        own != nullptr && filter->entry(kFilterOpen, setup, path) == 0;
    call.Word(usable ? std::string("filter ") + kFilters[own->filter].file : "no filter");
    call.Require(usable, kKitNoFilter, "no filter entry or setup of it");
    if (call.status() != kKitOk) return;
    const SceneWriter writer = SceneWriterOfFilter(kFilters[own->filter].file);
    call.Require(writer != SceneWriter::None || TraceOutputsOn(), kKitNotSupported,
                 "the filter writes no file of its format");
    if (const int problem = call.status() == kKitOk ? OutputProblem(path) : 0; problem != 0)
      call.Fail(KitFileStatus(problem), platform::FileErrorText(problem));
    if (call.status() != kKitOk) return;
    drawing.outputOpen = true;
    drawing.output = path;
    drawing.filter = kFilters[own->filter].file;
    drawing.writer = writer;
  });
}

int16_t CloseOutput(DrawingHandle h) {
  return Entry(h, "CCloseOutput", Place::Output, [&](Call& call) {
    Drawing& drawing = call.drawing();
    if (call.status() != kKitOk) return;
    call.Require(!drawing.inMetafile, kKitOutOfOrder, "the metafile is still open");
    drawing.outputClosed = true;
    // The HPGL and Illustrator filters write their formats; the others
    // write the trace of the calls, for tests only (SetTraceOutputs).
    std::string bytes;
    switch (drawing.writer) {
      case SceneWriter::Hpgl:
        if (!WriteHpgl(drawing.scene, bytes)) bytes.clear();
        break;
      case SceneWriter::Illustrator:
        if (!WriteIllustrator(drawing.scene, bytes)) bytes.clear();
        break;
      case SceneWriter::None: bytes = TraceText(drawing) + "CCloseOutput\n"; break;
    }
    if (bytes.empty()) {
      call.Fail(kKitCannotWrite, "the output cannot be written");
    } else if (const int problem = WriteOutput(drawing.output, bytes); problem != 0) {
      call.Fail(KitFileStatus(problem), platform::FileErrorText(problem));
    }
  });
}

int16_t CloseCgi(DrawingHandle h) {
  const int16_t status = Entry(h, "CCloseCGI", Place::Anywhere, [](Call&) {});
  if (status != kKitBadHandle) CloseDrawing(h);
  return status;
}

int16_t InquireError(DrawingHandle h, int16_t which, int16_t* count, int16_t* code) {
  return Entry(h, "CInquireError", Place::Anywhere, [&](Call& call) {
    const std::vector<int16_t>& errors = call.drawing().errors;
    const int16_t n = int16_t(std::min<size_t>(errors.size(), 0x7fff));
    const int16_t first = which >= 1 && which <= n ? errors[size_t(which - 1)] : 0;
    call.Int(which).Word("-> count").Int(n).Word("code").Int(first);
    if (count != nullptr) *count = n;
    if (code != nullptr) *code = first;
  });
}

int16_t InquireColourMode(DrawingHandle h, const int16_t* request, int16_t reserved, uint16_t* mode) {
  return Entry(h, "CInquireColourMode", Place::Metafile, [&](Call& call) {
    if (!call.NotNull(request) || !call.NotNull(mode)) return;
    const uint16_t answer = ColourModeOfFilter(call.drawing().filter);
    call.Int(request[0]).Int(request[1]).Int(reserved).Word("-> mode").Int(answer);
    *mode = answer;
  });
}

int16_t BeginMetafile(DrawingHandle h, const char* name) {
  return Entry(h, "CBeginMetafile", Place::Output, [&](Call& call) {
    call.Text(name);
    call.Require(!call.drawing().inMetafile, kKitOutOfOrder, "a metafile is open already");
    if (call.status() == kKitOk) call.drawing().inMetafile = true;
  });
}

int16_t EndMetafile(DrawingHandle h) {
  return Entry(h, "CEndMetafile", Place::Metafile, [&](Call& call) {
    call.Require(!call.drawing().inPicture, kKitOutOfOrder, "a picture is still open");
    call.drawing().inMetafile = false;
  });
}

int16_t Description(DrawingHandle h, const char* text) {
  return Entry(h, "CMetafileDescription", Place::Metafile, [&](Call& call) { call.Text(text); });
}

int16_t ElementList(DrawingHandle h, int16_t count, const int16_t* pairs) {
  return Entry(h, "CElementList", Place::Metafile, [&](Call& call) {
    call.Int(count);
    if (!call.CountIn(count, 0, 256) || (count > 0 && !call.NotNull(pairs))) return;
    for (int i = 0; i < count; ++i)
      call.Word("(" + std::to_string(pairs[2 * i]) + "," + std::to_string(pairs[2 * i + 1]) + ")");
  });
}

// Entries of one 16-bit value at a given place.
template <const char* kName, Place kPlace>
int16_t OneValue(DrawingHandle h, int16_t value) {
  return Entry(h, kName, kPlace, [&](Call& call) { call.Int(value); });
}
template <const char* kName>
int16_t Precision(DrawingHandle h, int16_t form, int16_t exponent, int16_t fraction) {
  return Entry(h, kName, Place::Metafile, [&](Call& call) { call.Int(form).Int(exponent).Int(fraction); });
}

constexpr char kDeviceCoordinateType[] = "CDeviceCoordinateType";
constexpr char kIntegerPrecision[] = "CIntegerPrecision";
constexpr char kIndexPrecision[] = "CIndexPrecision";
constexpr char kRealPrecision[] = "CRealPrecision";
constexpr char kDeviceRealPrecision[] = "CDeviceRealPrecision";
constexpr char kColourPrecision[] = "CColourPrecision";
constexpr char kColourIndexPrecision[] = "CColourIndexPrecision";
constexpr char kEntry65[] = "CEntry65";

int16_t ColourValueExtent(DrawingHandle h, const KitColour* white, const KitColour* black) {
  return Entry(h, "CColourValueExtent", Place::Metafile, [&](Call& call) {
    if (!call.NotNull(white) || !call.NotNull(black)) return;
    const int16_t mode = call.drawing().colourMode;
    call.drawing().colourMode = kColourModeDirect;  // the extent is always direct
    call.Colour(*white).Colour(*black);
    call.drawing().colourMode = mode;
  });
}

int16_t HeaderItem(DrawingHandle h, int16_t item, int16_t length, const char* text) {
  return Entry(h, "CHeaderItem", Place::Metafile, [&](Call& call) {
    call.Int(item).Int(length);
    if (!call.NotNull(text)) return;
    call.Text(text);
    call.Require(size_t(length) == std::strlen(text) + 1, kKitBadArgument, "the length is not the text's with its NUL");
    Scene& scene = call.drawing().scene;
    if (call.status() != kKitOk) return;
    if (item == 256) scene.preview = std::atoi(text);
    if (item == 258) scene.creator = text;
    if (item == 259) scene.author = text;
    if (item == 262) scene.title = text;
  });
}

int16_t BeginPicture(DrawingHandle h, const char* name) {
  return Entry(h, "CBeginPicture", Place::Metafile, [&](Call& call) {
    call.Text(name);
    call.Require(!call.drawing().inPicture, kKitOutOfOrder, "a picture is open already");
    if (call.status() == kKitOk) call.drawing().inPicture = true;
  });
}

int16_t BeginPictureBody(DrawingHandle h) {
  return Entry(h, "CBeginPictureBody", Place::Picture, [&](Call& call) {
    call.Require(!call.drawing().inBody, kKitOutOfOrder, "the body has begun already");
    if (call.status() == kKitOk) call.drawing().inBody = true;
  });
}

int16_t EndPicture(DrawingHandle h) {
  return Entry(h, "CEndPicture", Place::Picture, [&](Call& call) {
    Drawing& drawing = call.drawing();
    call.Require(drawing.segments == 0 && drawing.figures == 0 && drawing.regions == 0 && !drawing.cellArrayOpen,
                 kKitOutOfOrder, "a segment, figure, region or cell array is still open");
    drawing.inPicture = drawing.inBody = drawing.layerOpen = drawing.cellArrayOpen = false;
    SceneEndPicture(drawing.scene);
    drawing.segments = drawing.figures = drawing.regions = 0;
  });
}

int16_t ScalingMode(DrawingHandle h, int16_t mode, double factor) {
  return Entry(h, "CScalingMode", Place::Picture, [&](Call& call) { call.Int(mode).Real(factor); });
}

int16_t ColourSelectionMode(DrawingHandle h, int16_t mode) {
  return Entry(h, "CColourSelectionMode", Place::Picture, [&](Call& call) {
    call.Int(mode);
    call.Require(mode == kColourModeIndexed || mode == kColourModeDirect || mode == kColourModeByModel, kKitBadArgument,
                 "not a colour selection mode");
    if (call.status() == kKitOk) call.drawing().colourMode = mode;
  });
}

template <const char* kName>
int16_t TwoCorners(DrawingHandle h, const KitPoint* corners) {
  return Entry(h, kName, Place::Picture, [&](Call& call) {
    if (!call.NotNull(corners)) return;
    call.Points(corners, 2);
    // The device extent spans the page: its corners are (0, height) and (width, 0).
    if (std::string_view(kName) != "CDeviceExtent" || call.status() != kKitOk) return;
    const int16_t width = std::max(CellValue(corners[0].x), CellValue(corners[1].x));
    const int16_t height = std::max(CellValue(corners[0].y), CellValue(corners[1].y));
    if (width > 0 && height > 0) {
      call.drawing().scene.width = width;
      call.drawing().scene.height = height;
    }
  });
}
constexpr char kDeviceExtent[] = "CDeviceExtent";
constexpr char kEntry309[] = "CEntry309";

int16_t BackgroundColour(DrawingHandle h, const KitColour* colour) {
  return Entry(h, "CBackgroundColour", Place::Picture, [&](Call& call) {
    if (call.NotNull(colour)) call.Colour(*colour);
  });
}

int16_t ColourTable(DrawingHandle h, int16_t start, int16_t count, const uint8_t* entries) {
  return Entry(h, "CColourTable", Place::Picture, [&](Call& call) {
    call.Int(start).Int(count);
    if (!call.CountIn(count, 1, 256) || !call.NotNull(entries)) return;
    call.Require(start >= 0 && start + count <= 256, kKitBadArgument, "the entries run past index 255");
    for (int i = 0; i < count; ++i) {
      const uint8_t* entry = entries + 12 * i;
      if (call.status() == kKitOk && start + i < 256)
        call.drawing().scene.table[size_t(start + i)] = {uint8_t(lm::LoadLE32(entry)), uint8_t(lm::LoadLE32(entry + 4)),
                                                         uint8_t(lm::LoadLE32(entry + 8))};
      call.Word("[" + std::to_string(lm::LoadLE32(entry)) + " " + std::to_string(lm::LoadLE32(entry + 4)) + " " +
                std::to_string(lm::LoadLE32(entry + 8)) + "]");
    }
  });
}

int16_t BeginLayer(DrawingHandle h, uint16_t id, const char* name) {
  return Entry(h, "CBeginLayer", Place::Picture, [&](Call& call) {
    call.Int(id).Text(name);
    call.Require(!call.drawing().layerOpen, kKitOutOfOrder, "a layer is open already");
    call.drawing().layerOpen = true;
  });
}

int16_t EndLayer(DrawingHandle h) {
  return Entry(h, "CEndLayer", Place::Picture, [&](Call& call) { call.drawing().layerOpen = false; });
}

int16_t BeginSegment(DrawingHandle h, int32_t id, const KitPoint* bounds) {
  return Entry(h, "CBeginSegment", Place::Picture, [&](Call& call) {
    call.Int(id);
    if (call.NotNull(bounds)) call.Points(bounds, 2);
    if (call.status() == kKitOk) ++call.drawing().segments;
  });
}

// An end of a bracket counted in `depth`.
void EndBracket(Call& call, int& depth, const char* why) {
  call.Require(depth > 0, kKitOutOfOrder, why);
  if (depth > 0) --depth;
}

int16_t EndSegment(DrawingHandle h) {
  return Entry(h, "CEndSegment", Place::Picture,
               [&](Call& call) { EndBracket(call, call.drawing().segments, "no segment is open"); });
}

int16_t BeginFigure(DrawingHandle h) {
  return Entry(h, "CBeginFigure", Place::Picture, [&](Call& call) {
    ++call.drawing().figures;
    SceneBeginFigure(call.drawing().scene);
  });
}

int16_t NextFigurePart(DrawingHandle h) {
  return Entry(h, "CNextFigurePart", Place::Picture,
               [&](Call& call) { call.Require(call.drawing().figures > 0, kKitOutOfOrder, "no figure is open"); });
}

int16_t EndFigure(DrawingHandle h) {
  return Entry(h, "CEndFigure", Place::Picture, [&](Call& call) {
    EndBracket(call, call.drawing().figures, "no figure is open");
    if (call.status() == kKitOk) SceneEndFigure(call.drawing().scene);
  });
}

int16_t BeginRegion(DrawingHandle h, int16_t depth) {
  return Entry(h, "CBeginRegion", Place::Picture, [&](Call& call) {
    call.Int(depth);
    ++call.drawing().regions;
    SceneBeginRegion(call.drawing().scene);
  });
}

int16_t EndRegion(DrawingHandle h) {
  return Entry(h, "CEndRegion", Place::Picture, [&](Call& call) {
    EndBracket(call, call.drawing().regions, "no region is open");
    if (call.status() == kKitOk) SceneEndRegion(call.drawing().scene);
  });
}

int16_t RegionIndicator(DrawingHandle h, int16_t depth, int16_t value) {
  return Entry(h, "CRegionIndicator", Place::Picture, [&](Call& call) {
    call.Int(depth).Int(value);
    SceneRegionIndicator(call.drawing().scene, value);
  });
}

}  // namespace

void FillOutputEntries(ExportTable& table) {
  table.CInitOutput = &InitOutput;
  table.COpenOutput = &OpenOutput;
  table.CCloseOutput = &CloseOutput;
  table.CCloseCGI = &CloseCgi;
  table.CInquireError = &InquireError;
  table.CInquireColourMode = &InquireColourMode;
  table.CBeginMetafile = &BeginMetafile;
  table.CEndMetafile = &EndMetafile;
  table.CMetafileDescription = &Description;
  table.CElementList = &ElementList;
  table.CDeviceCoordinateType = &OneValue<kDeviceCoordinateType, Place::Metafile>;
  table.CIntegerPrecision = &OneValue<kIntegerPrecision, Place::Metafile>;
  table.CIndexPrecision = &OneValue<kIndexPrecision, Place::Metafile>;
  table.CRealPrecision = &Precision<kRealPrecision>;
  table.CDeviceRealPrecision = &Precision<kDeviceRealPrecision>;
  table.CColourPrecision = &OneValue<kColourPrecision, Place::Metafile>;
  table.CColourIndexPrecision = &OneValue<kColourIndexPrecision, Place::Metafile>;
  table.CColourValueExtent = &ColourValueExtent;
  table.CHeaderItem = &HeaderItem;
  table.CEntry65 = &OneValue<kEntry65, Place::Metafile>;
  table.CBeginPicture = &BeginPicture;
  table.CBeginPictureBody = &BeginPictureBody;
  table.CEndPicture = &EndPicture;
  table.CScalingMode = &ScalingMode;
  table.CColourSelectionMode = &ColourSelectionMode;
  table.CDeviceExtent = &TwoCorners<kDeviceExtent>;
  table.CEntry309 = &TwoCorners<kEntry309>;
  table.CBackgroundColour = &BackgroundColour;
  table.CColourTable = &ColourTable;
  table.CBeginLayer = &BeginLayer;
  table.CEndLayer = &EndLayer;
  table.CBeginSegment = &BeginSegment;
  table.CEndSegment = &EndSegment;
  table.CBeginFigure = &BeginFigure;
  table.CNextFigurePart = &NextFigurePart;
  table.CEndFigure = &EndFigure;
  table.CBeginRegion = &BeginRegion;
  table.CEndRegion = &EndRegion;
  table.CRegionIndicator = &RegionIndicator;
}

}  // namespace filterkit::detail
