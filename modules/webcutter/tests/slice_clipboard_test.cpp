// Slices through the clipboard: the Edit menu's copy, cut and paste, the
// pasting of one slice's settings, and blocks that do not hold what they
// claim.
#include <cstring>
#include <string>

#include "host/alerts.h"
#include "host/memory.h"
#include "host/ui_clipboard.h"
#include "sdk/byte_order.h"
#include "sdk/services/clipboard_service.h"
#include "slice_clipboard.h"
#include "slice_names.h"
#include "slice_selection.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class ClipboardTest : public SlicerTest {
 protected:
  ClipboardTest() { procs().SelectPaletteTool(Selector()); }
  host::Clipboards& clipboards() { return ui().clipboards(); }
  SliceRecord& Record(ObjectRef slice) { return *GetSliceRecord(slice, true); }
  void Select(std::initializer_list<ObjectRef> slices) {
    for (ObjectRef slice : slices) Record(slice).bytes[kFieldSelected] = 1;
    procs().BroadcastMessage(TM_NOTIFY_SELECTION_CHANGED, nullptr);
  }
  // The slicer's block on the current clipboard, in place.
  ClipItem Item() {
    ClipItem item{};
    EXPECT_EQ(host_.host().services().clipboard->GetClipboardItem(clipboards().current(), GetSliceClipFormat(), &item),
              0);
    return item;
  }
  std::vector<uint8_t> Block(uint32_t count) {
    std::vector<uint8_t> block(kSliceClipHeaderSize + count * kSliceClipEntrySize, 0);
    StoreUnsigned<uint32_t>(block.data() + 8, count, kNativeOrder);
    for (uint32_t i = 0; i < count; ++i) {
      uint8_t* at = block.data() + kSliceClipHeaderSize + i * kSliceClipEntrySize;
      const Fixed r[4] = {F(0), F(10.0 * i), F(50), F(10.0 * i + 40)};
      for (int k = 0; k < 4; ++k) StoreUnsigned<uint32_t>(at + 4 * k, uint32_t(r[k]), kNativeOrder);
      const SliceRecord record = DefaultSliceRecord();
      std::memcpy(at + 16, record.bytes, kSliceRecordSize);
    }
    return block;
  }
};

TEST_F(ClipboardTest, CopiedSlicesPasteAsNewSelectedSlicesInTheSamePlaces) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 40, 40));
  const ObjectRef b = MakeSlice(RectAt(50, 0, 90, 40));
  const ObjectRef c = MakeSlice(RectAt(100, 0, 140, 40));
  Record(a).SetSliceName("photo_#");
  std::strcpy(reinterpret_cast<char*>(Record(b).bytes + kFieldAltText), "the sea");
  Record(c).bytes[kFieldImageFormat] = 3;
  Select({a, b, c});
  EXPECT_TRUE(clipboards().CanCopy());
  clipboards().Copy();
  EXPECT_TRUE(clipboards().CanPaste());
  undo().Clear();
  clipboards().Paste();

  const std::vector<ObjectRef> all = Slices();
  ASSERT_EQ(all.size(), 6u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const SliceRecord& original = Record(all[i]);
    const SliceRecord& pasted = Record(all[3 + i]);
    EXPECT_EQ(Bounds(all[3 + i]), Bounds(all[i]));
    EXPECT_EQ(original.bytes[kFieldSelected], 0);
    EXPECT_EQ(pasted.bytes[kFieldSelected], 1);
    EXPECT_GT(pasted.sliceNumber(), 3u);
    EXPECT_STREQ(pasted.sliceName(), original.sliceName());
    EXPECT_EQ(std::memcmp(pasted.bytes + kFieldSettingMode, original.bytes + kFieldSettingMode, 8), 0);
    EXPECT_EQ(std::memcmp(pasted.bytes + kFieldAltText, original.bytes + kFieldAltText, 128), 0);
  }
  EXPECT_EQ(undo().UndoText(), "Undo: Copy Slices");
  ASSERT_EQ(undo().UndoStep(), 0);
  EXPECT_EQ(Slices().size(), 3u);
}

TEST_F(ClipboardTest, CutRemovesOnlyWhatTheClipboardHolds) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 40, 40));
  Select({a});
  host::Memory& memory = host_.host().memory();
  // The clipboard cannot take its copy of the block: nothing is cut, and the
  // refusal is answered and told.
  const size_t alerts = host_.host().alerts().shown().size();
  memory.SetLimit(memory.liveBytes() + kSliceClipHeaderSize + kSliceClipEntrySize + 100);
  EXPECT_EQ(clipboards().Copy(true), 0);
  memory.SetLimit(host::Memory::kDefaultLimit);
  EXPECT_EQ(Slices().size(), 1u);
  EXPECT_FALSE(clipboards().CanPaste());
  ASSERT_EQ(host_.host().alerts().shown().size(), alerts + 1);
  EXPECT_NE(host_.host().alerts().shown().back().message.find("could not be copied"), std::string::npos);

  EXPECT_EQ(clipboards().Copy(true), 1);
  EXPECT_TRUE(Slices().empty());
  EXPECT_EQ(CountClipboardSlices(nullptr), 1);
  EXPECT_EQ(clipboards().Paste(), 1);
  ASSERT_EQ(Slices().size(), 1u);
  EXPECT_EQ(Bounds(Slices()[0]), RectAt(0, 0, 40, 40));
}

TEST_F(ClipboardTest, BlocksThatDoNotHoldWhatTheyClaimCountNoSlices) {
  EXPECT_EQ(ParseSliceClip(Block(2).data(), uint32_t(Block(2).size())).size(), 2u);
  struct Case {
    const char* what;
    std::vector<uint8_t> block;
  };
  std::vector<Case> cases;
  cases.push_back({"cut short by a byte", Block(2)});
  cases.back().block.pop_back();
  cases.push_back({"claiming 2^31 slices", Block(1)});
  StoreUnsigned<uint32_t>(cases.back().block.data() + 8, 0x80000000u, kNativeOrder);
  cases.push_back({"no header", std::vector<uint8_t>(8, 0)});
  cases.push_back({"an inverted rectangle", Block(2)});
  StoreUnsigned<uint32_t>(cases.back().block.data() + 12 + 208 + 8, uint32_t(F(-5)), kNativeOrder);
  cases.push_back({"a record of another size", Block(1)});
  cases.back().block[12 + 16 + kFieldRecordSize] = 100;
  cases.push_back({"a record with a wrong check byte", Block(1)});
  cases.back().block[12 + 16 + kFieldCheckByte] = 7;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_TRUE(ParseSliceClip(c.block.data(), uint32_t(c.block.size())).empty());
  }
  // Texts without their ends are ended; the name rules hold where the name is used.
  std::vector<uint8_t> loose = Block(1);
  std::memset(loose.data() + 12 + 16 + kFieldSliceName, 'a', kSliceNameSize + kAltTextSize);
  std::memcpy(loose.data() + 12 + 16 + kFieldSliceName, "../up", 5);
  const std::vector<SliceClipEntry> read = ParseSliceClip(loose.data(), uint32_t(loose.size()));
  ASSERT_EQ(read.size(), 1u);
  EXPECT_EQ(std::strlen(read[0].record.sliceName()), kSliceNameSize - 1);
  EXPECT_EQ(std::strlen(reinterpret_cast<const char*>(read[0].record.bytes + kFieldAltText)), kAltTextSize - 1);
  char name[32];
  SliceName(read[0].record, 0, name, sizeof name);
  EXPECT_EQ(std::string(name).substr(0, 5), "___up");

  // Another module's data under a type of its own is no slicer data.
  ClipboardService& service = *host_.host().services().clipboard;
  Clipboard* other = service.GetClipboard();
  ClipFormat foreign{0, 0x12345678, service.RegisterClipboardFormat("LmImageSlicerClipFormat", 0), kClipItemBlock};
  MemBlock block = nullptr;
  ASSERT_EQ(procs().NewMemBlock(&block, uint32_t(Block(1).size())), 0);
  std::memcpy(block, Block(1).data(), Block(1).size());
  const ClipItem item{kClipItemBlock, block, 0};
  ASSERT_EQ(service.PutClipboardData(other, &foreign, &item, 0), 0);
  EXPECT_EQ(CountClipboardSlices(other), 0);
  other->procs->Release(other);
}

TEST_F(ClipboardTest, APasteThatFailsPartWayIsTakenBackWithOneAlert) {
  const ObjectRef a = MakeSlice(RectAt(0, 0, 40, 40));
  const ObjectRef b = MakeSlice(RectAt(50, 0, 90, 40));
  const ObjectRef c = MakeSlice(RectAt(100, 0, 140, 40));
  Select({a, b, c});
  clipboards().Copy();
  // The third entry shrinks under the size of a slice: its slice is refused.
  const ClipItem item = Item();
  auto* third = static_cast<uint8_t*>(item.data) + 12 + 2 * 208;
  StoreUnsigned<uint32_t>(third + 12, LoadUnsigned<uint32_t>(third + 4, kNativeOrder) + uint32_t(F(2)), kNativeOrder);
  Select({a});
  undo().Clear();
  const size_t alerts = host_.host().alerts().shown().size();
  EXPECT_EQ(clipboards().Paste(), 0);
  EXPECT_EQ(Slices(), (std::vector<ObjectRef>{a, b, c}));
  EXPECT_EQ(Record(a).bytes[kFieldSelected], 1) << "the selection is as it was";
  EXPECT_EQ(undo().UndoStepCount(), 0u);
  EXPECT_EQ(host_.host().alerts().shown().size(), alerts + 1);
}

TEST_F(ClipboardTest, PastedPropertiesTakeATemplateNameAndKeepAFixedOne) {
  const ObjectRef source = MakeSlice(RectAt(0, 0, 40, 40));
  const ObjectRef logo = MakeSlice(RectAt(50, 0, 90, 40));
  Record(logo).SetSliceName("logo");
  Record(source).bytes[kFieldImageFormat] = 2;
  Record(source).bytes[kFieldJpegQuality] = 4;
  std::strcpy(reinterpret_cast<char*>(Record(source).bytes + kFieldImageTitle), "Title");
  for (const char* name : {"banner", "item_#"}) {
    SCOPED_TRACE(name);
    Record(source).SetSliceName(name);
    Record(logo).SetSliceName("logo");
    EXPECT_EQ(CopySlicesToClipboard(source, nullptr, false), 1);
    EXPECT_EQ(PasteSliceProperties(logo, nullptr), 1);
    EXPECT_STREQ(Record(logo).sliceName(), name[0] == 'b' ? "logo" : "item_#");
    EXPECT_EQ(Record(logo).bytes[kFieldImageFormat], 2);
    EXPECT_EQ(Record(logo).bytes[kFieldJpegQuality], 4);
    EXPECT_STREQ(reinterpret_cast<char*>(Record(logo).bytes + kFieldImageTitle), "Title");
  }
  // Two slices on the clipboard give no one source.
  Record(logo).bytes[kFieldImageFormat] = 1;
  MemBlock both = MakeSliceList({source, logo});
  EXPECT_EQ(CopySlicesToClipboard(0, both, false), 1);
  EXPECT_EQ(PasteSliceProperties(logo, nullptr), 0);
  EXPECT_EQ(Record(logo).bytes[kFieldImageFormat], 1);
  procs().FreeMemBlock(both);
}

}  // namespace
}  // namespace lm::webcutter::testing
