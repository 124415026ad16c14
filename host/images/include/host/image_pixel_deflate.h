// A channel's pixels, one byte each, row after row, as one zlib stream
// (RFC 1950) deflated in bands of rows on several threads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

namespace lm {

struct Channel;

namespace host {

// Where the stream goes, piece by piece, in order.
using DeflatedSink = std::function<void(const uint8_t* bytes, size_t size)>;

// Deflates the channel's pixels (a 1-bit channel's as bytes of 0 and 1)
// with `workers` threads beside the caller's (none: the caller alone; -1:
// as many as the processors this process may run on allow). The bytes do
// not depend on the number of threads. Throws what the sink throws, or
// std::bad_alloc.
void DeflateChannelPixels(const Channel& channel, const DeflatedSink& sink, int workers = -1);

}  // namespace host
}  // namespace lm
