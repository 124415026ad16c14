// A linked instance's stream read back: the current form, the form without
// a draw option and the oldest one; a macro the document lacks comes with
// the stream, and streams that claim more than they hold are refused.
#include <algorithm>
#include <cstring>
#include <vector>

#include "macro_object_data.h"
#include "macro_object_stream.h"
#include "macro_sets.h"
#include "macros_fixture.h"
#include "sdk/services/object_service.h"
#include "sdk/services/page_service.h"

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
    return StreamWith(version, pictureSize, std::vector<uint8_t>(picture_, picture_ + sizeof picture_));
  }
  std::vector<uint8_t> StreamWith(uint32_t version, uint32_t pictureSize, const std::vector<uint8_t>& picture) {
    std::vector<uint8_t> bytes;
    if (version == 0) {
      Put(bytes, &record_.entry, sizeof record_.entry);
    } else {
      PutWord(bytes, version);
      if (version >= 0x1E6034) PutWord(bytes, 5);
      Put(bytes, &record_, sizeof record_);
      PutWord(bytes, pictureSize);
    }
    Put(bytes, picture.data(), picture.size());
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

TEST_F(ObjectStreamTest, AStreamCutAtAnyByteIsReadNoFurtherThanItReaches) {
  for (uint32_t version : {0x1E6034u, 0x1E12D6u}) {
    const std::vector<uint8_t> whole = Stream(version, sizeof picture_);
    for (size_t length = 0; length < whole.size(); ++length) {
      // An exact copy of the cut, so that a read past it is seen.
      const std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
      EXPECT_EQ(Read(cut), 0) << version << " cut to " << length;
    }
    EXPECT_EQ(procs().CountMacros(), 0);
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

// The stream as a machine of the other byte order writes it, each field
// packed big-end first.
class ForeignStreamTest : public ObjectStreamTest {
 protected:
  static void PutBig(std::vector<uint8_t>& bytes, uint32_t value, int size) {
    for (int i = size - 1; i >= 0; --i) bytes.push_back(uint8_t(value >> (8 * i)));
  }
  void PutBigEntry(std::vector<uint8_t>& bytes) {
    uint16_t fields[8];
    std::memcpy(fields, &record_.entry, sizeof fields);
    for (uint16_t field : fields) PutBig(bytes, field, 2);
  }
  void PutBigRect(std::vector<uint8_t>& bytes, const FixedRect& r) {
    for (Fixed v : {r.top, r.left, r.bottom, r.right}) PutBig(bytes, uint32_t(v), 4);
  }
  std::vector<uint8_t> Foreign(uint32_t version, const std::vector<uint8_t>& picture) {
    std::vector<uint8_t> bytes;
    if (version == 0) {
      PutBigEntry(bytes);
    } else {
      PutBig(bytes, version, 4);
      if (version >= 0x1E6034) PutBig(bytes, 5, 4);
      Put(bytes, record_.name, 36);  // the name and the flag bytes
      PutBigRect(bytes, record_.sourceBounds);
      PutBigEntry(bytes);
      Put(bytes, &record_.listed, 4);  // a flag word, kept as it is
      PutBigRect(bytes, record_.pictureFrame);
      PutBig(bytes, uint32_t(picture.size()), 4);
    }
    Put(bytes, picture.data(), picture.size());
    return bytes;
  }
  // A host picture, and the same written on the other machine.
  std::vector<uint8_t> PictureBytes(bool foreign) {
    void* picture = nullptr;
    PageService& pages = *host_.host().services().page;
    EXPECT_EQ(
        host_.host().services().object->FlattenObject(&picture, pages.GetObjectByIndex(pages.GetCurrentLayer(), 1), 0),
        0);
    const auto* first = static_cast<const uint8_t*>(picture);
    std::vector<uint8_t> bytes(first, first + procs().GetBlockSize(picture));
    procs().FreeMemBlock(picture);
    // The header's eight words the other way round; the body is text.
    if (foreign) {
      for (size_t at = 0; at < 32; at += 4) std::reverse(bytes.begin() + at, bytes.begin() + at + 4);
    }
    return bytes;
  }
  std::vector<uint8_t> Native(uint32_t version, const std::vector<uint8_t>& picture) {
    return StreamWith(version, uint32_t(picture.size()), picture);
  }

  int32_t SwapBlock(std::vector<uint8_t>& bytes) {
    ObjectSwapBlockRecord swap{bytes.data(), uint32_t(bytes.size())};
    return Send(TM_OBJECT_SWAP_BLOCK, &swap);
  }
};

TEST_F(ForeignStreamTest, EachFormTurnsIntoTheStreamThisMachineWrites) {
  record_.sourceBounds = FixedRect{IntToFixed(1), IntToFixed(2), IntToFixed(3), IntToFixed(4)};
  const std::vector<uint8_t> native = PictureBytes(false), foreign = PictureBytes(true);
  for (uint32_t version : {0x1E6034u, 0x1E12D6u, 0u}) {
    SCOPED_TRACE(version);
    std::vector<uint8_t> bytes = Foreign(version, foreign);
    ASSERT_EQ(SwapBlock(bytes), 1);
    EXPECT_EQ(bytes, Native(version, native));
  }
}

TEST_F(ForeignStreamTest, ACutStreamIsTurnedOnlyAsFarAsItReaches) {
  const std::vector<uint8_t> whole = Foreign(0x1E6034, PictureBytes(true));
  const std::vector<uint8_t> native = Native(0x1E6034, PictureBytes(false));
  // Where the fields before the picture end: the version, the draw option,
  // the name and flags, the source bounds, the entry's fields, the listed
  // word, the picture frame and the picture's size.
  std::vector<size_t> ends = {4, 8, 44, 48, 52, 56, 60};
  for (size_t end = 62; end <= 76; end += 2) ends.push_back(end);
  for (size_t end : {80, 84, 88, 92, 96, 100}) ends.push_back(end);
  for (size_t length = 4; length <= 100; ++length) {
    // The block is exactly as long as it says: the sanitizer sees a step past it.
    std::vector<uint8_t> cut(whole.begin(), whole.begin() + length);
    ASSERT_EQ(SwapBlock(cut), 1);
    const size_t turned = *std::prev(std::upper_bound(ends.begin(), ends.end(), length));
    EXPECT_TRUE(std::equal(cut.begin(), cut.begin() + turned, native.begin())) << length;
    // A field cut short stays as it was.
    EXPECT_TRUE(std::equal(cut.begin() + turned, cut.end(), whole.begin() + turned)) << length;
  }
}

TEST_F(ForeignStreamTest, TheInstancesDataTurnsFieldByField) {
  MacroObjectData data{};
  data.version = kInstanceVersion;
  data.frame = FixedRect{IntToFixed(1), IntToFixed(2), IntToFixed(3), IntToFixed(4)};
  data.drawOption = 7;
  data.macro = record_.entry;
  std::vector<uint8_t> foreign;
  PutBig(foreign, data.version, 4);
  PutBigRect(foreign, data.frame);
  foreign.resize(36);
  PutBig(foreign, data.drawOption, 4);
  foreign.resize(72);
  PutBigEntry(foreign);
  foreign.resize(92);
  object_ = procs().NewObject();
  procs().SetObjectData(object_, foreign.data(), uint32_t(foreign.size()));
  host_.Send(tool_, TM_SWAP_OBJECT_DATA, reinterpret_cast<void*>(intptr_t(object_)));
  EXPECT_EQ(std::memcmp(procs().GetObjectRecord(object_), &data, sizeof data), 0);
}

}  // namespace
}  // namespace lm::macros::testing
