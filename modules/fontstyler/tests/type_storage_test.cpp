// The default record and the Type dialog's state in the host's preferences.
#include <gtest/gtest.h>

#include <cstring>

#include "fontstyler_fixture.h"
#include "fontstyler_ids.h"
#include "host/memory.h"
#include "read_attributes.h"
#include "type_storage.h"
#include "type_tool.h"

namespace {

using namespace lm::fontstyler;
using fontstyler_test::EngineTest;

class TypeStorage : public EngineTest {
 protected:
  lm::PrefBlock Block(int32_t id) { return procs().FindPrefBlock(kTypeOwner, id, lm::kAnyPrefBlockSize); }
};

TEST_F(TypeStorage, TheDefaultRecordIsStoredInItsOwnFormAndABlockOfAnotherSizeIsRemade) {
  EXPECT_EQ(GetDefaultTypeAttributes(), nullptr);
  TypeAttributes record = DefaultTypeAttributes();
  record.size = 18;
  ASSERT_TRUE(SetDefaultTypeAttributes(record));
  const uint8_t* stored = GetDefaultTypeAttributes();
  ASSERT_NE(stored, nullptr);
  const auto read = DecodeTypeAttributes({stored, kTypeAttributesSize});
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->size, 18);
  const auto bytes = EncodeTypeAttributes(record);
  EXPECT_EQ(std::memcmp(stored, bytes.data(), bytes.size()), 0);

  // A block left by another version is not read, and storing makes it whole.
  ASSERT_NE(procs().SetPrefBlockSize(Block(kPrefDefaults), 100), 0);
  EXPECT_EQ(GetDefaultTypeAttributes(), nullptr);
  record.size = 9;
  ASSERT_TRUE(SetDefaultTypeAttributes(record));
  EXPECT_EQ(procs().GetPrefBlockSize(Block(kPrefDefaults)), int32_t(kTypeAttributesSize));
  EXPECT_EQ(DecodeTypeAttributes({GetDefaultTypeAttributes(), kTypeAttributesSize})->size, 9);
}

TEST_F(TypeStorage, TheDialogStateHasDefaultsUntilStored) {
  EXPECT_EQ(GetTypeDialogState(), MakeTypeDialogState(false, 100, 100));
  EXPECT_EQ(Block(kPrefDialogState), 0);  // reading makes no block
  const TypeDialogState state = MakeTypeDialogState(true, 240, -12);
  ASSERT_TRUE(SetTypeDialogState(state));
  EXPECT_EQ(procs().GetPrefBlockSize(Block(kPrefDialogState)), 6);
  EXPECT_EQ(GetTypeDialogState(), state);
  int16_t left = 0;
  std::memcpy(&left, static_cast<const uint8_t*>(procs().GetPrefBlockData(Block(kPrefDialogState))) + 4, 2);
  EXPECT_EQ(left, -12);
}

TEST_F(TypeStorage, AClosingDocumentFreesItsSharedRulerBlock) {
  TypeToolData data{};
  Module().data = &data;
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  data.tabBlockSlot = procs().NewSharedSlot(kTypeOwner, kSlotRuler, 0);
  const uint64_t before = host_.host().memory().liveBytes();
  const uint8_t ruler[40] = {1, 2, 3};
  ASSERT_TRUE(StoreTabBlock(ruler, sizeof ruler));
  EXPECT_GE(host_.host().memory().liveBytes(), before + sizeof ruler);
  EXPECT_EQ(TypeDocumentListener(nullptr, 0, lm::TM_NOTIFY_SELECTION_CHANGED, nullptr), 0);
  EXPECT_NE(procs().GetSharedSlotValue(data.tabBlockSlot), nullptr);
  EXPECT_EQ(TypeDocumentListener(nullptr, 0, lm::TM_NOTIFY_DOCUMENT_CLOSING, nullptr), 1);
  EXPECT_EQ(procs().GetSharedSlotValue(data.tabBlockSlot), nullptr);
  EXPECT_EQ(host_.host().memory().liveBytes(), before);
  // A second closing notice finds the slot empty.
  EXPECT_EQ(TypeDocumentListener(nullptr, 0, lm::TM_NOTIFY_DOCUMENT_CLOSING, nullptr), 1);
  Module().data = nullptr;
}

}  // namespace
