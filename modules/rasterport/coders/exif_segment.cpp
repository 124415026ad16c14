#include "coders/exif_segment.h"

#include <algorithm>

#include "sdk/byte_order.h"

namespace lm::rasterport::jpeg {

namespace {

enum : uint16_t { kAscii = 2, kShort = 3, kLong = 4, kRational = 5, kUndefined = 7, kSignedRational = 10 };

class EntryList {
 public:
  std::vector<ExifEntry> entries;

  void Rational(uint16_t tag, const std::optional<ExifRational>& v) {
    if (v) Add(tag, kRational, 1, lm::ByteWriter().U32(v->numerator).U32(v->denominator).Take());
  }
  void SignedRational(uint16_t tag, const std::optional<ExifSignedRational>& v) {
    if (v) Add(tag, kSignedRational, 1, lm::ByteWriter().I32(v->numerator).I32(v->denominator).Take());
  }
  void Short(uint16_t tag, const std::optional<uint16_t>& v) {
    if (v) Add(tag, kShort, 1, lm::ByteWriter().U16(*v).Take());
  }
  void Four(uint16_t tag, const std::optional<std::array<uint8_t, 4>>& v) {
    if (v) Add(tag, kUndefined, 4, {v->begin(), v->end()});
  }
  void Byte(uint16_t tag, const std::optional<uint8_t>& v) {
    if (v) Add(tag, kUndefined, 1, {*v});
  }
  void Data(uint16_t tag, uint16_t type, const std::vector<uint8_t>& v) {
    if (!v.empty()) Add(tag, type, uint32_t(v.size()), v);
  }
  template <size_t N>
  void Text(uint16_t tag, const std::array<char, N>& v) {
    if (v[0] != 0) Add(tag, kAscii, N, {v.begin(), v.end()});
  }
  void Long(uint16_t tag, uint32_t v) { Add(tag, kLong, 1, lm::ByteWriter().U32(v).Take()); }
  void Shorts(uint16_t tag, const std::vector<uint16_t>& v) {
    if (v.empty()) return;
    lm::ByteWriter w;
    for (uint16_t s : v) w.U16(s);
    Add(tag, kShort, uint32_t(v.size()), w.Take());
  }

 private:
  void Add(uint16_t tag, uint16_t type, uint32_t count, std::vector<uint8_t> value) {
    entries.push_back(ExifEntry{tag, type, count, std::move(value)});
  }
};

uint32_t OutOfLineBytes(const ExifEntry& e) { return e.value.size() > 4 ? uint32_t(e.value.size()) : 0; }

uint32_t SegmentLength(const std::vector<ExifEntry>& entries) {
  uint32_t v = 0;
  for (const auto& e : entries) v += OutOfLineBytes(e);
  return 40 + 12 * uint32_t(entries.size()) + v;
}

// Values of variable length; what is left without them is far below the limit.
bool Droppable(const ExifEntry& e) { return e.type != kRational && e.type != kSignedRational && OutOfLineBytes(e) > 0; }

}  // namespace

std::vector<ExifEntry> ExifEntries(const ExifTags& t, uint16_t width, uint16_t height) {
  EntryList l;
  l.Rational(33434, t.exposureTime);
  l.Rational(33437, t.fNumber);
  l.Short(34850, t.exposureProgram);
  l.Data(34852, kAscii, t.spectralSensitivity);
  l.Shorts(34855, t.isoSpeedRatings);
  l.Data(34856, kUndefined, t.oecf);
  l.Four(36864, t.exifVersion);
  l.Text(36867, t.dateTimeOriginal);
  l.Text(36868, t.dateTimeDigitized);
  l.Four(37121, t.componentsConfiguration);
  l.Rational(37122, t.compressedBitsPerPixel);
  l.SignedRational(37377, t.shutterSpeedValue);
  l.Rational(37378, t.apertureValue);
  l.SignedRational(37379, t.brightnessValue);
  l.SignedRational(37380, t.exposureBiasValue);
  l.Rational(37381, t.maxApertureValue);
  l.Rational(37382, t.subjectDistance);
  l.Short(37383, t.meteringMode);
  l.Short(37384, t.lightSource);
  l.Short(37385, t.flash);
  l.Rational(37386, t.focalLength);
  l.Data(37500, kUndefined, t.makerNote);
  l.Data(37510, kUndefined, t.userComment);
  l.Data(37520, kAscii, t.subsecTime);
  l.Data(37521, kAscii, t.subsecTimeOriginal);
  l.Data(37522, kAscii, t.subsecTimeDigitized);
  l.Four(40960, t.flashpixVersion);
  l.Short(40961, t.colorSpace);
  // The size of the image in this file, not of the image the camera took.
  l.Long(40962, width);
  l.Long(40963, height);
  l.Text(40964, t.relatedSoundFile);
  l.Rational(41483, t.flashEnergy);
  l.Data(41484, kUndefined, t.spatialFrequencyResponse);
  l.Rational(41486, t.focalPlaneXResolution);
  l.Rational(41487, t.focalPlaneYResolution);
  l.Short(41488, t.focalPlaneResolutionUnit);
  if (t.subjectLocation) l.Shorts(41492, {(*t.subjectLocation)[0], (*t.subjectLocation)[1]});
  l.Rational(41493, t.exposureIndex);
  l.Short(41495, t.sensingMethod);
  l.Byte(41728, t.fileSource);
  l.Byte(41729, t.sceneType);
  l.Data(41730, kUndefined, t.cfaPattern);
  return std::move(l.entries);
}

ExifSegment BuildExifSegment(const ExifTags& tags, uint16_t width, uint16_t height) {
  ExifSegment segment;
  std::vector<ExifEntry> entries = ExifEntries(tags, width, height);
  // A longer segment would wrap its 16-bit length and corrupt the file. The
  // maker note goes first: it is opaque and its inner offsets would not
  // survive truncation anyway.
  auto drop = [&](std::vector<ExifEntry>::iterator it) {
    segment.droppedTags.push_back(it->tag);
    entries.erase(it);
  };
  if (SegmentLength(entries) > kMaxSegmentLength) {
    auto note = std::find_if(entries.begin(), entries.end(), [](const ExifEntry& e) { return e.tag == 37500; });
    if (note != entries.end()) drop(note);
  }
  while (SegmentLength(entries) > kMaxSegmentLength) {
    auto largest = entries.end();
    for (auto it = entries.begin(); it != entries.end(); ++it)
      if (Droppable(*it) && (largest == entries.end() || it->value.size() > largest->value.size())) largest = it;
    drop(largest);
  }

  const uint32_t n = uint32_t(entries.size());
  const uint32_t length = SegmentLength(entries);
  lm::ByteWriter head(lm::ByteOrder::Big);
  head.U16(0xFFE1).U16(uint16_t(length)).Bytes("Exif", 4).U16(0);
  lm::ByteWriter tiff(lm::ByteOrder::Little);
  tiff.Bytes("II", 2).U16(42).U32(8);
  tiff.U16(1).U16(34665).U16(kLong).U32(1).U32(26).U32(0);
  tiff.U16(uint16_t(n));
  lm::ByteWriter values(lm::ByteOrder::Little);
  for (const auto& e : entries) {
    tiff.U16(e.tag).U16(e.type).U32(e.count);
    if (e.value.size() > 4) {
      tiff.U32(uint32_t(32 + 12 * n + values.size()));
      values.Bytes(e.value.data(), e.value.size());
    } else {
      tiff.Bytes(e.value.data(), e.value.size()).Zeros(4 - e.value.size());
    }
  }
  tiff.U32(0);
  segment.bytes = head.Take();
  segment.bytes.insert(segment.bytes.end(), tiff.bytes().begin(), tiff.bytes().end());
  segment.bytes.insert(segment.bytes.end(), values.bytes().begin(), values.bytes().end());
  return segment;
}

}  // namespace lm::rasterport::jpeg
