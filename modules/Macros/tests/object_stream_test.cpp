// A linked instance's stream read back: the current form, the form without
// a draw option and the oldest one; a macro the document lacks comes with
// the stream, and streams that claim more than they hold are refused.
#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_object_stream.h"
#include "macro_sets.h"
#include "macros_fixture.h"

namespace lm::macros::testing {
namespace {

class ObjectStreamTest : public MacrosTest {
 protected:
  ObjectStreamTest() {
    LoadSample();
    record_.entry = MacroEntry{2025, 1, 2, 3, 4, 5, 6, 7};
    CopyFixedText(record_.name, sizeof record_.name, "Carried");
    record_.listed = 1;
    record_.anchorAtPoint = 1;
    record_.pictureFrame = FixedRect{0, 0, IntToFixed(10), IntToFixed(20)};
  }
  static void Put(std::vector<uint8_t>& bytes, const void* data, size_t size) {
    const auto* first = static_cast<const uint8_t*>(data);
    bytes.insert(bytes.end(), first, first + size);
  }
  static void PutWord(std::vector<uint8_t>& bytes, uint32_t word) { Put(bytes, &word, sizeof word); }
  // The form of `version`: 0 the oldest, else with the record (and the
  // draw option from the current version on).
  std::vector<uint8_t> Stream(uint32_t version, uint32_t pictureSize) {
    std::vector<uint8_t> bytes;
    if (version == 0) {
      Put(bytes, &record_.entry, sizeof record_.entry);
    } else {
      PutWord(bytes, version);
      if (version >= 0x1E6034) PutWord(bytes, 5);
      Put(bytes, &record_, sizeof record_);
      PutWord(bytes, pictureSize);
    }
    Put(bytes, picture_, sizeof picture_);
    return bytes;
  }
  // Read into a new object; the reader's answer.
  int32_t Read(const std::vector<uint8_t>& bytes) {
    object_ = procs().NewObject();
    procs().SetObjectName(object_, "From the stream");
    InputPipe* pipe = nullptr;
    EXPECT_EQ(procs().NewInputPipe(&pipe, bytes.data(), uint32_t(bytes.size())), 0);
    ObjectReadRecord record{object_, uint32_t(bytes.size()), nullptr, pipe, nullptr, 0};
    const int32_t answer = ReadMacroObject(record);
    procs().DisposeInputPipe(pipe);
    return answer;
  }
  MacroObjectData Data() {
    MacroObjectData data{};
    std::memcpy(&data, procs().GetObjectRecord(object_), sizeof data);
    return data;
  }
  std::vector<uint8_t> Picture(const MacroEntry& entry) {
    const auto* first = static_cast<const uint8_t*>(procs().GetMacroPicture(entry));
    return first == nullptr ? std::vector<uint8_t>{}
                            : std::vector<uint8_t>(first, first + procs().GetMacroPictureSize(entry));
  }

  MacroRecord record_{};
  const uint8_t picture_[6] = {9, 8, 7, 6, 5, 4};
  ObjectRef object_ = kNoObject;
};

TEST_F(ObjectStreamTest, EachFormBringsItsMacroAlongWhenTheDocumentLacksIt) {
  struct Case {
    uint32_t version;
    uint32_t drawOption;
    const char* name;
  };
  for (const Case& c : {Case{0x1E6034, 5, "Carried"}, Case{0x1E12D6, 0, "Carried"}, Case{0, 0, "From the stream"}}) {
    SCOPED_TRACE(c.version);
    ASSERT_EQ(Read(Stream(c.version, sizeof picture_)), 1);
    const MacroObjectData data = Data();
    EXPECT_EQ(data.version, kInstanceVersion);
    EXPECT_EQ(data.drawOption, c.drawOption);
    EXPECT_TRUE(SameEntry(data.macro, record_.entry));
    ASSERT_NE(procs().GetMacroRecord(record_.entry), nullptr);
    EXPECT_STREQ(procs().GetMacroRecord(record_.entry)->name, c.name);
    EXPECT_EQ(Picture(record_.entry), std::vector<uint8_t>(picture_, picture_ + sizeof picture_));
    EXPECT_EQ(globals().sets[0].count, 1);
    // A second instance of it finds the macro there and adds no copy.
    ASSERT_EQ(Read(Stream(c.version, sizeof picture_)), 1);
    EXPECT_EQ(procs().CountMacros(), 1);
    EXPECT_EQ(globals().sets[0].count, 1);
    ASSERT_NE(procs().RemoveMacro(record_.entry), 0);
    RebuildDocumentSet();
  }
}

TEST_F(ObjectStreamTest, StreamsThatDoNotHoldWhatTheySayAreRefused) {
  std::vector<uint8_t> cut = Stream(0x1E6034, sizeof picture_);
  cut.resize(8 + sizeof(MacroRecord) - 1);
  EXPECT_EQ(Read(cut), 0);
  EXPECT_EQ(Read(Stream(0x1E6034, sizeof picture_ + 1)), 0) << "a picture longer than the stream";
  EXPECT_EQ(Read(Stream(0x1E6034, 0)), 0) << "no picture";
  EXPECT_EQ(Read({1, 2, 3}), 0);
  EXPECT_EQ(procs().CountMacros(), 0);
}

}  // namespace
}  // namespace lm::macros::testing
