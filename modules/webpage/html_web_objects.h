// Web objects: buttons whose owner draws them in a normal, a rollover and a
// pressed look, by the look word of their record. Each look the object has
// becomes a picture; pointing at the normal picture swaps in the rollover
// one, pressing swaps in the pressed one, through the page's image script.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "exportkit/markup.h"
#include "htmlkit/web_buttons.h"
#include "sdk/host_types.h"

namespace lm::webpage {

// Web buttons and their looks (htmlkit/web_buttons.h).
using lm::htmlkit::IsWebObject;
using lm::htmlkit::kWebLookNormal;
using lm::htmlkit::kWebLookPressed;
using lm::htmlkit::kWebLookRollover;
using lm::htmlkit::WebLook;
using lm::htmlkit::WebObjectLooks;

// A picture that changes under the pointer: its script name and the
// references of its pictures (empty for a look it lacks).
struct Rollover {
  std::string name, normal, over, down;
};

// The pointer events of a rollover on the open element (its "a" or an
// image map's "area"); the pictures of the other looks join `preloads` as
// "NAME_over:URL" and "NAME_down:URL". 1 when every event was added.
int32_t WriteRolloverEvents(lm::exportkit::MarkupNode& root, const Rollover& rollover,
                            std::vector<std::string>& preloads);

}  // namespace lm::webpage
