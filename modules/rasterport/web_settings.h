// The settings of a JPEG or GIF export as named data objects: comparable,
// streamable, and convertible to the fixed 116-byte settings record and to
// and from the Image IO suite's options record.
#pragma once

#include <array>
#include <cstdint>

#include "data_object.h"
#include "sdk/host_types.h"
#include "sdk/suites/image_io.h"

namespace lm::rasterport {

inline constexpr uint32_t kNamedKind = 8, kNamedTag = 0x03211999;
inline constexpr uint32_t kJpegSettingsKind = 1, kJpegSettingsTag = 0x10262000;
inline constexpr uint32_t kGifSettingsKind = 2, kGifSettingsTag = 0x03091999;
inline constexpr uint32_t kSettingsRecordSize = 116;

// A data object with an owned name.
class NamedDataObject : public DataObject {
 public:
  NamedDataObject() : DataObject(kNamedKind, kNamedTag) {}
  StringDataObject& Name() { return name_; }
  const StringDataObject& Name() const { return name_; }
  int32_t SetName(const char* text);

 protected:
  NamedDataObject(uint32_t kind, uint32_t tag) : DataObject(kind, tag) {}
  // Reads the name's tag and kind, then the text when the kind is a string's.
  int32_t ReadName(InputPipe* pipe);

  StringDataObject name_;
};

// The settings classes' own table after the stream slots.
class WebSettings : public NamedDataObject {
 public:
  // A 116-byte host block in *block, filled with the record form.
  virtual int32_t ToRecord(MemBlock* block) const;
  virtual int32_t ReservedE() { return 0; }
  virtual int32_t ReservedF() { return 0; }
  virtual int32_t Equals(const DataObject& other) const = 0;
  virtual int32_t CopyFrom(const DataObject& other) = 0;
  virtual int32_t ReservedG() { return 0; }
  virtual int32_t ReservedH() { return 0; }

  // The record form, little-endian.
  virtual std::array<uint8_t, kSettingsRecordSize> Record() const = 0;
  uint32_t StreamSize() override { return 8 + name_.StreamSize() + 44; }

 protected:
  WebSettings(uint32_t kind, uint32_t tag) : NamedDataObject(kind, tag) {}
  void RecordName(uint8_t* out) const;
};

class JpegSettings : public WebSettings {
 public:
  JpegSettings() : WebSettings(kJpegSettingsKind, kJpegSettingsTag) {}
  JpegSettings(const JpegSettings& other);  // the name stays empty
  // The record form; its kind and tag are not looked at.
  void LoadRecord(const uint8_t* record);

  int32_t Write(OutputPipe* pipe) override;
  // Takes the older GIF tag too: such streams carry no EXIF flag.
  int32_t Read(InputPipe* pipe, uint32_t tag) override;
  int32_t Equals(const DataObject& other) const override;
  int32_t CopyFrom(const DataObject& other) override;
  std::array<uint8_t, kSettingsRecordSize> Record() const override;

  float quality = 0.8f;
  int32_t smoothing = 0;
  int32_t progressive = 0;
  int32_t downsampling = 1;
  int32_t optimized = 0;
  int32_t includeExif = 0;
  std::array<uint32_t, 5> reserved{};
};

class GifSettings : public WebSettings {
 public:
  GifSettings() : WebSettings(kGifSettingsKind, kGifSettingsTag) {}
  GifSettings(const GifSettings& other);  // the name stays empty
  // The record form; its kind and tag are not looked at.
  void LoadRecord(const uint8_t* record);

  int32_t Write(OutputPipe* pipe) override;
  int32_t Read(InputPipe* pipe, uint32_t tag) override;
  // The transparency is not compared.
  int32_t Equals(const DataObject& other) const override;
  int32_t CopyFrom(const DataObject& other) override;
  std::array<uint8_t, kSettingsRecordSize> Record() const override;

  // 1 ... 256, -1 otherwise; 256 becomes 255 with transparency on, keeping a
  // palette entry for it.
  int32_t SetMaxColors(int32_t count);
  int32_t MaxColors() const { return maxColors_; }

  int32_t optimized = 0;
  int32_t palette = 1;
  int32_t dither = 0;
  float ditherAmount = 1.0f;
  int32_t interlaced = 1;
  int32_t transparency = 0;
  std::array<uint32_t, 4> reserved{};

 private:
  int32_t maxColors_ = 256;
};

// A new settings object of the record's kind (null for another kind or no
// memory).
WebSettings* SettingsFromOptions(const WebImageOptions& options);
// Writes kind and tag and, for JPEG and GIF settings, their fields back.
void StoreSettingsInOptions(const WebSettings* settings, uint32_t kind, WebImageOptions* options);

}  // namespace lm::rasterport
