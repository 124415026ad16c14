// libFuzzer target: any bytes as a WAVE file, read and encoded as a sound.
// The reader must refuse what it cannot use without reading past the input
// or allocating more than the input holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "swfkit/adpcm_encoder.h"
#include "swfkit/sounds.h"
#include "swfkit/wave_reader.h"

namespace {

size_t inputSize = 0;

// Nothing the reader allocates may be larger than the file itself.
void* BoundedAlloc(uint32_t size) {
  if (size > inputSize + 64) std::abort();
  return std::malloc(size);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace lm::swf;
  inputSize = size;
  std::FILE* file = fmemopen(const_cast<uint8_t*>(data), size, "rb");
  if (file == nullptr) return 0;
  SwfSetMemoryHooks(BoundedAlloc, nullptr);
  SwfSoundFormat format;
  uint8_t* pcm = nullptr;
  uint32_t length = 0;
  const bool read = ReadWaveFile(file, format, &pcm, &length);
  SwfSetMemoryHooks(nullptr, nullptr);
  if (read) {
    const uint64_t frameBytes = uint64_t{format.size + 1u} * (format.type + 1u);
    if (uint64_t{format.sampleCount} * frameBytes > length) std::abort();
    for (uint32_t codeBits = 2; codeBits <= 5; ++codeBits) {
      SwfAdpcmEncoder encoder(format.Flags(), codeBits);
      SwfBitWriter out;
      encoder.Encode(pcm, format.sampleCount, out);
      encoder.Finish(out);
    }
  } else if (pcm != nullptr) {
    std::abort();
  }
  SwfFree(pcm);
  std::rewind(file);
  { SwfWaveSound sound(file, 4); }
  std::fclose(file);
  return 0;
}
