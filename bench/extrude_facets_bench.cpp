// The extrusion painter against cairo: a 599-point profile turned full
// circle in 36 steps, built and painted far to near into the host's raster
// port, beside cairo filling the same facet polygons in the same order into
// an image of the same size; facets per second of both and their ratio, in
// one run, and the same for a model built once and painted again (the
// painter's own transform, shading and sort on top of the host's port, which
// fills through cairo itself). Beside them one paint of the palette's light preview at its item
// size of 65 x 65, which repaints on every step of a drag: under 5 ms; and a
// held-press drag in edit mode: 200 arc-ball steps, each turning the edit
// box and redrawing the whole vase at 1024 x 768 without antialiasing (as
// the host redraws while a press is held), under 16 ms a step with the
// host's live memory the same after the drag as before it. The vase is lit
// as a new extrusion is, so that its facets take their own shades. Cairo
// fills the facets with and without antialiasing, the painter's
// reference for a still picture and for a drag's step.
#include <benchmark/benchmark.h>
#include <cairo.h>

#include <cmath>
#include <cstdio>
#include <vector>

#include "bench_ratio.h"
#include "edit_box_db.h"
#include "extrusion_record.h"
#include "host/draw_raster.h"
#include "host/draw_recording.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/memory.h"
#include "light_preview.h"
#include "model_cache.h"
#include "module_state.h"
#include "object_db.h"
#include "platform/gdi.h"
#include "record_access.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::extrude;

constexpr int kProfilePoints = 599, kSteps = 36;
const lm::FixedRect kArea{0, 0, 400 << 16, 400 << 16};  // top, left, bottom, right
constexpr double kDpi = 150;

// A vase: a wavy radius along the height, in the unit cube.
ObjectDBSpec VaseSpec() {
  ObjectDBSpec spec;
  spec.kindFlags = kPartRevolved;
  spec.surfaceCount = 1;
  for (int i = 0; i < kProfilePoints; ++i) {
    const double t = double(i) / (kProfilePoints - 1);
    spec.points.push_back({0.35 + 0.25 * std::sin(6 * M_PI * t) * (1 - t) + 0.2 * t, 2 * t - 1, 0});
  }
  spec.revolution = {1.0, 0.0, 360.0, 1, kSteps, true};
  spec.setup.recordPartCount = 1;
  ViewTransforms& view = spec.setup.view;
  MatrixIdentity(view.orientation);
  PostRotate(view.orientation, 30, 20, 0);
  view.size = {150, 150, 150};
  view.referenceSize = view.currentSize = {150, 150};
  view.centre = {200, 200};
  view.BuildViewMatrix(4000, 270, 0, 2000);
  // Lit as a new extrusion is: from the front, the direction following the
  // light's place and the size, so that every facet is shaded by its turn.
  ExtrusionHeader lit{};
  lit.view.size = view.size;
  lit.light.position = {0, 0, 1.0};
  DeriveLightDirection(lit);
  spec.setup.light.position = lit.light.position;
  spec.setup.light.direction = lit.light.direction;
  return spec;
}

class Engine {
 public:
  Engine() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    lm::ModuleInstance = &lumaro_module_resources;
    host.procs().NewDocumentOfKind(lm::kDocumentIllustration);
  }
  ~Engine() {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host host;
};

// The polygons the painter draws, in document points, in painting order.
struct Facets {
  std::vector<lm::DoublePoint> points;
  std::vector<int32_t> counts;  // points per polygon (subpaths flattened)
};

// Recorded once: the benchmark functions run several times while the
// library settles their iteration counts.
const Facets& VaseFacets() {
  static const Facets facets = [] {
    Engine engine;
    Facets recorded;
    lm::host::RecordingPort port(false);
    auto db = CreateObjectDB(VaseSpec(), true);
    if (db == nullptr || !db->RenderTheObject()) return recorded;
    for (const lm::host::DrawCall& call : port.calls()) {
      if (call.proc != "DrawPolygon" && call.proc != "DrawPolyPolygon") continue;
      recorded.points.insert(recorded.points.end(), call.points.begin(), call.points.end());
      recorded.counts.push_back(int32_t(call.points.size()));
    }
    return recorded;
  }();
  return facets;
}

void Report(benchmark::State& state, size_t facets) {
  state.counters["facets/s"] = benchmark::Counter(double(facets), benchmark::Counter::kIsIterationInvariantRate);
}

void OurPainter(benchmark::State& state) {
  const size_t facets = VaseFacets().counts.size();
  Engine engine;
  const ObjectDBSpec spec = VaseSpec();
  if (facets == 0) {
    state.SkipWithError("the painter drew no facet");
    return;
  }
  lm::host::RasterTarget raster(kArea, kDpi);
  engine.host.drawing().SetRaster(&raster);
  for (auto _ : state) {
    auto db = CreateObjectDB(spec, true);
    if (db == nullptr || !db->RenderTheObject()) {
      state.SkipWithError("painting failed");
      break;
    }
  }
  engine.host.drawing().SetRaster(nullptr);
  Report(state, facets);
}

// The same painting of a model built once, as a kept model is painted on
// each redraw: the work cairo's side does (its polygons made beforehand)
// plus the transform, shading and depth sort of every facet.
void OurPainterKeptModel(benchmark::State& state) {
  const size_t facets = VaseFacets().counts.size();
  Engine engine;
  auto db = CreateObjectDB(VaseSpec(), true);
  if (facets == 0 || db == nullptr) {
    state.SkipWithError("the painter drew no facet");
    return;
  }
  lm::host::RasterTarget raster(kArea, kDpi);
  engine.host.drawing().SetRaster(&raster);
  for (auto _ : state) {
    if (!db->RenderTheObject()) {
      state.SkipWithError("painting failed");
      break;
    }
  }
  engine.host.drawing().SetRaster(nullptr);
  Report(state, facets);
}

void CairoFacets(benchmark::State& state) {
  const Facets& facets = VaseFacets();
  const lm::host::PixelSize size = lm::host::PictureSize(kArea, kDpi);
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, size.width, size.height);
  const double scale = kDpi / 72;
  for (auto _ : state) {
    cairo_t* cr = cairo_create(surface);
    if (state.range(0) == 0) cairo_set_antialias(cr, CAIRO_ANTIALIAS_NONE);
    cairo_scale(cr, scale, scale);
    size_t at = 0;
    for (size_t f = 0; f < facets.counts.size(); ++f) {
      const int32_t n = facets.counts[f];
      cairo_move_to(cr, facets.points[at].h, facets.points[at].v);
      for (int32_t k = 1; k < n; ++k) cairo_line_to(cr, facets.points[at + k].h, facets.points[at + k].v);
      cairo_close_path(cr);
      const double shade = double(f % 200) / 200;
      cairo_set_source_rgb(cr, 0.8 * shade, 0.2, 0.2 + 0.5 * shade);
      cairo_fill(cr);
      at += size_t(n);
    }
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    benchmark::DoNotOptimize(cairo_image_surface_get_data(surface));
  }
  cairo_surface_destroy(surface);
  Report(state, facets.counts.size());
}

// The item's paint as the palette gets it: frame, offscreen buffer, surface
// and handle, onto a context of the item's size.
void LightPreviewPaint(benchmark::State& state) {
  Engine engine;
  Module().palette.working = ExtrusionSettings::Fresh();
  using namespace platform;
  HDC dc = CreateCompatibleDC(nullptr);
  BITMAPINFO info{};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), 65, -65, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void* bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(dc, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(dc, bitmap);
  const lm::DialogDrawItemRecord draw{dc, lm::Rect16{0, 0, 65, 65}};
  for (auto _ : state) DrawLightPreviewItem(draw);
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
}

constexpr double kPreviewLimitMs = 5.0;

// The edit box over the vase's view, as edit mode builds it.
std::unique_ptr<EditObjectDB> VaseBox(const ObjectDBSpec& vase) {
  ObjectDBSpec spec;
  spec.kindFlags = kPartExtruded | kPartEditBox | kPartWireframe;
  spec.surfaceCount = 3;
  spec.points = {{-1, -1, 0}, {1, -1, 0}, {1, 1, 0}, {-1, 1, 0}, {-1, -1, 0}};
  spec.setup = vase.setup;
  std::unique_ptr<ObjectDB> db = CreateObjectDB(spec, true);
  return std::unique_ptr<EditObjectDB>(dynamic_cast<EditObjectDB*>(db.release()));
}

constexpr int kDragSteps = 200;
constexpr double kDragStepLimitMs = 16.0;
int64_t gDragMemoryChange = 0;

void HeldDragSteps(benchmark::State& state) {
  Engine engine;
  ObjectDBSpec vase = VaseSpec();
  auto box = VaseBox(vase);
  if (box == nullptr) {
    state.SkipWithError("no edit box");
    return;
  }
  const lm::FixedRect screen{0, 0, 768 << 16, 1024 << 16};
  lm::host::RasterTarget raster(screen, 72);
  // The host redraws a held drag's steps without antialiasing.
  raster.SetAntialias(false);
  engine.host.drawing().SetRaster(&raster);
  const uint64_t before = engine.host.memory().liveBytes();
  for (auto _ : state) {
    for (int i = 0; i < kDragSteps; ++i) {
      DragStep step;
      step.active = true;
      step.mode = kDragRotate;
      step.dx = 3, step.dy = 1;
      step.ballRadius = step.circleRadius = 106;
      step.pointerDistance = 20;
      step.sizeX = step.sizeY = step.sizeZ = 150;
      box->ApplyDragStep(&step);
      vase.setup.view.orientation = step.orientation;
      // As a redraw of the record sees its part: the kept model, seen anew.
      auto db = SeenObjectDB(vase);
      if (db == nullptr || !db->RenderTheObject()) {
        state.SkipWithError("painting failed");
        break;
      }
    }
  }
  gDragMemoryChange = int64_t(engine.host.memory().liveBytes()) - int64_t(before);
  engine.host.drawing().SetRaster(nullptr);
}

BENCHMARK(LightPreviewPaint)->Unit(benchmark::kMillisecond);
BENCHMARK(HeldDragSteps)->Unit(benchmark::kMillisecond);
BENCHMARK(OurPainter)->Unit(benchmark::kMillisecond);
BENCHMARK(OurPainterKeptModel)->Unit(benchmark::kMillisecond);
// Argument 1: antialiased as a still picture is; 0: without, as a drag's
// steps are redrawn.
BENCHMARK(CairoFacets)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  lm::bench::TimesReporter times;
  lm::bench::RunBenchmarks(&argc, argv, times);
  lm::bench::PrintRatio(times, "OurPainter", "CairoFacets/1",
                        "Extruded facets built and painted, cairo filling the same polygons made beforehand");
  lm::bench::PrintRatio(times, "OurPainterKeptModel", "CairoFacets/1",
                        "Extruded facets of a kept model painted (transform, shading, depth sort and the host's "
                        "cairo-backed port), cairo filling the same polygons");
  const double preview = times.Time("LightPreviewPaint");
  if (preview >= 0) {
    std::printf("light preview, one paint at 65 x 65: %.3f ms (limit %.1f ms)\n", preview, kPreviewLimitMs);
    if (preview > kPreviewLimitMs) return 1;
  }
  const double drag = times.Time("HeldDragSteps");
  if (drag >= 0) {
    const double step = drag / kDragSteps;
    std::printf("held drag, one step with the redraw at 1024 x 768: %.3f ms (limit %.1f ms), host memory %+lld bytes\n",
                step, kDragStepLimitMs, static_cast<long long>(gDragMemoryChange));
    if (step > kDragStepLimitMs || gDragMemoryChange != 0) return 1;
  }
  return 0;
}
