// Sound tags: event sounds (DefineSound, always SWF ADPCM) made from samples
// or from a WAVE file, the streaming-sound tags, and the SOUNDINFO record a
// button plays a sound with.
#pragma once

#include <cstdint>
#include <cstdio>

#include "swfkit/bit_writer.h"
#include "swfkit/tag.h"
#include "swfkit/wave_reader.h"

namespace lm::swf {

class SwfDefineSound : public SwfDefinitionTag {
 public:
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }
  const SwfSoundFormat& Format() const { return format_; }

 protected:
  SwfDefineSound();
  // Encodes frames of the format's samples into the tag's own bytes.
  void EncodeSamples(const uint8_t* samples, uint32_t codeBits);

  SwfSoundFormat format_;

 private:
  uint16_t id_;
  SwfBitWriter encoded_;
};

// Samples are 16-bit signed little-endian, or 8-bit unsigned when size is 0;
// the caller keeps them.
class SwfAdpcmSound : public SwfDefineSound {
 public:
  SwfAdpcmSound(uint8_t rate, uint8_t size, uint8_t type, uint32_t sampleCount, const uint8_t* samples,
                uint32_t codeBits);
};

// A file that cannot be used gives a sound without data.
class SwfWaveSound : public SwfDefineSound {
 public:
  SwfWaveSound(std::FILE* file, uint32_t codeBits);
};

class SwfSoundStreamHead : public SwfDefinitionTag {
 public:
  SwfSoundStreamHead(uint8_t playback, uint8_t stereo, uint16_t sampleCount)
      : playback_(playback), stereo_(stereo), sampleCount_(sampleCount) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint8_t playback_, stereo_;
  uint16_t sampleCount_;
};

class SwfSoundStreamHead2 : public SwfDefinitionTag {
 public:
  SwfSoundStreamHead2(uint8_t playback, uint8_t compression, uint8_t size, uint8_t type, uint16_t sampleCount)
      : playback_(playback), compression_(compression), size_(size), type_(type), sampleCount_(sampleCount) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint8_t playback_, compression_, size_, type_;
  uint16_t sampleCount_;
};

// The caller's bytes, attached unchanged.
class SwfSoundStreamBlock : public SwfDefinitionTag {
 public:
  SwfSoundStreamBlock(uint32_t length, const uint8_t* data) : length_(length), data_(data) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t length_;
  const uint8_t* data_;
};

class SwfSoundEnvelope : public SwfObject {
 public:
  // Position in 44 kHz samples.
  SwfSoundEnvelope(uint32_t position, uint16_t leftLevel, uint16_t rightLevel)
      : position_(position), leftLevel_(leftLevel), rightLevel_(rightLevel) {}
  void Write(SwfBitWriter& writer);

 private:
  uint32_t position_;
  uint16_t leftLevel_, rightLevel_;
};

class SwfSoundInfo : public SwfObject {
 public:
  // syncFlags: the record's top four bits (reserved, SyncStop,
  // SyncNoMultiple). The envelope, when given, is the first one held.
  SwfSoundInfo(uint8_t syncFlags, uint8_t hasEnvelope, uint8_t hasLoops, uint8_t hasOutPoint, uint8_t hasInPoint,
               uint32_t inPoint, uint32_t outPoint, uint16_t loopCount, SwfSoundEnvelope* envelope);
  void AddEnvelope(SwfSoundEnvelope* envelope) { envelopes_.Add(envelope); }
  // The envelope count written is that of the records held.
  void Write(SwfBitWriter& writer);

 private:
  uint8_t syncFlags_, hasEnvelope_, hasLoops_, hasOutPoint_, hasInPoint_;
  uint32_t inPoint_, outPoint_;
  uint16_t loopCount_;
  SwfList<SwfSoundEnvelope> envelopes_;
};

}  // namespace lm::swf
