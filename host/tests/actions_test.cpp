// ActionService: descriptors written and read back in order, the required-key
// list, the stored form, and steps recorded by a real module and played back
// to it.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <map>
#include <string>

#include "host/actions.h"
#include "host/alerts.h"
#include "host_testing/module_host.h"
#include "probe_messages.h"

namespace {

using lm::testing::ModuleHost;

// Host memory blocks, counted, for the blocks the readers hand out.
int gOpenBlocks = 0;
lm::MemBlock Alloc(uint32_t size, uint32_t) {
  ++gOpenBlocks;
  return std::malloc(size ? size : 1);
}
void Free(lm::MemBlock block) {
  --gOpenBlocks;
  std::free(block);
}

class DescriptorTest : public ::testing::Test {
 protected:
  void SetUp() override {
    gOpenBlocks = 0;
    host_.procs().AllocMemBlock = &Alloc;
    host_.procs().FreeMemBlock = &Free;
    host_.actions().SetFileSpecResolver({
        [this](lm::HostHandle32 spec, std::string& path) {
          auto it = paths_.find(spec);
          if (it == paths_.end()) return false;
          path = it->second;
          return true;
        },
        [this](const std::string& path) -> lm::HostHandle32 {
          for (auto& [spec, p] : paths_) {
            if (p == path) return spec;
          }
          return 0;
        },
    });
  }
  void TearDown() override { EXPECT_EQ(gOpenBlocks, 0); }

  lm::ActionService& s() { return *host_.services().action; }

  lm::host::Host host_;
  std::map<lm::HostHandle32, std::string> paths_ = {{5, "/tmp/out/picture.png"}, {9, "/tmp/other.png"}};
};

constexpr lm::FixedRect kRect{0x10000, -0x20000, 0x30000, 0x48000};
constexpr lm::FixedPoint kPoint{-3, 0x7FFFFFFF};
constexpr lm::ColorRecord kColor{0x1000, {1, 2, 3, 4, 5, 6}, 32768, {100, 200, 300, 65535}, lm::FourCC("rgb ")};
constexpr lm::PageTransition kTransition{1, {10, 0, -1}, {0, 0}};
constexpr int16_t kShorts[] = {1, -2, 300};
constexpr uint32_t kPath[] = {0, 2, 0x10000, 0x20000, 0x30000, 0x40000};

lm::FileRecord SampleFile() {
  lm::FileRecord f{};
  f.word0 = 11;
  f.fileSpec = 5;
  f.status = -1;
  f.formatRow = 3;
  f.kind = lm::kFileExportSelection;
  f.dataBlock = 77;  // a session handle: not stored
  f.flag28 = 1;
  f.errorWord = -9;
  std::strcpy(f.text, "Picture");
  f.keepContents = 1;
  return f;
}

// One item of every type, in this order.
lm::ActionDescriptor* WriteEveryType(lm::ActionService& s) {
  lm::ActionWriter* w = s.NewWriter();
  const uint8_t effectBlock[] = {9, 8, 7};
  uint8_t inlineBytes[lm::kEffectInlineSize];
  for (uint32_t i = 0; i < sizeof inlineBytes; ++i) inlineBytes[i] = uint8_t(i);
  const uint8_t inkData[] = {0xAA, 0xBB};
  const lm::FileRecord file = SampleFile();
  int32_t st = 0;
  st |= s.PutInteger(w, 1, -123456);
  st |= s.PutShort(w, 2, -12);
  st |= s.PutByte(w, 3, 0xFE);
  st |= s.PutBoolean(w, 4, 1);
  st |= s.PutDouble(w, 5, 2.5e-3);
  st |= s.PutFixed(w, 6, -0x18000);
  st |= s.PutEnumerated(w, 7, 26928);
  st |= s.PutText(w, 8, "Helvetica Narrow");
  st |= s.PutFileSpec(w, 9, &file, 1);
  st |= s.PutRect(w, 10, &kRect);
  st |= s.PutStructure(w, 11, &kPoint);
  st |= s.PutArray(w, 12, lm::kTypeShort, 27913, 3, kShorts);
  st |= s.PutColor(w, 13, &kColor);
  st |= s.PutInk(w, 14, 2, inkData, sizeof inkData, "Spot blue", 1);
  st |= s.PutStroke(w, 15, 4, effectBlock, sizeof effectBlock, nullptr, nullptr, 0, effectBlock, 1);
  st |= s.PutEffect(w, 16, 8, nullptr, 0, inlineBytes, effectBlock, 2, nullptr, 0);
  st |= s.PutDataBlock(w, 17, sizeof effectBlock, effectBlock);
  st |= s.PutPage(w, 18, 4, "Page four");
  st |= s.PutLayout(w, 19, 3, "Slides");
  st |= s.PutPath(w, 20, kPath, sizeof kPath);
  st |= s.PutLayer(w, 21, 2, 5, "Background", "shared");
  st |= s.PutItemReference(w, 22, 404);
  st |= s.PutLayerReference(w, 23, 6, 7);
  st |= s.PutPageTransition(w, 24, &kTransition);
  lm::ActionDescriptor* out = nullptr;
  EXPECT_EQ(s.CloseWriter(st, w, &out), 0);
  return out;
}

constexpr uint32_t kEveryType[] = {
    lm::kTypeInteger,   lm::kTypeShort,         lm::kTypeByte,           lm::kTypeBoolean,
    lm::kTypeDouble,    lm::kTypeFixed,         lm::kTypeEnumerated,     lm::kTypeText,
    lm::kTypeFileSpec,  lm::kTypeRect,          lm::kTypeStructure,      lm::kTypeArray,
    lm::kTypeColor,     lm::kTypeInk,           lm::kTypeStroke,         lm::kTypeEffect,
    lm::kTypeDataBlock, lm::kTypePage,          lm::kTypeLayout,         lm::kTypePath,
    lm::kTypeLayer,     lm::kTypeItemReference, lm::kTypeLayerReference, lm::kTypePageTransition,
};

TEST_F(DescriptorTest, EveryTypeReadsBackInWritingOrder) {
  lm::ActionDescriptor* d = WriteEveryType(s());
  ASSERT_NE(d, nullptr);
  lm::ActionReader* r = s().OpenReader(d, nullptr);
  ASSERT_NE(r, nullptr);
  uint32_t key = 0, type = 0;
  for (uint32_t i = 0; i < std::size(kEveryType); ++i) {
    ASSERT_TRUE(s().GetNextKey(r, &key, &type)) << i;
    EXPECT_EQ(key, i + 1);
    EXPECT_EQ(type, kEveryType[i]) << lm::FourCCText(type);
    switch (key) {
      case 1: {
        int32_t v = 0;
        EXPECT_EQ(s().ReadInteger(r, &v), 0);
        EXPECT_EQ(v, -123456);
        break;
      }
      case 2: {
        int16_t v = 0;
        EXPECT_EQ(s().ReadShort(r, &v), 0);
        EXPECT_EQ(v, -12);
        break;
      }
      case 3: {
        uint8_t v = 0;
        EXPECT_EQ(s().ReadByte(r, &v), 0);
        EXPECT_EQ(v, 0xFE);
        break;
      }
      case 4: {
        uint8_t v = 0;
        EXPECT_EQ(s().ReadBoolean(r, &v), 0);
        EXPECT_EQ(v, 1);
        break;
      }
      case 5: {
        double v = 0;
        EXPECT_EQ(s().ReadDouble(r, &v), 0);
        EXPECT_EQ(v, 2.5e-3);
        break;
      }
      case 6: {
        lm::Fixed v = 0;
        EXPECT_EQ(s().ReadFixed(r, &v), 0);
        EXPECT_EQ(v, -0x18000);
        break;
      }
      case 7: {
        uint32_t v = 0;
        EXPECT_EQ(s().ReadEnumerated(r, &v), 0);
        EXPECT_EQ(v, 26928u);
        break;
      }
      case 8: {
        char text[8];
        EXPECT_EQ(s().ReadText(r, sizeof text, text), 0);
        EXPECT_STREQ(text, "Helveti");  // cut to the reader's maximum
        break;
      }
      case 9: {
        lm::FileRecord f{};
        EXPECT_EQ(s().ReadFileSpec(r, &f), 0);
        lm::FileRecord expected = SampleFile();
        expected.dataBlock = 0;
        EXPECT_EQ(std::memcmp(&f, &expected, sizeof f), 0);
        break;
      }
      case 10: {
        lm::FixedRect v{};
        EXPECT_EQ(s().ReadRect(r, &v), 0);
        EXPECT_EQ(v, kRect);
        break;
      }
      case 11: {
        lm::FixedPoint v{};
        EXPECT_EQ(s().ReadStructure(r, &v), 0);
        EXPECT_EQ(v, kPoint);
        break;
      }
      case 12: {
        uint32_t elementType = 0, elementKey = 0, count = 0;
        lm::MemBlock block = nullptr;
        EXPECT_EQ(s().ReadArray(r, &elementType, &elementKey, &count, &block), 0);
        EXPECT_EQ(elementType, lm::kTypeShort);
        EXPECT_EQ(elementKey, 27913u);
        ASSERT_EQ(count, 3u);
        EXPECT_EQ(std::memcmp(block, kShorts, sizeof kShorts), 0);
        Free(block);
        break;
      }
      case 13: {
        lm::ColorRecord c{};
        EXPECT_EQ(s().ReadColor(r, &c), 0);
        EXPECT_EQ(std::memcmp(&c, &kColor, sizeof c), 0);
        break;
      }
      case 14: {
        int32_t inkType = 0, flag = 0;
        lm::MemBlock data = nullptr;
        uint32_t size = 0;
        char name[30];
        EXPECT_EQ(s().ReadInk(r, &inkType, &data, &size, 30, name, &flag), 0);
        EXPECT_EQ(inkType, 2);
        ASSERT_EQ(size, 2u);
        EXPECT_EQ(static_cast<uint8_t*>(data)[1], 0xBB);
        EXPECT_STREQ(name, "Spot blue");
        EXPECT_EQ(flag, 1);
        Free(data);
        break;
      }
      case 15:
      case 16: {
        int32_t code = 0, inlineFlag = -1;
        lm::MemBlock b[3] = {};
        uint32_t sizes[3] = {};
        uint8_t inlineBytes[lm::kEffectInlineSize] = {};
        auto read = key == 15 ? s().ReadStroke : s().ReadEffect;
        EXPECT_EQ(read(r, &code, &b[0], &sizes[0], inlineBytes, &inlineFlag, &b[1], &sizes[1], &b[2], &sizes[2]), 0);
        if (key == 15) {
          EXPECT_EQ(code, 4);
          EXPECT_EQ(inlineFlag, 0);
          EXPECT_EQ(sizes[0], 3u);
          EXPECT_EQ(b[1], nullptr);
          EXPECT_EQ(sizes[2], 1u);
          EXPECT_EQ(static_cast<uint8_t*>(b[2])[0], 9);
        } else {
          EXPECT_EQ(code, 8);
          EXPECT_EQ(inlineFlag, 1);
          EXPECT_EQ(inlineBytes[63], 63);
          EXPECT_EQ(b[0], nullptr);
          EXPECT_EQ(sizes[1], 2u);
        }
        for (lm::MemBlock block : b) {
          if (block) Free(block);
        }
        break;
      }
      case 17: {
        lm::MemBlock block = nullptr;
        EXPECT_EQ(s().ReadDataBlock(r, &block), 0);
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(static_cast<uint8_t*>(block)[2], 7);
        Free(block);
        break;
      }
      case 18:
      case 19: {
        int32_t v = 0;
        char text[64];
        EXPECT_EQ((key == 18 ? s().ReadPage : s().ReadLayout)(r, &v, sizeof text, text), 0);
        EXPECT_EQ(v, key == 18 ? 4 : 3);
        EXPECT_STREQ(text, key == 18 ? "Page four" : "Slides");
        break;
      }
      case 20: {
        lm::MemBlock block = nullptr;
        EXPECT_EQ(s().ReadPath(r, &block), 0);
        EXPECT_EQ(std::memcmp(block, kPath, sizeof kPath), 0);
        Free(block);
        break;
      }
      case 21: {
        int32_t a = 0, b = 0;
        char name[124], text[5];
        EXPECT_EQ(s().ReadLayer(r, &a, &b, sizeof name, name, sizeof text, text), 0);
        EXPECT_EQ(a, 2);
        EXPECT_EQ(b, 5);
        EXPECT_STREQ(name, "Background");
        EXPECT_STREQ(text, "shar");
        break;
      }
      case 22: {
        int32_t v = 0;
        EXPECT_EQ(s().ReadItemReference(r, &v, 0, 0), 0);
        EXPECT_EQ(v, 404);
        break;
      }
      case 23: {
        int32_t page = 0, layer = 0;
        EXPECT_EQ(s().ReadLayerReference(r, &page, &layer, 0, 0, 0), 0);
        EXPECT_EQ(page, 6);
        EXPECT_EQ(layer, 7);
        break;
      }
      case 24: {
        lm::PageTransition t{};
        EXPECT_EQ(s().ReadPageTransition(r, &t), 0);
        EXPECT_EQ(std::memcmp(&t, &kTransition, sizeof t), 0);
        break;
      }
    }
  }
  EXPECT_FALSE(s().GetNextKey(r, &key, &type));
  EXPECT_EQ(s().CloseReader(0, r), 0);
  s().DisposeDescriptor(d);
}

TEST_F(DescriptorTest, ReadsOfTheWrongTypeOrWithoutAnItemFailAndLeaveTheOutput) {
  lm::ActionWriter* w = s().NewWriter();
  ASSERT_EQ(s().PutShort(w, 1, 5), 0);
  lm::ActionDescriptor* d = nullptr;
  ASSERT_EQ(s().CloseWriter(0, w, &d), 0);
  lm::ActionReader* r = s().OpenReader(d, nullptr);
  int32_t v = 99;
  EXPECT_EQ(s().ReadInteger(r, &v), lm::kDescriptorError);  // nothing delivered yet
  uint32_t key, type;
  ASSERT_TRUE(s().GetNextKey(r, &key, &type));
  EXPECT_EQ(s().ReadInteger(r, &v), lm::kDescriptorError);  // a short is not an integer
  EXPECT_EQ(v, 99);
  EXPECT_EQ(s().GetKeyAt(r, 2, &key, &type), lm::kDescriptorError);
  EXPECT_EQ(key, 0u);
  EXPECT_EQ(type, lm::kTypeNull);
  EXPECT_EQ(s().GetKeyAt(r, 1, &key, &type), 0);
  int16_t sh = 0;
  EXPECT_EQ(s().ReadShort(r, &sh), 0);
  EXPECT_EQ(sh, 5);
  EXPECT_EQ(s().CloseReader(0, r), 0);
  s().DisposeDescriptor(d);
}

TEST_F(DescriptorTest, WriterRefusesWhatItCannotStore) {
  lm::ActionWriter* w = s().NewWriter();
  lm::FileRecord unknown = SampleFile();
  unknown.fileSpec = 1234;  // no path for this handle
  EXPECT_EQ(s().PutFileSpec(w, 1, &unknown, 1), lm::kDescriptorError);
  EXPECT_EQ(s().PutText(w, 2, nullptr), lm::kDescriptorError);
  EXPECT_EQ(s().PutArray(w, 3, lm::kTypeText, 0, 1, "x"), lm::kDescriptorError);
  EXPECT_EQ(s().PutPath(w, 4, kPath, 6), lm::kDescriptorError);
  EXPECT_EQ(s().PutInteger(nullptr, 5, 1), lm::kDescriptorError);
  // A failed writer gives no descriptor and passes the status on.
  lm::ActionDescriptor* d = nullptr;
  EXPECT_EQ(s().CloseWriter(-42, w, &d), -42);
  EXPECT_EQ(d, nullptr);
}

TEST_F(DescriptorTest, FileSpecWhosePathNoLongerResolvesIsUnreadable) {
  lm::ActionWriter* w = s().NewWriter();
  const lm::FileRecord file = SampleFile();
  ASSERT_EQ(s().PutFileSpec(w, 1, &file, 1), 0);
  lm::ActionDescriptor* d = nullptr;
  ASSERT_EQ(s().CloseWriter(0, w, &d), 0);
  paths_.clear();
  lm::ActionReader* r = s().OpenReader(d, nullptr);
  uint32_t key, type;
  ASSERT_TRUE(s().GetNextKey(r, &key, &type));
  lm::FileRecord out{};
  out.word0 = 5;
  EXPECT_EQ(s().ReadFileSpec(r, &out), lm::kDescriptorError);
  EXPECT_EQ(out.word0, 5u);
  EXPECT_EQ(s().CloseReader(0, r), 0);
  s().DisposeDescriptor(d);
}

struct RequiredCase {
  const char* name;
  std::vector<uint32_t> written;
  std::vector<uint32_t> listAfter;  // the required list {10, 20, 30} after the walk
  int32_t closeResult;
};

class RequiredKeysTest : public DescriptorTest, public ::testing::WithParamInterface<RequiredCase> {};

TEST_P(RequiredKeysTest, DeliveredKeysAreMarkedAndAMissingOneFailsTheClose) {
  const RequiredCase& c = GetParam();
  lm::ActionWriter* w = s().NewWriter();
  for (uint32_t key : c.written) ASSERT_EQ(s().PutInteger(w, key, int32_t(key)), 0);
  lm::ActionDescriptor* d = nullptr;
  ASSERT_EQ(s().CloseWriter(0, w, &d), 0);
  uint32_t required[] = {10, 20, 30, 0};
  lm::ActionReader* r = s().OpenReader(d, required);
  uint32_t key, type;
  while (s().GetNextKey(r, &key, &type)) {
  }
  EXPECT_EQ(std::vector<uint32_t>(required, required + 4), c.listAfter);
  EXPECT_EQ(s().CloseReader(0, r), c.closeResult);
  s().DisposeDescriptor(d);
}

constexpr uint32_t N = lm::kTypeNull;
INSTANTIATE_TEST_SUITE_P(Cases, RequiredKeysTest,
                         ::testing::Values(RequiredCase{"all", {30, 5, 10, 20}, {N, N, N, 0}, 0},
                                           RequiredCase{"missing", {10, 30, 40}, {N, 20, N, 0}, -1},
                                           RequiredCase{"empty", {}, {10, 20, 30, 0}, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(DescriptorTest, CloseReaderPassesAFailureOnAndOpenReaderRefusesNull) {
  EXPECT_EQ(s().OpenReader(nullptr, nullptr), nullptr);
  lm::ActionDescriptor d;
  uint32_t required[] = {10, 0};
  EXPECT_EQ(s().CloseReader(-7, s().OpenReader(&d, required)), -7);
}

TEST_F(DescriptorTest, StoredFormRoundTripsEveryType) {
  lm::ActionDescriptor* d = WriteEveryType(s());
  const std::vector<uint8_t> bytes = lm::host::SerializeDescriptor(*d);
  auto back = lm::host::ParseDescriptor(bytes);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->items, d->items);
  EXPECT_EQ(lm::host::SerializeDescriptor(*back), bytes);
  s().DisposeDescriptor(d);
}

TEST_F(DescriptorTest, StoredFormIsFieldByFieldLittleEndian) {
  lm::ActionWriter* w = s().NewWriter();
  ASSERT_EQ(s().PutInteger(w, 25116, 8000010), 0);
  ASSERT_EQ(s().PutText(w, 0x01020304, "ab"), 0);
  lm::ActionDescriptor* d = nullptr;
  ASSERT_EQ(s().CloseWriter(0, w, &d), 0);
  const std::vector<uint8_t> expected = {
      's',  'd',  'M', 'L', 2,   0,   0,   0,   2, 0, 0, 0,                          // 'LMds', version 2, two items
      0x1C, 0x62, 0,   0,   'g', 'n', 'o', 'l', 4, 0, 0, 0, 0x0A, 0x12, 0x7A, 0x00,  // 25116 'long' 8000010
      4,    3,    2,   1,   'T', 'X', 'E', 'T', 6, 0, 0, 0, 2,    0,    0,    0,    'a', 'b',  // text: length, bytes
  };
  EXPECT_EQ(lm::host::SerializeDescriptor(*d), expected);
  s().DisposeDescriptor(d);
  // A file of the first version still reads, but holds none of the owners' items.
  std::vector<uint8_t> first = expected;
  first[4] = 1;
  const auto old = lm::host::ParseDescriptor(first);
  ASSERT_NE(old, nullptr);
  EXPECT_EQ(old->items.size(), 2u);
  std::vector<uint8_t> owners = first;
  const uint32_t ownerInk = lm::host::kTypeOwnerInk;
  std::memcpy(&owners[12 + 4], &ownerInk, 4);
  EXPECT_EQ(lm::host::ParseDescriptor(owners), nullptr);
  owners[4] = 2;
  EXPECT_NE(lm::host::ParseDescriptor(owners), nullptr);
}

TEST_F(DescriptorTest, DamagedStoredFormIsRefused) {
  lm::ActionDescriptor* d = WriteEveryType(s());
  const std::vector<uint8_t> bytes = lm::host::SerializeDescriptor(*d);
  s().DisposeDescriptor(d);
  std::vector<uint8_t> cut(bytes.begin(), bytes.end() - 1);
  EXPECT_EQ(lm::host::ParseDescriptor(cut), nullptr);
  std::vector<uint8_t> trailing = bytes;
  trailing.push_back(0);
  EXPECT_EQ(lm::host::ParseDescriptor(trailing), nullptr);
  std::vector<uint8_t> badMagic = bytes;
  badMagic[0] ^= 1;
  EXPECT_EQ(lm::host::ParseDescriptor(badMagic), nullptr);
  std::vector<uint8_t> hugeCount = bytes;
  hugeCount[8] = hugeCount[9] = hugeCount[10] = hugeCount[11] = 0xFF;
  EXPECT_EQ(lm::host::ParseDescriptor(hugeCount), nullptr);
}

// Steps recorded by the probe module and played back to it.
class RecordingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    host_.Start({"shellprobe"});
    probe_ = host_.tools().Find(probe::kCode);
    ASSERT_GE(probe_, 0);
    ASSERT_EQ(host_.Send(probe_, probe::kParamLog, &log_), 0);
  }
  lm::host::Actions& actions() { return host_.host().actions(); }
  int32_t Perform(int32_t value, int32_t context, uint32_t owner = lm::FourCC("mfil")) {
    probe::ParamPerform request{owner, context, value, -99};
    host_.Send(probe_, probe::kParamPerform, &request);
    return request.result;
  }
  int32_t StepValue(const lm::host::RecordedStep& step) {
    lm::ActionService& s = *host_.host().services().action;
    lm::ActionReader* r = s.OpenReader(step.descriptor.get(), nullptr);
    uint32_t key = 0, type = 0;
    int32_t value = -1;
    EXPECT_TRUE(s.GetNextKey(r, &key, &type));
    EXPECT_EQ(key, probe::kParamKey);
    EXPECT_EQ(s.CloseReader(s.ReadInteger(r, &value), r), 0);
    return value;
  }
  size_t Delivered(uint32_t code) {
    size_t n = 0;
    for (const auto& m : host_.tools().delivered()) n += m.code == code && m.toolId == probe_;
    return n;
  }

  ModuleHost host_;
  int16_t probe_ = -1;
  probe::ParamLog* log_ = nullptr;
};

TEST_F(RecordingTest, PerformRunsUnlessTheContextIsZeroAndRecordsWithTheCallingModule) {
  EXPECT_EQ(Perform(5, 1), 0);  // not recording: runs, records nothing
  EXPECT_EQ(log_->runs, 1);
  EXPECT_TRUE(actions().steps().empty());

  actions().StartRecording();
  EXPECT_EQ(Perform(21, lm::kActionContextRecordOnly), 0);  // carried out by the caller
  EXPECT_EQ(log_->runs, 1);
  EXPECT_EQ(Perform(22, 1), 0);
  EXPECT_EQ(log_->runs, 2);
  EXPECT_EQ(log_->lastValue, 22);

  ASSERT_EQ(actions().steps().size(), 2u);
  const auto& step = actions().steps()[0];
  // The owner code is no tool's code: the step is kept with the module.
  EXPECT_EQ(step.module, probe_);
  EXPECT_EQ(step.ownerCode, lm::FourCC("mfil"));
  EXPECT_EQ(step.actionId, probe::kParamActionId);
  EXPECT_EQ(step.dialogMode, lm::kStepDialogHidden);
  EXPECT_EQ(StepValue(step), 21);
  EXPECT_EQ(StepValue(actions().steps()[1]), 22);
}

TEST_F(RecordingTest, SuspendedRecordingNestsAndStopsRecording) {
  lm::ActionService& s = *host_.host().services().action;
  actions().StartRecording();
  EXPECT_EQ(s.IsRecording(), 1);
  s.SuspendRecording();
  s.SuspendRecording();
  EXPECT_EQ(s.IsRecording(), 0);
  Perform(1, 0);
  s.ResumeRecording();
  Perform(2, 0);
  s.ResumeRecording();
  EXPECT_EQ(s.IsRecording(), 1);
  Perform(3, 0);
  actions().StopRecording();
  Perform(4, 0);
  ASSERT_EQ(actions().steps().size(), 1u);
  EXPECT_EQ(StepValue(actions().steps()[0]), 3);
}

TEST_F(RecordingTest, PlaybackSendsEachStepToItsModuleAndRecordsNothingMore) {
  actions().StartRecording();
  Perform(31, 0);
  probe::ParamRecordData data{lm::FourCC("mfil"), 32, -99};
  host_.Send(probe_, probe::kParamRecordData, &data);
  EXPECT_EQ(data.result, 0);
  ASSERT_EQ(actions().steps().size(), 2u);
  EXPECT_TRUE(actions().steps()[1].hasData);
  EXPECT_EQ(actions().steps()[1].module, probe_);

  log_->runs = 0;
  EXPECT_EQ(actions().Play(), 0);
  EXPECT_EQ(Delivered(lm::TM_ACTION_PLAY), 1u);
  EXPECT_EQ(Delivered(lm::TM_ACTION_PERFORM), 1u);
  EXPECT_EQ(log_->runs, 2);
  EXPECT_EQ(log_->lastValue, 32);  // the data step ran last, from its data
  EXPECT_EQ(log_->dialogs, 0);
  // The played steps performed through the host while it was recording.
  EXPECT_EQ(actions().steps().size(), 2u);
}

TEST_F(RecordingTest, UnreadableStepFailsSilentlyWithoutDialogsAndFallsBackToDefaultsWithThem) {
  actions().StartRecording();
  Perform(41, 0);
  actions().StopRecording();
  auto& step = actions().steps()[0];
  step.descriptor->items[0].key = 1;  // the required key is gone
  step.dialogMode = lm::kStepDialogShown;

  EXPECT_EQ(actions().PlayStep(step, false), lm::kDescriptorError);
  EXPECT_TRUE(host_.host().alerts().shown().empty());
  EXPECT_EQ(log_->runs, 0);

  log_->dialogValue = 43;
  EXPECT_EQ(actions().PlayStep(step, true), 0);
  ASSERT_EQ(host_.host().alerts().shown().size(), 1u);
  EXPECT_EQ(host_.host().alerts().shown()[0].message,
            "The recorded settings could not be read; the defaults are used.");
  EXPECT_EQ(log_->resets, 1);
  EXPECT_EQ(log_->dialogs, 1);
}

TEST_F(RecordingTest, CollectingParametersReplacesTheStepsDescriptor) {
  actions().StartRecording();
  Perform(51, 0);
  actions().StopRecording();
  auto& step = actions().steps()[0];
  step.dialogMode = lm::kStepDialogShown;
  log_->dialogValue = 52;

  EXPECT_EQ(actions().PlayStep(step, true), 0);  // not collecting: the step keeps its settings
  EXPECT_EQ(StepValue(step), 51);

  host_.host().services().action->SetCollectingParameters(1);
  EXPECT_EQ(host_.host().services().action->IsCollectingParameters(), 1);
  EXPECT_EQ(actions().PlayStep(step, true), 0);
  EXPECT_EQ(StepValue(step), 52);
  log_->runs = 0;
  EXPECT_EQ(actions().PlayStep(step, false), 0);
  EXPECT_EQ(log_->lastValue, 52);
}

TEST_F(RecordingTest, NothingIsRecordedBetweenTheBeginningAndTheEndOfAPlayback) {
  lm::ActionService& service = *host_.host().services().action;
  actions().StartRecording();
  EXPECT_EQ(host_.host().procs().IsQuietMode(), 0);
  EXPECT_EQ(service.BeginPlayback(), 0);
  EXPECT_EQ(service.BeginPlayback(), 0);
  EXPECT_EQ(service.IsRecording(), 0);
  EXPECT_EQ(host_.host().procs().IsQuietMode(), 1) << "no alerts while steps replay";
  Perform(71, 0);
  EXPECT_EQ(service.EndPlayback(), 0);
  Perform(72, 0);  // still inside the outer playback
  EXPECT_EQ(service.EndPlayback(), 0);
  EXPECT_EQ(service.IsRecording(), 1);
  EXPECT_EQ(host_.host().procs().IsQuietMode(), 0);
  Perform(73, 0);
  // An end without a beginning is refused and leaves recording as it is.
  EXPECT_EQ(service.EndPlayback(), -1);
  EXPECT_EQ(service.IsRecording(), 1);
  actions().StopRecording();
  ASSERT_EQ(actions().steps().size(), 1u);
  EXPECT_EQ(StepValue(actions().steps()[0]), 73);
}

TEST_F(RecordingTest, StepOfAModuleThatIsGoneFails) {
  actions().StartRecording();
  Perform(61, 0);
  host_.tools().QuitAll();
  EXPECT_EQ(actions().Play(), lm::kResultRefused);
}

}  // namespace
