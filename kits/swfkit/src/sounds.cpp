#include "swfkit/sounds.h"

#include <initializer_list>

#include "swfkit/adpcm_encoder.h"

namespace lm::swf {

SwfDefineSound::SwfDefineSound() : id_(NextCharacterId()) { format_.format = 1; }

void SwfDefineSound::EncodeSamples(const uint8_t* samples, uint32_t codeBits) {
  SwfAdpcmEncoder encoder(format_.Flags(), codeBits);
  encoder.Encode(samples, format_.sampleCount, encoded_);
  encoder.Finish(encoded_);
  format_.data = encoded_.Bytes();
  format_.dataLength = encoded_.ByteCount();
}

void SwfDefineSound::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.WriteU16(id_);
  body.WriteBits(format_.format, 4);
  body.WriteBits(format_.rate, 2);
  body.WriteBits(format_.size, 1);
  body.WriteBits(format_.type, 1);
  body.WriteU32(format_.sampleCount);
  if (format_.dataLength != 0) body.AttachData(format_.data, format_.dataLength);
  WriteTagBody(writer, 14, body);
}

SwfAdpcmSound::SwfAdpcmSound(uint8_t rate, uint8_t size, uint8_t type, uint32_t sampleCount, const uint8_t* samples,
                             uint32_t codeBits) {
  format_.rate = rate & 3;
  format_.size = size & 1;
  format_.type = type & 1;
  format_.sampleCount = sampleCount;
  if (samples != nullptr && sampleCount != 0) EncodeSamples(samples, codeBits);
}

SwfWaveSound::SwfWaveSound(std::FILE* file, uint32_t codeBits) {
  uint8_t* pcm = nullptr;
  uint32_t length = 0;
  if (!ReadWaveFile(file, format_, &pcm, &length)) {
    format_.sampleCount = 0;
    return;
  }
  EncodeSamples(pcm, codeBits);
  SwfFree(pcm);
}

namespace {

void WriteStreamHead(SwfBitWriter& writer, uint32_t code, uint8_t playback, uint8_t compression, uint8_t size,
                     uint8_t type, uint16_t sampleCount) {
  SwfBitWriter body;
  body.WriteU8(playback);
  body.WriteBits(compression, 4);
  body.WriteBits(0, 2);  // the stream rate field stays 5.5 kHz
  body.WriteBits(size, 1);
  body.WriteBits(type, 1);
  body.WriteU16(sampleCount);
  WriteTagBody(writer, code, body);
}

}  // namespace

void SwfSoundStreamHead::Write(SwfBitWriter& writer) {
  WriteStreamHead(writer, 18, playback_, 1, 1, stereo_ != 0 ? 1 : 0, sampleCount_);
}

void SwfSoundStreamHead2::Write(SwfBitWriter& writer) {
  WriteStreamHead(writer, 45, playback_, compression_, size_, type_, sampleCount_);
}

void SwfSoundStreamBlock::Write(SwfBitWriter& writer) {
  SwfBitWriter body;
  body.AttachData(data_, length_);
  WriteTagBody(writer, 19, body);
}

void SwfSoundEnvelope::Write(SwfBitWriter& writer) {
  writer.WriteU32(position_);
  writer.WriteU16(leftLevel_);
  writer.WriteU16(rightLevel_);
}

SwfSoundInfo::SwfSoundInfo(uint8_t syncFlags, uint8_t hasEnvelope, uint8_t hasLoops, uint8_t hasOutPoint,
                           uint8_t hasInPoint, uint32_t inPoint, uint32_t outPoint, uint16_t loopCount,
                           SwfSoundEnvelope* envelope)
    : syncFlags_(syncFlags),
      hasEnvelope_(hasEnvelope),
      hasLoops_(hasLoops),
      hasOutPoint_(hasOutPoint),
      hasInPoint_(hasInPoint),
      inPoint_(inPoint),
      outPoint_(outPoint),
      loopCount_(loopCount) {
  if (envelope != nullptr) envelopes_.Add(envelope);
}

void SwfSoundInfo::Write(SwfBitWriter& writer) {
  writer.WriteBits(syncFlags_, 4);
  for (uint8_t flag : {hasEnvelope_, hasLoops_, hasOutPoint_, hasInPoint_}) writer.WriteBits(flag != 0 ? 1 : 0, 1);
  if (hasInPoint_ != 0) writer.WriteU32(inPoint_);
  if (hasOutPoint_ != 0) writer.WriteU32(outPoint_);
  if (hasLoops_ != 0) writer.WriteU16(loopCount_);
  if (hasEnvelope_ != 0) {
    writer.WriteU8(static_cast<int32_t>(envelopes_.Count()));
    for (SwfSoundEnvelope* envelope : envelopes_) envelope->Write(writer);
  }
}

}  // namespace lm::swf
