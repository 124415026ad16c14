// Text runs a writer takes as characters: the record each one arrives with,
// vertical double-byte runs, and the link texts of a text object's runs as
// the URL engine gives them, asked once per object.
#include "exportkit/text_runs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "exportkit/export_driver.h"
#include "host/fonts.h"
#include "host/tools.h"
#include "host_testing/module_host.h"
#include "sdk/suites/url_engine.h"
#include "shell/module_globals.h"

namespace lm::exportkit {
namespace {

struct Taken {
  std::string text;
  TextRunRecord record;
};

class TakingFilter : public ExFilter {
 public:
  ExportTypeInfo TypeInfo() const override { return {0, "", "", ""}; }
  ExportOptionsHeader* GetOptions() override { return nullptr; }
  ExportDocument* CreateOutput(FileRecord&) override { return nullptr; }
  int32_t DrawText(const char* text, const TextRunRecord& record, const PenRecord&, int32_t) override {
    taken.push_back({text, record});
    return 1;
  }
  std::vector<Taken> taken;
};

class TextRunsTest : public ::testing::Test {
 protected:
  TextRunsTest() {
    ModuleHostProcs = &modules.host().procs();
    ModuleHostGlobals = &modules.host().globals();
    s().font = 1;
    s().fontSize = 12 << 16;
  }
  ~TextRunsTest() override {
    ModuleHostProcs = nullptr;
    ModuleHostGlobals = nullptr;
  }
  DrawState& s() { return *ModuleHostGlobals->hostContext->drawState; }
  FixedPoint Pen() {
    FixedPoint p{};
    modules.host().procs().GetPenPosition(&p);
    return p;
  }
  testing::ModuleHost modules;
  TakingFilter filter;
};

TEST_F(TextRunsTest, ARunArrivesWithItsPlaceScalesAndATerminatedCopy) {
  modules.host().procs().MovePenToFixed(10 << 16, 20 << 16);
  // Flags 0 paint nothing: the run is left and the pen stays.
  EXPECT_EQ(filter.DrawTextRun(nullptr, 0, 0, "abc", 3, 30 << 16, 0, 0), 1);
  EXPECT_TRUE(filter.taken.empty());
  EXPECT_EQ(Pen().h, 10 << 16);

  s().textScaleH = 0x8000;   // 0.5
  s().textScaleV = 0x20000;  // 2.0
  s().textStyle = 0x19;      // two bits the run clears, one it keeps
  s().transformed = 0;
  char buffer[] = "abcdXY";  // the run is "abcd"; the host's buffer goes on
  EXPECT_EQ(filter.DrawTextRun(nullptr, 0, 0, buffer, 4, 30 << 16, 0, kPathFill), 1);
  ASSERT_EQ(filter.taken.size(), 1u);
  const TextRunRecord& r = filter.taken[0].record;
  EXPECT_EQ(filter.taken[0].text, "abcd");
  EXPECT_STREQ(buffer, "abcdXY");
  EXPECT_DOUBLE_EQ(r.widthPercent, 25.0);
  EXPECT_DOUBLE_EQ(r.size, 24.0);
  EXPECT_DOUBLE_EQ(r.x, 10.0);
  EXPECT_DOUBLE_EQ(r.y, 20.0);
  EXPECT_DOUBLE_EQ(r.advance, 30.0);
  EXPECT_EQ(r.style, 0x19);
  EXPECT_EQ(s().textStyle, 0x19);  // given back after the run
  EXPECT_EQ(Pen().h, 40 << 16);
  EXPECT_EQ(Pen().v, 20 << 16);
  // The transformation's vertical column is turned for the writer's y-up space.
  EXPECT_DOUBLE_EQ(r.transform.matrix.m[4], -1.0);

  // A size factor multiplies the size; h and v move the pen first.
  s().textScaleH = s().textScaleV = 0;
  s().sizeFactor = 0x18000;
  filter.DrawTextRun(nullptr, 5, 6, "z", 1, 0, 0, kPathFill);
  EXPECT_DOUBLE_EQ(filter.taken.back().record.size, 18.0);
  EXPECT_DOUBLE_EQ(filter.taken.back().record.x, 5.0);
  EXPECT_DOUBLE_EQ(filter.taken.back().record.widthPercent, 100.0);
}

// The run's line: the host's values while it draws the run, else those the
// text setup kept.
TEST_F(TextRunsTest, ARunCarriesItsLineFromTheHostOrFromTheSetup) {
  HostGlobals& g = *ModuleHostGlobals;
  g.textLineTop = 10 << 16;
  g.textLineNextTop = 24 << 16;
  EXPECT_EQ(filter.SaveResolution(1, 12, 0, 72), 0);
  g.textLineTop = g.textLineNextTop = 0;
  filter.DrawTextRun(nullptr, 0, 0, "a", 1, 0, 0, kPathFill);
  g.textLineTop = 30 << 16;
  g.textLineNextTop = 0x2C8000;  // 44.5
  filter.DrawTextRun(nullptr, 0, 0, "b", 1, 0, 0, kPathFill);
  g.textLineTop = g.textLineNextTop = 0;
  ASSERT_EQ(filter.taken.size(), 2u);
  EXPECT_DOUBLE_EQ(filter.taken[0].record.lineA, 10.0);
  EXPECT_DOUBLE_EQ(filter.taken[0].record.lineSpan, 14.0);
  EXPECT_DOUBLE_EQ(filter.taken[1].record.lineA, 30.0);
  EXPECT_DOUBLE_EQ(filter.taken[1].record.lineSpan, 14.5);
}

TEST_F(TextRunsTest, VerticalDoubleByteRunsStayPutAndOneCharacterTurnsAQuarter) {
  s().font = host::kFontIpaGothic;
  ASSERT_NE(modules.host().procs().IsDoubleByteFont(s().font), 0);
  s().scriptWord = 0x10;
  s().metrics[0] = 10, s().metrics[1] = 3, s().metrics[2] = 4;
  s().transformed = 1;
  s().objectMatrix = kIdentityMatrix;
  s().objectMatrix.m[6] = 100;
  s().objectMatrix.m[7] = 200;
  modules.host().procs().MovePenToFixed(2 << 16, 8 << 16);
  filter.DrawTextRun(nullptr, 0, 0, "\x88\x9f", 1, 24 << 16, 0, kPathFill);
  ASSERT_EQ(filter.taken.size(), 1u);
  const TextRunRecord& one = filter.taken[0].record;
  EXPECT_EQ(one.advance, 0.0);
  EXPECT_EQ(Pen().h, 2 << 16);  // the pen does not move
  EXPECT_EQ(one.x, 0.0);
  EXPECT_EQ(one.y, 0.0);
  const lm::TextRunStyle style{s().font, 0, s().fontSize};
  const double width = FixedToDouble(modules.host().procs().MeasureTextRun("\x88\x9f", 1, &style));
  // The offset (x + metric 2, y + half the width) is in the translation; the
  // matrix is a quarter turn (then the vertical column negated).
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[6], 100 + 2 + 3);
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[7], 200 + 8 + width * 0.5);
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[0], 0.0);
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[1], 1.0);
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[3], 1.0);
  EXPECT_DOUBLE_EQ(one.transform.matrix.m[4], 0.0);
  EXPECT_EQ(s().transformed, 1);

  // Several characters: moved by half the size less metric 3 across and
  // down by the size less metric 1.
  filter.DrawTextRun(nullptr, 0, 0, "\x88\x9f\x88\xa0", 4, 24 << 16, 0, kPathFill);
  const TextRunRecord& two = filter.taken[1].record;
  EXPECT_DOUBLE_EQ(two.x, 2 + 12.0 / 2 - 4);
  EXPECT_DOUBLE_EQ(two.y, 8 - (10 - 12.0));
  EXPECT_EQ(two.advance, 0.0);
}

TEST_F(TextRunsTest, TheObjectFlagIsGivenBackAfterTheRunMovesThePen) {
  for (uint8_t flag : {0, 1}) {
    s().transformed = flag;
    s().viewTransformed = 1;
    s().viewMatrix = kIdentityMatrix;
    filter.DrawTextRun(nullptr, 0, 0, "ab", 2, 10 << 16, 0, kPathFill);
    EXPECT_EQ(s().transformed, flag);
  }
}

// A stand-in URL engine that answers every text object with scripted run links.
struct ScriptedEngine {
  std::vector<uint32_t> keys;
  std::string texts;  // NUL-separated
  int32_t count = 0;
  int32_t asked = 0;
};
ScriptedEngine* gEngine = nullptr;

int32_t AnswerUrl(uint32_t code, void* data, uintptr_t) {
  if (code != TM_GET_OBJECT_URL || gEngine == nullptr) return 0;
  ++gEngine->asked;
  auto& r = *static_cast<ObjectUrlRequest*>(data);
  HostProcs& procs = *ModuleHostProcs;
  procs.NewMemBlock(&r.text, uint32_t(gEngine->texts.size()));
  std::memcpy(r.text, gEngine->texts.data(), gEngine->texts.size());
  procs.NewMemBlock(&r.runData, uint32_t(gEngine->keys.size() * 4));
  if (!gEngine->keys.empty()) std::memcpy(r.runData, gEngine->keys.data(), gEngine->keys.size() * 4);
  procs.NewMemBlock(&r.areas, 0);
  r.kindOrCount = gEngine->count;
  return 0;
}

TEST_F(TextRunsTest, RunLinksAreAskedOncePerObjectAndOnlyFromWhatTheBlocksHold) {
  // Without the URL engine no run has a link.
  EXPECT_EQ(filter.TextRunsForObject(7, 1), nullptr);
  ScriptedEngine engine{{11, 12}, std::string("http://a/\0http://b/\0", 20), 2};
  gEngine = &engine;
  modules.host().tools().RegisterHostTool(kUrlEngineToolCode, &AnswerUrl);
  EXPECT_STREQ(filter.TextRunsForObject(7, 12), "http://b/");
  EXPECT_STREQ(filter.TextRunsForObject(7, 11), "http://a/");
  EXPECT_EQ(filter.TextRunsForObject(7, 13), nullptr);
  EXPECT_EQ(engine.asked, 1);
  // Two objects in turn rebuild the table each time.
  filter.TextRunsForObject(8, 11);
  filter.TextRunsForObject(7, 11);
  EXPECT_EQ(engine.asked, 3);

  struct Case {
    std::vector<uint32_t> keys;
    std::string texts;
    int32_t count;
  } none[] = {
      {{11}, std::string("x\0", 2), 0},                      // count 0
      {{11}, std::string("http://a/\0", 10), 2},             // more than the blocks hold
      {{11, 12}, std::string("http://a/\0unended", 17), 2},  // a text past its block
  };
  ObjectRef object = 100;
  for (const Case& c : none) {
    engine = {c.keys, c.texts, c.count};
    EXPECT_EQ(filter.TextRunsForObject(++object, 11), nullptr) << c.count;
    EXPECT_EQ(filter.TextRunsForObject(object, 12), nullptr);
    EXPECT_EQ(engine.asked, 1);  // no link texts is remembered as well
  }
  gEngine = nullptr;
}

}  // namespace
}  // namespace lm::exportkit
