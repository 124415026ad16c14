// The module's engine pieces that no message reaches yet, tested in place:
// the data object family over the host's pipes, and the reason texts of the
// module's error codes.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "data_object.h"
#include "host/host.h"
#include "image_errors.h"
#include "sdk/module_resources.h"
#include "shell/module_globals.h"

extern "C" const lm::ModuleResources lumaro_module_resources;

namespace {

using namespace lm::rasterport;

class EngineTest : public ::testing::Test {
 protected:
  EngineTest() {
    lm::ModuleHostProcs = &host.procs();
    lm::ModuleHostGlobals = &host.globals();
    lm::ModuleInstance = &lumaro_module_resources;
  }
  ~EngineTest() override {
    lm::ModuleHostProcs = nullptr;
    lm::ModuleHostGlobals = nullptr;
    lm::ModuleInstance = nullptr;
  }
  lm::host::Host host;
};

// Counts the objects destroyed.
int gDestroyed = 0;
class Counted : public StringDataObject {
 public:
  explicit Counted(const char* text) : StringDataObject(text) {}
  ~Counted() override { ++gDestroyed; }
};

TEST_F(EngineTest, ListsRemoveMoveAndReuseTheirEntries) {
  gDestroyed = 0;
  DataObjectList list(3);
  auto* a = new Counted("a");
  auto* b = new Counted("b");
  auto* c = new Counted("c");
  ASSERT_EQ(list.Append(a), 0);
  ASSERT_EQ(list.Append(b), 0);
  ASSERT_EQ(list.Append(c), 0);
  EXPECT_EQ(list.IsValid(), 0);
  EXPECT_EQ(list.RemoveRange(0, 1, true, nullptr), 1);
  EXPECT_EQ(gDestroyed, 2);
  EXPECT_EQ(list.At(0), c);
  EXPECT_EQ(list.Count(), 1u);
  EXPECT_EQ(list.Capacity(), 3u);
  ASSERT_EQ(list.Append(new Counted("d")), 0);
  EXPECT_EQ(list.Capacity(), 3u);  // the free entry is reused
  ASSERT_EQ(list.Append(new Counted("e")), 0);
  ASSERT_EQ(list.Append(new Counted("f")), 0);
  EXPECT_EQ(list.Capacity(), 4u);  // grown by exactly one
  // Refusals: a bad range, a range past the end, a null entry.
  EXPECT_EQ(list.RemoveRange(2, 1, true, nullptr), 0);
  EXPECT_EQ(list.RemoveRange(0, 4, true, nullptr), 0);
  ASSERT_EQ(list.InsertAt(nullptr, 1), 0);
  EXPECT_EQ(list.RemoveRange(0, 2, true, nullptr), 0);
  EXPECT_EQ(list.Count(), 5u);
  EXPECT_EQ(list.RemoveRange(1, 1, false, nullptr), 0);  // not even on its own
  // Taken out into an array, the objects stay alive: c, null, d, e, f.
  ObjectPointerArray taken;
  const int destroyed = gDestroyed;
  EXPECT_EQ(list.RemoveRange(2, 3, false, &taken), 1);
  ASSERT_EQ(taken.count, 2u);
  EXPECT_STREQ(static_cast<StringDataObject*>(taken.items[0])->Text(), "d");
  EXPECT_EQ(gDestroyed, destroyed);
  for (uint32_t i = 0; i < taken.count; ++i) delete taken.items[i];
  FreePointerArray(taken);
  // Moving and swapping: c, null, f.
  DataObjectList other(1);
  ASSERT_EQ(list.Count(), 3u);
  EXPECT_EQ(list.MoveTo(0, 0, other), 0);
  EXPECT_EQ(list.MoveTo(5, 0, other), -1);
  EXPECT_EQ(other.At(0), c);
  EXPECT_EQ(list.Swap(0, 0), 0);
  EXPECT_EQ(list.Swap(0, 2), -1);
  EXPECT_EQ(list.Swap(0, 1), 0);
  EXPECT_EQ(list.At(1), nullptr);
  int32_t index = 0;
  EXPECT_EQ(other.FindByKind(kStringKind, &index), other.At(0));
  EXPECT_EQ(index, 0);
  EXPECT_EQ(other.FindByKind(3, &index), nullptr);
  EXPECT_EQ(index, -1);
}

TEST_F(EngineTest, StringsCompareAssignAndStreamThroughPipes) {
  StringDataObject none(static_cast<const char*>(nullptr));
  EXPECT_EQ(none.Size(), 0u);
  EXPECT_EQ(none.Assign(StringDataObject("x")), 0);
  EXPECT_EQ(none.Text(), nullptr);
  StringDataObject abc("abc"), ab("ab");
  EXPECT_EQ(abc.Equals(ab), 0);  // a prefix is not equal
  EXPECT_EQ(abc.Equals(StringDataObject("abc")), 1);
  EXPECT_EQ(StringDataObject('q').Size(), 2u);
  ASSERT_EQ(ab.Concat(abc), 0);
  EXPECT_STREQ(ab.Text(), "ababc");
  EXPECT_EQ(ab.Size(), 6u);
  EXPECT_EQ(ab.StreamSize(), 18u);

  const lm::HostProcs& procs = host.procs();
  std::vector<uint8_t> bytes(64);
  lm::OutputPipe* out = nullptr;
  ASSERT_EQ(procs.NewOutputPipe(&out, bytes.data(), uint32_t(bytes.size())), 0);
  ASSERT_EQ(ab.Write(out), 0);
  const uint32_t written = procs.GetOutputPipePosition(out);
  procs.CloseOutputPipe(out);
  EXPECT_EQ(written, 18u);

  lm::InputPipe* in = nullptr;
  ASSERT_EQ(procs.NewInputPipe(&in, bytes.data(), written), 0);
  uint32_t tag = 0, kind = 0;
  procs.ReadPipeLong(in, &tag);
  procs.ReadPipeLong(in, &kind);
  EXPECT_EQ(tag, kStringTag);
  EXPECT_EQ(kind, kStringKind);
  StringDataObject read("old");
  EXPECT_EQ(read.Read(in, 0x12345678), 0);  // another tag: nothing read
  EXPECT_STREQ(read.Text(), "old");
  EXPECT_EQ(read.Read(in, tag), 0);
  EXPECT_STREQ(read.Text(), "ababc");
  procs.CloseInputPipe(in);

  // A stored size that no text can have is refused before it sizes a buffer.
  const uint8_t huge[] = {0xFF, 0xFF, 0xFF, 0x7F};
  ASSERT_EQ(procs.NewInputPipe(&in, huge, sizeof huge), 0);
  EXPECT_EQ(read.Read(in, kStringTag), -1);
  EXPECT_STREQ(read.Text(), "ababc");
  procs.CloseInputPipe(in);
}

TEST_F(EngineTest, PairTablesComeFromResources) {
  // Six pairs: (1, -2), (3, 4) ...; and one value too many.
  static const uint8_t kSix[24] = {1, 0, 0xFE, 0xFF, 3, 0, 4, 0};
  static const uint8_t kOdd[26] = {};
  static const lm::BlobResource kBlobs[] = {{"PAIR", 10, kSix, sizeof kSix}, {"PAIR", 11, kOdd, sizeof kOdd}};
  static const lm::ModuleResources kModule{.name = "pairs", .blobs = lm::ResourceList(kBlobs)};

  PairTableDataObject table;
  EXPECT_EQ(table.Parse(), 0);                                  // the one-byte start: no pairs, no error
  EXPECT_EQ(table.LoadFromResource(&kModule, 999, "PAIR"), 0);  // missing: unchanged
  EXPECT_EQ(table.Size(), 1u);
  ASSERT_EQ(table.LoadFromResource(&kModule, 10, "PAIR"), 0);
  EXPECT_EQ(table.Size(), 24u);
  EXPECT_EQ(table.ResourceId(), 10u);
  EXPECT_STREQ(table.TypeName(), "PAIR");
  ASSERT_EQ(table.Parse(), 0);
  EXPECT_EQ(table.PairCount(), 6u);
  EXPECT_EQ(table.PointAt(0), 0x0001FFFEu);
  EXPECT_EQ(table.PointAt(1), 0x00030004u);
  EXPECT_EQ(table.PointAt(6), 0u);
  EXPECT_EQ(table.PointAt(-1), 0u);
  PairTableDataObject odd;
  ASSERT_EQ(odd.LoadFromResource(&kModule, 11, "PAIR"), 0);
  EXPECT_EQ(odd.Parse(), -1);
}

TEST_F(EngineTest, ErrorCodesHaveTheirReasons) {
  char text[512];
  const struct {
    int16_t code;
    const char* text;
  } cases[] = {
      {0, ""},
      {-1, ""},
      {-108, " failed on memory allocation."},
      {-8001, " failed on memory allocation."},
      {-8002, " the file was not found."},
      {-8011, " the page was not found."},
      {-8018, " of a user cancel error."},
      {-8023, "Images saved in the ICON format must have a fixed size of 32 by 32 pixels!"},
      {-45, " the file is locked!"},
      {-12004, "Failed to install RasterPort tool's extension"},
      {-8012, " the file format was truncated and tried to read past end of file."},
      {kStatusFormatNotSupported, " the file format is not supported."},
      {kStatusTooLarge, " the image is too large."},
  };
  for (const auto& c : cases) {
    ImageErrorText(c.code, text);
    EXPECT_STREQ(text, c.text) << c.code;
  }
}

TEST_F(EngineTest, FailureSentencesCarryTheirDetailOnce) {
  const std::string open = "Could not open the file because";
  SetErrorDetail("CALS");
  EXPECT_EQ(FailureSentence(open, kStatusFormatNotSupported),
            "Could not open the file because the file format is not supported (CALS).");
  // The detail is used up; a code without a reason ends the sentence early.
  EXPECT_EQ(FailureSentence("Could not export the image because", -1), "Could not export the image (error -1).");
  // A code the host words is said in words, the code after them.
  EXPECT_EQ(FailureSentence("Could not export the image because", -120),
            "Could not export the image because the folder does not exist (error -120).");
  EXPECT_EQ(FailureSentence("Could not export the image because", -54),
            "Could not export the image because permission to write there is denied (error -54).");
  SetErrorDetail("40000 x 10 pixels");
  AddErrorDetail("only image 1 could be read");
  EXPECT_EQ(FailureSentence(open, kStatusTooLarge),
            "Could not open the file because the image is too large (only image 1 could be read; 40000 x 10 pixels).");
  EXPECT_EQ(FailureSentence("Could not export the image because", -8023),
            "Images saved in the ICON format must have a fixed size of 32 by 32 pixels!");
}

}  // namespace
