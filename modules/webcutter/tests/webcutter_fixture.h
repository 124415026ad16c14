// The slicer loaded on a stand-in host with a drawing open, and the engine
// of the test process pointed at the same host so that its pieces can be
// called in place.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "host/documents.h"
#include "host/drawing.h"
#include "host/host.h"
#include "host/ui.h"
#include "host/ui_pointer.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"
#include "slice_edges.h"
#include "slice_layer.h"
#include "slice_objects.h"
#include "slice_record.h"
#include "slicer_ids.h"
#include "slicer_messages.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::webcutter::testing {

inline constexpr Fixed F(double v) { return Fixed(v * 65536.0); }
inline double D(Fixed v) { return v / 65536.0; }

class SlicerTest : public ::testing::Test {
 protected:
  // `withRaster`: the raster module (its Image IO suite) and the URL engine
  // are loaded too.
  explicit SlicerTest(int32_t dpi = 72, bool withRaster = false) {
    // The screen's resolution is the drawing's from the start.
    host_.host().globals().screenResolution = dpi;
    host_.host().drawing().context().resolution = dpi;
    if (withRaster) {
      host_.Start({"webcutter", "rasterport", "linkmarks"});
    } else {
      host_.Start({"webcutter"});
    }
    tool_ = host_.tools().Find(kSlicerCode);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    InstallSlicerMessages();
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~SlicerTest() override {
    FreeSliceEdgeLists();  // the engine's own lists, made in this host
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  HostProcs& procs() { return host_.host().procs(); }
  PageService& pages() { return *host_.host().services().page; }
  host::Undo& undo() { return host_.host().undo(); }
  host::Ui& ui() { return host_.host().ui(); }
  FixedRect PageRect() {
    FixedRect page{};
    pages().GetPageRect(pages().GetCurrentPage(), &page);
    return page;
  }
  // A point `h`, `v` points from the page's top left.
  FixedPoint At(double h, double v) {
    const FixedRect page = PageRect();
    return FixedPoint{page.top + F(v), page.left + F(h)};
  }
  FixedRect RectAt(double left, double top, double right, double bottom) {
    const FixedPoint a = At(left, top), b = At(right, bottom);
    return FixedRect{a.v, a.h, b.v, b.h};
  }

  // The slices of the current page, bottom first.
  std::vector<ObjectRef> Slices() {
    std::vector<ObjectRef> out;
    MemBlock list = ListSlices(0, false, 0);
    for (uint32_t i = 0; i < SliceCount(list); ++i) out.push_back(SliceAt(list, i));
    if (list != nullptr) procs().FreeMemBlock(list);
    return out;
  }
  FixedRect Bounds(ObjectRef object) {
    FixedRect r{};
    procs().GetObjectBounds(object, &r);
    return r;
  }
  ObjectRef MakeSlice(const FixedRect& rect) {
    SliceRecord record = DefaultSliceRecord();
    return CreateSlice(rect, record, true);
  }
  PaletteTool* Creator() { return procs().FindPaletteTool(kCreatorToolCode); }
  PaletteTool* Selector() { return procs().FindPaletteTool(kSelectorToolCode); }

  // A drag of the current tool through the scripted mouse, in page points.
  void Drag(std::vector<std::pair<double, double>> path, uint32_t modifiers = 0) {
    host::Mouse& mouse = ui().mouse();
    mouse.Press(At(path.front().first, path.front().second), modifiers);
    for (size_t i = 1; i + 1 < path.size(); ++i) mouse.MoveTo(At(path[i].first, path[i].second), modifiers);
    mouse.Release(At(path.back().first, path.back().second), modifiers);
    mouse.Play();
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::webcutter::testing
