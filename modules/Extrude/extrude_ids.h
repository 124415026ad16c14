// The extrude module's string and menu numbers.
#pragma once

#include <cstdint>

namespace lm::extrude {

inline constexpr int32_t kStrMenuExtrude = 150;       // "E&xtrude..."
inline constexpr int32_t kStrMenuExtrudeShort = 159;  // "Extrude..."
inline constexpr int32_t kStrParallel = 205;
inline constexpr int32_t kStrCircular = 206;
inline constexpr int32_t kStrSweep = 207;
inline constexpr int32_t kStrToolHelp = 22001;
inline constexpr int32_t kStrKindName = 22002;
inline constexpr int32_t kStrUndoEdit = 22017;
inline constexpr int32_t kStrRedoEdit = 22018;
inline constexpr int32_t kStrUndoExit = 22019;
inline constexpr int32_t kStrRedoExit = 22020;
inline constexpr int32_t kStrUndoEnter = 22021;
inline constexpr int32_t kStrUndoEndSurf = 22025;
inline constexpr int32_t kStrRedoEndSurf = 22026;
inline constexpr int32_t kStrRedoEnter = 22022;
inline constexpr int32_t kStrDamagedObject = 22031;
inline constexpr int32_t kStrAxisHelp = 22032;

// The pointers of edit mode: over a face handle, elsewhere on the view, and
// over the mirror axis (the host has a 270 of its own for beside it); the
// help ids shown with the first two.
inline constexpr int32_t kCursorFaceHandle = 268;
inline constexpr int32_t kCursorTurn = 269;
inline constexpr int32_t kCursorMirrorAxis = 270;
inline constexpr int32_t kHelpFaceHandle = 304;
inline constexpr int32_t kHelpTurn = 302;

inline constexpr int32_t kMenuEffects = 1185;
inline constexpr int32_t kMenuObjects = 1250;
inline constexpr uint32_t kExtrudeCommand = 11510;

inline constexpr int32_t kPaletteStateId = 5;
inline constexpr uint32_t kToolDataSize = 400;

// The three recorded actions.
inline constexpr uint32_t kExtrudeActionId = 26331;
inline constexpr uint32_t kSetExtrudeLightActionId = 26332;
inline constexpr uint32_t kRotate3DActionId = 26333;

}  // namespace lm::extrude
