// Applying an envelope: the checks that decide whether an object may be
// enveloped, the conversion into an effect object of cubic segments, the
// boundary mesh of the style and the record attached to the object; and the
// host's requests to map a path through an object's envelope or turn one.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "sdk/envelope_records.h"
#include "sdk/procs/documents_types.h"

namespace lm::envelope {

struct EnvelopeRequest {
  int32_t style;
  int32_t rows;
  int32_t columns;
  FixedRect frame;
  // A template's points, moved from their own bounds into the object's; none
  // makes the shape mesh a copy of the base mesh.
  std::vector<FixedPoint> shape;
};

bool IsEnvelopedObject(ObjectRef object);
// The rectangle an envelope is fitted to: the object's bounds, or for an
// object with a transformation of its own its untransformed frame, since its
// path is mapped before the transformation draws it.
FixedRect EnvelopeObjectRect(ObjectRef object);
// What the object covers as drawn (its path through its envelope, then
// through its transformation); nothing for an empty drawing.
std::optional<FixedRect> EnvelopeDrawnBounds(ObjectRef object);
// The enveloped object (the effect object when a conversion took place), or
// -1; also -1 when the request's shape has another count than the style's
// base mesh.
ObjectRef MakeEnvelope(ObjectRef object, const EnvelopeRequest& request);
// 1 when the object may take the settings; else 0, after the alert when asked.
int32_t CheckEnvelopeTarget(ObjectRef object, const EnvelopeSettings& settings, bool showAlerts);
// Envelopes the one selected object; rows and columns are clamped to 1..30
// first (in `settings` too).
void ApplyEnvelope(EnvelopeSettings& settings);

// The data of a recorded step, in its stored order: style, rows, columns,
// template number.
EnvelopeSettings SettingsFromStep(const void* data);

void MapEffectPath(EffectMapPathRecord& record);
void SwapEffectBlock(EffectSwapRecord& record);

}  // namespace lm::envelope
