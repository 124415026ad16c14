// Gradient ink data and the editor's working record: the default gradient,
// reading ink data into a GradientRecord and writing one back, adding stops,
// and the conversions to and from the older layout.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/gradient_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::gradient {

// The default gradient in a record of n stops' room (n below 1 counts as
// 1): radial, red at 0 to blue at 100. The stop count says 2 whatever n is;
// callers that asked for more stops write them afterwards.
GradientInk DefaultGradient(int32_t n);

// DefaultGradient as ink data bytes (848 + 60 n).
std::vector<uint8_t> InitGradientData(int32_t n);

// A new host memory block holding `bytes`; 0 or the allocation's error.
int32_t NewBlockWith(const std::vector<uint8_t>& bytes, void** out);

// Reads ink data into a record the caller has cleared (hasColors chosen):
// 0, or -1 when the ink has fewer than two stops or more than the record
// holds (32 stops; 34 for a transparency gradient that is not a spiral).
int32_t FillRecordFromInkData(GradientRecord& record, const GradientInk& ink);

// Clamps the record's levels into 0 .. 100.0.
void ClampRecordLevels(GradientRecord& record);

// The ink of a record (its levels clamped); -1 for a kind outside 1..6.
int32_t RecordToInk(GradientRecord& record, GradientInk& out);

// Appends a stop at the fraction p (clamped to 0..1) and sorts the stops;
// -1 (nothing changed) when the ink already has 100 stops.
int32_t AddStopToInk(GradientInk& ink, float p, const ColorRecord& color);

// Sorts the stops by position, keeping the order of equal ones, and marks
// the colour table stale; true when stops moved. *follow, when given, is a
// stop index that follows its stop.
bool SortGradientStops(GradientInk& ink, int32_t* follow = nullptr);

// Older layout to current; nothing when the data is shorter than its stop
// count says or has no stop.
std::optional<GradientInk> OldToCurrentInk(const void* data, size_t size);

// Current layout to older (72 + 58 n bytes, names cut to 29 characters);
// nothing for a revision above 1536.
std::optional<std::vector<uint8_t>> CurrentToOldInk(const GradientInk& ink);

// The gradient of an ink of type 'ObFl', its data in either layout;
// nothing for another ink or data that does not hold what it says.
std::optional<GradientInk> GradientOfInk(InkRef ink);

// True when any stop is transparent.
bool HasTransparentStops(const GradientInk& ink);

}  // namespace lm::gradient
