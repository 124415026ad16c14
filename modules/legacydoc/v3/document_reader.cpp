// The section readers of version 3 documents. Every read asks the pipe for
// an exact count and the first failure stops the sequence; sizes taken from
// the file are held to what the file can still hold, so a damaged size never
// becomes a huge allocation or a read outside a block.
#include "v3/document_reader.h"

#include <algorithm>
#include <cstring>
#include <optional>

#include "sdk/byte_order.h"
#include "shell/module_globals.h"
#include "storage/disk_file.h"
#include "v3/decompression_pipe.h"
#include "v3/reader_texts.h"

namespace lm::legacydoc {
namespace {

// A compressed unit never expands more than 120 bytes per 2 stored bytes.
constexpr uint64_t kMaxExpansion = 64;

int16_t InitPlain(CStorage& storage) { return storage.IStorage(0, 0); }

int16_t InitDual(CDualArray& array, int32_t fixedSize) { return array.IDualArray(fixedSize, 8, 0); }

}  // namespace

// The pipe the sections come through, with what the file can still hold.
struct DocumentReader::Section {
  CInputPipe& in;
  CInputPipe& file;
  uint32_t fileLength;
  bool compressed;

  bool Affordable(int64_t size) const {
    if (size < 0) return false;
    const uint64_t left = fileLength - std::min(fileLength, file.BytesRead());
    return uint64_t(size) <= (compressed ? left * kMaxExpansion : left);
  }
  int16_t Into(CStorage& storage, int64_t size) {
    if (!Affordable(size)) return kStatusEndOfData;
    if (const int16_t status = storage.SetSize(int32_t(size)); status != kStatusOk) return status;
    return size == 0 ? kStatusOk : in.Read(storage.GetPtr(), uint32_t(size));
  }
  int16_t Skip(int64_t size) { return Affordable(size) ? in.Read(nullptr, uint32_t(size)) : kStatusEndOfData; }
  // A new element of `array` with `fixed` as its fixed part and `size` bytes
  // of data from the pipe.
  int16_t Element(CDualArray& array, const void* fixed, int64_t size) {
    if (!Affordable(size)) return kStatusEndOfData;
    int32_t n = 0;
    if (const int16_t status = array.Add(n); status != kStatusOk) return status;
    std::memcpy(array.GetPtr(n), fixed, size_t(array.GetElementSize()));
    if (size == 0) return kStatusOk;
    if (const int16_t status = array.SetSize(n, int32_t(size)); status != kStatusOk) return status;
    return in.Read(array.GetDataPtr(n), uint32_t(size));
  }
};

DocumentReader::DocumentReader() {
  for (CStorage* storage : {&blockSizes_, &objectTable_, &objectData_, &scales_, &patterns_, &colorTable_, &block96_,
                            &block486_, &block350_, &tagDirectory_, &tagHeap_}) {
    InitPlain(*storage);
  }
  InitDual(segments_, kSegmentEntrySize);
  InitDual(layers_, kLayerRecordSize);
  InitDual(extraBlocks_, 4);
  InitDual(clusters_, 4);
}

int32_t DocumentReader::SegmentCount() const { return int32_t(LoadLE32(record_ + 0)); }
int16_t DocumentReader::ObjectCount() const { return int16_t(LoadLE16(record_ + 170)); }
int16_t DocumentReader::LayerCount() const { return int16_t(LoadLE16(record_ + 208)); }
int16_t DocumentReader::PatternCount() const { return int16_t(LoadLE16(record_ + 112)); }

double DocumentReader::GridFactor() const {
  const double factor = DecodeExtendedReal(record_ + 86);
  return factor == 0 ? 0.5 : factor;
}

ReadOutcome DocumentReader::ReadFile(FileSpec file) {
  CFileInputPipe pipe;
  uint32_t length = 0;
  if (const int16_t status = pipe.IFileInputPipeExt(file, &length); status != kStatusOk) return {status, 0, true};
  return Read(pipe, length);
}

ReadOutcome DocumentReader::Read(CInputPipe& file, uint32_t fileLength) {
  uint8_t bytes[kFileHeaderSize];
  if (const int16_t status = file.Read(bytes, sizeof bytes); status != kStatusOk) return {status, 0, false};
  header_ = ParseFileHeader(bytes);
  switch (CheckFileHeader(header_)) {
    case HeaderCheck::kAccepted: break;
    case HeaderCheck::kTooOld:
      return {1, header_.windows ? kTextUnsupportedWindowsVersion : kTextEarlierThanVersion3, true};
    case HeaderCheck::kNotRecognised: return {0, 0, false};
  }
  if (!header_.windows && header_.compression == 1) return {1, kTextMacCompressionType1, true};
  Section plain{file, file, fileLength, false};
  if (header_.windows) {
    if (header_.version > 105) {
      uint32_t preview = 0;
      if (const int16_t status = file.Read(&preview, 4); status != kStatusOk) return {status, 0, true};
      if (const int16_t status = plain.Skip(LoadLE32(&preview)); status != kStatusOk) return {status, 0, true};
    }
    if (const int16_t status = plain.Into(blockSizes_, kBlockSizeTableSize); status != kStatusOk) return {status};
  }
  if (const int16_t status = file.Read(record_, sizeof record_); status != kStatusOk) return {status, 0, true};
  if (!header_.windows) {
    Host().SwapRecordByTemplate(record_, record_, DocumentRecordTemplate(), sizeof record_);
    for (size_t at : {size_t(8), size_t(86), size_t(118)}) std::reverse(record_ + at, record_ + at + 10);
  }
  if (const int16_t status = plain.Skip(48); status != kStatusOk) return {status, 0, true};

  const bool compressed = header_.compression != 0;
  DecompressionPipe decompression;
  if (compressed) decompression.Init(&file, header_.windows ? 0 : 1, header_.windows ? header_.version : 107);
  CInputPipe& in = compressed ? static_cast<CInputPipe&>(decompression) : file;
  const int16_t status = ReadSections(in, file, fileLength);
  if (status != kStatusOk) return {status, 0, true};
  if (!header_.windows) ConvertMacintoshRecords();
  return {};
}

int16_t DocumentReader::ReadSections(CInputPipe& in, CInputPipe& file, uint32_t fileLength) {
  Section s{in, file, fileLength, &in != &file};
  const bool windows = header_.windows;
  if (const int16_t status = s.Into(objectTable_, header_.objectTableSize); status != kStatusOk) return status;

  if (!windows) {
    if (const int16_t status = s.Into(objectData_, header_.objectDataSize); status != kStatusOk) return status;
  } else {
    CStorage table;
    if (const int16_t status = InitPlain(table); status != kStatusOk) return status;
    if (const int16_t status = s.Into(table, header_.objectDataSize); status != kStatusOk) return status;
    const int32_t count = SegmentCount();
    if (count < 0 || int64_t(count) * kSegmentEntrySize > table.GetSize()) return kStatusRefused;
    for (int32_t i = 0; i < count; ++i) {
      uint8_t entry[kSegmentEntrySize];
      std::memcpy(entry, static_cast<uint8_t*>(table.GetPtr()) + i * kSegmentEntrySize, sizeof entry);
      StoreLE32(entry, 0);
      if (const int16_t status = s.Element(segments_, entry, int32_t(LoadLE32(entry + 8))); status != kStatusOk) {
        return status;
      }
    }
  }

  const int32_t layers = LayerCount();
  if (layers < 0 || int64_t(layers) * kLayerRecordSize > header_.layerSectionSize) return kStatusRefused;
  CStorage layerSection;
  if (const int16_t status = InitPlain(layerSection); status != kStatusOk) return status;
  if (const int16_t status = s.Into(layerSection, header_.layerSectionSize); status != kStatusOk) return status;
  for (int32_t i = 0; i < layers; ++i) {
    uint8_t layer[kLayerRecordSize];
    std::memcpy(layer, static_cast<uint8_t*>(layerSection.GetPtr()) + i * kLayerRecordSize, sizeof layer);
    if (!windows) Host().SwapRecordByTemplate(layer, layer, LayerRecordTemplate(), sizeof layer);
    const int32_t listSize = int32_t(LoadLE32(layer));
    StoreLE32(layer, 0);
    if (const int16_t status = s.Element(layers_, layer, listSize); status != kStatusOk) return status;
  }

  if (const int16_t status = s.Into(scales_, header_.scaleSectionSize); status != kStatusOk) return status;
  if (const int16_t status = s.Into(patterns_, int64_t(std::max<int16_t>(PatternCount(), 0)) * 8); status != 0) {
    return status;
  }
  if (const int16_t status = s.Into(colorTable_, kColorTableSize); status != kStatusOk) return status;
  if (const int16_t status = s.Skip(96); status != kStatusOk) return status;

  if (!windows) {
    for (int32_t size : header_.extraBlockSize) {
      if (const int16_t status = s.Element(extraBlocks_, &size, size); status != kStatusOk) return status;
    }
  } else {
    for (int32_t size : header_.extraBlockSize) {
      if (const int16_t status = s.Skip(size); status != kStatusOk) return status;
    }
    for (int i = 0; i < 32; ++i) {
      const int32_t size = int32_t(LoadLE32(static_cast<uint8_t*>(blockSizes_.GetPtr()) + 4 * i));
      if (const int16_t status = s.Element(extraBlocks_, &size, size); status != kStatusOk) return status;
    }
  }
  for (int i = 0; i < 20; ++i) {
    if (const int16_t status = s.Skip(int32_t(LoadLE32(record_ + 1686 + 4 * i))); status != kStatusOk) return status;
  }
  if (const int16_t status = s.Skip(486); status != kStatusOk) return status;
  if (const int16_t status = s.Into(block350_, 350); status != kStatusOk) return status;

  uint8_t sizes[kClusterSizeTableSize];
  if (const int16_t status = in.Read(sizes, sizeof sizes); status != kStatusOk) return status;
  if (!windows) SwapLongs(sizes, 6);
  for (int i = 0; i < 6; ++i) {
    const int32_t size = int32_t(LoadLE32(sizes + 4 * i));
    if (const int16_t status = s.Element(clusters_, &size, size); status != kStatusOk) return status;
  }

  if (windows) {
    for (CStorage* part : {&tagDirectory_, &tagHeap_}) {
      uint8_t size[4];
      if (const int16_t status = file.Read(size, 4); status != kStatusOk) return status;
      if (const int16_t status = s.Into(*part, int32_t(LoadLE32(size))); status != kStatusOk) return status;
    }
  }
  return kStatusOk;
}

void DocumentReader::ConvertMacintoshRecords() {
  for (int32_t n = 1; n < ObjectCount(); ++n) {
    if (uint8_t* record = RecordAt(n)) {
      Host().SwapRecordByTemplate(record, record, ObjectRecordTemplate(), kObjectRecordSize);
    }
  }
  for (int32_t n = 1; n <= layers_.Count(); ++n) {
    uint32_t bytes = 0;
    auto* list = const_cast<uint8_t*>(LayerList(n, &bytes));
    const int32_t entries = int16_t(LoadLE16(LayerAt(n) + 4));
    for (int32_t i = 1; i < entries && uint32_t(i) * 2 + 2 <= bytes; ++i) std::swap(list[2 * i], list[2 * i + 1]);
  }
  auto* colors = static_cast<uint8_t*>(colorTable_.GetPtr());
  for (uint32_t i = 0; colors != nullptr && i < kColorTableSize; i += 2) std::swap(colors[i], colors[i + 1]);
  const SwapTemplateEntry* templates[] = {DashRecordTemplate(), ColorEntryTemplate(), ArrowheadRecordTemplate(),
                                          ColorPairTemplate()};
  const uint32_t sizes[] = {60, 46, 34, 8};
  for (int block = 0; block < 4; ++block) {
    auto* bytes = static_cast<uint8_t*>(clusters_.GetDataPtr(block + 1));
    const uint32_t size = uint32_t(clusters_.GetSize(block + 1));
    for (uint32_t at = 0; bytes != nullptr && at + sizes[block] <= size; at += sizes[block]) {
      Host().SwapRecordByTemplate(bytes + at, bytes + at, templates[block], sizes[block]);
    }
  }
  auto* fonts = static_cast<uint8_t*>(clusters_.GetDataPtr(kFontListBlock));
  const uint32_t fontBytes = uint32_t(clusters_.GetSize(kFontListBlock));
  for (uint32_t at = 0; fonts != nullptr && at + kFontEntrySize <= fontBytes; at += kFontEntrySize) {
    std::swap(fonts[at], fonts[at + 1]);
    std::swap(fonts[at + 2], fonts[at + 3]);
  }
}

uint8_t* DocumentReader::RecordAt(int32_t n) {
  if (n < 1 || n >= ObjectCount()) return nullptr;
  const uint64_t at = header_.windows ? uint64_t(n / kRecordsPerSegment) * kTableSegmentSize +
                                            uint64_t(n % kRecordsPerSegment) * kObjectRecordSize
                                      : uint64_t(n) * kObjectRecordSize;
  if (at + kObjectRecordSize > uint64_t(objectTable_.GetSize())) return nullptr;
  return static_cast<uint8_t*>(objectTable_.GetPtr()) + at;
}

uint8_t* DocumentReader::DataOf(int32_t n, uint32_t* available) {
  const uint8_t* record = RecordAt(n);
  if (record == nullptr) return nullptr;
  const uint32_t offset = LoadLE32(record + 18);
  uint8_t* base = nullptr;
  uint32_t within = offset;
  uint32_t length = 0;
  if (header_.windows) {
    const int32_t segment = int32_t(offset >> 16) + 1;
    within = offset & 0xFFFF;
    if (segment > segments_.Count()) return nullptr;
    base = static_cast<uint8_t*>(segments_.GetDataPtr(segment));
    length = uint32_t(segments_.GetSize(segment));
  } else {
    base = static_cast<uint8_t*>(objectData_.GetPtr());
    length = uint32_t(objectData_.GetSize());
  }
  if (base == nullptr || within >= length) return nullptr;
  if (available != nullptr) *available = length - within;
  return base + within;
}

const uint8_t* DocumentReader::PatternAt(int32_t n) {
  const int64_t at = int64_t(n) * 8 - 6;
  if (n < 1 || at + 8 > patterns_.GetSize()) return nullptr;
  return static_cast<uint8_t*>(patterns_.GetPtr()) + at;
}

uint8_t* DocumentReader::LayerAt(int32_t n) {
  return n >= 1 && n <= layers_.Count() ? static_cast<uint8_t*>(layers_.GetPtr(n)) : nullptr;
}

const uint8_t* DocumentReader::LayerList(int32_t n, uint32_t* bytes) {
  if (LayerAt(n) == nullptr) return nullptr;
  if (bytes != nullptr) *bytes = uint32_t(layers_.GetSize(n));
  return static_cast<uint8_t*>(layers_.GetDataPtr(n));
}

}  // namespace lm::legacydoc
