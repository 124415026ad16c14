// GIF files: the records the exporter builds and writes in one call, and the
// block reader that records one frame description per image.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "coders/gif_image_suite.h"

namespace lm::rasterport {

// Where a GIF goes: bytes in order; a nonzero result stops the writing.
class GifOutput {
 public:
  virtual ~GifOutput() = default;
  virtual int32_t WriteBytes(const void* data, size_t size) = 0;
  int32_t WriteShort(uint16_t value);  // little-endian
  int32_t WriteByte(uint8_t value) { return WriteBytes(&value, 1); }
};

class GifMemoryOutput : public GifOutput {
 public:
  int32_t WriteBytes(const void* data, size_t size) override;
  std::vector<uint8_t> bytes;
};

// Where a GIF comes from: reads whole fields, kGifEndOfFile past the end.
class GifInput {
 public:
  explicit GifInput(std::span<const uint8_t> bytes) : bytes_(bytes) {}
  int32_t Read(void* out, size_t size);
  int32_t ReadByte(uint8_t* out) { return Read(out, 1); }
  int32_t ReadShort(uint16_t* out);
  int32_t Skip(size_t size);
  size_t position() const { return position_; }

 private:
  std::span<const uint8_t> bytes_;
  size_t position_ = 0;
};

// Screen and image flags as the file holds them.
inline constexpr uint8_t kGifTablePresent = 0x80;
inline constexpr uint8_t kGifInterlace = 0x40;
inline constexpr uint8_t kGifSortFlag = 0x20;

// The LZW minimum code size for a palette of `colours` entries.
uint8_t GifMinimumCodeSize(uint32_t colours);
// Table size code n (2^(n+1) entries) that holds `colours` entries.
uint8_t GifTableSizeCode(uint32_t colours);
// Planar 768-byte table (red 0-255, green 256-511, blue 512-767) of a palette.
std::vector<uint8_t> GifPlanarTable(std::span<const uint8_t> rgbTriples);

// Graphic control extension.
struct GifControlRecord {
  GifControlRecord(uint16_t delayHundredths, uint8_t packedFields, uint8_t transparent)
      : packed(packedFields), delay(delayHundredths), transparentIndex(transparent) {}
  int32_t Write(GifOutput* out) const;

  uint8_t packed;  // disposal in bits 2-4, user input bit 1, transparent colour bit 0
  uint16_t delay;
  uint8_t transparentIndex;
};

// The looping application extension; a count of 0 loops forever.
struct GifLoopRecord {
  explicit GifLoopRecord(uint16_t loopCount) : count(loopCount) {}
  int32_t Write(GifOutput* out) const;

  uint16_t count;
};

class GifFrameRecord {
 public:
  // Copies `dataLength` bytes of LZW code stream and, when flags bit 7 is set
  // and one is given, the 768-byte planar local table.
  GifFrameRecord(uint16_t left, uint16_t top, uint16_t width, uint16_t height, uint8_t flags, uint32_t dataLength,
                 uint8_t codeSize, const uint8_t* data, const uint8_t* palette);

  void SetControlRecord(std::unique_ptr<GifControlRecord> control) { control_ = std::move(control); }
  void Append(std::unique_ptr<GifFrameRecord> frame);
  // This frame and those after it.
  int32_t Write(GifOutput* out) const;

  const GifControlRecord* control() const { return control_.get(); }
  GifFrameRecord* next() const { return next_.get(); }
  uint8_t flags() const { return flags_; }

 private:
  friend class GifScreenRecord;
  int32_t WriteOne(GifOutput* out) const;

  uint16_t left_, top_, width_, height_;
  uint8_t flags_;
  uint8_t codeSize_;
  std::unique_ptr<GifControlRecord> control_;
  std::unique_ptr<GifFrameRecord> next_;
  std::vector<uint8_t> data_;
  std::vector<uint8_t> palette_;
};

class GifScreenRecord {
 public:
  GifScreenRecord(uint16_t width, uint16_t height, uint8_t flags, uint8_t background, uint8_t aspect,
                  const uint8_t* palette);

  // where 1: in front of the chain (with any frames behind it); else at the end.
  void AddFrame(std::unique_ptr<GifFrameRecord> frame, uint32_t where);
  void SetLoopRecord(std::unique_ptr<GifLoopRecord> loop) { loop_ = std::move(loop); }
  // "89a" when a frame carries a control record, the first frame is
  // interlaced, there is more than one frame or a loop record; else "87a".
  bool NeedsVersion89a() const;
  // The complete file; the first nonzero result of the output is returned.
  int32_t Write(GifOutput* out) const;

 private:
  uint16_t width_, height_;
  uint8_t flags_, background_, aspect_;
  std::vector<uint8_t> palette_;
  std::unique_ptr<GifFrameRecord> frames_;
  std::unique_ptr<GifLoopRecord> loop_;
};

// What the block reader knows while it walks a file.
struct GifReadState {
  uint32_t countOnly = 0;
  uint32_t frameDataKind = 0;
  GifImage* image = nullptr;
  uint32_t extraOption = 0;
  char version[3] = {};
  uint16_t screenWidth = 0, screenHeight = 0;
  uint8_t screenFlags = 0, background = 0, aspect = 0;
  std::vector<uint8_t> globalTable;  // RGB triples as in the file
  uint16_t imageLeft = 0, imageTop = 0, imageWidth = 0, imageHeight = 0;
  uint8_t imageFlags = 0;
  uint32_t controlPresent = 0;
  uint8_t controlPacked = 0;
  uint16_t delay = 0;
  uint8_t transparentIndex = 0;
  std::vector<uint8_t> localTable;
  uint32_t firstFrame = 0, lastFrame = 0;
  uint32_t imagesSeen = 0;
  // When set, the input's position after each image's data is appended.
  std::vector<size_t>* frameEnds = nullptr;
};

int32_t ReadGifSignature(GifInput* in);
int32_t ReadGifVersion(GifInput* in, GifReadState* state);
int32_t ReadGifScreenDescriptor(GifInput* in, GifReadState* state);
// Up to the trailer, or past the last frame of the range when one is given
// (lastFrame above 0, frame ends not asked for); image data is skipped, one
// frame description recorded per image in range.
int32_t ReadGifBlocks(GifInput* in, GifReadState* state);

// An 8-bit mask of a decoded frame (width x height indices, rowBytes apart):
// 0 where the pixel is the frame's transparent index, 255 elsewhere.
int32_t BuildTransparencyMask(const GifFrameInfo& frame, const uint8_t* indices, size_t rowBytes,
                              std::vector<uint8_t>* mask);

}  // namespace lm::rasterport
