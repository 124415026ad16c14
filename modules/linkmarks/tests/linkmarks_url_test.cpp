// The URL engine of the text-extensions module, driven through its messages
// and its suite as other modules and the host drive it.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "host/broker.h"
#include "host/document_file.h"
#include "host/documents.h"
#include "host/files.h"
#include "host/ui.h"
#include "host/undo.h"
#include "host_testing/module_host.h"
#include "object_url_request.h"
#include "sdk/filter_records.h"
#include "sdk/host_globals.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/procs/files_types.h"
#include "sdk/procs/ui_types.h"
#include "sdk/services/page_service.h"
#include "sdk/suite_broker.h"
#include "sdk/suites/url_engine.h"
#include "sdk/text_records.h"

namespace {

using lm::testing::ModuleHost;

constexpr lm::Fixed UrlF(double v) { return lm::Fixed(v * 65536.0); }

class UrlEngine : public testing::Test {
 protected:
  UrlEngine() {
    host_.Start({"linkmarks"});
    tool_ = host_.tools().Find(lm::kUrlEngineToolCode);
    procs().NewDocumentOfKind(lm::kDocumentIllustration);
    lm::SuiteBroker* broker = nullptr;
    procs().GetSuiteBroker(&broker);
    void* table = nullptr;
    EXPECT_EQ(broker->AcquireSuite(lm::kUrlEngineSuiteName, 1, &table), 0);
    suite_ = static_cast<lm::PictUrlEngSuite*>(table);
  }

  const lm::HostProcs& procs() { return host_.host().procs(); }
  lm::PageService& pages() { return *host_.host().services().page; }

  lm::ObjectRef Rectangle(lm::FixedRect frame) {
    const lm::ObjectRef object = procs().NewObject();
    EXPECT_EQ(procs().MakeObjectOfKind(lm::kObjectRect, object), 0);
    EXPECT_EQ(procs().SetObjectFrame(object, &frame), 0);
    procs().RecalcObjectBounds(object, 0);
    const lm::ObjectPosition top{0, 0, 0};
    EXPECT_EQ(pages().PlaceObjectAt(&top, object), 0);
    return object;
  }

  int32_t Assign(lm::ObjectRef object, const char* url) {
    int32_t number = 0;
    const char* existing = nullptr;
    for (int32_t n = 1; n < 64 && number == 0; ++n) {
      suite_->GetUrlHandle(n, &existing);
      if (existing != nullptr && std::strcmp(existing, url) == 0) number = n;
    }
    if (number == 0) {
      EXPECT_EQ(suite_->NewUrlEntry(&number, url), 0);
    }
    EXPECT_EQ(suite_->SetObjectUrlIndex(object, number), 0);
    return number;
  }

  int32_t UrlOf(lm::ObjectRef object) {
    int32_t number = -1;
    suite_->GetObjectUrlIndex(object, &number);
    return number;
  }

  std::string TextOf(int32_t number) {
    const char* text = nullptr;
    suite_->GetUrlHandle(number, &text);
    return text != nullptr ? text : "<none>";
  }

  // The reference counts as the table's stream stores them, by entry.
  std::vector<int32_t> StoredCounts() {
    const lm::host::StreamResult written =
        host_.host().files().WriteStream(tool_, lm::host::StreamFamily::Settings, 3200);
    EXPECT_TRUE(written.ok);
    std::vector<int32_t> counts;
    const std::vector<uint8_t>& b = written.bytes;
    auto word = [&b](size_t at) {
      uint32_t v = 0;
      std::memcpy(&v, b.data() + at, 4);
      return v;
    };
    const uint32_t slots = word(4);
    size_t at = 16;
    for (uint32_t i = 0; i < slots; ++i) {
      counts.push_back(int32_t(word(at)));
      const uint32_t size = word(at + 4);
      at += 8 + (size == 0xFFFFFFFF ? 4 : size);
    }
    return counts;
  }

  lm::ObjectUrlRequest Request(lm::ObjectRef object, int32_t mode) {
    return lm::testing::AskObjectUrl(procs(), object, mode);
  }
  void Free(lm::ObjectUrlRequest& request) { lm::testing::FreeObjectUrl(procs(), request); }

  ModuleHost host_;
  int16_t tool_ = -1;
  lm::PictUrlEngSuite* suite_ = nullptr;
};

TEST_F(UrlEngine, StartUpRegistersTheUrlTagItemsAndTheSuite) {
  const std::vector<std::string> expected[] = {{"Comments...", "&URL Tag..."}, {"&URL Tag..."}};
  for (int32_t i : {0, 1}) {
    const int32_t menu = i == 0 ? 1117 : 1250;
    const lm::host::HostMenu* found = host_.host().ui().FindHostMenu(menu);
    ASSERT_NE(found, nullptr) << menu;
    std::vector<std::string> items;
    for (const auto& item : found->items) items.push_back(item->text);
    EXPECT_EQ(items, expected[i]) << menu;
  }
  ASSERT_NE(suite_, nullptr);
  const auto* slots = reinterpret_cast<lm::SuiteProc const*>(suite_);
  for (uint32_t i = 0; i < lm::kUrlEngineSlotCount; ++i) EXPECT_NE(slots[i], nullptr) << i;
  EXPECT_EQ(suite_->Reserved(), 0);
  EXPECT_EQ(host_.Send(tool_, lm::TM_PUBLISH_SUITES), 0);
}

TEST_F(UrlEngine, CommentsIsOfferedForSelectedTextOrASelectedObject) {
  const auto enabled = [&] {
    lm::MenuCommandRecord record{procs().NewMenuItem("x", 0, 0), 2501};
    procs().SetMenuItemEnabled(record.item, 1);
    EXPECT_EQ(host_.Send(tool_, lm::TM_MENU_ENABLE, &record), 1);
    const bool on = record.item->enabled;
    procs().DisposeMenu(record.item);
    return on;
  };
  const lm::ObjectRef box = Rectangle({0, 0, UrlF(10), UrlF(10)});
  const lm::ObjectRef text = procs().NewObject();
  ASSERT_EQ(procs().MakeObjectOfKind(lm::kObjectText, text), 0);
  const lm::ObjectPosition top{0, 0, 0};
  ASSERT_EQ(pages().PlaceObjectAt(&top, text), 0);
  lm::HostContext& context = *host_.host().globals().hostContext;

  procs().DeselectAllObjects();
  EXPECT_FALSE(enabled()) << "nothing selected";
  ASSERT_EQ(procs().SelectOnly(box), 0);
  EXPECT_TRUE(enabled()) << "one selected object";
  procs().DeselectAllObjects();
  ASSERT_EQ(procs().SetEditObject(text), 0);
  procs().InsertText("note", 4, &context.activeText);
  procs().SetTextSelectionRange(&context.activeText, 2, 2, nullptr, 2);
  EXPECT_FALSE(enabled()) << "a caret in edit, nothing selected";
  procs().SetTextSelectionRange(&context.activeText, 0, 2, nullptr, 2);
  EXPECT_TRUE(enabled()) << "selected text in edit";
  procs().EndTextEdit();
  ASSERT_EQ(procs().SelectOnly(box), 0);
  ASSERT_EQ(procs().CloseDocument(host_.host().documents().currentRef()), 0);
  EXPECT_FALSE(enabled()) << "no document";

  // The host's request for the palette opens it; the command then brings
  // that one forward rather than opening a second.
  lm::CreatePaletteRecord comments{1297, nullptr, 7};
  EXPECT_EQ(host_.Send(tool_, lm::TM_CREATE_PALETTE, &comments), 1);
  ASSERT_NE(comments.window, nullptr);
  EXPECT_EQ(comments.opened, 1);
  lm::MenuCommandRecord run{nullptr, 2501};
  EXPECT_EQ(host_.Send(tool_, lm::TM_MENU_COMMAND, &run), 1);
  EXPECT_EQ(procs().FindPalette(lm::FourCC("pceg"), 1297), comments.window);
}

// Asked for the size of the URL table's stream before the document has a
// table, the module gives an empty table's size and makes none; a change
// of text look over nothing answers 0.
TEST_F(UrlEngine, AskedAboutAnAbsentTableTheModuleMakesNone) {
  lm::SettingsStreamRecord size{};
  size.id = 3200;
  EXPECT_EQ(host_.Send(tool_, lm::TM_SETTINGS_SIZE, &size), 1);
  EXPECT_EQ(size.size, 16u);
  EXPECT_EQ(procs().FindDocBlock(lm::kUrlEngineToolCode, 3200), 0);
  const char* text = nullptr;
  suite_->GetUrlHandle(1, &text);
  EXPECT_EQ(text, nullptr);
  lm::SettingsStreamRecord unknown{};
  unknown.id = 77;
  EXPECT_EQ(host_.Send(tool_, lm::TM_SETTINGS_SIZE, &unknown), 0);
  lm::TextStyle style{};
  lm::TextStyleChanged change{nullptr, 0x2, &style};
  EXPECT_EQ(host_.Send(tool_, lm::TM_TEXT_STYLE_CHANGED, &change), 0);
}

TEST_F(UrlEngine, PalettesOfOtherIdsAreAnsweredAndLeftAlone) {
  for (int32_t id : {0, 99, 101, 1296}) {
    lm::CreatePaletteRecord record{id, nullptr, 7};
    EXPECT_EQ(host_.Send(tool_, lm::TM_CREATE_PALETTE, &record), 1) << id;
    EXPECT_EQ(record.window, nullptr) << id;
    EXPECT_EQ(record.opened, 7) << id;
  }
  lm::CreatePaletteRecord url{100, nullptr, 0};
  EXPECT_EQ(host_.Send(tool_, lm::TM_CREATE_PALETTE, &url), 1);
  EXPECT_NE(url.window, nullptr);
  EXPECT_EQ(url.opened, 1);
}

TEST_F(UrlEngine, WithdrawnSuiteAnswersThroughThePlaceholderAndRestoreBringsItBack) {
  const lm::ObjectRef box = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  const int32_t number = Assign(box, "http://a.example/");
  host_.host().broker().WithdrawSuites();
  const auto* slots = reinterpret_cast<lm::SuiteProc const*>(suite_);
  lm::SuiteBroker* broker = nullptr;
  procs().GetSuiteBroker(&broker);
  for (uint32_t i = 0; i < lm::kUrlEngineSlotCount; ++i) EXPECT_EQ(slots[i], broker->Placeholder) << i;
  const int32_t calls = host_.host().broker().placeholderCalls();
  EXPECT_EQ(suite_->SetObjectUrlIndex(box, 0), lm::kSuiteWithdrawn);
  EXPECT_EQ(host_.host().broker().placeholderCalls(), calls + 1);
  host_.host().broker().RestoreSuites();
  EXPECT_EQ(UrlOf(box), number);
  EXPECT_EQ(TextOf(number), "http://a.example/");
}

TEST_F(UrlEngine, AssigningAndClearingIsUndoableWithItsCounts) {
  const lm::ObjectRef a = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  const lm::ObjectRef b = Rectangle(lm::FixedRect{UrlF(30), 0, UrlF(40), UrlF(20)});
  const int32_t number = Assign(a, "http://shared.example/");
  EXPECT_EQ(Assign(b, "http://shared.example/"), number);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{2}));
  // The carrier hangs on the object's link chain, on no layer.
  const lm::ObjectRef carrier = procs().GetLinkedObject(a, lm::kFieldLink);
  ASSERT_NE(carrier, lm::kNoObject);
  EXPECT_EQ(procs().GetObjectKind(carrier), lm::kObjectPlugin);
  EXPECT_EQ(procs().GetObjectStackPosition(carrier), 0);
  // The same number again makes no step.
  EXPECT_EQ(suite_->SetObjectUrlIndex(a, number), 0);

  EXPECT_EQ(suite_->SetObjectUrlIndex(a, 0), 0);
  EXPECT_EQ(UrlOf(a), 0);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{1}));
  lm::host::Undo& undo = host_.host().undo();
  ASSERT_EQ(undo.UndoStep(), 0);
  EXPECT_EQ(UrlOf(a), number);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{2}));
  ASSERT_EQ(undo.RedoStep(), 0);
  EXPECT_EQ(UrlOf(a), 0);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{1}));
  ASSERT_EQ(undo.UndoStep(), 0);
  ASSERT_EQ(undo.UndoStep(), 0);  // b's assignment
  EXPECT_EQ(UrlOf(b), 0);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{1}));
  // Releasing below zero keeps the count at zero.
  EXPECT_EQ(suite_->SetObjectUrlIndex(a, 0), 0);
  EXPECT_EQ(suite_->ReleaseUrlReference(number), 0);
  EXPECT_EQ(StoredCounts(), (std::vector<int32_t>{0}));
}

TEST_F(UrlEngine, ChangingAnEntrysTextIsUndoable) {
  const lm::ObjectRef a = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  const int32_t number = Assign(a, "http://old.example/");
  EXPECT_EQ(suite_->SetUrlText(number, "http://a-longer-new.example/"), 0);
  EXPECT_EQ(TextOf(number), "http://a-longer-new.example/");
  uint32_t size = 0;
  suite_->GetUrlSize(number, &size);
  EXPECT_EQ(size, std::strlen("http://a-longer-new.example/") + 1);
  ASSERT_EQ(host_.host().undo().UndoStep(), 0);
  EXPECT_EQ(TextOf(number), "http://old.example/");
  ASSERT_EQ(host_.host().undo().RedoStep(), 0);
  EXPECT_EQ(TextOf(number), "http://a-longer-new.example/");
  EXPECT_EQ(TextOf(0), "<none>");
}

TEST_F(UrlEngine, ExportersGetTheUrlTextAndItsArea) {
  const lm::ObjectRef linked = Rectangle(lm::FixedRect{UrlF(10), UrlF(20), UrlF(30), UrlF(60)});
  const lm::ObjectRef plain = Rectangle(lm::FixedRect{0, 0, UrlF(5), UrlF(5)});
  Assign(linked, "http://x.example/\tpage");

  lm::ObjectUrlRequest none = Request(plain, lm::kUrlAreasPolygons);
  EXPECT_EQ(none.error, 0);
  EXPECT_EQ(none.kindOrCount, 0);
  ASSERT_NE(none.text, nullptr);
  EXPECT_EQ(procs().GetBlockSize(none.text), 0u);
  ASSERT_NE(none.areas, nullptr);
  EXPECT_EQ(procs().GetBlockSize(none.areas), 0u);
  Free(none);

  lm::ObjectUrlRequest polygons = Request(linked, lm::kUrlAreasPolygons);
  EXPECT_EQ(polygons.error, 0);
  ASSERT_EQ(polygons.kindOrCount, 1);
  EXPECT_STREQ(static_cast<const char*>(polygons.text), "http://x.example/page");  // control characters go
  ASSERT_NE(polygons.areas, nullptr);
  const lm::FixedPoint* points = lm::PointBlockPoints(polygons.areas);
  const int32_t count = lm::PointBlockCount(polygons.areas);
  ASSERT_GE(count, 5);
  EXPECT_EQ(points[0], points[count - 1]);
  for (int32_t i = 0; i < count; ++i) {
    EXPECT_TRUE(points[i].v == UrlF(10) || points[i].v == UrlF(30)) << i;
    EXPECT_TRUE(points[i].h == UrlF(20) || points[i].h == UrlF(60)) << i;
  }
  Free(polygons);

  lm::ObjectUrlRequest paths = Request(linked, lm::kUrlAreasPaths);
  EXPECT_EQ(paths.error, 0);
  ASSERT_EQ(paths.kindOrCount, 1);
  EXPECT_EQ(lm::PointBlockCount(paths.areas) % 4, 0);  // straight segments of four points
  Free(paths);

  lm::ObjectUrlRequest textOnly = Request(linked, lm::kUrlAreasNone);
  EXPECT_EQ(textOnly.kindOrCount, 1);
  EXPECT_STREQ(static_cast<const char*>(textOnly.text), "http://x.example/page");
  EXPECT_EQ(procs().GetBlockSize(textOnly.areas), 0u);
  Free(textOnly);

  lm::ObjectUrlRequest keywords{};
  keywords.object = linked;
  keywords.kindOrCount = lm::kUrlRequestNothing;
  EXPECT_EQ(host_.Send(tool_, lm::TM_GET_OBJECT_URL, &keywords), 1);
  EXPECT_EQ(keywords.text, nullptr);
}

TEST_F(UrlEngine, UrlsAndCountsSurviveSavingAndReloading) {
  const lm::ObjectRef a = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  const lm::ObjectRef b = Rectangle(lm::FixedRect{UrlF(30), 0, UrlF(40), UrlF(20)});
  const lm::ObjectRef c = Rectangle(lm::FixedRect{UrlF(50), 0, UrlF(60), UrlF(20)});
  Assign(b, "http://second.example/");
  Assign(a, "http://first.example/");
  Assign(c, "http://first.example/");
  EXPECT_EQ(suite_->AddUrlReference(1), 0);  // a count no carrier explains
  const std::vector<int32_t> counts = StoredCounts();
  EXPECT_EQ(counts, (std::vector<int32_t>{2, 2}));

  const std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
  procs().CloseDocument(host_.host().documents().currentRef());
  lm::host::LoadDocumentText(host_.host(), saved);
  const lm::LayerRef layer = pages().GetCurrentLayer();
  ASSERT_EQ(pages().GetObjectCount(layer), 3);
  std::vector<std::string> urls;
  for (int32_t i = 1; i <= 3; ++i) urls.push_back(TextOf(UrlOf(pages().GetObjectByIndex(layer, i))));
  EXPECT_EQ(urls,
            (std::vector<std::string>{"http://first.example/", "http://second.example/", "http://first.example/"}));
  EXPECT_EQ(StoredCounts(), counts);
  // The reloaded document saves the same way again.
  EXPECT_EQ(lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef()), saved);
}

// Bytes of a table stream: version, slot count, used count, free head, slots.
std::string Stream32(std::initializer_list<uint32_t> words) {
  std::string bytes;
  for (uint32_t w : words) bytes.append(reinterpret_cast<const char*>(&w), 4);
  return bytes;
}

std::vector<uint8_t> Stream(std::initializer_list<uint32_t> words, const std::string& tail = "") {
  std::vector<uint8_t> bytes;
  for (uint32_t w : words) {
    const auto* p = reinterpret_cast<const uint8_t*>(&w);
    bytes.insert(bytes.end(), p, p + 4);
  }
  bytes.insert(bytes.end(), tail.begin(), tail.end());
  return bytes;
}

TEST_F(UrlEngine, StoredTablesAreCheckedBeforeUse) {
  const lm::ObjectRef a = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  const int32_t number = Assign(a, "http://kept.example/");
  lm::host::Files& files = host_.host().files();
  const std::string text("abc\0", 4);
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
  } kBad[] = {
      {"a slot count past the data", Stream({1, 0x10000000, 0, 0})},
      {"a text without its NUL", Stream({1, 1, 1, 0, 0, 3}, "abc")},
      {"a text longer than the data", Stream({1, 1, 1, 0, 0, 400}, text)},
      {"a used count that is not the slots'", Stream({1, 1, 0, 0, 0, 4}, text)},
      {"a free list through a used slot", Stream({1, 2, 1, 1, 0, 4}, text + Stream32({0, 0xFFFFFFFF, 1}))},
      {"a looped free list", Stream({1, 2, 0, 1, 0, 0xFFFFFFFF, 2, 0, 0xFFFFFFFF, 1})},
      {"another version", Stream({2, 0, 0, 0})},
      {"a cut stream", Stream({1, 1})},
  };
  for (const auto& bad : kBad) {
    SCOPED_TRACE(bad.what);
    const lm::host::StreamResult read = files.ReadStream(tool_, lm::host::StreamFamily::Settings, 3200, bad.bytes);
    EXPECT_TRUE(read.handled);
    EXPECT_FALSE(read.ok);
    EXPECT_EQ(TextOf(number), "http://kept.example/");
  }
  // A sound stream with a free slot reads back as written.
  const std::vector<uint8_t> good = Stream({1, 2, 1, 1, 0, 0xFFFFFFFF, 0, 1, 4}, text);
  ASSERT_TRUE(files.ReadStream(tool_, lm::host::StreamFamily::Settings, 3200, good).ok);
  // No object holds "abc" after the read, so the clean-up drops it; the
  // object's URL moves into the table that was read.
  EXPECT_EQ(TextOf(2), "<none>");
  EXPECT_EQ(UrlOf(a), 1);
  EXPECT_EQ(TextOf(1), "http://kept.example/");
}

TEST_F(UrlEngine, CarrierDataIsCheckedWhenADocumentIsRead) {
  const lm::ObjectRef a = Rectangle(lm::FixedRect{0, 0, UrlF(10), UrlF(20)});
  Assign(a, "http://first.example/");
  std::string saved = lm::host::SaveDocumentText(host_.host(), host_.host().documents().currentRef());
  // The stored URL text loses its terminating NUL: "aHR0cDovL2ZpcnN0LmV4YW1wbGUvAA==" is the text and NUL.
  const std::string stored = "aHR0cDovL2ZpcnN0LmV4YW1wbGUvAA==";
  const size_t at = saved.find(stored);
  ASSERT_NE(at, std::string::npos);
  saved.replace(at, stored.size(), "aHR0cDovL2ZpcnN0LmV4YW1wbGUv");
  // The size stored beside it says so too, so that the data reaches its owner.
  const std::string storedSize = "\"pluginSize\": 22";
  const size_t size = saved.find(storedSize);
  ASSERT_NE(size, std::string::npos);
  saved.replace(size, storedSize.size(), "\"pluginSize\": 21");
  lm::host::LoadDocumentText(host_.host(), saved);
  const lm::ObjectRef loaded = pages().GetObjectByIndex(pages().GetCurrentLayer(), 1);
  EXPECT_EQ(UrlOf(loaded), 0);
}

}  // namespace
