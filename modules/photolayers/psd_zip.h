// Channel data held as a zlib stream, plain or with each row stored as the
// differences of its samples (the "prediction" form), decoded row by row.
#pragma once

#include <cstdint>
#include <functional>

#include "sdk/procs/files_types.h"

namespace lm::photolayers {

// Undoes the prediction of one decoded row in place: 8- and 16-bit samples
// are running sums of their differences; a 32-bit row holds its bytes'
// differences with the samples' first bytes first, then their second ones
// and so on, and comes out as big-endian samples again.
void UndoPsdPrediction(uint8_t* row, int32_t rowBytes, int16_t depth, uint8_t* scratch);

// Takes a batch of `count` decoded rows starting at plane row `row`.
using PsdRowSink = std::function<int16_t(uint8_t* rows, int32_t row, int32_t count)>;

// Inflates the `length` bytes at the pipe into `rows` rows of `rowBytes`
// each, through `buffer` for the compressed bytes, handing the rows to
// `sink` in batches. -1 (with `damage` set) when the stream is not zlib or
// holds more or fewer bytes than the rows.
int16_t PsdInflateRows(InputPipe* pipe, uint32_t length, bool predicted, int16_t depth, int32_t rows, int32_t rowBytes,
                       uint8_t* buffer, uint32_t bufferSize, const PsdRowSink& sink, const char** damage);

}  // namespace lm::photolayers
