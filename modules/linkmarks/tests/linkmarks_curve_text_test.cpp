// Links on curve text, with the curve-text module loaded beside: the URL
// palette gives the characters of a selected curve text the link through
// their owner, shows it, takes it away; the exporters get one area per
// linked character, turned with it; the purge counts the characters' uses.
// The record is read here on its own, by the offsets its owner lays it out at.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "host/host.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "object_url_request.h"
#include "sdk/fixed.h"
#include "sdk/gradient_records.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "sdk/text_tool_messages.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed CurveF(double v) { return lm::Fixed(v * 65536.0); }
constexpr double CurveD(lm::Fixed v) { return v / 65536.0; }

// One character of the record: its style's flags, reference and face, and
// where it stands (page points).
struct CurveChar {
  uint32_t flags;
  int32_t extension;
  uint8_t face;
  bool placed;
  double degrees;
  double box[4];     // top, left, bottom, right
  double anchor[2];  // v, h
  char byte;
};

template <typename T>
T At(const std::byte* bytes, size_t at) {
  T v;
  std::memcpy(&v, bytes + at, sizeof v);
  return v;
}

class CurveTextLinks : public testing::Test {
 protected:
  CurveTextLinks() {
    host_.Start({"linkmarks", "pathglyph"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    const lm::ObjectRef text = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text), 0);
    const lm::FixedRect frame{CurveF(72), CurveF(72), CurveF(112), CurveF(400)};
    EXPECT_EQ(procs().SetObjectFrame(text, &frame), 0);
    Place(text);
    lm::TextRecord* record = nullptr;
    EXPECT_EQ(procs().OpenObjectText(text, &record, 0), text);
    procs().InsertText("Links", 5, &record);
    lm::ObjectRef stored = text;
    EXPECT_EQ(procs().StoreTextRecord(&record, &stored), 0);
    const lm::ObjectRef circle = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectOval, circle), 0);
    const lm::FixedRect round{CurveF(200), CurveF(156), CurveF(400), CurveF(356)};
    EXPECT_EQ(procs().SetObjectFrame(circle, &round), 0);
    procs().RecalcObjectBounds(circle, 0);
    Place(circle);
    lm::BindTextToPathRequest request{text, circle, -7};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kTextOnPathTool), 0, lm::TM_BIND_TEXT_TO_PATH, &request), 0);
    curve_ = request.result;
  }

  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::SelectionService& selection() { return *host_.host().services().selection; }
  void Place(lm::ObjectRef object) {
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(host_.host().services().page->PlaceObjectAt(&top, object), 0);
  }

  lm::DialogWindow* Open() {
    lm::CreatePaletteRecord record{100, nullptr, 0};
    EXPECT_EQ(
        procs().SendToolMessage(procs().FindToolByCode(lm::kUrlEngineToolCode), 0, lm::TM_CREATE_PALETTE, &record), 1);
    return record.window;
  }
  void SelectCurve() {
    selection().DeselectAll();
    EXPECT_EQ(selection().SelectObject(curve_, nullptr, 1, 0), 0);
  }
  std::string Field(lm::DialogWindow* palette) {
    char text[300] = {};
    procs().GetDialogItemText(palette, 1000, text, sizeof text);
    return text;
  }
  void TypeAndAssign(lm::DialogWindow* palette, const char* url) {
    procs().SetDialogItemText(palette, 1000, url);
    host_.host().ui().Event(*palette, 1000, lm::TM_DIALOG_CHANGED);
    host_.host().ui().Event(*palette, 167, lm::TM_DIALOG_ITEM_HIT);
  }

  // The curve text's characters as its record holds them.
  std::vector<CurveChar> Chars() {
    std::vector<CurveChar> chars;
    const auto* bytes = static_cast<const std::byte*>(procs().GetObjectRecord(curve_));
    if (bytes == nullptr) return chars;
    const int16_t count = At<int16_t>(bytes, 96), styles = At<int16_t>(bytes, 106);
    const lm::Fixed originV = At<lm::Fixed>(bytes, 88), originH = At<lm::Fixed>(bytes, 92);
    const bool upright = (At<uint32_t>(bytes, 152) & 1) != 0;
    for (int32_t i = 0; i < count; ++i) {
      const size_t entry = 176 + 72 * size_t(styles) + 60 * size_t(i);
      const size_t style = 176 + 72 * size_t(At<int16_t>(bytes, entry)) + 8;
      const lm::Fixed angle = At<lm::Fixed>(bytes, entry + 8);
      CurveChar c{
          At<uint32_t>(bytes, style + 36),
          At<int32_t>(bytes, style + 40),
          At<uint8_t>(bytes, style + 8),
          angle != lm::Fixed(0x80000000),
          upright ? 0.0 : CurveD(angle),
          {CurveD(At<lm::Fixed>(bytes, entry + 28) + originV), CurveD(At<lm::Fixed>(bytes, entry + 32) + originH),
           CurveD(At<lm::Fixed>(bytes, entry + 36) + originV), CurveD(At<lm::Fixed>(bytes, entry + 40) + originH)},
          {CurveD(At<lm::Fixed>(bytes, entry + 20) + originV), CurveD(At<lm::Fixed>(bytes, entry + 24) + originH)},
          At<char>(bytes, entry + 2)};
      chars.push_back(c);
    }
    return chars;
  }

  // The URL of each record of the document's extension table, in order;
  // "" for a record the purge emptied.
  std::vector<std::string> RecordTexts() {
    std::vector<std::string> texts;
    const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    if (block == 0) return texts;
    const auto* bytes = static_cast<const std::byte*>(procs().GetDocBlockData(block));
    const uint32_t size = procs().GetDocBlockSize(block);
    size_t at = 56;
    for (uint32_t n = 0; n < At<uint32_t>(bytes, 0) && at + 72 <= size; ++n) {
      const uint32_t partA = At<uint32_t>(bytes, at + 12), partB = At<uint32_t>(bytes, at + 20);
      texts.emplace_back(reinterpret_cast<const char*>(bytes + at + 72 + partA),
                         strnlen(reinterpret_cast<const char*>(bytes + at + 72 + partA), partB));
      at += 72 + partA + partB;
    }
    return texts;
  }

  lm::ObjectUrlRequest Request() { return lm::testing::AskObjectUrl(procs(), curve_, lm::kUrlAreasPolygons); }
  void Free(lm::ObjectUrlRequest& request) { lm::testing::FreeObjectUrl(procs(), request); }

  ModuleHost host_;
  lm::ObjectRef curve_ = -1;
};

TEST_F(CurveTextLinks, AssignGivesEveryCharacterTheLinkAndItsLookAsOneUndoStep) {
  ASSERT_NE(curve_, -1);
  const std::vector<CurveChar> before = Chars();
  std::string text;
  for (const CurveChar& c : before) text += c.byte;
  // A bound text ends in a blank of its own.
  ASSERT_EQ(text, "Links ");
  lm::DialogWindow* palette = Open();
  SelectCurve();
  EXPECT_EQ(Field(palette), "");
  // The link style on: underlined (item 3003).
  procs().SetDialogItemValue(palette, 3002, 1);
  procs().SetDialogItemValue(palette, 3003, 1);
  TypeAndAssign(palette, "www.example.org");
  const std::vector<CurveChar> linked = Chars();
  ASSERT_EQ(linked.size(), before.size());
  for (size_t i = 0; i < linked.size(); ++i) {
    EXPECT_EQ(linked[i].flags, before[i].flags | lm::kRunLink) << i;
    EXPECT_GT(linked[i].extension, 0) << i;
    EXPECT_EQ(linked[i].extension, linked[0].extension) << i;
    EXPECT_EQ(linked[i].face & 4, 4) << i;
  }
  EXPECT_EQ(Field(palette), "http://www.example.org");
  lm::host::Undo& undo = host_.host().undo();
  EXPECT_EQ(undo.UndoText(), "Undo Assign URL");
  undo.UndoStep();
  const std::vector<CurveChar> undone = Chars();
  ASSERT_EQ(undone.size(), before.size());
  for (size_t i = 0; i < undone.size(); ++i) {
    EXPECT_EQ(undone[i].flags, before[i].flags) << i;
    EXPECT_EQ(undone[i].extension, before[i].extension) << i;
    EXPECT_EQ(undone[i].face, before[i].face) << i;
  }
  undo.RedoStep();
  EXPECT_EQ(Chars()[4].extension, linked[4].extension) << "redone";
}

TEST_F(CurveTextLinks, UnassignTakesLinkFlagAndLookAway) {
  ASSERT_NE(curve_, -1);
  lm::DialogWindow* palette = Open();
  SelectCurve();
  procs().SetDialogItemValue(palette, 3002, 1);
  procs().SetDialogItemValue(palette, 3006, 1);  // bold
  TypeAndAssign(palette, "http://a.example/");
  ASSERT_EQ(Chars()[0].face & 1, 1);
  // The pop-up's entry 6, "Unassign URL from Selection".
  lm::MenuHandle unassign = procs().GetMenuItem(procs().GetDialogItemMenu(palette, 3021), 6);
  ASSERT_NE(unassign, nullptr);
  ASSERT_TRUE(unassign->enabled) << "the field shows the text's one URL";
  lm::PaletteMenuCommandRecord chosen{unassign, unassign->number};
  host_.host().ui().Event(*palette, 3021, lm::TM_DIALOG_POPUP_COMMAND, &chosen);
  for (const CurveChar& c : Chars()) {
    EXPECT_EQ(c.flags & lm::kRunLink, 0u);
    EXPECT_EQ(c.extension, 0);
    EXPECT_EQ(c.face & 1, 0);
  }
  EXPECT_EQ(host_.host().undo().UndoText(), "Undo Unassign URL");
  EXPECT_EQ(Field(palette), "");
}

// Each placed linked character gives one closed area: its box turned about
// its anchor by its angle, counter-clockwise on screen as it is drawn.
TEST_F(CurveTextLinks, ExportersGetOneTurnedAreaPerLinkedCharacter) {
  ASSERT_NE(curve_, -1);
  lm::DialogWindow* palette = Open();
  SelectCurve();
  TypeAndAssign(palette, "http://a.example/");
  const std::vector<CurveChar> chars = Chars();
  const int32_t count = int32_t(chars.size());
  lm::ObjectUrlRequest request = Request();
  ASSERT_EQ(request.error, 0);
  ASSERT_EQ(request.kindOrCount, count);
  ASSERT_NE(request.areas, nullptr);
  ASSERT_EQ(procs().GetBlockSize(request.areas), uint32_t(count) * 48);
  const auto* areas = static_cast<const std::byte*>(request.areas);
  const auto* texts = static_cast<const char*>(request.text);
  bool someTurned = false;
  for (int32_t i = 0; i < count; ++i) {
    const CurveChar& c = chars[size_t(i)];
    ASSERT_TRUE(c.placed) << i;
    const std::byte* area = areas + 48 * i;
    EXPECT_EQ(At<int32_t>(area, 4), 5) << i;
    const double a = c.degrees * M_PI / 180.0, cs = std::cos(a), sn = std::sin(a);
    const double corners[5][2] = {
        {c.box[0], c.box[1]}, {c.box[0], c.box[3]}, {c.box[2], c.box[3]}, {c.box[2], c.box[1]}, {c.box[0], c.box[1]}};
    for (int32_t p = 0; p < 5; ++p) {
      const double dv = corners[p][0] - c.anchor[0], dh = corners[p][1] - c.anchor[1];
      const double wantH = c.anchor[1] + cs * dh + sn * dv, wantV = c.anchor[0] - sn * dh + cs * dv;
      EXPECT_NEAR(CurveD(At<lm::Fixed>(area, 8 + 8 * p)), wantV, 0.01) << i << " point " << p;
      EXPECT_NEAR(CurveD(At<lm::Fixed>(area, 12 + 8 * p)), wantH, 0.01) << i << " point " << p;
    }
    if (std::fabs(c.degrees) > 1) someTurned = true;
    EXPECT_STREQ(texts, "http://a.example/") << i;
    texts += std::strlen(texts) + 1;
    EXPECT_EQ(At<int32_t>(static_cast<const std::byte*>(request.runData), 4 * size_t(i)), c.extension) << i;
  }
  EXPECT_TRUE(someTurned) << "the characters stand along a circle";
  Free(request);
}

// The exporters write the texts into markup and escape them there: curve
// text hands its URL over as the record holds it, control characters too.
TEST_F(CurveTextLinks, AreaTextsKeepTheRecordsControlCharacters) {
  ASSERT_NE(curve_, -1);
  lm::DialogWindow* palette = Open();
  SelectCurve();
  TypeAndAssign(palette, "http://a.example/");
  const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
  ASSERT_NE(block, 0);
  auto* bytes = static_cast<char*>(procs().GetDocBlockData(block));
  const std::string stored(bytes, procs().GetDocBlockSize(block));
  const size_t at = stored.find("http://a.example/");
  ASSERT_NE(at, std::string::npos);
  bytes[at + 8] = '\x01';
  lm::ObjectUrlRequest request = Request();
  ASSERT_GT(request.kindOrCount, 0);
  EXPECT_EQ(std::string(static_cast<const char*>(request.text)),
            "http://a\x01"
            "example/");
  Free(request);
}

// A purge keeps what the curve text's characters name and empties the rest.
TEST_F(CurveTextLinks, ThePurgeKeepsTheRecordsLinkedCharactersUse) {
  ASSERT_NE(curve_, -1);
  lm::DialogWindow* palette = Open();
  SelectCurve();
  TypeAndAssign(palette, "http://a.example/");
  TypeAndAssign(palette, "http://b.example/");
  TypeAndAssign(palette, "http://c.example/");
  ASSERT_EQ(RecordTexts(), (std::vector<std::string>{"http://a.example/", "http://b.example/", "http://c.example/"}));
  // The undo history still names them: it goes first.
  host_.host().undo().Clear();
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_BEGIN, nullptr);
  procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_END, nullptr);
  EXPECT_EQ(RecordTexts(), (std::vector<std::string>{"", "", "http://c.example/"}));
  for (const CurveChar& c : Chars()) EXPECT_EQ(c.extension, 3);
  lm::ObjectUrlRequest request = Request();
  ASSERT_EQ(request.kindOrCount, int32_t(Chars().size()));
  EXPECT_STREQ(static_cast<const char*>(request.text), "http://c.example/");
  Free(request);
}

}  // namespace
