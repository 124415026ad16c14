// Readers of the link records text runs refer to: their comment lists and
// link styles, read from the document's extension record table.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host_testing/module_host.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"

namespace {

using lm::testing::ModuleHost;
using Bytes = std::vector<uint8_t>;

void Put32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
uint32_t Get32(const uint8_t* b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b + at, 4);
  return v;
}
void Swap32(Bytes& b, size_t at, size_t words = 1) {
  for (size_t i = 0; i < words; ++i) std::reverse(b.begin() + at + 4 * i, b.begin() + at + 4 * i + 4);
}
void Swap16(Bytes& b, size_t at, size_t count = 1) {
  for (size_t i = 0; i < count; ++i) std::swap(b[at + 2 * i], b[at + 2 * i + 1]);
}

constexpr uint32_t kUnknownOwner = 0x5A7A7A7A;  // 'Zzzz', no module has it

// One record: the empty picture part, a comment list of two comments, a
// link style with a solid ink 1, an ink 2 of an owner no module has and a
// plain pen 2 x 3 points wide; part B a URL. `swapped`: written on a machine
// of the other byte order.
Bytes Table(bool swapped) {
  Bytes list(48);
  Put32(list, 0, 2);
  list[8] = 2;
  list[9] = 60;
  for (auto [reviewer, comment] : {std::pair{"Ann", "first"}, std::pair{"Bob[x]", "second"}}) {
    const size_t at = list.size();
    list.resize(at + 52);
    Put32(list, at, uint32_t(std::strlen(reviewer) + 1));
    Put32(list, at + 4, uint32_t(std::strlen(comment) + 1));
    Put32(list, at + 12, 4);
    Put32(list, at + 16, 1234);
    list.insert(list.end(), reviewer, reviewer + std::strlen(reviewer) + 1);
    list.insert(list.end(), comment, comment + std::strlen(comment) + 1);
  }
  Put32(list, 4, uint32_t(list.size()));

  Bytes style(200 + 24 + 8 + 32);
  Put32(style, 0, uint32_t(style.size()));
  style[5] = 2;
  style[6] = 60;
  Put32(style, 8, 24);
  Put32(style, 12, 1);
  Put32(style, 16, 8);
  Put32(style, 20, kUnknownOwner);
  Put32(style, 24, 1);
  Put32(style, 28, 32);
  std::memcpy(style.data() + 140, "Red", 4);
  Put32(style, 200, 0x11223344);  // colour record: word, 6 bytes, 5 shorts, word
  style[204] = 0xAA;
  Put32(style, 232, 0x20000);  // pen width and height
  Put32(style, 236, 0x30000);

  const std::string url = "http://a.example/";
  const uint32_t partA = 180 + uint32_t(list.size() + style.size());
  Bytes record(72);
  Put32(record, 8, 252);
  Put32(record, 12, partA);
  Put32(record, 16, 72);
  Put32(record, 20, uint32_t(url.size() + 1));
  Put32(record, 24, 72 + partA);
  record[28] = 2;
  record[29] = 60;
  Put32(record, 32, 252 + uint32_t(list.size()));
  Bytes picture(180);
  Put32(picture, 0, 0x100);
  record.insert(record.end(), picture.begin(), picture.end());
  record.insert(record.end(), list.begin(), list.end());
  record.insert(record.end(), style.begin(), style.end());
  record.insert(record.end(), url.c_str(), url.c_str() + url.size() + 1);

  Bytes table(56);
  Put32(table, 0, 1);
  Put32(table, 4, uint32_t(56 + record.size()));
  table[12] = 2;
  table[13] = 60;
  if (swapped) {
    table[12] = record[28] = list[8] = style[5] = 1;
    Swap32(table, 0, 3);
    Swap32(table, 16, 10);
    Swap32(record, 0, 7);
    Swap16(record, 30);
    Swap32(record, 32, 10);
    Swap32(list, 0, 2);
    Swap32(list, 12, 9);
    for (size_t at = 48; at < list.size();) {
      const size_t next = at + 52 + Get32(list.data(), at) + Get32(list.data(), at + 4);
      Swap32(list, at, 13);
      at = next;
    }
    Swap32(style, 0);
    Swap32(style, 8, 8);
    Swap32(style, 40);
    Swap16(style, 44, 2);
    Swap32(style, 48, 14 + 9);
    Swap32(style, 200);
    Swap16(style, 210, 5);
    Swap32(style, 220);
    Swap32(style, 232, 8);
    std::copy(list.begin(), list.end(), record.begin() + 252);
    std::copy(style.begin(), style.end(), record.begin() + 252 + list.size());
  }
  table.insert(table.end(), record.begin(), record.end());
  return table;
}

class LinkRecords : public testing::Test {
 protected:
  LinkRecords() {
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }

  void Store(const Bytes& bytes) {
    lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    if (block == 0) block = procs().NewDocBlock(lm::kUrlEngineToolCode, 1);
    ASSERT_NE(block, 0);
    ASSERT_NE(procs().SetDocBlockSize(block, int32_t(bytes.size())), 0);
    std::memcpy(procs().GetDocBlockData(block), bytes.data(), bytes.size());
  }

  std::string Comment(int32_t link, int32_t n) {
    const char* reviewer = nullptr;
    const char* comment = nullptr;
    const void* data = nullptr;
    uint32_t size = 0;
    int32_t kind = 0;
    uint32_t ticks = 0;
    if (suite_->GetLinkComment(link, n, &reviewer, &comment, &data, &size, &kind, &ticks) != 0) return "<none>";
    return std::string(reviewer) + ": " + comment + " " + std::to_string(size) + "/" + std::to_string(kind) + "/" +
           std::to_string(ticks);
  }

  ModuleHost host_;
  lm::PictUrlEngSuite* suite_ = nullptr;
};

TEST_F(LinkRecords, CommentsAndLinkStyleOfARecordInEitherByteOrder) {
  for (bool swapped : {false, true}) {
    SCOPED_TRACE(swapped);
    Store(Table(swapped));
    for (int pass = 0; pass < 2; ++pass) {  // a second read does not turn it around again
      EXPECT_EQ(suite_->CountLinkComments(1), 2);
      EXPECT_EQ(Comment(1, 0), "Ann: first 0/4/1234");
      EXPECT_EQ(Comment(1, 2), "Bob[x]: second 0/4/1234");
      EXPECT_EQ(Comment(1, 3), "<none>");

      uint8_t header[200] = {};
      uint8_t colour1[24] = {};
      uint8_t colour2[24] = {7};
      ASSERT_EQ(suite_->GetLinkRecord(1, header, 200, colour1, colour2), 0);
      EXPECT_EQ(Get32(header, 0x0C), 1u);
      EXPECT_STREQ(reinterpret_cast<const char*>(header + 140), "Red");
      EXPECT_EQ(Get32(colour1, 0), 0x11223344u);
      EXPECT_EQ(colour1[4], 0xAA);
      EXPECT_EQ(colour2[0], 7);  // ink 2 is no solid colour
      // An ink whose owner is missing is marked so by a negated kind.
      EXPECT_EQ(Get32(header, 0x14), swapped ? uint32_t(-int32_t(kUnknownOwner)) : kUnknownOwner);

      lm::Fixed width = 0;
      lm::Fixed height = 0;
      EXPECT_EQ(suite_->GetLinkPenSize(1, &width, &height), 1);
      EXPECT_EQ(width, 0x20000);
      EXPECT_EQ(height, 0x30000);
    }
  }
}

TEST_F(LinkRecords, ReferencesThatNameNoRecordReadNothing) {
  Store(Table(false));
  uint8_t header[200] = {9};
  EXPECT_EQ(suite_->GetLinkRecord(1, header, 199, nullptr, nullptr), -1);
  EXPECT_EQ(header[0], 9);
  for (int32_t link : {0, 2, int32_t(0x80000001u), -150}) {
    SCOPED_TRACE(link);
    EXPECT_EQ(suite_->CountLinkComments(link), 0);
    EXPECT_EQ(Comment(link, 1), "<none>");
    EXPECT_EQ(suite_->GetLinkRecord(link, header, 200, nullptr, nullptr), -1);
    lm::Fixed width = 5;
    EXPECT_EQ(suite_->GetLinkPenSize(link, &width, nullptr), 0);
    EXPECT_EQ(width, 0);
  }
}

TEST_F(LinkRecords, DamagedRecordsAreNotRead) {
  Bytes table = Table(false);
  Put32(table, 56 + 12, 100000);  // part A larger than the table
  Store(table);
  EXPECT_EQ(suite_->CountLinkComments(1), 0);
  table = Table(false);
  Put32(table, 56 + 8, 56 + 12);  // a comment list outside part A
  Store(table);
  EXPECT_EQ(suite_->CountLinkComments(1), 0);
  table = Table(false);
  Put32(table, 56 + 72 + 180 + 48, 5000);  // a reviewer text past the list
  Store(table);
  EXPECT_EQ(Comment(1, 1), "<none>");
}

TEST_F(LinkRecords, LockingTheTableIsCountedOnce) {
  EXPECT_EQ(suite_->LockLinkRecords(), 0);
  EXPECT_EQ(suite_->LockLinkRecords(), 1);
  suite_->UnlockLinkRecords();
  EXPECT_EQ(suite_->LockLinkRecords(), 0);
  suite_->UnlockLinkRecords();
  // A new document's first lock made its empty table.
  const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
  ASSERT_NE(block, 0);
  ASSERT_EQ(procs().GetDocBlockSize(block), 56);
  const auto* bytes = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
  EXPECT_EQ(Get32(bytes, 0), 0u);
  EXPECT_EQ(Get32(bytes, 4), 56u);
  EXPECT_EQ(bytes[12], 2);
  EXPECT_EQ(bytes[13], 60);
}

}  // namespace
