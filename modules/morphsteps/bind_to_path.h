// Bind To Path: one object (or a group's members) placed along a path, in a
// number of copies, each with its top, centre or bottom on the path and
// optionally turned with it.
#pragma once

#include <cstdint>

#include "sdk/fixed.h"
#include "sdk/procs/documents_types.h"
#include "sdk/procs/ui_types.h"

namespace lm::morphsteps {

enum BindAlignment : int32_t {
  kAlignTops = 1,
  kAlignCenters = 2,
  kAlignBottom = 3,
};

struct BindToPathSettings {
  int32_t alignment = kAlignCenters;
  int32_t rotate = 1;
  int32_t copies = 1;
};

inline constexpr int32_t kMostCopies = 999;
inline constexpr int32_t kBindDialog = 2;
inline constexpr int32_t kCopiesItem = 21;
inline constexpr int32_t kAlignItem = 30;
inline constexpr int32_t kRotateItem = 31;

// The menu command and its enable test.
void BindToPathCommand(MenuHandle item);
// Nonzero while the host refuses a binding now (it has told the user why).
bool IsBindBlocked();
void BindMenuEnable(MenuHandle item);
// The object (or group) to place and the path, from a selection of two; 0
// when the selection is not one of those.
uint8_t GetBindSelection(ObjectRef* objects, ObjectRef* path);
uint8_t IsPathCandidate(ObjectRef object);
// 0, or the error; the dialog's Cancel is 0 too.
int16_t BindToPathWithDialog(ObjectRef objects, ObjectRef path, char errorText[256]);
int16_t BindObjectsToPath(ObjectRef objects, ObjectRef path, char errorText[256]);
// Nonzero when the user pressed OK.
uint8_t RunBindDialog();
void LoadBindSettings(BindToPathSettings& out);
// Lines, rectangles, ovals, arcs, polygons and Bezier paths: the kinds with
// an outline that objects can follow.
bool IsOutlineKind(int32_t kind);
void StoreBindSettings(const BindToPathSettings& in);
// The next interactive run starts from the defaults.
void SetBindFirstUse(uint16_t flag);

// The turn (radians, 16.16, minus the direction of travel) of an object
// placed where the segment splits into `before` and `after` (four points
// each, in the segment's order).
Fixed PathDirectionAngle(const FixedPoint* before, const FixedPoint* after, const FixedPoint* segment);

}  // namespace lm::morphsteps
