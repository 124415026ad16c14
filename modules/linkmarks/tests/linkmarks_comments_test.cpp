// Comments of drawing objects, driven through the URL engine suite as the
// comments panel and other modules drive it.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "host/document_file.h"
#include "host/documents.h"
#include "host/messages.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "sdk/services/page_service.h"
#include "sdk/services/selection_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed F(double v) { return lm::Fixed(v * 65536.0); }
constexpr uint32_t kTag = 0x54455854;  // 'TEXT'

class ObjectComments : public testing::Test {
 protected:
  ObjectComments() {
    host_.Start({"linkmarks"});
    host_.host().messages().SetClock([this] { return now_; });
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
  }

  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::PageService& pages() { return *host_.host().services().page; }

  lm::ObjectRef Rectangle(double left) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    const lm::FixedRect frame{0, F(left), F(20), F(left + 10)};
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    procs().RecalcObjectBounds(object, 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }

  int32_t Add(lm::ObjectRef object, const char* reviewer, const char* comment, int16_t append = 1,
              const std::string& data = "") {
    return suite_->AddObjectComment(object, reviewer, comment, data.empty() ? nullptr : data.data(),
                                    uint32_t(data.size()), 7, append);
  }

  // "reviewer: comment" for each of the object's comments.
  std::vector<std::string> Comments(lm::ObjectRef object) {
    std::vector<std::string> all;
    const int32_t count = suite_->CountObjectComments(object);
    for (int32_t n = 1; n <= count; ++n) {
      const char* reviewer = nullptr;
      const char* comment = nullptr;
      EXPECT_EQ(suite_->GetObjectComment(object, n, &reviewer, &comment, nullptr, nullptr, nullptr, nullptr), 0);
      all.push_back(std::string(reviewer) + ": " + comment);
    }
    return all;
  }

  // The collected comments as "reviewer: comment", with the entries.
  std::vector<std::string> Collect(const char* reviewer, std::vector<lm::CommentRef>* refs = nullptr) {
    int32_t count = -1;
    lm::MemBlock entries = nullptr;
    lm::MemBlock texts = nullptr;
    EXPECT_EQ(suite_->CollectComments(reviewer, &count, &entries, &texts), 0);
    std::vector<std::string> all;
    const auto* ref = static_cast<const lm::CommentRef*>(entries);
    const auto* bytes = static_cast<const char*>(texts);
    for (int32_t i = 0; i < count; ++i) {
      all.push_back(std::string(bytes + ref[i].reviewerOffset) + ": " + (bytes + ref[i].commentOffset));
      if (refs != nullptr) refs->push_back(ref[i]);
    }
    if (entries) procs().FreeMemBlock(entries);
    if (texts) procs().FreeMemBlock(texts);
    return all;
  }

  using Strings = std::vector<std::string>;
  ModuleHost host_;
  uint64_t now_ = 5000;
  lm::PictUrlEngSuite* suite_ = nullptr;
};

TEST_F(ObjectComments, AppendKeepsTheOrderAndReplaceLeavesOne) {
  const lm::ObjectRef box = Rectangle(0);
  ASSERT_EQ(Add(box, "Ann", "one"), 0);
  now_ = 6000;
  ASSERT_EQ(Add(box, "Bob", "two", 1, "xyz"), 0);
  ASSERT_EQ(Add(box, "Ann", "three"), 0);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one", "Bob: two", "Ann: three"}));

  const void* data = nullptr;
  uint32_t size = 0;
  int32_t kind = 0;
  uint32_t ticks = 0;
  ASSERT_EQ(suite_->GetObjectComment(box, 2, nullptr, nullptr, &data, &size, &kind, &ticks), 0);
  // A comment's data is raw bytes.
  EXPECT_EQ(std::string(static_cast<const char*>(data), size), "xyz");
  EXPECT_EQ(kind, 7);
  EXPECT_EQ(ticks, 6000u);
  // n of 0 reads the first; above the count is refused.
  const char* comment = nullptr;
  EXPECT_EQ(suite_->GetObjectComment(box, 0, nullptr, &comment, nullptr, nullptr, nullptr, nullptr), 0);
  EXPECT_STREQ(comment, "one");
  EXPECT_EQ(suite_->GetObjectComment(box, 4, nullptr, &comment, nullptr, nullptr, nullptr, nullptr), -1);

  ASSERT_EQ(Add(box, "Cy", "only", 0), 0);
  EXPECT_EQ(Comments(box), (Strings{"Cy: only"}));
  EXPECT_EQ(suite_->CountObjectComments(Rectangle(30)), 0);
}

TEST_F(ObjectComments, AddingModifyingAndRemovingAreUndoable) {
  const lm::ObjectRef box = Rectangle(0);
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(Add(box, "Ann", "one"), 0);
  EXPECT_EQ(undo.UndoText(), "Undo Set Comment");
  now_ = 9000;
  ASSERT_EQ(Add(box, "Bob", "two"), 0);

  std::vector<lm::CommentRef> refs;
  ASSERT_EQ(Collect(nullptr, &refs), (Strings{"Ann: one", "Bob: two"}));
  ASSERT_EQ(suite_->ModifyComment(&refs[1], "Bob[edit]", "second", nullptr, 0, 3), 0);
  EXPECT_EQ(undo.UndoText(), "Undo Modify Comment");
  uint32_t ticks = 0;
  int32_t kind = 0;
  suite_->GetObjectComment(box, 2, nullptr, nullptr, nullptr, nullptr, &kind, &ticks);
  EXPECT_EQ(ticks, 9000u);  // a modified comment keeps when it was made
  EXPECT_EQ(kind, 3);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one", "Bob[edit]: second"}));

  ASSERT_EQ(suite_->RemoveComment(&refs[0]), 0);
  EXPECT_EQ(undo.UndoText(), "Undo Remove Comment");
  EXPECT_EQ(Comments(box), (Strings{"Bob[edit]: second"}));

  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one", "Bob[edit]: second"}));
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one", "Bob: two"}));
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(Comments(box), Strings{});
  EXPECT_EQ(Collect(nullptr), Strings{});  // no longer a commented object
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one"}));
  EXPECT_EQ(Collect(nullptr), (Strings{"Ann: one"}));
}

TEST_F(ObjectComments, RemovingTheLastCommentDropsTheObjectFromTheCollection) {
  const lm::ObjectRef a = Rectangle(0);
  const lm::ObjectRef b = Rectangle(30);
  ASSERT_EQ(Add(a, "Ann", "on a"), 0);
  ASSERT_EQ(Add(b, "Ann", "on b"), 0);
  std::vector<lm::CommentRef> refs;
  ASSERT_EQ(Collect(nullptr, &refs), (Strings{"Ann: on a", "Ann: on b"}));
  ASSERT_EQ(suite_->RemoveComment(&refs[0]), 0);
  EXPECT_EQ(procs().FindObjectData(a, kTag, 5, nullptr, nullptr), -1);
  EXPECT_EQ(Collect(nullptr), (Strings{"Ann: on b"}));
  lm::ObjectRef found = a;
  int32_t link = -1;
  EXPECT_EQ(suite_->FindCommentAt(&found, nullptr, &link), 0);
  found = b;
  EXPECT_EQ(suite_->FindCommentAt(&found, nullptr, &link), 1);
  EXPECT_EQ(link, 0);
  // A comment that is not there, and comments on text runs, change nothing.
  lm::CommentRef missing = refs[1];
  missing.n = 5;
  EXPECT_EQ(suite_->RemoveComment(&missing), -1);
  missing.n = 1;
  missing.kind = 1;
  EXPECT_EQ(suite_->RemoveComment(&missing), -1);
  EXPECT_EQ(Comments(b), (Strings{"Ann: on b"}));
}

TEST_F(ObjectComments, CollectingByReviewerComparesTheNamePart) {
  const lm::ObjectRef box = Rectangle(0);
  for (const char* reviewer : {"Ann", "Ann[2026-01-02]", "Anna", "Bob"}) ASSERT_EQ(Add(box, reviewer, "c"), 0);
  EXPECT_EQ(Collect("Ann"), (Strings{"Ann: c", "Ann[2026-01-02]: c"}));
  EXPECT_EQ(Collect(nullptr).size(), 4u);
  EXPECT_EQ(Collect("Cy"), Strings{});
  // Names are compared whole: two that share their first 63 characters are
  // two reviewers, and a long reviewer text is kept whole.
  const std::string shared(63, 'r');
  const std::string first = shared + "x", second = shared + "y[RY]";
  const lm::ObjectRef other = Rectangle(30);
  ASSERT_EQ(Add(other, first.c_str(), "one"), 0);
  ASSERT_EQ(Add(other, second.c_str(), "two"), 0);
  EXPECT_EQ(Collect(first.c_str()), Strings{first + ": one"});
  EXPECT_EQ(Collect((shared + "y").c_str()), Strings{second + ": two"});
}

TEST_F(ObjectComments, CopyingTakesTheTextsButNotTheData) {
  const lm::ObjectRef source = Rectangle(0);
  const lm::ObjectRef target = Rectangle(30);
  ASSERT_EQ(Add(source, "Ann", "one", 1, "data"), 0);
  ASSERT_EQ(Add(source, std::string(300, 'r').c_str(), "two"), 0);
  ASSERT_EQ(Add(target, "Bob", "own"), 0);
  ASSERT_EQ(suite_->CopyObjectComments(source, target), 0);
  EXPECT_EQ(Comments(target), (Strings{"Bob: own", "Ann: one", ": two"}));
  uint32_t size = 1;
  int32_t kind = 1;
  suite_->GetObjectComment(target, 2, nullptr, nullptr, nullptr, &size, &kind, nullptr);
  EXPECT_EQ(size, 0u);
  EXPECT_EQ(kind, 0);

  const lm::ObjectRef other = Rectangle(60);
  procs().SetObjectFlags(source, lm::kObjectNoCommentCopy, 1);
  EXPECT_EQ(suite_->CopyObjectComments(source, other), 0);
  EXPECT_EQ(suite_->CountObjectComments(other), 0);
}

TEST_F(ObjectComments, EveryCommentedSelectedObjectAndSavingAndReloading) {
  const lm::ObjectRef a = Rectangle(0);
  const lm::ObjectRef b = Rectangle(30);
  lm::SelectionService& selection = *host_.host().services().selection;
  ASSERT_EQ(selection.SelectObject(a, nullptr, 1, 0), 0);
  ASSERT_EQ(selection.SelectObject(b, nullptr, 1, 0), 0);
  ASSERT_EQ(suite_->AddObjectComment(1, "Ann", "both", nullptr, 0, 0, 1), 0);
  EXPECT_EQ(Collect(nullptr), (Strings{"Ann: both", "Ann: both"}));

  const std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
  procs().CloseDocument(host_.host().documents().currentRef());
  lm::host::LoadDocumentText(host_.host(), saved);
  const lm::LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().GetObjectCount(layer), 2);
  for (int32_t i = 1; i <= 2; ++i) EXPECT_EQ(Comments(pages().GetObjectByIndex(layer, i)), (Strings{"Ann: both"}));
  EXPECT_EQ(Collect("Ann").size(), 2u);
}

// Lists are checked before use; one written in the other byte order is
// turned around once.
TEST_F(ObjectComments, StoredListsAreCheckedAndBroughtToThisMachinesOrder) {
  const lm::ObjectRef box = Rectangle(0);
  ASSERT_EQ(Add(box, "Ann", "one"), 0);
  uint32_t size = 0;
  void* data = nullptr;
  ASSERT_EQ(procs().FindObjectData(box, kTag, 5, &size, &data), 0);
  // The object's comment data is raw bytes.
  std::vector<uint8_t> good(static_cast<uint8_t*>(data), static_cast<uint8_t*>(data) + size);

  auto store = [&](const std::vector<uint8_t>& bytes) {
    void* at = nullptr;
    ASSERT_EQ(procs().NewObjectData(box, kTag, 5, uint32_t(bytes.size()), &at), 0);
    std::memcpy(at, bytes.data(), bytes.size());
  };
  auto swap = [](std::vector<uint8_t>& b, size_t at, size_t words) {
    for (size_t i = 0; i < words; ++i) std::reverse(b.begin() + at + 4 * i, b.begin() + at + 4 * i + 4);
  };
  std::vector<uint8_t> swapped = good;
  swap(swapped, 0, 2);
  swap(swapped, 48, 13);
  swapped[8] = 1;
  store(swapped);
  EXPECT_EQ(Comments(box), (Strings{"Ann: one"}));
  EXPECT_EQ(Comments(box), (Strings{"Ann: one"}));  // not turned around twice

  std::vector<uint8_t> bad = good;
  bad[0] = 9;  // more comments than the bytes hold
  store(bad);
  EXPECT_EQ(suite_->CountObjectComments(box), 0);
  bad = good;
  bad[48] = 200;  // a reviewer text past the end
  store(bad);
  EXPECT_EQ(suite_->GetObjectComment(box, 1, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr), -1);
  bad = good;
  bad[52 + 48 + 3] = 'x';  // "Ann" without its NUL
  store(bad);
  EXPECT_EQ(suite_->CountObjectComments(box), 0);
}

}  // namespace
