// The curve-text module's Curve Flow suite as the text flow uses it: held
// for each use only, and every entry tested before it is called, since a
// withdrawn suite keeps its table with null entries. While the suite cannot
// be had, curve-text objects take no part in text chains.
#pragma once

#include <cstdint>

#include "sdk/sdk.h"
#include "sdk/suites/curve_flow.h"

namespace lm::flowwrap {

// A plug-in object of the curve-text module (kind 52, owner 'LmTe').
bool IsCurveTextObject(ObjectRef object);
// Slot 0: the chain links of a chained curve-text object, as the 24 bytes of
// a TextLinkData; false when it is not chained or the suite cannot answer.
bool CurveChainLinksOf(ObjectRef object, TextLinkData* links);
// Slot 4: true for a curve-text object; a chained one becomes the first
// member of its chain.
bool ResolveCurveText(ObjectRef* object);
// Slot 5: joins the second object's chain to the first's; false when the
// suite cannot be asked.
bool RebuildCurveChildren(ObjectRef first, ObjectRef second);
// Slot 6: cuts the object's chain before it; false when the suite cannot be asked.
bool RelayoutCurveChain(ObjectRef object);

}  // namespace lm::flowwrap
