// The document's extension record table: damaged tables loaded as empty,
// tables of the other byte order turned around once, the purge pass, and
// records carried with text through the scrap and text streams.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "extension_table.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/text.h"
#include "host_testing/module_host.h"
#include "link_records.h"
#include "sdk/gradient_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/curve_flow.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"
#include "shell/module_globals.h"

namespace {

using lm::testing::ModuleHost;
using Bytes = std::vector<uint8_t>;

uint32_t ExtTableGet32(const uint8_t* b, size_t at) {
  uint32_t v = 0;
  std::memcpy(&v, b + at, 4);
  return v;
}
void ExtTablePut32(Bytes& b, size_t at, uint32_t v) { std::memcpy(b.data() + at, &v, 4); }
void ExtTableSwap32(Bytes& b, size_t at, size_t words) {
  for (size_t i = 0; i < words; ++i) std::reverse(b.begin() + at + 4 * i, b.begin() + at + 4 * i + 4);
}

// A link record: an empty part A and the text as part B, padded with zeros
// to 4 bytes when `padded`.
Bytes LinkRecordOf(const std::string& text, bool padded = false) {
  const size_t size = padded ? (text.size() + 4) & ~size_t(3) : text.size() + 1;
  Bytes record(72);
  ExtTablePut32(record, 20, uint32_t(size));
  ExtTablePut32(record, 24, 72);
  record[28] = 2;
  record[29] = 60;
  record.insert(record.end(), text.c_str(), text.c_str() + text.size() + 1);
  record.resize(72 + size, 0);
  return record;
}

Bytes TableOf(const std::vector<std::string>& texts, const std::vector<bool>& padded = {}) {
  Bytes table(56);
  table[12] = 2;
  table[13] = 60;
  for (size_t n = 0; n < texts.size(); ++n) {
    const Bytes record = LinkRecordOf(texts[n], n < padded.size() && padded[n]);
    table.insert(table.end(), record.begin(), record.end());
  }
  ExtTablePut32(table, 0, uint32_t(texts.size()));
  ExtTablePut32(table, 4, uint32_t(table.size()));
  return table;
}

// The same table as a machine of the other byte order writes it.
Bytes OtherOrder(Bytes table) {
  const uint32_t count = ExtTableGet32(table.data(), 0);
  size_t at = 56;
  for (uint32_t n = 0; n < count; ++n) {
    const size_t next = at + 72 + ExtTableGet32(table.data(), at + 12) + ExtTableGet32(table.data(), at + 20);
    // An inline picture's header is written in the machine's order too.
    if (ExtTableGet32(table.data(), at + 12) >= 32) ExtTableSwap32(table, at + 72, 8);
    ExtTableSwap32(table, at, 7);
    ExtTableSwap32(table, at + 32, 10);
    table[at + 28] = 1;
    at = next;
  }
  ExtTableSwap32(table, 0, 3);
  ExtTableSwap32(table, 16, 10);
  table[12] = 1;
  return table;
}

class ExtensionTable : public testing::Test {
 protected:
  ExtensionTable() {
    records_.reserve(8);  // the tests hold references to the records
    host_.Start({"linkmarks"});
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
    // The table's own operations, called here as the module calls them.
    lm::ModuleHostProcs = &host_.host().procs();
    lm::ModuleHostGlobals = &host_.host().globals();
  }
  ~ExtensionTable() override {
    for (lm::TextRecord* record : records_) procs().ReleaseTextRecord(record);
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
  }
  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::PageService& pages() { return *host_.host().services().page; }

  void Store(const Bytes& bytes) {
    lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    if (block == 0) block = procs().NewDocBlock(lm::kUrlEngineToolCode, 1);
    ASSERT_NE(block, 0);
    ASSERT_NE(procs().SetDocBlockSize(block, int32_t(bytes.size())), 0);
    std::memcpy(procs().GetDocBlockData(block), bytes.data(), bytes.size());
  }
  Bytes Stored() {
    const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
    if (block == 0) return {};
    const auto* bytes = static_cast<const uint8_t*>(procs().GetDocBlockData(block));
    return Bytes(bytes, bytes + procs().GetDocBlockSize(block));
  }

  // A text object on the page with `chars`, open for editing.
  lm::TextRecord*& NewText(const std::string& chars) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectText, object), 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    objects_.push_back(object);
    records_.push_back(nullptr);
    EXPECT_EQ(procs().OpenObjectText(object, &records_.back(), 0), object);
    procs().InsertText(chars.c_str(), int32_t(chars.size()), &records_.back());
    return records_.back();
  }
  // Gives [from, to) a link to record `ref`; `size` keeps equal links apart.
  void Link(lm::TextRecord*& record, int32_t from, int32_t to, int32_t ref, int16_t size = 12) {
    procs().SetTextSelectionRange(&record, from, to, nullptr, 2);
    lm::TextStyle style{};
    style.flags = lm::kRunLink;
    style.extension = ref;
    style.size = size;
    procs().SetTextStyle(lm::kSelectReplace | lm::kSelectFlags | lm::kSelectExtension | lm::kSelectSize, &style, 0,
                         &record);
  }
  void Save(lm::TextRecord*& record) {
    lm::ObjectRef object = objects_[size_t(&record - records_.data())];
    ASSERT_EQ(procs().StoreTextRecord(&record, &object), 0);
  }
  void Purge() {
    procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_BEGIN, nullptr);
    procs().BroadcastMessage(lm::TM_NOTIFY_COLLECT_END, nullptr);
  }
  std::string LinkText(int32_t number) {
    const Bytes table = Stored();
    if (table.size() < 56 || int32_t(ExtTableGet32(table.data(), 0)) < number) return "<none>";
    size_t at = 56;
    for (int32_t n = 1; n < number; ++n)
      at += 72 + ExtTableGet32(table.data(), at + 12) + ExtTableGet32(table.data(), at + 20);
    if (ExtTableGet32(table.data(), at + 20) == 0) return "<empty>";
    return reinterpret_cast<const char*>(table.data() + at + 72 + ExtTableGet32(table.data(), at + 12));
  }
  std::vector<int32_t> Refs(const lm::TextRecord* record) {
    std::vector<int32_t> refs;
    const lm::TextRunTable* runs = record->runs;
    for (uint16_t r = 0; r < runs->runCount; ++r) {
      const lm::TextStyle& style = record->styles[lm::RunsOf(runs)[r].style];
      if (style.flags & lm::kRunLink) refs.push_back(style.extension);
    }
    return refs;
  }
  // Saves the document, closes it and opens the saved text again.
  void SaveAndReload() {
    for (lm::TextRecord*& record : records_) {
      if (record != nullptr) procs().ReleaseTextRecord(record);
      record = nullptr;
    }
    const std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
    procs().CloseDocument(host_.host().documents().currentRef());
    lm::host::LoadDocumentText(host_.host(), saved);
  }
  int16_t Tool() { return host_.tools().Find(lm::kUrlEngineToolCode); }

  ModuleHost host_;
  lm::PictUrlEngSuite* suite_ = nullptr;
  std::vector<lm::ObjectRef> objects_;
  std::vector<lm::TextRecord*> records_;
};

TEST_F(ExtensionTable, ATableThatDoesNotFitItsBlockIsLoadedEmpty) {
  const Bytes good = TableOf({"http://a.example/", "http://b.example/"});
  struct Case {
    const char* name;
    std::function<void(Bytes&)> damage;
    bool kept;
  };
  const Case cases[] = {
      {"sound", [](Bytes&) {}, true},
      {"count beyond the records", [](Bytes& t) { ExtTablePut32(t, 0, 3); }, false},
      {"count beyond the block", [](Bytes& t) { ExtTablePut32(t, 0, 0x7FFFFFFF); }, false},
      {"total beyond the block", [](Bytes& t) { ExtTablePut32(t, 4, uint32_t(t.size() + 64)); }, false},
      {"total inside the header", [](Bytes& t) { ExtTablePut32(t, 4, 20); }, false},
      {"record past the total", [](Bytes& t) { ExtTablePut32(t, 56 + 72 + 18 + 20, 0xFFFFFF00); }, false},
      {"overlapping part sizes", [](Bytes& t) { ExtTablePut32(t, 56 + 12, 40); }, false},
      {"cut", [](Bytes& t) { t.resize(t.size() - 10); }, false},
      {"no mark", [](Bytes& t) { t[13] = 0; }, false},
      {"wrong byte-order byte", [](Bytes& t) { t[12] = 7; }, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Bytes table = good;
    c.damage(table);
    Store(table);
    testing::internal::CaptureStderr();
    EXPECT_EQ(suite_->CountLinkComments(2), 0);
    EXPECT_EQ(suite_->CountLinkComments(2), 0);
    const std::string log = testing::internal::GetCapturedStderr();
    const Bytes now = Stored();
    if (c.kept) {
      EXPECT_EQ(now, good);
      EXPECT_EQ(log, "");
      continue;
    }
    ASSERT_EQ(now.size(), 56u);
    EXPECT_EQ(ExtTableGet32(now.data(), 0), 0u);
    EXPECT_EQ(ExtTableGet32(now.data(), 4), 56u);
    EXPECT_EQ(now[12], 2);
    EXPECT_EQ(now[13], 60);
    EXPECT_EQ(std::count(log.begin(), log.end(), '\n'), 1) << log;
  }
}

TEST_F(ExtensionTable, ADamagedTableIsSavedMendedAndASoundOneUnchanged) {
  Bytes damaged = TableOf({"http://a.example/"});
  ExtTablePut32(damaged, 0, 9);
  Store(damaged);
  testing::internal::CaptureStderr();
  SaveAndReload();
  EXPECT_NE(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(Stored(), TableOf({}));

  const Bytes sound = TableOf({"http://a.example/", "http://b.example/"});
  Store(sound);
  SaveAndReload();
  EXPECT_EQ(Stored(), sound);
  SaveAndReload();
  EXPECT_EQ(Stored(), sound);
}

// A text read from a file whose styles name records past the table's count
// keeps its characters and loses those extensions, so that a record added
// later is not taken for them; the log names the text once. (A table
// damaged in the file is the command line's test.)
TEST_F(ExtensionTable, ReadTextsLoseTheExtensionsThatNameNoRecord) {
  Store(TableOf({"http://a/"}));
  lm::TextRecord*& text = NewText("a b");
  Link(text, 0, 1, 1, 12);
  Link(text, 2, 3, 4, 14);
  Save(text);
  testing::internal::CaptureStderr();
  SaveAndReload();
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "linkmarks: /pages/0/layers/0/objects/0: 1 text style(s) name no record of the extension table; their "
            "extensions are dropped\n");
  const lm::ObjectRef read = pages().GetObjectByIndex(pages().GetCurrentLayer(), 1);
  records_.push_back(nullptr);
  ASSERT_EQ(procs().OpenObjectText(read, &records_.back(), 0), read);
  EXPECT_EQ(std::string(records_.back()->chars, 3), "a b");
  EXPECT_EQ(Refs(records_.back()), (std::vector<int32_t>{1}));
  suite_->CountLinkComments(1);
  EXPECT_EQ(Stored(), TableOf({"http://a/"}));
}

TEST_F(ExtensionTable, ATableOfTheOtherByteOrderIsTurnedAroundOnce) {
  Bytes native = TableOf({"http://a.example/", "http://bb.example/"});
  // A third record holds an inline picture: a flattened rectangle.
  const lm::ObjectRef box = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, box), 0);
  void* picture = nullptr;
  ASSERT_EQ(host_.host().services().object->FlattenObject(&picture, box, 0), 0);
  const uint32_t pictureSize = (procs().GetBlockSize(picture) + 3) & ~3u;
  Bytes pictureRecord(72 + pictureSize);
  ExtTablePut32(pictureRecord, 12, pictureSize);
  ExtTablePut32(pictureRecord, 16, 72);
  ExtTablePut32(pictureRecord, 24, 72 + pictureSize);
  pictureRecord[28] = 2;
  pictureRecord[29] = 60;
  std::memcpy(pictureRecord.data() + 72, picture, procs().GetBlockSize(picture));
  procs().FreeMemBlock(picture);
  native.insert(native.end(), pictureRecord.begin(), pictureRecord.end());
  ExtTablePut32(native, 0, 3);
  ExtTablePut32(native, 4, uint32_t(native.size()));
  // Read on first use, or turned by the host's swap message, then read again.
  for (bool bySwapMessage : {false, true}) {
    SCOPED_TRACE(bySwapMessage);
    Store(OtherOrder(native));
    if (bySwapMessage) {
      const lm::DocBlock block = procs().FindDocBlock(lm::kUrlEngineToolCode, 1);
      lm::SettingsStreamRecord swap{};
      swap.id = 1;
      swap.block = procs().GetDocBlockData(block);
      EXPECT_EQ(host_.Send(Tool(), lm::TM_SETTINGS_SWAP, &swap), 1);
      EXPECT_EQ(swap.handled, 1u);
      EXPECT_EQ(swap.ok, 1u);
      EXPECT_EQ(host_.Send(Tool(), lm::TM_SETTINGS_SWAP, &swap), 1);
    }
    for (int pass = 0; pass < 2; ++pass) {
      EXPECT_EQ(suite_->CountLinkComments(2), 0);
      EXPECT_EQ(Stored(), native);
    }
  }
}

TEST_F(ExtensionTable, AReplacedLinkTextMovesTheLaterRecordsWhichAreStillFound) {
  using lm::linkmarks::FindExtensionRecordByText;
  using lm::linkmarks::ReplaceExtensionRecordText;
  // A new document has no table until one is asked for: then 56 bytes.
  EXPECT_EQ(lm::linkmarks::CountExtensionRecords(), 0);
  EXPECT_EQ(FindExtensionRecordByText("http://a/"), 0);
  EXPECT_EQ(Stored(), Bytes{});
  ASSERT_NE(lm::linkmarks::ExtensionTableBlock(), 0);
  EXPECT_EQ(Stored(), TableOf({}));
  Bytes table = TableOf({"http://a/", "http://bb/", "http://ccc/"});
  // A header of its own does not hide a record from a search by its text.
  ExtTablePut32(table, 56 + 72 + 10, 0x50000);
  Store(table);
  EXPECT_EQ(FindExtensionRecordByText("http://bb/"), 2);
  EXPECT_EQ(FindExtensionRecordByText("http://b"), 0) << "the NUL is part of the text";

  struct Case {
    int32_t number;
    const char* text;
  };
  const Case cases[] = {{1, "http://a-much-longer.example/"}, {2, "http://b/"}, {3, "http://c.example/end"}, {1, "x"}};
  std::vector<std::string> texts = {"http://a/", "http://bb/", "http://ccc/"};
  // A new text is padded to 4 bytes, so every record after it starts on a
  // 4-byte boundary of the table.
  std::vector<bool> padded = {false, false, false};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ASSERT_EQ(ReplaceExtensionRecordText(c.text, c.number), 0);
    texts[size_t(c.number - 1)] = c.text;
    padded[size_t(c.number - 1)] = true;
    Bytes expected = TableOf(texts, padded);
    ExtTablePut32(expected, 56 + 72 + ExtTableGet32(expected.data(), 56 + 20), 0x50000);
    EXPECT_EQ(Stored(), expected);
    for (size_t n = 0; n < texts.size(); ++n) {
      EXPECT_EQ(FindExtensionRecordByText(texts[n].c_str()), int32_t(n + 1)) << texts[n];
      EXPECT_EQ(LinkText(int32_t(n + 1)), texts[n]);
    }
  }
  const Bytes before = Stored();
  EXPECT_EQ(ReplaceExtensionRecordText("http://none/", 4), -1);
  EXPECT_EQ(ReplaceExtensionRecordText("http://none/", 0), -1);
  EXPECT_EQ(Stored(), before);
}

TEST_F(ExtensionTable, PurgeEmptiesUnusedRecordsAndDropsThoseAtTheEnd) {
  Store(TableOf({"http://one/", "http://two/", "http://three/", "http://four/", "http://five/"}));
  lm::TextRecord*& text = NewText("one and three");
  Link(text, 0, 3, 1);
  Link(text, 8, 13, 3);
  Save(text);
  Purge();
  const Bytes table = Stored();
  ASSERT_EQ(table.size(), 56u + (72 + 12) + 72 + (72 + 14));
  EXPECT_EQ(ExtTableGet32(table.data(), 0), 3u);
  EXPECT_EQ(ExtTableGet32(table.data(), 4), table.size());
  EXPECT_EQ(LinkText(1), "http://one/");
  EXPECT_EQ(LinkText(2), "<empty>");
  EXPECT_EQ(LinkText(3), "http://three/");
  EXPECT_EQ(table[56 + 84 + 29], 60) << "record 2 keeps its header";
  EXPECT_EQ(ExtTableGet32(table.data(), 56 + 84 + 12), 0u);
  EXPECT_EQ(table[56 + 30], 1) << "record 1's use count";
}

// A curve-text record is read within its size: one whose counts run past
// it names nothing, and the records nobody names go.
TEST_F(ExtensionTable, PurgeReadsCurveTextRecordsWithinTheirSize) {
  Store(TableOf({"http://one/", "http://two/"}));
  for (const int16_t characters : {int16_t(0), int16_t(1000)}) {
    const lm::ObjectRef curve = procs().NewObject();
    ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectPlugin, curve), 0);
    procs().SetObjectField(curve, int32_t(lm::kCurveTextOwner), lm::kFieldOwner);
    // One style naming record 2 with the link flag; the character count as given.
    std::vector<uint8_t> record(176 + 72 + 60, 0);
    const int16_t one = 1;
    std::memcpy(record.data() + 96, &characters, 2);
    std::memcpy(record.data() + 106, &one, 2);
    const uint32_t flags = lm::kRunLink;
    const int32_t reference = 2;
    std::memcpy(record.data() + 176 + 8 + 36, &flags, 4);
    std::memcpy(record.data() + 176 + 8 + 40, &reference, 4);
    ASSERT_EQ(procs().SetObjectData(curve, record.data(), uint32_t(record.size())), 0);
    const lm::ObjectPosition top{0, 0, 0};
    ASSERT_EQ(pages().PlaceObjectAt(&top, curve), 0);
  }
  Purge();
  const Bytes table = Stored();
  EXPECT_EQ(ExtTableGet32(table.data(), 0), 0u);
  EXPECT_EQ(table.size(), 56u);
}

TEST_F(ExtensionTable, AStoredPictureIsSharedUntilAPurgeCountedItsUse) {
  lm::TextRecord*& text = NewText("ab");
  static const char picture[] = "recorded drawing";
  const auto insert = [&] {
    auto word = [](uintptr_t v) { return reinterpret_cast<void*>(v); };
    return suite_->InsertPicture(&text, const_cast<char*>(picture), word(sizeof picture), word(0x30000), word(0x50000));
  };
  procs().SetTextSelectionRange(&text, 1, 1, nullptr, 2);
  ASSERT_EQ(insert(), 0);
  ASSERT_EQ(insert(), 0);
  EXPECT_EQ(ExtTableGet32(Stored().data(), 0), 1u);
  Save(text);
  Purge();
  ASSERT_EQ(insert(), 0);
  EXPECT_EQ(ExtTableGet32(Stored().data(), 0), 2u) << "the stored record differs in its use count";
}

TEST_F(ExtensionTable, CopiedTextTakesItsRecordsToAnotherDocument) {
  std::vector<std::string> texts;
  for (int n = 1; n <= 9; ++n) texts.push_back("http://" + std::to_string(n) + "/");
  Store(TableOf(texts));
  lm::TextRecord*& text = NewText("seven SEVEN nine");
  Link(text, 0, 5, 7, 12);
  Link(text, 6, 11, 7, 14);
  Link(text, 12, 16, 9);
  lm::host::Text& engine = host_.host().text();
  procs().SetTextSelectionRange(&text, 0, 16, nullptr, 2);
  lm::host::TextScrap scrap = engine.Copy(*text);
  ASSERT_NE(scrap.scrap, nullptr);

  const auto scrapRefs = [&] {
    const auto* header = static_cast<const lm::TextScrapHeader*>(scrap.scrap);
    const auto* styles = reinterpret_cast<const lm::TextScrapStyle*>(header + 1);
    std::vector<int32_t> refs;
    for (uint32_t i = 0; i < header->styleCount; ++i) {
      if (styles[i].style.flags & lm::kRunLink) refs.push_back(styles[i].style.extension);
    }
    std::sort(refs.begin(), refs.end());
    return refs;
  };
  EXPECT_EQ(scrapRefs(), (std::vector<int32_t>{1, 1, 2}));
  const auto* header = static_cast<const lm::TextScrapHeader*>(scrap.scrap);
  ASSERT_NE(header->appendixOffset, 0u);
  // Room for the record of each extended style, the shared one twice.
  EXPECT_EQ(procs().GetBlockSize(scrap.scrap), header->appendixOffset + 24 + (72 + 10) * 3);

  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  Store(TableOf({"http://other/"}));
  lm::TextRecord*& pasted = NewText("");
  ASSERT_EQ(engine.Paste(*pasted, scrap), 0);
  ASSERT_EQ(pasted->length, 16);
  std::vector<int32_t> refs = Refs(pasted);
  std::sort(refs.begin(), refs.end());
  EXPECT_EQ(refs, (std::vector<int32_t>{2, 2, 3}));
  EXPECT_EQ(LinkText(2), "http://7/");
  EXPECT_EQ(LinkText(3), "http://9/");
  EXPECT_EQ(scrapRefs(), (std::vector<int32_t>{1, 1, 2})) << "the scrap can be pasted again";
  // Pasted a second time, the records are found, not added.
  ASSERT_EQ(engine.Paste(*pasted, scrap), 0);
  EXPECT_EQ(ExtTableGet32(Stored().data(), 0), 3u);
  engine.FreeScrap(scrap);
}

TEST_F(ExtensionTable, AScrapRecordNumberOutsideItsAppendixIsDropped) {
  Store(TableOf({"http://a/", "http://b/"}));
  lm::TextRecord*& text = NewText("a b");
  Link(text, 0, 1, 1, 12);
  Link(text, 2, 3, 2, 14);
  lm::host::Text& engine = host_.host().text();
  procs().SetTextSelectionRange(&text, 0, 3, nullptr, 2);
  lm::host::TextScrap scrap = engine.Copy(*text);
  ASSERT_NE(scrap.scrap, nullptr);
  auto* header = static_cast<lm::TextScrapHeader*>(scrap.scrap);
  auto* styles = reinterpret_cast<lm::TextScrapStyle*>(header + 1);
  for (uint32_t i = 0; i < header->styleCount; ++i) {
    if (styles[i].style.extension == 2) styles[i].style.extension = 40;
  }
  lm::TextRecord*& pasted = NewText("");
  ASSERT_EQ(engine.Paste(*pasted, scrap), 0);
  EXPECT_EQ(Refs(pasted), (std::vector<int32_t>{1}));
  EXPECT_EQ(ExtTableGet32(Stored().data(), 0), 2u);
  // Without its appendix a scrap's references name nothing.
  header = static_cast<lm::TextScrapHeader*>(scrap.scrap);
  header->appendixOffset = 0;
  lm::TextRecord*& again = NewText("");
  ASSERT_EQ(engine.Paste(*again, scrap), 0);
  EXPECT_EQ(Refs(again), (std::vector<int32_t>{}));
  styles = reinterpret_cast<lm::TextScrapStyle*>(header + 1);
  uint32_t linked = 0;
  for (uint32_t i = 0; i < header->styleCount; ++i) linked += (styles[i].style.flags & lm::kRunLink) ? 1 : 0;
  EXPECT_EQ(linked, 2u) << "the scrap keeps its own styles";
  engine.FreeScrap(scrap);
}

TEST_F(ExtensionTable, TextStreamsCarryTheirRecords) {
  Store(TableOf({"http://a/", "http://b/", "http://c/"}));
  lm::TextRecord*& text = NewText("ab");
  Link(text, 1, 2, 3);
  Save(text);
  lm::host::Text& engine = host_.host().text();
  lm::host::TextContent content;
  ASSERT_TRUE(engine.Load(*text, content, nullptr));
  std::unique_ptr<lm::TextStream> stream = engine.Export(content);
  ASSERT_EQ(stream->records.size(), 1u);
  procs().NewDocumentOfKind(lm::kDocumentIllustration);
  const lm::host::TextContent read = engine.Import(*stream);
  bool linked = false;
  for (const lm::TextStyle& style : read.styles) {
    if (style.flags & lm::kRunLink) {
      EXPECT_EQ(style.extension, 1);
      linked = true;
    }
  }
  EXPECT_TRUE(linked);
  EXPECT_EQ(LinkText(1), "http://c/");
}

}  // namespace
