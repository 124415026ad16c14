// Drags of a palette's data: a pair of arrowheads pressed in a palette's item
// and let go over a path lands on that path's stroke in one undo step, joins
// the stroke window's list and is shown back to the panel; an entry of the
// list dragged onto a palette's item is offered to it first.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "dialog_probe_messages.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/tools.h"
#include "host/ui.h"
#include "host/ui_play.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/arrowhead_picture.h"
#include "sdk/stroke_effect_drag.h"

namespace {

using nlohmann::json;

// What the palette's procedure saw, and what it answers.
struct PaletteLog {
  int32_t over = -1;     // IsScreenPointOverDocument at the press
  int32_t dragged = 1;   // StartPaletteDrag's answer
  int32_t pictures = 0;  // calls of the drag's picture procedure
  uint32_t queriedKind = 0;
  lm::Point16 queriedAt{};
  int32_t accept = 1;
  std::vector<std::byte> droppedStart, droppedEnd;
  int32_t shownStroke = 0;
  lm::ArrowheadPairRecord pair{};
  const lm::StrokeEffectDragRecord* effect = nullptr;  // dragged instead of the pair when set
} gLog;

lm::MemBlock DragPicture(const lm::PaletteDragRecord* drag, uint32_t kind) {
  ++gLog.pictures;
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  return procs.DragHasKind(drag, kind) != 0 ? procs.AllocMemBlock(16, 0) : nullptr;
}

std::vector<std::byte> BytesOf(lm::MemBlock block) {
  if (block == nullptr) return {};
  const auto* p = static_cast<const std::byte*>(block);
  return {p, p + lm::host::CurrentHost().procs().GetBlockSize(block)};
}

int32_t DragSource(lm::DialogWindow* window, int32_t, uint32_t code, void* extra) {
  lm::HostProcs& procs = lm::host::CurrentHost().procs();
  switch (code) {
    case lm::TM_DIALOG_MOUSE_DOWN: {
      lm::Point16 screen{};
      procs.GetMousePoint(&screen);
      gLog.over = procs.IsScreenPointOverDocument(screen.h, screen.v, 0x7FFFFFFF);
      if (gLog.over == 0) return 1;
      const lm::PaletteDragRecord drag =
          gLog.effect != nullptr
              ? lm::PaletteDragRecord{lm::kDragStrokeEffect, 0, window, nullptr, gLog.effect}
              : lm::PaletteDragRecord{lm::kDragArrowheadPair, lm::kDragPicture, window, &DragPicture, &gLog.pair};
      gLog.dragged = procs.StartPaletteDrag(&drag);
      return 1;
    }
    case lm::TM_PALETTE_DROP_QUERY: {
      auto& query = *static_cast<lm::PaletteDropQueryRecord*>(extra);
      gLog.queriedKind = query.kind;
      gLog.queriedAt = query.point;
      query.accept = gLog.accept;
      return 1;
    }
    case lm::TM_PALETTE_DROP: {
      const auto& drop = *static_cast<const lm::PaletteDropRecord*>(extra);
      if (drop.kind != lm::kDragArrowheadPair) return 0;
      const auto& pair = *static_cast<const lm::ArrowheadPairRecord*>(drop.data);
      gLog.droppedStart = BytesOf(pair.start);
      gLog.droppedEnd = BytesOf(pair.end);
      return 1;
    }
    case lm::TM_PANEL_SHOW_STROKE_ARROWHEADS:
      gLog.shownStroke = static_cast<const lm::StrokeArrowheadsRecord*>(extra)->stroke;
      return 1;
    default: return 0;
  }
}

class UiPaletteDragTest : public ::testing::Test {
 protected:
  UiPaletteDragTest() {
    gLog = PaletteLog{};
    modules.Start({"dialogprobe"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    rectangle = procs().NewObject();
    procs().MakeObjectOfKind(lm::kObjectRect, rectangle);
    const lm::FixedRect bounds{10 << 16, 10 << 16, 50 << 16, 50 << 16};
    procs().SetObjectBounds(&bounds, rectangle);
    lm::host::Documents& documents = host().documents();
    documents.Place(rectangle, documents.TargetLayer()->ref, 0);
    lm::PaletteRecord record{};
    record.dialog.instance = modules.tools().Get(modules.tools().Find(dialogprobe::kCode))->resources;
    record.dialog.id = dialogprobe::kOptionsDialog;
    record.dialog.proc = &DragSource;
    record.owner = dialogprobe::kCode;
    record.stateId = 3;
    palette = procs().OpenPaletteDialog(&record, 0, 0);
    start = Record(5);
    end = Record(7);
    gLog.pair = {3, 3, nullptr, start, end};
  }
  ~UiPaletteDragTest() override {
    for (lm::MemBlock block : {start, end}) procs().FreeMemBlock(block);
  }

  lm::host::Host& host() { return modules.host(); }
  lm::HostProcs& procs() { return host().procs(); }
  // An arrowhead of one filled triangle, its across offset marking it.
  lm::MemBlock Record(int32_t across) {
    const int32_t shape[] = {2, 3, 0, 0, 5 << 16, 10 << 16, 10 << 16, 0};
    const uint32_t size = sizeof shape;
    // A record keeps room beyond its header and picture.
    lm::MemBlock record = procs().AllocMemBlock(24 + size + 280, 0);
    std::memset(record, 0, 24 + size + 280);
    lm::ArrowheadPicture header{};
    header.pictureSize = size;
    header.acrossOffset = across << 16;
    lm::StoreArrowheadPicture(record, header);
    std::memcpy(static_cast<uint8_t*>(record) + 24, shape, size);
    return record;
  }
  std::vector<std::byte> Stored(lm::MemBlock record) {
    const auto* p = static_cast<const std::byte*>(record);
    return {p, p + 24 + lm::LoadArrowheadPicture(record).pictureSize};
  }
  std::vector<std::byte> Arrowhead(bool atStart) {
    const lm::StrokeRef stroke = procs().GetObjectStroke(rectangle);
    lm::MemBlock block = atStart ? procs().GetStartArrowhead(stroke) : procs().GetEndArrowhead(stroke);
    std::vector<std::byte> bytes = BytesOf(block);
    if (block != nullptr) procs().FreeMemBlock(block);
    return bytes;
  }
  std::string Play(const char* script) {
    try {
      lm::host::PlayScript(host(), lm::host::ParsePlayScript(json::parse(script)));
      return "";
    } catch (const std::exception& e) {
      return e.what();
    }
  }

  lm::testing::ModuleHost modules;
  lm::ObjectRef rectangle = -1;
  lm::DialogWindow* palette = nullptr;
  lm::MemBlock start = nullptr;
  lm::MemBlock end = nullptr;
};

TEST_F(UiPaletteDragTest, APairLetGoOnAPathGivesItBothEndsInOneStep) {
  ASSERT_NE(palette, nullptr);
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"move": [25, 5]}, {"release": [30, 30]}])"),
            "");
  EXPECT_EQ(gLog.over, 1);
  EXPECT_EQ(gLog.dragged, 0);
  EXPECT_EQ(gLog.pictures, 1) << "the source draws what follows the pointer";
  EXPECT_EQ(host().ui().draggedPictureSize(), 16u);
  // The host takes a record's header and picture, not the room behind.
  EXPECT_EQ(Arrowhead(true), Stored(start));
  EXPECT_EQ(Arrowhead(false), Stored(end));
  EXPECT_EQ(gLog.shownStroke, procs().GetObjectStroke(rectangle));
  ASSERT_EQ(host().ui().arrowheadList().size(), 1u);
  EXPECT_EQ(host().ui().arrowheadList()[0].start, Stored(start));
  EXPECT_EQ(host().ui().arrowheadList()[0].end, Stored(end));
  EXPECT_EQ(host().undo().UndoText(), "Undo Arrowheads");
  host().undo().UndoStep();
  EXPECT_TRUE(Arrowhead(true).empty());
  EXPECT_TRUE(Arrowhead(false).empty());
}

TEST_F(UiPaletteDragTest, ADragThatLandsNowhereOrCarriesABadRecordChangesNothing) {
  ASSERT_NE(palette, nullptr);
  // Without a drag under way the drop has nowhere to land.
  const lm::PaletteDragRecord drag{lm::kDragArrowheadPair, 0, palette, nullptr, &gLog.pair};
  EXPECT_EQ(procs().StartPaletteDrag(&drag), -1);
  EXPECT_EQ(procs().StartPaletteDrag(nullptr), -1);
  // Let go on no path with nothing selected.
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"release": [300, 300]}])"), "");
  EXPECT_EQ(gLog.over, 1);
  EXPECT_EQ(gLog.dragged, -1);
  // A press let go in the palette is not over the document.
  gLog.dragged = 1;
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"dialog": [106, {"release": [3, 3]}]}])"), "");
  EXPECT_EQ(gLog.over, 0);
  EXPECT_EQ(gLog.dragged, 1);
  // A record whose size field reaches past its block, and a pair that is not one.
  lm::ArrowheadPicture header = lm::LoadArrowheadPicture(start);
  header.pictureSize = 0x80000000u;
  lm::StoreArrowheadPicture(start, header);
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"release": [30, 30]}])"), "");
  EXPECT_EQ(gLog.dragged, -1);
  gLog.pair = {2, 3, nullptr, nullptr, end};
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"release": [30, 30]}])"), "");
  EXPECT_EQ(gLog.dragged, -1);
  EXPECT_TRUE(Arrowhead(true).empty());
  EXPECT_TRUE(Arrowhead(false).empty());
  EXPECT_TRUE(host().ui().arrowheadList().empty());
  // What a drag carries: its data and its picture.
  const lm::PaletteDragRecord kinds{lm::kDragArrowheadPair, lm::kDragPicture, nullptr, nullptr, nullptr};
  EXPECT_EQ(procs().DragHasKind(&kinds, lm::kDragArrowheadPair), 1);
  EXPECT_EQ(procs().DragHasKind(&kinds, lm::kDragPicture), 1);
  EXPECT_EQ(procs().DragHasKind(&kinds, lm::kDragDocumentObjects), 0);
  EXPECT_EQ(procs().DragHasKind(&kinds, 0), 0);
  EXPECT_EQ(procs().DragHasKind(nullptr, lm::kDragPicture), 0);
}

TEST_F(UiPaletteDragTest, AnEntryOfTheListIsOfferedToTheItemBeforeItIsDropped) {
  ASSERT_NE(palette, nullptr);
  EXPECT_NE(Play(R"([{"wait": 1}, {"drop": [106, 1]}])"), "") << "the list is empty";
  ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"release": [30, 30]}])"), "");
  gLog.accept = 0;
  EXPECT_NE(Play(R"([{"wait": 1}, {"drop": [106, 1]}])").find("a drop on item 106 that takes the arrowheads"),
            std::string::npos);
  EXPECT_EQ(gLog.queriedKind, lm::kDragArrowheadPair);
  lm::Rect16 item{};
  procs().GetDialogItemRect(palette, dialogprobe::kLabel, &item);
  EXPECT_EQ(gLog.queriedAt.v, (item.top + item.bottom) / 2);
  EXPECT_EQ(gLog.queriedAt.h, (item.left + item.right) / 2);
  EXPECT_TRUE(gLog.droppedEnd.empty()) << "a refused drop is not made";
  gLog.accept = 1;
  ASSERT_EQ(Play(R"([{"wait": 1}, {"drop": [106, 1]}])"), "");
  EXPECT_EQ(gLog.droppedStart, Stored(start));
  EXPECT_EQ(gLog.droppedEnd, Stored(end));
  EXPECT_NE(Play(R"([{"wait": 1}, {"drop": [106, 2]}])"), "");
}

// A stroke effect let go on the rectangle becomes its stroke in one step;
// one that is not a module's effect, or carries no record, changes nothing.
TEST_F(UiPaletteDragTest, AStrokeEffectLetGoOnAnObjectBecomesItsStroke) {
  ASSERT_NE(palette, nullptr);
  const uint32_t owner = lm::FourCC("EFCT");
  const uint8_t bytes[12] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};
  lm::MemBlock record = procs().AllocMemBlock(sizeof bytes, 0);
  std::memcpy(record, bytes, sizeof bytes);
  const lm::StrokeRef before = procs().GetObjectStroke(rectangle);
  const struct {
    uint32_t owner;
    lm::MemBlock record;
    bool taken;
  } cases[] = {{owner, record, true},
               {lm::kStrokePlain, record, false},
               {lm::kStrokeParallelLines, record, false},
               {owner, nullptr, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.owner);
    const lm::StrokeEffectDragRecord effect{c.owner, {}, c.record};
    gLog.effect = &effect;
    ASSERT_EQ(Play(R"([{"wait": 1}, {"dialog": [106, {"press": [2, 2]}]}, {"release": [30, 30]}])"), "");
    EXPECT_EQ(gLog.dragged, c.taken ? 0 : -1);
    const lm::StrokeRef stroke = procs().GetObjectStroke(rectangle);
    if (!c.taken) {
      EXPECT_EQ(stroke, before);
      continue;
    }
    EXPECT_EQ(uint32_t(procs().GetStrokeType(stroke)), owner);
    ASSERT_EQ(procs().GetStrokeDataSize(stroke), sizeof bytes);
    EXPECT_EQ(std::memcmp(procs().GetStrokeData(stroke), bytes, sizeof bytes), 0);
    EXPECT_EQ(host().undo().UndoText(), "Undo Stroke");
    host().undo().UndoStep();
    EXPECT_EQ(procs().GetObjectStroke(rectangle), before);
  }
  gLog.effect = nullptr;
  procs().FreeMemBlock(record);
}

}  // namespace
