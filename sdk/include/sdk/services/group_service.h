// GroupService ("QZX LM Group Suite"): the members of a group, from 1.
// 1 as the group is the selection.
#pragma once

#include <cstdint>

#include "sdk/procs/documents_types.h"

namespace lm {

struct GroupService {
  // An empty group, not placed; -1 on failure.
  ObjectRef (*NewGroup)();
  int32_t (*GetChildCount)(ObjectRef group);
  // From 1; -1 when out of range.
  ObjectRef (*GetChild)(ObjectRef group, int32_t index);
  // Adds an unplaced object at the end (`index` -1) or before member `index`.
  int32_t (*InsertChild)(ObjectRef group, ObjectRef object, int32_t index);
  int32_t (*InsertChildAt)(ObjectRef group, ObjectRef object, int32_t index);
  // Takes the member out; it stays alive, unplaced.
  int32_t (*RemoveChild)(ObjectRef group, ObjectRef object);
  // Puts the members where the group was, in order, and frees the group.
  int32_t (*DissolveGroup)(ObjectRef group);
  // An unplaced group of curves becomes one curve of all their segments, in
  // member order, with the first member's fill, pen and stroke; the group and
  // its members are freed. 0 and the curve in *result; -1, with nothing
  // changed, for a placed group, an empty one or a member that is no curve.
  int32_t (*ConvertGroup)(ObjectRef group, ObjectRef* result);
};

}  // namespace lm
