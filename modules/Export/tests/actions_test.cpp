// Kit exports as recorded steps: the descriptor of each format, a failed
// read that changes nothing, the replay that writes the same file without
// the options dialog, and the data a perform must carry.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "export_actions.h"
#include "export_test_support.h"
#include "format_table.h"
#include "host/actions.h"
#include "host/ui.h"
#include "options.h"
#include "sdk/byte_order.h"
#include "sdk/messages.h"

namespace lm::exporter::testing {
namespace {

// The text with its creation dates (the PDF's, and the date item's) blanked.
std::string WithoutDates(std::string text) {
  for (const std::string mark : {"/CreationDate (", "/ModDate ("}) {
    for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + 1)) {
      const size_t end = text.find(')', at);
      if (end == std::string::npos) break;
      text.replace(at + mark.size(), end - at - mark.size(), "");
    }
  }
  return text;
}

class ActionsTest : public KitRunTest {
 protected:
  host::Actions& actions() { return host().actions(); }
  FileRecord RecordFor(const std::string& name, int32_t formatId) {
    FileRecord record{};
    record.formatRow = uint32_t(formatId);
    record.kind = kFileExportOrdinary;
    host().services().fileSystem->NewFileSpecFromPath((folder.path() / name).string().c_str(), &record.fileSpec);
    return record;
  }
  // The one step recorded while `body` runs.
  template <typename Body>
  host::RecordedStep& Recorded(Body body) {
    actions().ClearSteps();
    actions().StartRecording();
    body();
    actions().StopRecording();
    EXPECT_EQ(actions().steps().size(), 1u);
    return actions().steps().back();
  }
  host::RecordedStep& PerformedForRecord(int32_t formatId, const uint8_t* block = nullptr) {
    const FileRecord record = RecordFor("step.out", formatId);
    host::RecordedStep& step =
        Recorded([&] { EXPECT_EQ(PerformFormatExport(formatId, record, block, kActionContextRecordOnly), 0); });
    host().services().fileSystem->DisposeFileSpec(record.fileSpec);
    return step;
  }
  static const DescriptorItem* Item(const host::RecordedStep& step, uint32_t key) {
    for (const DescriptorItem& item : step.descriptor->items)
      if (item.key == key) return &item;
    return nullptr;
  }
  static uint32_t Value(const host::RecordedStep& step, uint32_t key) {
    const DescriptorItem* item = Item(step, key);
    return item != nullptr && item->value.size() >= 2
               ? (item->value.size() >= 4 ? LoadLE32(item->value.data()) : LoadLE16(item->value.data()))
               : 0xFFFFFFFF;
  }
  std::string PathOf(const FileRecord& record) {
    char path[1024] = {};
    host().services().fileSystem->GetFileSpecPath(record.fileSpec, path, int32_t(sizeof path));
    return path;
  }
  int32_t Play(uint32_t actionId, host::RecordedStep& step, int32_t result = 12345) {
    ActionDescriptor* holder = step.descriptor.release();
    ActionPlayRecord play{kReplayNoDialogs, actionId, &holder, result};
    writer = std::make_unique<CExInsoFilt>();
    EXPECT_EQ(writer->OnActionPlay(&play), 0);
    step.descriptor.reset(holder);
    return play.result;
  }
};

TEST_F(ActionsTest, EachFormatsStepNamesItsFormatAndReadsItBack) {
  struct Case {
    int32_t formatId;
    uint32_t actionId;
  };
  for (const Case c : {Case{1, 26901}, Case{4, 26902}, Case{15, 26903}, Case{8, 26904}, Case{16, 26905}}) {
    SCOPED_TRACE(c.formatId);
    const std::array<uint8_t, 8> block{};
    host::RecordedStep& step = PerformedForRecord(c.formatId, block.data());
    EXPECT_EQ(step.ownerCode, FourCC("mfil"));
    EXPECT_EQ(step.actionId, 26054u);
    ASSERT_GE(step.descriptor->items.size(), 3u);
    EXPECT_EQ(step.descriptor->items[0].key, 25116u);
    EXPECT_EQ(Value(step, 25116), 8000010u);
    EXPECT_EQ(step.descriptor->items[1].key, 36501u);
    EXPECT_EQ(Value(step, 36501), c.actionId);
    EXPECT_EQ(step.descriptor->items[2].key, 25307u);
    EXPECT_EQ(step.descriptor->items.size(), c.formatId == 1 ? 8u : 3u) << "the option items are the Illustrator's";
    EXPECT_EQ(ActionIdToFormat(c.actionId), c.formatId);

    // Read by an action of another format: the descriptor's id decides.
    IllustratorExportAction illustrator(nullptr);
    KitExportAction other(kFormatIges == c.formatId ? kFormatDraw : kFormatIges, nullptr);
    KitExportAction& read = c.formatId == kFormatIllustrator ? illustrator : other;
    EXPECT_EQ(read.ReadParameters(step.descriptor.get()), 0);
    EXPECT_EQ(int32_t(read.record().formatRow), c.formatId);
    EXPECT_EQ(PathOf(read.record()), (folder.path() / "step.out").string());
    if (c.formatId == kFormatIllustrator) {
      EXPECT_EQ(other.ReadParameters(step.descriptor.get()), -1) << "option items are no other format's";
      EXPECT_EQ(int32_t(other.record().formatRow), kFormatIges);
    }
  }
  EXPECT_EQ(ActionIdToFormat(26000), 0);
  EXPECT_EQ(ActionIdToFormat(26906), 0);
}

TEST_F(ActionsTest, TheIllustratorOptionsTravelAsTheirItems) {
  struct Case {
    uint16_t preview;
    uint32_t code;
    uint16_t readBack;
  };
  for (const Case c : {Case{0, 36508, 0}, Case{1, 36509, 1}, Case{2, 36510, 2}, Case{7, 7, 0}}) {
    SCOPED_TRACE(c.preview);
    InsoExportOptions options;
    options.preview = c.preview;
    options.ignoreTransparency = 1;
    options.version = 6;
    options.resolution = 3;
    uint8_t block[kOptionBlockSize] = {};
    BlockFromOptions(options, block);
    host::RecordedStep& step = PerformedForRecord(kFormatIllustrator, block);
    EXPECT_EQ(Value(step, 36502), c.code);
    EXPECT_EQ(Value(step, 36506), 6u);
    EXPECT_EQ(Value(step, 36507), 300u);
    IllustratorExportAction read(nullptr);
    ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
    InsoExportOptions back;
    OptionsFromBlock(read.block, back);
    EXPECT_EQ(back.preview, c.readBack);
    EXPECT_EQ(back.ignoreTransparency, 1);
    EXPECT_EQ(back.basicStrokeOnly, 0);
    EXPECT_EQ(back.version, 6);
    EXPECT_EQ(back.resolution, 3);
  }
}

// Descriptors that do not load: each fails with -1 and the action keeps its
// record (path, format id, kind) and options as they were.
TEST_F(ActionsTest, ADescriptorThatDoesNotLoadChangesNothing) {
  uint8_t block[kOptionBlockSize] = {2, 0, 1, 0, 6, 0, 44, 1};
  struct Case {
    const char* what;
    void (*edit)(std::vector<DescriptorItem>& items);
  };
  const Case cases[] = {
      {"the file record first", [](auto& items) { std::rotate(items.begin(), items.begin() + 2, items.begin() + 3); }},
      {"head and id swapped", [](auto& items) { std::swap(items[0], items[1]); }},
      {"an unknown key last",
       [](auto& items) {
         items.push_back({36599, kTypeBoolean, {1}});
       }},
      {"no version", [](auto& items) { std::erase_if(items, [](auto& i) { return i.key == kKeyVersion; }); }},
      {"an id that is no kit export's", [](auto& items) { StoreLE32(items[1].value.data(), 26000); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::RecordedStep& step = PerformedForRecord(kFormatIllustrator, block);
    // The step's file differs from the action's, so a read that took it shows.
    const FileRecord mine = RecordFor("mine.ai", kFormatIllustrator);
    const uint8_t myBlock[kOptionBlockSize] = {0, 0, 0, 1, 8, 0, 72, 0};
    IllustratorExportAction action(mine, myBlock);
    host().services().fileSystem->DisposeFileSpec(mine.fileSpec);
    c.edit(step.descriptor->items);
    EXPECT_EQ(action.ReadParameters(step.descriptor.get()), -1);
    EXPECT_EQ(PathOf(action.record()), (folder.path() / "mine.ai").string());
    EXPECT_EQ(action.record().formatRow, uint32_t(kFormatIllustrator));
    EXPECT_EQ(std::memcmp(action.block, myBlock, sizeof myBlock), 0);
  }
}

// A head that is not as written is told: a missing or misplaced item with
// "0" (and the read fails), an item of another type by the type it should
// have (and it is read all the same).
TEST_F(ActionsTest, AHeadNotAsWrittenIsToldByItsCheck) {
  struct Case {
    const char* what;
    void (*edit)(std::vector<DescriptorItem>& items);
    const char* check;
    bool reads;
  };
  const Case cases[] = {
      {"as written", [](auto&) {}, nullptr, true},
      {"head and id swapped", [](auto& items) { std::swap(items[0], items[1]); }, "0", false},
      {"no head", [](auto& items) { items.erase(items.begin()); }, "0", false},
      {"the head as a short", [](auto& items) { items[0].type = kTypeShort; }, "type == typeInteger", false},
      {"the id as an integer", [](auto& items) { items[1].type = kTypeInteger; }, "type == typeEnum", false},
      {"an unknown key",
       [](auto& items) {
         items.push_back({36599, kTypeBoolean, {1}});
       },
       "0", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host::RecordedStep& step = PerformedForRecord(kFormatHpgl);
    c.edit(step.descriptor->items);
    KitExportAction action(kFormatHpgl, nullptr);
    const size_t before = Checks().size();
    EXPECT_EQ(action.ReadParameters(step.descriptor.get()), c.reads ? 0 : -1);
    const std::vector<std::string> all = Checks();
    const std::vector<std::string> told(all.begin() + long(before), all.end());
    if (c.check == nullptr) {
      EXPECT_TRUE(told.empty());
    } else {
      ASSERT_FALSE(told.empty());
      EXPECT_EQ(told.front(), c.check);
    }
  }
}

// A recorded export replayed writes the same file again, without asking
// for the Illustrator options, and the host's answer is the play's result.
TEST_F(ActionsTest, ARecordedExportReplaysToTheSameFile) {
  struct Case {
    int32_t formatId;
    const char* name;
  };
  for (const Case c : {Case{kFormatHpgl, "out.hgl"}, Case{kFormatIllustrator, "out.ai"}}) {
    SCOPED_TRACE(c.name);
    InsoExportOptions options;
    options.ignoreTransparency = 1;
    options.version = 7;
    uint8_t block[kOptionBlockSize] = {};
    BlockFromOptions(options, block);
    host::RecordedStep& step = Recorded([&] { EXPECT_EQ(Run(c.formatId, c.name, block), 0); });
    const std::string first = ReadText(out);
    ASSERT_FALSE(first.empty());
    std::filesystem::remove(out);
    const size_t dialogs = host().ui().shownDialogs().size();
    EXPECT_EQ(Play(FormatToActionId(c.formatId), step), 0);
    EXPECT_EQ(host().ui().shownDialogs().size(), dialogs) << "no options dialog";
    const std::string again = ReadText(out);
    EXPECT_EQ(WithoutDates(again), WithoutDates(first));
    if (c.formatId == kFormatIllustrator) {
      // The options the step carries are those of the run it recorded.
      IllustratorExportAction read(nullptr);
      ASSERT_EQ(read.ReadParameters(step.descriptor.get()), 0);
      InsoExportOptions back;
      OptionsFromBlock(read.block, back);
      EXPECT_EQ(back.ignoreTransparency, 1);
      EXPECT_EQ(back.version, 7);
    }
  }
}

TEST_F(ActionsTest, PlayNamesItsFormatOrIsAChecksZero) {
  host::RecordedStep& step = Recorded([&] { EXPECT_EQ(Run(kFormatHpgl, "played.hgl"), 0); });
  EXPECT_EQ(Play(26904, step, 777), 0) << "the host's answer";
  EXPECT_TRUE(Checks().empty());
  EXPECT_EQ(Play(26000, step, 777), 777) << "left as it was";
  EXPECT_EQ(Checks(), std::vector<std::string>{"0"});
}

// A replayed export that cannot write its file fails the replay, the
// Illustrator one too.
TEST_F(ActionsTest, AReplayThatCannotWriteFails) {
  for (const int32_t formatId : {kFormatHpgl, kFormatIllustrator}) {
    SCOPED_TRACE(formatId);
    const std::array<uint8_t, 8> block{};
    const FileRecord record = RecordFor("missing/out.file", formatId);
    host::RecordedStep& step =
        Recorded([&] { EXPECT_EQ(PerformFormatExport(formatId, record, block.data(), kActionContextRecordOnly), 0); });
    host().services().fileSystem->DisposeFileSpec(record.fileSpec);
    EXPECT_EQ(Play(FormatToActionId(formatId), step), -2);
    EXPECT_FALSE(std::filesystem::exists(folder.path() / "missing"));
  }
}

TEST_F(ActionsTest, APerformNeedsTheDataOfItsFormat) {
  std::array<uint8_t, kPerformIllustratorSize + 1> data{};
  FileRecord record = RecordFor("performed.hgl", kFormatDraw);  // the stored id is not the step's
  std::memcpy(data.data(), &record, sizeof record);
  struct Case {
    uint32_t actionId;
    uint32_t size;
    bool withData;
    int32_t context;
    int32_t answer;
    uint32_t recordedAs;  // 0: nothing recorded
  };
  const Case cases[] = {
      {26903, 300, true, kActionContextRecordOnly, 1, 26903},
      {26904, 300, true, kActionContextPlayback, 1, 26904},
      {26901, 308, true, kActionContextRecordOnly, 1, 26901},
      {26901, 300, true, kActionContextRecordOnly, kResultRefused, 0},
      {26901, 307, true, kActionContextRecordOnly, kResultRefused, 0},
      {26901, 309, true, kActionContextRecordOnly, kResultRefused, 0},
      {26902, 299, true, kActionContextRecordOnly, kResultRefused, 0},
      {26904, 300, false, kActionContextRecordOnly, kResultRefused, 0},
      {26000, 300, true, kActionContextRecordOnly, kResultRefused, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.actionId << " " << c.size << " " << c.withData);
    std::filesystem::remove(folder.path() / "performed.hgl");
    const size_t checks = Checks().size();
    ActionPerformRecord perform{c.actionId, c.withData ? data.data() : nullptr, c.size, c.context};
    writer = std::make_unique<CExInsoFilt>();
    actions().ClearSteps();
    actions().StartRecording();
    EXPECT_EQ(writer->OnActionPerform(&perform), c.answer);
    actions().StopRecording();
    EXPECT_EQ(Checks().size(), checks + (c.answer == 1 ? 0 : 1)) << "a refusal is reported";
    if (c.recordedAs == 0) {
      EXPECT_TRUE(actions().steps().empty());
      EXPECT_FALSE(std::filesystem::exists(folder.path() / "performed.hgl"));
      continue;
    }
    ASSERT_EQ(actions().steps().size(), 1u);
    EXPECT_EQ(Value(actions().steps().back(), 36501), c.recordedAs);
    IllustratorExportAction illustrator(nullptr);
    KitExportAction other(kFormatDraw, nullptr);
    KitExportAction& read = c.actionId == kActionIllustrator ? illustrator : other;
    ASSERT_EQ(read.ReadParameters(actions().steps().back().descriptor.get()), 0);
    EXPECT_EQ(read.record().formatRow, uint32_t(ActionIdToFormat(c.recordedAs)));
    EXPECT_EQ(std::filesystem::exists(folder.path() / "performed.hgl"), c.context != kActionContextRecordOnly)
        << "performed by the host: the file is written";
  }
  host().services().fileSystem->DisposeFileSpec(record.fileSpec);
}

// The interactive Illustrator export asks for its options; cancelled, it
// ends at once with nothing written and nothing recorded.
TEST_F(ActionsTest, ACancelledOptionsDialogEndsTheExport) {
  host().ui().script().PressItem(2);
  writer = std::make_unique<CExInsoFilt>();
  EXPECT_EQ(writer->PromptForOptions(), 0);
  actions().StartRecording();
  host().ui().script().PressItem(2);
  EXPECT_EQ(Run(kFormatIllustrator, "cancelled.ai"), 0) << "a cancel is no failure";
  actions().StopRecording();
  EXPECT_FALSE(std::filesystem::exists(out));
  EXPECT_TRUE(actions().steps().empty());
  EXPECT_TRUE(Alerts().empty());
}

}  // namespace
}  // namespace lm::exporter::testing
