// The connector loaded into a stand-in host with an illustration open, and
// the helpers its tests share: objects placed, lines drawn with the tools'
// drags through the scripted mouse, the link table read back.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>
#include <string>

#include "../connection_sites.h"
#include "../connector_ids.h"
#include "../link_storage.h"
#include "../smart_line_record.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/messages.h"
#include "host/pipes.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/module_resources.h"
#include "sdk/services/link_table_suite.h"
#include "sdk/services/page_service.h"
#include "shell/held_suite.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace lm::connector {

constexpr Fixed F(double v) { return Fixed(v * 65536.0); }

class ConnectorTest : public ::testing::Test {
 protected:
  explicit ConnectorTest(std::initializer_list<std::string> modules = {"connector"}) {
    host_.Start(modules);
    tool_ = host_.tools().Find(kSmartLineOwner);
    ModuleHostProcs = &host_.host().procs();
    ModuleHostGlobals = &host_.host().globals();
    ModuleInstance = &lumaro_module_resources;
    procs().NewDocumentOfKind(kDocumentIllustration);
  }
  ~ConnectorTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
    ModuleInstance = nullptr;
  }
  HostProcs& procs() { return host_.host().procs(); }

  ObjectRef Place(int32_t kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    procs().SetObjectFrame(object, &frame);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
    return object;
  }
  // A smart line of `kind` drawn by its palette tool with a click at (v, h).
  ObjectRef PressTool(int32_t kind, Fixed v, Fixed h) { return DragTool(kind, {v, h}, {v, h}); }
  // The tool's drag from `from` to `to` through the scripted mouse: the new
  // line (the selection), or 0 when none was made.
  ObjectRef DragTool(int32_t kind, FixedPoint from, FixedPoint to) {
    PaletteTool* tool = procs().FindPaletteTool(SmartLineToolCode(kind));
    EXPECT_NE(tool, nullptr);
    host_.host().ui().SelectTool(tool);
    procs().DeselectAllObjects();
    host::Mouse& mouse = host_.host().ui().mouse();
    mouse.Press(from);
    if (!(from == to)) mouse.MoveTo({(from.v + to.v) / 2, (from.h + to.h) / 2});
    mouse.Release(to).Play();
    host_.host().ui().SelectTool(nullptr);
    return procs().CountSelectedObjects() == 1 ? procs().GetMemberObject(1, 0) : 0;
  }
  // The host's selection tool drags from `from` to `to`.
  void ArrowDrag(FixedPoint from, FixedPoint to) {
    host_.host().ui().SelectTool(nullptr);
    host_.host().ui().mouse().Press(from).MoveTo(to).Release(to).Play();
  }
  int32_t LayerIndex(ObjectRef object) {
    PageService& pages = *host_.host().services().page;
    int32_t index = 0;
    pages.FindObjectIndex(pages.GetCurrentLayer(), object, &index);
    return index;
  }
  // A line of `kind` with the given points, drawn by a click on an empty
  // place and then moved there (not tied to anything).
  ObjectRef Line(int32_t kind, FixedPoint start, FixedPoint end) {
    const ObjectRef line = PressTool(kind, F(-900), F(-900));
    SmartLineRecord* record = LineRecord(line);
    EXPECT_NE(record, nullptr);
    record->start = start;
    record->end = end;
    UpdateLineBounds(line);
    return line;
  }
  std::vector<LinkRecord> Links() {
    HeldSuite<LinkTableSuite> suite(kLinkTableSuiteName, kLinkTableSuiteVersion);
    const SharedSlot slot = procs().FindSharedSlot(kSmartLineOwner, kSlotPrimaryTable);
    auto* primary = static_cast<LinkTable*>(slot != 0 ? procs().GetSharedSlotValue(slot) : nullptr);
    std::vector<LinkRecord> links(size_t(suite->GetLinks(primary, nullptr, 0)));
    suite->GetLinks(primary, links.data(), int32_t(links.size()));
    return links;
  }

  lm::testing::ModuleHost host_;
  int16_t tool_ = -1;
};

}  // namespace lm::connector
