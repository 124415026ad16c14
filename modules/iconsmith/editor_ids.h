// The ids of the editor's resources, items and commands.
#pragma once

#include <cstdint>

namespace lm::iconsmith {

inline constexpr uint32_t kEditorDialog = 1000;
inline constexpr int kFieldItem = 1002;
inline constexpr int kColorsItem = 1003;
inline constexpr int kToolbarItem = 1004;
inline constexpr int kLoadItem = 3;
inline constexpr int kSaveItem = 4;
inline constexpr uint32_t kToolbarBitmap = 1004;
inline constexpr uint32_t kAccelerators = 1007;

inline constexpr int kDrawCommand = 32771;
inline constexpr int kMoveCommand = 32772;
inline constexpr int kDeleteCommand = 32773;
inline constexpr int kUndoCommand = 32774;
inline constexpr int kFillCommand = 32777;
inline constexpr int kRectangleCommand = 32778;
inline constexpr int kFrameCommand = 32779;
inline constexpr int kEyeDropperCommand = 32780;

// The field's tools.
enum class Tool { kDraw = 0, kMove = 1, kFill = 2, kFrame = 3, kRectangle = 4, kEyeDropper = 5 };

inline constexpr uint32_t kDrawCursor = 1002;
inline constexpr uint32_t kEyeDropperCursor = 1003;
inline constexpr uint32_t kMoveCursor = 1006;
inline constexpr uint32_t kFillCursor = 1007;
inline constexpr uint32_t kShapeCursor = 1008;

}  // namespace lm::iconsmith
