// The Shadow dialog over one ShadowSettings record: type, colour,
// displacement, image options and the size estimate; Apply builds the
// shadows as a preview that a later change, OK or Cancel takes back.
#pragma once

#include <cstdint>

#include "sdk/dialog_template.h"
#include "sdk/suites/shadow.h"

namespace lm::shadow {

inline constexpr int16_t kShadowDialog = 11633;
inline constexpr int16_t kItemApply = 3;
inline constexpr int16_t kItemColor = 6476;
inline constexpr int16_t kItemObjectPicture = 6617, kItemImagePicture = 6618;
inline constexpr int16_t kItemTypeObject = 6511, kItemTypeImage = 6512;
inline constexpr int16_t kItemDistance = 6529, kItemAngle = 6532, kItemOffsetX = 6571, kItemOffsetY = 6572;
inline constexpr int16_t kItemBlur = 6542, kItemMode = 6554, kItemResolution = 6557, kItemUnit = 6558;
inline constexpr int16_t kItemAntiAlias = 6561, kItemImageOption = 6564, kItemSize = 6552;

const DialogTemplate& ShadowDialogTemplate();

// Runs the dialog on `settings` (edited in place); true when it ended with
// OK. Cancel takes back the shadows Apply made; OK after a later change
// takes them back and restores the selection, leaving the building to the
// caller (applyPending says whether there is any).
bool RunShadowDialog(ShadowSettings& settings);

// The selection the dialog opened over, kept in module memory for the run
// (the record's 32-bit field cannot hold it); false when it cannot be taken.
bool CaptureDialogSelection();
void ReleaseDialogSelection();

}  // namespace lm::shadow
