#include "old_epsf_conversion.h"

#include <cstring>
#include <string>
#include <vector>

#include "epsf_frame.h"
#include "preview_block.h"
#include "sdk/byte_order.h"
#include "sdk/procs/byte_order_types.h"
#include "shell/module_globals.h"

namespace lm::postframe {
namespace {

constexpr int16_t kOldPreviewMetafile = 2;
constexpr int16_t kOldPreviewDib = 3;
constexpr int16_t kOldPreviewPixMap = 4;
constexpr int32_t kAlertNoPreview = 510;
constexpr uint32_t kFontTableStride = 132;
constexpr uint32_t kEpsfColorsProcess = 0x3C;

// A device-independent bitmap: the offset of its bits from its start, its
// row bytes, then a BITMAPINFOHEADER at 12 and the colour quads at 52.
constexpr uint32_t kDibInfoAt = 12, kDibQuadsAt = 52;

int16_t DibPreview(const uint8_t* dib, uint32_t size, MemBlock* out) {
  if (size < kDibQuadsAt) return -1;
  const uint32_t bitsAt = LoadLE32(dib);
  const uint32_t rowBytes = LoadLE16(dib + 4);
  const int32_t width = int32_t(LoadLE32(dib + kDibInfoAt + 4));
  const int32_t height = int32_t(LoadLE32(dib + kDibInfoAt + 8));
  const int32_t bits = LoadLE16(dib + kDibInfoAt + 14);
  if (bits <= 0 || bits > 32) return -1;
  if (width <= 0 || height <= 0 || bitsAt > size) return 0;
  uint8_t palette[kPaletteSize];
  const bool indexed = bits == 8;
  if (indexed) {
    if (size < kDibQuadsAt + 256 * 4) return 0;
    QuadsToPalette(dib + kDibQuadsAt, palette);
  }
  const PreviewSource source(dib + bitsAt, size - bitsAt, bits, rowBytes, uint32_t(height), uint32_t(width),
                             indexed ? palette : nullptr, true);
  return MakePreviewFromPixels(out, source);
}

// A pixel map stored big-endian: a 50-byte header, then the pixels.
int16_t PixMapPreview(const uint8_t* stored, uint32_t size, MemBlock* out) {
  constexpr uint32_t kHeader = 52, kPixelsAt = 50;
  if (size < kHeader) return -1;
  static constexpr SwapTemplateEntry kTemplate[] = {
      {kSwapLong, 1, 0},  {kSwapShort, 1, 0}, {kSwapShort, 1, 0}, {kSwapShort, 4, 0}, {kSwapShort, 1, 0},
      {kSwapShort, 1, 0}, {kSwapLong, 1, 0},  {kSwapLong, 1, 0},  {kSwapLong, 1, 0},  {kSwapShort, 1, 0},
      {kSwapShort, 1, 0}, {kSwapShort, 1, 0}, {kSwapShort, 1, 0}, {kSwapLong, 1, 0},  {kSwapLong, 1, 0},
      {kSwapLong, 1, 0},  {kSwapEnd, 1, 0},
  };
  uint8_t header[kHeader];
  Host().SwapRecordByTemplate(stored, header, kTemplate, kHeader);
  int16_t words[18];
  std::memcpy(words, header, 36);
  const uint32_t rowBytes = uint16_t(words[2]) & 0x0FFF;
  const int32_t rows = words[5] - words[3], columns = words[6] - words[4];
  const int32_t depth = words[17];
  if (depth < 1 || depth > 32) return -1;
  if (rows <= 0 || columns <= 0) return 0;
  const PreviewSource source(stored + kPixelsAt, size - kPixelsAt, depth, rowBytes, uint32_t(rows), uint32_t(columns));
  return MakePreviewFromPixels(out, source);
}

}  // namespace

int16_t ConvertOldEpsfObject(ConvertOldEpsfRequest& request) {
  request.done = 0;
  if (request.oldRecord == nullptr || request.oldRecordSize < sizeof(OldEpsfRecord)) return -1;
  const auto* bytes = static_cast<const uint8_t*>(request.oldRecord);
  OldEpsfRecord old;
  std::memcpy(&old, bytes, sizeof old);
  const uint32_t postScriptSize = LoadLE32(old.postScriptSize), previewSize = LoadLE32(old.previewSize);
  // The stated parts lie within the bytes handed over.
  if (uint64_t(sizeof old) + postScriptSize + previewSize > request.oldRecordSize) return -1;
  HostProcs& host = Host();

  // The fonts' PostScript names, each with its style.
  std::vector<std::string> fonts;
  for (const auto& font : old.fonts) {
    if (font[0] == -1) break;
    if (request.fontTable == nullptr || font[0] < 0) continue;
    int16_t number = 0;
    host.GetFontNumber(static_cast<const uint8_t*>(request.fontTable) + 4 + kFontTableStride * uint32_t(font[0]),
                       &number);
    uint8_t name[256] = {};
    host.GetPostScriptFontName(name, number, font[1]);
    fonts.emplace_back(reinterpret_cast<const char*>(name + 1), name[0]);
  }
  uint32_t nameBytes = 0;
  for (const std::string& name : fonts) nameBytes += uint32_t(name.size() + 1);

  MemBlock preview = nullptr;
  int16_t status = 0;
  if (previewSize != 0) {
    const uint8_t* data = bytes + sizeof old + postScriptSize;
    switch (old.previewKind) {
      case kOldPreviewDib: status = DibPreview(data, previewSize, &preview); break;
      case kOldPreviewPixMap: status = PixMapPreview(data, previewSize, &preview); break;
      // Metafile previews are not read here: the object keeps its PostScript.
      case kOldPreviewMetafile:
      default: status = -1;
    }
  }
  if (status != 0) {
    const std::string text = LoadEpsfString(kAlertNoPreview - kEpsfStringBase);
    host.ShowAlert(text.c_str(), "OK", "", "");
    FreePreviewBlock(preview);
    preview = nullptr;
    status = 0;
  }
  if (preview == nullptr && (status = MakePreviewBlock(&preview, 0)) != 0) return status;
  const uint32_t previewBytes = uint32_t(PreviewBlockSize(HeaderOf(preview)));
  const uint64_t total = uint64_t(previewBytes) + nameBytes + postScriptSize + sizeof(EpsfRecord) + 8 * fonts.size();
  status =
      total > 0x7FFFFFFF ? int16_t(kResultOutOfMemory) : int16_t(host.SizeObjectData(request.object, uint32_t(total)));
  auto* record = status == 0 ? static_cast<EpsfRecord*>(host.LockObject(request.object)) : nullptr;
  if (status == 0 && record == nullptr) status = kResultOutOfMemory;
  if (record != nullptr) {
    auto* out = reinterpret_cast<uint8_t*>(record);
    std::memset(out, 0, size_t(total));
    record->tag = kEpsfEmbedded;
    record->loaded = 1;
    std::memcpy(record->info.bounds, old.bounds, sizeof old.bounds);
    record->info.colorFlags = kEpsfColorsProcess;
    std::memcpy(record->info.title, old.title, sizeof old.title);
    std::memcpy(record->info.creator, old.creator, sizeof old.creator);
    std::memcpy(record->info.creationDate, old.date, sizeof old.date);
    record->postScriptSize = postScriptSize;
    record->fontCount = uint32_t(fonts.size());
    record->namePoolOffset = kEpsfNamePoolOffset;
    record->postScriptOffset = kEpsfNamePoolOffset + nameBytes;
    record->plateOffset = record->postScriptOffset + postScriptSize;
    record->fontIndexOffset = record->plateOffset;
    record->previewOffset = record->fontIndexOffset + 8 * record->fontCount;
    std::memcpy(out + record->postScriptOffset, bytes + sizeof old, postScriptSize);
    uint32_t used = 0;
    for (size_t i = 0; i < fonts.size(); ++i) {
      const FontIndexEntry entry{used, uint32_t(fonts[i].size() + 1)};
      std::memcpy(out + record->fontIndexOffset + 8 * i, &entry, sizeof entry);
      std::memcpy(out + kEpsfNamePoolOffset + used, fonts[i].c_str(), entry.length);
      used += entry.length;
    }
    std::memcpy(out + record->previewOffset, preview, previewBytes);
    host.UnlockObject(request.object);
    host.SetObjectField(request.object, int32_t(kEpsfOwner), kFieldOwner);
    request.done = 1;
  }
  FreePreviewBlock(preview);
  return status;
}

}  // namespace lm::postframe
