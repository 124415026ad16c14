// The text ruler: its layout on a recording canvas, what it reads of the
// text (vertical text, stored rulers of any count), and editing with the
// pointer through played scripts on the Type palette's ruler: indents, tab
// stops added, moved and dragged off, the default interval, the Tabs
// dialog, refusals, the all-or-nothing change of several paragraphs, undo.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/alerts.h"
#include "host/documents.h"
#include "host/text.h"
#include "host/ui.h"
#include "host/ui_status.h"
#include "platform/cursors.h"
#include "platform/gdi.h"
#include "platform/menu_items.h"
#include "platform/windows.h"
#include "ruler_editing.h"
#include "ruler_place.h"
#include "text_ruler.h"
#include "type_palette.h"
#include "type_tool.h"
#include "vertical_ruler.h"

namespace {

using namespace lm::fontstyler;
using namespace fontstyler_test;
using lm::Fixed;
using lm::TabStop;

constexpr const char* kRulerText = "/pages/0/layers/0/objects/0";
constexpr Fixed Points(double points) { return Fixed(points * 65536); }

// --- layout on a recording canvas

struct Drawn {
  std::string what;
  int32_t x;
  int32_t kind;
  bool mixed;
  bool operator==(const Drawn&) const = default;
};
class RecordingCanvas : public RulerCanvas {
 public:
  std::vector<Drawn> drawn;
  void Face(const lm::Rect16&, const lm::Rect16& strip) override { drawn.push_back({"face", strip.right, 0, false}); }
  void Indent(IndentHit marker, int32_t x, int32_t, bool mixed) override {
    drawn.push_back({"indent", x, marker, mixed});
  }
  void Tab(int16_t kind, int32_t x, int32_t, bool mixed) override { drawn.push_back({"tab", x, kind, mixed}); }
  void DefaultMark(int32_t x, int32_t) override { drawn.push_back({"mark", x, 0, false}); }
  void Underline(int32_t x, int32_t) override { drawn.push_back({"underline", x, 0, false}); }
  std::vector<Drawn> Only(const std::string& what) const {
    std::vector<Drawn> out;
    for (const Drawn& d : drawn)
      if (d.what == what) out.push_back(d);
    return out;
  }
};

Ruler RulerAt(std::initializer_list<double> positions, int16_t kind = 0) {
  Ruler ruler = NewRuler();
  for (double at : positions) ruler.tabs.push_back(TabStop{Points(at), kind, 0, 0});
  return ruler;
}

// The text starts this far into the ruler's item.
constexpr int32_t kTextStart = 10;

RulerReading Reading(std::vector<Ruler> paragraphs, double width = 200) {
  RulerReading reading;
  reading.shown = true;
  reading.start = kTextStart;
  reading.hasFormat = true;
  reading.length = Points(width);
  reading.paragraphs = std::move(paragraphs);
  reading.interval = reading.paragraphs.front().header.tabInterval;
  reading.tabs = MergeTabs(reading.paragraphs);
  return reading;
}

TEST(TextRulerLayout, WhatTheRulerDraws) {
  const lm::Rect16 item{0, 0, 16, 300};  // top, left, bottom, right
  // Tab markers by their pictures' left edge, three pixels before the stem;
  // default marks two pixels before theirs.
  const int32_t x0 = kTextStart;
  struct Case {
    const char* name;
    RulerReading reading;
    int32_t selected;
    std::vector<Drawn> tabs;
    std::vector<int32_t> marks;
  };
  Ruler right = RulerAt({36}, 2);
  std::vector<double> twelve;
  const Case cases[] = {
      {"no tab stops: default marks from one interval on", Reading({RulerAt({})}), 0, {}, {36, 72, 108, 144, 180}},
      {"36 and 72 against 36",
       Reading({RulerAt({36, 72}), RulerAt({36})}),
       0,
       {{"tab", x0 + 33, 0, false}, {"tab", x0 + 69, 0, true}},
       {108, 144, 180}},
      {"a shared position takes the first paragraph's kind",
       Reading({right, RulerAt({36})}),
       0,
       {{"tab", x0 + 33, 2, false}},
       {72, 108, 144, 180}},
  };
  for (const Case& c : cases) {
    RecordingCanvas canvas;
    LayOutRuler(c.reading, item, Points(1), c.selected, 0, canvas);
    EXPECT_EQ(canvas.Only("tab"), c.tabs) << c.name;
    std::vector<int32_t> marks;
    for (const Drawn& d : canvas.Only("mark")) marks.push_back(d.x + 2 - x0);
    EXPECT_EQ(marks, c.marks) << c.name;
    EXPECT_EQ(canvas.Only("indent").size(), 3u) << c.name;
  }
  // Twelve tab stops draw twelve markers; a selected one keeps its underline
  // on every drawing; an interval being dragged replaces the ruler's.
  Ruler many = NewRuler();
  for (int i = 1; i <= 12; ++i) many.tabs.push_back(TabStop{Points(i * 10), 0, 0, 0});
  for (int round = 0; round < 2; ++round) {
    RecordingCanvas canvas;
    LayOutRuler(Reading({many}), item, Points(1), kTabMarker + 3, 0, canvas);
    EXPECT_EQ(canvas.Only("tab").size(), 12u);
    ASSERT_EQ(canvas.Only("underline").size(), 1u);
    EXPECT_EQ(canvas.Only("underline")[0].x, x0 + 27);
  }
  RecordingCanvas dragged;
  LayOutRuler(Reading({RulerAt({})}), item, Points(1), 0, Points(50), dragged);
  EXPECT_EQ(dragged.Only("mark").size(), 3u);  // 50, 100, 150 below 195
  // Nothing to show: the face alone, without a strip.
  RecordingCanvas empty;
  LayOutRuler(RulerReading{}, item, Points(1), 0, 0, empty);
  ASSERT_EQ(empty.drawn.size(), 1u);
  EXPECT_EQ(empty.drawn[0].x, item.left);
  // A text whose end lies beyond the ruler's reach ends at 30000 pixels.
  RecordingCanvas wide;
  LayOutRuler(Reading({RulerAt({})}, 40000), item, Points(1), 0, 0, wide);
  EXPECT_EQ(wide.drawn[0].x, 30000);
}

// --- the ruler on the palette, worked by played scripts

// "One\rTwo\rThree" in a frame 300 points wide.
json RulerDocument(json rulers = json::array(), json formatRulers = json::array()) {
  json text = TextObject(72, "One\rTwo\rThree", {{0, false}});
  text["frame"] = {72, 72, 172, 372};
  text["bounds"] = {72, 72, 172, 372};
  json& content = text["content"];
  content["paragraphs"] =
      json::array({{{"first", 0}, {"format", 0}}, {{"first", 4}, {"format", 0}}, {{"first", 8}, {"format", 0}}});
  if (!rulers.empty()) {
    content["rulers"] = rulers;
    json formats = json::array();
    for (const json& ruler : formatRulers) formats.push_back({{"alignment", 0}, {"ruler", ruler}});
    content["formats"] = formats;
    for (size_t p = 0; p < 3; ++p) content["paragraphs"][p]["format"] = std::min(p, formats.size() - 1);
  }
  return DocumentOf(json::array({text}));
}

json TabsJson(std::initializer_list<double> positions, int kind = 0) {
  json tabs = json::array();
  for (double at : positions) tabs.push_back({{"position", at}, {"kind", kind}});
  return {{"interval", 36.0}, {"tabs", tabs}};
}

class TextRulerEditing : public testing::Test {
 protected:
  ~TextRulerEditing() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  void Load(const json& document) {
    host_.Start({"fontstyler"});
    lm::host::LoadDocumentText(host(), document.dump());
    // The ruler's reading is also called here, outside the loaded module.
    lm::ModuleHostProcs = &host().procs();
    lm::ModuleHostGlobals = &host().globals();
  }
  lm::host::Host& host() { return host_.host(); }
  // Plays the steps with the palette open and paragraphs [from, to) of the text in edit.
  std::string Play(const std::string& steps, int32_t from = 0, int32_t to = 5) {
    return PlaySteps(R"({"edit": ")" + std::string(kRulerText) + R"(", "range": [)" + std::to_string(from) + ", " +
                     std::to_string(to) + R"(]}, {"menu": ["Palettes", "Type Palette"]})" +
                     (steps.empty() ? "" : ", " + steps));
  }
  std::string PlaySteps(const std::string& steps) {
    const std::string script = "[" + steps + "]";
    try {
      lm::host::PlayScript(host(), lm::host::ParsePlayScript(json::parse(script)));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }
  // Where the text starts on the palette's ruler item, as the ruler places
  // it (the palette opened for it when it is not open).
  int32_t Start() {
    if (host().procs().FindPalette(kTypeOwner, kTypePaletteState) == nullptr) {
      EXPECT_EQ(PlaySteps(R"({"menu": ["Palettes", "Type Palette"]})"), "");
    }
    return RulerTextStart(lm::host::ObjectAtPath(host(), kRulerText), false);
  }
  // The ruler item's pixel of a position.
  std::string At(double position, int y) {
    return "[" + std::to_string(Start() + int(position)) + ", " + std::to_string(y) + "]";
  }
  std::string Press(double position, int y) { return R"({"dialog": [1205, {"press": )" + At(position, y) + "}]}"; }
  std::string Move(double position, int y) { return R"({"dialog": [1205, {"move": )" + At(position, y) + "}]}"; }
  std::string Release(double position, int y) { return R"({"dialog": [1205, {"release": )" + At(position, y) + "}]}"; }
  std::string Click(double position, int y) { return R"({"dialog": [1205, {"at": )" + At(position, y) + "}]}"; }
  std::string Drag(double from, double to, int y = 8) { return Press(from, y) + ", " + Release(to, y); }

  lm::host::DrawingObject* Text() { return host().documents().Single(lm::host::ObjectAtPath(host(), kRulerText)); }
  // Each paragraph's ruler: its interval and tab stops as "kind@position leader".
  std::vector<std::string> Rulers() {
    host().text().EndEdit();
    std::vector<std::string> out;
    const lm::host::TextContent& content = Text()->extras().text;
    for (const auto& span : lm::host::text::ParagraphsOf(content, 0, int32_t(content.chars.size()))) {
      const lm::ParagraphFormat format =
          lm::host::text::FormatOf(content, lm::host::text::FormatIndexAt(content, span.from));
      if (format.rulerIndex == 0) {
        out.push_back("none");
        continue;
      }
      // The stored bytes as they are, in their order.
      const auto& bytes = content.rulers[format.rulerIndex - 1];
      lm::RulerRecord header;
      std::memcpy(&header, bytes.data(), sizeof header);
      std::string text = std::to_string(header.tabInterval >> 16) + ":";
      for (int16_t i = 0; i < header.tabCount; ++i) {
        TabStop tab;
        std::memcpy(&tab, bytes.data() + sizeof header + size_t(i) * sizeof tab, sizeof tab);
        text += " " + std::to_string(tab.kind) + "@" + std::to_string(tab.position / 65536.0).substr(0, 5);
        if (tab.leader != 0) text += "'" + std::string(1, char(tab.leader));
      }
      out.push_back(text);
    }
    return out;
  }
  lm::ParagraphFormat FormatAt(int32_t offset) {
    host().text().EndEdit();
    const lm::host::TextContent& content = Text()->extras().text;
    return lm::host::text::FormatOf(content, lm::host::text::FormatIndexAt(content, offset));
  }
  size_t Beeps() { return host().alerts().beepCount(); }
  size_t Alerts() { return host().alerts().shown().size(); }

  lm::testing::ModuleHost host_;
};

TEST_F(TextRulerEditing, AClickInFreeSpaceAddsATabStopToTheSelectedParagraphsAsOneStep) {
  Load(RulerDocument());
  ASSERT_EQ(Play(Press(108, 8) + ", " + Release(108, 8)), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 0@108.0", "36: 0@108.0", "none"}));
  ASSERT_EQ(Play(R"({"undo": 1})"), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"none", "none", "none"}));
  // A held button drags the new tab stop on.
  ASSERT_EQ(Play(Press(108, 8) + ", " + Move(120, 8) + ", " + Release(130, 8)), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 0@130.0", "36: 0@130.0", "none"}));
}

TEST_F(TextRulerEditing, IndentMarkersDragWithinEighteenPointsOfTheRightMargin) {
  Load(RulerDocument());
  // The left margin marker sits on the ruler's bottom edge; the first line goes with it.
  ASSERT_EQ(Play(Press(0, 14) + ", " + Move(20, 14) + ", " + Release(36, 14)), "");
  EXPECT_EQ(FormatAt(0).leftMargin, Points(36));
  EXPECT_EQ(FormatAt(0).firstLine, Points(36));
  EXPECT_EQ(FormatAt(5).leftMargin, Points(36));
  EXPECT_EQ(FormatAt(9).leftMargin, 0) << "the third paragraph is not selected";
  // The first-line marker hangs above it and goes alone, no closer than 18 pt to the right margin.
  ASSERT_EQ(Play(Press(36, 5) + ", " + Release(400, 5)), "");
  EXPECT_EQ(FormatAt(0).firstLine, Points(300 - 18));
  EXPECT_EQ(FormatAt(0).leftMargin, Points(36));
  // The right margin stops 18 pt after the greater indent.
  ASSERT_EQ(Play(Press(300, 8) + ", " + Release(10, 8)), "");
  EXPECT_EQ(FormatAt(0).rightMargin, Points(300 - (300 - 18) - 18));
}

TEST_F(TextRulerEditing, TabStopsMoveAndGoOffTheRuler) {
  Load(RulerDocument(json::array({TabsJson({36, 72, 108}), TabsJson({36}, 3)}), json::array({0, 1})));
  // The first of three beyond the third becomes the last.
  ASSERT_EQ(Play(Drag(36, 150), 0, 2), "");
  EXPECT_EQ(Rulers()[0], "36: 0@72.00 0@108.0 0@150.0");
  // Dragged above the ruler and released there: removed; brought back first: kept.
  ASSERT_EQ(Play(Press(72, 8) + ", " + Move(72, -4) + ", " + Release(80, 8), 0, 2), "");
  EXPECT_EQ(Rulers()[0], "36: 0@80.00 0@108.0 0@150.0");
  ASSERT_EQ(Play(Press(80, 8) + ", " + Release(80, -4), 0, 2), "");
  EXPECT_EQ(Rulers()[0], "36: 0@108.0 0@150.0");
  EXPECT_EQ(Rulers()[1], "36: 3@36.00") << "the other paragraphs keep theirs";
}

TEST_F(TextRulerEditing, ASharedTabStopMovesInEveryParagraphAndAMixedOneIsAddedToTheOthers) {
  json first = TabsJson({36, 72});
  first["tabs"][0]["kind"] = 2;
  first["tabs"][0]["leader"] = 46;
  Load(RulerDocument(json::array({first, TabsJson({36})}), json::array({0, 1})));
  ASSERT_EQ(Play(Drag(36, 50)), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 2@50.00'. 0@72.00", "36: 2@50.00'.", "36: 0@36.00"}));
  ASSERT_EQ(Play(Drag(72, 90)), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 2@50.00'. 0@90.00", "36: 2@50.00'. 0@90.00", "36: 0@36.00"}));
  ASSERT_EQ(Play(R"({"undo": 2})"), "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 2@36.00'. 0@72.00", "36: 0@36.00", "36: 0@36.00"}));
}

TEST_F(TextRulerEditing, DraggingADefaultMarkSetsTheInterval) {
  struct Case {
    double to;
    const char* ruler;
  };
  for (const Case& c : {Case{50, "25:"}, Case{20, "18:"}}) {
    Load(RulerDocument());
    // The second mark stands at 72; the marks are hit near the bottom edge.
    ASSERT_EQ(Play(Press(72, 12) + ", " + Release(c.to, 12)), "") << c.to;
    EXPECT_EQ(Rulers()[0], c.ruler) << c.to;
  }
}

TEST_F(TextRulerEditing, RefusedClicksAndLockedTextChangeNothing) {
  Load(RulerDocument());
  const size_t beeps = Beeps();
  // Past the text's end, at the edge of the right margin marker's reach and of the indents'.
  ASSERT_EQ(Play(Click(330, 8)), "");
  ASSERT_EQ(Play(Click(293, 8)), "");
  ASSERT_EQ(Play(Click(7, 8)), "");
  EXPECT_EQ(Beeps(), beeps + 3);
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"none", "none", "none"}));
}

TEST_F(TextRulerEditing, LockedTextGetsTheAlertAndKeepsItsRulers) {
  json document = RulerDocument();
  document["pages"][0]["layers"][0]["objects"][0]["flags"] = json::array({"locked"});
  Load(document);
  const size_t alerts = Alerts();
  ASSERT_EQ(Play(Click(108, 8)), "");
  EXPECT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"none", "none", "none"}));
}

// The ruler block grows by 8 + 24 bytes for each paragraph's ruler of one
// tab stop: refused when it would take the second paragraph's.
int16_t (*realResize)(lm::MemBlock*, uint32_t) = nullptr;
int16_t RefusingResize(lm::MemBlock* block, uint32_t size) {
  if (size == 4 + 2 * (8 + lm::RulerSize(1))) return -108;
  return realResize(block, size);
}

TEST_F(TextRulerEditing, ABlockThatCannotGrowChangesNoParagraph) {
  Load(RulerDocument(json::array({TabsJson({36})}), json::array({0})));
  realResize = host().procs().ResizeMemBlock;
  host().procs().ResizeMemBlock = &RefusingResize;
  const size_t alerts = Alerts();
  const std::string played = Play(Drag(36, 60), 0, 12);
  host().procs().ResizeMemBlock = realResize;
  // The alert says the drag was not done: the play fails at it.
  EXPECT_EQ(played,
            "action 1 (menu): Could not change the tab stops of the paragraphs because there is not enough memory. "
            "(Error -108)");
  EXPECT_EQ(Alerts(), alerts + 1);
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 0@36.00", "36: 0@36.00", "36: 0@36.00"}));
}

TEST_F(TextRulerEditing, TheTabsDialogSetsKindPositionAndLeader) {
  Load(RulerDocument(json::array({TabsJson({36, 72})}), json::array({0})));
  // The kind alone keeps the position and the leader.
  ASSERT_EQ(
      Play(R"({"dialog": [1205, {"double-click": )" + At(36, 8) + R"(}]}, {"dialog": [2213]}, {"dialog": [1]})", 0, 2),
      "");
  EXPECT_EQ(Rulers()[0], "36: 3@36.00 0@72.00");
  // A position past the next tab stop reorders; the leader is stored as its byte.
  ASSERT_EQ(Play(R"({"dialog": [1205, {"double-click": )" + At(36, 8) +
                     R"(}]}, {"dialog": [2220, 108]}, {"dialog": [2222, "."]}, {"dialog": [1]})",
                 0, 2),
            "");
  EXPECT_EQ(Rulers()[0], "36: 0@72.00 3@108.0'.");
  // Out of range: refused with a beep; Cancel changes nothing. (The
  // document measures in points.)
  const size_t beeps = Beeps();
  ASSERT_EQ(
      Play(R"({"dialog": [1205, {"double-click": )" + At(72, 8) + R"(}]}, {"dialog": [2220, 4097]}, {"dialog": [2]})",
           0, 2),
      "");
  EXPECT_EQ(Beeps(), beeps + 1);
  EXPECT_EQ(Rulers()[0], "36: 0@72.00 3@108.0'.");
  // Delete on each leaves no tab stop; an empty leader is stored as 0.
  ASSERT_EQ(Play(R"({"dialog": [1205, {"double-click": )" + At(72, 8) + R"(}]}, {"dialog": [2224]})", 0, 2), "");
  ASSERT_EQ(
      Play(R"({"dialog": [1205, {"double-click": )" + At(108, 8) + R"(}]}, {"dialog": [2222, ""]}, {"dialog": [1]})", 0,
           2),
      "");
  EXPECT_EQ(Rulers()[0], "36: 3@108.0");
  ASSERT_EQ(Play(R"({"dialog": [1205, {"double-click": )" + At(108, 8) + R"(}]}, {"dialog": [2224]})", 0, 2), "");
  EXPECT_EQ(Rulers()[0], "36:");
}

int32_t invalidatedRulers = 0;
void (*realInvalidate)(lm::DialogWindow*, int32_t) = nullptr;
void CountingInvalidate(lm::DialogWindow* window, int32_t item) {
  if (item == kRulerItem) ++invalidatedRulers;
  realInvalidate(window, item);
}

TEST_F(TextRulerEditing, TheRulerRepaintsOnlyWhenWhatItShowsChanged) {
  Load(RulerDocument(json::array({TabsJson({36}), TabsJson({50})}), json::array({0, 1})));
  ASSERT_EQ(Play("", 1, -1), "");
  realInvalidate = host().procs().InvalidateDialogItem;
  host().procs().InvalidateDialogItem = &CountingInvalidate;
  struct Case {
    const char* name;
    int32_t from, to;
    int32_t repaints;
  };
  // The notices of each selection reach the palette, which refreshes its ruler.
  const Case cases[] = {
      {"the caret within its paragraph", 2, -1, 0},
      {"into a paragraph of other tab stops", 5, -1, 1},
      {"within that one", 6, -1, 0},
      {"two paragraphs whose tab stops differ", 0, 6, 1},
      {"the same mixed list again", 0, 6, 1},
  };
  for (const Case& c : cases) {
    invalidatedRulers = 0;
    const std::string played = PlaySteps(R"({"edit": ")" + std::string(kRulerText) + R"(", "range": [)" +
                                         std::to_string(c.from) + ", " + std::to_string(c.to) + "]}");
    EXPECT_EQ(played, "") << c.name;
    EXPECT_EQ(invalidatedRulers, c.repaints) << c.name;
  }
  // An edit repaints the ruler once: the module's own broadcast of the
  // change does not refresh it again.
  ASSERT_EQ(PlaySteps(R"({"edit": ")" + std::string(kRulerText) + R"(", "range": [0, 2]})"), "");
  invalidatedRulers = 0;
  ASSERT_EQ(Play(R"({"dialog": [1205, {"at": )" + At(108, 8) + "}]}", 0, 2), "");
  EXPECT_EQ(invalidatedRulers, 1);
  EXPECT_EQ(Rulers()[0], "36: 0@36.00 0@108.0");
  host().procs().InvalidateDialogItem = realInvalidate;
}

TEST_F(TextRulerEditing, StoredRulersOfAnyLengthAndVerticalText) {
  for (int count : {0, 1, 10, 11, 64}) {
    json tabs = json::array();
    for (int i = 0; i < count; ++i) tabs.push_back({{"position", 4.0 * (i + 1)}, {"kind", i % 5}});
    Load(RulerDocument(json::array({{{"interval", 36.0}, {"tabs", tabs}}}), json::array({0})));
    ASSERT_EQ(Play(""), "");
    const RulerReading reading = ReadCurrentRuler();
    ASSERT_TRUE(reading.shown) << count;
    EXPECT_EQ(reading.tabs.tabs.size(), size_t(count));
    RecordingCanvas canvas;
    LayOutRuler(reading, lm::Rect16{0, 0, 16, 666}, Points(1), 0, 0, canvas);
    EXPECT_EQ(canvas.Only("tab").size(), size_t(count));
  }
  // Tab stops stored out of order: those in order are shown, and reading
  // them leaves the text as it was.
  Load(RulerDocument(json::array({TabsJson({72, 36, 108})}), json::array({0})));
  ASSERT_EQ(Play(""), "");
  const RulerReading unordered = ReadCurrentRuler();
  ASSERT_EQ(unordered.tabs.tabs.size(), 2u);
  EXPECT_EQ(unordered.tabs.tabs[1].position, Points(108));
  EXPECT_EQ(Rulers()[0], "36: 0@72.00 0@36.00 0@108.0");
  // Vertical text shows nothing on the horizontal ruler, and a click there changes nothing.
  json document = RulerDocument();
  document["pages"][0]["layers"][0]["objects"][0]["content"]["flags"] = lm::kTextVertical;
  Load(document);
  ASSERT_EQ(Play(Click(108, 8)), "");
  EXPECT_FALSE(ReadCurrentRuler().shown);
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"none", "none", "none"}));
}

// A rotated text keeps its ruler: the strip is the unrotated frame's width,
// the markers stand where they do on the text unrotated, and a click adds a
// tab stop at the same place.
TEST_F(TextRulerEditing, RotatedTextShowsAndEditsItsUnrotatedRuler) {
  const auto drawn = [this](json document) {
    Load(document);
    EXPECT_EQ(Play(""), "");
    const RulerReading reading = ReadCurrentRuler();
    EXPECT_TRUE(reading.shown);
    RecordingCanvas canvas;
    LayOutRuler(reading, lm::Rect16{0, 0, 16, 666}, Points(1), 0, 0, canvas);
    std::vector<int32_t> tabs;
    for (const Drawn& d : canvas.Only("tab")) tabs.push_back(d.x);
    return std::make_pair(reading.length, tabs);
  };
  const json plain = RulerDocument(json::array({TabsJson({36, 100})}), json::array({0}));
  const auto [plainLength, plainTabs] = drawn(plain);
  ASSERT_EQ(plainTabs.size(), 2u);
  for (double degrees : {30.0, 90.0, 200.0}) {
    const double c = std::cos(degrees * M_PI / 180), s = std::sin(degrees * M_PI / 180);
    json rotated = plain;
    rotated["pages"][0]["layers"][0]["objects"][0]["transform"] = {c, s, 0, -s, c, 0, 150, -40, 1};
    const auto [length, tabs] = drawn(rotated);
    ASSERT_TRUE(Text()->extras().transform.has_value()) << degrees;
    EXPECT_EQ(length, plainLength) << degrees;
    EXPECT_EQ(tabs, plainTabs) << degrees;
    ASSERT_EQ(Play(Click(150, 8)), "") << degrees;
    EXPECT_EQ(Rulers()[0], "36: 0@36.00 0@100.0 0@150.0") << degrees;
  }
}

TEST_F(TextRulerEditing, ThePointerOverTheRulerSaysWhatAPressDoes) {
  Load(RulerDocument(json::array({TabsJson({36})}), json::array({0})));
  struct Case {
    double position;
    int y;
    const char* status;
    uint32_t cursor;
  };
  const Case cases[] = {
      {0, 14, "Drag to set the left indent.", 3402},
      {0, 5, "Drag to set the first line indent.", 3401},
      {300, 8, "Drag to set the right indent.", 3403},
      {36, 8, "Drag to move the tab stop; drag it off the ruler to remove it.", 3403},
      {72, 12, "Default tab stop. Click to add a tab stop.", 3403},
      {150, 8, "Click to add a left tab stop.", 3411},
  };
  const auto cursorModule = [] {
    platform::CursorInfo info;
    return platform::DescribeCursor(platform::GetCursor(), &info) && info.instance != nullptr
               ? std::string(info.instance->name)
               : std::string();
  };
  for (const Case& c : cases) {
    ASSERT_EQ(Play(Move(c.position, c.y)), "") << c.status;
    EXPECT_EQ(host().ui().status().field(3), c.status);
    EXPECT_EQ(platform::CurrentCursorId(), c.cursor) << c.status;
    EXPECT_EQ(cursorModule(), "fontstyler") << c.status;
  }
  ASSERT_EQ(Play(R"({"dialog": [2321, {"arrow": 2323, "choose": "Decimal Tab"}]}, )" + Move(150, 8)), "");
  EXPECT_EQ(host().ui().status().field(3), "Click to add a decimal tab stop.");
  EXPECT_EQ(platform::CurrentCursorId(), 3411u + 3);
  // The palette had the menu draw its own items: the chosen fourth row is highlighted.
  const platform::HBITMAP menu = platform::LastPopupMenuPicture();
  ASSERT_NE(menu, nullptr);
  platform::BITMAP size{};
  platform::GetObjectA(menu, sizeof size, &size);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old = platform::SelectObject(dc, menu);
  const int row = size.bmHeight / 5;
  EXPECT_EQ(platform::GetPixel(dc, 1, 3 * row + 1), platform::GetSysColor(platform::COLOR_HIGHLIGHT));
  EXPECT_EQ(platform::GetPixel(dc, 1, 2 * row + 1), platform::GetSysColor(platform::COLOR_BTNFACE));
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  // Beyond the ruler's strip the pointer is the arrow again.
  ASSERT_EQ(Play(Move(400, 8)), "");
  EXPECT_EQ(platform::CurrentCursorId(), platform::IDC_ARROW);
}

// A notice that puts another text in edit while a tab stop is dragged.
lm::host::Host* switchingHost = nullptr;
uint8_t (*realButtonDown)() = nullptr;
uint8_t SwitchingButtonDown() {
  if (switchingHost != nullptr) {
    lm::host::Host& host = *switchingHost;
    switchingHost = nullptr;
    host.text().UserEdit(lm::host::ObjectAtPath(host, "/pages/0/layers/0/objects/1"), 0, 5);
  }
  return realButtonDown();
}

TEST_F(TextRulerEditing, ADragWhoseTextIsNoLongerInEditChangesNothing) {
  // Two texts of the same paragraphs and rulers.
  json document = RulerDocument(json::array({TabsJson({36})}), json::array({0}));
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects.push_back(objects[0]);
  Load(document);
  realButtonDown = host().procs().IsMouseButtonDown;
  host().procs().IsMouseButtonDown = &SwitchingButtonDown;
  switchingHost = &host();
  const std::string played = Play(Press(36, 8) + ", " + Move(60, 8) + ", " + Release(80, 8));
  host().procs().IsMouseButtonDown = realButtonDown;
  EXPECT_EQ(switchingHost, nullptr) << "the drag asked for the button";
  EXPECT_EQ(played, "");
  EXPECT_EQ(Rulers(), (std::vector<std::string>{"36: 0@36.00", "36: 0@36.00", "36: 0@36.00"}));
  const lm::host::TextContent& other =
      host().documents().Single(lm::host::ObjectAtPath(host(), "/pages/0/layers/0/objects/1"))->extras().text;
  EXPECT_TRUE(other.rulers == Text()->extras().text.rulers) << "the other text keeps its rulers too";
}

// While a marker is dragged the ruler is drawn with it where the pointer
// has it: a tab stop moved (or gone while above the ruler), a left margin
// taking the first-line indent along.
TEST_F(TextRulerEditing, ADraggedMarkerIsDrawnWhereThePointerHasIt) {
  Load(RulerDocument(json::array({TabsJson({36})}), json::array({0})));
  ASSERT_EQ(Play(""), "");
  ASSERT_EQ(host().procs().SetEditObject(lm::host::ObjectAtPath(host(), kRulerText)), 0);
  const RulerReading reading = ReadOpenRuler();
  ASSERT_TRUE(reading.shown);
  platform::HDC screen = platform::GetDC(nullptr);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(screen, 400, 16);
  platform::ReleaseDC(nullptr, screen);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  // Ink at a position's stem, 5 pixels above the marker row's foot, drawn at (20, 0).
  const auto inkAt = [&](const RulerDrag* drag, int position) {
    DrawHorizontalRuler(dc, lm::Rect16{0, 20, 16, 380}, 0, drag);
    return platform::GetPixel(dc, 20 + reading.start + position, 16 - 2 - 5) == platform::RGB(0, 0, 0);
  };
  EXPECT_TRUE(inkAt(nullptr, 36));
  EXPECT_FALSE(inkAt(nullptr, 100));
  const RulerDrag moved{kTabMarker, Points(36), Points(100), false};
  EXPECT_FALSE(inkAt(&moved, 36));
  EXPECT_TRUE(inkAt(&moved, 100));
  const RulerDrag off{kTabMarker, Points(36), Points(100), true};
  EXPECT_FALSE(inkAt(&off, 36));
  EXPECT_FALSE(inkAt(&off, 100));
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::DeleteObject(bitmap);

  const RulerReading left = DraggedReading(reading, RulerDrag{kHitLeftMargin, 0, Points(20), false});
  EXPECT_EQ(left.indents.left, Points(20));
  EXPECT_EQ(left.indents.firstLine, reading.indents.firstLine + Points(20) - reading.indents.left);
  const RulerReading first = DraggedReading(reading, RulerDrag{kHitFirstLine, 0, Points(30), false});
  EXPECT_EQ(first.indents.firstLine, Points(30));
  EXPECT_EQ(first.indents.left, reading.indents.left);
  // A tab stop dragged beyond another takes its place in order.
  Load(RulerDocument(json::array({TabsJson({36, 72})}), json::array({0})));
  ASSERT_EQ(Play(""), "");
  ASSERT_EQ(host().procs().SetEditObject(lm::host::ObjectAtPath(host(), kRulerText)), 0);
  const RulerReading two = DraggedReading(ReadOpenRuler(), RulerDrag{kTabMarker, Points(36), Points(90), false});
  ASSERT_EQ(two.tabs.tabs.size(), 2u);
  EXPECT_EQ(two.tabs.tabs[0].position, Points(72));
  EXPECT_EQ(two.tabs.tabs[1].position, Points(90));
}

// The guide line over the document while a marker is dragged: one column
// of the host's main window inverted at the pointer, gone with the drag.
std::vector<std::vector<platform::COLORREF>> gGuideRows;
lm::host::Host* gGuideHost = nullptr;
std::vector<platform::COLORREF> MainWindowRow() {
  auto* window = static_cast<platform::HWND>(gGuideHost->procs().GetMainWindow());
  platform::HDC dc = platform::GetDC(window);
  std::vector<platform::COLORREF> row;
  for (int x = 0; x < 600; ++x) row.push_back(platform::GetPixel(dc, x, 50));
  platform::ReleaseDC(window, dc);
  return row;
}
uint8_t GuideWatchingButtonDown() {
  const uint8_t down = realButtonDown();
  if (down != 0) gGuideRows.push_back(MainWindowRow());
  return down;
}

TEST_F(TextRulerEditing, ADragShowsOneGuideColumnOverTheDocumentUntilItEnds) {
  Load(RulerDocument(json::array({TabsJson({36})}), json::array({0})));
  gGuideHost = &host();
  const std::vector<platform::COLORREF> before = MainWindowRow();
  realButtonDown = host().procs().IsMouseButtonDown;
  host().procs().IsMouseButtonDown = &GuideWatchingButtonDown;
  gGuideRows.clear();
  const std::string played = Play(Press(36, 8) + ", " + Move(100, 8) + ", " + Move(120, 8) + ", " + Release(120, 8));
  host().procs().IsMouseButtonDown = realButtonDown;
  EXPECT_EQ(played, "");
  ASSERT_GE(gGuideRows.size(), 2u);
  std::vector<int> columns;
  for (int x = 0; x < 600; ++x)
    if (gGuideRows.back()[size_t(x)] != before[size_t(x)]) columns.push_back(x);
  EXPECT_EQ(columns.size(), 1u) << "one column inverted while the button is held";
  EXPECT_EQ(MainWindowRow(), before) << "the column is put back when the drag ends";
  EXPECT_EQ(Rulers()[0], "36: 0@120.0");
}

}  // namespace

// Vertical text (with double-byte text on) has the vertical ruler: Ctrl+Alt+W
// opens its window beside the palette, its item shows the horizontal
// ruler's markers standing (a tab stop a row down the item, at its distance
// from the text's top), and a press there adds a tab stop, as one step,
// where the press was along the item.
TEST_F(TextRulerEditing, VerticalTextHasItsRulerStandingInItsOwnWindow) {
  json document = RulerDocument(json::array({TabsJson({36})}), json::array({0}));
  document["pages"][0]["layers"][0]["objects"][0]["content"]["flags"] = lm::kTextVertical;
  host().globals().doubleByteText = 1;
  Load(document);
  static constexpr const char* kToggle = R"({"key": "W", "modifiers": ["control", "alt"]})";
  ASSERT_EQ(Play(kToggle), "");
  ASSERT_NE(VerticalRulerWindow(), nullptr);
  // The text's top on the standing item, as the ruler places it in its
  // window docked beside the view.
  const int32_t top = RulerTextStart(lm::host::ObjectAtPath(host(), kRulerText), true);
  const std::string at = "[8, " + std::to_string(top + 60) + "]";
  ASSERT_EQ(
      PlaySteps(R"({"edit": ")" + std::string(kRulerText) + R"(", "range": [0, 5]}, {"dialog": [1206, {"press": )" +
                at + R"(}]}, {"dialog": [1206, {"release": )" + at + "}]}"),
      "");
  EXPECT_EQ(Rulers()[0], "36: 0@36.00 0@60.00");
  ASSERT_EQ(Play(""), "");
  EXPECT_FALSE(ReadCurrentRuler().shown);
  const RulerReading reading = ReadCurrentRuler(true);
  ASSERT_TRUE(reading.shown);
  EXPECT_EQ(reading.length, Points(100));  // the frame's height

  platform::HDC screen = platform::GetDC(nullptr);
  platform::HBITMAP bitmap = platform::CreateCompatibleBitmap(screen, 16, 200);
  platform::ReleaseDC(nullptr, screen);
  platform::HDC dc = platform::CreateCompatibleDC(nullptr);
  platform::HGDIOBJ old = platform::SelectObject(dc, bitmap);
  // The item drawn at (0, 20), 16 wide: a stem runs across at its row, 5
  // pixels in from the markers' edge.
  DrawVerticalRuler(dc, lm::Rect16{20, 0, 180, 16}, 0);
  const auto inkAt = [&](int position) {
    return platform::GetPixel(dc, 16 - 2 - 5, 20 + top + position) == platform::RGB(0, 0, 0);
  };
  EXPECT_TRUE(inkAt(36));
  EXPECT_TRUE(inkAt(60));
  EXPECT_FALSE(inkAt(80));
  EXPECT_FALSE(platform::GetPixel(dc, 20 + top + 36, 16 - 2 - 5) == platform::RGB(0, 0, 0));
  platform::SelectObject(dc, old);
  platform::DeleteDC(dc);
  platform::DeleteObject(bitmap);

  // The pointer over it: the standing cursors, the same status texts.
  struct Over {
    int x, y;
    const char* status;
    uint32_t cursor;
  };
  for (const Over& o : {Over{8, top + 36, "Drag to move the tab stop; drag it off the ruler to remove it.", 3423},
                        Over{8, top + 80, "Click to add a left tab stop.", 3431}}) {
    const std::string over = "[" + std::to_string(o.x) + ", " + std::to_string(o.y) + "]";
    // Hidden and shown again, so that the pointer's step goes to its
    // window, docked again.
    ASSERT_EQ(PlaySteps(std::string(kToggle) + ", " + kToggle), "");
    ASSERT_EQ(PlaySteps(R"({"edit": ")" + std::string(kRulerText) +
                        R"(", "range": [0, 5]}, {"dialog": [1206, {"move": )" + over + "}]}"),
              "")
        << o.status;
    EXPECT_EQ(host().ui().status().field(3), o.status);
    EXPECT_EQ(platform::CurrentCursorId(), o.cursor) << o.status;
  }
  ASSERT_EQ(PlaySteps(R"({"undo": 1})"), "");
  EXPECT_EQ(Rulers()[0], "36: 0@36.00");
  // Hiding it closes the window.
  ASSERT_EQ(PlaySteps(R"({"key": "W", "modifiers": ["control", "alt"]})"), "");
  EXPECT_EQ(VerticalRulerWindow(), nullptr);
}
