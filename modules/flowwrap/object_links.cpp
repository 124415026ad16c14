#include "object_links.h"

#include "flowwrap_ids.h"
#include "shell/module_globals.h"

namespace lm::flowwrap {
namespace {

bool IsText(ObjectRef object) { return object != kNoObject && Host().GetObjectKind(object) == kTextObjectKind; }

// The host answers 0 when it made the link.
bool Link(ObjectRef object, ObjectRef linked) {
  return Host().SetLinkedObject(object, linked, kFieldLink) == kResultOk;
}

}  // namespace

ObjectRef LinkedObjectOf(ObjectRef object) {
  const ObjectRef linked = Host().GetLinkedObject(object, kFieldLink);
  return IsText(linked) ? linked : kNoObject;
}

int16_t UnlinkObjectLink(ObjectRef object) {
  const ObjectRef linked = Host().GetLinkedObject(object, kFieldLink);
  if (!IsText(linked)) return 0;
  if (!Link(object, Host().GetLinkedObject(linked, kFieldLink))) {
    Link(object, linked);
    return 1;
  }
  Link(linked, kNoObject);
  return 0;
}

int16_t SetObjectLink(ObjectRef object, ObjectRef next) {
  if (LinkedObjectOf(object) != kNoObject) UnlinkObjectLink(object);
  const ObjectRef old = Host().GetLinkedObject(object, kFieldLink);
  if (!Link(object, next)) return 1;
  if (!Link(next, old)) {
    Link(object, old);
    return 1;
  }
  return 0;
}

}  // namespace lm::flowwrap
