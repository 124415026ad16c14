// The tools that make and restyle text, clicked as the host clicks them: a
// creating tool leaves a new text at the point ready for typing (a form
// field marked so); a locked text takes no click; the Text Format Brush
// picks up a style with one click and spends it on the next.
#include <gtest/gtest.h>

#include <string>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/alerts.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_script.h"
#include "platform/cursors.h"
#include "sdk/procs/pointer_types.h"
#include "sdk/services/page_service.h"
#include "shell/module_globals.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

json PlainText(const std::string& chars, double top, double size) {
  const json rect = {top, 72.0, top + 40, 300.0};
  return {{"kind", 2},
          {"frame", rect},
          {"bounds", rect},
          {"content",
           {{"chars", chars},
            {"styles", json::array({{{"font", "DejaVu Sans"}, {"size", size}, {"style", 0}}})},
            {"runs", json::array({{{"first", 0}, {"style", 0}}})},
            {"formats", json::array({{{"alignment", 0}}})},
            {"paragraphs", json::array({{{"first", 0}, {"format", 0}}})}}}};
}

class TextTools : public FlowHost {
 protected:
  void SetUp() override {
    Open(lm::testing::DocumentOfPages(
        std::string(LUMARO_SOURCE_DIR) + "/samples/styled-text.json",
        {json::array({PlainText("Small plain words", 72, 12), PlainText("Big words", 200, 24)})}));
  }
  // The user chooses the tool and clicks it at the document point (h, v).
  void Click(uint32_t code, double h, double v) {
    const std::string tool(lm::FourCCText(code));
    const json script = json::array({{{"tool", tool}}, {{"press", {h, v}}}, {{"release", {h, v}}}});
    lm::host::PlayScript(host_.host(), lm::host::ParsePlayScript(script));
  }
  int32_t ObjectCount() { return lm::Services().page->GetObjectCount(lm::Services().page->GetCurrentLayer()); }
  uint32_t CursorOf(uint32_t code) {
    lm::PaletteTool* tool = host_.host().ui().FindTool(code);
    lm::ToolMouseEvent at{};
    tool->proc(tool, lm::TM_TOOL_SET_CURSOR, &at);
    return platform::CurrentCursorId();
  }
  std::vector<int> SizesOf(int index) {
    const lm::host::TextContent& text = Content(index);
    std::vector<int> sizes;
    for (size_t i = 0; i < text.chars.size(); ++i) {
      int16_t style = 0;
      for (const lm::TextRun& run : text.runs) {
        if (run.first <= int32_t(i) && run.style >= 0) style = run.style;
      }
      sizes.push_back(text.styles[size_t(style)].size);
    }
    return sizes;
  }
};

TEST_F(TextTools, ACreatingToolsClickLeavesANewTextForTypingAndAFormFieldIsMarked) {
  struct Case {
    uint32_t tool;
    bool field;
  };
  for (const Case c : {Case{kTextObjectToolCode, false}, Case{kFormFieldToolCode, true}}) {
    SCOPED_TRACE(c.tool);
    const int32_t objects = ObjectCount();
    Click(c.tool, c.field ? 100 : 300, c.field ? 300 : 500);
    const lm::ObjectRef made = text().editObject();
    ASSERT_NE(made, lm::kNoObject) << "typing goes into the new text";
    EXPECT_GT(ObjectCount(), objects);
    ASSERT_EQ(text().UserType("Typed"), "");
    text().EndEdit();
    const lm::host::DrawingObject* object = host_.host().documents().FindObject(made);
    ASSERT_NE(object, nullptr);
    EXPECT_EQ(object->extras().text.chars, "Typed");
    EXPECT_NEAR(lm::FixedToDouble(object->header.frame.left), c.field ? 100 : 300, 1);
    EXPECT_NEAR(lm::FixedToDouble(object->header.frame.top), c.field ? 300 : 500, 1);
    EXPECT_EQ((object->extras().text.data.flags & lm::kTextFormField) != 0, c.field);
  }
}

// A locked text is not edited, and a locked layer takes no new text: the
// click beeps, nothing is made and the tool stays chosen.
TEST_F(TextTools, AClickOnALockedTextOrLayerBeepsAndMakesNothing) {
  procs().SetObjectFlags(FrameAt(0), lm::kObjectLocked, 1);
  struct Case {
    const char* what;
    double h, v;
    bool lockLayer;
  };
  for (const Case c : {Case{"a locked text", 100, 80, false}, Case{"a locked layer", 300, 500, true}}) {
    SCOPED_TRACE(c.what);
    lm::PageService& pages = *lm::Services().page;
    if (c.lockLayer) pages.SetLayerLocked(pages.GetCurrentLayer(), 1);
    const int32_t objects = ObjectCount();
    const size_t beeps = host_.host().alerts().beepCount();
    Click(kTextObjectToolCode, c.h, c.v);
    EXPECT_EQ(text().editObject(), lm::kNoObject);
    EXPECT_EQ(ObjectCount(), objects);
    EXPECT_EQ(host_.host().alerts().beepCount(), beeps + 1);
    EXPECT_EQ(host_.host().ui().currentTool(), host_.host().ui().FindTool(kTextObjectToolCode));
  }
  EXPECT_EQ(Chars(0), "Small plain words");
}

// Beside a text the brush keeps what it holds; a pick-up serves one
// application, after which the next click picks up again.
TEST_F(TextTools, TheBrushPicksUpOnTextOnlyAndSpendsEachPickUpOnce) {
  EXPECT_EQ(CursorOf(kFormatBrushToolCode), 11495u);
  Click(kFormatBrushToolCode, 500, 700);
  EXPECT_EQ(CursorOf(kFormatBrushToolCode), 11495u) << "nothing picked up beside a text";
  Click(kFormatBrushToolCode, 90, 212);
  EXPECT_EQ(CursorOf(kFormatBrushToolCode), 11496u);
  Click(kFormatBrushToolCode, 76, 80);  // on "Small"
  EXPECT_EQ(CursorOf(kFormatBrushToolCode), 11495u);
  std::vector<int> expected(17, 12);
  for (int i = 0; i < 5; ++i) expected[size_t(i)] = 24;
  EXPECT_EQ(SizesOf(0), expected) << "the word at the click takes the style";
  EXPECT_EQ(host_.host().ui().currentTool(), host_.host().ui().FindTool(kFormatBrushToolCode));
  Click(kFormatBrushToolCode, 200, 80);  // picks up the plain style of "plain"
  EXPECT_EQ(CursorOf(kFormatBrushToolCode), 11496u);
  EXPECT_EQ(SizesOf(0), expected);
}

}  // namespace
