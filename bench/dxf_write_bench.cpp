// Writing a drawing of 100,000 lines and 10,000 Bezier paths as DXF through
// the cadbridge export (the host draws every object through the hooked
// port), beside ezdxf writing the same entities: LINE for each line and a
// POLYLINE of the same flattened points for each path. The ratio (ours /
// ezdxf) is printed at the end, after the check that ezdxf found every
// entity in our file.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "bench_ratio.h"
#include "host/document_file.h"
#include "host/files.h"
#include "host/host.h"
#include "host/tools.h"
#include "sdk/procs/documents_types.h"

namespace {

namespace fs = std::filesystem;

fs::path Folder() { return fs::temp_directory_path() / "dxf_write_bench"; }

// The document, and ezdxf's script that writes the same entities and prints
// the seconds it took.
const char* const kScript = R"(import sys, json, time
import ezdxf
mode = sys.argv[1]
lines, paths = 100000, 10000
if mode == "document":
    objects = []
    for i in range(lines):
        x, y = (i % 500) * 1.25, (i // 500) * 3.5
        objects.append({"kind": 3, "bounds": [y, x, y + 2, x + 1], "frame": [y, x, y + 2, x + 1], "points": [[x, y], [x + 1, y + 2]],
                        "pen": 0, "stroke": 0})
    for i in range(paths):
        x, y = (i % 100) * 6.0, (i // 100) * 7.0
        objects.append({"kind": 10, "bounds": [y, x, y + 4, x + 5], "frame": [y, x, y + 4, x + 5], "pen": 0, "stroke": 0,
                        "points": [[x, y], [x + 1, y + 4], [x + 4, y + 4], [x + 5, y]]})
    doc = {"format": "lumaro-document", "version": 2, "dashes": [],
           "inks": [{"type": "solid", "name": "Black",
                     "color": {"components": [0, 0, 0, 0], "model": "rgb ", "tint": 65535}}],
           "strokes": [{"type": 1, "width": 1.0, "cap": "round", "join": "miter", "miterLimit": 4.0, "dash": 0}],
           "pages": [{"name": "P", "master": 0, "type": 0, "value": 0, "rect": [0, 0, 792, 612],
                      "layers": [{"name": "L", "visible": True, "printable": True, "locked": False, "grayed": False,
                                  "hasColor": False, "whiteFill": False, "protected": False, "restricted": False,
                                  "special": False, "shared": False, "notEditable": False, "notExportable": False,
                                  "objects": objects}]}],
           "document": {"kind": "illustration", "layout": "pages", "units": "points", "pageSize": [612.0, 792.0],
                        "facingPages": 0, "margins": [36.0, 36.0, 36.0, 36.0], "animation": 0,
                        "currentPage": 0, "currentLayer": 0,
                        "color": {"components": [65535, 65535, 65535, 0], "model": "rgb ", "tint": 65535}}}
    json.dump(doc, open(sys.argv[2], "w"))
    sys.exit(0)
# ezdxf: the same entities, with the flattened points a path gives.
ours = ezdxf.readfile(sys.argv[2])
polylines = [[v.dxf.location for v in p.vertices] for p in ours.modelspace().query("POLYLINE")]
segments = [(l.dxf.start, l.dxf.end) for l in ours.modelspace().query("LINE")]
start = time.perf_counter()
doc = ezdxf.new("R12")
msp = doc.modelspace()
for a, b in segments:
    msp.add_line(a, b, dxfattribs={"layer": "L"})
for points in polylines:
    msp.add_polyline2d([(p[0], p[1]) for p in points], dxfattribs={"layer": "L"})
doc.saveas(sys.argv[3])
print(time.perf_counter() - start, len(segments), len(polylines))
)";

std::string Python(const std::string& arguments) {
  const fs::path script = Folder() / "bench.py";
  std::ofstream(script) << kScript;
  std::string out;
  if (FILE* p = popen((std::string(LUMARO_PYTHON) + " '" + script.string() + "' " + arguments).c_str(), "r")) {
    char buffer[256];
    while (std::fgets(buffer, sizeof buffer, p) != nullptr) out += buffer;
    if (pclose(p) != 0) out.clear();
  }
  return out;
}

double gEzdxfSeconds = 0;
long gLinesRead = -1, gPathsRead = -1;  // the entities ezdxf found in our file

void Ours(benchmark::State& state) {
  lm::host::Host host;
  host.tools().Load(std::string(LUMARO_MODULE_DIR) + "/cadbridge.LMT");
  host.tools().StartAll();
  lm::host::LoadDocumentFile(host, Folder() / "doc.json");
  const uint32_t type = host.files().LookUp(lm::kFileTypeExport, "dxf");
  host.files().SetOptionText(lm::kFileTypeExport, type, "OS=UNIX, lines=asLines, circles=asCircles");
  host.files().SetFileOperationMode(lm::kFileOperationBatch);
  for (auto _ : state) {
    const lm::host::FileOperationResult result = host.files().ExportFile((Folder() / "ours.dxf").string(), type);
    if (result.status != 0) {
      state.SkipWithError(("the export failed: " + result.message).c_str());
      break;
    }
  }
}

void Ezdxf(benchmark::State& state) {
  for (auto _ : state) {
    const std::string seconds =
        Python("write '" + (Folder() / "ours.dxf").string() + "' '" + (Folder() / "ezdxf.dxf").string() + "'");
    if (seconds.empty()) {
      state.SkipWithError("ezdxf could not write the drawing (python3-ezdxf is needed)");
      break;
    }
    if (std::sscanf(seconds.c_str(), "%lf %ld %ld", &gEzdxfSeconds, &gLinesRead, &gPathsRead) != 3) {
      state.SkipWithError("ezdxf's script printed no times");
      break;
    }
    state.SetIterationTime(gEzdxfSeconds);
  }
}

}  // namespace

int main(int argc, char** argv) {
  fs::create_directories(Folder());
  if (Python("document '" + (Folder() / "doc.json").string() + "'").empty() && !fs::exists(Folder() / "doc.json")) {
    std::fprintf(stderr, "could not write the document (python3 is needed)\n");
    return 1;
  }
  benchmark::RegisterBenchmark("write/ours", Ours)->Unit(benchmark::kMillisecond)->Iterations(3);
  benchmark::RegisterBenchmark("write/ezdxf", Ezdxf)->Unit(benchmark::kMillisecond)->Iterations(1)->UseManualTime();
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  // Like work: ezdxf wrote what it read from our file, every line and path of the drawing.
  lm::bench::PrintCheck("ezdxf read every line and path of our file", gLinesRead == 100000 && gPathsRead == 10000,
                        std::to_string(gLinesRead) + " lines, " + std::to_string(gPathsRead) + " paths");
  lm::bench::PrintRatio(times, "write/ours", "write/ezdxf", "DXF export of 100,000 lines and 10,000 paths, ezdxf", 1.0);
  return 0;
}
