// The host's effect records: a data block a module (the effect's owner)
// attaches to a drawing object, stored with the document, and the effect
// objects whose outline the owner maps when the host draws them.
//
//   "QZX LM Effect Record Suite" version 1     EffectRecordSuite
//
// An object's effect reference is the object itself.
#pragma once

#include <cstdint>

#include "sdk/geometry.h"

namespace lm {

inline constexpr char kEffectRecordSuiteName[] = "QZX LM Effect Record Suite";
inline constexpr int32_t kEffectRecordSuiteVersion = 1;

struct EffectRecordSuite {
  // Nonzero for an object whose outline is an effect's path.
  int32_t (*IsEffectObject)(int32_t object);
  // The owner code of the object's effect record, 0 when it has none.
  uint32_t (*GetObjectEffectOwner)(int32_t object);
  // The object's effect, 0 when it has no record.
  int32_t (*GetObjectEffect)(int32_t object);
  uint32_t (*GetEffectOwner)(int32_t effect);
  // The record's bytes in place (they move when the record is replaced), or null.
  void* (*GetEffectRecordData)(int32_t effect);
  uint32_t (*GetEffectRecordSize)(int32_t effect);
  // A copy of `size` bytes becomes the object's record under `owner`,
  // replacing one it had; 0 when attached.
  int32_t (*AttachEffectData)(int32_t object, uint32_t owner, const void* data, uint32_t size);
  // The object as an effect object: a path object of its outline in cubic
  // segments (TM_EFFECT_PATH_BUILT is broadcast with the path first). An
  // effect object answers itself; -1 when the object has no outline.
  int32_t (*MakeEffectObject)(int32_t object);
  void (*BeginEffectMapping)(int32_t effect);
  void (*EndEffectMapping)(int32_t effect);
  // The bounds of the object as drawn, its path mapped by its effect and
  // then through its transformation (document coordinates).
  int32_t (*GetEffectObjectBounds)(int32_t object, FixedRect* bounds);
  // The rectangle spanned by `count` points.
  void (*GetPointsBounds)(FixedRect* bounds, const FixedPoint* points, int32_t count);
};

}  // namespace lm
