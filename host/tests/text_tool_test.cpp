// Tests of the host's text tool ('TEXT') and the operations that tools
// making text call on it: a press on empty space makes a text that takes the
// typing, a drag over a text selects what it passes, the words of a record
// and the style picked up at a point.
#include <gtest/gtest.h>

#include <string>

#include <nlohmann/json.hpp>

#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/ui_script.h"
#include "host_testing/module_host.h"
#include "sdk/fixed.h"
#include "sdk/text_tool_messages.h"

namespace {

using nlohmann::json;

class TextToolTest : public ::testing::Test {
 protected:
  TextToolTest() {
    modules.Start({"textprobe"});
    lm::HostProcs& p = procs();
    p.NewDocumentOfKind(lm::kDocumentIllustration);
    text = p.NewObject();
    p.MakeObjectOfKind(lm::kObjectText, text);
    const lm::FixedRect bounds{100 << 16, 100 << 16, 140 << 16, 300 << 16};
    p.SetObjectBounds(&bounds, text);
    lm::host::Documents& documents = host().documents();
    documents.Place(text, documents.TargetLayer()->ref, 0);
    p.SetEditObject(text);
    p.InsertText("hello world", 11, &host().globals().hostContext->activeText);
    p.EndTextEdit();
  }
  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  void Play(const char* script) { lm::host::PlayScript(host(), lm::host::ParsePlayScript(json::parse(script))); }
  lm::WindowPoint Window(double h, double v) {
    const lm::FixedPoint point{lm::DoubleToFixed(v), lm::DoubleToFixed(h)};
    lm::WindowPoint window{};
    procs().DocToWindowPoint(&point, &window);
    return window;
  }

  lm::testing::ModuleHost modules;
  lm::ObjectRef text = -1;
};

TEST_F(TextToolTest, APressOnEmptySpaceMakesATextThatTakesTheTyping) {
  ASSERT_NE(host().ui().FindTool(lm::kHostTextTool), nullptr);
  Play(R"([{"tool": "TEXT"}, {"press": [400, 500]}, {"release": [400, 500]}, {"type": "New words"}])");
  const lm::ObjectRef made = host().text().editObject();
  ASSERT_NE(made, lm::kNoObject);
  ASSERT_NE(made, text);
  host().text().EndEdit();
  const lm::host::DrawingObject* object = host().documents().FindObject(made);
  EXPECT_EQ(object->extras().text.chars, "New words");
  EXPECT_NEAR(lm::FixedToDouble(object->header.frame.left), 400, 1);
  EXPECT_NEAR(lm::FixedToDouble(object->header.frame.top), 500, 1);
  EXPECT_EQ(host().documents().FindObject(text)->extras().text.chars, "hello world");
}

TEST_F(TextToolTest, ADragOverATextSelectsWhatItPasses) {
  Play(R"([{"tool": "TEXT"}, {"press": [100.5, 110]}, {"move": [200, 110]}, {"release": [299, 110]},
           {"type": "bye"}])");
  EXPECT_EQ(host().text().editObject(), text);
  host().text().EndEdit();
  EXPECT_EQ(host().documents().FindObject(text)->extras().text.chars, "bye");
}

TEST_F(TextToolTest, AWordIsARunOfLettersAndDigits) {
  procs().SetEditObject(text);
  lm::TextRecord* record = host().globals().hostContext->activeText;
  struct Case {
    int32_t position, direction, boundary;
  };
  for (const Case c : {Case{3, -1, 0}, Case{3, 1, 5}, Case{5, -1, 0}, Case{5, 1, 5}, Case{6, 1, 11}, Case{11, -1, 6},
                       Case{0, -1, 0}, Case{12, 1, -1}, Case{-1, -1, -1}}) {
    EXPECT_EQ(procs().FindWordBoundary(record, c.position, c.direction), c.boundary)
        << c.position << " " << c.direction;
  }
  lm::TextRecord stranger{};
  EXPECT_EQ(procs().FindWordBoundary(&stranger, 0, 1), -1) << "not a record of the host's";
  host().text().EndEdit();
}

TEST_F(TextToolTest, TheStylePickedUpIsTheTextsAndNothingElseAnswers) {
  lm::TextStyle style{};
  style.size = 99;
  const lm::ObjectRef box = procs().NewObject();
  procs().MakeObjectOfKind(lm::kObjectRect, box);
  EXPECT_EQ(procs().PickUpTextStyle(Window(120, 120), box, nullptr, nullptr, nullptr, &style), -1);
  EXPECT_EQ(style.size, 99) << "nothing written for another object";
  int32_t offset = -1, line = -1, run = -1;
  ASSERT_EQ(procs().PickUpTextStyle(Window(101, 110), text, &offset, &line, &run, &style), 0);
  const lm::host::TextContent& content = host().documents().FindObject(text)->extras().text;
  EXPECT_EQ(style.size, content.styles[size_t(content.runs[0].style)].size);
  EXPECT_EQ(style.font, content.styles[size_t(content.runs[0].style)].font);
  EXPECT_EQ(offset, 0);
  EXPECT_EQ(line, 0);
  EXPECT_EQ(run, 0);
}

}  // namespace
