// The objects a press cuts: the current layer's or the selected ones, each
// checked against what the knife must not cut, groups member by member.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/paths_types.h"
#include "sdk/services/paint_suites.h"
#include "shell/held_suite.h"

namespace lm::knife {

// Shows the module's text `id` with the host's OK button.
void ShowKnifeAlert(int32_t id);
// The same as a stop notice: the press did nothing, and the user's action
// ends there.
void ShowKnifeStop(int32_t id);

// One walk over the candidates of a press; each refusal alert is shown at
// most once per walk.
class KnifeWalk {
 public:
  int32_t CutLayerObjects(const KnifePath& knife, const FixedRect& bounds);
  int32_t CutSelectedObjects(const KnifePath& knife, const FixedRect& bounds);
  // Cuts `object` (at `position`, or a member of `group`) when its bounds
  // meet `bounds` and it may be cut.
  int32_t CutCandidate(ObjectRef object, const ObjectPosition* position, ObjectRef group, const FixedRect& bounds,
                       const KnifePath& knife);
  // True when the walk replaced no object by pieces and refused none with an alert.
  bool SaidNothingCutNothing() const;

 private:
  enum Refusal { kLocked, kText, kImage, kSmartLine, kMacro, kDimension, kRefusalCount };
  bool Cuttable(ObjectRef object, const ObjectPosition* position, const PaintObjectSuite* paint);
  bool Refuse(Refusal refusal);
  // A plug-in object is cut as the ordinary object its owner expands it to,
  // put in its place; it stays as it was when there is no expansion or the
  // knife cuts nothing of it.
  int32_t CutExpansion(ObjectRef plugin, const ObjectPosition* position, ObjectRef group, const FixedRect& bounds,
                       const KnifePath& knife);

  int32_t cutCount_ = 0;  // objects replaced by their pieces in this walk

  bool shown_[kRefusalCount] = {};
  const PaintObjectSuite* paint_ = nullptr;
};

// Cuts the selected objects (the object itself deselected first) along the
// outline of `object`; 0 or the first failing status.
int32_t CutAlongObject(ObjectRef object);

}  // namespace lm::knife
