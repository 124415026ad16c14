#include "web_settings.h"

#include <cstring>
#include <new>
#include <string>

#include "sdk/byte_order.h"
#include "shell/module_globals.h"

namespace lm::rasterport {
namespace {

uint32_t Percent(float value) { return uint32_t(int32_t(value * 100.0f)); }

class Writer {
 public:
  explicit Writer(OutputPipe* pipe) : pipe_(pipe) {}
  Writer& Long(uint32_t value) {
    if (status_ == 0) status_ = ModuleHostProcs->WritePipeLong(pipe_, &value);
    return *this;
  }
  Writer& Float(float value) {
    if (status_ == 0) status_ = ModuleHostProcs->WritePipeFloat(pipe_, &value);
    return *this;
  }
  Writer& Object(DataObject& object) {
    if (status_ == 0) status_ = object.Write(pipe_);
    return *this;
  }
  int32_t status() const { return status_; }

 private:
  OutputPipe* pipe_;
  int32_t status_ = 0;
};

class Reader {
 public:
  explicit Reader(InputPipe* pipe) : pipe_(pipe) {}
  Reader& Long(int32_t* value) {
    uint32_t word = 0;
    if (status_ == 0) status_ = ModuleHostProcs->ReadPipeLong(pipe_, &word);
    if (status_ == 0) *value = int32_t(word);
    return *this;
  }
  Reader& Long(uint32_t* value) {
    if (status_ == 0) status_ = ModuleHostProcs->ReadPipeLong(pipe_, value);
    return *this;
  }
  Reader& Float(float* value) {
    if (status_ == 0) status_ = ModuleHostProcs->ReadPipeFloat(pipe_, value);
    return *this;
  }
  int32_t status() const { return status_; }
  void Fail(int32_t status) {
    if (status_ == 0) status_ = status;
  }

 private:
  InputPipe* pipe_;
  int32_t status_ = 0;
};

uint32_t Word(const uint8_t* record, size_t offset) { return LoadLE32(record + offset); }

void Put(uint8_t* record, size_t offset, uint32_t value) { StoreLE32(record + offset, value); }

// The name as a record or options record holds it: at most 63 characters.
std::string NameAt(const uint8_t* bytes) {
  return std::string(reinterpret_cast<const char*>(bytes), strnlen(reinterpret_cast<const char*>(bytes), 63));
}

}  // namespace

int32_t NamedDataObject::SetName(const char* text) { return name_.Assign(StringDataObject(text)); }

int32_t NamedDataObject::ReadName(InputPipe* pipe) {
  uint32_t tag = 0, kind = 0;
  if (int16_t status = ModuleHostProcs->ReadPipeLong(pipe, &tag)) return status;
  if (int16_t status = ModuleHostProcs->ReadPipeLong(pipe, &kind)) return status;
  return kind == kStringKind ? name_.Read(pipe, tag) : 0;
}

int32_t WebSettings::ToRecord(MemBlock* block) const {
  const HostProcs& host = *ModuleHostProcs;
  if (int16_t status = host.NewMemBlock(block, kSettingsRecordSize)) return status;
  const auto record = Record();
  std::memcpy(*block, record.data(), record.size());
  return 0;
}

void WebSettings::RecordName(uint8_t* out) const {
  const size_t length = strnlen(name_.Text(), 63);
  std::memcpy(out, name_.Text(), length);
}

JpegSettings::JpegSettings(const JpegSettings& other) : JpegSettings() {
  CopyFrom(other);
  name_.Assign(StringDataObject());
}

void JpegSettings::LoadRecord(const uint8_t* record) {
  JpegSettings& settings = *this;
  settings.SetName(NameAt(record + 32).c_str());
  settings.quality = float(int32_t(Word(record, 8))) / 100.0f;
  settings.smoothing = int32_t(Word(record, 12));
  settings.progressive = int32_t(Word(record, 16));
  settings.downsampling = int32_t(Word(record, 20));
  settings.optimized = int32_t(Word(record, 24));
  settings.includeExif = int32_t(Word(record, 28));
  for (size_t i = 0; i < settings.reserved.size(); ++i) settings.reserved[i] = Word(record, 96 + 4 * i);
}

std::array<uint8_t, kSettingsRecordSize> JpegSettings::Record() const {
  std::array<uint8_t, kSettingsRecordSize> record{};
  Put(record.data(), 0, kind_);
  Put(record.data(), 4, tag_);
  Put(record.data(), 8, Percent(quality));
  Put(record.data(), 12, uint32_t(smoothing));
  Put(record.data(), 16, uint32_t(progressive));
  Put(record.data(), 20, uint32_t(downsampling));
  Put(record.data(), 24, uint32_t(optimized));
  Put(record.data(), 28, uint32_t(includeExif));
  RecordName(record.data() + 32);
  for (size_t i = 0; i < reserved.size(); ++i) Put(record.data(), 96 + 4 * i, reserved[i]);
  return record;
}

int32_t JpegSettings::Write(OutputPipe* pipe) {
  Writer out(pipe);
  out.Long(tag_).Long(kind_).Object(name_).Float(quality);
  out.Long(uint32_t(smoothing)).Long(uint32_t(progressive)).Long(uint32_t(downsampling)).Long(uint32_t(optimized));
  out.Long(uint32_t(includeExif));
  for (uint32_t word : reserved) out.Long(word);
  return out.status();
}

int32_t JpegSettings::Read(InputPipe* pipe, uint32_t tag) {
  if ((tag != kJpegSettingsTag && tag != kGifSettingsTag) || kind_ != kJpegSettingsKind) return 0;
  if (int32_t status = ReadName(pipe)) return status;
  Reader in(pipe);
  in.Float(&quality).Long(&smoothing).Long(&progressive).Long(&downsampling).Long(&optimized);
  if (tag == kJpegSettingsTag) {
    in.Long(&includeExif);
  } else {
    includeExif = 0;
  }
  for (uint32_t& word : reserved) in.Long(&word);
  return in.status();
}

int32_t JpegSettings::Equals(const DataObject& other) const {
  if (other.Kind() != kind_ || other.Tag() != tag_) return 0;
  const auto& o = static_cast<const JpegSettings&>(other);
  return quality == o.quality && smoothing == o.smoothing && progressive == o.progressive &&
         downsampling == o.downsampling && optimized == o.optimized && includeExif == o.includeExif &&
         reserved == o.reserved;
}

int32_t JpegSettings::CopyFrom(const DataObject& other) {
  if (other.Kind() != kind_ || other.Tag() != tag_) return 0;
  const auto& o = static_cast<const JpegSettings&>(other);
  quality = o.quality;
  smoothing = o.smoothing;
  progressive = o.progressive;
  downsampling = o.downsampling;
  optimized = o.optimized;
  includeExif = o.includeExif;
  reserved = o.reserved;
  name_.Assign(o.name_);
  return 0;
}

GifSettings::GifSettings(const GifSettings& other) : GifSettings() {
  CopyFrom(other);
  name_.Assign(StringDataObject());
}

void GifSettings::LoadRecord(const uint8_t* record) {
  GifSettings& settings = *this;
  settings.SetName(NameAt(record + 32).c_str());
  settings.optimized = int32_t(Word(record, 8));
  settings.maxColors_ = int32_t(Word(record, 12));
  settings.palette = int32_t(Word(record, 16));
  settings.dither = int32_t(Word(record, 20));
  settings.ditherAmount = float(int32_t(Word(record, 24))) / 100.0f;
  settings.interlaced = int32_t(Word(record, 28));
  settings.transparency = 0;
  for (size_t i = 0; i < settings.reserved.size(); ++i) settings.reserved[i] = Word(record, 100 + 4 * i);
}

std::array<uint8_t, kSettingsRecordSize> GifSettings::Record() const {
  std::array<uint8_t, kSettingsRecordSize> record{};
  Put(record.data(), 0, kind_);
  Put(record.data(), 4, tag_);
  Put(record.data(), 8, uint32_t(optimized));
  Put(record.data(), 12, uint32_t(maxColors_));
  Put(record.data(), 16, uint32_t(palette));
  Put(record.data(), 20, uint32_t(dither));
  Put(record.data(), 24, Percent(ditherAmount));
  Put(record.data(), 28, uint32_t(interlaced));
  RecordName(record.data() + 32);
  // Offset 96 stays 0: a record does not keep the transparency.
  for (size_t i = 0; i < reserved.size(); ++i) Put(record.data(), 100 + 4 * i, reserved[i]);
  return record;
}

int32_t GifSettings::Write(OutputPipe* pipe) {
  Writer out(pipe);
  out.Long(tag_).Long(kind_).Object(name_);
  out.Long(uint32_t(optimized)).Long(uint32_t(maxColors_)).Long(uint32_t(palette)).Long(uint32_t(dither));
  out.Float(ditherAmount).Long(uint32_t(interlaced)).Long(uint32_t(transparency));
  for (uint32_t word : reserved) out.Long(word);
  return out.status();
}

int32_t GifSettings::Read(InputPipe* pipe, uint32_t tag) {
  if (tag != kGifSettingsTag || kind_ != kGifSettingsKind || tag_ != kGifSettingsTag) return 0;
  if (int32_t status = ReadName(pipe)) return status;
  Reader in(pipe);
  in.Long(&optimized).Long(&maxColors_).Long(&palette).Long(&dither).Float(&ditherAmount).Long(&interlaced);
  in.Long(&transparency);
  for (uint32_t& word : reserved) in.Long(&word);
  // A stored transparency does not carry over into a new export.
  transparency = 0;
  return in.status();
}

int32_t GifSettings::Equals(const DataObject& other) const {
  if (other.Kind() != kind_ || other.Tag() != tag_) return 0;
  const auto& o = static_cast<const GifSettings&>(other);
  return optimized == o.optimized && maxColors_ == o.maxColors_ && palette == o.palette && dither == o.dither &&
         ditherAmount == o.ditherAmount && interlaced == o.interlaced && reserved == o.reserved;
}

int32_t GifSettings::CopyFrom(const DataObject& other) {
  if (other.Kind() != kind_ || other.Tag() != tag_) return 0;
  const auto& o = static_cast<const GifSettings&>(other);
  optimized = o.optimized;
  maxColors_ = o.maxColors_;
  palette = o.palette;
  dither = o.dither;
  ditherAmount = o.ditherAmount;
  interlaced = o.interlaced;
  transparency = o.transparency;
  reserved = o.reserved;
  name_.Assign(o.name_);
  return 0;
}

int32_t GifSettings::SetMaxColors(int32_t count) {
  if (transparency != 0 && count == 256) count = 255;
  if (count < 1 || count > 256) return -1;
  maxColors_ = count;
  return 0;
}

WebSettings* SettingsFromOptions(const WebImageOptions& options) {
  // The options words 4 to 30 lie where a settings record has offsets 8 to
  // 116 minus the name's place: build the record form and read it.
  std::array<uint8_t, kSettingsRecordSize> record{};
  for (uint32_t word = 4; word <= 9; ++word) Put(record.data(), 8 + 4 * (word - 4), options.words[word]);
  std::memcpy(record.data() + 32, &options.words[kWebWordName], kWebNameBytes);
  record[32 + kWebNameBytes - 1] = 0;
  const uint32_t kind = options.words[kWebWordKind];
  if (kind == kWebImageJpeg) {
    for (uint32_t i = 0; i < 5; ++i) Put(record.data(), 96 + 4 * i, options.words[kWebWordExtra1 + i]);
    auto* settings = new (std::nothrow) JpegSettings;
    if (settings != nullptr) settings->LoadRecord(record.data());
    return settings;
  }
  if (kind == kWebImageGif) {
    for (uint32_t i = 0; i < 4; ++i) Put(record.data(), 100 + 4 * i, options.words[kWebWordTransparency + 1 + i]);
    auto* settings = new (std::nothrow) GifSettings;
    if (settings != nullptr) settings->LoadRecord(record.data());
    return settings;
  }
  return nullptr;
}

void StoreSettingsInOptions(const WebSettings* settings, uint32_t kind, WebImageOptions* options) {
  uint32_t* words = options->words;
  words[kWebWordKind] = kind;
  words[kWebWordTag] = kWebImageOptionsTag;
  if (settings == nullptr || settings->Kind() != kind) return;
  if (kind == kWebImageJpeg) {
    const auto& jpeg = static_cast<const JpegSettings&>(*settings);
    words[kWebWordProgressive] = uint32_t(jpeg.progressive);
    words[kWebWordQuality] = uint32_t(int32_t(jpeg.quality * 100.0f + 0.5f));
    words[kWebWordSmoothing] = uint32_t(jpeg.smoothing);
    words[kWebWordDownsampling] = uint32_t(jpeg.downsampling);
    words[kWebWordJpegOptimized] = uint32_t(jpeg.optimized);
    for (uint32_t i = 26; i <= 30; ++i) words[i] = 0;
  } else if (kind == kWebImageGif) {
    const auto& gif = static_cast<const GifSettings&>(*settings);
    words[kWebWordDitherAmount] = Percent(gif.ditherAmount);
    words[kWebWordDither] = uint32_t(gif.dither);
    words[kWebWordPalette] = uint32_t(gif.palette);
    words[kWebWordInterlaced] = uint32_t(gif.interlaced);
    words[kWebWordGifOptimized] = uint32_t(gif.optimized);
    words[kWebWordMaxColours] = uint32_t(gif.MaxColors());
    words[kWebWordTransparency] = uint32_t(gif.transparency);
    for (uint32_t i = 27; i <= 30; ++i) words[i] = 0;
  }
}

}  // namespace lm::rasterport
