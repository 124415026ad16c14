// The module through its messages: the dispatcher's answers, reading stored
// data, and playing on the host's clock.
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "gif_reading.h"
#include "host/documents.h"
#include "host/host.h"
#include "host/messages.h"
#include "host_testing/module_host.h"
#include "sdk/animated_gif_data.h"
#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace {

using namespace lm;

std::vector<uint8_t> Fixture(const char* name) {
  std::ifstream in(std::string(LUMARO_TEST_DIR) + "/data/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), {}};
}

class FlipbookTest : public ::testing::Test {
 protected:
  FlipbookTest() {
    modules.Start({"flipbook"});
    tool = modules.tools().Find(FourCC("AnGf"));
    procs().NewDocumentOfKind(kDocumentIllustration);
    modules.host().messages().SetClock([this] { return now; }, [this](uint64_t ms) { now += ms; });
  }
  HostProcs& procs() { return modules.host().procs(); }

  // An object holding `block` at (0, 0), its GIF's size.
  ObjectRef Object(const std::vector<uint8_t>& block) {
    const ObjectRef object = procs().NewObject();
    procs().MakeObjectOfKind(kObjectPlugin, object);
    procs().SetObjectField(object, int32_t(FourCC("AnGf")), kFieldOwner);
    EXPECT_EQ(procs().SetObjectData(object, block.data(), uint32_t(block.size())), 0);
    FixedRect frame{0, 0, 6 << 16, 8 << 16};
    procs().SetObjectFrame(object, &frame);
    return object;
  }
  uint32_t CurrentFrame(ObjectRef object) {
    auto* bytes = static_cast<uint8_t*>(procs().GetObjectRecord(object));
    return LoadLE32(bytes + 4 * kAnimatedGifFrameWord);
  }
  uint64_t Play(ObjectRef object) {
    const uint64_t before = now;
    EditObjectRecord record{};
    record.object = object;
    EXPECT_EQ(modules.Send(tool, TM_EDIT_OBJECT, &record), 1);
    return now - before;
  }

  lm::testing::ModuleHost modules;
  int16_t tool = -1;
  uint64_t now = 5000;
};

TEST_F(FlipbookTest, TheDispatcherAnswersItsCodesAndNothingElse) {
  ASSERT_GE(tool, 0);
  std::vector<uint8_t> block;
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("three_frames.gif"), &block), 0);
  const ObjectRef object = Object(block);
  ObjectKindNameRecord name{};
  name.object = object;
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_KIND_NAME, &name), 1);
  EXPECT_STREQ(name.name, "Animated GIF");
  EXPECT_EQ(name.given, 1);
  EXPECT_EQ(modules.Send(tool, 3, nullptr), 1);
  EXPECT_EQ(modules.Send(tool, 199, nullptr), 1);
  EXPECT_EQ(modules.Send(tool, 0x7777, nullptr), 0);
}

TEST_F(FlipbookTest, BuildingRefusesWhatIsNotAWholeGif) {
  std::vector<uint8_t> block;
  const std::vector<uint8_t> gif = Fixture("three_frames.gif");
  EXPECT_EQ(flipbook::BuildObjectData(std::vector<uint8_t>{'P', 'N', 'G', 0, 0, 0, 0}, &block), -9873);
  // Cut at every length: refused, or the frames that are whole.
  for (size_t cut = 0; cut < gif.size(); ++cut) {
    const std::vector<uint8_t> part(gif.begin(), gif.begin() + cut);
    const int32_t result = flipbook::BuildObjectData(part, &block);
    if (result == 0) {
      const AnimatedGifData data(block);
      EXPECT_TRUE(data.Sound()) << cut;
      EXPECT_LE(data.FrameCount(), 3u) << cut;
    } else {
      EXPECT_TRUE(result == -9873 || result == -32268) << cut << ": " << result;
    }
  }
}

TEST_F(FlipbookTest, PlayingShowsEachFrameForItsDelayAndEndsOnFrameOne) {
  std::vector<uint8_t> one, three;
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("one_frame.gif"), &one), 0);
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("three_frames.gif"), &three), 0);
  EXPECT_EQ(Play(Object(one)), 500u);
  const ObjectRef object = Object(three);
  EXPECT_EQ(Play(object), 300u);
  EXPECT_EQ(CurrentFrame(object), 1u);
  // A delay read from the file counts a minute at most.
  AnimatedGifData data(one);
  const size_t entry = kAnimatedGifHeaderSize + data.GifSize();
  StoreLE32(one.data() + entry + 12, 0xFFFFFFFF);
  EXPECT_EQ(Play(Object(one)), 60000u);
}

TEST_F(FlipbookTest, StoredDataIsReadBackAndAHugeSizeIsRefusedUnread) {
  std::vector<uint8_t> block;
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("three_frames.gif"), &block), 0);
  const ObjectRef object = Object({});
  InputPipe* input = nullptr;
  ASSERT_EQ(procs().NewInputPipe(&input, block.data(), uint32_t(block.size())), 0);
  ObjectReadRecord read{object, uint32_t(block.size()), nullptr, input, nullptr, 0};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_READ, &read), 1);
  procs().DisposeInputPipe(input);
  EXPECT_EQ(read.status, 0);
  ASSERT_EQ(procs().GetPluginObjectDataSize(object), block.size());
  EXPECT_EQ(0, std::memcmp(procs().GetObjectRecord(object), block.data(), block.size()));

  ASSERT_EQ(procs().NewInputPipe(&input, block.data(), uint32_t(block.size())), 0);
  ObjectReadRecord huge{object, 300u << 20, nullptr, input, nullptr, 0};
  EXPECT_EQ(modules.Send(tool, TM_OBJECT_READ, &huge), 1);
  procs().DisposeInputPipe(input);
  EXPECT_NE(huge.status, 0);
  EXPECT_EQ(procs().GetPluginObjectDataSize(object), block.size());
}

// The object holding three frames, with another module's object linked
// between the first and the second frame; the frames' objects in order.
std::vector<ObjectRef> LinkFrames(HostProcs& procs, ObjectRef object, ObjectRef* foreign) {
  std::vector<ObjectRef> frames;
  ObjectRef end = object;
  for (int i = 0; i < 4; ++i) {
    const ObjectRef linked = procs.NewObject();
    procs.SetObjectField(linked, int32_t(FourCC(i == 1 ? "pceg" : "AnGf")), kFieldOwner);
    procs.SetLinkedObject(end, linked, kFieldLink);
    end = linked;
    if (i == 1)
      *foreign = linked;
    else
      frames.push_back(linked);
  }
  return frames;
}

std::vector<ObjectRef> Chain(HostProcs& procs, ObjectRef object) {
  std::vector<ObjectRef> chain;
  for (ObjectRef o = procs.GetLinkedObject(object, kFieldLink); o != kNoObject;
       o = procs.GetLinkedObject(o, kFieldLink))
    chain.push_back(o);
  return chain;
}

// A copy of the object gets frames of its own: copies of the source's, in
// order, none shared, and none of the objects someone else linked.
TEST_F(FlipbookTest, ACopyGetsItsOwnFrameChain) {
  std::vector<uint8_t> block;
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("three_frames.gif"), &block), 0);
  const ObjectRef object = Object(block);
  ObjectRef foreign = kNoObject;
  const std::vector<ObjectRef> frames = LinkFrames(procs(), object, &foreign);
  const ObjectRef copy = procs().DuplicateObject(object);
  ASSERT_NE(copy, kNoObject);
  const std::vector<ObjectRef> copied = Chain(procs(), copy);
  ASSERT_EQ(copied.size(), frames.size());
  for (ObjectRef o : copied) {
    EXPECT_EQ(uint32_t(procs().GetObjectField(o, kFieldOwner)), FourCC("AnGf"));
    for (ObjectRef f : frames) EXPECT_NE(o, f);
  }
  // The source keeps its chain as it was.
  EXPECT_EQ(Chain(procs(), object), (std::vector<ObjectRef>{frames[0], foreign, frames[1], frames[2]}));
}

// Disposing of the object frees its frames; another module's object stays.
TEST_F(FlipbookTest, DisposingOfTheObjectFreesItsFrames) {
  std::vector<uint8_t> block;
  ASSERT_EQ(flipbook::BuildObjectData(Fixture("three_frames.gif"), &block), 0);
  const ObjectRef object = Object(block);
  ObjectRef foreign = kNoObject;
  const std::vector<ObjectRef> frames = LinkFrames(procs(), object, &foreign);
  procs().DisposeObject(object);
  host::Documents& documents = modules.host().documents();
  EXPECT_EQ(documents.FindObject(object), nullptr);
  for (ObjectRef f : frames) EXPECT_EQ(documents.FindObject(f), nullptr);
  EXPECT_NE(documents.FindObject(foreign), nullptr);
}

}  // namespace
