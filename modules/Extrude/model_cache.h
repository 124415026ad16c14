// The models of the parts drawn last, kept while a part's geometry stays the
// same. Turning, scaling or lighting a record changes only how its parts are
// seen, so a redraw during a drag sees the kept model again instead of
// building its vertices and polygons anew.
#pragma once

#include <memory>

#include "object_db.h"

namespace lm::extrude {

// The database for `spec`, transformed with `spec.setup`: a kept one when a
// part of the same geometry was drawn lately, otherwise a new one that is
// kept. Null when the kind is unknown or the build failed. The answer stays
// valid while it is held, but the next call for the same geometry sees it
// with that call's setup.
std::shared_ptr<ObjectDB> SeenObjectDB(const ObjectDBSpec& spec);

// Lets go of every kept model.
void ForgetObjectModels();

}  // namespace lm::extrude
