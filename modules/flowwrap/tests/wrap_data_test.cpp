// The data the module keeps on objects: its attachments told apart by key,
// wrap and repel records from a document of the other byte order, the wrap
// records a document may not load with, and what a text's stored data and
// shape block say (vertical, wrap allowed, slanted).
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "flowwrap_fixture.h"
#include "flowwrap_ids.h"
#include "host/document_file_format.h"
#include "text_geometry.h"
#include "wrap_records.h"

namespace {

using namespace flowwrap_test;
using namespace lm::flowwrap;

lm::Fixed WrapDataF(double points) { return lm::DoubleToFixed(points); }

uint32_t Swapped(uint32_t v) { return __builtin_bswap32(v); }
uint16_t Swapped16(uint16_t v) { return __builtin_bswap16(v); }

// A text, a rectangle and a second text.
json ThreeObjects() {
  json document = ChainDocument({{"wrapped text", 72, 45}, {"another", 200, 45}});
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"].erase("shape");
  objects[0]["content"]["flags"] = 0;
  objects[1]["content"].erase("shape");
  objects[1]["content"]["flags"] = 0;
  objects.push_back({{"kind", 4},
                     {"id", 2},
                     {"frame", {300, 72, 340, 172}},
                     {"bounds", {300, 72, 340, 172}},
                     {"flags", {"closed"}},
                     {"fill", 0}});
  return document;
}

class WrapData : public FlowHost {
 protected:
  int16_t Tool() { return host_.tools().Find(kTextUtilitiesCode); }
  lm::AttachmentRef Attach(std::vector<lm::ObjectRef> members, uint32_t owner, uint32_t mask, int key,
                           const std::vector<std::byte>& data) {
    void* block = nullptr;
    if (!data.empty()) {
      block = procs().AllocMemBlock(uint32_t(data.size()), lm::kMemFlagPlain);
      std::memcpy(block, data.data(), data.size());
    }
    const lm::AttachmentRef made =
        procs().NewAttachment(int32_t(members.size()), members.data(), owner, mask, block, key);
    if (block != nullptr) procs().FreeMemBlock(block);
    return made;
  }
};

// A wrap record of `members` as its bytes, in this machine's order.
std::vector<std::byte> WrapBytes(const std::vector<lm::ObjectRef>& members) {
  std::vector<std::byte> bytes(WrapRecordSize(int32_t(members.size())));
  auto* record = reinterpret_cast<WrapRecord*>(bytes.data());
  record->memberCount = int32_t(members.size());
  record->mode = 1;
  for (size_t i = 0; i < members.size(); ++i) {
    WrapMembers(record)[i] = members[i];
    WrapActive(record)[i] = 1;
  }
  return bytes;
}

TEST_F(WrapData, TheWrapOfATextIsFoundByItsKeyBesideItsFlowChain) {
  Open(ThreeObjects());
  const lm::ObjectRef text = FrameAt(0), shape = FrameAt(2);
  // Another owner's attachment of key 0 and the chain come first.
  ASSERT_GT(Attach({text}, lm::FourCC("Othr"), 0x06000001, 0, {}), 0);
  const lm::AttachmentRef chain = Attach({text}, kTextUtilitiesCode, kChainEvents, kChainAttachmentKey, {});
  const lm::AttachmentRef wrap =
      Attach({text, shape}, kTextUtilitiesCode, kWrapInsideEvents, kWrapAttachmentKey, WrapBytes({text, shape}));
  ASSERT_GT(chain, 0);
  ASSERT_GT(wrap, 0);
  EXPECT_EQ(FindTextAttachment(text, kWrapAttachmentKey), wrap);
  EXPECT_EQ(FindTextAttachment(text, kChainAttachmentKey), chain);
  EXPECT_EQ(FindTextAttachment(shape, kWrapAttachmentKey), wrap);
  EXPECT_EQ(FindTextAttachment(FrameAt(1), kWrapAttachmentKey), lm::kNoObject);
  ASSERT_NE(WrapRecordOf(wrap), nullptr);
  EXPECT_EQ(WrapRecordOf(chain), nullptr) << "a chain keeps no record";
}

TEST_F(WrapData, ARecordOfTheOtherByteOrderIsTurnedAroundByItsTemplate) {
  Open(ThreeObjects());
  std::vector<std::byte> bytes = WrapBytes({101, 202, -1});
  auto* record = reinterpret_cast<WrapRecord*>(bytes.data());
  record->hadAttachment = 1;
  record->undoFlags = 0x85;
  record->shapeKind = 3;
  record->slantAmount = 0x00012345;
  record->frameBounds = {WrapDataF(1), WrapDataF(2), WrapDataF(3), WrapDataF(4)};
  WrapActive(record)[1] = 0;
  const WrapRecord native = *record;
  const std::vector<uint8_t> active(WrapActive(record), WrapActive(record) + 3);
  // The same record as a machine of the other byte order wrote it.
  record->memberCount = int32_t(Swapped(3));
  record->mode = int16_t(Swapped16(1));
  record->shapeKind = int16_t(Swapped16(3));
  record->slantAmount = int32_t(Swapped(0x00012345));
  for (lm::Fixed* side :
       {&record->frameBounds.top, &record->frameBounds.left, &record->frameBounds.bottom, &record->frameBounds.right}) {
    *side = int32_t(Swapped(uint32_t(*side)));
  }
  for (int i = 0; i < 3; ++i) WrapMembers(record)[i] = int32_t(Swapped(uint32_t(WrapMembers(record)[i])));
  void* block = procs().AllocMemBlock(uint32_t(bytes.size()), lm::kMemFlagPlain);
  std::memcpy(block, bytes.data(), bytes.size());
  EXPECT_EQ(host_.Send(Tool(), lm::TM_SWAP_TOOL_DATA, block, bytes.size()), 0);
  const auto* swapped = static_cast<WrapRecord*>(block);
  EXPECT_EQ(swapped->memberCount, 3);
  EXPECT_EQ(swapped->hadAttachment, native.hadAttachment);
  EXPECT_EQ(swapped->undoFlags, native.undoFlags);
  EXPECT_EQ(swapped->mode, native.mode);
  EXPECT_EQ(swapped->shapeKind, native.shapeKind);
  EXPECT_EQ(swapped->slantAmount, native.slantAmount);
  EXPECT_EQ(swapped->frameBounds, native.frameBounds);
  const auto* members = reinterpret_cast<const lm::ObjectRef*>(swapped + 1);
  EXPECT_EQ(std::vector<lm::ObjectRef>(members, members + 3), (std::vector<lm::ObjectRef>{101, 202, -1}));
  EXPECT_EQ(std::vector<uint8_t>(reinterpret_cast<const uint8_t*>(members + 3),
                                 reinterpret_cast<const uint8_t*>(members + 3) + 3),
            active)
      << "the active bytes need no swap";

  // A count that, turned around, names more members than the block holds
  // leaves the members as they are.
  std::memcpy(block, bytes.data(), bytes.size());
  static_cast<WrapRecord*>(block)->memberCount = int32_t(Swapped(1000));
  EXPECT_EQ(host_.Send(Tool(), lm::TM_SWAP_TOOL_DATA, block, bytes.size()), 0);
  EXPECT_EQ(static_cast<WrapRecord*>(block)->memberCount, 1000);
  EXPECT_EQ(std::memcmp(static_cast<std::byte*>(block) + sizeof(WrapRecord), bytes.data() + sizeof(WrapRecord),
                        bytes.size() - sizeof(WrapRecord)),
            0);
  procs().FreeMemBlock(block);
}

TEST_F(WrapData, ARepelRecordIsRepairedOnceFromTheOtherByteOrder) {
  Open(ThreeObjects());
  const lm::ObjectRef shape = FrameAt(2);
  for (bool foreign : {false, true}) {
    RepelRecord written{5, -3, 0, 12, kNativeOrderMark, {}};
    if (foreign) {
      for (int32_t* field : {&written.standoffTop, &written.standoffBottom, &written.standoffLeft,
                             &written.standoffRight, &written.byteOrderMark}) {
        *field = int32_t(Swapped(uint32_t(*field)));
      }
      ASSERT_EQ(written.byteOrderMark, 0x02000000);
    }
    std::vector<std::byte> bytes(sizeof written);
    std::memcpy(bytes.data(), &written, sizeof written);
    const lm::AttachmentRef related = Attach({shape}, kRepelOwner, 0x06000001, kRepelKey, bytes);
    ASSERT_EQ(procs().FindRelatedObject(shape, kRepelOwner, kRepelKey), related);
    for (int read = 0; read < 2; ++read) {
      const RepelRecord* record = GetRepelRecord(related);
      ASSERT_NE(record, nullptr);
      EXPECT_EQ(record->byteOrderMark, kNativeOrderMark) << foreign << read;
      EXPECT_EQ(record->standoffTop, 5) << foreign << read;
      EXPECT_EQ(record->standoffBottom, -3) << foreign << read;
      EXPECT_EQ(record->standoffRight, 12) << foreign << read;
    }
    procs().DisposeAttachment(related);
  }
}

TEST_F(WrapData, ADocumentLoadsNoWrapWhoseRecordItsBlockCannotHold) {
  struct Case {
    const char* name;
    int32_t count;  // the member count the record states
    bool loads;
  };
  for (const Case& c :
       {Case{"a whole record", 2, true}, Case{"too many members", 5, false}, Case{"no member", 0, false}}) {
    json document = ThreeObjects();
    std::vector<std::byte> bytes = WrapBytes({0, 2});
    reinterpret_cast<WrapRecord*>(bytes.data())->memberCount = c.count;
    document["attachments"] = json::array({{{"owner", "TexU"},
                                            {"mask", uint32_t(kWrapInsideEvents)},
                                            {"key", 0},
                                            {"members", {0, 2}},
                                            {"data", lm::host::docfile::EncodeBase64(bytes)}}});
    if (c.loads) {
      ASSERT_NO_THROW(Open(document)) << c.name;
      // The record names the live objects, and the file's ids again when written.
      const WrapRecord* record = WrapRecordOf(FindTextAttachment(FrameAt(0), kWrapAttachmentKey));
      ASSERT_NE(record, nullptr);
      const lm::ObjectRef* members = reinterpret_cast<const lm::ObjectRef*>(record + 1);
      EXPECT_EQ(members[0], FrameAt(0));
      EXPECT_EQ(members[1], FrameAt(2));
      const json saved = json::parse(lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef()));
      // The file numbers its objects afresh; the record names its members by
      // the ids the written attachment gives them.
      const json& written = saved["attachments"][0];
      ASSERT_EQ(written["members"].size(), 2u);
      const std::vector<lm::ObjectRef> ids{written["members"][0].get<lm::ObjectRef>(),
                                           written["members"][1].get<lm::ObjectRef>()};
      EXPECT_NE(ids[0], ids[1]);
      EXPECT_EQ(written["data"], lm::host::docfile::EncodeBase64(WrapBytes(ids)));
      continue;
    }
    try {
      Open(document);
      ADD_FAILURE() << c.name << " loaded";
    } catch (const lm::host::DocumentFileError& e) {
      EXPECT_EQ(e.where(), "/attachments/0/data") << c.name;
    }
  }
}

TEST_F(WrapData, WhatATextsDataAndShapeBlockSay) {
  json document = ThreeObjects();
  json& objects = document["pages"][0]["layers"][0]["objects"];
  objects[0]["content"]["flags"] = lm::kTextVertical | lm::kTextWrapSuppressed;
  objects[1]["content"]["shape"] = {
      {"kind", lm::kShapeSlant}, {"owner", "TexU"}, {"slantCorner", 0}, {"firstRow", 150}, {"endRow", -20}};
  Open(document);
  const lm::ObjectRef vertical = FrameAt(0), slanted = FrameAt(1), shape = FrameAt(2);
  EXPECT_EQ(IsVerticalTextObject(vertical), 1);
  EXPECT_EQ(IsVerticalTextObject(slanted), 0);
  EXPECT_EQ(IsWrapAllowed(vertical), 0);
  EXPECT_EQ(IsWrapAllowed(slanted), 1);
  EXPECT_EQ(GetStoredShapeKind(slanted), lm::kShapeSlant);
  EXPECT_EQ(GetStoredShapeKind(vertical), 0);
  EXPECT_EQ(GetStoredShapeKind(shape), 0);
  EXPECT_TRUE(IsTextSlanted(slanted));
  EXPECT_FALSE(IsTextSlanted(vertical));
  // The slant's extent comes off the side its corner and sign say.
  struct Case {
    int corner;
    double amount;
    double left, right;
  };
  for (const Case& c : {Case{0, -20, 72, 222}, Case{0, 20, 122, 272}, Case{2, -20, 122, 272}, Case{3, 20, 72, 222}}) {
    text().EndEdit();
    json again = document;
    json& shapeOf = again["pages"][0]["layers"][0]["objects"][1]["content"]["shape"];
    shapeOf["slantCorner"] = c.corner;
    shapeOf["endRow"] = c.amount;
    Open(again);
    lm::FixedRect bounds{};
    UnslantBounds(FrameAt(1), &bounds);
    EXPECT_EQ(bounds.left, WrapDataF(c.left)) << c.corner << " " << c.amount;
    EXPECT_EQ(bounds.right, WrapDataF(c.right)) << c.corner << " " << c.amount;
  }
  const lm::Rect16 whole{1, 2, 3, 4};
  const uint16_t fraction[4] = {0x8000, 0, 0x4000, 0xFFFF};
  lm::FixedRect joined{};
  FixedRectFromParts(&joined, &whole, fraction);
  EXPECT_EQ(joined, (lm::FixedRect{WrapDataF(1.5), WrapDataF(2), WrapDataF(3.25), (4 << 16) + 0xFFFF}));
  lm::Rect16 back{};
  TruncateFixedRect(&joined, &back);
  EXPECT_EQ(back, whole);
}

}  // namespace
