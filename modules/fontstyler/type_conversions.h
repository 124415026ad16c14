// Between TypeAttributes and the host's records: a ParagraphFormat or a
// TextStyle read into the record under the host's masks (setting the known
// bits of what was read), and the record's changed fields built into the two
// host records with the masks that apply them.
//
// One unit rule holds for every percentage the host keeps as a 16.16 number:
// the record holds the percent as a double; the host's field is
// DoubleToFixed of the host-side value and FixedToDouble reads it back
// (minimum line width and last-line limit: 100 minus the percent; letter and
// word spacing: the fraction of normal less one).
#pragma once

#include <cstdint>

#include "sdk/text_records.h"
#include "type_attributes.h"

namespace lm::fontstyler {

// The fields a paragraph mask covers, read from `format`; their known bits set.
void ReadParagraphFields(const ParagraphFormat& format, uint32_t mask, TypeAttributes& record);
// The fields a run mask covers, read from `style`; the face bits, case and
// locks are known where `faceUnion` / `flagUnion` (the OR over the text)
// agree with the style (the AND). The font name comes from the host.
void ReadCharFields(const TextStyle& style, uint32_t mask, uint8_t faceUnion, uint32_t flagUnion,
                    TypeAttributes& record);

// The two host records of a change and the masks that apply them.
struct HostChange {
  ParagraphFormat format{};
  uint32_t paragraphMask = 0;
  TextStyle style{};
  uint32_t runMask = 0;
};

// Builds the host records of the record's changed fields (every field with
// allFields). `forSample` builds the masks a sample record carries (face and
// case in own-attribute bits) instead of those SetTextStyle takes. Sets the
// host's faceKeepMask and runFlagKeepMask when it applies faces or flags.
HostChange BuildHostChange(TypeAttributes& record, bool allFields, bool forSample);

// Percent <-> host leading ratio.
Fixed LeadingRatioOf(double percent);
double PercentOfLeadingRatio(Fixed ratio);

}  // namespace lm::fontstyler
