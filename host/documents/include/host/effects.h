// Effect records of drawing objects (the "QZX LM Effect Record Suite"): a
// tagged block 'Efct' holding the owner's code and its data, and the mark
// 'EfOb' of an effect object, whose path the owner maps when it is drawn.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/document_model.h"

namespace lm::host {

class Host;

void PublishEffectRecordSuite(Host& host);

// The path an effect object is drawn with: its points mapped by its
// effect's owner. False when the object carries no effect or the owner
// would not map it (a damaged record); `points` then stays as it was.
// A member of a group that is an effect object is mapped by the group's.
bool MapEffectPath(Host& host, const DrawingObject& object, std::vector<FixedPoint>& points);
bool IsEffectDrawn(const DrawingObject& object);
// True when the object's path is drawn through an effect: its own, or that
// of a group it is in.
bool IsEffectMapped(Host& host, const DrawingObject& object);

// An effect record read from a file of the other byte order: its owner
// turns its data in place (TM_SWAP_EFFECT_BLOCK); the owner's code, which
// the host keeps little-endian, stays. True for a block that is no effect
// record; false when the owner is not loaded or could not turn the data.
bool SwapForeignEffectRecord(Host& host, TaggedBlock& block);

// The edit of an effect object the user asked for (a double click on it):
// TM_EDIT_OBJECT to its effect's owner. The owner's answer (1: taken), or
// -1 when the object is no effect object or its owner is not loaded.
int32_t SendEditToEffectOwner(Host& host, const DrawingObject& object);

// The document path ("/pages/P/layers/L/objects/O", from 0) of the first
// effect object of the current document whose owner refuses to map it, or
// "" when every one maps.
std::string DamagedEffectPath(Host& host);

}  // namespace lm::host
