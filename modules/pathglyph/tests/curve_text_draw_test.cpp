// Drawing laid-out curve text through the recording port.
#include <string>
#include <vector>

#include "curve_text_draw.h"
#include "curve_text_layout.h"
#include "curve_text_make.h"
#include "host/draw_recording.h"
#include "pathglyph_fixture.h"
#include "sdk/text_records.h"

namespace lm::pathglyph::testing {
namespace {

class DrawTest : public PathglyphTest {
 protected:
  DrawTest() {
    FreeWorkingRecord();
    WorkingRecord() = NewCurveTextRecord();
    CurveTextStyleElement element{};
    element.style.font = 1;
    element.style.size = 12;
    InternCurveTextStyle(&WorkingRecord(), element);
  }
  CurveTextRecord*& R() { return WorkingRecord(); }

  // The text (ending with the working copy's closing blank) measured and
  // laid out along `path`.
  void LayOut(const std::string& text, ObjectRef path) {
    for (char c : text) {
      CurveTextChar entry{};
      entry.txt[0] = uint8_t(c);
      entry.count = 1;
      ASSERT_TRUE(AppendCurveTextChar(&R(), entry));
    }
    ToolState()->path = path;
    SetPathCopy(PathPointsOf(path));
    ToolState()->anchorDistance = 0;
    LayoutRequest request;
    request.remeasure = true;
    ASSERT_EQ(CurveTextLayout(&R(), request), kLayoutDone);
  }
  ObjectRef Slope() { return Polygon({{F(300), F(100)}, {F(250), F(150)}, {F(200), F(200)}}); }
  std::vector<std::string> Runs(const host::RecordingPort& port) {
    std::vector<std::string> texts;
    for (const host::DrawCall& call : port.Of("DrawTextRun")) texts.push_back(call.text);
    return texts;
  }
};

TEST_F(DrawTest, OneCharacterAndTheClosingBlankDrawOneGlyph) {
  LayOut("A ", Slope());
  host::RecordingPort port;
  DrawCurveTextChars(R(), -1, 0, 0, false, 0);
  EXPECT_EQ(Runs(port), std::vector<std::string>{"A"});
  // Turned to the path, about the character's centre on it.
  ASSERT_EQ(port.Of("PushPortMatrix").size(), 1u);
  EXPECT_EQ(port.Of("PopPortMatrix").size(), 1u);
}

TEST_F(DrawTest, AMisspelledCharacterIsUnderlinedOnScreenOnly) {
  LayOut("AB ", Slope());
  CurveTextStyleElement marked = *CurveTextStyleAt(R(), 0);
  marked.style.flags |= kRunMisspelled;
  CharTable(R())[1].styleIndex = int16_t(InternCurveTextStyle(&R(), marked));
  struct Case {
    const char* what;
    int32_t mode;
    int32_t exporting;
    size_t bars;
  };
  for (const Case& c :
       {Case{"on screen", 0, 0, 1}, Case{"without marks", kDrawNoSpellMark, 0, 0}, Case{"for an export", 0, 1, 0}}) {
    SCOPED_TRACE(c.what);
    host_.host().globals().exportRendering = c.exporting;
    host::RecordingPort port;
    DrawCurveTextChars(R(), -1, 0, 0, false, c.mode);
    ASSERT_EQ(port.Of("DrawRect").size(), c.bars);
    if (c.bars == 0) continue;
    // Under the "B" alone, as long as it is, turned with it.
    const std::vector<DoublePoint> bar = port.Of("DrawRect")[0].points;
    ASSERT_EQ(bar.size(), 2u);
    EXPECT_NEAR(std::abs(bar[1].h - bar[0].h), FixedToDouble(CharTable(R())[1].charLen), 1e-3);
    EXPECT_EQ(port.Of("PushPortMatrix").size(), 2u);
  }
  host_.host().globals().exportRendering = 0;
}

TEST_F(DrawTest, ATabIsDrawnAndKeptAsABlank) {
  LayOut("\tb ", Slope());
  EXPECT_EQ(CharTable(R())[0].txt[0], ' ');
  host::RecordingPort port;
  DrawCurveTextChars(R(), -1, 0, 0, false, 0);
  EXPECT_EQ(Runs(port), (std::vector<std::string>{" ", "b"}));
}

TEST_F(DrawTest, VerticalTextDrawsEveryGlyphUpright) {
  R()->flags = kFlagVertical;
  LayOut("up ", Slope());
  host::RecordingPort port;
  DrawCurveTextChars(R(), -1, 0, 0, false, 0);
  EXPECT_EQ(Runs(port).size(), 2u);
  EXPECT_TRUE(port.Of("PushPortMatrix").empty());
}

TEST_F(DrawTest, CharactersBeyondThePathAreNotDrawn) {
  LayOut("ab ", Slope());
  CharTable(R())[0].angle = kNotPlaced;
  host::RecordingPort port;
  DrawCurveTextChars(R(), -1, 0, 0, false, 0);
  EXPECT_EQ(Runs(port), std::vector<std::string>{"b"});
}

TEST_F(DrawTest, EachLineGetsItsOwnBand) {
  const ObjectRef line = Polygon({{F(300), F(100)}, {F(300), F(200)}, {F(300), F(300)}});
  LayOut("ab\rcd ", line);
  R()->flags |= kFlagBand;
  host::RecordingPort port;
  DrawTextBand(-1, R());
  const std::vector<host::DrawCall> bands = port.Of("DrawPolygon");
  ASSERT_EQ(bands.size(), 2u);
  // The second band lies below the first, by about a line.
  auto top = [](const host::DrawCall& call) {
    double v = call.points.front().v;
    for (const DoublePoint& p : call.points) v = std::min(v, p.v);
    return v;
  };
  EXPECT_GT(top(bands[1]), top(bands[0]) + 8);
  // Without the band flag nothing is drawn behind the text.
  R()->flags &= ~kFlagBand;
  port.Clear();
  DrawTextBand(-1, R());
  EXPECT_TRUE(port.Of("DrawPolygon").empty());
}

}  // namespace
}  // namespace lm::pathglyph::testing
