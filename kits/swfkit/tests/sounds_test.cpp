#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>

#include "host_testing/run_command.h"
#include "swf_bytes.h"
#include "swf_fixtures.h"
#include "swfkit/adpcm_encoder.h"
#include "swfkit/sounds.h"

namespace lm::swf {
namespace {

using testing::Bytes;
using testing::Frame;
using testing::TagBytes;

// Reads bits most significant first.
class BitCursor {
 public:
  explicit BitCursor(const Bytes& bytes) : bytes_(bytes) {}
  uint32_t Take(uint32_t n) {
    uint32_t v = 0;
    for (uint32_t i = 0; i < n; ++i, ++at_) v = v << 1 | ((bytes_[at_ / 8] >> (7 - at_ % 8)) & 1);
    return v;
  }
  void Skip(uint64_t n) { at_ += n; }

 private:
  const Bytes& bytes_;
  uint64_t at_ = 0;
};

class SwfSoundTest : public ::testing::Test {
 protected:
  void SetUp() override {
    SetCharacterIdCounter(0);
    folder_ = testing::MakeTestFolder("swfkit_sound_");
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  std::string MakeWave(const std::string& name, const std::string& arguments) {
    const std::string path = (folder_ / name).string();
    int status = -1;
    const std::string out = lm::testing::RunCommand(
        std::string(LUMARO_PYTHON) + " " LUMARO_TEST_DIR "/make_wave.py " + path + " " + arguments, &status);
    EXPECT_EQ(status, 0) << out;
    return path;
  }
  std::filesystem::path folder_;
};

TEST_F(SwfSoundTest, WaveFilesGiveTheirFormat) {
  struct Case {
    const char* arguments;
    bool reads;
    uint8_t rate, size, type;
    uint32_t frames;
  };
  const Case cases[] = {
      {"22050 1 2 1000", true, 2, 1, 0, 1000},
      {"22050 2 2 1000", true, 2, 1, 1, 1000},
      {"8000 1 2 300", true, 0, 1, 0, 300},
      {"11025 1 1 301", true, 1, 0, 0, 301},
      {"44100 2 1 50", true, 3, 0, 1, 50},
      {"48000 1 2 100", false, 0, 0, 0, 0},
      {"32000 1 2 100", false, 0, 0, 0, 0},
      {"22050 1 2 500 --chunk LIST:27", true, 2, 1, 0, 500},
      {"22050 1 2 500 --chunk fact:4 --chunk LIST:0", true, 2, 1, 0, 500},
  };
  int n = 0;
  for (const Case& c : cases) {
    const std::string path = MakeWave("w" + std::to_string(n++) + ".wav", c.arguments);
    std::FILE* file = std::fopen(path.c_str(), "rb");
    ASSERT_NE(file, nullptr);
    SwfSoundFormat format;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(ReadWaveFile(file, format, &data, &length), c.reads) << c.arguments;
    if (c.reads) {
      EXPECT_EQ(format.format, 1);
      EXPECT_EQ(format.rate, c.rate) << c.arguments;
      EXPECT_EQ(format.size, c.size) << c.arguments;
      EXPECT_EQ(format.type, c.type) << c.arguments;
      EXPECT_EQ(format.sampleCount, c.frames) << c.arguments;
      EXPECT_EQ(length, c.frames * (c.size + 1u) * (c.type + 1u));
      ASSERT_NE(data, nullptr);
    } else {
      EXPECT_EQ(data, nullptr);
    }
    SwfFree(data);
    std::rewind(file);
    SwfWaveSound sound(file, 4);
    std::fclose(file);
    EXPECT_EQ(sound.Format().dataLength != 0, c.reads) << c.arguments;
  }
}

TEST_F(SwfSoundTest, CompressedWaveDataIsRefused) {
  const std::string path = (folder_ / "ima.wav").string();
  int status = -1;
  lm::testing::RunCommand("sox -n -r 22050 -c 1 -e ima-adpcm " + path + " synth 0.05 sine 440", &status);
  if (status != 0) GTEST_SKIP() << "sox is not installed";
  std::FILE* file = std::fopen(path.c_str(), "rb");
  ASSERT_NE(file, nullptr);
  SwfWaveSound sound(file, 4);
  std::fclose(file);
  EXPECT_EQ(sound.Format().dataLength, 0u);
  EXPECT_EQ(sound.Format().sampleCount, 0u);
}

// A WAVE image: RIFF header, then the chunks given.
Bytes Riff(std::initializer_list<Bytes> chunks, int64_t riffSize = -1) {
  Bytes out{'R', 'I', 'F', 'F', 0, 0, 0, 0, 'W', 'A', 'V', 'E'};
  for (const Bytes& c : chunks) out.insert(out.end(), c.begin(), c.end());
  const uint32_t size = riffSize >= 0 ? static_cast<uint32_t>(riffSize) : static_cast<uint32_t>(out.size() - 8);
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(size >> (8 * i));
  return out;
}

Bytes Chunk(const char* id, uint32_t statedSize, Bytes body) {
  Bytes out(id, id + 4);
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(statedSize >> (8 * i)));
  out.insert(out.end(), body.begin(), body.end());
  return out;
}

Bytes Fmt(uint16_t tag, uint16_t channels, uint32_t rate, uint16_t blockAlign, uint16_t bits) {
  Bytes b;
  auto put = [&b](uint32_t v, int n) {
    for (int i = 0; i < n; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
  };
  put(tag, 2);
  put(channels, 2);
  put(rate, 4);
  put(rate * blockAlign, 4);
  put(blockAlign, 2);
  put(bits, 2);
  return Chunk("fmt ", 16, b);
}

TEST_F(SwfSoundTest, BrokenWaveFilesGiveNoData) {
  const Bytes pcm(100, 0x10);
  const Bytes good = Fmt(1, 1, 22050, 2, 16);
  struct Case {
    const char* what;
    Bytes file;
    bool reads;
  };
  const Case cases[] = {
      {"sound", Riff({good, Chunk("data", 100, pcm)}), true},
      {"not riff", Bytes{'R', 'I', 'F', 'X', 4, 0, 0, 0, 'W', 'A', 'V', 'E'}, false},
      {"not wave", Bytes{'R', 'I', 'F', 'F', 4, 0, 0, 0, 'A', 'V', 'I', ' '}, false},
      {"empty", Bytes{}, false},
      {"data before fmt", Riff({Chunk("data", 100, pcm), good}), false},
      {"no data", Riff({good}), false},
      {"data past the file", Riff({good, Chunk("data", 5000, pcm)}), false},
      {"huge data", Riff({good, Chunk("data", 0xFFFFFFF0u, pcm)}), false},
      {"chunk past the file", Riff({Chunk("LIST", 0x7FFFFFFF, {1, 2}), good, Chunk("data", 100, pcm)}), false},
      {"riff size past the file", Riff({good, Chunk("data", 100, pcm)}, 0xFFFFFFFF), true},
      {"zero channels", Riff({Fmt(1, 0, 22050, 2, 16), Chunk("data", 100, pcm)}), false},
      {"absurd channels", Riff({Fmt(1, 4000, 22050, 2, 16), Chunk("data", 100, pcm)}), false},
      {"block align 0", Riff({Fmt(1, 1, 22050, 0, 16), Chunk("data", 100, pcm)}), false},
      {"12 bits", Riff({Fmt(1, 1, 22050, 2, 12), Chunk("data", 100, pcm)}), false},
      {"short fmt", Riff({Chunk("fmt ", 8, Bytes(8, 1)), Chunk("data", 100, pcm)}), false},
      {"truncated header", Bytes{'R', 'I', 'F', 'F', 40, 0, 0, 0, 'W', 'A', 'V', 'E', 'f', 'm'}, false},
  };
  for (const Case& c : cases) {
    Bytes image = c.file;
    std::FILE* file = image.empty() ? std::tmpfile() : fmemopen(image.data(), image.size(), "rb");
    ASSERT_NE(file, nullptr);
    SwfSoundFormat format;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    EXPECT_EQ(ReadWaveFile(file, format, &data, &length), c.reads) << c.what;
    EXPECT_EQ(data != nullptr, c.reads) << c.what;
    if (c.reads) {
      EXPECT_EQ(format.sampleCount, 50u);
    }
    SwfFree(data);
    std::fclose(file);
  }
  SwfSoundFormat format;
  uint8_t* data = nullptr;
  uint32_t length = 0;
  EXPECT_FALSE(ReadWaveFile(nullptr, format, &data, &length));
  SwfWaveSound none(nullptr, 4);
  EXPECT_EQ(none.Format().dataLength, 0u);
}

// What the reader may allocate while it reads one damaged file: never more
// than the file holds.
size_t gMutantSize = 0;
bool gMutantOverAsked = false;
void* MutantAlloc(uint32_t size) {
  if (size > gMutantSize + 64) gMutantOverAsked = true;
  return std::malloc(size);
}

// Damaged copies of a few good files (bytes changed, runs cut or repeated,
// the end cut off) are read and encoded: each is refused or read to a sound
// whose frames fit the data, without reading outside the file (ASan) or
// allocating more than it holds.
TEST_F(SwfSoundTest, DamagedWaveFilesAreRefusedOrRead) {
  Bytes pcm;
  for (int i = 0; i < 600; ++i) pcm.push_back(static_cast<uint8_t>(i * 37));
  const Bytes seeds[] = {
      Riff({Fmt(1, 1, 22050, 2, 16), Chunk("data", 600, pcm)}),
      Riff({Fmt(1, 2, 11025, 2, 8), Chunk("data", 600, pcm)}),
      Riff({Chunk("LIST", 5, {1, 2, 3, 4, 5, 0}), Fmt(1, 1, 44100, 2, 16), Chunk("data", 600, pcm)}),
  };
  std::mt19937 random(86);
  int read = 0;
  for (int mutant = 0; mutant < 1500; ++mutant) {
    Bytes image = seeds[mutant % 3];
    for (int k = 1 + random() % 4; k > 0 && !image.empty(); --k) {
      const size_t at = random() % image.size();
      switch (random() % 4) {
        case 0: image[at] = static_cast<uint8_t>(random()); break;
        case 1: image[at] = std::array<uint8_t, 4>{0x00, 0x7F, 0x80, 0xFF}[random() % 4]; break;
        case 2: image.erase(image.begin() + at, image.begin() + std::min(image.size(), at + 1 + random() % 16)); break;
        default: image.resize(at); break;
      }
    }
    std::FILE* file = image.empty() ? std::tmpfile() : fmemopen(image.data(), image.size(), "rb");
    ASSERT_NE(file, nullptr);
    gMutantSize = image.size();
    gMutantOverAsked = false;
    SwfSetMemoryHooks(MutantAlloc, nullptr);
    SwfSoundFormat format;
    uint8_t* data = nullptr;
    uint32_t length = 0;
    const bool reads = ReadWaveFile(file, format, &data, &length);
    SwfSetMemoryHooks(nullptr, nullptr);
    EXPECT_FALSE(gMutantOverAsked) << "mutant " << mutant;
    EXPECT_EQ(data != nullptr, reads) << "mutant " << mutant;
    if (reads) {
      ++read;
      const uint64_t frameBytes = uint64_t{format.size + 1u} * (format.type + 1u);
      EXPECT_LE(uint64_t{format.sampleCount} * frameBytes, length) << "mutant " << mutant;
      for (uint32_t codeBits = 2; codeBits <= 5; ++codeBits) {
        SwfAdpcmEncoder encoder(format.Flags(), codeBits);
        SwfBitWriter out;
        encoder.Encode(data, format.sampleCount, out);
        encoder.Finish(out);
      }
    }
    SwfFree(data);
    std::rewind(file);
    { SwfWaveSound sound(file, 4); }
    std::fclose(file);
  }
  // The damage is mild enough that some files still read, so both roads run.
  EXPECT_GT(read, 0);
  EXPECT_LT(read, 1500);
}

TEST_F(SwfSoundTest, PacketsOpenEvery4096Frames) {
  Bytes pcm;
  for (int i = 0; i < 4097; ++i) {
    const int16_t s = static_cast<int16_t>(-20000 + 9 * i);
    pcm.push_back(static_cast<uint8_t>(s & 0xFF));
    pcm.push_back(static_cast<uint8_t>((s >> 8) & 0xFF));
  }
  SwfAdpcmSound sound(2, 1, 0, 4097, pcm.data(), 4);
  const SwfSoundFormat& f = sound.Format();
  const Bytes data(f.data, f.data + f.dataLength);
  EXPECT_EQ(data.size(), (2u + 22 + 4095 * 4 + 22 + 7) / 8);
  BitCursor bits(data);
  EXPECT_EQ(bits.Take(2), 2u);  // 4-bit codes
  EXPECT_EQ(static_cast<int16_t>(bits.Take(16)), -20000);
  EXPECT_EQ(bits.Take(6), 2u);  // the first step at least the distance 9
  bits.Skip(4095 * 4);
  EXPECT_EQ(static_cast<int16_t>(bits.Take(16)), -20000 + 9 * 4096);
  EXPECT_EQ(bits.Take(6), 0u);  // a packet of one frame: its own sample
  EXPECT_EQ(bits.Take(2), 0u);  // zero bits to the byte boundary

  const auto frame = Frame(TagBytes(sound));
  EXPECT_EQ(frame.code, 14u);
  EXPECT_EQ(frame.body[2], 0x1A);  // ADPCM, 22 kHz, 16-bit, mono
  EXPECT_EQ(testing::Le32At(frame.body, 3), 4097u);
  EXPECT_EQ(Bytes(frame.body.begin() + 7, frame.body.end()), data);
}

TEST_F(SwfSoundTest, SilenceKeepsPredictionAndIndex) {
  // With 4- and 5-bit codes the smallest step halves to nothing.
  struct Case {
    uint32_t codeBits;
    uint8_t flags;  // 16-bit or 8-bit input, mono or stereo
  };
  for (Case c : {Case{4, 0x02}, Case{4, 0x03}, Case{4, 0x00}, Case{5, 0x01}, Case{5, 0x02}}) {
    const bool eight = (c.flags & 2) == 0;
    const uint32_t channels = (c.flags & 1) + 1;
    const Bytes pcm(5000 * channels * (eight ? 1 : 2), eight ? 128 : 0);
    SwfAdpcmEncoder encoder(c.flags, c.codeBits);
    SwfBitWriter out;
    encoder.Encode(pcm.data(), 5000, out);
    encoder.Finish(out);
    for (uint32_t ch = 0; ch < channels; ++ch) {
      EXPECT_EQ(encoder.Prediction(ch), 0);
      EXPECT_EQ(encoder.StepIndex(ch), 0);
    }
    EXPECT_EQ(out.TotalLength(), (2 + 2 * 22 * channels + 4998 * c.codeBits * channels + 7) / 8);
  }
}

TEST_F(SwfSoundTest, StreamTagsAndSoundInfo) {
  SwfSoundStreamHead head(0x0A, 1, 2205);
  EXPECT_EQ(Frame(TagBytes(head)).body, (Bytes{0x0A, 0x13, 0x9D, 0x08}));
  EXPECT_EQ(Frame(TagBytes(head)).code, 18u);
  SwfSoundStreamHead2 head2(0x0E, 1, 1, 0, 100);
  EXPECT_EQ(TagBytes(head2), (Bytes{0x44, 0x0B, 0x0E, 0x12, 100, 0}));
  const Bytes block{1, 2, 3};
  SwfSoundStreamBlock blockTag(3, block.data());
  EXPECT_EQ(TagBytes(blockTag), (Bytes{0xC3, 0x04, 1, 2, 3}));

  SwfSoundInfo info(0x2, 1, 1, 1, 1, 10, 20, 3, new SwfSoundEnvelope(44100, 0x8000, 0));
  info.AddEnvelope(new SwfSoundEnvelope(1, 2, 3));
  EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { info.Write(w); }),
            (Bytes{0x2F, 10, 0, 0, 0, 20, 0, 0, 0, 3, 0, 2, 0x44, 0xAC, 0, 0, 0, 0x80, 0, 0, 1, 0, 0, 0, 2, 0, 3, 0}));
  SwfSoundInfo plain(0x1, 0, 0, 0, 0, 0, 0, 0, nullptr);
  EXPECT_EQ(testing::Written([&](SwfBitWriter& w) { plain.Write(w); }), (Bytes{0x10}));

  const SwfWaveFormat wave = SoundFormatToWaveFormat(0x0F);
  EXPECT_EQ(wave.samplesPerSecond, 44100u);
  EXPECT_EQ(wave.channels, 2);
  EXPECT_EQ(wave.bitsPerSample, 16);
  EXPECT_EQ(wave.blockAlign, 4);
  EXPECT_EQ(wave.averageBytesPerSecond, 176400u);
  EXPECT_EQ(SoundFormatToWaveFormat(0x00).samplesPerSecond, 5512u);
}

}  // namespace
}  // namespace lm::swf
