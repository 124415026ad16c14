#include "stored_form.h"

#include <algorithm>
#include <cstring>

#include "curve_text_make.h"
#include "sdk/font_records.h"
#include "sdk/matrix.h"
#include "sdk/messages.h"
#include "sdk/path_records.h"
#include "sdk/sdk.h"
#include "sdk/services/transform_service.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

uint32_t StoredLong(const std::byte* at, bool swapped = false) {
  uint32_t value;
  std::memcpy(&value, at, 4);
  return swapped ? __builtin_bswap32(value) : value;
}
int16_t StoredWord(const std::byte* at, bool swapped = false) {
  uint16_t value;
  std::memcpy(&value, at, 2);
  return int16_t(swapped ? __builtin_bswap16(value) : value);
}
void PutStoredLong(std::vector<std::byte>* out, uint32_t value) {
  const auto* bytes = reinterpret_cast<const std::byte*>(&value);
  out->insert(out->end(), bytes, bytes + 4);
}

// The record at `at` is as large as its own counts ask: its tables with
// the slack the size rule gives, at most a block step more.
bool RecordSizeMatchesHeader(const std::byte* at, uint32_t recordSize, bool swapped) {
  const int64_t styles = StoredWord(at + offsetof(CurveTextHeader, charArrayOffset), swapped);
  const int64_t characters = StoredWord(at + offsetof(CurveTextHeader, numOfCharacters), swapped);
  if (styles < 0 || characters < 0) return false;
  const int64_t need = CurveTextNeed(int32_t(styles), int32_t(characters));
  return recordSize >= kHeaderSize && need <= recordSize && recordSize <= need + kBlockStep;
}

bool HasTrailerMark(const std::byte* block, uint32_t size, bool swapped) {
  return size >= 4 + kHeaderSize + kStoredTrailerSize &&
         StoredLong(block + size - kStoredTrailerSize, swapped) == kStoredFormMark;
}

// The size word of the older form names a record that fits before the
// points that run to the end of the block.
bool IsRecordAndPath(const std::byte* block, uint32_t size, bool swapped) {
  if (size < 4 + kHeaderSize) return false;
  const uint32_t recordSize = StoredLong(block, swapped);
  return recordSize <= size - 4 && RecordSizeMatchesHeader(block + 4, recordSize, swapped);
}

// With the matrix, the last 16 bytes of the path part are the marker that
// repeats the size of the points.
bool EndsWithTransform(const std::byte* path, uint32_t pathPart, bool swapped) {
  return pathPart >= kStoredTransformSize + sizeof(PointBlockHeader) &&
         StoredLong(path + pathPart - 16, swapped) == kStoredFormMark;
}

const char* CheckPointList(const std::byte* path, uint32_t size) {
  if (size < sizeof(PointBlockHeader)) return "the path's point list is cut short";
  const int64_t count = int32_t(StoredLong(path + 4));
  if (count < 0 || int64_t(sizeof(PointBlockHeader)) + 8 * count != int64_t(size)) {
    return "the path's point count does not fit its point list";
  }
  return nullptr;
}

const char* ReadFullLayout(const std::byte* block, uint32_t size, StoredFormLayout* layout) {
  const std::byte* trailer = block + size - kStoredTrailerSize;
  const uint64_t recordSize = StoredLong(block), pathPart = StoredLong(trailer + 4);
  const uint64_t fontsFrom = StoredLong(trailer + 8), fonts = StoredLong(trailer + 12);
  if (4 + recordSize + pathPart + kStoredFontSize * fonts + kStoredTrailerSize != size) {
    return "the trailer's sizes do not add up to the block";
  }
  if (fontsFrom != recordSize + pathPart) return "the trailer's font table offset is not after the path";
  layout->kind = StoredFormKind::kFull;
  layout->recordAt = 4, layout->recordSize = uint32_t(recordSize);
  layout->pathAt = uint32_t(4 + recordSize), layout->pathSize = uint32_t(pathPart);
  const std::byte* path = block + layout->pathAt;
  if (EndsWithTransform(path, uint32_t(pathPart), false)) {
    if (StoredLong(path + pathPart - 12) != pathPart - kStoredTransformSize) {
      return "the transform marker's path size is not the trailer's";
    }
    layout->transformed = true;
    layout->pathSize = uint32_t(pathPart - kStoredTransformSize);
  }
  layout->fontsAt = uint32_t(4 + fontsFrom), layout->fontCount = uint32_t(fonts);
  return nullptr;
}

FontDescription DescriptionOfFont(int16_t number) {
  FontDescription description{};
  uint8_t name[256] = {};
  Host().GetFontName(number, name);
  // A font the list does not know is stored as the first font.
  if (name[0] == 0 && number != 1) return DescriptionOfFont(1);
  description.fontNumber = number;
  description.technology = Host().GetFontTechnology(number);
  const uint8_t length = std::min<uint8_t>(name[0], sizeof description.name - 1);
  description.name[0] = length;
  std::memcpy(description.name + 1, name + 1, length);
  return description;
}

// The path's own points: a polygon's as it keeps them, any other path's as
// the text runs along them.
MemBlock StoredPathPoints(ObjectRef path) {
  if (Host().GetObjectKind(path) == kObjectPolygon) {
    if (MemBlock own = Host().GetObjectPoints(path, 1)) return own;
  }
  return PathPointsOf(path);
}

void SwapLongs(std::byte* at, uint32_t count) {
  for (uint32_t i = 0; i < count; ++i) {
    uint32_t value;
    std::memcpy(&value, at + 4 * i, 4);
    Host().SwapLong(&value);
    std::memcpy(at + 4 * i, &value, 4);
  }
}

// The matrix holds eight-byte numbers: each turns around whole.
void SwapMatrix(std::byte* at) {
  for (int i = 0; i < 9; ++i) std::reverse(at + 8 * i, at + 8 * i + 8);
}

}  // namespace

const char* ReadStoredFormLayout(const std::byte* block, uint32_t size, StoredFormLayout* layout) {
  *layout = {};
  if (block == nullptr) return "the stored form is empty";
  if (HasTrailerMark(block, size, false)) {
    if (const char* why = ReadFullLayout(block, size, layout)) return why;
  } else if (IsRecordAndPath(block, size, false)) {
    layout->kind = StoredFormKind::kRecordAndPath;
    layout->recordAt = 4, layout->recordSize = StoredLong(block);
    layout->pathAt = 4 + layout->recordSize, layout->pathSize = size - layout->pathAt;
  } else {
    layout->recordSize = size;
  }
  if (const char* why = CheckCurveTextBlock(block + layout->recordAt, layout->recordSize, true)) return why;
  if (layout->kind == StoredFormKind::kRecord) return nullptr;
  if (const char* why = CheckPointList(block + layout->pathAt, layout->pathSize)) return why;
  if (layout->kind == StoredFormKind::kFull) {
    const std::byte* record = block + layout->recordAt;
    const int32_t styles = StoredWord(record + offsetof(CurveTextHeader, charArrayOffset));
    for (int32_t i = 0; i < styles; ++i) {
      const int16_t font = StoredWord(record + kHeaderSize + size_t(i) * kStyleSize +
                                      offsetof(CurveTextStyleElement, style) + offsetof(TextStyle, font));
      if (font < 0 || uint32_t(font) >= layout->fontCount) return "a style's font is not in the font table";
    }
  }
  return nullptr;
}

int16_t BuildStoredForm(ObjectRef object, std::vector<std::byte>* out) {
  auto* curve = static_cast<CurveTextRecord*>(Host().GetObjectRecord(object));
  const uint32_t recordSize = Host().GetPluginObjectDataSize(object);
  if (curve == nullptr || CheckCurveTextBlock(curve, recordSize, false) != nullptr) return int16_t(kResultRefused);
  // An object that lost its path keeps an empty point list: the document
  // is still written, and the text keeps its placed characters.
  const ObjectRef path = PathOfCurveText(object);
  MemBlock points = path != -1 ? StoredPathPoints(path) : nullptr;
  const int32_t count = points != nullptr ? PointBlockCount(points) : 0;
  Matrix matrix{};
  TransformService* transforms = Services().transform;
  const bool transformed = path != -1 && transforms != nullptr && transforms->HasObjectTransform(path) != 0 &&
                           transforms->GetEffectiveTransform(path, &matrix) != 0;

  std::vector<std::byte> record(reinterpret_cast<const std::byte*>(curve),
                                reinterpret_cast<const std::byte*>(curve) + recordSize);
  auto* copy = reinterpret_cast<CurveTextRecord*>(record.data());
  RewindStoredReferences();
  WalkStyleReferences(curve, kWalkCollectStored);
  RewindStoredReferences();
  WalkStyleReferences(copy, kWalkPutStored);
  // One table place per distinct font, in the order the styles first use them.
  std::vector<int16_t> fonts;
  CurveTextStyleElement* styles = StyleTable(copy);
  for (int32_t i = 0; i < copy->charArrayOffset; ++i) {
    int16_t& font = styles[i].style.font;
    auto found = std::find(fonts.begin(), fonts.end(), font);
    if (found == fonts.end()) found = fonts.insert(fonts.end(), font);
    font = int16_t(found - fonts.begin());
  }

  const uint32_t pathSize = uint32_t(sizeof(PointBlockHeader) + 8 * size_t(count));
  const uint32_t pathPart = pathSize + (transformed ? kStoredTransformSize : 0);
  out->clear();
  out->reserve(4 + recordSize + pathPart + kStoredFontSize * fonts.size() + kStoredTrailerSize);
  PutStoredLong(out, recordSize);
  out->insert(out->end(), record.begin(), record.end());
  if (points != nullptr) {
    const auto* first = static_cast<const std::byte*>(points);
    out->insert(out->end(), first, first + pathSize);
    Host().FreeMemBlock(points);
  } else {
    PutStoredLong(out, 0);
    PutStoredLong(out, 0);
  }
  if (transformed) {
    const auto* first = reinterpret_cast<const std::byte*>(&matrix);
    out->insert(out->end(), first, first + sizeof matrix);
    for (uint32_t word : {kStoredFormMark, pathSize, 0u, 0u}) PutStoredLong(out, word);
  }
  for (int16_t font : fonts) {
    const FontDescription description = DescriptionOfFont(font);
    const auto* first = reinterpret_cast<const std::byte*>(&description);
    out->insert(out->end(), first, first + sizeof description);
  }
  for (uint32_t word : {kStoredFormMark, pathPart, recordSize + pathPart, uint32_t(fonts.size())}) {
    PutStoredLong(out, word);
  }
  return 0;
}

void ResolveStoredFonts(CurveTextRecord* record, const std::byte* fonts, uint32_t count) {
  CurveTextStyleElement* styles = StyleTable(record);
  for (int32_t i = 0; i < record->charArrayOffset; ++i) {
    int16_t& font = styles[i].style.font;
    if (font < 0 || uint32_t(font) >= count) {
      font = 1;
      continue;
    }
    FontDescription description;
    std::memcpy(&description, fonts + size_t(font) * kStoredFontSize, sizeof description);
    int16_t number = Host().FindFontByDescription(&description);
    if (number == 0) number = Host().AddFontByDescription(&description);
    font = number != 0 ? number : 1;
  }
}

bool SwapStoredForm(void* data, uint32_t size, bool foreign) {
  if (data == nullptr) return false;
  // The stored form's own bytes, swapped in place.
  auto* block = static_cast<std::byte*>(data);
  const bool full = HasTrailerMark(block, size, foreign);
  if (!full && !IsRecordAndPath(block, size, foreign)) return SwapCurveTextBlock(block, size, foreign);
  const uint64_t recordSize = StoredLong(block, foreign);
  uint64_t pathPart = size - 4 - recordSize, fonts = 0;
  std::byte* trailer = block + size - kStoredTrailerSize;
  if (full) {
    pathPart = StoredLong(trailer + 4, foreign), fonts = StoredLong(trailer + 12, foreign);
    if (4 + recordSize + pathPart + kStoredFontSize * fonts + kStoredTrailerSize != size) return false;
  }
  std::byte* path = block + 4 + recordSize;
  const bool transformed = full && EndsWithTransform(path, uint32_t(pathPart), foreign);
  if (!SwapCurveTextBlock(block + 4, uint32_t(recordSize), foreign)) return false;
  SwapLongs(block, 1);
  const uint64_t pathSize = transformed ? pathPart - kStoredTransformSize : pathPart;
  SwapLongs(path, uint32_t(pathSize / 4));
  if (transformed) {
    SwapMatrix(path + pathSize);
    SwapLongs(path + pathSize + 72, 4);
  }
  if (!full) return true;
  std::byte* font = path + pathPart;
  for (uint64_t i = 0; i < fonts; ++i, font += kStoredFontSize) {
    for (int w = 0; w < 4; ++w) {
      uint16_t value;
      std::memcpy(&value, font + 2 * w, 2);
      Host().SwapShort(&value);
      std::memcpy(font + 2 * w, &value, 2);
    }
  }
  SwapLongs(trailer, 4);
  return true;
}

}  // namespace lm::pathglyph
