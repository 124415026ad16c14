// Wraps built for the host's requests: a text kept clear of an oval, a text
// laid inside its own oval frame or inside a shape, and the requests that
// make no wrap.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/text.h"
#include "host/ui.h"
#include "host/undo.h"
#include "ref_list.h"
#include "sdk/services/object_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/services/transform_service.h"
#include "text_geometry.h"
#include "wrap_outline.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

std::string Words(int count) {
  std::string s;
  for (int i = 0; i < count; ++i) s += "wrap ";
  return s;
}

// A 200 x 200 text at (72, 72) and an oval (v 120..200, h 140..220) over its
// middle, or (inside) a text of 40 points over a shape.
json TextAndOval(const json& frameShape = nullptr, const json& oval = {120, 140, 200, 220}) {
  json document = ChainDocument({{Words(150), 72, 32000, {}, 200, 200}});
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  if (!frameShape.is_null()) objects[0]["content"]["frameShape"] = frameShape;
  objects.push_back({{"kind", 6}, {"id", 1}, {"frame", oval}, {"bounds", oval}, {"flags", {"closed"}}, {"fill", 0}});
  return document;
}

// The text of TextAndOval slanted by `amount` a point down its frame, over
// an extent of 201 points.
json SlantedTextAndOval(double amount) {
  json document = TextAndOval();
  document["pages"][0]["layers"][0]["objects"][0]["content"]["shape"] = {
      {"kind", lm::kShapeSlant}, {"size", 50}, {"owner", "TexU"}, {"firstRow", 201}, {"endRow", amount}};
  return document;
}

class WrapBuild : public FlowHost {
 protected:
  ~WrapBuild() override { host_.host().undo().Clear(); }
  int32_t SendWrap(int16_t mode, const std::vector<lm::ObjectRef>& objects) {
    void* block = procs().AllocMemBlock(uint32_t(objects.size() * sizeof(lm::ObjectRef)), lm::kMemFlagPlain);
    std::memcpy(block, objects.data(), objects.size() * sizeof(lm::ObjectRef));
    lm::WrapObjectsRequest request{mode, 0, block};
    const int32_t result = host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_WRAP_OBJECTS, &request, 0);
    procs().FreeMemBlock(block);
    return result;
  }
  lm::TextShapeHeader Header() {
    lm::TextShapeHeader header{};
    const auto& block = Content(0).shapeBlock;
    if (block.size() >= sizeof header) std::memcpy(&header, block.data(), sizeof header);
    return header;
  }
  // The band of the mask row `row` (from the mask's top), or none.
  std::optional<lm::WrapBand> BandAt(int row) {
    const lm::TextShapeHeader h = Header();
    const int first = h.firstRow >> 16;
    if (h.bandHeight <= 0 || row < first || row >= (h.endRow >> 16)) return std::nullopt;
    const size_t i = size_t((row - first) / h.bandHeight);
    if (i >= size_t(h.bandCount)) return std::nullopt;
    lm::WrapBand band;
    std::memcpy(&band, Content(0).shapeBlock.data() + sizeof h + i * sizeof band, sizeof band);
    return band;
  }
  // The laid-out lines of the text: top from the frame's top, left and width.
  struct Line {
    double top, height, left, width;
  };
  std::vector<Line> Lines() {
    const lm::TextObjectInfo info = Info(0);
    std::vector<Line> lines;
    const auto* table = static_cast<const lm::TextLineEntry*>(info.lineHeights);
    for (int i = 0; table != nullptr && i < info.lineCount; ++i) {
      lines.push_back(
          {table[i].top / 65536.0, table[i].height / 65536.0, table[i].left / 65536.0, table[i].width / 65536.0});
    }
    return lines;
  }
};

TEST_F(WrapBuild, TextRepelledByAnOvalKeepsItsLinesToTheWiderSideOfIt) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  SendWrap(1, {text, oval});
  EXPECT_GE(host_.host().ui().status().busyTurns(), 2) << "the busy cursor turns while the oval is painted";
  const lm::TextShapeHeader header = Header();
  ASSERT_EQ(header.kind, lm::kShapeWrap);
  EXPECT_EQ(header.owner, kTextUtilitiesCode);
  EXPECT_EQ(header.maskWidth, 200);
  // Above the oval the whole width less the 2-point gap of the padded row;
  // at its middle only the 68 points left of it, less the gap.
  ASSERT_TRUE(BandAt(20));
  EXPECT_EQ(BandAt(20)->leftIndent, 0);
  EXPECT_EQ(BandAt(20)->lineWidth >> 16, 198);
  ASSERT_TRUE(BandAt(88));
  EXPECT_EQ(BandAt(88)->leftIndent, 0);
  EXPECT_EQ(BandAt(88)->lineWidth >> 16, 66);
  // The lines beside the oval end before it.
  int beside = 0;
  for (const Line& line : Lines()) {
    if (line.top + line.height <= 50 || line.top >= 126 || line.width == 0) continue;
    ++beside;
    EXPECT_LE(line.left + line.width, 68.5) << "line at " << line.top;
  }
  EXPECT_GT(beside, 3);
  // The wrap is kept: the text and the oval are its members.
  const lm::AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey);
  ASSERT_NE(wrap, lm::kNoObject);
  EXPECT_EQ(FindTextAttachment(oval, kWrapAttachmentKey), wrap);
}

// The host's events about a wrap's members: selected or deselected all
// together (only in the event's first phase), and an object that took a
// member's place becomes the member.
TEST_F(WrapBuild, TheMembersOfAWrapAreSelectedTogetherAndFollowAReplacement) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  SendWrap(1, {text, oval});
  const lm::AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey);
  ASSERT_NE(wrap, lm::kNoObject);
  const int16_t tool = host_.tools().Find(kTextUtilitiesCode);
  lm::SelectionService& selection = *host_.host().services().selection;
  struct {
    int16_t phase;
    int32_t select;
    bool before, after;
  } const cases[] = {{0, 1, false, true}, {1, 0, true, true}, {0, 0, true, false}, {1, 1, false, false}};
  for (const auto& c : cases) {
    selection.DeselectAll();
    if (c.before) selection.SelectObject(text, nullptr, 1, 0), selection.SelectObject(oval, nullptr, 1, 0);
    lm::AttachmentEvent event{};
    event.attachment = wrap;
    event.phase = c.phase;
    event.object = text;
    event.value = c.select;
    host_.Send(tool, lm::kAttachmentEventClass | 0x8000, &event, 0);
    EXPECT_EQ(selection.IsObjectSelected(text) != 0, c.after) << c.phase << " " << c.select;
    EXPECT_EQ(selection.IsObjectSelected(oval) != 0, c.after) << c.phase << " " << c.select;
  }
  const lm::ObjectRef copy = procs().DuplicateObject(oval);
  ASSERT_NE(copy, lm::kNoObject);
  auto members = [&] {
    WrapRecord* record = WrapRecordOf(wrap);
    return record ? std::vector<lm::ObjectRef>(WrapMembers(record), WrapMembers(record) + record->memberCount)
                  : std::vector<lm::ObjectRef>{};
  };
  // Another kind names no wrap member; kind 0 replaces the oval.
  for (const int32_t kind : {2, 0}) {
    lm::AttachmentReplaceEvent replaced{wrap, kind, copy, oval};
    host_.Send(tool, lm::TM_ATTACHMENT_REPLACED, &replaced, 0);
  }
  EXPECT_EQ(members(), (std::vector<lm::ObjectRef>{text, copy}));
}

TEST_F(WrapBuild, ALoneTextOfAnOvalFrameWrapsInsideItsOwnOvalWithoutAnAttachment) {
  Open(TextAndOval({{"shape", 3}}));
  const lm::ObjectRef text = FrameAt(0);
  lm::WrapRequest request{};
  request.mode = 0;
  request.recordUndo = 0;
  request.object = text;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_WRAP_REQUEST, &request, 0);
  ASSERT_EQ(Header().kind, lm::kShapeWrap);
  // Near the top of the oval only a short chord is free; at its middle all of it.
  ASSERT_TRUE(BandAt(100));
  EXPECT_LE(BandAt(100)->leftIndent >> 16, 1);
  EXPECT_GE(BandAt(100)->lineWidth >> 16, 195);
  ASSERT_TRUE(BandAt(12));
  EXPECT_GE(BandAt(12)->leftIndent >> 16, 50);
  EXPECT_LE(BandAt(12)->lineWidth >> 16, 100);
  EXPECT_EQ(FindTextAttachment(text, kWrapAttachmentKey), lm::kNoObject);
}

TEST_F(WrapBuild, WrapInsideAShapeMovesTheFrameOntoItAndARectangularLoneFrameIsLeftAlone) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  SendWrap(0, {text});  // a one-object block asks to take the wrap off
  EXPECT_TRUE(Content(0).shapeBlock.empty());
  SendWrap(0, {text, oval, text});  // three objects: not a wrap inside
  EXPECT_TRUE(Content(0).shapeBlock.empty());
  SendWrap(0, {text, oval});
  EXPECT_EQ(Header().kind, lm::kShapeWrap);
  lm::FixedRect bounds{};
  procs().GetObjectBounds(text, &bounds);
  EXPECT_EQ(bounds.top >> 16, 120);
  EXPECT_EQ(bounds.left >> 16, 140);
  EXPECT_EQ(bounds.right >> 16, 220);
  ASSERT_TRUE(BandAt(40));  // the oval's middle row: nearly all of its 80 points
  EXPECT_GE(BandAt(40)->lineWidth >> 16, 74);
}

// A slanted text's lines start further along by the amount for each point
// down the frame; a negative amount runs up from the frame's bottom.
TEST_F(WrapBuild, ASlantedTextsLinesStartFurtherAlongTheFurtherDownTheyLie) {
  for (double amount : {0.25, -0.25}) {
    Open(SlantedTextAndOval(amount));
    const std::vector<Line> lines = Lines();
    ASSERT_GE(lines.size(), 3u) << amount;
    for (size_t i = 0; i < 3; ++i) {
      const double down = lines[i].top + lines[i].height - (amount < 0 ? 200 : 0);
      EXPECT_NEAR(lines[i].left, down * amount, 0.01) << amount << " line " << i;
    }
  }
}

// Scaling a slanted text's frame scales its slant extent with the width; an
// unchanged width leaves it.
TEST_F(WrapBuild, ScalingASlantedFrameScalesItsExtentWithTheWidth) {
  Open(SlantedTextAndOval(0.25));
  const lm::ObjectRef text = FrameAt(0);
  ASSERT_EQ(procs().SetEditObject(text), 0);
  struct {
    int32_t reserved;
    lm::Fixed left, right;
  } before{0, 72 << 16, 272 << 16};
  auto scaled = [&] {
    host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_TEXT_FRAME_SCALED, &before, 0);
    const auto* block = static_cast<const lm::TextShapeHeader*>(Context().activeText->shapeBlock);
    return std::pair<double, int>{block->firstRow / 65536.0, block->bandHeight};
  };
  EXPECT_EQ(scaled(), (std::pair<double, int>{201.0, 0})) << "the same width";
  before.right = 172 << 16;  // the frame was 100 points wide and is 200 now
  EXPECT_EQ(scaled(), (std::pair<double, int>{402.0, 201})) << "twice the extent, the old one kept";
}

// The host's own scaling of the frame reaches the slant: twice as wide,
// twice the extent, and undo gives the extent back.
TEST_F(WrapBuild, TheUsersScaleOfASlantedFrameScalesItsExtent) {
  Open(SlantedTextAndOval(0.25));
  const lm::ObjectRef text = FrameAt(0);
  const lm::FixedPoint origin{72 << 16, 72 << 16};
  lm::host::Undo& undo = host_.host().undo();
  undo.BeginGroup();
  ASSERT_EQ(procs().ScaleObject(text, 2 << 16, 1 << 16, &origin), 0);
  undo.EndGroup(0);
  EXPECT_EQ(Header().firstRow, 402 << 16);
  EXPECT_EQ(Header().bandHeight, 201) << "the extent it had";
  EXPECT_EQ(Context().editObject, lm::kNoObject) << "nothing left in edit";
  const std::vector<Line> lines = Lines();
  ASSERT_GE(lines.size(), 2u);
  EXPECT_NEAR(lines[1].left, (lines[1].top + lines[1].height) * 0.25, 0.01) << "still slanted";
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Header().firstRow, 201 << 16);
}

// A text drawn 30 points right of its frame and 10 down takes, in its own
// coordinates, the frame that puts it on the shape.
TEST_F(WrapBuild, WrapInsideAShapeFitsATransformedTextWhereItIsDrawn) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  lm::Matrix moved = lm::kIdentityMatrix;
  moved.m[6] = 30, moved.m[7] = 10;
  lm::Services().transform->SetObjectTransform(text, &moved);
  ASSERT_NE(lm::Services().transform->HasObjectTransform(text), 0);
  SendWrap(0, {text, oval});
  EXPECT_EQ(Header().kind, lm::kShapeWrap);
  const lm::FixedRect frame = host_.host().documents().FindObject(text)->header.frame;
  EXPECT_EQ(std::vector<int>({frame.top >> 16, frame.left >> 16, frame.bottom >> 16, frame.right >> 16}),
            std::vector<int>({110, 110, 190, 190}));
  EXPECT_EQ(Header().maskWidth, 80) << "the mask spans the oval";
}

TEST_F(WrapBuild, MovingARepellerWrapsTheTextAgainOnceAndDeletingOneLeavesTheOther) {
  // A second oval at the text's top left.
  json document = TextAndOval();
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects.push_back(objects[1]);
  objects[2]["id"] = 2;
  objects[2]["frame"] = objects[2]["bounds"] = {80, 60, 110, 100};
  Open(document);
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1), small = FrameAt(2);
  SendWrap(1, {text, oval, small});
  ASSERT_TRUE(BandAt(20));
  EXPECT_GE(BandAt(20)->leftIndent >> 16, 28);  // right of the small oval
  ASSERT_TRUE(BandAt(88));
  EXPECT_EQ(BandAt(88)->lineWidth >> 16, 66);

  // The big oval goes 60 points down; two moves before the task runs.
  ASSERT_EQ(procs().OffsetObject(oval, 0, 30 << 16), 0);
  ASSERT_EQ(procs().OffsetObject(oval, 0, 30 << 16), 0);
  EXPECT_EQ(BandAt(88)->lineWidth >> 16, 66) << "the wrap waits for the host to be idle";
  Settle();
  EXPECT_EQ(BandAt(88)->lineWidth >> 16, 198);  // the oval now starts 108 points down
  ASSERT_TRUE(BandAt(148));
  EXPECT_EQ(BandAt(148)->lineWidth >> 16, 66);

  // Deleting the small oval: the text wraps around the big one alone.
  ASSERT_EQ(lm::Services().object->DeleteObject(small), 0);
  Settle();
  ASSERT_TRUE(BandAt(20));
  EXPECT_EQ(BandAt(20)->leftIndent, 0);
  EXPECT_EQ(BandAt(148)->lineWidth >> 16, 66);
  const WrapRecord* record = WrapRecordOf(FindTextAttachment(text, kWrapAttachmentKey));
  ASSERT_NE(record, nullptr);
  EXPECT_EQ(record->memberCount, 2);
}

TEST_F(WrapBuild, UndoOfInsideShapeGivesTheTextItsFrameBackAndRedoWrapsItAgain) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  ASSERT_EQ(lm::Services().selection->SelectObject(text, nullptr, 1, 0), 0);
  ASSERT_EQ(lm::Services().selection->SelectObject(oval, nullptr, 1, 0), 0);
  lm::MenuCommandRecord command{};
  command.command = kCmdWrapInside;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  ASSERT_EQ(Header().kind, lm::kShapeWrap);
  lm::FixedRect bounds{};
  procs().GetObjectBounds(text, &bounds);
  EXPECT_EQ(bounds.left >> 16, 140);
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);
  host_.host().undo().UndoStep();
  EXPECT_TRUE(Content(0).shapeBlock.empty());
  procs().GetObjectBounds(text, &bounds);
  EXPECT_EQ(bounds.left >> 16, 72);
  EXPECT_EQ(bounds.right >> 16, 272);
  EXPECT_EQ(FindTextAttachment(text, kWrapAttachmentKey), lm::kNoObject) << "the wrap goes with the step";
  host_.host().undo().RedoStep();
  EXPECT_EQ(Header().kind, lm::kShapeWrap);
  procs().GetObjectBounds(text, &bounds);
  EXPECT_EQ(bounds.left >> 16, 140);
  const lm::AttachmentRef wrap = FindTextAttachment(text, kWrapAttachmentKey);
  ASSERT_NE(wrap, lm::kNoObject);
  EXPECT_EQ(FindTextAttachment(oval, kWrapAttachmentKey), wrap);
}

// The stand-offs an object keeps in its repel record (a 'TEXT' attachment of
// key 3), or its group's.
lm::AttachmentRef GiveStandoffs(lm::HostProcs& procs, lm::ObjectRef object, int32_t top, int32_t left) {
  RepelRecord record{};
  record.standoffTop = top;
  record.standoffLeft = left;
  record.byteOrderMark = kNativeOrderMark;
  void* block = procs.AllocMemBlock(sizeof record, lm::kMemFlagPlain);
  std::memcpy(block, &record, sizeof record);
  const lm::AttachmentRef made = procs.NewAttachment(1, &object, kRepelOwner, 0, block, kRepelKey);
  procs.FreeMemBlock(block);
  return made;
}

// The mask of a wrap around `member` over `bounds`, painted as a build paints it.
WrapOutline RenderAround(lm::ObjectRef text, lm::ObjectRef member, lm::Rect16 bounds) {
  std::vector<uint8_t> bytes(WrapRecordSize(2), 0);
  auto* record = reinterpret_cast<WrapRecord*>(bytes.data());
  record->memberCount = 2;
  record->mode = 1;
  WrapMembers(record)[0] = text, WrapMembers(record)[1] = member;
  WrapActive(record)[0] = WrapActive(record)[1] = 1;
  return WrapOutline::Render(1, record, bounds);
}

// The free run a row of a painted mask starts with.
int LeadingFree(const WrapBitmap& mask, int row) {
  int x = 0;
  while (x < mask.width() && !mask.Pixel(row, x)) ++x;
  return x;
}

TEST_F(WrapBuild, StandOffsOfARepellerOrOfItsGroupGrowOrTrimItsOutlineInTheMask) {
  // A rectangle covering mask rows 48..127 and columns 68..147 of the text.
  struct Case {
    int32_t top, left;
    bool onGroup;
    int firstRow;  // the first mask row it covers, grown or trimmed
    int freeLeft;  // the free run left of it
  };
  const Case cases[] = {
      {0, 0, false, 48, 68},   // as it is
      {3, 0, false, 46, 68},   // 2 rows more above, not 3
      {1, 0, false, 48, 68},   // nothing added
      {-3, 0, false, 51, 68},  // its first 3 rows cleared
      {0, 10, false, 48, 59},  // 9 columns more to its left
      {3, 10, true, 46, 59},   // the group's stand-offs reach its members
  };
  for (const Case& c : cases) {
    json document = TextAndOval(nullptr);
    json& objects = document["pages"][0]["layers"][0]["objects"];
    objects[1]["kind"] = 4;
    if (c.onGroup) {
      json member = objects[1];
      member["id"] = 2;
      objects[1] = {{"kind", 99}, {"id", 1}, {"frame", member["frame"]}, {"bounds", member["bounds"]}};
      objects[1]["members"] = json::array({member});
    }
    Open(document);
    const lm::ObjectRef text = FrameAt(0), repeller = FrameAt(1);
    if (c.top != 0 || c.left != 0) {
      ASSERT_GT(GiveStandoffs(procs(), repeller, c.top, c.left), 0);
    }
    const WrapOutline outline = RenderAround(text, repeller, lm::Rect16{72, 72, 472, 272});
    ASSERT_TRUE(outline);
    ASSERT_TRUE(outline.nonEmpty());
    const std::string at = std::to_string(c.top) + ", " + std::to_string(c.left) + (c.onGroup ? " on the group" : "");
    EXPECT_EQ(LeadingFree(outline.bitmap(), c.firstRow - 1), 200) << at;
    EXPECT_EQ(LeadingFree(outline.bitmap(), c.firstRow), c.freeLeft) << at;
    EXPECT_EQ(LeadingFree(outline.bitmap(), 100), c.freeLeft) << at;
    EXPECT_EQ(LeadingFree(outline.bitmap(), 128), 200) << at;
  }
}

// A 40 x 40 RGB picture, white but for a black square at pixels 15..24,
// placed at (v 120, h 140) of a text at (72, 72).
json PictureMember(int mode) {
  const std::string square = "eJz7/38UjAKaAwY4GFU3GNSNglFAFQAAM6HWcA==";
  json channels = json::array();
  for (int id = 1; id <= 3; ++id) {
    channels.push_back({{"depth", 8},
                        {"id", id},
                        {"name", ""},
                        {"overlay", {0, 0, 0, 0}},
                        {"pixels", square},
                        {"showsMaskedAreas", 0}});
  }
  const json frame = {120, 140, 160, 180};
  return {{"kind", 55},
          {"id", 1},
          {"frame", frame},
          {"bounds", frame},
          {"content",
           {{"image",
             {{"channels", channels},
              {"flags", 0},
              {"height", 40},
              {"width", 40},
              {"lastIsTransparency", false},
              {"mode", mode},
              {"nextChannelId", 4},
              {"resolution", {4718592, 4718592, 4718592}}}}}}};
}

TEST_F(WrapBuild, APictureRepelsByItsNonWhitePixelsAndOneOfHuesNotAtAll) {
  for (int mode : {lm::kModeRGB, lm::kModeHSB}) {
    json document = TextAndOval();
    document["pages"][0]["layers"][0]["objects"][1] = PictureMember(mode);
    Open(document);
    ASSERT_EQ(procs().GetObjectKind(FrameAt(1)), lm::kObjectPaint);
    const WrapOutline outline = RenderAround(FrameAt(0), FrameAt(1), lm::Rect16{72, 72, 472, 272});
    ASSERT_TRUE(outline);
    if (mode == lm::kModeHSB) {
      EXPECT_FALSE(outline.nonEmpty());
      continue;
    }
    ASSERT_TRUE(outline.nonEmpty());
    EXPECT_EQ(LeadingFree(outline.bitmap(), 50), 200) << "the white part leaves the text free";
    // The square's row keeps the wider free side, right of it.
    const WrapBitmap& mask = outline.bitmap();
    int x = 0;
    while (x < mask.width() && mask.Pixel(68, x)) ++x;
    EXPECT_EQ(x, 93);
    EXPECT_EQ(LeadingFree(outline.bitmap(), 80), 200);
  }
}

TEST_F(WrapBuild, TheMaskOfAVerticalTextIsTurnedSoThatItsRowsRunAlongTheLines) {
  // The rectangle of the stand-off case (mask rows 48..127, columns 68..147).
  json document = TextAndOval();
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[1]["kind"] = 4;
  objects[0]["content"]["flags"] = lm::kTextVertical;
  Open(document);
  const WrapOutline outline = RenderAround(FrameAt(0), FrameAt(1), lm::Rect16{72, 72, 272, 472});
  ASSERT_TRUE(outline);
  const WrapBitmap& mask = outline.bitmap();
  EXPECT_EQ(mask.bounds, (lm::Rect16{72, 72, 472, 272}));
  // Its rows count leftwards from the right edge, as the columns of the
  // text do: row 299 is column 100 of the unturned mask, covered from row
  // 48, the wider side (below the rectangle) kept free.
  int x = 0;
  while (x < mask.width() && mask.Pixel(299, x)) ++x;
  EXPECT_EQ(x, 128);
  EXPECT_EQ(LeadingFree(mask, 20), 200) << "a column right of the rectangle is free";
  EXPECT_EQ(LeadingFree(mask, 380), 200) << "a column left of the rectangle is free";
}

TEST_F(WrapBuild, AWrapWhoseMaskWouldBeHugeIsRefusedAndTheTextKeepsItsLayout) {
  // An oval millions of points wide stands in for any member whose bounds a
  // document makes huge: the mask reaches from the text to its bottom.
  Open(TextAndOval(nullptr, {120, 140, 30000, 220}));
  const size_t alerts = host_.host().alerts().shown().size();
  SendWrap(1, {FrameAt(0), FrameAt(1)});  // 200 points by 30000 fit
  EXPECT_EQ(Header().kind, lm::kShapeWrap);
  // Inside a shape 64000 points square: 512 MB of mask.
  Open(TextAndOval(nullptr, {-32000, -32000, 32000, 32000}));
  SendWrap(0, {FrameAt(0), FrameAt(1)});
  EXPECT_TRUE(Content(0).shapeBlock.empty());
  lm::FixedRect bounds{};
  procs().GetObjectBounds(FrameAt(0), &bounds);
  EXPECT_EQ(bounds.left >> 16, 72) << "the frame is not moved";
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("perform wrap"), std::string::npos)
      << host_.host().alerts().shown().back().message;
}

TEST_F(WrapBuild, ACopyOfATextWithItsShapeGetsItsOwnWrapAndOneWithoutItNone) {
  json document = TextAndOval();
  json& objects = document["pages"][0]["layers"][0]["objects"];
  const json grouped = {
      {"kind", 99}, {"id", 5}, {"frame", {72, 72, 272, 272}}, {"bounds", {72, 72, 272, 272}}, {"members", objects}};
  objects = json::array({grouped});
  Open(document);
  const lm::ObjectRef group = FrameAt(0);
  const lm::ObjectRef text = lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/0/members/0");
  const lm::ObjectRef oval = lm::host::ObjectAtPath(host_.host(), "/pages/0/layers/0/objects/0/members/1");
  SendWrap(1, {text, oval});
  ASSERT_NE(FindTextAttachment(text, kWrapAttachmentKey), lm::kNoObject);

  const lm::ObjectRef alone = procs().DuplicateObject(text);
  ASSERT_NE(alone, lm::kNoObject);
  EXPECT_TRUE(host_.host().documents().FindObject(alone)->extras().text.shapeBlock.empty());
  EXPECT_EQ(FindTextAttachment(alone, kWrapAttachmentKey), lm::kNoObject);
  EXPECT_FALSE(host_.host().documents().FindObject(text)->extras().text.shapeBlock.empty())
      << "the original keeps its wrap";

  const lm::ObjectRef both = procs().DuplicateObject(group);
  ASSERT_NE(both, lm::kNoObject);
  const lm::ObjectRef textCopy = procs().GetMemberObject(both, 0), ovalCopy = procs().GetMemberObject(both, 1);
  const lm::AttachmentRef wrap = FindTextAttachment(textCopy, kWrapAttachmentKey);
  ASSERT_NE(wrap, lm::kNoObject);
  EXPECT_NE(wrap, FindTextAttachment(text, kWrapAttachmentKey));
  const WrapRecord* record = WrapRecordOf(wrap);
  ASSERT_NE(record, nullptr);
  ASSERT_EQ(record->memberCount, 2);
  EXPECT_EQ(WrapMembers(const_cast<WrapRecord*>(record))[1], ovalCopy);
  // Its bands over the frame are the original's.
  const auto& mine = host_.host().documents().FindObject(textCopy)->extras().text.shapeBlock;
  const auto& theirs = host_.host().documents().FindObject(text)->extras().text.shapeBlock;
  const size_t frameBands = sizeof(lm::TextShapeHeader) + 39 * sizeof(lm::WrapBand);
  ASSERT_GE(mine.size(), frameBands);
  ASSERT_GE(theirs.size(), frameBands);
  EXPECT_TRUE(std::equal(mine.begin() + 24, mine.begin() + frameBands, theirs.begin() + 24));
}

}  // namespace

namespace {

lm::HostProcs gProcsBeforeRemoval;
int gHeapBlocks = 0;
int gRefusedHeapBlock = 0;  // the n-th heap block asked for is refused (0: none)

// Three texts, each kept clear of its own oval, all selected.
class WrapRemoval : public WrapBuild {
 protected:
  void SetUp() override {
    json document = TextAndOval();
    json& objects = document["pages"][0]["layers"][0]["objects"];
    const json pair = objects;
    for (int i = 1; i < 3; ++i) {
      for (json object : pair) {
        object["id"] = int(objects.size());
        for (const char* rect : {"frame", "bounds"}) {
          for (int side : {0, 2}) object[rect][side] = object[rect][side].get<double>() + 230.0 * i;
        }
        objects.push_back(object);
      }
    }
    Open(document);
    for (int i = 0; i < 3; ++i) {
      SendWrap(1, {FrameAt(2 * i), FrameAt(2 * i + 1)});
      ASSERT_TRUE(Wrapped(i)) << i;
      ASSERT_EQ(lm::Services().selection->SelectObject(FrameAt(2 * i), nullptr, 1, 0), 0);
    }
    gProcsBeforeRemoval = procs();
    procs().AllocHeapBlock = [](uint32_t size) {
      return ++gHeapBlocks == gRefusedHeapBlock ? nullptr : gProcsBeforeRemoval.AllocHeapBlock(size);
    };
  }
  void TearDown() override {
    procs() = gProcsBeforeRemoval;
    gHeapBlocks = gRefusedHeapBlock = 0;
  }
  // The i-th text has its wrap and the shape the host lays it out by.
  bool Wrapped(int i) {
    return FindTextAttachment(FrameAt(2 * i), kWrapAttachmentKey) != lm::kNoObject &&
           !host_.host().documents().FindObject(FrameAt(2 * i))->extras().text.shapeBlock.empty();
  }
  void RemoveWrapCommand() {
    lm::MenuCommandRecord command{};
    command.command = kCmdRemoveWrap;
    host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  }
};

TEST_F(WrapRemoval, RemoveWrapTakesEveryWrapOffAsOneStepThatUndoBringsBack) {
  RemoveWrapCommand();
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Wrapped(i)) << i;
  ASSERT_EQ(host_.host().undo().UndoStepCount(), 1u);
  host_.host().undo().UndoStep();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Wrapped(i)) << i;
}

TEST_F(WrapRemoval, AFailureOnTheSecondTextPutsBackTheWrapAlreadyTakenOff) {
  const size_t alerts = host_.host().alerts().shown().size();
  gRefusedHeapBlock = 2;
  RemoveWrapCommand();
  for (int i = 0; i < 3; ++i) EXPECT_TRUE(Wrapped(i)) << i;
  EXPECT_EQ(host_.host().undo().UndoStepCount(), 0u) << "nothing is left to undo";
  ASSERT_GT(host_.host().alerts().shown().size(), alerts);
  EXPECT_EQ(host_.host().alerts().shown().back().message,
            "Could not Remove Wrap because there is not enough memory. (Error -108)");
}

// The list of attachments Remove Wrap disposes of at its end: each listed
// once, room for 99 at first and 100 more when the count reaches a hundred;
// a refused growth keeps the list as it was.
lm::HostProcs gProcsBeforeRefusal;
TEST_F(WrapBuild, TheDetachedListGrowsByAHundredAndListsEachAttachmentOnce) {
  RefList list;
  ASSERT_TRUE(list);
  auto size = [&list, this] { return procs().GetBlockSize(list.Block()); };
  EXPECT_EQ(size(), 400u);
  for (lm::AttachmentRef a = 1000; a < 1099; ++a) ASSERT_EQ(list.Add(a), 0);
  EXPECT_EQ(list.Add(1000), 0);
  EXPECT_EQ(list.Count(), 99u) << "a listed attachment is not added again";
  EXPECT_EQ(size(), 400u);
  ASSERT_EQ(list.Add(1099), 0);
  EXPECT_EQ(size(), 800u) << "at 100 the list has room for 200";
  for (uint32_t i = 0; i < 100; ++i) ASSERT_EQ(list.At(i), lm::AttachmentRef(1000 + i)) << i;

  for (lm::AttachmentRef a = 1100; a < 1199; ++a) ASSERT_EQ(list.Add(a), 0);
  gProcsBeforeRefusal = procs();
  procs().ResizeMemBlock = [](lm::MemBlock*, uint32_t) -> int16_t { return -108; };
  EXPECT_EQ(list.Add(1199), lm::kResultOutOfMemory);
  procs() = gProcsBeforeRefusal;
  EXPECT_EQ(list.Count(), 199u);
  EXPECT_EQ(size(), 800u);
  EXPECT_EQ(list.At(198), 1198);
}

// Remove Wrap on a lone text also keeps it from wrapping; Repel on it alone
// lets it wrap again.
TEST_F(WrapBuild, RemoveWrapOnALoneTextKeepsItFromWrappingUntilRepelFreesIt) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0);
  ASSERT_EQ(lm::Services().selection->SelectObject(text, nullptr, 1, 0), 0);
  lm::MenuCommandRecord command{};
  command.command = kCmdRemoveWrap;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  EXPECT_EQ(IsWrapAllowed(text), 0);
  SendWrap(1, {text, FrameAt(1)});
  EXPECT_TRUE(Content(0).shapeBlock.empty()) << "the text keeps its plain layout";
  command.command = kCmdRepel;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  EXPECT_EQ(IsWrapAllowed(text), 1);
  EXPECT_TRUE(Content(0).shapeBlock.empty()) << "Repel on the text alone only frees it";
  SendWrap(1, {text, FrameAt(1)});
  EXPECT_EQ(Header().kind, lm::kShapeWrap);
}

// Repel makes every selected object repel, one undo step; an object that
// repelled before keeps its stand-offs through the step's undo. Remove Wrap
// takes the repelling off, and its undo gives it back with the stand-offs.
TEST_F(WrapBuild, RepelPutsTheSelectionInTheRepelSetAndUndoKeepsWhatRepelledBefore) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  lm::HostProcs& p = procs();
  ASSERT_NE(GiveStandoffs(p, oval, 5, 0), lm::kNoObject);
  auto repellers = [&p, text, oval] {
    std::string out;
    for (lm::ObjectRef o : {text, oval}) {
      const lm::AttachmentRef set = p.GetRepelAttachment(1);
      const lm::AttachmentRef related = p.FindRelatedObject(o, kRepelOwner, kRepelKey);
      const RepelRecord* record = related != lm::kNoObject ? GetRepelRecord(related) : nullptr;
      out += (set != lm::kNoObject && p.IsAttachmentMember(o, set) != 0 ? "in " : "out ") +
             (record != nullptr ? std::to_string(record->standoffTop) : std::string("-")) + ";";
    }
    return out;
  };
  EXPECT_EQ(p.GetRepelAttachment(1), lm::kNoObject);
  ASSERT_EQ(lm::Services().selection->SelectObject(text, nullptr, 1, 0), 0);
  ASSERT_EQ(lm::Services().selection->SelectObject(oval, nullptr, 1, 0), 0);
  lm::MenuCommandRecord command{};
  command.command = kCmdRepel;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  EXPECT_EQ(repellers(), "in 0;in 5;");
  EXPECT_EQ(FindTextAttachment(text, kWrapAttachmentKey), lm::kNoObject) << "the host flows the text, no wrap";
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStepCount(), 1u);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(repellers(), "out -;in 5;");
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(repellers(), "in 0;in 5;");
  auto toldSelectionChanged = [this] {
    const int16_t tool = host_.tools().Find(kTextUtilitiesCode);
    return std::count_if(host_.tools().delivered().begin(), host_.tools().delivered().end(),
                         [tool](const auto& m) { return m.toolId == tool && m.code == lm::TM_SELECTION_CHANGED; });
  };
  const auto toldBefore = toldSelectionChanged();
  command.command = kCmdRemoveWrap;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  EXPECT_EQ(toldSelectionChanged() - toldBefore, 1) << "the tools hear that the selected objects changed";
  EXPECT_EQ(repellers(), "out -;out -;");
  EXPECT_EQ(p.GetRepelAttachment(1), lm::kNoObject) << "the empty set goes";
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(repellers(), "in 0;in 5;");
}

// A text in edit while Repel runs has its lines laid out anew at once, and
// again when the step is undone and redone: the oval beside its right edge
// narrows the lines it meets, so the text takes more of them.
TEST_F(WrapBuild, RepelLaysTheTextInEditOutAgainAtEveryStep) {
  Open(TextAndOval());
  const lm::ObjectRef text = FrameAt(0), oval = FrameAt(1);
  lm::HostProcs& p = procs();
  ASSERT_EQ(lm::Services().selection->SelectObject(text, nullptr, 1, 0), 0);
  ASSERT_EQ(lm::Services().selection->SelectObject(oval, nullptr, 1, 0), 0);
  ASSERT_EQ(p.SetEditObject(text), 0);
  lm::host::Text& texts = host_.host().text();
  auto lines = [&texts]() -> int {
    const lm::TextRecord* record = texts.editRecord();
    return record != nullptr ? record->lineCount : -1;
  };
  const int plain = lines();
  ASSERT_GT(plain, 0);
  lm::MenuCommandRecord command{};
  command.command = kCmdRepel;
  host_.Send(host_.tools().Find(kTextUtilitiesCode), lm::TM_MENU_COMMAND, &command, 0);
  ASSERT_EQ(texts.editObject(), text) << "the text stays in edit";
  const int beside = lines();
  EXPECT_GT(beside, plain);
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(lines(), plain);
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(lines(), beside);
}

// A linked text wraps and re-wraps with its link kept (kind 3, the same
// neighbours); an oval moved off the text leaves a mask with nothing in it,
// which takes the shape off and keeps the wrap for the oval's return.
TEST_F(WrapBuild, ARewrapKeepsTheLinkAndAnEmptyMaskTakesOnlyTheShapeOff) {
  struct Case {
    const char* name;
    bool linked;
  };
  for (const Case c : {Case{"plain", false}, Case{"linked", true}}) {
    SCOPED_TRACE(c.name);
    json document = TextAndOval();
    if (c.linked) {
      json chain = ChainDocument({{Words(150), 72, 32000, {}, 200, 200}, {"", 400, 100, {}, 100, 200}});
      json& objects = chain["pages"][0]["layers"][0]["objects"];
      objects.push_back(document["pages"][0]["layers"][0]["objects"][1]);
      objects[2]["id"] = 2;
      document = chain;
    }
    Open(document);
    const lm::ObjectRef text = FrameAt(0), oval = FrameAt(c.linked ? 2 : 1);
    SendWrap(1, {text, oval});
    const uint16_t kind = c.linked ? lm::kShapeWrap | lm::kShapeLinked : lm::kShapeWrap;
    ASSERT_EQ(Header().kind, kind);
    auto next = [&] {
      const lm::TextObjectInfo info = Info(0);
      const lm::TextLinkData* link = procs().GetTextLinkData(const_cast<void*>(info.shapeBlock));
      return link != nullptr ? link->next : lm::kNoObject;
    };
    if (c.linked) {
      ASSERT_EQ(next(), FrameAt(1));
    }
    auto widths = [this] {
      std::vector<int32_t> all;
      for (int row = 0; row < 200; row += 5) all.push_back(BandAt(row) ? BandAt(row)->lineWidth : -1);
      return all;
    };
    const std::vector<int32_t> before = widths();
    ASSERT_EQ(procs().OffsetObject(oval, 0, 10 << 16), 0);
    Settle();
    EXPECT_NE(widths(), before) << "re-wrapped";
    EXPECT_EQ(Header().kind, kind);
    if (c.linked) {
      EXPECT_EQ(next(), FrameAt(1));
    }
    // Beside the text, clear of its frame.
    ASSERT_EQ(procs().OffsetObject(oval, 300 << 16, 0), 0);
    Settle();
    EXPECT_EQ(Header().kind & lm::kShapeWrap, 0) << "no wrap bands";
    EXPECT_NE(FindTextAttachment(text, kWrapAttachmentKey), lm::kNoObject);
  }
}

// A text narrower than a wrap needs: a centred one is widened by 10 points
// on each side, its mask with it; one aligned left or right reaches the
// narrowest width from the edge it keeps.
TEST_F(WrapBuild, ANarrowTextIsWidenedForItsWrapFromTheSideItKeeps) {
  struct Case {
    int alignment;
    double left, right;
  };
  for (const Case c : {Case{1, 62, 92}, Case{0, 72, 92}, Case{-1, 62, 82}}) {
    SCOPED_TRACE(c.alignment);
    json document = TextAndOval(nullptr, {120, 60, 200, 100});
    json& text = document["pages"][0]["layers"][0]["objects"][0];
    text["frame"] = text["bounds"] = {72, 72, 272, 82};
    text["content"]["formats"] = {{{"alignment", c.alignment}}};
    Open(document);
    SendWrap(1, {FrameAt(0), FrameAt(1)});
    ASSERT_EQ(Header().kind, lm::kShapeWrap);
    EXPECT_EQ(Header().maskWidth, 20 + (c.alignment == 1 ? 10 : 0));
    const lm::FixedRect& frame = host_.host().documents().FindObject(FrameAt(0))->header.frame;
    EXPECT_EQ(lm::FixedToDouble(frame.left), c.left);
    EXPECT_EQ(lm::FixedToDouble(frame.right), c.right);
  }
}

}  // namespace
