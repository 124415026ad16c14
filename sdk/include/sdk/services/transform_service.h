// TransformService: an object's own transformation (applied when it is drawn,
// on top of its shape), the effective one (its groups' composed with its own)
// and the fill and pen matrices; and the object's flag bits, of which 8 keeps
// it out of the host's drawing and out of the iterators.
#pragma once

#include <cstdint>

#include "sdk/matrix.h"
#include "sdk/procs/documents_types.h"

namespace lm {

struct TransformService {
  // Nonzero (with the matrix when given) when the object has one.
  int32_t (*GetObjectTransform)(ObjectRef object, Matrix* matrix);
  // Null removes it.
  int32_t (*SetObjectTransform)(ObjectRef object, const Matrix* matrix);
  int32_t (*HasObjectTransform)(ObjectRef object);
  // Nonzero when the object or one of its groups is transformed; the
  // composed matrix in `matrix`.
  int32_t (*GetEffectiveTransform)(ObjectRef object, Matrix* matrix);
  int32_t (*GetFillMatrix)(ObjectRef object, Matrix* matrix);
  int32_t (*SetFillMatrix)(ObjectRef object, const Matrix* matrix);
  int32_t (*GetPenMatrix)(ObjectRef object, Matrix* matrix);
  int32_t (*SetPenMatrix)(ObjectRef object, const Matrix* matrix);
  uint32_t (*GetObjectFlagBits)(ObjectRef object);
  // Sets (`on` nonzero) or clears the bits `mask`.
  int32_t (*SetObjectFlagBits)(ObjectRef object, uint32_t mask, int32_t on);
  // Replaces the bits `mask` by those of `bits`.
  int32_t (*ChangeObjectFlagBits)(ObjectRef object, uint32_t mask, uint32_t bits);
  // The object's own matrix under the names the gradient tools call it by:
  // the same operations as GetObjectTransform and SetObjectTransform.
  int32_t (*GetObjectMatrix)(ObjectRef object, Matrix* matrix);
  int32_t (*SetObjectMatrix)(ObjectRef object, const Matrix* matrix);
};

inline constexpr uint32_t kTransformFlagHidden = 8;

}  // namespace lm
