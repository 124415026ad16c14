#include "coders/tiff_reader.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <set>

#include "coders/tiff_options.h"
#include "sdk/byte_order.h"

namespace lm::rasterport {
namespace {

constexpr uint16_t kTypeByte = 1, kTypeShort = 3, kTypeLong = 4;

// Reads exactly `count` bytes at `position`, refusing any range outside the source.
int32_t ReadAt(TiffSource& source, uint64_t position, void* buffer, uint64_t count) {
  const uint64_t size = source.Size();
  if (position > size || count > size - position) return kTiffBad;
  if (count == 0) return 0;
  return source.Read(position, buffer, uint32_t(count));
}

uint16_t Value16(const uint8_t* p, uint16_t order) { return order == kTiffBigEndian ? LoadBE16(p) : LoadLE16(p); }
uint32_t Value32(const uint8_t* p, uint16_t order) { return order == kTiffBigEndian ? LoadBE32(p) : LoadLE32(p); }

int32_t Read16(TiffSource& source, uint64_t position, uint16_t order, uint16_t* value) {
  uint8_t bytes[2];
  if (int32_t e = ReadAt(source, position, bytes, 2)) return e;
  *value = Value16(bytes, order);
  return 0;
}
int32_t Read32(TiffSource& source, uint64_t position, uint16_t order, uint32_t* value) {
  uint8_t bytes[4];
  if (int32_t e = ReadAt(source, position, bytes, 4)) return e;
  *value = Value32(bytes, order);
  return 0;
}

}  // namespace

int32_t MemoryTiffSource::ReadBytes(uint64_t position, void* buffer, uint32_t count) {
  std::memcpy(buffer, bytes_ + position, count);
  return 0;
}

TiffDirectory::~TiffDirectory() {
  // Unlinks the chain first so that a long chain is not destroyed recursively.
  std::unique_ptr<TiffDirectory> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

bool TiffDirectory::NothingToRead() const {
  if (!HasFlags(kTiffSkipMainChannels)) return false;
  switch (photometric) {
    case 2: return samplesPerPixel < 4;
    case 3: return samplesPerPixel < 2;
    case 5: return samplesPerPixel < 5;
    default: return photometric <= 1;
  }
}

int32_t TiffDirectory::ReadEntries(TiffSource& source) {
  const uint64_t at = base + offset;
  if (int32_t e = Read16(source, at, byteOrder, &entryCount)) return e;
  // The whole table must lie in the source before any entry is read.
  if (at + 2 + uint64_t(entryCount) * 12 > source.Size()) return kTiffBad;
  for (uint32_t i = 0; i < entryCount; ++i) {
    if (int32_t e = ParseEntry(source, at + 2 + uint64_t(i) * 12)) return e;
  }
  return 0;
}

int32_t TiffDirectory::ParseEntry(TiffSource& source, uint64_t entry) {
  uint8_t raw[12];
  if (int32_t e = ReadAt(source, entry, raw, 12)) return e;
  const uint16_t tag = Value16(raw, byteOrder), type = Value16(raw + 2, byteOrder);
  const uint32_t count = Value32(raw + 4, byteOrder);
  const uint8_t* field = raw + 8;
  const uint64_t fieldPosition = entry + 8;
  const uint32_t pointed = Value32(field, byteOrder);
  // Where `count` values of `size` bytes lie: in the value field when they fit.
  const auto where = [&](uint32_t size) { return uint64_t(count) * size <= 4 ? fieldPosition : base + pointed; };
  const auto shortOrLong = [&](uint32_t& out) {
    if (type == kTypeShort) {
      out = Value16(field, byteOrder);
    } else if (type == kTypeLong) {
      out = Value32(field, byteOrder);
    } else {
      return kTiffBad;
    }
    return 0;
  };
  // The first of count SHORT values (at most 255, all equal when `equal`).
  const auto shorts = [&](uint16_t& out, bool equal) -> int32_t {
    if (count == 0 || count > 255) return kTiffBad;
    uint8_t values[255 * 2];
    const uint32_t read = equal ? count : 1;
    if (int32_t e = ReadAt(source, where(2), values, uint64_t(read) * 2)) return e;
    const uint16_t first = Value16(values, byteOrder);
    for (uint32_t k = 1; k < read; ++k)
      if (Value16(values + 2 * k, byteOrder) != first) return kTiffBad;
    out = first;
    return 0;
  };
  switch (tag) {
    case 256: return shortOrLong(imageWidth);
    case 257: return shortOrLong(imageLength);
    case 278: return shortOrLong(rowsPerStrip);
    case 322: return shortOrLong(tileWidth);
    case 323: {
      const int32_t e = shortOrLong(tileLength);
      if (e == 0) rowsPerStrip = tileLength;
      return e;
    }
    case 258:
      if (type != kTypeShort) return kTiffBad;
      return shorts(bitsPerSample, true);
    case 259: compression = Value16(field, byteOrder); return 0;
    case 262: photometric = Value16(field, byteOrder); return 0;
    case 277: samplesPerPixel = Value16(field, byteOrder); return 0;
    case 296: resolutionUnit = Value16(field, byteOrder); return 0;
    case 317: predictor = Value16(field, byteOrder); return 0;
    case 332: inkSet = Value16(field, byteOrder); return 0;
    case 266:
    case 274:
    case 284: {
      uint16_t value = 1;
      const int32_t e = type == kTypeShort ? shorts(value, false) : (value = Value16(field, byteOrder), 0);
      if (e != 0) return e;
      (tag == 266 ? fillOrder : tag == 274 ? orientation : planarConfiguration) = value;
      return 0;
    }
    case 273:
    case 324:
    case 279:
    case 325: {
      if (type != kTypeShort && type != kTypeLong) return kTiffBad;
      const uint32_t size = type == kTypeShort ? 2 : 4;
      const uint64_t position = where(size);
      if (position + uint64_t(count) * size > source.Size()) return kTiffBad;
      if (tag == 273 || tag == 324) {
        offsetsPosition = position, offsetSize = size, offsetCount = count;
      } else {
        byteCountsPosition = position, byteCountSize = size, byteCountCount = count;
      }
      return 0;
    }
    case 282:
    case 283: {
      uint8_t rational[8];
      if (int32_t e = ReadAt(source, base + pointed, rational, 8)) return e;
      const uint32_t numerator = Value32(rational, byteOrder), denominator = Value32(rational + 4, byteOrder);
      if (denominator == 0) return kTiffBad;
      (tag == 282 ? xResolution : yResolution) = float(double(numerator) / double(denominator));
      return 0;
    }
    case 320:
      colorMapOffset = pointed;
      colorMapCount = count;
      return 0;
    case 336: {
      if (type != kTypeByte && type != kTypeShort) return kTiffBad;
      const uint32_t size = type == kTypeByte ? 1 : 2;
      const uint32_t read = count == 2 ? 2 : std::min<uint32_t>(count, 8);
      uint8_t values[16] = {};
      if (int32_t e = ReadAt(source, where(size), values, uint64_t(read) * size)) return e;
      uint16_t* target = count == 2 ? dotRange.data() : inkDotRanges.data();
      for (uint32_t k = 0; k < read; ++k) target[k] = size == 1 ? values[k] : Value16(values + 2 * k, byteOrder);
      return 0;
    }
    case 34377: return ReadPhotoshop(source, uint64_t(count) <= 4 ? uint32_t(fieldPosition - base) : pointed, count);
    case 34665:
      // The sub-directory's own pointer to itself would never end.
      if (inExif_) return 0;
      return ReadExifDirectory(source, pointed);
    default: break;
  }
  if (const ExifField* known = FindExifField(tag); known != nullptr && exif != nullptr)
    return ReadExifValue(source, *known, type, count, fieldPosition);
  return 0;
}

int32_t TiffDirectory::ReadPhotoshop(TiffSource& source, uint32_t at, uint32_t count) {
  uint64_t position = base + at;
  if (position > source.Size() || count > source.Size() - position) return kTiffBad;
  uint64_t remaining = count;
  while (remaining >= 12) {
    uint8_t header[12];
    if (int32_t e = ReadAt(source, position, header, 12)) return e;
    if (std::memcmp(header, "8BIM", 4) != 0) break;
    const uint16_t id = LoadBE16(header + 4);
    const uint32_t size = LoadBE32(header + 8);
    if (size > remaining - 12) break;
    try {
      if (id == 1006) {
        alphaNames.assign(size, 0);
        if (int32_t e = ReadAt(source, position + 12, alphaNames.data(), size)) return e;
        hasAlphaNames = true;
      } else if (id == 1007) {
        std::vector<uint8_t> data(size);
        if (int32_t e = ReadAt(source, position + 12, data.data(), size)) return e;
        displayInfo.assign(size / 14, TiffDisplayInfo{});
        for (size_t r = 0; r < displayInfo.size(); ++r) {
          const uint8_t* p = data.data() + r * 14;
          TiffDisplayInfo& info = displayInfo[r];
          info.colorSpace = LoadBE16(p);
          for (int k = 0; k < 4; ++k) info.components[size_t(k)] = LoadBE16(p + 2 + 2 * k);
          info.opacity = LoadBE16(p + 10);
          info.kind = p[12];
        }
        hasDisplayInfo = true;
      }
    } catch (const std::bad_alloc&) {
      return kTiffNoRoom;
    }
    const uint64_t step = 12 + uint64_t(size) + (size & 1);
    if (step >= remaining) break;
    remaining -= step;
    position += step;
  }
  return 0;
}

int32_t TiffDirectory::ReadExifDirectory(TiffSource& source, uint32_t at) {
  // A second pointer replaces (and frees) the record of the first.
  exif.reset(new (std::nothrow) ExifRecord());
  if (exif == nullptr) return kTiffNoRoom;
  const uint64_t position = base + at;
  uint16_t count = 0;
  if (int32_t e = Read16(source, position, byteOrder, &count)) return e;
  if (position + 2 + uint64_t(count) * 12 > source.Size()) return kTiffBad;
  inExif_ = true;
  int32_t result = 0;
  for (uint32_t i = 0; i < count && result == 0; ++i) result = ParseEntry(source, position + 2 + uint64_t(i) * 12);
  inExif_ = false;
  return result;
}

int32_t TiffDirectory::ReadExifValue(TiffSource& source, const ExifField& field, uint16_t type, uint32_t count,
                                     uint64_t valueField) {
  ExifRecord& record = *exif;
  uint8_t fieldBytes[4];
  if (int32_t e = ReadAt(source, valueField, fieldBytes, 4)) return e;
  const uint64_t pointed = base + Value32(fieldBytes, byteOrder);
  const auto where = [&](uint64_t bytes) { return bytes <= 4 ? valueField : pointed; };
  uint8_t* fixed = record.fixed.data();
  switch (field.kind) {
    case ExifValueKind::kBytes: {
      // Only the field's width is kept; a text keeps its closing NUL.
      const bool text = field.presence == kNoPresenceByte;
      const uint32_t n = std::min<uint32_t>(count, text ? field.width - 1u : field.width);
      if (int32_t e = ReadAt(source, where(count), fixed + field.offset, n)) return e;
      if (text) std::memset(fixed + field.offset + n, 0, field.width - n);
      break;
    }
    case ExifValueKind::kShorts: {
      const uint32_t n = std::min<uint32_t>(count, field.width / 2u);
      uint8_t values[4];
      if (int32_t e = ReadAt(source, where(uint64_t(count) * 2), values, uint64_t(n) * 2)) return e;
      for (uint32_t k = 0; k < n; ++k) StoreLE16(fixed + field.offset + 2 * k, Value16(values + 2 * k, byteOrder));
      break;
    }
    case ExifValueKind::kShortOrLong:
      if (type == kTypeShort) {
        StoreLE32(fixed + field.offset, Value16(fieldBytes, byteOrder));
      } else if (type == kTypeLong) {
        StoreLE32(fixed + field.offset, Value32(fieldBytes, byteOrder));
      } else {
        return kTiffBad;
      }
      break;
    case ExifValueKind::kRational:
    case ExifValueKind::kSignedRational: {
      uint8_t rational[8];
      if (int32_t e = ReadAt(source, pointed, rational, 8)) return e;
      StoreLE32(fixed + field.offset, Value32(rational, byteOrder));
      StoreLE32(fixed + field.offset + 4, Value32(rational + 4, byteOrder));
      break;
    }
    case ExifValueKind::kPart:
    case ExifValueKind::kShortsPart: {
      const bool shorts = field.kind == ExifValueKind::kShortsPart;
      const uint64_t bytes = uint64_t(count) * (shorts ? 2 : 1);
      const uint64_t position = where(bytes);
      if (position > source.Size() || bytes > source.Size() - position) return kTiffBad;
      std::vector<uint8_t> part;
      try {
        part.resize(size_t(bytes));
      } catch (const std::bad_alloc&) {
        return kTiffBad;
      }
      if (int32_t e = ReadAt(source, position, part.data(), bytes)) return e;
      if (shorts) {
        for (size_t k = 0; k + 1 < part.size(); k += 2) StoreLE16(part.data() + k, Value16(part.data() + k, byteOrder));
      }
      record.SetPart(ExifPart(field.offset), std::move(part));
      break;
    }
  }
  if (field.presence != kNoPresenceByte) fixed[field.presence] = 1;
  return 0;
}

int32_t TiffReader::WalkTo(TiffSource& source, uint16_t index, uint64_t base, uint32_t* offset, uint16_t* order) {
  *offset = 0;
  uint8_t header[8];
  if (ReadAt(source, base, header, 8) != 0) return kTiffBad;
  const int32_t code = TiffByteOrderCode(header);
  if (code < 0) return kTiffBad;
  *order = uint16_t(code);
  const uint16_t version = Value16(header + 2, *order);
  // A BigTIFF (8-byte offsets) is read by the imaging library alone: its
  // pictures stay as the library reads them, without extra samples.
  if (version == 43) return kTiffUnsupported;
  if (version != 42) return kTiffBad;
  uint32_t at = Value32(header + 4, *order);
  // A directory met again ends the chain: a loop cannot spin.
  std::set<uint32_t> visited;
  while (at != 0 && index != 0) {
    if (!visited.insert(at).second) return 0;
    if (--index == 0) {
      *offset = at;
      return 0;
    }
    uint16_t count = 0;
    if (int32_t e = Read16(source, base + at, *order, &count)) return e;
    if (int32_t e = Read32(source, base + at + 2 + uint64_t(count) * 12, *order, &at)) return e;
  }
  return 0;
}

int32_t TiffReader::ReadOwnDirectory(TiffSource& source, uint16_t index, uint64_t base,
                                     std::unique_ptr<TiffDirectory>* found) {
  found->reset();
  uint32_t at = 0;
  uint16_t order = 0;
  if (int32_t e = WalkTo(source, index, base, &at, &order)) return e;
  if (at == 0) return 0;
  found->reset(new (std::nothrow) TiffDirectory(base, at, order));
  if (*found == nullptr) return kTiffNoRoom;
  (*found)->options = options_ & (kTiffSkipMainChannels | kTiffIntoExistingImage | kTiffOptionEight);
  return (*found)->ReadEntries(source);
}

int32_t TiffReader::ReadDirectory(TiffSource& source, uint16_t index, uint64_t base) {
  std::unique_ptr<TiffDirectory> directory;
  const int32_t result = ReadOwnDirectory(source, index, base, &directory);
  if (directory != nullptr) {
    std::unique_ptr<TiffDirectory>* end = &first_;
    while (*end != nullptr) end = &(*end)->next;
    *end = std::move(directory);
  }
  return result;
}

TiffDirectory* TiffReader::Directory(uint32_t n) const {
  if (n == 0) return nullptr;
  TiffDirectory* at = first_.get();
  while (at != nullptr && --n != 0) at = at->next.get();
  return at;
}

std::string TiffAlphaName(const TiffDirectory& directory, uint32_t n, size_t* walk) {
  const std::vector<uint8_t>& names = directory.alphaNames;
  if (directory.hasAlphaNames && *walk < names.size()) {
    const size_t length = names[*walk];
    const size_t start = *walk + 1;
    const size_t available = std::min(length, names.size() - std::min(start, names.size()));
    *walk = start + length;
    return std::string(reinterpret_cast<const char*>(names.data()) + start, std::min<size_t>(available, 63));
  }
  char text[32];
  std::snprintf(text, sizeof text, "Alpha #%u", unsigned(n));
  return text;
}

TiffChannelLook TiffOverlay(const TiffDirectory& directory, uint32_t n) {
  TiffChannelLook look;
  if (!directory.hasDisplayInfo || n == 0 || n > directory.displayInfo.size()) return look;
  const TiffDisplayInfo& info = directory.displayInfo[n - 1];
  look.showsMaskedAreas = info.kind != 0 ? 1 : 0;
  look.red = uint8_t(info.components[0] >> 8);
  look.green = uint8_t(info.components[1] >> 8);
  look.blue = uint8_t(info.components[2] >> 8);
  look.opacity = uint8_t(std::min<uint32_t>(info.opacity, 100) * 255 / 100);
  return look;
}

}  // namespace lm::rasterport
