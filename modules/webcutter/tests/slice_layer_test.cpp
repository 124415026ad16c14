// The slice layer, numbering, deletion and the undo of changes, the drawing
// of visible pieces, and slices kept through the document file.
#include <filesystem>
#include <fstream>

#include "host/alerts.h"
#include "host/document_file.h"
#include "host/draw_recording.h"
#include "host_testing/test_files.h"
#include "sdk/services/document_service.h"
#include "sdk/services/object_attribute_service.h"
#include "sdk/services/object_service.h"
#include "slice_changes.h"
#include "slice_geometry.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

using LayerTest = SlicerTest;

TEST_F(LayerTest, SlicesAreNumberedOnTheirPagesProtectedLayer) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(60, 0, 110, 50));
  EXPECT_EQ(MakeSlice(RectAt(0, 0, 2.9, 50)), -1) << "under 3 points";
  EXPECT_EQ(Slices(), (std::vector<ObjectRef>{a, b}));
  EXPECT_EQ(GetSliceRecord(b, true)->sliceNumber(), 2u);
  EXPECT_EQ(NextSliceNumber(), 3u);
  const LayerRef layer = FindSliceLayer(0, false);
  EXPECT_EQ(pages().IsLayerProtected(layer), 1);
  EXPECT_EQ(pages().GetLayerCount(pages().GetCurrentPage()), 2) << "one layer of slices, made once";
  // The list above or below a slice.
  MemBlock above = ListSlices(0, false, a);
  EXPECT_EQ(SliceCount(above), 1u);
  EXPECT_EQ(SliceAt(above, 0), b);
  procs().FreeMemBlock(above);
  EXPECT_EQ(ListSlices(0, false, -a), nullptr);
  // A hidden layer counts as none where visibility is asked for.
  pages().SetLayerVisible(pages().GetCurrentPage(), layer, 0);
  EXPECT_EQ(FindSliceLayer(0, true), 0);
  EXPECT_TRUE(ShowSliceLayer(0, 0));
  EXPECT_EQ(FindSliceLayer(0, true), layer);
}

TEST_F(LayerTest, DeletionNamesItsStepAndUndoBringsTheSlicesBack) {
  const ObjectRef one = MakeSlice(RectAt(0, 0, 50, 50));
  MakeSlice(RectAt(60, 0, 110, 50));
  MakeSlice(RectAt(120, 0, 170, 50));
  EXPECT_EQ(DeleteOneSlice(one, false), 1);
  EXPECT_EQ(undo().UndoText(), "Undo: Delete Slice");
  EXPECT_EQ(undo().RedoText(), "");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(undo().RedoText(), "Redo: Delete Slice");
  for (ObjectRef slice : Slices()) GetSliceRecord(slice, true)->bytes[kFieldSelected] = 1;
  EXPECT_EQ(DeleteSlice(nullptr, false), 1) << "the selected slices of the page";
  EXPECT_EQ(undo().UndoText(), "Undo: Delete Slices");
  EXPECT_TRUE(Slices().empty());
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Slices().size(), 3u);
  EXPECT_EQ(DeleteSlice(nullptr, false), 0) << "the selection was dropped with the deletion";
  // A slice the host cannot find fails the deletion instead of passing for done.
  const ObjectRef loose = procs().NewObject();
  MemBlock list = nullptr;
  ASSERT_EQ(procs().NewMemBlock(&list, 8), 0);
  const uint32_t count = 1;
  std::memcpy(list, &count, 4);
  std::memcpy(static_cast<uint8_t*>(list) + 4, &loose, 4);
  const size_t steps = undo().UndoStepCount();
  EXPECT_EQ(DeleteSlice(list, false), -1);
  EXPECT_EQ(undo().UndoStepCount(), steps);
  procs().FreeMemBlock(list);
}

TEST_F(LayerTest, UndoOfARenumberingGivesBothSlicesTheirNumbersBack) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 50, 50));
  const ObjectRef b = MakeSlice(RectAt(60, 0, 110, 50));
  SliceRecord changed = *GetSliceRecord(a, true);
  changed.setSliceNumber(2);
  changed.SetSliceName("hero");
  ASSERT_TRUE(BeginSliceChange());
  SliceRecord old{};
  ASSERT_TRUE(SetSliceRecord(a, changed, &old));
  PostSliceUndo(kUndoSliceRecordChanged, a, old, nullptr);
  ASSERT_TRUE(EndSliceChange(0, kMsgModifySlice));
  EXPECT_EQ(GetSliceRecord(a, true)->sliceNumber(), 2u);
  EXPECT_EQ(GetSliceRecord(b, true)->sliceNumber(), 1u);
  EXPECT_EQ(undo().UndoText(), "Undo: Modify Slice");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(GetSliceRecord(a, true)->sliceNumber(), 1u);
  EXPECT_EQ(GetSliceRecord(b, true)->sliceNumber(), 2u);
  EXPECT_STREQ(GetSliceRecord(a, true)->sliceName(), "");
  ASSERT_EQ(undo().RedoStep(), 0);
  EXPECT_EQ(GetSliceRecord(a, true)->sliceNumber(), 2u);
  EXPECT_STREQ(GetSliceRecord(a, true)->sliceName(), "hero");
}

TEST_F(LayerTest, ASliceDrawsOnlyItsVisiblePiecesAndCountsThem) {
  const ObjectRef below = MakeSlice(RectAt(0, 0, 100, 100));
  const ObjectRef above = MakeSlice(RectAt(0, 40, 100, 60));
  host::RecordingPort port(false);
  ObjectDrawRecord draw{};
  draw.object = below;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  EXPECT_EQ(port.Of("DrawRect").size(), 2u) << "the parts left and right of the slice above";
  EXPECT_EQ(GetSliceRecord(below, true)->visiblePieces(), 2);
  draw.object = above;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  EXPECT_EQ(GetSliceRecord(above, true)->visiblePieces(), 0);
  FixedRect rect{};
  MemBlock pieces = nullptr;
  EXPECT_EQ(GetVisibleSliceParts(0, below, &rect, &pieces, false, nullptr), 2);
  ASSERT_NE(pieces, nullptr);
  procs().FreeMemBlock(pieces);
  // Covered whole, nothing is drawn.
  const ObjectRef cover = MakeSlice(RectAt(-10, -10, 110, 110));
  (void)cover;
  port.Clear();
  draw.object = below;
  host_.Send(tool_, TM_OBJECT_DRAW, &draw);
  EXPECT_TRUE(port.Of("DrawRect").empty());
  EXPECT_EQ(GetSliceRecord(below, true)->visiblePieces(), -1);
  EXPECT_EQ(GetVisibleSliceParts(0, below, &rect, &pieces, false, nullptr), 0);
}

TEST_F(LayerTest, ASliceTheHostDrawsIsItsFrameAndNeverAFillOverTheArtwork) {
  const ObjectRef slice = MakeSlice(RectAt(10, 10, 60, 80));
  host::RecordingPort port(false);
  ASSERT_EQ(host_.host().drawing().DrawObject(slice), 0);
  const std::vector<host::DrawCall> rects = port.Of("DrawRect");
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0].flags, kVerbFrame);
}

TEST_F(LayerTest, AMasterPageGetsNoSliceLayerWhileAnotherPageHasOne) {
  MakeSlice(RectAt(0, 0, 50, 50));
  pages().SetPageFlag(pages().GetCurrentPage(), 0);
  PageRef master = 0;
  pages().InsertPages(1, 1, 1, 0, &master);
  pages().SetPageFlag(master, 1);
  pages().SetCurrentPage(master);
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_EQ(MakeSlice(RectAt(0, 0, 50, 50)), -1);
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("Master page"), std::string::npos);
}

TEST_F(LayerTest, SlicesOnTwoPagesSaveAndLoadByteExact) {
  MakeSlice(RectAt(0, 0, 50, 50));
  SliceRecord named = DefaultSliceRecord();
  named.SetSliceName("logo");
  CreateSlice(RectAt(10, 60, 90, 120), named, true);
  PageRef second = 0;
  pages().InsertPages(1, 1, 1, 0, &second);
  pages().SetCurrentPage(second);
  MakeSlice(RectAt(5, 5, 60, 60));
  std::vector<std::vector<uint8_t>> records;
  for (PageRef page : {pages().GetPageByIndex(1), second}) {
    pages().SetCurrentPage(page);
    for (ObjectRef slice : Slices()) {
      const auto* bytes = static_cast<const uint8_t*>(procs().GetObjectRecord(slice));
      records.emplace_back(bytes, bytes + kSliceRecordSize);
    }
  }
  ASSERT_EQ(records.size(), 3u);
  DocumentRef document = 0;
  host_.host().services().document->GetCurrentDocument(&document);
  const std::string saved = host::SaveDocumentText(host_.host(), document);
  const DocumentRef loaded = host::LoadDocumentText(host_.host(), saved);
  EXPECT_EQ(host::SaveDocumentText(host_.host(), loaded), saved);
  std::vector<std::vector<uint8_t>> reread;
  for (int32_t index : {1, 2}) {
    pages().SetCurrentPage(pages().GetPageByIndex(index));
    EXPECT_EQ(pages().IsLayerProtected(FindSliceLayer(0, false)), 1);
    for (ObjectRef slice : Slices()) {
      const auto* bytes = static_cast<const uint8_t*>(procs().GetObjectRecord(slice));
      reread.emplace_back(bytes, bytes + kSliceRecordSize);
      // Every slice keeps the attribute level it was made with.
      ObjectAttributeService& attributes = *host_.host().services().objectAttribute;
      EXPECT_EQ(attributes.HasAttributeLevel(slice), 1);
      EXPECT_EQ(attributes.GetAttributeLevel(slice), kSliceAttributeLevel);
      EXPECT_EQ(attributes.GetAttributeOption(slice), 0);
    }
  }
  EXPECT_EQ(reread, records);
}

}  // namespace
}  // namespace lm::webcutter::testing
