// Showing where a chain runs (the Link Info tool, and the feedback of the
// Text Link tool): a line between linked frames on the same page, or an
// arrow labelled with the other page's name when the next frame lies on
// another page or slide. Drawn with the XOR pen: drawing it twice takes it
// away again.
#pragma once

#include <string>
#include <vector>

#include "sdk/sdk.h"

namespace lm::flowwrap {

// A text object with link data, or a curve text that is chained.
bool HasLinkInfo(ObjectRef object);
// For each object, the links of its chain from the head, except the one into
// the chain's last frame (its holder off the page).
void DrawChainLinks(const std::vector<ObjectRef>& objects);
// A thick frame around the object's bounds.
void DrawFrameHighlight(ObjectRef object);
// The label of the link from `from` into `to`, when the two lie on different
// pages: "To " (or "To slide ") and the next frame's page name, seen from the
// first frame's page; "From " and the first frame's page name seen from the
// next frame's page; empty when both are on one page.
std::string LinkLabel(ObjectRef from, ObjectRef to, bool seenFromFirst);

}  // namespace lm::flowwrap
