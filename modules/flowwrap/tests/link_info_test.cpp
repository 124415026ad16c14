// The Link Info tool: a press on a frame shows its chain's links with the XOR
// pen, and the same drawing again after the release takes them away. A link
// to a frame on another slide is an arrow labelled with that slide's name,
// seen from either end; the link into the holder is never shown.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "curve_flow.h"
#include "flow_chain.h"
#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/alerts.h"
#include "host/drawing.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_script.h"
#include "host/undo.h"
#include "later_parts.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/suites/curve_flow.h"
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
  void PressAt(double h, double v, int32_t (*tool)(lm::PaletteTool*, uint32_t, void*) = &LinkInfoToolProc,
               uint16_t modifiers = 0) {
    Feedback() = {};
    lm::ToolMouseEvent event{};
    event.point = {Pt(v), Pt(h)};
    event.modifiers = modifiers;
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

// A chain of curve texts as the curve-text module's suite reports it; what
// the tools asked the suite to do.
struct CurveSuiteLog {
  std::vector<lm::ObjectRef> chain;
  std::vector<std::pair<lm::ObjectRef, lm::ObjectRef>> rebuilt;
  std::vector<lm::ObjectRef> cutBefore;
} gCurves;
int32_t CurveLinksOf(lm::ObjectRef object, lm::CurveChainLinks* links) {
  const auto at = std::find(gCurves.chain.begin(), gCurves.chain.end(), object);
  if (at == gCurves.chain.end()) return 0;
  const size_t i = size_t(at - gCurves.chain.begin());
  *links = {0, i > 0 ? gCurves.chain[i - 1] : 0, i + 1 < gCurves.chain.size() ? gCurves.chain[i + 1] : 0, 0, 0, object};
  return 1;
}
int32_t FirstOfCurveChain(lm::ObjectRef* object) {
  if (std::find(gCurves.chain.begin(), gCurves.chain.end(), *object) != gCurves.chain.end())
    *object = gCurves.chain.front();
  return 1;
}
int32_t RebuildCurves(lm::ObjectRef first, lm::ObjectRef second) {
  gCurves.rebuilt.emplace_back(first, second);
  return 1;
}
int32_t CutCurvesBefore(lm::ObjectRef object) {
  gCurves.cutBefore.push_back(object);
  return 1;
}

// Curve texts link only among themselves and only through the suite: without
// it a click on one beeps and links nothing; a text frame and a curve text
// do not link; a click on any member of a curve chain stands for its first
// curve text; the chain is cut only after a member two or more from its end.
TEST_F(LinkInfo, CurveTextsLinkAmongThemselvesThroughTheirModulesSuite) {
  json document = ChainDocument({{"Words ", 72}});
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  for (double top : {300.0, 380.0, 460.0, 540.0}) {
    const json rect = {top, 72.0, top + 40.0, 172.0};
    objects.push_back({{"kind", 52}, {"owner", "LmTe"}, {"plugin", ""}, {"frame", rect}, {"bounds", rect}});
  }
  Open(document);
  const lm::ObjectRef a = FrameAt(1), b = FrameAt(2), c = FrameAt(3), d = FrameAt(4);
  ASSERT_TRUE(IsCurveTextObject(a));
  gCurves = {{a, b, c}, {}, {}};
  const size_t beeps = host_.host().alerts().beepCount();

  PressAt(100, 320, &TextLinkToolProc);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1) << "no suite";

  lm::CurveFlowSuite suite{};
  suite.GetChainLinks = &CurveLinksOf;
  suite.ResolveCurveText = &FirstOfCurveChain;
  suite.RebuildChildren = &RebuildCurves;
  suite.Relayout = &CutCurvesBefore;
  ASSERT_EQ(procs().PublishSuite(lm::kCurveTextOwner, lm::kCurveFlowSuiteName, lm::kCurveFlowSuiteVersion, 1, &suite,
                                 44, nullptr),
            0);
  PressAt(100, 100, &TextLinkToolProc);
  PressAt(100, 320, &TextLinkToolProc);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 2) << "a text frame and a curve text";
  EXPECT_TRUE(gCurves.rebuilt.empty());

  PressAt(100, 480, &TextLinkToolProc);  // the chain's last member
  PressAt(100, 560, &TextLinkToolProc);
  const std::vector<std::pair<lm::ObjectRef, lm::ObjectRef>> rebuilt = {{a, d}};
  EXPECT_EQ(gCurves.rebuilt, rebuilt) << "linked on from the chain's first curve text";
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 2);

  PressAt(100, 400, &TextUnlinkToolProc);  // the next-to-last member
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 3);
  EXPECT_TRUE(gCurves.cutBefore.empty());
  PressAt(100, 320, &TextUnlinkToolProc);
  EXPECT_EQ(gCurves.cutBefore, std::vector<lm::ObjectRef>{b}) << "the chain is cut before the member after it";
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 3);
}

// Two clicks link two texts; a click with the shift key links the next
// text on after the last one linked, and so on, each as a step of its own.
TEST_F(LinkInfo, ShiftClicksLinkEachTextAfterTheLastOneLinked) {
  json document = ChainDocument({{"One.", 72}, {"Two.", 172}, {"Three.", 272}, {"Four.", 372}});
  for (json& object : document["pages"][0]["layers"][0]["objects"]) {
    object["content"].erase("shape");
    object["content"]["flags"] = 0;
  }
  Open(document);
  const size_t steps = host_.host().undo().UndoStepCount();
  PressAt(100, 100, &TextLinkToolProc);
  PressAt(100, 200, &TextLinkToolProc);
  PressAt(100, 300, &TextLinkToolProc, lm::kEventAddKey);
  PressAt(100, 400, &TextLinkToolProc, lm::kEventAddKey);
  std::string story;
  lm::TextLinkData link{};
  int frames = 0;
  for (lm::ObjectRef f = FrameAt(0); f > 0 && ++frames < 20; f = GetLinkDataOf(f, &link) ? link.next : 0) {
    if (text().editRecord() != nullptr) text().UpdateEditObject();
    story += host_.host().documents().FindObject(f)->extras().text.chars;
  }
  EXPECT_EQ(story, "One. \rTwo. \rThree. \rFour.");
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps + 3);
  host_.host().undo().Clear();
}

// The Text Link tool chosen and clicked twice on the same text: a chain would
// run into itself, so the second click beeps, nothing is linked and the tool
// stays chosen with no link in progress (the next two clicks link from the
// first of them).
TEST_F(LinkInfo, TheSameTextClickedTwiceBeepsAndLinksNothing) {
  json document = ChainDocument({{"One.", 72}, {"Two.", 172}});
  for (json& object : document["pages"][0]["layers"][0]["objects"]) {
    object["content"].erase("shape");
    object["content"]["flags"] = 0;
  }
  Open(document);
  const auto click = [&](double v) {
    const json script = json::array({{{"tool", "TxLk"}}, {{"press", {100, v}}}, {{"release", {100, v}}}});
    lm::host::PlayScript(host_.host(), lm::host::ParsePlayScript(script));
  };
  const size_t beeps = host_.host().alerts().beepCount(), steps = host_.host().undo().UndoStepCount();
  click(100);
  click(100);
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1);
  lm::TextLinkData link{};
  EXPECT_FALSE(GetLinkDataOf(FrameAt(0), &link) && (link.next != 0 || link.previous != 0));
  EXPECT_EQ(host_.host().undo().UndoStepCount(), steps);
  EXPECT_EQ(host_.host().ui().currentTool(), host_.host().ui().FindTool(kTextLinkToolCode));
  click(200);
  click(100);
  ASSERT_TRUE(GetLinkDataOf(FrameAt(1), &link));
  EXPECT_EQ(link.next, FrameAt(0)) << "the click after the beep starts a new link";
  EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1);
  host_.host().undo().Clear();
}

}  // namespace
