// The filters of the kit's vector library: each reads a whole file and sends
// its drawing through the shared record emitter.
#pragma once

#include <cstdint>
#include <span>

#include "record_emitter.h"

namespace filterkit::detail {

// One picture per page: paths, fills, strokes, dashes, clips, colours, text
// and images.
int32_t ReadPdf(std::span<const uint8_t> bytes, RecordEmitter& out);
// One picture: the player's drawing calls, after every record's size has been
// checked against the file.
int32_t ReadWmf(std::span<const uint8_t> bytes, RecordEmitter& out);

}  // namespace filterkit::detail
