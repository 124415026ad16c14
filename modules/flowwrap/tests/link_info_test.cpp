// The Link Info tool: a press on a frame shows its chain's links with the XOR
// pen, and the same drawing again after the release takes them away. A link
// to a frame on another slide is an arrow labelled with that slide's name,
// seen from either end; the link into the holder is never shown.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "host/drawing.h"
#include "host/ui.h"
#include "later_parts.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "tool_events.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

lm::Fixed Pt(double points) { return lm::DoubleToFixed(points); }

class LinkInfo : public FlowHost {
 protected:
  // The labels come from the module's own strings.
  LinkInfo() { lm::ModuleInstance = &lumaro_module_resources; }
  ~LinkInfo() override { lm::ModuleInstance = nullptr; }
  // A chain of three frames; with `split`, the second one on a page of its
  // own, in a slide document.
  void OpenChain(bool split) {
    json document = ChainDocument({{"Alpha words ", 72}, {"beta words ", 200}, {"", 400}});
    json& first = document["pages"][0];
    first["name"] = "Opening";
    if (split) {
      document["document"]["layout"] = "slides";
      json second = first;
      second["name"] = "Closing";
      json& objects = first["layers"][0]["objects"];
      second["layers"][0]["objects"] = json::array({objects[1]});
      objects.erase(1);
      document["pages"].push_back(second);
    }
    Open(document);
    a_ = FrameAt(0);
    b_ = lm::host::ObjectAtPath(host_.host(), split ? "/pages/1/layers/0/objects/0" : "/pages/0/layers/0/objects/1");
  }
  lm::host::Drawing::DragFeedback& Feedback() { return host_.host().drawing().dragFeedback(); }
  // A press and release of the tool at the document point (h, v).
  void PressAt(double h, double v, int32_t (*tool)(lm::PaletteTool*, uint32_t, void*) = &LinkInfoToolProc) {
    Feedback() = {};
    lm::ToolMouseEvent event{};
    event.point = {Pt(v), Pt(h)};
    procs().DocToWindowPoint(&event.point, &event.window);
    EXPECT_EQ(tool(nullptr, lm::TM_TOOL_MOUSE_DOWN, &event), 1);
  }
  lm::ObjectRef a_ = 0, b_ = 0;
};

TEST_F(LinkInfo, AFrameOnTheSamePageShowsALineToTheNextOneTwice) {
  OpenChain(false);
  PressAt(100, 100);
  // From the first frame's bottom right (v 132, h 272) to the second's top left.
  const std::vector<lm::FixedPoint> line = {{Pt(132), Pt(272)}, {Pt(200), Pt(72)}};
  ASSERT_EQ(Feedback().xorLines.size(), 2u) << "drawn on the press and again on the release";
  EXPECT_EQ(Feedback().xorLines[0], line);
  EXPECT_EQ(Feedback().xorLines[1], line);
  EXPECT_TRUE(Feedback().xorTexts.empty());
}

TEST_F(LinkInfo, ALinkToAnotherSlideIsLabelledWithItsNameFromEitherEnd) {
  OpenChain(true);
  PressAt(100, 100);
  ASSERT_EQ(Feedback().xorTexts.size(), 2u);
  EXPECT_EQ(Feedback().xorTexts[0].text, "To slide Closing");
  EXPECT_EQ(Feedback().xorTexts[0].at.h, Pt(276)) << "4 points right of the corner";
  ASSERT_EQ(Feedback().xorLines.size(), 2u);
  const std::vector<lm::FixedPoint> toRight = {{Pt(132), Pt(272)}, {Pt(132), Pt(400)}};
  EXPECT_EQ(Feedback().xorLines[0], toRight);

  lm::PageService& pages = *host_.host().services().page;
  ASSERT_EQ(pages.SetCurrentPage(pages.GetPageByIndex(2)), 0);
  PressAt(100, 220);
  ASSERT_EQ(Feedback().xorTexts.size(), 2u);
  EXPECT_EQ(Feedback().xorTexts[0].text, "From slide Opening");
  EXPECT_LT(Feedback().xorTexts[0].at.h, Pt(72 - 128 - 13)) << "the label ends before the arrow";
  const std::vector<lm::FixedPoint> intoFrame = {{Pt(200), Pt(72 - 128)}, {Pt(200), Pt(72)}};
  ASSERT_EQ(Feedback().xorLines.size(), 2u);
  EXPECT_EQ(Feedback().xorLines[0], intoFrame);
}

TEST_F(LinkInfo, AFrameAndItsHolderShowNoLinkAndAPlainTextShowsNothing) {
  Open(ChainDocument({{"Only words ", 72}, {"", 400}}));
  PressAt(100, 100);
  EXPECT_TRUE(Feedback().xorLines.empty());
  EXPECT_FALSE(Feedback().xorPolylines.empty()) << "the frame is still highlighted";

  json plain = ChainDocument({{"Plain words", 72}});
  json& object = plain["pages"][0]["layers"][0]["objects"][0]["content"];
  object.erase("shape");
  object["flags"] = 0;
  Open(plain);
  PressAt(100, 100);
  EXPECT_TRUE(Feedback().xorLines.empty());
  EXPECT_TRUE(Feedback().xorPolylines.empty());
}

TEST_F(LinkInfo, TheTextLinkToolShowsTheClickedFramesChainWhileTheButtonIsHeld) {
  OpenChain(false);
  PressAt(100, 100);
  const auto shown = Feedback();
  ASSERT_EQ(shown.xorLines.size(), 2u);
  ASSERT_FALSE(shown.xorPolylines.empty());
  PressAt(100, 100, &TextLinkToolProc);
  EXPECT_EQ(Feedback().xorLines, shown.xorLines);
  EXPECT_EQ(Feedback().xorPolylines, shown.xorPolylines) << "the clicked frame is framed, and unframed";
  TextLinkToolProc(nullptr, lm::TM_TOOL_DESELECT, nullptr);
}

TEST_F(LinkInfo, TheTextLinkCursorShowsWhenAClickWouldEndALink) {
  OpenChain(false);
  auto cursorIs = [](int id) {
    EXPECT_EQ(TextLinkToolProc(nullptr, lm::TM_TOOL_SET_CURSOR, nullptr), 1);
    return platform::GetCursor() ==
           platform::LoadCursorA(lm::ModuleInstance, reinterpret_cast<platform::LPCSTR>(intptr_t(id)));
  };
  EXPECT_TRUE(cursorIs(2002));
  PressAt(100, 100, &TextLinkToolProc);
  EXPECT_TRUE(cursorIs(2003)) << "a link is in progress";
  TextLinkToolProc(nullptr, lm::TM_TOOL_DESELECT, nullptr);
  EXPECT_TRUE(cursorIs(2002));
  host_.host().ui().SetModifiers(lm::kModifierShift);
  EXPECT_TRUE(cursorIs(2003)) << "shift links on from the last object linked";
  TextLinkToolProc(nullptr, lm::TM_TOOL_SELECTED, nullptr);
  EXPECT_TRUE(cursorIs(2002)) << "a tool picked again has linked nothing yet";
  host_.host().ui().SetModifiers(0);
}

}  // namespace
