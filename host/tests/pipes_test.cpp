// Pipes: numbers in both byte orders, short reads, output that fails or is
// abandoned, memory and block pipes, stream markers, packing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "host/files.h"
#include "host/host.h"
#include "host/memory.h"
#include "host_testing/module_host.h"
#include "sdk/services/file_system_service.h"

namespace {

using lm::InputPipe;
using lm::OutputPipe;

class PipesTest : public ::testing::Test {
 protected:
  lm::HostProcs& procs() { return host_.procs(); }
  std::string Path(const std::string& name) const { return (folder_.path() / name).string(); }
  lm::FileSpec Spec(const std::string& name) {
    lm::FileSpec spec = 0;
    EXPECT_EQ(host_.services().fileSystem->NewFileSpecFromPath(Path(name).c_str(), &spec), 0);
    return spec;
  }
  std::string Read(const std::string& name) {
    std::ifstream in(Path(name), std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void Write(const std::string& name, const std::string& bytes) {
    std::ofstream(Path(name), std::ios::binary) << bytes;
  }
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder_.path()))
      names.push_back(entry.path().filename().string());
    return names;
  }

  lm::testing::TempFolder folder_;
  lm::host::Host host_;
};

TEST_F(PipesTest, NumbersRoundTripInBothByteOrders) {
  struct Case {
    int16_t order;
    std::string expected;
  };
  const Case cases[] = {
      {lm::kPipeLittleEndian, std::string("\x04\x03\x02\x01\xBB\xAA\x00\x00\x80\x3F\xFF\x7F", 12)},
      {lm::kPipeBigEndian, std::string("\x01\x02\x03\x04\xAA\xBB\x3F\x80\x00\x00\x7F\xFF", 12)},
  };
  for (const Case& c : cases) {
    OutputPipe* out = nullptr;
    ASSERT_EQ(procs().OpenFileOutputPipe(Spec("n.bin"), &out, 0), 0);
    ASSERT_EQ(procs().SetOutputPipeByteOrder(out, c.order), 0);
    const uint32_t word = 0x01020304;
    const uint16_t half = 0xAABB, top = 0x7FFF;
    const float one = 1.0f;
    EXPECT_EQ(procs().WritePipeLong(out, &word), 0);
    EXPECT_EQ(procs().WritePipeShort(out, &half), 0);
    EXPECT_EQ(procs().WritePipeFloat(out, &one), 0);
    EXPECT_EQ(procs().WritePipeShort(out, &top), 0);
    EXPECT_EQ(procs().GetOutputPipePosition(out), 12u);
    EXPECT_EQ(procs().FinishOutputPipe(out, 0), 0);
    procs().CloseOutputPipe(out);
    EXPECT_EQ(Read("n.bin"), c.expected) << "order " << c.order;

    InputPipe* in = nullptr;
    ASSERT_EQ(procs().OpenFileInputPipe(Spec("n.bin"), &in), 0);
    ASSERT_EQ(procs().SetInputPipeByteOrder(in, c.order), 0);
    uint32_t gotWord = 0;
    uint16_t gotHalf = 0;
    float gotFloat = 0;
    int16_t ranged = 0;
    EXPECT_EQ(procs().ReadPipeLong(in, &gotWord), 0);
    EXPECT_EQ(procs().ReadPipeShort(in, &gotHalf), 0);
    EXPECT_EQ(procs().ReadPipeFloat(in, &gotFloat), 0);
    EXPECT_EQ(procs().ReadPipeShortInRange(in, &ranged, -32768, 32767), 0);
    EXPECT_EQ(gotWord, word);
    EXPECT_EQ(gotHalf, half);
    EXPECT_EQ(gotFloat, one);
    EXPECT_EQ(ranged, 0x7FFF);
    EXPECT_EQ(procs().GetInputPipePosition(in), 12u);
    procs().CloseInputPipe(in);
  }
  EXPECT_EQ(host_.files().LivePipes(), 0u);
}

TEST_F(PipesTest, ReadsNeverPassTheData) {
  Write("short.bin", std::string("\x00\x05\x00\x01\xAA", 5));
  InputPipe* in = nullptr;
  ASSERT_EQ(procs().OpenFileInputPipe(Spec("short.bin"), &in), 0);
  procs().SetInputPipeByteOrder(in, lm::kPipeBigEndian);
  EXPECT_EQ(procs().GetInputPipeRemaining(in), 5u);
  int16_t value = 99;
  EXPECT_EQ(procs().ReadPipeShortInRange(in, &value, 1, 4), lm::kResultRefused) << "5 is outside 1..4";
  EXPECT_EQ(value, 99) << "an out-of-range value is not stored";
  EXPECT_EQ(procs().ReadPipeShort(in, nullptr), 0) << "a null destination skips";
  char bytes[4] = {'k', 'e', 'p', 't'};
  EXPECT_EQ(procs().ReadPipeBytes(in, bytes, 4), lm::kFileEndOfFile) << "one byte left";
  EXPECT_EQ(std::string(bytes, 4), "kept") << "no part of a short read lands in the destination";
  uint32_t word = 0xDEADBEEF;
  EXPECT_EQ(procs().ReadPipeLong(in, &word), lm::kFileEndOfFile) << "the short read used the rest";
  EXPECT_EQ(word, 0xDEADBEEFu);
  EXPECT_EQ(procs().GetInputPipeRemaining(in), 0u);
  procs().CloseInputPipe(in);

  const uint8_t data[6] = {1, 0, 0, 0, 2, 0};
  ASSERT_EQ(procs().NewInputPipe(&in, data, sizeof data), 0);
  int32_t ranged = 0;
  EXPECT_EQ(procs().ReadPipeLongInRange(in, &ranged, 0, 1), 0);
  EXPECT_EQ(ranged, 1);
  EXPECT_EQ(procs().GetInputPipeRemaining(in), 2u);
  EXPECT_EQ(procs().ReadPipeLongInRange(in, &ranged, 0, 10), lm::kFileEndOfFile);
  procs().DisposeInputPipe(in);

  EXPECT_EQ(procs().OpenFileInputPipe(Spec("missing.bin"), &in), lm::kFileNotFound);
  EXPECT_EQ(in, nullptr);
  EXPECT_EQ(procs().SetInputPipeByteOrder(in, 1), lm::kFileParamError) << "no pipe";
  EXPECT_EQ(procs().GetInputPipeRemaining(in), 0u);
}

TEST_F(PipesTest, AFailedOrAbandonedOutputLeavesNoFile) {
  Write("kept.bin", "old contents");
  for (const char* name : {"new.bin", "kept.bin"}) {
    OutputPipe* out = nullptr;
    ASSERT_EQ(procs().OpenFileOutputPipe(Spec(name), &out, 0), 0);
    EXPECT_EQ(procs().WritePipeBytes(out, "half of it", 10), 0);
    EXPECT_EQ(procs().FinishOutputPipe(out, -3), -3) << "the status comes back";
    procs().CloseOutputPipe(out);
  }
  EXPECT_EQ(Names(), std::vector<std::string>{"kept.bin"}) << "no new file and no temporary left";
  EXPECT_EQ(Read("kept.bin"), "old contents");

  OutputPipe* out = nullptr;
  ASSERT_EQ(procs().OpenFileOutputPipe(Spec("kept.bin"), &out, 0), 0);
  EXPECT_EQ(procs().WritePipeBytes(out, "new", 3), 0);
  procs().CloseOutputPipe(out);  // never finished
  EXPECT_EQ(Read("kept.bin"), "old contents");
  EXPECT_EQ(Names().size(), 1u);

  EXPECT_EQ(procs().OpenFileOutputPipe(Spec("no/such/folder.bin"), &out, 0), lm::kFileFolderNotFound);
}

TEST_F(PipesTest, KeepContentsWritesAfterThePresentBytes) {
  Write("log.txt", "one ");
  OutputPipe* out = nullptr;
  ASSERT_EQ(procs().OpenFileOutputPipe(Spec("log.txt"), &out, 1), 0);
  EXPECT_EQ(procs().GetOutputPipePosition(out), 4u);
  EXPECT_EQ(procs().WritePipeBytes(out, "two", 3), 0);
  EXPECT_EQ(procs().FinishOutputPipe(out, 0), 0);
  procs().CloseOutputPipe(out);
  EXPECT_EQ(Read("log.txt"), "one two");
}

TEST_F(PipesTest, MemoryAndBlockPipes) {
  uint8_t buffer[6] = {};
  OutputPipe* out = nullptr;
  ASSERT_EQ(procs().NewOutputPipe(&out, buffer, sizeof buffer), 0);
  const uint32_t word = 0x11223344;
  EXPECT_EQ(procs().WritePipeLong(out, &word), 0);
  EXPECT_EQ(procs().WritePipeLong(out, &word), lm::kFileDiskFull) << "no room for four more";
  EXPECT_EQ(procs().WritePipeBytes(out, nullptr, 1), lm::kFileDiskFull) << "the first error stays";
  EXPECT_EQ(procs().FinishOutputPipe(out, 0), lm::kFileDiskFull);
  procs().DisposeOutputPipe(out);
  EXPECT_EQ(std::vector<uint8_t>(buffer, buffer + 6), (std::vector<uint8_t>{0x44, 0x33, 0x22, 0x11, 0, 0}));

  // A block pipe appends after the block's header and the variable follows the block.
  lm::MemBlock block = procs().AllocMemBlock(4, 0);
  std::memcpy(block, "HEAD", 4);
  ASSERT_EQ(procs().NewBlockOutputPipe(&out, &block), 0);
  std::string payload(5000, 'p');
  EXPECT_EQ(procs().WritePipeBytes(out, payload.data(), uint32_t(payload.size())), 0);
  EXPECT_EQ(procs().WritePipeBytes(out, nullptr, 2), 0) << "null writes zeros";
  EXPECT_EQ(procs().GetOutputPipePosition(out), 5006u);
  procs().DisposeOutputPipe(out);
  ASSERT_EQ(procs().GetBlockSize(block), 5006u);
  EXPECT_EQ(std::string(static_cast<char*>(block), 4), "HEAD");
  EXPECT_EQ(static_cast<char*>(block)[5004], 0);
  procs().FreeMemBlock(block);

  lm::MemBlock made = nullptr;
  ASSERT_EQ(procs().OpenMemoryOutputPipe(&out, &made), 0);
  EXPECT_EQ(procs().WriteStreamMarker(out, &lm::kHostPartMarker), 0);
  EXPECT_EQ(procs().WriteHostPartSettings(out), 0);
  EXPECT_EQ(procs().GetOutputPipePosition(out), 4 + procs().HostPartSettingsSize());
  EXPECT_EQ(procs().FinishOutputPipe(out, 0), 0);
  procs().CloseMemoryOutputPipe(out);
  InputPipe* in = nullptr;
  ASSERT_EQ(procs().NewInputPipe(&in, made, procs().GetBlockSize(made)), 0);
  uint32_t marker = 0;
  EXPECT_EQ(procs().ReadStreamMarker(in, &marker), 0);
  EXPECT_EQ(marker, lm::kHostPartMarker);
  EXPECT_EQ(procs().ReadHostPartSettings(in), 0);
  EXPECT_EQ(procs().ReadHostPartSettings(in), lm::kFileEndOfFile);
  procs().DisposeInputPipe(in);
  procs().FreeMemBlock(made);
  EXPECT_EQ(host_.files().LivePipes(), 0u);
}

TEST_F(PipesTest, PackedBlocksRoundTripAndCorruptOnesAreRefused) {
  std::vector<uint8_t> data(20000);
  for (size_t i = 0; i < data.size(); ++i) data[i] = uint8_t((i * 7) % 13);
  lm::MemBlock packed = procs().PackBlock(lm::kPackDefault, data.data(), uint32_t(data.size()));
  ASSERT_NE(packed, nullptr);
  const uint32_t packedSize = procs().GetBlockSize(packed);
  EXPECT_LT(packedSize, data.size());
  for (int16_t method : {lm::kPackDefault, lm::kPackStoredPreview}) {
    lm::MemBlock unpacked = procs().UnpackBlock(method, packed, packedSize, uint32_t(data.size()));
    ASSERT_NE(unpacked, nullptr) << method;
    ASSERT_EQ(procs().GetBlockSize(unpacked), data.size());
    EXPECT_EQ(std::memcmp(unpacked, data.data(), data.size()), 0);
    procs().FreeMemBlock(unpacked);
  }
  const uint64_t liveBefore = host_.memory().liveBytes();
  EXPECT_EQ(procs().UnpackBlock(lm::kPackDefault, packed, packedSize - 1, uint32_t(data.size())), nullptr)
      << "truncated";
  EXPECT_EQ(procs().UnpackBlock(lm::kPackDefault, packed, packedSize, uint32_t(data.size()) - 1), nullptr)
      << "more data than announced";
  EXPECT_EQ(procs().UnpackBlock(lm::kPackDefault, packed, packedSize, uint32_t(data.size()) + 1), nullptr)
      << "less data than announced";
  static_cast<uint8_t*>(packed)[packedSize / 2] ^= 0x5A;
  EXPECT_EQ(procs().UnpackBlock(lm::kPackDefault, packed, packedSize, uint32_t(data.size())), nullptr) << "corrupt";
  EXPECT_EQ(procs().UnpackBlock(3, packed, packedSize, uint32_t(data.size())), nullptr) << "unknown method";
  EXPECT_EQ(procs().PackBlock(3, data.data(), 10), nullptr);
  EXPECT_EQ(host_.memory().liveBytes(), liveBefore) << "refused unpacking frees its block";
  procs().FreeMemBlock(packed);
}

}  // namespace
