// Bitmap characters: JPEG images framed around the caller's bytes, and
// lossless images whose colour table and pixels are deflated once when the
// tag is made.
#pragma once

#include <cstdint>

#include "swfkit/tag.h"

namespace lm::swf {

// DefineBits: the id, then the caller's bytes (which use the JPEGTables).
class SwfDefineBits : public SwfDefinitionTag {
 public:
  SwfDefineBits(uint32_t length, const uint8_t* data) : id_(NextCharacterId()), length_(length), data_(data) {}
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  uint32_t length_;
  const uint8_t* data_;
};

// The encoding tables shared by every DefineBits; no character id.
class SwfJpegTables : public SwfDefinitionTag {
 public:
  SwfJpegTables(uint32_t length, const uint8_t* data) : length_(length), data_(data) {}
  void Write(SwfBitWriter& writer) override;

 private:
  uint32_t length_;
  const uint8_t* data_;
};

// The bytes stay the caller's until the movie is written.
class SwfDefineBitsJpeg2 : public SwfDefinitionTag {
 public:
  SwfDefineBitsJpeg2(const uint8_t* data, uint32_t length) : id_(NextCharacterId()), data_(data), length_(length) {}
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  const uint8_t* data_;
  uint32_t length_;
};

// The alpha bytes come already deflated from the caller.
class SwfDefineBitsJpeg3 : public SwfDefinitionTag {
 public:
  SwfDefineBitsJpeg3(const uint8_t* jpeg, uint32_t jpegLength, const uint8_t* alpha, uint32_t alphaLength)
      : id_(NextCharacterId()), jpeg_(jpeg), jpegLength_(jpegLength), alpha_(alpha), alphaLength_(alphaLength) {}
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }

 private:
  uint16_t id_;
  const uint8_t* jpeg_;
  uint32_t jpegLength_;
  const uint8_t* alpha_;
  uint32_t alphaLength_;
};

enum SwfBitmapFormat : uint8_t { kSwfColourMapped8 = 3, kSwfRgb15 = 4, kSwfRgb32 = 5 };

// DefineBitsLossless (20) and DefineBitsLossless2 (36). Colour-mapped rows
// are taken as wide as the width raised to a multiple of 4.
class SwfLosslessBitmap : public SwfDefinitionTag {
 public:
  ~SwfLosslessBitmap() override;
  void Write(SwfBitWriter& writer) override;
  uint16_t GetCharacterId() override { return id_; }
  // False when the input was refused or compression failed: the tag then
  // writes nothing and the movie that holds it fails.
  bool Valid() const { return compressed_ != nullptr; }
  uint16_t StoredWidth() const { return width_; }
  uint32_t CompressedLength() const { return compressedLength_; }
  const uint8_t* CompressedData() const { return compressed_; }

 protected:
  SwfLosslessBitmap(bool hasAlpha, uint8_t format, uint32_t width, uint32_t height, uint32_t colourCount,
                    const uint8_t* colourTable, const uint8_t* pixels);

 private:
  bool Compress(const uint8_t* table, uint32_t tableBytes, const uint8_t* pixels, uint32_t pixelBytes);

  uint16_t id_;
  uint8_t format_;
  uint16_t width_ = 0, height_ = 0;
  uint32_t colourCount_;
  uint8_t hasAlpha_;
  uint32_t compressedLength_ = 0;
  uint8_t* compressed_ = nullptr;
};

class SwfDefineBitsLossless : public SwfLosslessBitmap {
 public:
  SwfDefineBitsLossless(uint8_t format, uint32_t width, uint32_t height, uint32_t colourCount,
                        const uint8_t* colourTable, const uint8_t* pixels)
      : SwfLosslessBitmap(false, format, width, height, colourCount, colourTable, pixels) {}
};

class SwfDefineBitsLossless2 : public SwfLosslessBitmap {
 public:
  SwfDefineBitsLossless2(uint8_t format, uint32_t width, uint32_t height, uint32_t colourCount,
                         const uint8_t* colourTable, const uint8_t* pixels)
      : SwfLosslessBitmap(true, format, width, height, colourCount, colourTable, pixels) {}
};

}  // namespace lm::swf
