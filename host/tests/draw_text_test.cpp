// Text drawn through the port: layout of a text object into runs, glyph
// outlines of a run, the sample drawing's text page on the raster, and the
// operations that let a module redirect the port and put it back.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/draw_raster.h"
#include "host/draw_recording.h"
#include "host/draw_text.h"
#include "host/drawing.h"
#include "host/fonts.h"
#include "host/host.h"
#include "host/text.h"
#include "sdk/fixed.h"
#include "sdk/sdk.h"
#include "sdk/services/page_service.h"

namespace {

using lm::DoubleToFixed;
using lm::FixedToDouble;
constexpr lm::Fixed DrawTextF(int v) { return v << 16; }

class DrawTextTest : public ::testing::Test {
 protected:
  lm::host::DrawingObject TextObject(const std::string& chars, lm::FixedRect frame, int16_t alignment = 0,
                                     int16_t font = lm::host::kFontDejaVuSans, int16_t size = 12) {
    lm::TextStyle style = lm::host::text::DefaultStyle();
    style.font = font;
    style.size = size;
    lm::host::DrawingObject object;
    object.header.kind = lm::kObjectText;
    object.header.frame = frame;
    object.editExtras().text = lm::host::text::Plain(chars, style);
    lm::ParagraphFormat format = lm::host::text::FormatOf(object.extras().text, 0);
    format.alignment = alignment;
    format.inUse = 1;
    object.editExtras().text.paragraphs.assign(1, format);
    for (lm::TextStyle& s : object.editExtras().text.styles) s.paragraph = 1;
    return object;
  }
  double Width(const lm::host::TextRun& run) {
    return fonts().Advance(run.font, int16_t(run.style), FixedToDouble(run.size), run.text);
  }
  lm::host::Fonts& fonts() { return host.fonts(); }

  lm::host::Host host;
};

TEST_F(DrawTextTest, LinesBreakBetweenWordsAndFollowTheirAlignment) {
  const std::string words = "alpha beta gamma delta epsilon";
  const double lineHeight = fonts().LineHeight(lm::host::kFontDejaVuSans, 0, 12);
  const double ascent = fonts().Ascent(lm::host::kFontDejaVuSans, 0, 12);
  ASSERT_GT(ascent, 0);
  ASSERT_GT(lineHeight, ascent);
  // About two words a line: 100 points wide.
  struct Case {
    int16_t alignment;
    const char* name;
  };
  for (const Case c : {Case{0, "left"}, Case{1, "centre"}, Case{-1, "right"}}) {
    SCOPED_TRACE(c.name);
    const auto object = TextObject(words, {DrawTextF(10), DrawTextF(20), DrawTextF(200), DrawTextF(120)}, c.alignment);
    const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), object);
    ASSERT_GE(runs.size(), 3u);
    std::string joined;
    for (size_t i = 0; i < runs.size(); ++i) {
      const lm::host::TextRun& run = runs[i];
      EXPECT_NE(run.text.back(), ' ') << "trailing spaces are not drawn";
      EXPECT_LE(Width(run), 100.0 + 1e-6) << run.text;
      EXPECT_NEAR(FixedToDouble(run.pen.v), 10 + ascent + i * lineHeight, 0.01) << run.text;
      EXPECT_NEAR(FixedToDouble(run.lineTop), 10 + i * lineHeight, 0.01) << run.text;
      EXPECT_NEAR(FixedToDouble(run.lineNextTop), 10 + (i + 1) * lineHeight, 0.01) << run.text;
      const double left = FixedToDouble(run.pen.h), right = left + Width(run);
      const double placed = c.alignment == 0 ? left : c.alignment == -1 ? right : (left + right) / 2;
      EXPECT_NEAR(placed, c.alignment == 0 ? 20 : c.alignment == -1 ? 120 : 70, 0.01);
      joined += (i ? " " : "") + run.text;
    }
    EXPECT_EQ(joined, words) << "no character is lost or doubled";
  }
  // A word wider than the frame (40 points) is broken where each line is
  // full; a carriage return starts a new line; an empty paragraph still
  // takes a line.
  const auto wide =
      TextObject("a\r\rsupercalifragilistic b", {DrawTextF(0), DrawTextF(0), DrawTextF(100), DrawTextF(40)});
  const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), wide);
  ASSERT_GE(runs.size(), 4u);
  EXPECT_EQ(runs.front().text, "a");
  EXPECT_EQ(runs.back().text, "b");
  std::string word;
  for (size_t i = 1; i + 1 < runs.size(); ++i) {
    word += runs[i].text;
    EXPECT_LE(Width(runs[i]), 40.0 + 1e-6) << runs[i].text;
    EXPECT_NEAR(FixedToDouble(runs[i + 1].pen.v - runs[i].pen.v), lineHeight, 0.01);
    if (i + 2 < runs.size()) {
      EXPECT_GT(Width(runs[i]) + fonts().Advance(runs[i].font, 0, 12, runs[i + 1].text.substr(0, 1)), 40.0)
          << "a line is full before the word is broken";
    }
  }
  EXPECT_EQ(word, "supercalifragilistic");
  EXPECT_NEAR(FixedToDouble(runs[1].pen.v - runs[0].pen.v), 2 * lineHeight, 0.01);
}

// While the host sets up and draws a run, its globals hold the run's line
// (for an export's text records); outside the drawing they are 0.
TEST_F(DrawTextTest, TheGlobalsHoldTheLineOfTheRunBeingDrawn) {
  struct Seen {
    lm::HostGlobals* globals = nullptr;
    std::vector<std::pair<lm::Fixed, lm::Fixed>> setups, runs;
  };
  static Seen seen;
  seen = {&host.globals(), {}, {}};
  lm::DrawPortProcs& port = host.drawing().port();
  const lm::DrawPortProcs saved = port;
  port.TextSetup = [](int32_t, int16_t, uint8_t, int32_t) -> int32_t {
    seen.setups.emplace_back(seen.globals->textLineTop, seen.globals->textLineNextTop);
    return 0;
  };
  port.DrawTextRun = [](void*, int16_t, int16_t, const char*, int32_t, lm::Fixed, int32_t, int32_t) -> int32_t {
    seen.runs.emplace_back(seen.globals->textLineTop, seen.globals->textLineNextTop);
    return 0;
  };
  const auto object = TextObject("one\rtwo", {DrawTextF(30), DrawTextF(0), DrawTextF(200), DrawTextF(200)});
  ASSERT_EQ(host.drawing().DrawLooseText(object), 0);
  port = saved;
  const double lineHeight = fonts().LineHeight(lm::host::kFontDejaVuSans, 0, 12);
  ASSERT_EQ(seen.runs.size(), 2u);
  EXPECT_EQ(seen.setups, seen.runs);
  for (size_t i = 0; i < 2; ++i) {
    EXPECT_NEAR(FixedToDouble(seen.runs[i].first), 30 + double(i) * lineHeight, 0.01);
    EXPECT_NEAR(FixedToDouble(seen.runs[i].second), 30 + double(i + 1) * lineHeight, 0.01);
  }
  EXPECT_EQ(host.globals().textLineTop, 0);
  EXPECT_EQ(host.globals().textLineNextTop, 0);
}

TEST_F(DrawTextTest, APositiveShiftLowersARunAndANegativeOneRaisesIt) {
  // Subscript is a positive shift and superscript a negative one, as the type
  // settings store them and the exports write them ("sub", "super").
  for (const int shift : {-4, 0, 5}) {
    SCOPED_TRACE(shift);
    auto object = TextObject("base mark", {DrawTextF(0), DrawTextF(0), DrawTextF(300), DrawTextF(100)});
    std::vector<lm::TextStyle> perChar = lm::host::text::Expand(object.extras().text);
    lm::TextStyle moved = object.extras().text.styles[0];
    moved.shift = DrawTextF(shift);
    for (size_t i = 5; i < perChar.size(); ++i) perChar[i] = moved;
    lm::host::text::Rebuild(object.editExtras().text, perChar, object.editExtras().text.styles[0]);
    const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), object);
    ASSERT_EQ(runs.size(), shift == 0 ? 1u : 2u);
    if (shift != 0) {
      EXPECT_NEAR(FixedToDouble(runs[1].pen.v - runs[0].pen.v), shift, 0.01);
    }
  }
}

TEST_F(DrawTextTest, StyleChangesSplitRunsThatCarryTheirFontSizeAndInk) {
  auto object = TextObject("plain bold", {DrawTextF(0), DrawTextF(0), DrawTextF(100), DrawTextF(400)});
  lm::TextStyle bold = object.extras().text.styles[0];
  bold.face = lm::kFaceBold;
  bold.size = 20;
  bold.ink = 7;
  std::vector<lm::TextStyle> perChar = lm::host::text::Expand(object.extras().text);
  for (size_t i = 6; i < perChar.size(); ++i) perChar[i] = bold;
  lm::host::text::Rebuild(object.editExtras().text, perChar, object.editExtras().text.styles[0]);
  const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), object);
  ASSERT_EQ(runs.size(), 2u);
  EXPECT_EQ(runs[0].text, "plain ");
  EXPECT_EQ(runs[1].text, "bold");
  EXPECT_EQ(runs[1].style, lm::kTextBold);
  EXPECT_EQ(runs[1].size, DrawTextF(20));
  EXPECT_EQ(runs[1].ink, 7u);
  // One baseline for the line, below the taller run's ascent; the second
  // run starts where the first one's advance ends.
  EXPECT_EQ(runs[0].pen.v, runs[1].pen.v);
  EXPECT_NEAR(FixedToDouble(runs[0].pen.v), fonts().Ascent(lm::host::kFontDejaVuSans, lm::kTextBold, 20), 0.01);
  EXPECT_NEAR(FixedToDouble(runs[1].pen.h), Width(runs[0]), 0.01);
}

// Tracking moves whole characters: a double-byte character's trail byte
// stays in its lead byte's run, which starts where the tracking puts it.
TEST_F(DrawTextTest, TrackingSplitsDoubleByteTextBetweenCharactersOnly) {
  const lm::host::FontEntry* gothic = fonts().FindByName("IPAGothic");
  if (gothic == nullptr || !gothic->available || !gothic->doubleByte) GTEST_SKIP() << "no double-byte face";
  const std::string chars = "\x93\xfa\x96\x7b\x8c\xea";  // three kanji in Shift-JIS
  auto object = TextObject(chars, {DrawTextF(0), DrawTextF(0), DrawTextF(100), DrawTextF(400)}, 0, gothic->number);
  for (lm::TextStyle& s : object.editExtras().text.styles) s.kerning = DoubleToFixed(3);
  const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), object);
  ASSERT_EQ(runs.size(), 3u);
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, chars.substr(2 * i, 2)) << i;
    EXPECT_NEAR(FixedToDouble(runs[i].pen.h), i * (Width(runs[0]) + 3), 0.01) << i;
  }
}

TEST_F(DrawTextTest, RunOutlinesAreTheGlyphsAtThePenInCubicSegments) {
  lm::host::TextRun run;
  run.font = lm::host::kFontDejaVuSans;
  run.size = DrawTextF(100);
  run.text = "IO";
  lm::host::GlyphOutlines out;
  ASSERT_TRUE(lm::host::OutlineTextRun(fonts(), run, out));
  EXPECT_NEAR(FixedToDouble(out.advance), fonts().Advance(run.font, 0, 100, "IO"), 0.01);
  // "I" is one contour, "O" two.
  ASSERT_EQ(out.counts.size(), 3u);
  size_t total = 0;
  for (int32_t n : out.counts) {
    EXPECT_EQ(n % 4, 0);
    total += size_t(n);
  }
  ASSERT_EQ(total, out.points.size());
  // Each subpath is closed and its segments join.
  size_t at = 0;
  for (int32_t n : out.counts) {
    EXPECT_EQ(out.points[at], out.points[at + size_t(n) - 1]);
    for (size_t k = at + 4; k < at + size_t(n); k += 4) EXPECT_EQ(out.points[k], out.points[k - 1]);
    at += size_t(n);
  }
  // y grows down: the capitals stand above the baseline, "O" after "I".
  double minV = 0, maxV = -1000, firstMaxH = 0;
  for (size_t i = 0; i < size_t(out.counts[0]); ++i) firstMaxH = std::max(firstMaxH, out.points[i].h);
  for (const lm::DoublePoint& p : out.points) {
    minV = std::min(minV, p.v);
    maxV = std::max(maxV, p.v);
  }
  // DejaVu Sans's capitals are 1493 of 2048 units high; "O" overshoots a little.
  EXPECT_LT(minV, -72.5);
  EXPECT_GT(minV, -77.0);
  EXPECT_LE(maxV, 2.0);
  EXPECT_LT(firstMaxH, out.points[size_t(out.counts[0])].h);
}

TEST_F(DrawTextTest, FontNamesOfStoredTextAreTheHostFontList) {
  ASSERT_FALSE(fonts().entries().empty());
  for (const lm::host::FontEntry& e : fonts().entries()) {
    EXPECT_EQ(lm::host::FontNameOfNumber(e.number), e.name);
    EXPECT_EQ(lm::host::FontNumberOfName(e.name), e.number);
  }
  EXPECT_EQ(lm::host::FontNameOfNumber(0), "");
  EXPECT_EQ(lm::host::FontNumberOfName("No Such Family"), 0);
}

// The sample's text page at 72 dpi: a blue bold title and a black body line
// with one red word, both set right (their paragraphs say -1).
TEST_F(DrawTextTest, SampleTextPageShowsItsTextOnTheRaster) {
  const std::filesystem::path sample = std::filesystem::path(LUMARO_SOURCE_DIR) / "samples/sample.json";
  lm::host::LoadDocumentFile(host, sample);
  const lm::PageRef page = host.services().page->GetPageByIndex(3);
  const lm::host::Page* record = host.documents().FindPage(page);
  ASSERT_NE(record, nullptr);
  lm::host::RasterTarget raster(record->rect, 72);
  host.drawing().SetRaster(&raster);
  {
    lm::host::RecordingPort recorder;
    ASSERT_EQ(host.drawing().DrawPage(page, nullptr), 0);
    EXPECT_EQ(recorder.Of("DrawTextRun").size(), 4u);  // the title; body, the sans word, body
    EXPECT_EQ(recorder.Of("DrawCurvePath").size(), 4u);
    // Each text object is bracketed, and each run's style comes before it.
    EXPECT_EQ(recorder.Of("SetTextRunStyle").size(), 4u);
    EXPECT_GE(recorder.Of("BeginTextObject").size(), 1u);
    EXPECT_EQ(recorder.Of("BeginTextObject").size(), recorder.Of("EndTextObject").size());
    std::vector<std::string> order;
    for (const lm::host::DrawCall& call : recorder.calls())
      if (call.proc.find("Text") != std::string::npos) order.push_back(call.proc);
    ASSERT_GE(order.size(), 4u);
    EXPECT_EQ(order.front(), "BeginTextObject");
    EXPECT_EQ(order[1], "SetTextRunStyle");
    EXPECT_EQ(order.back(), "EndTextObject");
  }
  host.drawing().SetRaster(nullptr);
  auto count = [&](int x0, int y0, int x1, int y1, auto&& near) {
    int n = 0;
    for (int y = y0; y < y1; ++y)
      for (int x = x0; x < x1; ++x) n += near(raster.Rgb(x, y));
    return n;
  };
  auto like = [](int r, int g, int b) {
    return [=](lm::host::RgbPixel p) {
      return std::abs(p.r - r) < 24 && std::abs(p.g - g) < 24 && std::abs(p.b - b) < 24;
    };
  };
  const auto blue = like(40, 80, 200);
  // Thin 12-point strokes are mostly antialiased: dark and reddish will do.
  const auto black = [](lm::host::RgbPixel p) { return std::max({p.r, p.g, p.b}) < 110; };
  const auto red = [](lm::host::RgbPixel p) { return p.r > 160 && p.r - p.g > 60 && p.r - p.b > 60; };
  // The title fills the right part of its frame, and nothing of it is left
  // of the middle (24 points bold: about 290 points wide).
  EXPECT_GT(count(300, 72, 540, 112, blue), 400);
  EXPECT_EQ(count(72, 72, 200, 112, blue), 0);
  // The body line: black serif letters and the red sans word among them.
  EXPECT_GT(count(200, 144, 540, 170, black), 60);
  EXPECT_GT(count(430, 144, 465, 170, red), 8);  // "sans" sits right of the middle
  EXPECT_EQ(count(200, 144, 400, 170, red), 0);
  EXPECT_EQ(count(72, 144, 200, 240, black), 0);
  // Paper between the two texts.
  EXPECT_EQ(count(72, 120, 540, 140, like(255, 255, 255)), 468 * 20);
}

int32_t Mine(int32_t) { return 42; }
int32_t MyDrawable(lm::ObjectRef) { return 0; }

TEST_F(DrawTextTest, PortHooksAreUndoneWholeAlsoWhereAFieldWasNull) {
  lm::HostProcs& procs = host.procs();
  lm::DrawPortProcs& live = *host.globals().hostContext->drawPort;
  live.ModeQuery = nullptr;  // a field nobody filled
  const lm::DrawPortProcs before = live;
  lm::DrawPortProcs* port = procs.BeginPortHooks();
  ASSERT_EQ(port, &live);
  port->ModeQuery = &Mine;
  port->DrawRect = nullptr;
  {
    lm::DrawPortProcs* inner = procs.BeginPortHooks();  // hooks nest
    inner->StrokeQuery = &Mine;
    procs.RestoreDrawProcs();
    EXPECT_NE(live.StrokeQuery, &Mine);
    EXPECT_EQ(live.ModeQuery, &Mine);
  }
  procs.RestoreDrawProcs();
  EXPECT_EQ(live.ModeQuery, nullptr);
  EXPECT_EQ(std::memcmp(&live, &before, sizeof live), 0);
  // A restore without a begin leaves the standard port.
  procs.RestoreDrawProcs();
  EXPECT_EQ(std::memcmp(host.globals().hostContext->drawPort, host.globals().standardDrawPort, sizeof live), 0);

  lm::ViewProcs* view = procs.BeginViewHooks();
  ASSERT_EQ(view, host.globals().hostContext->viewProcs);
  view->IsObjectDrawable = &MyDrawable;
  procs.EndViewHooks();
  EXPECT_EQ(std::memcmp(host.globals().hostContext->viewProcs, &host.drawing().standardViewProcs(), sizeof *view), 0);
}

TEST_F(DrawTextTest, DrawingStateSavesNest) {
  lm::HostProcs& procs = host.procs();
  lm::DrawState& state = *host.globals().hostContext->drawState;
  const lm::Fixed width = state.penWidth;
  ASSERT_EQ(procs.SaveDrawingState(), 0);
  state.penWidth = DrawTextF(7);
  state.font = 3;
  ASSERT_EQ(procs.SaveDrawingState(), 0);
  state.penWidth = DrawTextF(9);
  procs.RestoreDrawingState(0);
  EXPECT_EQ(state.penWidth, DrawTextF(7));
  procs.RestoreDrawingState(0);
  EXPECT_EQ(state.penWidth, width);
  EXPECT_NE(state.font, 3);
  procs.RestoreDrawingState(0);  // nothing saved: nothing changes
  EXPECT_EQ(state.penWidth, width);
}

}  // namespace

// A run in a family's Unicode face draws each UTF-8 character's glyph from
// the face's Unicode map (a stray byte: the missing glyph), and tracking
// moves whole characters, each its own run.
TEST_F(DrawTextTest, Utf8TextDrawsTheGlyphsOfItsCharactersAndTracksWholeCharacters) {
  const lm::host::FontEntry* unicode = fonts().FindByName("DejaVu Sans Unicode");
  ASSERT_NE(unicode, nullptr);
  const std::string chars = "\xE2\x9F\xA8\xE2\x88\x98\xFF\xC3\xA9\xE2\x88\x86";  // ⟨ ∘ stray é ∆
  const char32_t want[] = {0x27E8, 0x2218, 0, 0xE9, 0x2206};
  const std::shared_ptr<platform::FontFace> face = fonts().FaceOf(unicode->number, 0);
  ASSERT_NE(face, nullptr);
  const std::vector<lm::host::ShapedGlyph> glyphs = fonts().Shape(unicode->number, 0, 12, chars);
  ASSERT_EQ(glyphs.size(), std::size(want));
  for (size_t i = 0; i < glyphs.size(); ++i) {
    const uint32_t glyph = want[i] != 0 ? face->GlyphIndex(want[i]) : 0;
    if (want[i] != 0) {
      EXPECT_NE(glyph, 0u) << "the face draws U+" << std::hex << uint32_t(want[i]);
    }
    EXPECT_EQ(glyphs[i].glyph, glyph) << i;
  }
  auto object = TextObject(chars, {DrawTextF(0), DrawTextF(0), DrawTextF(100), DrawTextF(400)}, 0, unicode->number);
  for (lm::TextStyle& s : object.editExtras().text.styles) s.kerning = DoubleToFixed(2);
  const std::vector<lm::host::TextRun> runs = lm::host::LayOutTextObject(fonts(), object);
  const char* const texts[] = {"\xE2\x9F\xA8", "\xE2\x88\x98", "\xFF", "\xC3\xA9", "\xE2\x88\x86"};
  ASSERT_EQ(runs.size(), std::size(texts));
  double pen = 0;
  for (size_t i = 0; i < runs.size(); ++i) {
    EXPECT_EQ(runs[i].text, texts[i]) << i;
    EXPECT_NEAR(FixedToDouble(runs[i].pen.h), pen, 0.01) << i;
    pen += Width(runs[i]) + 2;
  }
  // The outline drawn for a character is its glyph's.
  lm::host::GlyphOutlines out;
  ASSERT_TRUE(lm::host::OutlineTextRun(fonts(), runs[1], out));
  const platform::GlyphPath ring = fonts().GlyphOutline(unicode->number, 0, 12, face->GlyphIndex(0x2218));
  const auto moves =
      std::count_if(ring.begin(), ring.end(), [](const platform::OutlineSegment& g) { return g.kind == g.kMove; });
  EXPECT_GT(moves, 0);
  EXPECT_EQ(out.counts.size(), size_t(moves)) << "the ring operator's contours";
}
