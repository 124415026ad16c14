// The layout module loaded on a stand-in host, with the engine of the test
// process pointed at the same host so that the queries and item references
// can be called in place.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/ui.h"
#include "host_testing/module_host.h"
#include "layout_ids.h"
#include "layout_items.h"
#include "layout_queries.h"
#include "layout_suites.h"
#include "sdk/module_resources.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::sheetdeck::testing {

inline const std::filesystem::path kLayoutSample = std::filesystem::path(LUMARO_SOURCE_DIR) / "samples" / "layout.json";

// Expansion states held in a map; rows not named are collapsed, unless every
// row is open.
class MapStates : public ExpansionStates {
 public:
  explicit MapStates(bool allOpen = false) : allOpen_(allOpen) {}
  void Open(char kind, PageRef page, int32_t key = 0) { open_[{kind, page, key}] = kStateExpanded; }
  int32_t PageState(PageRef page, int32_t* state) const override { return Get('p', page, 0, state); }
  int32_t MasterState(PageRef page, int32_t* state) const override { return Get('m', page, 0, state); }
  int32_t LayerState(PageRef page, LayerRef layer, int32_t* state) const override {
    return Get('l', page, layer, state);
  }
  int32_t ObjectState(PageRef page, ObjectRef object, int32_t* state) const override {
    return Get('o', page, object, state);
  }

 private:
  int32_t Get(char kind, PageRef page, int32_t key, int32_t* state) const {
    const auto found = open_.find({kind, page, key});
    *state = allOpen_ || found != open_.end() ? kStateExpanded : kStateCollapsed;
    return 0;
  }
  bool allOpen_;
  std::map<std::tuple<char, PageRef, int32_t>, int32_t> open_;
};

class SheetdeckTest : public ::testing::Test {
 protected:
  explicit SheetdeckTest(bool start = true) {
    if (start) StartModule();
  }
  ~SheetdeckTest() override {
    if (ModuleHostProcs != nullptr) ReleaseLayoutSuites();
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }

  void StartModule() {
    host_.Start({"sheetdeck"});
    tool_ = host_.tools().Find(kLayoutOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    ModuleToolId = tool_;
    AcquireLayoutSuites();
  }

  void LoadSample() {
    host::LoadDocumentFile(host_.host(), kLayoutSample);
    master = pages().GetItem(kItemListMasterFirst, 1);
    for (int32_t i = 1; i <= 3; ++i) page[i] = pages().GetItem(kItemListPages, i);
  }

  HostProcs& procs() { return host_.host().procs(); }
  PageService& pages() { return *host_.host().services().page; }
  host::Ui& ui() { return host_.host().ui(); }
  host::Documents& docs() { return host_.host().documents(); }

  // The layer of `on` named `name`.
  LayerRef Layer(PageRef on, const char* name) {
    for (int32_t i = 1; i <= pages().GetLayerCount(on); ++i) {
      const LayerRef layer = pages().GetLayerByIndex(on, i);
      char text[kLayerNameSize];
      pages().GetLayerName(layer, text, sizeof text);
      if (std::strcmp(text, name) == 0) return layer;
    }
    return kNoRef;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
  PageRef master = kNoRef;
  PageRef page[4] = {};
};

}  // namespace lm::sheetdeck::testing
