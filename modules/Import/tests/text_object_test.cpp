// Text objects filled run by run through the host's edit protocol: the run
// words they write, the flags around host calls, and framed text with and
// without the text-flow module.
#include <gtest/gtest.h>

#include <string>

#include "host/tools.h"
#include "import_builder_support.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"
#include "text_object.h"

namespace {

using namespace lm;
using namespace lm::import;
using lm::import::testing::BuilderTest;

class TextObjectTest : public BuilderTest {
 protected:
  TextObjectTest() {
    seen = {};
    static auto original = procs().SetParagraphFormat;
    original = procs().SetParagraphFormat;
    procs().SetParagraphFormat = [](TextRecord** record, uint32_t mask, const ParagraphFormat* format) {
      seen.mask = mask;
      seen.format = *format;
      return original(record, mask, format);
    };
  }
  static inline struct Seen {
    uint32_t mask;
    ParagraphFormat format;
  } seen{};
  TextRecord* Active() { return host.globals().hostContext->activeText; }
  std::string TextOf(ObjectRef object) {
    TextObjectInfo info{};
    procs().GetTextObjectInfo(object, &info);
    return std::string(info.chars, size_t(info.length));
  }
};

TEST_F(TextObjectTest, RunsWriteTheirScaleWordAndKeepTheRecordsWords) {
  obj::CTextObj text;
  text.CreateObject();
  EXPECT_EQ(procs().GetObjectKind(text.object), kObjectText);
  EXPECT_EQ(procs().GetObjectField(text.object, obj::kTextKindField), 1);
  host.globals().textFrameMode = 7;
  text.BeginTextEdit();
  ASSERT_NE(Active(), nullptr);
  EXPECT_EQ(host.globals().textFrameMode, 7);  // whole text leaves it alone

  TextStyle style{};
  style.size = 12;
  Active()->selMode = 0x55;
  const uint32_t flagsBefore = Active()->flags & obj::kMarkedRunFlag;
  text.InsertTextRun(0, "Hello", 5, &style, 0x4, 0, false);
  EXPECT_EQ(seen.mask, obj::kRunParagraphMask);
  EXPECT_EQ(seen.format.wordSpacing[1], 0);
  EXPECT_EQ(seen.format.letterSpacing[1], 0);
  EXPECT_EQ(Active()->selMode, 0x55);
  EXPECT_EQ(Active()->flags & obj::kMarkedRunFlag, flagsBefore);

  text.InsertTextRun(5, " world", 6, &style, 0x4, 100, true);
  // 16.16 of 480 less 100, over 100: 3.8 truncated to a whole raw unit.
  EXPECT_EQ(seen.format.wordSpacing[1], (Fixed(480 << 16) - 0x640000) / 100);
  EXPECT_EQ(seen.format.wordSpacing[1], 249036);
  EXPECT_NE(Active()->flags & obj::kMarkedRunFlag, 0u);
  EXPECT_EQ(Active()->selMode, 0x55);
  EXPECT_EQ(Active()->selStart, 5);
  EXPECT_EQ(Active()->selEnd, 11);  // the new run stays selected

  text.RecalcTextLayout();
  EXPECT_EQ(host.globals().textRecalcMode, 0);
  text.EndTextEdit();
  EXPECT_EQ(host.globals().inTextUpdate, 0);
  EXPECT_EQ(host.globals().textFrameMode, 7);
  EXPECT_EQ(TextOf(text.object), "Hello world");
}

TEST_F(TextObjectTest, FramedTextIsMadeAndLaidOutWithOrWithoutTheTextFlowModule) {
  static int frames = 0;
  static ObjectRef announced = -1;
  frames = 0;
  for (const bool withFlow : {false, true}) {
    if (withFlow) {
      host.tools().RegisterHostTool(FourCC("TexU"), [](uint32_t code, void* data, uintptr_t selector) {
        if (code == TM_NEW_TEXT_FRAME && selector == 7) {
          ++frames;
          announced = ObjectRef(reinterpret_cast<intptr_t>(data));
        }
        return int32_t(0);
      });
    }
    obj::CTextObj text;
    const FixedRect frame{10 << 16, 20 << 16, 110 << 16, 220 << 16};
    text.BeginFramedText(&frame);
    EXPECT_EQ(procs().GetObjectKind(text.object), kObjectText);
    EXPECT_EQ(procs().GetObjectField(text.object, obj::kTextKindField), 0);
    EXPECT_EQ(host.globals().hostContext->editObject, text.object);
    EXPECT_EQ(frames, withFlow ? 1 : 0);
    if (withFlow) {
      EXPECT_EQ(announced, text.object);
    }
    text.BeginTextEdit();
    EXPECT_EQ(host.globals().textFrameMode, 1);
    TextStyle style{};
    style.size = 10;
    text.InsertTextRun(0, "Framed", 6, &style, 0x4, 50, false);
    text.EndTextEdit();
    EXPECT_EQ(host.globals().textFrameMode, 0);
    EXPECT_EQ(TextOf(text.object), "Framed");
  }
}

}  // namespace
