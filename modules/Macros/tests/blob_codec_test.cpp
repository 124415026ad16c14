// The blob codec: its header, both codecs, refusals of damaged blobs, and
// zlib streams read and written by Python's zlib.
#include "codec/blob_codec.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "host_testing/run_command.h"
#include "host_testing/test_files.h"

namespace lm::macros::testing {
namespace {

void Fill(GrowBuffer& buffer, const std::vector<uint8_t>& bytes) {
  ASSERT_EQ(buffer.Init(uint32_t(bytes.size())), 0);
  ASSERT_EQ(buffer.SetLength(uint32_t(bytes.size())), 0);
  if (!bytes.empty()) std::memcpy(buffer.data, bytes.data(), bytes.size());
}

std::vector<uint8_t> Bytes(const GrowBuffer& buffer) { return {buffer.data, buffer.data + buffer.length}; }

std::vector<uint8_t> Text(const std::string& text) { return {text.begin(), text.end()}; }

std::vector<uint8_t> Noise(size_t n) {
  std::mt19937 random(7);
  std::vector<uint8_t> bytes(n);
  for (uint8_t& byte : bytes) byte = uint8_t(random());
  return bytes;
}

uint32_t Word(const std::vector<uint8_t>& blob, size_t at) {
  return uint32_t(blob[at]) | uint32_t(blob[at + 1]) << 8 | uint32_t(blob[at + 2]) << 16 | uint32_t(blob[at + 3]) << 24;
}

std::vector<uint8_t> Pack(const std::vector<uint8_t>& bytes, int32_t type) {
  GrowBuffer in, out;
  Fill(in, bytes);
  EXPECT_EQ(PackBlob(out, in, type), 0);
  return Bytes(out);
}

// -1 (or the status) and the unpacked bytes.
std::pair<int32_t, std::vector<uint8_t>> Unpack(const std::vector<uint8_t>& blob, int32_t* type = nullptr) {
  GrowBuffer in, out;
  Fill(in, blob);
  const int32_t status = UnpackBlob(out, in, type);
  return {status, Bytes(out)};
}

std::vector<uint8_t> Header(uint8_t type, uint32_t packed, uint32_t unpacked) {
  std::vector<uint8_t> header = {1, 0, 0, 0, type};
  for (uint32_t word : {packed, unpacked})
    for (int i = 0; i < 4; ++i) header.push_back(uint8_t(word >> (8 * i)));
  return header;
}

TEST(BlobCodecTest, BlobsOfBothCodecsCarryTheirHeaderAndComeBackWhole) {
  const std::vector<std::vector<uint8_t>> blocks = {
      {}, Text("a"), Text(std::string(5000, 'q')), Noise(100), Noise(70000)};
  for (int32_t type : {kBlobPlain, kBlobZlib}) {
    for (const std::vector<uint8_t>& block : blocks) {
      SCOPED_TRACE(::testing::Message() << "type " << type << ", " << block.size() << " bytes");
      const std::vector<uint8_t> blob = Pack(block, type);
      ASSERT_GE(blob.size(), kBlobHeaderSize);
      EXPECT_EQ(Word(blob, 0), 1u);
      EXPECT_EQ(blob[4], type);
      EXPECT_EQ(Word(blob, 5), blob.size() - kBlobHeaderSize);
      EXPECT_EQ(Word(blob, 9), block.size());
      if (type == kBlobPlain) {
        EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 13, blob.end()), block);
      }
      int32_t read = 0;
      const auto [status, bytes] = Unpack(blob, &read);
      EXPECT_EQ(status, 0);
      EXPECT_EQ(read, type);
      EXPECT_EQ(bytes, block);
    }
  }
}

TEST(BlobCodecTest, NothingPackedWithZlibIsTheHeaderAndZlibsSmallestStream) {
  uLongf size = 64;
  std::vector<uint8_t> minimal(size);
  ASSERT_EQ(compress(minimal.data(), &size, nullptr, 0), Z_OK);
  minimal.resize(size);
  const std::vector<uint8_t> blob = Pack({}, kBlobZlib);
  EXPECT_EQ(blob.size(), 13 + minimal.size());
  EXPECT_EQ(std::vector<uint8_t>(blob.begin() + 13, blob.end()), minimal);
}

TEST(BlobCodecTest, TheBoundsAndTheCodecsThatCanBeMade) {
  BlobCodec* codec = nullptr;
  ASSERT_EQ(CreateBlobCodec(&codec, kBlobZlib), 0);
  EXPECT_EQ(codec->MaxPackedSize(0), 0u);
  EXPECT_EQ(codec->MaxPackedSize(1000), 1100u);
  EXPECT_EQ(codec->MaxPackedSize(7), 7u);  // (770 + 20) / 100
  DestroyBlobCodec(codec);
  ASSERT_EQ(CreateBlobCodec(&codec, kBlobPlain), 0);
  EXPECT_EQ(codec->MaxPackedSize(1000), 1000u);
  DestroyBlobCodec(codec);
  for (int32_t type : {0, 2, 4, -1}) {
    EXPECT_EQ(CreateBlobCodec(&codec, type), kNoBlobCodec) << type;
    EXPECT_EQ(codec, nullptr);
  }
  GrowBuffer in, out;
  Fill(in, Text("abc"));
  ASSERT_EQ(out.Init(100), 0);
  EXPECT_EQ(PackBlob(out, in, 2), kNoBlobCodec);
  EXPECT_EQ(out.length, 0u);
  EXPECT_NE(out.data, nullptr);
}

TEST(BlobCodecTest, ThePackSizesOfTheLastPackAreKept) {
  BlobCodec* codec = nullptr;
  ASSERT_EQ(CreateBlobCodec(&codec, kBlobZlib), 0);
  const std::vector<uint8_t> text = Text(std::string(1000, 'z'));
  std::vector<uint8_t> out(2000);
  uint32_t size = uint32_t(out.size());
  ASSERT_EQ(codec->Pack(text.data(), 1000, out.data(), &size), 0);
  EXPECT_EQ(codec->lastInputSize, 1000u);
  EXPECT_EQ(codec->lastOutputSize, size);
  EXPECT_LT(size, 100u);
  uint32_t tooSmall = 2;
  EXPECT_EQ(codec->Pack(text.data(), 1000, out.data(), &tooSmall), -1);
  EXPECT_EQ(codec->lastOutputSize, size);
  DestroyBlobCodec(codec);
}

TEST(BlobCodecTest, DamagedHeadersAreRefusedBeforeAnythingIsRead) {
  const std::vector<uint8_t> abc = Text("abc");
  struct Case {
    const char* what;
    std::vector<uint8_t> blob;
  };
  std::vector<Case> cases = {
      {"type 2 ends after its header", Header(2, 3, 3)},
      {"type 0", Header(0, 3, 3)},
      {"type 4", Header(4, 3, 3)},
      {"packed size past the bytes", Header(kBlobPlain, 4, 3)},
      {"negative packed size", Header(kBlobPlain, 0x80000000u, 3)},
      {"negative unpacked size", Header(kBlobPlain, 3, 0xFFFFFFFFu)},
      {"unpacked size over the bound", Header(kBlobZlib, 3, kMaxUnpackedBlob + 1)},
      {"plain copy shorter than it says", Header(kBlobPlain, 3, 4)},
      {"zlib stream that is not one", Header(kBlobZlib, 3, 3)},
      {"twelve bytes", std::vector<uint8_t>(12, 1)},
  };
  std::vector<uint8_t> format = Header(kBlobPlain, 3, 3);
  format[0] = 2;
  cases.push_back({"format 2", format});
  for (Case& c : cases) {
    if (c.blob.size() == kBlobHeaderSize) c.blob.insert(c.blob.end(), abc.begin(), abc.end());
    GrowBuffer in, out;
    Fill(in, c.blob);
    ASSERT_EQ(out.Init(64), 0);
    uint8_t* kept = out.data;
    EXPECT_EQ(UnpackBlob(out, in, nullptr), -1) << c.what;
    EXPECT_EQ(out.length, 0u) << c.what;
    EXPECT_EQ(out.data, kept) << c.what;
  }
}

TEST(BlobCodecTest, APlainBlobLongerThanItsUnpackedSizeGivesOnlyThatSize) {
  std::vector<uint8_t> blob = Header(kBlobPlain, 6, 4);
  for (char c : std::string("abcdef")) blob.push_back(uint8_t(c));
  GrowBuffer in, out;
  Fill(in, blob);
  ASSERT_EQ(UnpackBlob(out, in, nullptr), 0);
  EXPECT_EQ(Bytes(out), Text("abcd"));
  EXPECT_EQ(in.cursor, in.data + kBlobHeaderSize);
  EXPECT_EQ(in.remaining, 6u);
}

TEST(BlobCodecTest, ZlibStreamsWhoseSizeIsNotTheStatedOneAreRefused) {
  const std::vector<uint8_t> blob = Pack(Text(std::string(300, 'k')), kBlobZlib);
  for (uint32_t stated : {299u, 301u}) {
    std::vector<uint8_t> lying = blob;
    for (int i = 0; i < 4; ++i) lying[9 + i] = uint8_t(stated >> (8 * i));
    EXPECT_EQ(Unpack(lying).first, -1) << stated;
  }
}

TEST(BlobCodecTest, EveryCutAndByteFlipIsRefusedOrReadWhole) {
  const std::vector<uint8_t> block = Text("the quick brown fox jumps over the lazy dog, twice: the quick brown fox");
  for (int32_t type : {kBlobPlain, kBlobZlib}) {
    const std::vector<uint8_t> blob = Pack(block, type);
    for (size_t cut = 0; cut < blob.size(); ++cut) {
      const auto [status, bytes] = Unpack({blob.begin(), blob.begin() + long(cut)});
      EXPECT_EQ(status, -1) << "type " << type << " cut at " << cut;
      EXPECT_TRUE(bytes.empty());
    }
    for (size_t at = 0; at < blob.size(); ++at) {
      for (uint8_t flip : {0x01, 0x80, 0xFF}) {
        std::vector<uint8_t> damaged = blob;
        damaged[at] ^= flip;
        const auto [status, bytes] = Unpack(damaged);
        // A flip in a plain copy's payload, or one zlib's checks do not
        // see, reads back as many bytes as the header says.
        if (status == 0) {
          EXPECT_EQ(bytes.size(), Word(damaged, 9)) << "type " << type << " flip at " << at;
        } else {
          EXPECT_EQ(status, -1);
          EXPECT_TRUE(bytes.empty());
        }
        if (at < 9) {
          EXPECT_EQ(status, -1) << "type " << type << " header flip at " << at;
        }
      }
    }
  }
}

class BlobZlibInterchangeTest : public ::testing::Test {
 protected:
  std::string Python(const std::string& script) {
    int status = 0;
    const std::string said = lm::testing::RunCommand(std::string(LUMARO_PYTHON) + " -c \"" + script + "\"", &status);
    EXPECT_EQ(status, 0) << said;
    return said;
  }
  lm::testing::TempFolder folder_;
};

TEST_F(BlobZlibInterchangeTest, PythonsZlibReadsOurBlobsAndWeReadItsStreams) {
  const std::vector<uint8_t> block = Noise(3000);
  std::vector<uint8_t> text = Text(std::string(20000, 'w') + "end");
  text.insert(text.end(), block.begin(), block.end());
  const std::string blobPath = (folder_ / "ours.blob").string();
  const std::string rawPath = (folder_ / "raw.bin").string();
  ASSERT_TRUE(lm::testing::WriteFile(blobPath, Pack(text, kBlobZlib)));
  ASSERT_TRUE(lm::testing::WriteFile(rawPath, text));
  EXPECT_EQ(Python("import zlib; b=open('" + blobPath + "','rb').read(); r=open('" + rawPath +
                   "','rb').read(); print(zlib.decompress(b[13:]) == r)"),
            "True\n");

  const std::string theirsPath = (folder_ / "theirs.blob").string();
  Python("import zlib, struct; r=open('" + rawPath + "','rb').read(); c=zlib.compress(r); open('" + theirsPath +
         "','wb').write(struct.pack('<IBII', 1, 3, len(c), len(r)) + c)");
  const auto [status, bytes] = Unpack(lm::testing::ReadBytes(theirsPath));
  EXPECT_EQ(status, 0);
  EXPECT_EQ(bytes, text);
}

}  // namespace
}  // namespace lm::macros::testing
