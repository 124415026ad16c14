// Clip-art previews in the cells: read from the volume's record file and
// kept packed in a cache under their record offsets, so that scrolling back
// does not read the disc again; a volume that went away while drawing marks
// the list stale, and the next refresh empties it.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"

namespace lm::macros {

// 1 when the cell drawn last took its preview from the cache.
extern uint8_t previewFromCache;

// Packs the expanded preview for the cache into `packedPreview`, with the
// trailer {uint32 unpacked size; uint16 method}; 0 when it cannot.
void PackPreviewForCache(MemBlock block, uint32_t size, int16_t method);
void StorePackedPreview(HostList* list, const uint32_t* key, uint32_t size, const void* data);
// Makes sure the cache holds the preview of entry `cell` (from 1) of the
// clip-art list.
void PrefetchClipArtPreview(int32_t cell);
// Draws the preview of entry `cell` (from 1) of the clip-art list into rect.
void DrawClipArtCell(PanelWindow pane, int32_t unused, int32_t cell, FixedRect rect);
void MarkVolumeStale();
// 1 when the list was emptied (and filled again from a volume still there).
uint8_t RefreshStaleVolume();
// A fresh empty cache in place of the old one.
void ResetPreviewCache();

}  // namespace lm::macros
