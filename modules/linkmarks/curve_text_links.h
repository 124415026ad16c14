// Links on the characters of curve text. Its owner keeps every character's
// style in the object's record (a header, a table of styles, a table of
// characters with their places); a character is linked when its style has
// the link flag and an extension reference naming a link record. This
// reads the record in place, bounded by its size, for the palette, the
// exporters' link areas and the purge of unused records.
#pragma once

#include <cstdint>
#include <vector>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "text_link_areas.h"
#include "text_links.h"

namespace lm::linkmarks {

// A plug-in object of the curve-text tool.
bool IsCurveTextObject(ObjectRef object);

// A character whose style carries a link, where the record places it: its
// box before turning and the point it turns about, both on the page, and
// its angle (degrees, counter-clockwise on screen; 0 when the text keeps
// its characters upright).
struct LinkedCurveChar {
  int32_t index;
  int32_t reference;
  bool placed;  // false beyond the end of its path: it is not drawn
  FixedRect box;
  FixedPoint anchor;
  Fixed degrees;
};
struct CurveTextLinks {
  int32_t characters = 0;
  std::vector<LinkedCurveChar> linked;
};
// Empty for other objects and for a record whose counts do not fit it.
CurveTextLinks ReadCurveTextLinks(ObjectRef object);

// The distinct URLs of the characters, the first one's URL and reference;
// whole when every character carries a link.
TextLinkSummary SummariseCurveTextLinks(ObjectRef object);
// One area for every placed linked character: its box turned with it, on
// the page. The URLs keep their control characters.
std::vector<TextLinkArea> BuildCurveTextLinkAreas(ObjectRef object);

// The link on the characters of a curve text, its owner applying it as a
// style change: on all of them, or while it is edited in place on the
// selected ones. -108 when no record can be made; the owner's refusal (or
// its absence) fails.
int16_t LinkCurveText(ObjectRef object, const char* url, const LinkLook& look);
// Takes link, link flag and (with `linkStyleOn`) the link style away so.
int16_t UnlinkCurveText(ObjectRef object, bool linkStyleOn);

}  // namespace lm::linkmarks
