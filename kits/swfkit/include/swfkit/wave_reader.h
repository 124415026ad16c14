// Sound sources: the SWF sound format of a DefineSound, read from a RIFF
// WAVE file of 8- or 16-bit PCM.
#pragma once

#include <cstdint>
#include <cstdio>

namespace lm::swf {

struct SwfSoundFormat {
  uint8_t format = 0;        // 1: ADPCM
  uint8_t rate = 0;          // 0 5.5 kHz, 1 11 kHz, 2 22 kHz, 3 44 kHz
  uint8_t size = 0;          // of the source samples: 0 8-bit, 1 16-bit
  uint8_t type = 0;          // 0 mono, 1 stereo
  uint32_t sampleCount = 0;  // frames: one sample per channel
  uint32_t dataLength = 0;
  const uint8_t* data = nullptr;

  // type + 2 size + 4 rate: the low bits of a sound's flags.
  uint8_t Flags() const { return static_cast<uint8_t>(type + 2 * size + 4 * rate); }
};

// Reads the PCM data of a WAVE file from its start. On success *data holds
// the data chunk's bytes in a block from SwfAlloc that the caller frees with
// SwfFree. Chunks other than "fmt " and "data" are skipped; every length is
// checked against the file, and nothing larger than the file is allocated.
bool ReadWaveFile(std::FILE* file, SwfSoundFormat& format, uint8_t** data, uint32_t* length);

// A PCM wave format as a sound of these flags plays back.
struct SwfWaveFormat {
  uint16_t formatTag;
  uint16_t channels;
  uint32_t samplesPerSecond;
  uint32_t averageBytesPerSecond;
  uint16_t blockAlign;
  uint16_t bitsPerSample;
};
SwfWaveFormat SoundFormatToWaveFormat(uint8_t flags);

}  // namespace lm::swf
