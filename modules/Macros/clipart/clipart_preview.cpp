#include "clipart/clipart_preview.h"

#include <cstring>

#include "cell_redraw_queue.h"
#include "clipart/clipart_volume.h"
#include "clipart/volume_file.h"
#include "macros_ids.h"
#include "palette_globals.h"
#include "platform/files.h"
#include "sdk/draw_port.h"
#include "shell/module_globals.h"

namespace lm::macros {

uint8_t previewFromCache = 0;

namespace {

constexpr uint32_t kTrailerSize = 6;
constexpr int16_t kCachePacking = 7;
constexpr uint32_t kCacheKeySize = 4;
constexpr uint32_t kCacheInitialCount = 200;
constexpr int16_t kClipArtGridItem = 101;
// Critical-error boxes are not shown while a record is read.
constexpr uint32_t kFailCriticalErrors = 1;

// The record offset of entry `cell` (from 1) of the clip-art list; false
// when the list has no such entry.
bool KeyOfCell(int32_t cell, uint32_t* key) {
  const SetList* list = GetLibrarySetList();
  if (list == nullptr || list->entries == nullptr || cell < 1 || cell > list->count) return false;
  if (Host().GetBlockSize(list->entries) < uint32_t(cell) * sizeof(uint32_t)) return false;
  std::memcpy(key, static_cast<const uint8_t*>(list->entries) + (cell - 1) * sizeof(uint32_t), sizeof *key);
  return true;
}

void StorePacked(PaletteGlobals& globals, const uint32_t& key) {
  if (globals.packedPreview == nullptr || globals.previewList == nullptr) return;
  StorePackedPreview(globals.previewList, &key, Host().GetBlockSize(globals.packedPreview), globals.packedPreview);
}

// The cached preview unpacked into `pictureBlock`; false when the entry is
// missing or damaged (a damaged entry leaves the cache).
bool TakeFromCache(PaletteGlobals& globals, const uint32_t& key) {
  HostProcs& host = Host();
  HostList* list = globals.previewList;
  const int32_t entry = list != nullptr ? host.FindHostListEntry(list, &key) : 0;
  if (entry == 0) return false;
  const uint32_t size = host.GetHostListEntrySize(list, entry);
  MemBlock block = nullptr;
  host.LockHostList(list);
  const auto* data = static_cast<const uint8_t*>(host.GetHostListEntryData(list, entry));
  if (data != nullptr && size >= kTrailerSize) {
    uint32_t unpacked = 0;
    uint16_t method = 0;
    std::memcpy(&unpacked, data + size - kTrailerSize, sizeof unpacked);
    std::memcpy(&method, data + size - 2, sizeof method);
    if (unpacked <= kMaxExpandedPreview) block = host.UnpackBlock(int16_t(method), data, size - kTrailerSize, unpacked);
    if (block != nullptr && method == kPackStoredPreview) SwapPixelPreviewHeader(block);
  }
  host.UnlockHostList(list);
  if (block == nullptr) {
    // Not tried again on every paint: the next read of the record replaces it.
    host.SetHostListEntrySize(list, entry, 0);
    return false;
  }
  if (globals.pictureBlock != nullptr) host.FreeMemBlock(globals.pictureBlock);
  globals.pictureBlock = block;
  return true;
}

bool ProbeRecordFile(const PaletteGlobals& globals) {
  return globals.recordFile != nullptr && VolumeFileSize(globals.recordFile) >= 0;
}

}  // namespace

void PackPreviewForCache(MemBlock block, uint32_t size, int16_t method) {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  HostProcs& host = Host();
  if (globals->packedPreview != nullptr) host.FreeMemBlock(globals->packedPreview);
  globals->packedPreview = nullptr;
  MemBlock packed = host.PackBlock(method, block, size);
  if (packed == nullptr) return;
  const uint32_t at = host.GetBlockSize(packed);
  if (host.ResizeMemBlock(&packed, at + kTrailerSize) != 0) {
    host.FreeMemBlock(packed);
    return;
  }
  const uint16_t word = uint16_t(method);
  std::memcpy(static_cast<uint8_t*>(packed) + at, &size, sizeof size);
  std::memcpy(static_cast<uint8_t*>(packed) + at + 4, &word, sizeof word);
  globals->packedPreview = packed;
}

void StorePackedPreview(HostList* list, const uint32_t* key, uint32_t size, const void* data) {
  HostProcs& host = Host();
  int32_t entry = host.FindHostListEntry(list, key);
  if (entry == 0) entry = host.AddHostListEntry(list, key);
  if (entry == 0 || host.SetHostListEntrySize(list, entry, size) != 0) return;
  if (void* into = host.GetHostListEntryData(list, entry)) std::memcpy(into, data, size);
}

void PrefetchClipArtPreview(int32_t cell) {
  PaletteGlobals* globals = ModuleGlobals();
  uint32_t key = 0;
  if (globals == nullptr || globals->previewList == nullptr || !KeyOfCell(cell, &key)) return;
  if (const int32_t entry = Host().FindHostListEntry(globals->previewList, &key);
      entry != 0 && Host().GetHostListEntrySize(globals->previewList, entry) != 0) {
    return;
  }
  uint32_t size = 0;
  if (ReadClipArtRecord(nullptr, key, &size) == 0) StorePacked(*globals, key);
}

void DrawClipArtCell(PanelWindow pane, int32_t, int32_t cell, FixedRect rect) {
  previewFromCache = 0;
  PaletteGlobals* globals = ModuleGlobals();
  uint32_t key = 0;
  if (globals == nullptr || !KeyOfCell(cell, &key)) return;
  DrawPortProcs& port = *ModuleHostGlobals->hostContext->drawPort;
  HostProcs& host = Host();
  bool got = TakeFromCache(*globals, key);
  if (got) {
    previewFromCache = 1;
  } else if (globals->volumeLoaded != 0 && ProbeRecordFile(*globals) && IsSameVolume() != 0) {
    const uint32_t mode = platform::SetErrorMode(kFailCriticalErrors);
    uint32_t size = 0;
    if (ReadClipArtRecord(pane, key, &size) == 0) {
      got = true;
      if (globals->packedPreview != nullptr) {
        if (GetPaletteGlobals(pane)->isPopupCopy != 0) {
          port.DrawRect(kVerbFillFrame, &rect);
        } else {
          StorePacked(*globals, key);
        }
      }
    } else {
      port.DrawRect(kVerbFillFrame, &rect);
    }
    platform::SetErrorMode(mode);
  } else {
    MarkVolumeStale();
  }
  if (!got) return;
  FixedRect grown = rect;
  host.InsetFixedRect(&grown, -(1 << 16), -(1 << 16));
  const int32_t state = port.SavePortState();
  port.DrawRect(kVerbClip, &rect);
  port.ClipPortState();
  host.DrawPreviewData(globals->pictureBlock, &rect);
  port.RestorePortState(state);
  port.DrawRect(kVerbFrame, &grown);
}

void MarkVolumeStale() {
  if (PaletteGlobals* globals = ModuleGlobals()) globals->volumeStale = 1;
}

void ResetPreviewCache() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr) return;
  if (globals->previewList != nullptr) Host().DisposeHostList(globals->previewList);
  globals->previewList = Host().NewHostList(kCacheKeySize, kCacheInitialCount);
}

uint8_t RefreshStaleVolume() {
  PaletteGlobals* globals = ModuleGlobals();
  if (globals == nullptr || globals->volumeStale == 0) return 0;
  HostProcs& host = Host();
  DialogWindow* palette = globals->clipArtPalette;
  if (palette != nullptr) {
    host.SetListRowCount(palette, kClipArtGridItem, 0);
    host.UpdateDialogItem(palette, kClipArtGridItem);
  }
  globals->itemCount = 0;
  if (SetList* list = GetLibrarySetList()) list->count = 0;
  FreeCellRedrawQueue();
  ResetPreviewCache();
  if (globals->volumeLoaded != 0 && globals->clipArtMode == 0) {
    if (ReopenVolume() != 0) {
      if (LoadPointerFile() == 0) {
        AdoptResultList();
        if (palette != nullptr) {
          host.SetListRowCount(palette, kClipArtGridItem, globals->itemCount);
          host.UpdateDialogItem(palette, kClipArtGridItem);
        }
      }
    }
    CloseVolumeFiles();
  }
  globals->volumeStale = 0;
  return 1;
}

}  // namespace lm::macros
