#include "swfkit/wave_reader.h"

#include <cstring>

#include "swfkit/memory.h"

namespace lm::swf {
namespace {

constexpr uint16_t kWaveFormatPcm = 1;

// A bounded view of the file: every read is checked against its size.
class WaveInput {
 public:
  explicit WaveInput(std::FILE* file) : file_(file) {
    if (std::fseek(file, 0, SEEK_END) == 0) {
      const long end = std::ftell(file);
      if (end > 0) size_ = static_cast<uint64_t>(end);
    }
    std::fseek(file, 0, SEEK_SET);
  }
  uint64_t Size() const { return size_; }
  bool Seek(uint64_t position) {
    return position <= size_ && std::fseek(file_, static_cast<long>(position), SEEK_SET) == 0;
  }
  bool Read(void* out, uint32_t count) { return std::fread(out, 1, count, file_) == count; }
  bool U16(uint16_t& value) {
    uint8_t b[2];
    if (!Read(b, 2)) return false;
    value = static_cast<uint16_t>(b[0] | b[1] << 8);
    return true;
  }
  bool U32(uint32_t& value) {
    uint8_t b[4];
    if (!Read(b, 4)) return false;
    value = b[0] | b[1] << 8 | b[2] << 16 | static_cast<uint32_t>(b[3]) << 24;
    return true;
  }
  bool Tag(char (&tag)[4]) { return Read(tag, 4); }

 private:
  std::FILE* file_;
  uint64_t size_ = 0;
};

bool IsTag(const char (&tag)[4], const char* name) { return std::memcmp(tag, name, 4) == 0; }

// Rates are taken by their 5,000 Hz band: 5.5, 11, 22 and 44 kHz only.
bool RateCode(uint32_t samplesPerSecond, uint8_t& rate) {
  switch (samplesPerSecond / 5000) {
    case 1: rate = 0; return true;
    case 2: rate = 1; return true;
    case 4: rate = 2; return true;
    case 8: rate = 3; return true;
    default: return false;
  }
}

struct WaveFmt {
  uint16_t channels = 0;
  uint16_t bytesPerSample = 0;
};

bool ReadFormatChunk(WaveInput& in, uint32_t chunkSize, SwfSoundFormat& format, WaveFmt& fmt) {
  uint16_t tag = 0, channels = 0, blockAlign = 0, bits = 0;
  uint32_t samplesPerSecond = 0, averageBytes = 0;
  if (chunkSize < 16 || !in.U16(tag) || !in.U16(channels) || !in.U32(samplesPerSecond) || !in.U32(averageBytes) ||
      !in.U16(blockAlign) || !in.U16(bits))
    return false;
  if (tag != kWaveFormatPcm) {
    uint16_t extraSize = 0;
    if (chunkSize >= 18) in.U16(extraSize);
    SwfDiagnostic(false);  // compressed wave data is not read
    return false;
  }
  // A sound is mono or stereo, of 8- or 16-bit samples.
  if (channels < 1 || channels > 2 || blockAlign == 0 || (bits != 8 && bits != 16)) return false;
  if (!RateCode(samplesPerSecond, format.rate)) return false;
  format.type = static_cast<uint8_t>(channels - 1);
  format.size = bits == 16 ? 1 : 0;
  fmt.channels = channels;
  fmt.bytesPerSample = bits / 8;
  return true;
}

bool ReadDataChunk(WaveInput& in, uint64_t start, uint32_t chunkSize, const WaveFmt& fmt, SwfSoundFormat& format,
                   uint8_t** data, uint32_t* length) {
  // The chunk must lie inside the file before anything is allocated for it.
  if (start + chunkSize > in.Size()) return false;
  const uint64_t frameBytes = uint64_t{fmt.bytesPerSample} * fmt.channels;
  format.sampleCount = static_cast<uint32_t>(chunkSize / frameBytes);
  auto* block = static_cast<uint8_t*>(SwfAlloc(chunkSize));
  if (block == nullptr) return false;
  if (!in.Read(block, chunkSize)) {
    SwfFree(block);
    return false;
  }
  *data = block;
  *length = chunkSize;
  return true;
}

}  // namespace

bool ReadWaveFile(std::FILE* file, SwfSoundFormat& format, uint8_t** data, uint32_t* length) {
  format = SwfSoundFormat{};
  format.format = 1;
  *data = nullptr;
  *length = 0;
  if (file == nullptr) return false;
  WaveInput in(file);
  char tag[4];
  uint32_t riffSize = 0;
  if (!in.Tag(tag) || !IsTag(tag, "RIFF") || !in.U32(riffSize)) return false;
  if (!in.Tag(tag) || !IsTag(tag, "WAVE")) return false;
  // A RIFF size larger than the file is cut to the file: the chunks are
  // checked against what is there.
  const uint64_t end = uint64_t{riffSize} + 8 < in.Size() ? uint64_t{riffSize} + 8 : in.Size();
  WaveFmt fmt;
  bool haveFormat = false;
  uint64_t position = 12;
  while (position + 8 <= end) {
    uint32_t chunkSize = 0;
    if (!in.Seek(position) || !in.Tag(tag) || !in.U32(chunkSize)) return false;
    const uint64_t start = position + 8;
    if (start + chunkSize > end) return false;
    if (IsTag(tag, "fmt ")) {
      if (!ReadFormatChunk(in, chunkSize, format, fmt)) return false;
      haveFormat = true;
    } else if (IsTag(tag, "data")) {
      if (!haveFormat) return false;
      return ReadDataChunk(in, start, chunkSize, fmt, format, data, length);
    }
    // Chunks are padded to an even length.
    position = start + chunkSize + (chunkSize & 1);
  }
  return false;
}

SwfWaveFormat SoundFormatToWaveFormat(uint8_t flags) {
  constexpr uint32_t kRates[] = {5512, 11025, 22050, 44100};
  SwfWaveFormat wave{};
  wave.formatTag = 1;
  wave.samplesPerSecond = kRates[(flags >> 2) & 3];
  wave.channels = static_cast<uint16_t>((flags & 1) + 1);
  wave.bitsPerSample = (flags & 2) != 0 ? 16 : 8;
  wave.blockAlign = static_cast<uint16_t>(wave.bitsPerSample * wave.channels / 8);
  wave.averageBytesPerSecond = wave.blockAlign * wave.samplesPerSecond;
  return wave;
}

}  // namespace lm::swf
