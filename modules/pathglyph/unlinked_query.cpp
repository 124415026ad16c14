#include "unlinked_query.h"

#include "curve_text_make.h"
#include "shell/module_globals.h"

namespace lm::pathglyph {
namespace {

bool TakesPartInPair(ObjectRef object) {
  if (object == kNoObject) return false;
  if (Host().GetObjectKind(object) == kObjectGroup) {
    const int32_t members = Host().CountMemberObjects(object);
    for (int32_t i = 0; i < members; ++i) {
      if (TakesPartInPair(Host().GetMemberObject(object, i))) return true;
    }
    return false;
  }
  return IsCurveTextObject(object) || CurveTextOfPath(object) != kNoObject;
}

}  // namespace

int32_t AnswerUnlinkedQuery(const QueryUnlinkedRequest& query) {
  if (query.unlinked != nullptr && *query.unlinked != 0 && TakesPartInPair(query.object)) *query.unlinked = 0;
  return 1;
}

}  // namespace lm::pathglyph
