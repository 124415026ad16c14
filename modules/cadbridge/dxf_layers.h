// The import's layer records and the host layers they stand for: the first
// record renames the document's first layer, every later one appends a layer.
#pragma once

#include <cstdint>
#include <string>

namespace lm::cadbridge {

// A new record and its host layer, which becomes current. A name longer
// than the record's field is bad data.
int16_t AddLayerRecord(const std::string& name, int16_t colour, int16_t lineType, uint8_t visible);
// Makes the named layer current, adding it when new; an empty name is the
// current layer. Its colour and line type become the current ones.
int16_t SelectLayer(std::string name);
// Hides the host layers whose records are off.
int16_t ApplyLayerVisibility();

}  // namespace lm::cadbridge
