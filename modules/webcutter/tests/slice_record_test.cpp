// The slice record: its check, its byte-order conversion, the repair of a
// record of another size, and the messages that read it.
#include <cstring>

#include "sdk/byte_order.h"
#include "sdk/messages.h"
#include "sdk/services/object_service.h"
#include "slice_names.h"
#include "webcutter_fixture.h"

namespace lm::webcutter::testing {
namespace {

class RecordTest : public SlicerTest {
 protected:
  ObjectRef SliceWithData(const uint8_t* bytes, uint32_t size) {
    ObjectRef object = -1;
    const FixedRect frame = RectAt(10, 10, 60, 40);
    EXPECT_EQ(
        host_.host().services().object->NewPluginObject(&object, kSliceObjectKind, &frame, kSlicerCode, bytes, size),
        0);
    return object;
  }
};

SliceRecord Named(const char* name, uint32_t number) {
  SliceRecord r = DefaultSliceRecord();
  r.SetSliceName(name);
  r.setSliceNumber(number);
  r.SetU32(kFieldOptimizedOptions, 0x01020304);
  r.setVisiblePieces(3);
  return r;
}

TEST_F(RecordTest, TheTemplateCoversTheWholeRecordAndTheDefaultsAreSound) {
  EXPECT_EQ(SliceTemplateSize(kSliceRecordTemplate), 190);
  const SwapTemplateEntry unknown[] = {{0, 1, 0}, {6, 1, 0}, {126, 1, 0}};
  EXPECT_EQ(SliceTemplateSize(unknown), -1);
  const SliceRecord r = DefaultSliceRecord();
  const uint8_t head[] = {0, 190, 1, 3};
  EXPECT_EQ(std::memcmp(r.bytes, head, 4), 0);
  EXPECT_EQ(r.U32(kFieldByteOrderMark), kByteOrderMark);
  EXPECT_EQ(r.bytes[kFieldSettingMode], 1);
  EXPECT_EQ(r.bytes[kFieldImageFormat], 1);
  EXPECT_EQ(r.bytes[kFieldJpegQuality], 2);
  EXPECT_EQ(r.bytes[kFieldAntiAliasing], 2);
  EXPECT_EQ(r.bytes[kFieldCheckByte], 0xAA);
}

TEST_F(RecordTest, TheCheckByteMarkAndSizeDecideValidity) {
  SliceRecord summed = Named("a", 1);
  summed.bytes[kFieldCheckByte] = SliceCheckSum(summed.bytes);
  ASSERT_NE(summed.bytes[kFieldCheckByte], 0xAA);
  struct Case {
    const char* what;
    void (*change)(SliceRecord&);
    RecordOrder expected;
  } const cases[] = {
      {"0xAA passes whatever follows", [](SliceRecord& r) { r.bytes[100] = 7; }, RecordOrder::kNative},
      {"a matching sum passes", [](SliceRecord& r) { r.bytes[kFieldCheckByte] = SliceCheckSum(r.bytes); },
       RecordOrder::kNative},
      {"a wrong sum fails", [](SliceRecord& r) { r.bytes[kFieldCheckByte] = uint8_t(SliceCheckSum(r.bytes) + 1); },
       RecordOrder::kInvalid},
      {"a mark of zero is native", [](SliceRecord& r) { r.SetU32(kFieldByteOrderMark, 0); }, RecordOrder::kNative},
      {"the reversed mark is foreign", [](SliceRecord& r) { r.SetU32(kFieldByteOrderMark, 0x59414B4F); },
       RecordOrder::kForeign},
      {"another mark fails", [](SliceRecord& r) { r.SetU32(kFieldByteOrderMark, 0x12345678); }, RecordOrder::kInvalid},
      {"another size fails", [](SliceRecord& r) { r.bytes[kFieldRecordSize] = 100; }, RecordOrder::kInvalid},
      {"a nonzero first byte fails", [](SliceRecord& r) { r.bytes[0] = 1; }, RecordOrder::kInvalid},
  };
  for (const Case& c : cases) {
    SliceRecord r = Named("a", 1);
    c.change(r);
    EXPECT_EQ(CheckSliceRecord(r.bytes), c.expected) << c.what;
  }
  // The sum: a shift before every nonzero byte, then the byte mixed in.
  uint8_t bytes[190] = {};
  bytes[5] = 0x01;
  bytes[6] = 0x03;
  bytes[188] = 0x80;
  EXPECT_EQ(SliceCheckSum(bytes), uint8_t(((0x01 << 1) ^ 0x03) << 1 ^ 0x80));
}

TEST_F(RecordTest, AForeignRecordIsConvertedFieldByFieldAndStillPassesItsCheck) {
  SliceRecord native = Named("hero", 7);
  native.bytes[kFieldCheckByte] = SliceCheckSum(native.bytes);
  // As the other byte order wrote it: the five 32-bit fields reversed.
  SliceRecord foreign = native;
  for (size_t at : {size_t(4), size_t(8), size_t(12), size_t(19), size_t(25)})
    std::reverse(foreign.bytes + at, foreign.bytes + at + 4);
  foreign.bytes[kFieldCheckByte] = SliceCheckSum(foreign.bytes);
  ASSERT_EQ(CheckSliceRecord(foreign.bytes), RecordOrder::kForeign);

  SliceRecord block = foreign;
  ObjectSwapBlockRecord swap{block.bytes, kSliceRecordSize};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SWAP_BLOCK, &swap), 1);
  EXPECT_EQ(block.U32(kFieldByteOrderMark), 0x4F4B4159u);
  EXPECT_EQ(block.sliceNumber(), 7u);
  EXPECT_EQ(block.U32(kFieldOptimizedOptions), 0x01020304u);
  EXPECT_EQ(block.visiblePieces(), 3);
  EXPECT_STREQ(block.sliceName(), "hero");
  EXPECT_EQ(CheckSliceRecord(block.bytes), RecordOrder::kNative) << "the converted record keeps passing";
  EXPECT_EQ(std::memcmp(block.bytes, native.bytes, kSliceRecordSize), 0);
  // A native record is left as it is.
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_SWAP_BLOCK, &swap), 1);
  EXPECT_EQ(std::memcmp(block.bytes, native.bytes, kSliceRecordSize), 0);

  // The object message converts the object's own record.
  const ObjectRef object = SliceWithData(foreign.bytes, kSliceRecordSize);
  EXPECT_EQ(host_.Send(tool_, TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(intptr_t(object))), 1);
  EXPECT_EQ(std::memcmp(procs().GetObjectRecord(object), native.bytes, kSliceRecordSize), 0);
}

TEST_F(RecordTest, ARecordOfAnotherSizeIsRepairedInMemoryOnly) {
  SliceRecord full = Named("short", 4);
  uint8_t stored[100];
  std::memcpy(stored, full.bytes, sizeof stored);
  const ObjectRef object = SliceWithData(stored, sizeof stored);
  const SliceRecord* record = GetSliceRecord(object, true);
  ASSERT_NE(record, nullptr) << "kind 3 and version 1 kept: valid";
  EXPECT_EQ(record->bytes[kFieldRecordSize], 190);
  EXPECT_EQ(record->bytes[kFieldCheckByte], 0xAA);
  for (size_t i = 100; i < 189; ++i) ASSERT_EQ(record->bytes[i], 0) << i;
  EXPECT_EQ(record->sliceNumber(), 4u);
  EXPECT_STREQ(record->sliceName(), "short");
  // The document keeps what was stored.
  EXPECT_EQ(host_.host().services().object->GetObjectDataSize(object), 100u);
  EXPECT_FALSE(undo().CanUndo());

  // Kind and version come from the stored bytes: wrong ones stay invalid.
  stored[kFieldRecordKind] = 2;
  EXPECT_EQ(GetSliceRecord(SliceWithData(stored, sizeof stored), true), nullptr);
  // Nothing is read past the stored bytes, and a long record is cut to 190.
  std::vector<uint8_t> longer(400, 0x5A);
  std::memcpy(longer.data(), full.bytes, kSliceRecordSize);
  const SliceRecord* cut = GetSliceRecord(SliceWithData(longer.data(), uint32_t(longer.size())), true);
  ASSERT_NE(cut, nullptr);
  EXPECT_EQ(cut->bytes[kFieldCheckByte], 0xAA);
}

TEST_F(RecordTest, TheKindNameIsTheSliceNameOrNoName) {
  SliceRecord r = Named("", 3);
  const ObjectRef named = SliceWithData(Named("Logo bar", 1).bytes, kSliceRecordSize);
  SliceRecord broken = r;
  broken.bytes[kFieldCheckByte] = uint8_t(SliceCheckSum(broken.bytes) ^ 1);
  const ObjectRef invalid = SliceWithData(broken.bytes, kSliceRecordSize);
  ObjectKindNameRecord message{named, {}, 0};
  EXPECT_EQ(host_.Send(tool_, TM_OBJECT_KIND_NAME, &message), 0);
  EXPECT_STREQ(message.name, "Logo_bar");
  EXPECT_EQ(message.given, 1);
  ObjectKindNameRecord none{invalid, {}, 0};
  host_.Send(tool_, TM_OBJECT_KIND_NAME, &none);
  EXPECT_STREQ(none.name, "NONAME");
}

}  // namespace
}  // namespace lm::webcutter::testing
