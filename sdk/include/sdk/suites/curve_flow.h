// The curve-text module's suite ('LmTe'), through which the text flow, the
// speller and find/replace reach the text of curve-text objects and the
// text chains they take part in.
//
//   "QZX LM Curve Flow Suite" version 1     CurveFlowSuite
//
// A withdrawn suite keeps its table with every entry null: callers test each
// entry before they call it.
#pragma once

#include <cstdint>

#include "sdk/fourcc.h"
#include "sdk/procs/documents_types.h"

namespace lm {

inline constexpr char kCurveFlowSuiteName[] = "QZX LM Curve Flow Suite";
inline constexpr int32_t kCurveFlowSuiteVersion = 1;
inline constexpr uint32_t kCurveTextOwner = FourCC("LmTe");

// What slot 0 fills for a chained curve-text object: the 24 bytes of a
// frame's TextLinkData, with the neighbours in the chain and the object.
struct CurveChainLinks {
  uint32_t reserved0;  // +0 0
  ObjectRef previous;  // +4 0: none
  ObjectRef next;      // +8 0: none
  uint32_t reserved12;
  uint32_t reserved16;
  ObjectRef self;  // +20
};
static_assert(sizeof(CurveChainLinks) == 24);

struct CurveFlowSuite {
  // 0: low word 1 when the object is chained (the record filled), else 0.
  int32_t (*GetChainLinks)(ObjectRef object, CurveChainLinks* links);
  int32_t (*Reflow)(void* record);
  int32_t (*CollectTextObjects)(ObjectRef source, ObjectRef copy, const ObjectRefPair* pairs, int32_t count);
  int32_t (*RemapReferences)(void* record);
  // 4: low word 1 when *object is a curve-text object; a chained one is
  // replaced by the first member of its chain.
  int32_t (*ResolveCurveText)(ObjectRef* object);
  // 5: lays both out again and joins the second's chain to the first's.
  int32_t (*RebuildChildren)(ObjectRef first, ObjectRef second);
  // 6: cuts the object's chain before the object.
  int32_t (*Relayout)(ObjectRef object);
  int32_t (*UpdateAfterEdit)(ObjectRef object, int16_t repair, ObjectRef other, int16_t flag);
  int32_t (*GetTextAtPoint)(ObjectRef object, char* word, int32_t* first, uint32_t windowPoint);
  int32_t (*ReplaceTextRange)(ObjectRef object, const char* text, int32_t first, int32_t count);
  int32_t (*SelectTextRange)(ObjectRef object, int32_t first, int32_t count);
};
static_assert(sizeof(CurveFlowSuite) == 11 * sizeof(void*));

}  // namespace lm
