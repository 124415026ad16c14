// The dimension tools played with the scripted pointer on a new document:
// choosing a tool, presses, drags and the shapes they measure; and the
// user's later steps, which a tracking loop takes while it waits.
#pragma once

#include <optional>
#include <vector>

#include "calipers_fixture.h"
#include "dim_tools.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host/ui_script.h"
#include "sdk/procs/ui_types.h"

namespace lm::calipers::testing {

class ToolPlayTest : public CalipersTest {
 protected:
  using Kind = host::UserAction::Kind;

  ToolPlayTest() {
    procs().NewDocumentOfKind(kDocumentIllustration);
    // The tools of this process, so that its copy of the routines runs.
    for (const auto& tool : ui().tools())
      if (procs().GetPaletteToolData(tool.get())->group == kDimToolGroup) tool->proc = &DimPaletteToolProc;
    ui().SetModalActionSource([this]() -> std::optional<host::UserAction> {
      if (later_.empty()) return std::nullopt;
      host::UserAction next = later_.front();
      later_.erase(later_.begin());
      return next;
    });
  }
  ~ToolPlayTest() override { ui().SetModalActionSource({}); }
  host::Ui& ui() { return host_.host().ui(); }
  PageService& pages() { return *host_.host().services().page; }
  int32_t Objects() { return pages().GetObjectCount(pages().GetCurrentLayer()); }
  ObjectRef Top() { return pages().GetObjectByIndex(pages().GetCurrentLayer(), Objects()); }
  size_t Beeps() { return host_.host().alerts().beeps().size(); }

  void Choose(int16_t tool) {
    host::UserAction choose(Kind::kChooseTool);
    choose.code = DimToolCode(tool);
    ASSERT_EQ(ui().Play(choose), "");
  }
  static host::UserAction Action(Kind kind, double h, double v, uint32_t modifiers = 0) {
    host::UserAction step(kind);
    step.point[0] = h, step.point[1] = v;
    step.modifiers = modifiers;
    return step;
  }
  void Step(Kind kind, double h, double v, uint32_t modifiers = 0) {
    ASSERT_EQ(ui().Play(Action(kind, h, v, modifiers)), "");
  }
  void Click(double h, double v) {
    Step(Kind::kPointerDown, h, v);
    Step(Kind::kPointerUp, h, v);
  }
  // A press that places the dimension where it is let go.
  void Place(double h, double v, double toH, double toV, uint32_t modifiers = 0) {
    Step(Kind::kPointerDown, h, v, modifiers);
    Step(Kind::kPointerMove, (h + toH) / 2, (v + toV) / 2, modifiers);
    Step(Kind::kPointerUp, toH, toV, modifiers);
  }
  // What the user does after the next press, while a tool tracks the pointer.
  void Later(std::vector<host::UserAction> steps) { later_ = std::move(steps); }
  ObjectRef Shape(int32_t kind, FixedRect frame) {
    const ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kind, object), 0);
    procs().SetObjectFrame(object, &frame);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }
  ObjectRef Line(const FixedPoint& a, const FixedPoint& b) {
    const ObjectRef line = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(kObjectLine, line), 0);
    const FixedPoint ends[2] = {a, b};
    EXPECT_EQ(procs().SetObjectPoints(line, ends, 2), 0);
    const ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, line), 0);
    return line;
  }
  FixedPoint Page(double h, double v) {
    const host::Page* page = docs().FindPage(docs().current()->currentPage);
    return {page->rect.top + F(v), page->rect.left + F(h)};
  }
  const DimensionRecord& Record(ObjectRef object) {
    return *static_cast<const DimensionRecord*>(procs().GetObjectRecord(object));
  }

 private:
  std::vector<host::UserAction> later_;
};

}  // namespace lm::calipers::testing
