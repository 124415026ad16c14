#include "partner_lock.h"

#include "curve_text_make.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

void Lock(ObjectRef object) {
  if (object != -1) Host().SetObjectFlags(object, kObjectLocked, 1);
}

}  // namespace

void LockPartners(ObjectRef object) {
  if (object == -1) return;
  if (Host().GetObjectKind(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) {
      const ObjectRef member = Host().GetMemberObject(object, i);
      Lock(IsCurveTextObject(member) ? PathOfCurveText(member) : CurveTextOfPath(member));
    }
    return;
  }
  Lock(CurveTextOfPath(object));
}

}  // namespace lm::pathglyph
