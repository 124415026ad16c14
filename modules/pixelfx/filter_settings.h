// The filters' settings store (preference blocks of owner 'filt', a 32-bit
// version in front of the settings record), the channel helpers over the
// host's image record, and the fixed dialog hooks of the adjustments.
#pragma once

#include <cstdint>

#include "sdk/image_records.h"

namespace lm::pixelfx {

// 1 when a block of exactly size + 4 bytes with `version` was copied into
// `record`; a block of that size with another version is deleted.
int32_t LoadFilterSettings(int32_t id, int32_t version, void* record, int32_t size);
// Deletes the stored block of that id and size (a damaged one).
void DeleteFilterSettings(int32_t id, int32_t size);
// 0, -1 when no block can be made, -108 when it cannot be sized. A null
// record is refused with -1 and nothing stored, so settings are never lost
// silently behind a success.
int16_t SaveFilterSettings(int32_t id, int32_t version, const void* record, int32_t size);

// The image's transparency channel (the first channel after its colour
// channels), or null when it has none.
Channel* GetTargetChannelWord(const ImageDoc* image);
// The active channels: extra ones, colour ones, and both; the suite
// acquisition's status (the counts stay 0) or 0.
int16_t CountActiveChannels(const ImageDoc* image, int16_t* extra, int16_t* colour, int16_t* total);
// How many planes a filter works on and in which mode, from the counts above.
void GetImageChannelInfo(const ImageDoc* image, int16_t totalActive, int16_t colourActive, int16_t* planes,
                         int16_t* mode);
// The transparency channel a point operation mattes against: the one above,
// dropped when the planes GetImageChannelInfo gives are not the image's
// colour channels (only extra channels are active).
Channel* TransparencyForColourWork(const ImageDoc* image);

// The hooks around the adjustment dialogs: none is offered.
bool FilterHookAvailable();
uint32_t FilterHookOpen();
void FilterHookUpdate(int32_t value, int32_t one, void* settings);
void FilterHookClose(uint32_t hook);
void FilterHookRelease(uint32_t hook);

}  // namespace lm::pixelfx
