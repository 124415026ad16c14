// Look-ups in the tag directory of Windows version 3 files, and the slide
// settings that decide whether a document imports as a presentation.
#pragma once

#include <cstdint>

namespace lm::legacydoc {

class DocumentReader;

struct SlideSettings {
  int16_t first;
  int16_t flags;  // 0 or 0x10
  int16_t value;
};

inline constexpr uint32_t kTagPeep = 0x50656570;  // 'Peep'
inline constexpr uint32_t kTagData = 0x44617461;  // 'Data'

bool FindTag(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t* entry);
// The entry's data in the heap and the bytes the heap holds from there.
const uint8_t* TagData(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, uint32_t* available);
// Object record `record`'s data when it is not 0, else the tagged data.
const uint8_t* TaggedRecordData(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t record,
                                uint32_t* available);
bool ReadSlideSettings(DocumentReader& reader, uint32_t tag, uint32_t subTag, int16_t number, int32_t record,
                       SlideSettings* settings, int16_t* masterLayer);

}  // namespace lm::legacydoc
